#include "surfacewave/surface_wave_params.h"

#include "app/settings_section.h"

CSurfaceWaveParams g_SurfaceWaveParams;
CTaupSettings g_TaupSettings;
float g_fPhaseVelocitySourceOffset = 0.0f;

void CSurfaceWaveParams::LoadSettings() {
  CSettingsSection s;
  s.GetFloat("ReceiverInterval", ReceiverInterval);
  s.GetInt("bMoveReceivers", bMoveReceivers);
  s.GetFloat("SourceInterval", SourceInterval);
  s.GetFloat("DepthMaxForDepthTravsformation", DepthMaxForDepthTravsformation);
}

void CSurfaceWaveParams::SaveSettings() {
  CSettingsSection s;
  s.PutFloat("ReceiverInterval", ReceiverInterval);
  s.PutInt("bMoveReceivers", bMoveReceivers);
  s.PutFloat("SourceInterval", SourceInterval);
  s.PutFloat("DepthMaxForDepthTravsformation", DepthMaxForDepthTravsformation);
}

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
