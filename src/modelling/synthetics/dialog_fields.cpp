/*
 * Adds edits, optional unit texts and the OK and Cancel buttons to a dialog; edit 1160 gets its
 * unit under id 6160.
 */
#include "modelling/synthetics/dialog_fields.h"

void AddSyntheticField(platform::CDialog& dlg, int id, const char* prompt, const char* unit) {
  dlg.AddControl(id, platform::ControlKind::Edit, prompt);
  if (unit) dlg.AddControl(id + kSyntheticUnitIdOffset, platform::ControlKind::Static, unit);
}

void AddSyntheticButtons(platform::CDialog& dlg) {
  dlg.AddControl(platform::IDOK, platform::ControlKind::Button, "OK");
  dlg.AddControl(platform::IDCANCEL, platform::ControlKind::Button, "Cancel");
}
