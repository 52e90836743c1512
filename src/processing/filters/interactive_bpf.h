#pragma once
// The stepped band-pass of Edit/Display > Filter: Up raises the low cut,
// Down lowers the high cut of a band-pass applied to all traces, each step
// starting again from the unfiltered traces (the commands undo the previous
// step first). The view reads and writes its persistent limits.
#include <string>

class CHeader;

class CInteractiveBpf {
 public:
  // 1 while the traces in memory are the stepped-filter output.
  int IsActive() const { return m_bActive; }
  // Inactive, no cut frequencies (-1.0).
  void Reset();
  // The reset after new data: inactive, no cut frequencies and the step
  // parameters 1000.0, 5.0, 0.8 and 1.5.
  void ResetForNewData();
  // "Status :" followed by " LCF=%fHz " when the low cut is above 0 and
  // " HCF=%fHz " when the high cut is above 0.
  std::string StatusText() const;

  // Next high cut (the first high cut, then 0.8 times the last, never below
  // the low cut), active, band-pass of the traces. Returns the high cut.
  float StepDown(int count, float** rows, CHeader* headers);
  // Next low cut (the first low cut, then 1.5 times the last, never above
  // the Nyquist frequency of the first trace nor the high cut), active,
  // band-pass of the traces. Returns the low cut.
  float StepUp(int count, float** rows, CHeader* headers);
  // Band-pass of the count traces with the high cut H and low cut L (below
  // 0: none) through a transform of twice the next power of two of the
  // longest trace; each trace keeps its own sample count. Returns the
  // transform length.
  int Apply(int count, float highCut, float lowCut, float** rows, CHeader* headers);

  int m_bActive = 0;
  float m_fLowCut = -1.0f;   // Hz; below 0: none
  float m_fHighCut = -1.0f;  // Hz; below 0: none
  // First high cut, first low cut, high-cut factor, low-cut factor.
  float m_fStepParams[4] = {1000.0f, 5.0f, 0.8f, 1.5f};
  // Persistent limits: low and high cut frequencies and slopes
  // (settings "BPFFL", "BPFFH", "BPFSL", "BPFSH").
  float BPFFL = 1.0f;
  float BPFFH = 5000.0f;
  float BPFSL = 20.0f;
  float BPFSH = 20.0f;
};

extern CInteractiveBpf g_interactiveBpf;
