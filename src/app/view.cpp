/*
 * Registers the view's commands, saves its settings when it goes, and closes the program. The
 * constructor has the subsystems add their handlers to m_commands. File > Exit, ExitProgram and
 * the bus text all lead to StopAndClose, which stops acquisition and posts a close to the frame's
 * window; the settings are saved apart from that, in OnDestroy.
 */
#include "app/view.h"

#include "acquisition/acquisition.h"
#include "app/command_ids.h"
#include "app/globals.h"
#include "app/main_frame.h"
#include "app/settings_section.h"
#include "platform/ui.h"

using namespace platform;

CMarlock95View::CMarlock95View(CMarlock95Doc* doc) : m_pDocument(doc) { RegisterCommands(); }

CMarlock95View::~CMarlock95View() = default;

void CMarlock95View::RegisterCommands() {
  RegisterCoreCommands();
  RegisterFormatsCommands();
  RegisterDisplayCommands();
  RegisterPickingCommands();
  RegisterProcessingCommands();
  RegisterSurfacewaveCommands();
  RegisterFilelistCommands();
  RegisterAcquisitionCommands();
  RegisterDownholeCommands();
  RegisterModellingCommands();
  RegisterLinksCommands();
}

void CMarlock95View::RegisterCoreCommands() {
  m_commands.On(ID_APP_EXIT, [this] { OnFileExit(); });
}

void CMarlock95View::OnInitialUpdate() {
  if (m_pViewHost) m_pViewHost->SetScrollSizes(Size{128000, 32000});
}

void CMarlock95View::OnDraw(Canvas& canvas) {}

void CMarlock95View::Invalidate() {
  if (m_pViewHost) m_pViewHost->Invalidate();
}

void CMarlock95View::OnDestroy() {
  // The application calls OnDestroy too when it writes its end settings, so the flag keeps a
  // second call from saving again.
  if (m_bSettingsSaved) return;
  SaveSettings();
  m_bSettingsSaved = true;
}

void CMarlock95View::SaveSettings() {
  CSettingsSection settings;
  // Without a host window there is no rectangle to read, and the four window values are left
  // unwritten.
  if (m_pFrame && m_pFrame->Host()) {
    Rect r = m_pFrame->Host()->GetWindowRect();
    settings.PutInt("WindowX", r.left);
    settings.PutInt("WindowY", r.top);
    settings.PutInt("WindowW", r.Width());
    settings.PutInt("WindowH", r.Height());
  }
  SetFamilyInt("Language", g_iLanguage);
  SetVoskSettingInt("Language", g_iLanguage);
  if (g_pAcquisition) g_pAcquisition->SaveSettings();
}

void CMarlock95View::ExitProgram(int ask) { StopAndClose(ask, false); }

void CMarlock95View::StopAndClose(int ask, bool frameAsks) {
  // This comes before the question, so after a Cancel the window stays open with acquisition
  // stopped.
  if (g_pAcquisition) {
    if (g_pAcquisition->m_bArmed) g_pAcquisition->Disarm();
    g_pAcquisition->RequestStop();
    g_pAcquisition->m_bMonitoring = 0;
  }
  if (auto* ui = &GetUi()) ui->KillTimer(this, 1);
  Invalidate();
  if (ask == 1 && GetUi().MessageBox(Tr("Are you sure you want to exit?", "終了しますか？"), "Marlock",
                                     MB_OKCANCEL) != IDOK)
    return;
  if (!m_pFrame || !m_pFrame->Host()) return;
  // The question is asked once: here (ask 1), by the frame (File > Exit), or
  // not at all (the key panel's exit key and the controller's "ExitMarlock").
  m_pFrame->m_bCloseWithoutQuestion = !frameAsks;
  m_pFrame->Host()->PostClose();
}

void CMarlock95View::OnFileExit() { StopAndClose(0, true); }

void CMarlock95View::OnCopyData(const std::string& text) {
  if (text == "ExitMarlock") {
    g_bAcquisitionMode = 0;
    // With ask 0 here and frameAsks false in ExitProgram, neither the view nor the frame puts the
    // question.
    ExitProgram(0);
  }
}
