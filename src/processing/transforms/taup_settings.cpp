/*
 * Loads and saves the tau-p slowness range, step and stacking choice through one shared field
 * list, Exchange, so each value is read back under the same key it was written with.
 */
#include "processing/transforms/taup_settings.h"

#include "core/settings_exchange.h"
#include "core/settings_section.h"

CTaupSettings g_TaupSettings;

namespace taup_settings_detail {

void Exchange(CTaupSettings& t, CSettingsExchange& x) {
  x.Float("TAUP_V_START", t.TAUP_V_START);
  x.Float("TAUP_V_END", t.TAUP_V_END);
  x.Float("TAUP_V_PITCH", t.TAUP_V_PITCH);
  x.Int("TAUP_I_STACK_MENU", t.TAUP_I_STACK_MENU);
}

}  // namespace taup_settings_detail

void CTaupSettings::LoadSettings() {
  CSettingsSection s;
  ReadSettings(s, *this, taup_settings_detail::Exchange);
}

void CTaupSettings::SaveSettings() {
  CSettingsSection s;
  WriteSettings(s, *this, taup_settings_detail::Exchange);
}
