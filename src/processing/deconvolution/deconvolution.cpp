/*
 * Designs Wiener operators from trace autocorrelations and either convolves the traces with them
 * or stores the operators as traces. The three commands of CDeconvolution share one path: check
 * the set, ask for the settings, fix the padded and operator lengths, then change the traces
 * inside TransformTraces, which can put them back. KnownWavelet designs one operator from the
 * selected trace, the other two design one per trace. CWienerWork does the transforms in a single
 * buffer that each of its calls overwrites; just the operator's spectrum survives between calls,
 * so SetOperator must precede Apply.
 */
#include "processing/deconvolution/deconvolution.h"

#include <algorithm>
#include <cmath>

#include "core/globals.h"
#include "app/view.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "processing/core/trace_checks.h"
#include "processing/core/trace_transformation.h"
#include "processing/deconvolution/wiener_filter.h"
#include "processing/spectral/spectral_toolbox.h"


CWienerWork::CWienerWork(int nfft)
    : m_nfft(nfft), m_buffer(nfft), m_operatorRe(static_cast<std::size_t>(nfft / 2 + 1)),
      m_operatorIm(m_operatorRe.size()) {}

// Inverse transform of the power spectrum, giving circular sums divided by n. For n = 4 and the
// row {1, 2, 0, 0}, lag 0 is 5 / 4 = 1.25 and lag 1 is 2 / 4 = 0.5. Entries of lags from n on are
// not written, so count should not exceed n.
void CWienerWork::Autocorrelation(const float* row, int samples, double* lags, int count) {
  const int n = m_nfft, half = n / 2;
  double* in = m_buffer.in();
  samples = std::clamp(samples, 0, n);
  for (int j = 0; j < samples; ++j) in[j] = row[j];
  std::fill(in + samples, in + n, 0.0);
  m_buffer.Forward();
  double* re = m_buffer.re();
  double* im = m_buffer.im();
  for (int k = 0; k <= half; ++k) {
    re[k] = re[k] * re[k] + im[k] * im[k];
    // A power spectrum is real; a leftover imaginary part would spoil the lags.
    im[k] = 0.0;
  }
  m_buffer.Inverse();
  const double scale = 1.0 / (static_cast<double>(n) * n);
  for (int m = 0; m < std::min(count, n); ++m) lags[m] = in[m] * scale;
}

// The coefficients are rounded to single precision before the transform. Their spectrum is copied
// out because Apply loads each trace into the same buffer.
void CWienerWork::SetOperator(const double* coefficients, int count) {
  double* in = m_buffer.in();
  std::fill(in, in + m_nfft, 0.0);
  for (int j = 0; j < std::min(count, m_nfft); ++j) in[j] = static_cast<float>(coefficients[j]);
  m_buffer.Forward();
  std::copy_n(m_buffer.re(), m_nfft / 2 + 1, m_operatorRe.begin());
  std::copy_n(m_buffer.im(), m_nfft / 2 + 1, m_operatorIm.begin());
}

// Circular convolution with the stored operator. All n samples of the row are written, however few
// were read, so the row must hold n values. Output that runs past n wraps round to the start.
void CWienerWork::Apply(float* row, int samples) {
  const int n = m_nfft;
  double* in = m_buffer.in();
  samples = std::clamp(samples, 0, n);
  for (int j = 0; j < samples; ++j) in[j] = row[j];
  std::fill(in + samples, in + n, 0.0);
  m_buffer.Forward();
  double* re = m_buffer.re();
  double* im = m_buffer.im();
  for (int k = 0; k <= n / 2; ++k) {
    // Both parts are saved first, since re[k] is overwritten before im[k] is computed.
    const double a = re[k], b = im[k];
    re[k] = a * m_operatorRe[k] - b * m_operatorIm[k];
    im[k] = a * m_operatorIm[k] + b * m_operatorRe[k];
  }
  m_buffer.Inverse();
  // One factor 1/n undoes the unscaled transform pair and the other stays in the result: a single
  // unit coefficient returns the row divided by n.
  const double scale = 1.0 / (static_cast<double>(n) * n);
  for (int m = 0; m < n; ++m) row[m] = static_cast<float>(in[m] * scale);
}

CDeconvolution::CDeconvolution() : CDialog(IDD, "Deconvolution") {
  using platform::ControlKind;
  BindRadio({{IDC_GAUSS, "Gauss method"}, {IDC_CONJUGATE, "Conjugate gradient"}, {IDC_LEVINSON, "Levinson's method"}},
            m_iMethod);
  BindEdit(IDC_PREWHITENING, "Pre-whitening = (%)", m_fPrewhitening, 0.0f, 100.0f);
  BindEdit(IDC_LENGTH, "Opelator length = (msec)", m_fOperatorLength);
  AddControl(platform::IDOK, ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, ControlKind::Button, "Cancel");
}

// Settings live in the view, so the next dialog opens with the last accepted ones; without a view
// they are dropped on return. False means the dialog was not confirmed.
bool CDeconvolution::Ask(CMarlock95View* view, bool knownWavelet) {
  CDeconvolutionSettings unkept;
  CDeconvolutionSettings& s = view ? view->m_DeconvolutionSettings : unkept;
  const float dt = parameter.f_sampling_ms;
  // A negative length counts as not chosen yet and becomes 100 sampling intervals, 200 ms at 2 ms.
  // With a known wavelet a zero length is replaced too.
  if (s.fOperatorLength < 0.0f || (knownWavelet && s.fOperatorLength <= 0.0f)) s.fOperatorLength = 100.0f * dt;
  m_iMethod = s.iMethod;
  m_fPrewhitening = s.fPrewhitening;
  m_fOperatorLength = s.fOperatorLength;
  if (DoModal() != platform::IDOK) return false;
  // An index outside the three methods falls back to 2, the one with the high length limit in
  // OperatorSamples.
  if (m_iMethod < 0 || m_iMethod > 2) m_iMethod = 2;
  s.iMethod = m_iMethod;
  s.fPrewhitening = m_fPrewhitening;
  s.fOperatorLength = m_fOperatorLength;
  return true;
}

// Operator length in whole samples, rounded down: 101 ms at 2 ms gives 50. Returns 0 after the
// message when that is less than one sample.
int CDeconvolution::OperatorSamples(float dtMs, int padded) const {
  const double l = std::isfinite(m_fOperatorLength) ? std::trunc(m_fOperatorLength / dtMs) : 0.0;
  // Written as a negation so that a NaN quotient is refused as well.
  if (!(l >= 1.0)) {
    platform::AfxMessageBox(Tr("The operator length must be at least one sampling interval !",
                               "オペレータ長はサンプリング間隔以上にしてください！"));
    return 0;
  }
  double limit = m_iMethod == 2 ? 5000000.0 : 255.0;
  // The autocorrelation has lags below the padded length only.
  limit = std::min(limit, static_cast<double>(padded));
  // The limit is applied while the value is still a double, because converting one beyond the int
  // range is undefined.
  return static_cast<int>(std::min(l, limit));
}

namespace deconvolution_detail {

// True for n = 0 as well, so a trace without samples is treated as dead. A NaN sample makes the
// trace count as live.
bool AllZero(const float* row, int n) {
  for (int j = 0; j < n; ++j)
    if (row[j] != 0.0f) return false;
  return true;
}

void RefuseSingular(int trace) {
  platform::AfxMessageBox(platform::Format(
      Tr("The deconvolution system of trace %d is singular: raise the pre-whitening or shorten the operator !",
         "トレース %d のデコンボリューションの方程式が特異です。プリホワイトニングを上げるかオペレータを短くしてください！"),
      trace + 1));
}

// The padded length of the set, or 0 after a refusal.
int PaddedLength(int divisor) {
  const int n = std::clamp(parameter.i_max_samples, 0, g_TraceStore.nMaxSamples);
  const int nfft = NextPowerOfTwo(n, 1);
  // Checked before any trace is touched, since the transforms write back the full padded length.
  // The divisor affects only the length quoted in the message.
  if (nfft > g_TraceStore.nMaxSamples) {
    platform::AfxMessageBox(platform::Format(
        Tr("The deconvolution makes traces of %d samples; a trace holds at most %d !",
           "デコンボリューションのトレースは %d サンプルになりますが、トレースの容量は %d サンプルです！"),
        nfft / divisor, g_TraceStore.nMaxSamples));
    return 0;
  }
  return nfft;
}

// Closing bookkeeping: every header's data length, time domain.
void SetLength(CHeader* headers, int count, int n) {
  for (int i = 0; i < count; ++i) headers[i].i_samples = n;
  parameter.i_max_samples = n;
  // Only ever lowered, so a shorter view chosen earlier is kept.
  parameter.i_samples_shown = std::min(parameter.i_samples_shown, n);
  parameter.i_data_domain = kDomainTime;
}

// Runs step(i, progress) over the first `count` traces under one undo
// snapshot; when every trace is done, each is `length` samples long. 1 when
// done, 0 after a refusal or Cancel (the traces as they were).
template <class Step>
int TransformTraces(CMarlock95View* view, CHeader* headers, int count, int length, Step step) {
  CTraceTransformation transformation(view);
  transformation.Begin();
  parameter.f_max_amplitude = 0.0f;
  // When the run does not complete, lengths and domain must stay as they were, so the bookkeeping
  // below is skipped.
  if (!transformation.Run(count, step)) return 0;
  SetLength(headers, count, length);
  transformation.Finish();
  return 1;
}

// Trace i's own Wiener operator, from its first `samples` samples, into
// lags[0..l). A dead trace (all zero) gets none: its first `length` samples
// are cleared. A singular system is refused with its message.
enum class OwnOperator { kDesigned, kDeadTrace, kSingular };
OwnOperator DesignOwnOperator(CWienerWork& work, std::vector<double>& lags, float* row, int trace, int samples,
                              int length, int method, float prewhitening) {
  // Tested before the design, which would otherwise get an autocorrelation of zeros. Clearing runs
  // to length because the row may hold old values beyond its samples.
  if (AllZero(row, samples)) {  // a dead trace stays silent
    std::fill(row, row + length, 0.0f);
    return OwnOperator::kDeadTrace;
  }
  const int l = static_cast<int>(lags.size());
  work.Autocorrelation(row, samples, lags.data(), l);
  // Works in place: lags goes in as the autocorrelation and comes out as the filter coefficients.
  if (DesignWienerFilter(lags.data(), l, method, prewhitening) == kWienerSingular) {
    RefuseSingular(trace);
    return OwnOperator::kSingular;
  }
  return OwnOperator::kDesigned;
}

}  // namespace deconvolution_detail

// The operator is complete before the first trace changes, so the wavelet trace can be filtered
// along with the others. Every refusal up to there returns 0 with the traces untouched.
int CDeconvolution::KnownWavelet(CMarlock95View* view, float** rows, CHeader* headers) {
  using namespace deconvolution_detail;
  if (!CheckTracesForProcessing(2)) return 0;
  if (!Ask(view, true)) return 0;
  const int count = ProcessedTraceCount();
  int wavelet = -1;
  // The first selected trace serves as the wavelet; further selections are ignored.
  for (int i = 0; i < count && wavelet < 0; ++i)
    if (parameter.pi_selected[i] == 1) wavelet = i;
  if (wavelet < 0) {
    platform::AfxMessageBox("No trace is selected for wavelet.");
    return 0;
  }
  const int nfft = PaddedLength(1);
  if (nfft == 0) return 0;
  const int l = OperatorSamples(parameter.f_sampling_ms, nfft);
  if (l == 0) return 0;
  CWienerWork work(nfft);
  std::vector<double> lags(static_cast<std::size_t>(l));
  work.Autocorrelation(rows[wavelet], headers[wavelet].i_samples, lags.data(), l);
  if (DesignWienerFilter(lags.data(), l, m_iMethod, m_fPrewhitening) == kWienerSingular) {
    RefuseSingular(wavelet);
    return 0;
  }
  // The operator length may exceed what the design supports, so no more than
  // kMaxWienerCoefficients are used.
  work.SetOperator(lags.data(), std::min(l, kMaxWienerCoefficients));
  return TransformTraces(view, headers, count, nfft, [&](int i, CCommandProgress& progress) {
    progress.DrawText(platform::Format(" Deconvolution : trace = %d ", i + 1));
    work.Apply(rows[i], headers[i].i_samples);
    return true;
  });
}

// Each trace supplies its own autocorrelation. lags and the operator spectrum are shared by all
// steps and refilled for each live trace.
int CDeconvolution::UnknownWavelet(CMarlock95View* view, float** rows, CHeader* headers) {
  using namespace deconvolution_detail;
  if (!CheckTracesForProcessing(2)) return 0;
  if (!Ask(view, false)) return 0;
  const int nfft = PaddedLength(1);
  if (nfft == 0) return 0;
  const int l = OperatorSamples(parameter.f_sampling_ms, nfft);
  if (l == 0) return 0;
  const int count = ProcessedTraceCount();
  CWienerWork work(nfft);
  std::vector<double> lags(static_cast<std::size_t>(l));
  return TransformTraces(view, headers, count, nfft, [&](int i, CCommandProgress& progress) {
    progress.DrawText(platform::Format(" Deconvolution : trace = %d ", i + 1));
    const int samples = std::clamp(headers[i].i_samples, 0, nfft);
    const OwnOperator own = DesignOwnOperator(work, lags, rows[i], i, samples, nfft, m_iMethod, m_fPrewhitening);
    // A dead trace returns true and the run goes on; a singular system returns false, which ends
    // it.
    if (own != OwnOperator::kDesigned) return own == OwnOperator::kDeadTrace;
    work.SetOperator(lags.data(), std::min(l, kMaxWienerCoefficients));
    work.Apply(rows[i], samples);
    return true;
  });
}

// Replaces each trace by its operator instead of filtering it. Everything works on m, half the
// padded length: with nfft = 1024, only the first 512 samples enter the design and the result has
// 512 samples.
int CDeconvolution::ComputeWienerOperators(CMarlock95View* view, float** rows, CHeader* headers) {
  using namespace deconvolution_detail;
  if (!CheckTracesForProcessing(2)) return 0;
  if (!Ask(view, false)) return 0;
  const int nfft = PaddedLength(2);
  if (nfft == 0) return 0;
  const int m = nfft / 2;
  // Passing m keeps the operator within both the lags that work can compute and the new trace
  // length.
  const int l = OperatorSamples(parameter.f_sampling_ms, m);
  if (l == 0) return 0;
  const int count = ProcessedTraceCount();
  CWienerWork work(m);
  std::vector<double> lags(static_cast<std::size_t>(l));
  const int used = std::min(l, kMaxWienerCoefficients);
  return TransformTraces(view, headers, count, m, [&](int i, CCommandProgress& progress) {
    progress.DrawText(platform::Format(" Calculating Weiner filter : trace = %d ", i + 1));
    const int samples = std::clamp(headers[i].i_samples, 0, m);
    const OwnOperator own = DesignOwnOperator(work, lags, rows[i], i, samples, m, m_iMethod, m_fPrewhitening);
    if (own != OwnOperator::kDesigned) return own == OwnOperator::kDeadTrace;
    // The coefficients come first and zeros fill up to m, so that nothing of the old trace remains
    // within the new length.
    for (int j = 0; j < m; ++j) rows[i][j] = j < used ? static_cast<float>(lags[j]) : 0.0f;
    return true;
  });
}
