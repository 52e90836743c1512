// 1-D spatial autocorrelation: the kernel by index offset and the two
// command bodies of the Surface wave analysis menu.
#include <algorithm>
#include <vector>

#include "core/header.h"
#include "core/receiver_extent.h"
#include "core/trace_params.h"
#include "core/store/trace_maxima.h"
#include "core/store/trace_store.h"
#include "platform/ui.h"
#include "core/commands/marlock95_functions.h"
#include "processing/core/trace_checks.h"
#include "processing/spectral/spectral_toolbox.h"
#include "surfacewave/spac/coherence_set.h"
#include "surfacewave/spac/pair_coherence.h"
#include "surfacewave/spac/spac_kernels.h"
#include "surfacewave/passive_common.h"
#include "core/commands/command_transaction.h"

// Works in place: row m of traces comes back as the real coherence of all live pairs m indices
// apart, and the same row of imaginary as its imaginary part. Returns the FFT length, which the
// caller needs for the frequency step.
int CalculateSpac1D(int nTraces, int nSamples, float** traces, float** imaginary, CHeader* headers, int fftFactor) {
  const int T = std::max(nTraces, 0), n = std::max(nSamples, 0);
  const int N = NextPowerOfTwo(n, fftFactor);
  // A trace takes part when its largest sample value is above 0.
  std::vector<const float*> rows(static_cast<std::size_t>(T), nullptr);
  for (int t = 0; t < T; ++t) {
    float level = 0.0f;
    for (int j = 0; j < n; ++j) level = std::max(level, traces[t][j]);
    if (level > 0.0f) rows[static_cast<std::size_t>(t)] = traces[t];
  }
  // The spectra must be taken before SumPairCoherences runs, because its output rows are the very
  // arrays the input samples stand in.
  const CUnitSpectra spectra(rows, n, N);
  CPairCoherenceJob job;
  // The class of a pair is j - i. With T = 4 and all traces live there are 4 + 3 + 2 = 9 pairs:
  // three at offset 0, three at 1, two at 2 and one at 3. A single trace gives none.
  for (int i = 0; i + 1 < T; ++i)
    for (int j = i; j < T; ++j)
      if (rows[static_cast<std::size_t>(i)] && rows[static_cast<std::size_t>(j)]) job.pairs.push_back({i, j, j - i, -1});
  job.nClasses = T;
  job.nBins = n;
  job.classRe = traces;
  job.classIm = imaginary;
  SumPairCoherences(spectra, job);
  // Header m now describes offset m, so positions 100, 300, 500 become 0, 200, 400. This fits the
  // rows when the receivers are evenly spaced.
  if (T > 0) {
    const int first = headers[0].i_receiver;
    for (int m = 0; m < T; ++m) headers[m].i_receiver -= first;
  }
  return N;
}

namespace spac_1d_detail {

bool TimeDomainRecord() {
  if (parameter.i_data_domain != kDomainTime) {
    platform::AfxMessageBox("Not time-domain !");
    return false;
  }
  return CheckTracesForProcessing(2);
}

// The receiver limits start inverted, first above last, so that a running minimum and maximum
// would give way to the first real position.
void ResetCoherenceExtents() {
  parameter.f_max_amplitude = 0.0f;
  parameter.f_max_amplitude_im = 0.0f;
  parameter.f_first_receiver = 100000.0f;
  parameter.f_last_receiver = -100000.0f;
}

}  // namespace spac_1d_detail

int CMarlock95Functions::CalculateSpac1D() {
  using namespace spac_1d_detail;
  if (!TimeDomainRecord()) return 0;
  ResetCoherenceExtents();
  CTraceStore& s = g_TraceStore;
  const int count = TracesInMemory();
  const int n = std::clamp(parameter.i_max_samples, 0, s.nMaxSamples);
  const float samplingUs = s.pHeaders[0].f_sampling;
  // The leading :: is needed: inside this member the plain name would find the member itself and
  // hide the kernel.
  const int N = ::CalculateSpac1D(count, n, s.ppData, s.ppDataStack, s.pHeaders, 1);
  CCoherenceSet set;
  set.count = count;
  set.samples = n;
  set.df = CoherenceFrequencyStep(N, samplingUs);
  set.imaginaryMaxima = true;
  PublishCoherenceSet(set, m_pView);
  // The distance axis spans the result's spacings.
  SetReceiverExtent(count, s.pHeaders);
  return 1;
}

int CMarlock95Functions::CalculateSpac1DFromFirstTrace() {
  using namespace spac_1d_detail;
  if (!TimeDomainRecord()) return 0;
  CCommandTransaction transaction;
  transaction.Begin();
  CTraceStore& s = g_TraceStore;
  const int count = TracesInMemory();
  // The interval and the first receiver are read before the loop, which overwrites both in header
  // 0 on its first pass.
  const float dtMs = s.pHeaders[0].f_sampling / 1000.0f;
  const int first = s.pHeaders[0].i_receiver;
  ResetCoherenceExtents();
  float df = 0.0f;
  for (int j = 0; j < count; ++j) {
    CHeader& h = s.pHeaders[j];
    const int n = std::clamp(h.i_samples, 0, s.nMaxSamples);
    // The inputs come from the undo rows because ppData[0] is overwritten at j = 0, while every
    // later trace still has to be correlated with the original trace 0.
    const int N = CrossCoherence(n, s.ppDataUndo1[0], s.ppDataUndo1[j], s.ppData[j]);
    // With N = 1024 and 2 ms, df is 1000 / 2048 = 0.488 Hz; the header then holds it times 1000,
    // as 488.28.
    df = 1000.0f / (static_cast<float>(N) * dtMs);
    h.f_sampling = df * 1000.0f;
    h.i_receiver -= first;
    // A coherence peaks at its largest value, not its largest magnitude.
    parameter.pf_max_amplitude[j] = LargestOf(s.ppData[j], n);
    parameter.pf_max_amplitude_im[j] = 0.0f;
    parameter.pf_trace_scale[j] = 1.0f;
  }
  JoinMaxAmplitudes(count);
  parameter.f_sampling_ms = df;
  // A quarter of the bins is shown, and the axis end below follows the same quarter: 1024 samples
  // at 0.488 Hz show 256 bins up to 125 Hz.
  parameter.i_samples_shown = parameter.i_max_samples / 4;
  parameter.i_traces_shown = count;
  parameter.f_time_end = df * static_cast<float>(s.pHeaders[0].i_samples / 4);
  parameter.f_time_start = 0.0f;
  parameter.i_data_kind = kDataCoherence;
  parameter.i_data_domain = kDomainFk;
  SetReceiverExtent(count, s.pHeaders);
  s.bTransformedByDft = 0;
  return 1;
}
