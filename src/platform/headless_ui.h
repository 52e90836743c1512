#pragma once
// A Ui without a screen. It is the service in use before any is installed,
// and the one the fuzz targets and benchmarks install.
#include <chrono>
#include <cstdio>

#include "platform/dialog.h"
#include "platform/ui.h"

namespace platform {

// The service in use before any is installed (tools, batch runs): message
// boxes go to the error stream with their default answer, modal dialogs
// are cancelled, modeless ones exist without a window on screen.
class HeadlessUi : public Ui {
 public:
  // quiet: message boxes are answered without being printed (fuzzing,
  // benchmarks).
  explicit HeadlessUi(bool quiet = false) : m_quiet(quiet) {}
  int MessageBox(const std::string& text, const std::string& caption, unsigned style) override {
    if (!m_quiet) std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    return DefaultMessageBoxAnswer(style);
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
  std::optional<std::string> ChooseSaveFileName(const FileDialogSpec&) override { return std::nullopt; }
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
  bool m_quiet;
  int m_code = 0;
};

}  // namespace platform
