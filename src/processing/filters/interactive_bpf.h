#pragma once
// The stepped band-pass of Edit/Display > Filter: Up raises the low cut,
// Down lowers the high cut of a band-pass applied to all traces, each step
// starting again from the unfiltered traces, which the test keeps a copy of
// its own (the samples only: picks, selection and every other value of the
// traces are left as they are). The copy is good only while nothing else
// changed the traces in memory: another command that edits them (it takes
// an undo snapshot), a record read, Undo or Redo ends the test, keeping
// what is shown. The view reads and writes its persistent limits.
#include <cstdint>
#include <string>
#include <vector>

class CHeader;

class CInteractiveBpf {
 public:
  // 1 while the traces in memory are the stepped-filter output of the
  // unfiltered traces the test keeps (nothing else changed them since).
  int IsActive() const;
  // Inactive, no cut frequencies (-1.0), no unfiltered copy.
  void Reset();
  // Before a step: the first keeps a copy of the unfiltered samples of the
  // count traces, a later one puts them back into the rows. False when
  // there is no room for the copy (with a message; nothing changed).
  bool BeginStep(int count, float** rows, const CHeader* headers);
  // After a step: the filtered traces are the test's.
  void EndStep();
  // Filter off: the unfiltered samples go back into the rows and the test
  // ends. False when the test is no longer active.
  bool GiveBackUnfiltered(float** rows);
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
  // The unfiltered samples of the traces, and the state of the traces in
  // memory they belong to (CTraceStore::nSetChanges and the record's serial
  // right after the last step).
  std::vector<std::vector<float>> m_unfiltered;
  std::int64_t m_setChanges = -1;
  std::int32_t m_recordSerial = 0;
  // Persistent limits: low and high cut frequencies and slopes
  // (settings "BPFFL", "BPFFH", "BPFSL", "BPFSH").
  float BPFFL = 1.0f;
  float BPFFH = 5000.0f;
  float BPFSL = 20.0f;
  float BPFSH = 20.0f;
};

extern CInteractiveBpf g_interactiveBpf;
