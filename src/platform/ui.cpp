#include "platform/ui.h"

#include <atomic>
#include <chrono>
#include <cstdio>

#include "platform/dialog.h"

namespace platform {

namespace {

// The first button of a message-box style, or the second with MB_DEFBUTTON2.
int DefaultAnswer(unsigned style) {
  bool second = (style & MB_DEFBUTTON2) != 0;
  switch (style & 0xF) {
    case MB_OKCANCEL: return second ? IDCANCEL : IDOK;
    case MB_ABORTRETRYIGNORE: return second ? IDRETRY : IDABORT;
    case MB_YESNOCANCEL: return second ? IDNO : IDYES;
    case MB_YESNO: return second ? IDNO : IDYES;
    case MB_RETRYCANCEL: return second ? IDCANCEL : IDRETRY;
    default: return IDOK;
  }
}

// The service in use before any is installed (tools, batch runs): message
// boxes go to the error stream with their default answer, modal dialogs
// are cancelled, modeless ones exist without a window on screen.
class HeadlessUi : public Ui {
 public:
  int MessageBox(const std::string& text, const std::string& caption, unsigned style) override {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    return DefaultAnswer(style);
  }
  int RunModal(CDialog& dialog) override { return IDCANCEL; }
  bool ShowModeless(CDialog& dialog) override {
    dialog.ResetForRun();
    dialog.OnInitDialog();
    dialog.SetHasWindow(true);
    return true;
  }
  void DestroyModeless(CDialog& dialog) override { dialog.SetHasWindow(false); }
  void RefreshDialog(CDialog&) override {}
  std::optional<std::string> GetOpenFileName(const FileDialogSpec&) override { return std::nullopt; }
  std::vector<std::string> GetOpenFileNames(const FileDialogSpec&) override { return {}; }
  std::optional<std::string> GetSaveFileName(const FileDialogSpec&) override { return std::nullopt; }
  std::optional<std::string> BrowseForFolder(const std::string&, const std::string&) override { return std::nullopt; }
  void PumpMessages() override {}
  std::uint32_t TickCount() override {
    using namespace std::chrono;
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
  }
  bool IsKeyDown(int) override { return false; }
  void SetTimer(void*, int, int, std::function<void()>) override {}
  void KillTimer(void*, int) override {}
  bool CreateMainWindow(FrameClient&, ViewClient&) override { return false; }
  void SetIdleHandler(std::function<bool(int)>) override {}
  void WatchDescriptor(int, std::function<void()>) override {}
  void UnwatchDescriptor(int) override {}
  int RunEventLoop() override { return m_code; }
  void Quit(int code) override { m_code = code; }

 private:
  int m_code = 0;
};

std::atomic<Ui*> g_ui{nullptr};

}  // namespace

int DefaultMessageBoxAnswer(unsigned style) { return DefaultAnswer(style); }

Ui& GetUi() {
  static HeadlessUi headless;
  Ui* ui = g_ui.load();
  return ui ? *ui : headless;
}

Ui* SetUi(Ui* ui) { return g_ui.exchange(ui); }

int AfxMessageBox(const std::string& text, unsigned style) { return GetUi().MessageBox(text, "Marlock", style); }

}  // namespace platform
