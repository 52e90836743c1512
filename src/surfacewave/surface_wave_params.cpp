/*
 * Loads and saves the surface-wave parameters through exchange functions that serve both
 * directions, so a value is read under the name it was written with. LoadSettings and SaveSettings
 * handle the layout values, then pass on to the image settings of the base class.
 */
#include "surfacewave/surface_wave_params.h"

#include <string>

#include "core/globals.h"
#include "core/settings_exchange.h"
#include "core/settings_section.h"
#include "platform/text.h"

CSurfaceWaveParams g_SurfaceWaveParams;

namespace surface_wave_params_detail {

void ExchangeLayout(CSurfaceWaveParams& p, CSettingsExchange& x) {
  x.Float("ReceiverInterval", p.ReceiverInterval);
  x.Int("bMoveReceivers", p.bMoveReceivers);
  x.Float("SourceInterval", p.SourceInterval);
  // The key's spelling is part of the stored settings; changing it would lose the saved value.
  x.Float("DepthMaxForDepthTravsformation", p.DepthMaxForDepthTravsformation);
}

// The image options written with the image settings.
void ExchangeImageOptions(CPhaseVelocityParams& p, CSettingsExchange& x) {
  x.Int("bMedianFilter", p.bMedianFilter);
  x.Int("MinMaxPlot", p.MinMaxPlot);
  x.Int("bPhaseVelocityArea", p.bPhaseVelocityArea);
  x.Float("PhaseVelocityArea", p.PhaseVelocityArea);
}

void ExchangeWavelengthLines(CPhaseVelocityParams& p, CSettingsExchange& x) {
  x.Int("nConstantVelocityLines", p.nConstantVelocityLines);
  // All ten wavelengths are exchanged, whatever nConstantVelocityLines is.
  for (int i = 0; i < 10; ++i) x.Float(platform::Format("fWavelength_%d", i), p.fWavelength[i]);
}

}  // namespace surface_wave_params_detail

void CSurfaceWaveParams::LoadSettings() {
  CSettingsSection s;
  ReadSettings(s, *this, surface_wave_params_detail::ExchangeLayout);
  LoadImageSettings();
}

void CSurfaceWaveParams::SaveSettings() {
  CSettingsSection s;
  WriteSettings(s, *this, surface_wave_params_detail::ExchangeLayout);
  SaveImageSettings();
}

void CPhaseVelocityParams::ExchangeVelocityAxis(CSettingsExchange& x) {
  x.Float("PV_END", PV_END);
  x.Float("PV_INTERVAL", PV_INTERVAL);
  x.Int("PV_DIRECTION", PV_DIRECTION);
}

void CPhaseVelocityParams::LoadImageSettings() {
  namespace d = surface_wave_params_detail;
  CSettingsSection s;
  ReadSettings(s, *this, d::ExchangeImageOptions);
  // The start is not stored, so each load resets it to 0.
  fVelocityStart = 0.0f;
  const bool feet = g_csUnit.find("ft") != std::string::npos;
  // Set before the read so that stored values replace the defaults. Both units give 200 steps: 2.0
  // / 0.01 and 0.5 / 0.0025.
  PV_END = feet ? 2.0f : 0.5f;
  PV_INTERVAL = feet ? 0.01f : 0.0025f;
  CSettingsExchange read(s, CSettingsExchange::Direction::Read);
  ExchangeVelocityAxis(read);
  ReadSettings(s, *this, d::ExchangeWavelengthLines);
}

void CPhaseVelocityParams::SaveWavelengthLines() {
  CSettingsSection s;
  WriteSettings(s, *this, surface_wave_params_detail::ExchangeWavelengthLines);
}

// The velocity axis is not written here although LoadImageSettings reads it; saving it takes a
// separate call of ExchangeVelocityAxis.
void CPhaseVelocityParams::SaveImageSettings() {
  SaveWavelengthLines();
  CSettingsSection s;
  WriteSettings(s, *this, surface_wave_params_detail::ExchangeImageOptions);
}
