#pragma once
// The automatic first-break picker. For each trace it finds a quiet (noise)
// and a lively (signal) window, fits an autoregressive model of order 5 to
// the noise and picks the minimum of an Akaike information criterion built
// from the model's prediction errors before and after each sample. An
// optional band-pass comes first; an optional consistency pass picks again
// the traces whose apparent slowness to their neighbours is out of line.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class CHeader;
class CAutoPickParams;

// Minima of values[1..count] (element 0 unused): the best, second and third
// (1-based indices of the minima themselves; all three equal with quality
// 9999 for one minimum, all 0 for none) and the quality, the gap between
// the best two values scaled by the count.
void FindAicMinima(const float* values, int count, int* best, int* second, int* third, int* quality);

class CPick_time_automatic {
 public:
  CPick_time_automatic() = default;
  virtual ~CPick_time_automatic() = default;

  // Picks every trace (ms, no pick for a trace without energy or too short
  // for two windows) and sets every flag to 1. samplesLimit caps the header
  // sample counts (the rows' length). With debug a log "automatic.txt" is
  // written among the program's logs.
  void PickAllTraces(float** traces, const CHeader* headers, int count, int samplesLimit, int debug, float* picks,
                     std::int32_t* flags, const CAutoPickParams& params);
  // Windows of samples[1..n]; false when the trace holds fewer than two
  // candidate windows.
  bool EstimateWindows(const double* samples, int n, float centerFrequency, float dtMs);
  // EstimateWindows and PickTrace; where the noise window is the signal
  // window or the one overlapping it (a noise model fitted to the arrival
  // picks nothing), first with windows halved (the centre frequency
  // doubled) until they stand apart, down to 10 samples, as long as that
  // gives a pick.
  bool PickWithSeparateWindows(const double* samples, int n, float centerFrequency, float dtMs, float* t1, float* t2,
                               float* t3);
  // Pick of samples[1..n] with the windows of EstimateWindows: t1 (the
  // pick), t2 and t3 (the next minima), ms. False when the noise window has
  // no energy (t1 is then left as it was).
  bool PickTrace(const double* samples, int n, float dtMs, float* t1, float* t2, float* t3);
  // Coefficients a[1..order] of the autoregression of series[1..length]
  // (mean removed, Levinson-Durbin); *orderOut -1 when the series has no
  // energy.
  static void FitAutoregression(const float* series, int length, int order, float* a, int* orderOut);
  // r[0..lags] of series[1..length]: sum of products / number of products.
  static void Autocorrelation(const float* series, int length, float* r, int lags);

  int m_nSamples = 0;
  int m_nWindow = 0;       // W, samples
  int m_nNoiseStart = 0;   // 1-based sample numbers
  int m_nSignalStart = 0;
  int m_iNoiseWindow = 0;   // the windows chosen, before the refinement
  int m_iSignalWindow = 0;

 private:
  void CheckConsistency(float** traces, const CHeader* headers, int count, int samplesLimit, float* picks,
                        const CAutoPickParams& params, std::FILE* log);
  std::vector<float> m_receivers;
};
