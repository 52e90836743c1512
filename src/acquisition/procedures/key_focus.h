#pragma once
// The focus of a keyboard dialog as the dialog's own keys put it. A focus
// found elsewhere was moved by the user (a click, Tab): the dialog's keys
// then act on the row of the control the user chose.
#include "platform/dialog.h"

class CKeyFocus {
 public:
  // The dialog's keys move the focus to the control.
  void Set(platform::CDialog& dialog, int id) {
    dialog.SetFocusItem(id);
    m_id = id;
  }
  // The control the user moved the focus to since the dialog last did (0
  // when he did not); from now on it counts as known.
  int TakeUserMove(const platform::CDialog& dialog) {
    if (dialog.FocusItem() == m_id) return 0;
    m_id = dialog.FocusItem();
    return m_id;
  }

 private:
  int m_id = 0;
};
