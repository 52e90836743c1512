#pragma once
// The small dialogs of the trace-editing commands.
#include "platform/dialog.h"
#include "processing/spectral/dft.h"

// "Distance": the receiver position (cm) of a trace to insert.
class CDlgDistance : public platform::CDialog {
 public:
  enum { IDD = 140, IDC_DISTANCE = 1120, IDC_DISTANCE_UNIT = 2001 };
  CDlgDistance();
  int m_nDistance = 0;  // cm
};

// "Data length" shown by Truncate traces > Arbitrary: a length the trace
// rows can hold (1 to the store's samples per trace).
class CDlgDataLength : public CDft {
 public:
  explicit CDlgDataLength(int maxSamples) : m_nMaxSamples(maxSamples) { m_nDataLength = maxSamples; }

 protected:
  void DoDataExchange(platform::CDataExchange* pDX) override;

 private:
  int m_nMaxSamples;
};
