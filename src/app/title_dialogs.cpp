/*
 * Fills the start-up title dialogs and the About box with their texts. Each title constructor
 * passes its own name line to a shared helper, which adds the version text as a second control;
 * the About box adds its controls directly, since it extends the version text and has a button.
 */
#include "app/title_dialogs.h"

#include <string>

using namespace platform;

namespace {
constexpr int IDC_TITLE_TEXT = 1000;
constexpr int IDC_TITLE_TEXT2 = 1001;

void AddTitleTexts(CDialog& dlg, const char* name) {
  dlg.AddControl(IDC_TITLE_TEXT, ControlKind::Static, name);
  dlg.AddControl(IDC_TITLE_TEXT2, ControlKind::Static, ProgramVersionText());
}
}  // namespace

const char* ProgramVersionText() {
#ifdef MARLOCK_VERSION
  // Built on the first call and kept until the program ends, so the returned pointer stays valid.
  static const std::string text = std::string("Version ") + MARLOCK_VERSION;
#else
  static const std::string text = "Version 0.1";
#endif
  return text.c_str();
}

CDlgTitle::CDlgTitle() : CDialog(IDD, "Marlock") { AddTitleTexts(*this, "Marlock - seismic data acquisition and processing"); }

CDlgTitleKVD::CDlgTitleKVD() : CDialog(IDD, "Tarvex-KVD") { AddTitleTexts(*this, "Marlock for Tarvex-KVD"); }

CDlgTitlePS::CDlgTitlePS() : CDialog(IDD, "Tarvex") { AddTitleTexts(*this, "Marlock for Tarvex networked recorder"); }

CAboutDlg::CAboutDlg() : CDialog(IDD, "Version info.") {
  AddControl(IDC_TITLE_TEXT, ControlKind::Static, "Marlock");
  AddControl(IDC_TITLE_TEXT2, ControlKind::Static, std::string(ProgramVersionText()) + ", December 2026");
  AddControl(IDOK, ControlKind::Button, "OK");
}
