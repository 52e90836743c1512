#pragma once
// Fields of the generators' dialogs: an edit with its prompt and its unit
// (a static text beside it), and the OK and Cancel buttons.
#include "platform/dialog.h"

// Unit texts take the id of their edit plus this offset.
inline constexpr int kSyntheticUnitIdOffset = 5000;

void AddSyntheticField(platform::CDialog& dlg, int id, const char* prompt, const char* unit = nullptr);
// The field bound to `member` (with its range check when a range is given);
// `unit` may be nullptr.
template <class T, class... Range>
void BindSyntheticField(platform::CDialog& dlg, int id, const char* prompt, const char* unit, T& member,
                        Range... range) {
  dlg.BindEdit(id, prompt, member, range...);
  if (unit) dlg.AddControl(id + kSyntheticUnitIdOffset, platform::ControlKind::Static, unit);
}
void AddSyntheticButtons(platform::CDialog& dlg);
