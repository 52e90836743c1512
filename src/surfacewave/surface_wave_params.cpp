#include "surfacewave/surface_wave_params.h"

#include <string>

#include "core/globals.h"
#include "core/settings_section.h"
#include "platform/text.h"

CSurfaceWaveParams g_SurfaceWaveParams;

void CSurfaceWaveParams::LoadSettings() {
  CSettingsSection s;
  s.GetFloat("ReceiverInterval", ReceiverInterval);
  s.GetInt("bMoveReceivers", bMoveReceivers);
  s.GetFloat("SourceInterval", SourceInterval);
  s.GetFloat("DepthMaxForDepthTravsformation", DepthMaxForDepthTravsformation);
  LoadImageSettings();
}

void CSurfaceWaveParams::SaveSettings() {
  CSettingsSection s;
  s.PutFloat("ReceiverInterval", ReceiverInterval);
  s.PutInt("bMoveReceivers", bMoveReceivers);
  s.PutFloat("SourceInterval", SourceInterval);
  s.PutFloat("DepthMaxForDepthTravsformation", DepthMaxForDepthTravsformation);
  SaveImageSettings();
}

void CPhaseVelocityParams::LoadImageSettings() {
  CSettingsSection s;
  s.GetInt("bMedianFilter", bMedianFilter);
  s.GetInt("MinMaxPlot", MinMaxPlot);
  fVelocityStart = 0.0f;
  const bool feet = g_csUnit.find("ft") != std::string::npos;
  PV_END = feet ? 2.0f : 0.5f;
  PV_INTERVAL = feet ? 0.01f : 0.0025f;
  s.GetFloat("PV_END", PV_END);
  s.GetFloat("PV_INTERVAL", PV_INTERVAL);
  s.GetInt("PV_DIRECTION", PV_DIRECTION);
  s.GetInt("bPhaseVelocityArea", bPhaseVelocityArea);
  s.GetFloat("PhaseVelocityArea", PhaseVelocityArea);
  s.GetInt("nConstantVelocityLines", nConstantVelocityLines);
  for (int i = 0; i < 10; ++i) s.GetFloat(platform::Format("fWavelength_%d", i), fWavelength[i]);
}

void CPhaseVelocityParams::SaveWavelengthLines() {
  CSettingsSection s;
  s.PutInt("nConstantVelocityLines", nConstantVelocityLines);
  for (int i = 0; i < 10; ++i) s.PutFloat(platform::Format("fWavelength_%d", i), fWavelength[i]);
}

void CPhaseVelocityParams::SaveImageSettings() {
  SaveWavelengthLines();
  CSettingsSection s;
  s.PutInt("bMedianFilter", bMedianFilter);
  s.PutInt("MinMaxPlot", MinMaxPlot);
  s.PutInt("bPhaseVelocityArea", bPhaseVelocityArea);
  s.PutFloat("PhaseVelocityArea", PhaseVelocityArea);
}
