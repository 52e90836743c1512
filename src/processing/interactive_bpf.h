#pragma once
// The stepped band-pass filter test of Edit/Display > Filter: while it is
// active the display shows the traces filtered with the current low and
// high cut frequencies. The view reads and writes its persistent limits.
#include <string>

class CInteractiveBpf {
 public:
  // 1 while a filter test is shown.
  int IsActive() const { return m_bActive; }
  // The test becomes inactive with no cut frequencies (-1.0).
  void Reset();
  // The reset after new data: inactive, no cut frequencies and the step
  // parameters 1000.0, 5.0, 0.8 and 1.5.
  void ResetForNewData();
  // "Status :" with the low-cut and high-cut values that are set.
  std::string StatusText() const;

  int m_bActive = 0;
  float m_fLowCut = -1.0f;   // Hz; below 0: none
  float m_fHighCut = -1.0f;  // Hz; below 0: none
  // Step parameters of the test (reset to 1000.0, 5.0, 0.8, 1.5).
  float m_fStepParams[4] = {1000.0f, 5.0f, 0.8f, 1.5f};
  // Persistent limits: low and high cut frequencies and slopes
  // (settings "BPFFL", "BPFFH", "BPFSL", "BPFSH").
  float BPFFL = 1.0f;
  float BPFFH = 5000.0f;
  float BPFSL = 20.0f;
  float BPFSH = 20.0f;
};

extern CInteractiveBpf g_interactiveBpf;
