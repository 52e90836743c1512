// libFuzzer target of the SEG-2 reader: every input is read from memory
// into a small trace store; the reader must refuse what it cannot read
// without touching memory beyond its rows.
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
constexpr int kSamples = 2048;

struct Store {
  Store() : data(kTraces, std::vector<float>(kSamples)), headers(kTraces), xy(kTraces) {
    for (auto& r : data) rows.push_back(r.data());
    platform::SetUi(&ui);
    g_TraceStore.nMaxTraces = kTraces;
    g_TraceStore.nMaxSamples = kSamples;
  }
  SilentUi ui;
  std::vector<std::vector<float>> data;
  std::vector<float*> rows;
  std::vector<CHeader> headers;
  std::vector<CHeaderXY> xy;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  static Store store;
  CSeg2File seg2;
  std::string note;
  CRecordInfo info;
  // Read as new data, and appended behind half the store with decimation.
  seg2.ReadSeg2FromMemory(bytes, size, store.rows.data(), store.headers.data(), 0, 1, store.xy.data(), note, info);
  seg2.ReadSeg2FromMemory(bytes, size, store.rows.data(), store.headers.data(), kTraces / 2, 3, store.xy.data(), note,
                          info);
  return 0;
}
