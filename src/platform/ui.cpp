#include "platform/ui.h"

#include "platform/headless_ui.h"

#include <atomic>
#include <chrono>
#include <cstdio>

#include "platform/dialog.h"
#include "platform/paths.h"

namespace platform {

namespace {

// Message boxes shown by AfxMessageBox in this run.
std::atomic<unsigned long> g_messageBoxes{0};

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


std::atomic<Ui*> g_ui{nullptr};

}  // namespace

int DefaultMessageBoxAnswer(unsigned style) { return DefaultAnswer(style); }

void Ui::SendKeyToDialog(CDialog& dialog, int vk) {
  dialog.PressKey(vk);
  RefreshDialog(dialog);
}

Ui& GetUi() {
  static HeadlessUi headless;
  Ui* ui = g_ui.load();
  return ui ? *ui : headless;
}

Ui* SetUi(Ui* ui) { return g_ui.exchange(ui); }

std::optional<std::string> Ui::GetSaveFileName(const FileDialogSpec& spec) {
  std::optional<std::string> chosen = ChooseSaveFileName(spec);
  if (chosen && HasWildcards(*chosen)) {
    MessageBox(FileNameOf(*chosen) + "\nis not a file name: a name cannot hold * or ?.", "Marlock", MB_OK);
    return std::nullopt;
  }
  return chosen;
}

int AfxMessageBox(const std::string& text, unsigned style) {
  g_messageBoxes.fetch_add(1, std::memory_order_relaxed);
  return GetUi().MessageBox(text, "Marlock", style);
}

unsigned long AfxMessageBoxCount() { return g_messageBoxes.load(std::memory_order_relaxed); }

}  // namespace platform
