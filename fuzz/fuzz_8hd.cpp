// libFuzzer target of the 8-header readers: every input is read from memory
// into a small trace store as the current binary layout (new and appended
// with sample skipping) and as the text form; the readers must refuse what
// they cannot read without touching memory beyond their rows.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/header.h"
#include "core/trace_store.h"
#include "formats/seg2_file.h"
#include "platform/ui.h"

namespace {

class SilentUi : public platform::Ui {
 public:
  int MessageBox(const std::string&, const std::string&, unsigned) override { return platform::IDOK; }
  int RunModal(platform::CDialog&) override { return platform::IDCANCEL; }
  bool ShowModeless(platform::CDialog&) override { return false; }
  void DestroyModeless(platform::CDialog&) override {}
  void RefreshDialog(platform::CDialog&) override {}
  std::optional<std::string> GetOpenFileName(const platform::FileDialogSpec&) override { return std::nullopt; }
  std::vector<std::string> GetOpenFileNames(const platform::FileDialogSpec&) override { return {}; }
  std::optional<std::string> GetSaveFileName(const platform::FileDialogSpec&) override { return std::nullopt; }
  std::optional<std::string> BrowseForFolder(const std::string&, const std::string&) override { return std::nullopt; }
  void PumpMessages() override {}
  std::uint32_t TickCount() override { return 0; }
  bool IsKeyDown(int) override { return false; }
  void SetTimer(void*, int, int, std::function<void()>) override {}
  void KillTimer(void*, int) override {}
  bool CreateMainWindow(platform::FrameClient&, platform::ViewClient&) override { return false; }
  void SetIdleHandler(std::function<bool(int)>) override {}
  void WatchDescriptor(int, std::function<void()>) override {}
  void UnwatchDescriptor(int) override {}
  int RunEventLoop() override { return 0; }
  void Quit(int) override {}
};

constexpr int kTraces = 16;
constexpr int kSamples = 512;

struct Store {
  Store() : data(kTraces, std::vector<float>(kSamples)), headers(kTraces) {
    for (auto& r : data) rows.push_back(r.data());
    platform::SetUi(&ui);
    g_TraceStore.nMaxTraces = kTraces;
    g_TraceStore.nMaxSamples = kSamples;
  }
  SilentUi ui;
  std::vector<std::vector<float>> data;
  std::vector<float*> rows;
  std::vector<CHeader> headers;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  static Store store;
  CSeg2File file;
  file.Read8hdFromMemory(bytes, size, store.rows.data(), store.headers.data(), 0, 1);
  file.Read8hdFromMemory(bytes, size, store.rows.data(), store.headers.data(), kTraces / 2, 3);
  file.Read8hdTextFromMemory(reinterpret_cast<const char*>(bytes), size, store.rows.data(), store.headers.data(), 3);
  return 0;
}
