// The view's side of the key panel: it owns the panel, opens and closes it
// from the menu and keeps its F7 button up to date.
#include "acquisition/commands/acquisition_command_ids.h"
#include "acquisition/keypanel/touch_panel.h"
#include "app/view_setting_names.h"
#include "core/settings_section.h"
#include "app/view.h"
#include "surfacewave/active/quick_masw_keys.h"

void CMarlock95View::RegisterKeyPanelCommands() {
  if (!m_pTouchPanel) m_pTouchPanel = std::make_shared<CDlgTouchPanel>(this);
  m_commands.On(ID_SHOW_TOUCH_PANEL, [this] { OnToggleTouchPanel(); },
                [this](platform::CCmdUI& ui) { ui.SetCheck(TouchPanelOpen() ? 1 : 0); });
}

void CMarlock95View::ShowTouchPanel() {
  if (!m_pTouchPanel || m_pTouchPanel->HasWindow() || m_pTouchPanel->IsOpen()) return;
  if (m_pTouchPanel->Show()) RefreshTouchPanel();
}

void CMarlock95View::OnToggleTouchPanel() {
  bTouchPanel = bTouchPanel ? 0 : 1;
  CSettingsSection().PutInt(kTouchPanelSetting, bTouchPanel);
  if (bTouchPanel) ShowTouchPanel();
  else if (m_pTouchPanel) m_pTouchPanel->DestroyWindow();
}

void CMarlock95View::RefreshTouchPanel() {
  if (m_pTouchPanel && m_pTouchPanel->IsOpen()) m_pTouchPanel->SetF7Label(g_MaswKeySteps.GetStepLabel());
}

bool CMarlock95View::TouchPanelOpen() const { return m_pTouchPanel && m_pTouchPanel->IsOpen(); }
