#pragma once
// The shift dialog of Edit > Time shift traces as other subsystems show it:
// the time shift of spectra asks for its shift with the same dialog.
#include "platform/dialog.h"

// Shifts of at most this many milliseconds are accepted by the dialogs.
inline constexpr float kMaxTimeShiftMs = 1.0e7f;

// "Shift all traces": the shift (ms; positive moves the waveforms earlier)
// and whether the traces lose the samples shifted out.
class CTimeShift : public platform::CDialog {
 public:
  enum { IDD = 144, IDC_TIME_SHIFT = 1001, IDC_CHANGE_DATA_LENGTH = 1327, IDC_TIME_SHIFT_UNIT = 2001,
         IDC_POSITIVE_SHIFT_NOTE = 2002 };
  CTimeShift();
  float m_fTimeShift = 0.0f;  // ms
  int m_bChangeDataLength = 0;

 protected:
  void DoDataExchange(platform::CDataExchange* pDX) override;
};
