/*
 * Moves the picker's settings between the object and the profile; loading and saving both run
 * through the one Exchange function, so a key and its member are paired in a single place.
 */
#include "app/auto_pick_params.h"

#include "core/settings_exchange.h"
#include "core/settings_section.h"

namespace auto_pick_params_detail {

void Exchange(CAutoPickParams& p, CSettingsExchange& x) {
  x.Int("PICKNCHECK", p.PICKNCHECK);
  x.Int("PICKPORTION", p.PICKPORTION);
  x.Float("PICKFREQENCY", p.PICKFREQENCY);
  x.Float("PICKNEAROFFSETLIMIT", p.PICKNEAROFFSETLIMIT);
  x.Int("PICKBPF", p.PICKBPF);
}

}  // namespace auto_pick_params_detail

CAutoPickParams::CAutoPickParams() { LoadSettings(); }

// Copies the values in memory without reading the profile again.
CAutoPickParams::CAutoPickParams(const CAutoPickParams& other) = default;

// With several objects alive, the one destroyed last decides the stored values.
CAutoPickParams::~CAutoPickParams() { SaveSettings(); }

void CAutoPickParams::LoadSettings() {
  CSettingsSection settings;
  ReadSettings(settings, *this, auto_pick_params_detail::Exchange);
}

void CAutoPickParams::SaveSettings() {
  CSettingsSection settings;
  WriteSettings(settings, *this, auto_pick_params_detail::Exchange);
}
