// Correlation and coherence over the file group: every trace of every file
// is correlated with (or its coherence taken against) the first selected
// channel of the file, and the results are averaged over the files. Files
// are read into rows of the command's own; the result rows of the trace
// store are filled only up to their length.
#include <algorithm>
#include <memory>
#include <vector>

#include "core/globals.h"
#include "app/record_install.h"
#include "app/view.h"
#include "core/arrays.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "core/group/file_group.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "core/commands/command_transaction.h"
#include "core/commands/marlock95_functions.h"
#include "core/commands/trace_steps.h"
#include "processing/correlation/correlation_routines.h"
#include "processing/fft/fft_engine.h"
#include "processing/spectral/spectral_bookkeeping.h"
#include "processing/spectral/spectral_toolbox.h"

namespace group_correlation_detail {

// Rows and headers of the store's shape for one file at a time.
class CGroupFileRows {
 public:
  // The store's dimensions are copied so that the destructor frees the matrix with the same bounds
  // it was allocated with, whatever the store holds by then.
  CGroupFileRows() : m_traces(g_TraceStore.nMaxTraces), m_samples(g_TraceStore.nMaxSamples) {
    m_rows = AllocFloatMatrix(0, m_traces - 1, 0, m_samples - 1);
    m_headers.resize(static_cast<std::size_t>(m_traces));
  }
  ~CGroupFileRows() { FreeFloatMatrix(m_rows, 0, m_traces - 1, 0, m_samples - 1); }
  // The object owns a raw matrix; a copy would free it twice.
  CGroupFileRows(const CGroupFileRows&) = delete;
  CGroupFileRows& operator=(const CGroupFileRows&) = delete;
  float** Rows() { return m_rows; }
  CHeader* Headers() { return m_headers.data(); }
  // Reads file f of the group; the number of traces (0 when not read).
  int Read(int f) {
    const int n = g_FileGroup.ReadGroupFile(m_rows, m_headers.data(), f);
    // A negative result becomes 0, so callers need only test for count < 1, and no index runs past
    // the rows allocated here.
    return std::clamp(n, 0, m_traces);
  }

 private:
  int m_traces, m_samples;
  float** m_rows = nullptr;
  std::vector<CHeader> m_headers;
};

// The first selected trace, or -1 after the message.
int FirstSelectedTrace() {
  // The index must be valid in the current set, in the store and in the selection array, so the
  // smallest of the three limits counts.
  const int count = std::min({parameter.i_number_of_traces, g_TraceStore.nMaxTraces, parameter.i_capacity});
  for (int i = 0; i < count; ++i)
    if (parameter.pi_selected[i] == 1) return i;
  platform::AfxMessageBox("No trace is selected !");
  return -1;
}

// A result row not yet touched by this command is zeroed over the whole
// row and takes a header from the file.
void ClaimRow(std::vector<char>& touched, int w, const CHeader& header, bool withImaginary) {
  // Later files must add to the sums already in the row, so only the first claim clears it.
  if (touched[w]) return;
  touched[w] = 1;
  CTraceStore& s = g_TraceStore;
  std::fill_n(s.ppData[w], s.nMaxSamples, 0.0f);
  if (withImaginary) std::fill_n(s.ppDataStack[w], s.nMaxSamples, 0.0f);
  // Rows of the current set keep their own headers; only rows beyond it have none yet and take the
  // file's.
  if (w >= parameter.i_number_of_traces) s.pHeaders[w] = header;
}

// True when a result of nfft samples would overrun a store row. Both group commands then set their
// refused flag and roll back after the loop.
bool RefuseLongTraces(int nfft) {
  if (nfft <= g_TraceStore.nMaxSamples) return false;
  ResultFitsRows(nfft);
  return true;
}

}  // namespace group_correlation_detail

// Sums the correlations of each file straight into the store's rows and divides by the number of
// files at the end. The pilot is the same trace index s in every file, taken from the selection in
// the current set. Returns the number of files averaged, or 0 when the set was left or put back as
// it was.
int CMarlock95Functions::CrossCorrelateGroup() {
  using namespace group_correlation_detail;
  const int s = FirstSelectedTrace();
  if (s < 0) return 0;
  CTraceStore& store = g_TraceStore;
  CGroupFileRows file;
  CCommandTransaction transaction;
  // The snapshot has to exist before the first ClaimRow, which zeroes rows of the current set.
  transaction.Begin();
  std::vector<char> touched(static_cast<std::size_t>(store.nMaxTraces), 0);
  // Lives across the steps: a file with too few traces to hold channel s is correlated with the
  // pilot of the last file that had it.
  CPilotCorrelator* correlator = nullptr;
  std::vector<std::unique_ptr<CPilotCorrelator>> correlators;  // one per transform length met
  int files = 0, traces = 0, nfft = 0;
  bool refused = false;
  const int listed = g_FileGroup.nFiles;
  const bool done = RunTraceSteps(m_pView, transaction, listed, [&](int f, CCommandProgress& progress) {
    // A step has no return value to end the loop with, so after a refusal the remaining steps do
    // nothing.
    if (refused) return;
    const int count = file.Read(f);
    if (count < 1) return;
    const int n = std::clamp(file.Headers()[0].i_samples, 1, store.nMaxSamples);
    if (s < count) {
      const int length = NextPowerOfTwo(n, 1);
      if (RefuseLongTraces(length)) {
        refused = true;
        return;
      }
      // Files of equal transform length share one correlator, which saves building its buffers
      // again. The objects are held by pointer, so correlator stays valid when the vector grows.
      auto it = std::find_if(correlators.begin(), correlators.end(),
                             [length](const auto& c) { return c->Length() == length; });
      if (it == correlators.end()) {
        correlators.push_back(std::make_unique<CPilotCorrelator>(length));
        it = correlators.end() - 1;
      }
      correlator = it->get();
      // The pilot is loaded anew for each file that has the channel, even when the correlator is
      // reused.
      correlator->SetPilot(file.Rows()[s], std::clamp(file.Headers()[s].i_samples, 0, n));
    }
    if (!correlator) return;  // no file so far had the selected channel
    nfft = correlator->Length();
    std::vector<float> out(static_cast<std::size_t>(nfft));
    for (int w = 0; w < count; ++w) {
      progress.DrawText(platform::Format(" Correlation : file = %d trace = %d ", f, w + 1));
      correlator->Correlate(file.Rows()[w], std::clamp(file.Headers()[w].i_samples, 0, n), out.data());
      // Must come before the addition below, or the row's old trace would be added into the sum.
      ClaimRow(touched, w, file.Headers()[w], false);
      float* row = store.ppData[w];
      for (int m = 0; m < nfft; ++m) row[m] += out[m];
    }
    traces = std::max(traces, count);
    // Counts only files that contributed; unread files and those before the first pilot returned
    // earlier and do not enter the divisor.
    ++files;
  });
  if (!done || refused || files == 0) {
    transaction.Rollback();
    // Only the case without any usable file gets this message; Cancel and the length refusal skip
    // it.
    if (done && !refused)
      platform::AfxMessageBox(Tr("No file of the list holds the selected channel !",
                                 "リストのどのファイルにも選択したチャンネルがありません！"));
    return 0;
  }
  parameter.f_max_amplitude = 0.0f;
  parameter.f_first_receiver = 1.0e7f;
  parameter.f_last_receiver = -1.0e7f;
  LowerShownSamples(nfft);
  for (int w = 0; w < traces; ++w) {
    store.pHeaders[w].i_samples = nfft;
    for (int m = 0; m < nfft; ++m) store.ppData[w][m] /= static_cast<float>(files);
  }
  HandOverMadeSet(m_pView, parameter, traces, CRecordKind{});
  parameter.i_max_samples = nfft;
  RefreshSpectralMaxima(traces, nfft, false);
  store.bDataModified = 1;
  return files;
}

// Averages unit phasors: each bin of reference times conjugate trace is divided by its magnitude,
// so only the phase difference enters the sum. Over two files, equal phases average to magnitude 1
// and opposite ones to 0. Real parts gather in ppData and imaginary parts in ppDataStack, and the
// result has nfft / 2 frequency bins per trace.
int CMarlock95Functions::CoherenceGroup() {
  using namespace group_correlation_detail;
  const int s = FirstSelectedTrace();
  if (s < 0) return 0;
  CTraceStore& store = g_TraceStore;
  if (!store.ppDataStack) return 0;
  CGroupFileRows file;
  CCommandTransaction transaction;
  transaction.Begin();
  // The imaginary rows are not part of the undo levels: keep them for a Cancel.
  const int kept = std::min({parameter.i_number_of_traces, store.nMaxTraces, parameter.i_capacity});
  std::vector<float> imaginary;
  // Whole rows are appended one after another, so row t starts at t * nMaxSamples; the restore
  // after a Cancel relies on that stride.
  for (int i = 0; i < kept; ++i) imaginary.insert(imaginary.end(), store.ppDataStack[i], store.ppDataStack[i] + store.nMaxSamples);
  std::vector<char> touched(static_cast<std::size_t>(store.nMaxTraces), 0);
  std::vector<double> refRe, refIm, re, im;
  std::vector<float> cohRe, cohIm;
  int files = 0, traces = 0, nfft = 0;
  float dtMs = parameter.f_sampling_ms;
  bool refused = false, haveReference = false;
  // Gives the full complex spectrum of a zero-padded trace. The division by length cancels in
  // NormalizeCrossSpectrum, which divides by both magnitudes.
  auto transform = [](const float* x, int count, int length, std::vector<double>& outRe, std::vector<double>& outIm) {
    fft_engine::ComplexBuffer<double> work(length);
    std::fill(work.re(), work.re() + length, 0.0);
    std::fill(work.im(), work.im() + length, 0.0);
    std::copy_n(x, std::clamp(count, 0, length), work.re());
    fft_engine::ComplexSplit(work.re(), work.im(), length, -1);
    outRe.assign(work.re(), work.re() + length);
    outIm.assign(work.im(), work.im() + length);
    for (int k = 0; k < length; ++k) {
      outRe[k] /= length;
      outIm[k] /= length;
    }
  };
  const bool done = RunTraceSteps(m_pView, g_FileGroup.nFiles, [&](int f, CCommandProgress& progress) {
    if (refused) return;
    const int count = file.Read(f);
    if (count < 1) return;
    if (s < count) {
      const int length = NextPowerOfTwo(std::max(file.Headers()[s].i_samples, 1), 1);
      if (RefuseLongTraces(length)) {
        refused = true;
        return;
      }
      transform(file.Rows()[s], file.Headers()[s].i_samples, length, refRe, refIm);
      // The header counts in thousandths of a millisecond: 2000 becomes 2 ms.
      dtMs = file.Headers()[s].f_sampling / 1000.0f;
      haveReference = true;
    }
    // Files before the first one that holds channel s have nothing to be compared with and are
    // left out of the average.
    if (!haveReference) return;
    const int length = static_cast<int>(refRe.size());
    for (int h = 0; h < count; ++h) {
      progress.DrawText(platform::Format(" Coherence : file = %d trace = %d ", f, h + 1));
      // The reference sets the transform length so that bins match one to one; longer traces are
      // cut to it and shorter ones padded.
      const int n = std::clamp(file.Headers()[h].i_samples, 0, length);
      transform(file.Rows()[h], n, length, re, im);
      cohRe.resize(static_cast<std::size_t>(length));
      cohIm.resize(static_cast<std::size_t>(length));
      NormalizeCrossSpectrum(length, refRe.data(), refIm.data(), re.data(), im.data(), cohRe.data(), cohIm.data());
      ClaimRow(touched, h, file.Headers()[h], true);
      for (int l = 0; l < length; ++l) {
        store.ppData[h][l] += cohRe[l];
        store.ppDataStack[h][l] += cohIm[l];
      }
    }
    nfft = length;
    traces = std::max(traces, count);
    ++files;
  }, [&](int) {});
  if (!done || refused || files == 0) {
    transaction.Rollback();
    for (int t = 0; t < kept; ++t)
      std::copy_n(imaginary.begin() + static_cast<std::ptrdiff_t>(t) * store.nMaxSamples, store.nMaxSamples,
                  store.ppDataStack[t]);
    if (done && !refused)
      platform::AfxMessageBox(Tr("No file of the list holds the selected channel !",
                                 "リストのどのファイルにも選択したチャンネルがありません！"));
    return 0;
  }
  // Bin spacing in Hz from an interval in ms: 1024 points at 1 ms give 1000 / 1024, about 0.977
  // Hz. An unusable interval gives 0 instead of a division by zero.
  const float df = dtMs > 0.0f ? 1000.0f / (static_cast<float>(nfft) * dtMs) : 0.0f;
  parameter.f_max_amplitude = 0.0f;
  parameter.f_first_receiver = 100000.0f;
  parameter.f_last_receiver = -100000.0f;
  // Only the lower half is averaged and kept, since the upper bins of real traces mirror it.
  for (int j = 0; j < traces; ++j)
    for (int l = 0; l < nfft / 2; ++l) {
      store.ppData[j][l] /= static_cast<float>(files);
      store.ppDataStack[j][l] /= static_cast<float>(files);
    }
  SetResultHeaders(traces, nfft / 2, 1000.0f * df);
  HandOverMadeSet(m_pView, parameter, traces, CRecordKind{kDataCoherence, kDomainFk, 0});
  RefreshSpectralMaxima(traces, nfft / 2, true);
  // The sample axis is now frequency, so the sampling field carries the bin spacing.
  parameter.f_sampling_ms = df;
  parameter.f_time_start = 0.0f;
  parameter.i_max_samples = nfft / 2;
  // The display starts with an eighth of the kept bins: for nfft = 1024 at 1 ms, 64 of 512, ending
  // at 62.5 Hz.
  parameter.i_samples_shown = nfft / 16;
  parameter.f_time_end = df * static_cast<float>(nfft) / 16.0f;
  parameter.i_traces_shown = traces;
  parameter.i_data_domain = kDomainFk;
  parameter.i_data_kind = kDataCoherence;
  parameter.i_display_variant = 0;
  store.bDataModified = 1;
  return files;
}
