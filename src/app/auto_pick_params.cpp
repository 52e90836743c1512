#include "app/auto_pick_params.h"

#include "core/settings_section.h"

CAutoPickParams::CAutoPickParams() { LoadSettings(); }

CAutoPickParams::CAutoPickParams(const CAutoPickParams& other) = default;

CAutoPickParams::~CAutoPickParams() { SaveSettings(); }

void CAutoPickParams::LoadSettings() {
  CSettingsSection settings;
  settings.GetInt("PICKNCHECK", PICKNCHECK);
  settings.GetInt("PICKPORTION", PICKPORTION);
  settings.GetFloat("PICKFREQENCY", PICKFREQENCY);
  settings.GetFloat("PICKNEAROFFSETLIMIT", PICKNEAROFFSETLIMIT);
  settings.GetInt("PICKBPF", PICKBPF);
}

void CAutoPickParams::SaveSettings() const {
  CSettingsSection settings;
  settings.PutInt("PICKNCHECK", PICKNCHECK);
  settings.PutInt("PICKPORTION", PICKPORTION);
  settings.PutFloat("PICKFREQENCY", PICKFREQENCY);
  settings.PutFloat("PICKNEAROFFSETLIMIT", PICKNEAROFFSETLIMIT);
  settings.PutInt("PICKBPF", PICKBPF);
}
