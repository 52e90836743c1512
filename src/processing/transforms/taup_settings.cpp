#include "processing/transforms/taup_settings.h"

#include "core/settings_section.h"

CTaupSettings g_TaupSettings;

void CTaupSettings::LoadSettings() {
  CSettingsSection s;
  s.GetFloat("TAUP_V_START", TAUP_V_START);
  s.GetFloat("TAUP_V_END", TAUP_V_END);
  s.GetFloat("TAUP_V_PITCH", TAUP_V_PITCH);
  s.GetInt("TAUP_I_STACK_MENU", TAUP_I_STACK_MENU);
}

void CTaupSettings::SaveSettings() {
  CSettingsSection s;
  s.PutFloat("TAUP_V_START", TAUP_V_START);
  s.PutFloat("TAUP_V_END", TAUP_V_END);
  s.PutFloat("TAUP_V_PITCH", TAUP_V_PITCH);
  s.PutInt("TAUP_I_STACK_MENU", TAUP_I_STACK_MENU);
}
