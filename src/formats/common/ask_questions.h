#pragma once
// Two questions that the open commands ask: the sampling time of a file
// that carries none (a view member, CMarlock95View::AskSamplingTime) and the
// shot location of appended traces.
#include "platform/dialog.h"

// "Set sampling time": the interval in milliseconds.
class CDlgSamplingTime : public platform::CDialog {
 public:
  enum { IDD = 145, IDC_SAMPLING_TIME = 1004, IDC_SAMPLING_TIME_UNIT = 2001 };
  CDlgSamplingTime();

  float m_fSamplingTime = 0.5f;  // ms
};

// Shows the source-location dialog for the current headers first .. end - 1,
// preset with the first trace's source position (metres) and component.
// Cancel returns 0 and changes nothing. After OK every trace of the range
// gets the source position (source "Change" ticked), the component
// (component "Change" ticked) and the receiver shift (shift ticked). Returns 1.
int AskShotLocation(int first, int end);

// metres x 100 truncated toward zero, held within the int range.
int TruncatedCentimetres(double metres);
