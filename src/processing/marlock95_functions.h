#pragma once
// The command-body helper: a view command builds one on its stack, with the
// view, to run one processing, surface-wave, synthetic, downhole or batch
// command on the trace store. Each subsystem adds the bodies it runs.

class CMarlock95View;

class CMarlock95Functions {
 public:
  explicit CMarlock95Functions(CMarlock95View* view) : m_pView(view) {}

  // ---- Signal processing
  // pf_max_amplitude[i] = the largest absolute sample of trace i over its
  // own i_samples; f_max_amplitude = the largest of them.
  void UpdateMaxAmplitudes();

  CMarlock95View* m_pView;
};

// k times the smallest power of two that is at least n, and at least 8k.
int NextPowerOfTwo(int n, int k);
