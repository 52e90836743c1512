/*
 * Turns the traces in memory into an F-K power spectrum or passes them through a fan of apparent
 * velocities, with the dialog, settings and checks that feed the filter. Both commands follow one
 * path: refuse unsuitable input before touching a trace, then AllocateWorkArrays, PlaceTrace,
 * TransformByBlocks with a callback that reads or scales the spectrum, the copy back into the
 * rows, and FreeWorkArrays. The order matters, because the transforms cover only the columns below
 * m_filled, which PlaceTrace advances, and Column points into memory that FreeWorkArrays lets go.
 * FilterWorkBytes and ReadyFilterForRecord size the filter's work ahead and must agree with
 * VelocityFilter.
 */
#include "processing/transforms/fk_transform.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/arrays.h"
#include "core/globals.h"
#include "core/settings_exchange.h"
#include "core/settings_section.h"
#include "core/store/store_work.h"
#include "app/record_install.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_maxima.h"
#include "core/store/trace_store.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "core/commands/command_progress.h"
#include "processing/core/trace_checks.h"
#include "processing/spectral/spectral_toolbox.h"

namespace fk_transform_detail {

// The pi of the fan's raised-cosine edges.
constexpr float kFanPi = 3.1416f;

// Smallest 2^e >= n with e >= 1.
int PowerOfTwoAtLeast(int n) {
  // Starting at 2 keeps the result even: n = 0 or 1 gives 2, and 1000 gives 1024. n must not
  // exceed 2^30, since one more doubling would overflow an int.
  int p = 2;
  while (p < n) p *= 2;
  return p;
}

int TraceCount(const CTraceParams& p) {
  // The least of the count, the capacity in p and the store's own limit is taken, and a negative
  // count becomes 0, so loops over the result stay within the store.
  return std::clamp(std::min(p.i_number_of_traces, p.i_capacity), 0, g_TraceStore.nMaxTraces);
}

}  // namespace fk_transform_detail

CDlgFKFilter::CDlgFKFilter() : CDialog(IDD, "Velocity filter (F-K)") {
  using platform::ControlKind;
  // Group 1 holds the edge of the fan at low velocities, group 2 the edge
  // at high velocities; each edge runs from its outer to its inner velocity.
  AddControl(IDC_VELOCITIES1_GROUP, ControlKind::Group, "Edge at low velocities");
  AddControl(IDC_VF4, ControlKind::Edit, "Outer velocity vf4");
  AddControl(platform::IDC_STATIC, ControlKind::Static, "km/sec");
  AddControl(IDC_VF3, ControlKind::Edit, "Inner velocity vf3");
  AddControl(platform::IDC_STATIC, ControlKind::Static, "km/sec");
  AddControl(IDC_VELOCITIES2_GROUP, ControlKind::Group, "Edge at high velocities");
  AddControl(IDC_VF2, ControlKind::Edit, "Inner velocity vf2");
  AddControl(platform::IDC_STATIC, ControlKind::Static, "km/sec");
  AddControl(IDC_VF1, ControlKind::Edit, "Outer velocity vf1");
  AddControl(platform::IDC_STATIC, ControlKind::Static, "km/sec");
  // The kind of fan, below the two edges.
  AddControl(IDC_FAN_GROUP, ControlKind::Group, "Fan");
  // Both radios name IDC_METHOD as their group, so the single index m_iMethod serves the pair, and
  // its 0 or 1 is what VelocityFilter expects as reject.
  AddRadio(IDC_METHOD, IDC_METHOD, "Fan-pass");
  AddRadio(IDC_REJECT, IDC_METHOD, "Fan-reject");
  AddControl(platform::IDOK, ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, ControlKind::Button, "Cancel");
}

void CDlgFKFilter::DoDataExchange(platform::CDataExchange* pDX) {
  platform::DDX_Text(pDX, IDC_VF3, m_fVf3);
  platform::DDX_Text(pDX, IDC_VF2, m_fVf2);
  platform::DDX_Radio(pDX, IDC_METHOD, m_iMethod);
  platform::DDX_Text(pDX, IDC_VF4, m_fVf4);
  platform::DDX_Text(pDX, IDC_VF1, m_fVf1);
}

namespace fk_transform_detail {

// Load and Save both go through this one list, which keeps the keys and fields paired alike in
// both directions. The keys are the names under which values are stored, so renaming one cuts it
// off from the settings already saved.
void ExchangeFilterSettings(CFkFilterSettings& f, CSettingsExchange& x) {
  x.Float("FK_filter_vf1", f.vf1);
  x.Float("FK_filter_vf2", f.vf2);
  x.Float("FK_filter_vf3", f.vf3);
  x.Float("FK_filter_vf4", f.vf4);
  x.Int("FK_filter_i_fk_method", f.method);
}

}  // namespace fk_transform_detail

void CFkFilterSettings::Load() {
  CSettingsSection s;
  ReadSettings(s, *this, fk_transform_detail::ExchangeFilterSettings);
}

void CFkFilterSettings::Save() {
  CSettingsSection s;
  WriteSettings(s, *this, fk_transform_detail::ExchangeFilterSettings);
}

bool CFkFilterSettings::Ask() {
  CDlgFKFilter dlg;
  dlg.m_fVf1 = vf1;
  dlg.m_fVf2 = vf2;
  dlg.m_fVf3 = vf3;
  dlg.m_fVf4 = vf4;
  dlg.m_iMethod = method;
  // The fields are assigned only after OK, so Cancel leaves the settings as they were. The
  // velocities are not judged here; CheckFanVelocities does that when the filter runs.
  if (dlg.DoModal() != platform::IDOK) return false;
  vf1 = dlg.m_fVf1;
  vf2 = dlg.m_fVf2;
  vf3 = dlg.m_fVf3;
  vf4 = dlg.m_fVf4;
  method = dlg.m_iMethod;
  return true;
}

bool CheckFanVelocities(float vf1, float vf2, float vf3, float vf4) {
  float v[4] = {vf1, vf2, vf3, vf4};
  for (float x : v) {
    if (!std::isfinite(x) || !(x > 0.0f)) {
      platform::AfxMessageBox(Tr("The velocities of the fan must be numbers above 0 !",
                                 "ファンの速度は 0 より大きい数値にしてください！"));
      return false;
    }
  }
  // Only the local copy is turned round, so a caller has to swap its own values, as VelocityFilter
  // does. 0.2, 0.3, 1.5, 1.6 becomes 1.6, 1.5, 0.3, 0.2 and passes, while 1.6, 0.3, 1.5, 0.2 is
  // refused. Equal neighbours pass too and give an edge without width, which FanGain treats as a
  // step.
  if (vf1 < vf4) std::reverse(v, v + 4);
  if (!(v[0] >= v[1] && v[1] >= v[2] && v[2] >= v[3])) {
    platform::AfxMessageBox(Tr("The velocities of the fan must be in order (from the largest to the smallest, or "
                               "from the smallest to the largest) !",
                               "ファンの速度は大きい順(または小さい順)に入力してください！"));
    return false;
  }
  return true;
}

bool FitsTwoDimensionalWork(int rows, int cols) {
  constexpr long kMostValues = 1L << 27;
  // With 512 wavenumbers, 262144 samples make exactly 2^27 values and pass, while 524288 are
  // refused. A count below 1 ends in the same message as one too large.
  if (rows >= 1 && cols >= 1 && static_cast<long>(rows) * cols <= kMostValues) return true;
  platform::AfxMessageBox(platform::Format(
      Tr("The 2-D transform of %d x %d values is too large !", "%d x %d 点の2次元変換は大きすぎます！"), rows, cols));
  return false;
}

CHeader WavenumberHeader(const CHeader* old, int ntr, int c, int m, double dk, float df, int samples) {
  // old needs at least one header, because columns beyond ntr borrow the first one. With ntr = 48,
  // column 50 takes a copy of old[0] renumbered as channel 51.
  CHeader h = old[c < ntr ? c : 0];
  if (c >= ntr) h.i_channel = c + 1;
  h.f_sampling = 1000.0f * df;
  h.i_samples = samples;
  h.i_receiver = WavenumberPosition(dk, m);
  h.f_receiver = static_cast<float>(h.i_receiver);
  h.i_component = 1;
  return h;
}

// Call this once the headers are rewritten, as the ends of the receiver axis are read from rows 0
// and nk - 1. The time fields now carry frequencies: 64 values at df = 0.9765625 Hz end at 62.5.
// f_sampling_ms takes df itself, while WavenumberHeader puts 1000 df in the header.
void ShowWavenumberRows(CTraceParams& p, const CHeader* headers, int nk, int samples, float df) {
  p.i_max_samples = samples;
  p.f_sampling_ms = df;
  p.i_samples_shown = samples;
  p.i_traces_shown = nk;
  p.i_normalize = 1;
  p.f_time_end = df * static_cast<float>(headers[0].i_samples);
  p.f_time_start = 0.0f;
  p.f_first_receiver = CmToMetres(headers[0].i_receiver);
  p.f_last_receiver = CmToMetres(headers[nk - 1].i_receiver);
}

int WavenumberPosition(double dk, int m) {
  // Truncation goes toward zero, so opposite wavenumbers stay symmetric: with dk = 0.0078125, m =
  // 1 gives 781 and m = -1 gives -781. A NaN becomes 0, and the clamp is done in double because
  // converting a value outside int's range is undefined.
  const double v = std::trunc(100000.0 * dk * m);
  if (!(v == v)) return 0;
  return static_cast<int>(std::clamp(v, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

namespace fk_transform_detail {

// Bytes from the start of one work array to the next: a multiple of 64, so
// that each array starts as aligned as the block (FFTW's fastest plans).
std::size_t Aligned(std::size_t bytes) { return (bytes + 63) / 64 * 64; }

}  // namespace fk_transform_detail

// The three terms must match the arrays and rounding that AllocateWorkArrays steps through, or the
// last array would run past the block. For nt = 1024 and 48 columns the samples take 196608 bytes
// and the half spectra 48 x 513 x 8 = 196992; only the third term depends on nk.
std::size_t CFkTransform::WorkBytes(int nt, int nk, int columns) {
  using fk_transform_detail::Aligned;
  const auto c = static_cast<std::size_t>(std::max(columns, 1));
  const auto half = static_cast<std::size_t>(nt / 2 + 1);
  const auto block = static_cast<std::size_t>(fft_engine::ComplexRowDistance(nk)) * kBlock;
  return Aligned(c * static_cast<std::size_t>(nt) * sizeof(float)) + Aligned(c * half * sizeof(std::complex<float>)) +
         Aligned(block * sizeof(std::complex<float>));
}

std::size_t CFkTransform::FilterWorkBytes(int traces, int samples) {
  using fk_transform_detail::PowerOfTwoAtLeast;
  if (traces < 2 || samples < 1) return 0;
  // The sizes VelocityFilter takes.
  const int nt = PowerOfTwoAtLeast(samples);
  // This rule for nk is repeated in ReadyFilterForRecord and VelocityFilter, and a change has to
  // reach all three, or plans and bytes are readied for another size. 48 traces give 512, and 600
  // traces give 1024.
  const int nk = std::max(512, PowerOfTwoAtLeast(traces));
  if (static_cast<long>(nk) * nt > (1L << 27)) return 0;
  return WorkBytes(nt, nk, traces);
}

std::size_t CFkTransform::ReadyFilterForRecord(int traces, int samples) {
  using fk_transform_detail::PowerOfTwoAtLeast;
  const std::size_t bytes = FilterWorkBytes(traces, samples);
  if (bytes > 0) {
    const int nk = std::max(512, PowerOfTwoAtLeast(traces));
    fft_engine::PlanRowsAhead(traces, PowerOfTwoAtLeast(samples), kBlock, nk);
  }
  return bytes;
}

void CFkTransform::AllocateWorkArrays(int nt, int nk, int columns, bool keptWithStore) {
  using fk_transform_detail::Aligned;
  m_nt = std::max(nt, 2);
  m_nk = std::max(nk, 1);
  m_columns = std::clamp(columns, 1, m_nk);
  m_filled = 0;
  const std::size_t bytes = WorkBytes(m_nt, m_nk, m_columns);
  // When the store offers no block, m_own supplies one of the same size; the division by
  // sizeof(float) is exact because WorkBytes returns a multiple of 64. Nothing relies on cleared
  // memory: m_filled = 0 marks all columns as zero traces, and PlaceTrace writes the zeros that
  // are needed.
  void* block = keptWithStore ? StoreWork(bytes) : nullptr;
  if (!block) {
    m_own.Resize(static_cast<int>(bytes / sizeof(float)));
    block = m_own.data();
  }
  // Memory is touched only for the placed columns.
  auto* bytesAt = static_cast<unsigned char*>(block);
  const auto columnBytes = static_cast<std::size_t>(m_columns);
  m_work = reinterpret_cast<float*>(bytesAt);
  bytesAt += Aligned(columnBytes * static_cast<std::size_t>(m_nt) * sizeof(float));
  m_rows = reinterpret_cast<std::complex<float>*>(bytesAt);
  bytesAt += Aligned(columnBytes * static_cast<std::size_t>(Half()) * sizeof(std::complex<float>));
  m_block = reinterpret_cast<std::complex<float>*>(bytesAt);
}

void CFkTransform::FreeWorkArrays() {
  // A kept block stays with the store; a block of their own is given back.
  m_own = fft_engine::Buffer<float>();
  m_work = nullptr;
  m_rows = m_block = nullptr;
  m_nt = m_nk = m_columns = m_filled = 0;
}

// m_filled counts the leading columns whose contents are defined, so a gap has to be zeroed before
// the count moves past it: at m_filled = 3, placing column 6 first clears columns 3 to 5. Placing
// a column below m_filled overwrites it and leaves the count alone.
void CFkTransform::PlaceTrace(int i, int s, int n, const float* samples) {
  const int c = i + s - 1;
  if (c < 0 || c >= m_columns || !samples) return;
  const int m = std::clamp(n, 0, m_nt);
  float* work = m_work;
  // Columns passed over before this one are zero traces.
  if (c > m_filled) std::fill(work + static_cast<long>(m_filled) * m_nt, work + static_cast<long>(c) * m_nt, 0.0f);
  float* column = work + static_cast<long>(c) * m_nt;
  std::copy(samples, samples + m, column);
  std::fill(column + m, column + m_nt, 0.0f);
  m_filled = std::max(m_filled, c + 1);
}

void CFkTransform::TransformByBlocks(int frequencies, bool inverse,
                                     const std::function<void(int, int, std::complex<float>*)>& visit) {
  const int half = Half();
  const int filled = m_filled;
  frequencies = std::clamp(frequencies, 0, half);
  // The placed columns' time transforms; the zero traces' are zero. A run
  // that comes back is scaled by 1/(nt nk) on the way there, inside the time
  // transforms: no sum across the wavenumbers then exceeds the record's
  // peak, so a record near the float's largest stays finite.
  const float scale = inverse ? 1.0f / (static_cast<float>(m_nt) * static_cast<float>(m_nk)) : 1.0f;
  fft_engine::RealRowsForward(m_work, m_rows, filled, m_nt, scale);
  std::complex<float>* rows = m_rows;
  std::complex<float>* block = m_block;
  // Each pass gathers up to kBlock frequencies, transforms them across the wavenumbers, lets visit
  // change them and, for an inverse, writes them back before m_block is reused. With nt = 1024
  // there are 513 frequencies, so the 17th block has a count of 1; only the first count rows of a
  // block are visited and copied back.
  for (int f0 = 0; f0 < frequencies; f0 += kBlock) {
    const int count = std::min(kBlock, frequencies - f0);
    fft_engine::ColumnsToRows(rows + f0, half, filled, count, block, m_nk, kBlock);
    fft_engine::ComplexRows(block, kBlock, m_nk, -1);
    visit(f0, count, block);
    if (!inverse) continue;
    fft_engine::ComplexRows(block, kBlock, m_nk, 1);
    fft_engine::RowsToColumns(block, m_nk, filled, count, rows + f0, half);
  }
  if (!inverse) return;
  // Frequencies no visit reached are left out of the inverse.
  for (int c = 0; c < filled; ++c)
    std::fill(rows + static_cast<long>(c) * half + frequencies, rows + static_cast<long>(c + 1) * half,
              std::complex<float>());
  fft_engine::RealRowsInverse(rows, m_work, filled, m_nt);
}

// Each edge is a half cosine between 0 and the difference of its two gains, so it joins both
// plateaus only if the lower gain is 0, as VelocityFilter arranges. The variable from is the end
// with the higher gain, where the cosine is 1. In a fan-pass with vf1 = 1600 and vf2 = 1500, V =
// 1500 gives 1, 1525 about 0.85, 1550 gives 0.5 and 1600 gives 0.
float CFkTransform::FanGain(float V, float vf1, float vf2, float vf3, float vf4, float g1, float g2, float g3) {
  using fk_transform_detail::kFanPi;
  if (V >= vf1) return g1;
  // The strict bounds also protect the division: when vf1 equals vf2 no V lies between them, so
  // the zero width is never divided by.
  if (V > vf2 && V < vf1) {
    const float h = std::fabs(g1 - g2) / 2.0f;
    const float from = g2 >= g1 ? vf2 : vf1;
    return h * (1.0f + std::cos(kFanPi * (V - from) / (vf1 - vf2)));
  }
  if (V >= vf3 && V <= vf2) return g2;
  if (V <= vf4) return g3;
  if (V > vf4 && V < vf3) {
    const float j = std::fabs(g2 - g3) / 2.0f;
    const float from = g2 <= g3 ? vf4 : vf3;
    return j * (1.0f + std::cos(kFanPi * (V - from) / (vf3 - vf4)));
  }
  return g2;
}

void CFkTransform::ApplyVelocityFan(int f0, int count, std::complex<float>* block, float vf1, float vf2, float vf3,
                                    float vf4, float g1, float g2, float g3, float df, float dk) const {
  // Wavenumber 0 would divide by zero below. It stands for an infinite apparent velocity, so it
  // takes the gain of a very large one, which is g1 for any fan below 1e9 m/s.
  const float still = FanGain(1e9f, vf1, vf2, vf3, vf4, g1, g2, g3);
  for (int j = 0; j < count; ++j) {
    std::complex<float>* wavenumbers = block + static_cast<long>(j) * BlockDistance();
    const float f = static_cast<float>(f0 + j) * df;
    wavenumbers[0] *= still;
    // Events moving toward -x (m > 0) and toward +x (m < 0) alike: the fan
    // acts on the apparent speed.
    for (int c = 1; c < m_nk; ++c) {
      // Columns from nk/2 up hold the negative wavenumbers: with nk = 512, column 511 is m = -1.
      // For dt = 1 ms, nt = 1024 and dx = 2 m, both df and dk are 1/1024 in number times 1000 and
      // 1, so frequency 10 at m = 5 has V = 2000 m/s.
      const int m = c < m_nk / 2 ? c : c - m_nk;
      wavenumbers[c] *= FanGain(f / std::fabs(static_cast<float>(m) * dk), vf1, vf2, vf3, vf4, g1, g2, g3);
    }
  }
}

int CFkTransform::Spectrum(CTraceParams& p, float** rows, CHeader* headers, CMarlock95View* view) {
  using namespace fk_transform_detail;
  const int ntr = TraceCount(p);
  float dx = 0.0f;
  if (!CheckTracesForProcessing(16) || !CheckReceiverInterval(headers, ntr, &dx)) return 0;
  const int capacity = std::min(g_TraceStore.nMaxTraces, p.i_capacity);
  const int cap = g_TraceStore.nMaxTraces;
  const int nk = cap <= 128 ? 64 : cap <= 256 ? 128 : cap <= 512 ? 256 : 512;
  if (nk > capacity) {
    platform::AfxMessageBox(platform::Format(
        Tr("The F-K spectrum has %d wavenumbers, more traces than the memory holds (%d) !",
           "F-Kスペクトルの波数 %d がトレースの容量 %d を超えます！"),
        nk, capacity));
    return 0;
  }
  const int n = std::clamp(p.i_max_samples, 0, g_TraceStore.nMaxSamples);
  const float dt = p.f_sampling_ms;
  const int nt = PowerOfTwoAtLeast(n);
  const int ns = nt / 16;
  if (!FitsTwoDimensionalWork(nk, nt)) return 0;
  CCommandProgress progress(view, 1);
  AllocateWorkArrays(nt, nk, std::min(ntr, nk), false);
  // Traces beyond the nk wavenumbers are left out of the spectrum, and a trace shorter than n is
  // filled up with zeros by PlaceTrace.
  for (int i = 0; i < std::min(ntr, nk); ++i) PlaceTrace(i, 1, std::min(n, headers[i].i_samples), rows[i]);
  progress.DrawText(" Forward Fourier transform ");
  // 1e6 |S|^2 in single precision, of the frequencies shown.
  std::vector<float> power(static_cast<std::size_t>(nk) * ns);
  TransformByBlocks(ns, false, [&](int f0, int count, std::complex<float>* block) {
    for (int c = 0; c < nk; ++c)
      for (int j = 0; j < count; ++j) {
        const std::complex<float> v = block[static_cast<long>(j) * BlockDistance() + c];
        power[static_cast<std::size_t>(c) * ns + f0 + j] = 1e6f * (v.real() * v.real() + v.imag() * v.imag());
      }
  });
  const float df = 1000.0f / dt / static_cast<float>(nt);
  const double dk = (1.0 / dx) / nk;
  // Rows take their headers in the order of c, not r, so they have to come from a copy; otherwise
  // row 0 would overwrite headers[0] before the row of wavenumber 0 reads it.
  const std::vector<CHeader> old(headers, headers + ntr);
  for (int r = 0; r < nk; ++r) {
    const int m = r - nk / 2;
    // Sorting puts the most negative wavenumber first. With nk = 64, row 0 is m = -32 from column
    // 32, row 32 is m = 0 from column 0, and row 63 is m = 31 from column 31.
    const int c = (m + nk) % nk;
    p.pf_max_amplitude[r] = CopyWithPeakAbsolute(rows[r], power.data() + static_cast<std::size_t>(c) * ns, ns);
    headers[r] = WavenumberHeader(old.data(), ntr, c, m, dk, df, ns);
  }
  p.f_max_amplitude = LargestOf(p.pf_max_amplitude, nk);
  FreeWorkArrays();
  // The wavenumber rows are the record shown: nothing of the traces stays
  // with them.
  HandOverMadeSet(view, p, nk);
  ShowWavenumberRows(p, headers, nk, ns, df);
  return 1;
}

int CFkTransform::VelocityFilter(CMarlock95View* view, CTraceParams& p, CHeader* headers, float** rows, float vf1,
                                 float vf2, float vf3, float vf4, int reject) {
  using namespace fk_transform_detail;
  const int ntr = TraceCount(p);
  float dx = 0.0f;
  if (!CheckTracesForProcessing(2) || !CheckReceiverInterval(headers, ntr, &dx)) return 0;
  if (!CheckFanVelocities(vf1, vf2, vf3, vf4)) return 0;
  if (vf1 < vf4) {
    std::swap(vf1, vf4);
    std::swap(vf2, vf3);
  }
  const int n = std::clamp(p.i_max_samples, 0, g_TraceStore.nMaxSamples);
  const float dt = p.f_sampling_ms;
  const int nt = PowerOfTwoAtLeast(n);
  // Wavenumbers: 512, or as many as the traces need beyond 512.
  const int nk = std::max(512, PowerOfTwoAtLeast(ntr));
  if (!FitsTwoDimensionalWork(nk, nt)) return 0;
  // Fan-pass uses the gains 0, 1, 0 and fan-reject 1, 0, 1, so the outer two are always equal and
  // the lower gain is 0, which the edges in FanGain need.
  const float g1 = reject ? 1.0f : 0.0f, g2 = reject ? 0.0f : 1.0f, g3 = g1;
  // Progress only with a view (the file-list filter keeps its own).
  std::unique_ptr<CCommandProgress> progress;
  if (view) progress = std::make_unique<CCommandProgress>(view, 2);
  auto text = [&](const std::string& t) {
    if (progress) progress->DrawText(t);
  };
  auto step = [&] { return !progress || progress->Step(); };
  text(platform::Format(" Clear buffer:n_sample=%d nt=%d %d %d ", n, nt, 1, ntr));
  // Its work arrays are the store's kept block (readied after the open).
  AllocateWorkArrays(nt, nk, ntr, true);
  text(platform::Format(" Preparing FK filter ! ndata=%d nt=%d %d", n, nt, 1));
  // The traces as they are: the filter is linear, so what it passes keeps
  // its amplitude.
  for (int i = 0; i < ntr; ++i) PlaceTrace(i, 1, std::min(n, headers[i].i_samples), rows[i]);
  if (!step()) return -1;
  // The forward transform, the fan and the inverse, a block of frequencies
  // at a time.
  text(" Forward Fourier transform ");
  text(" Filtering                 ");
  const float df = 1000.0f / dt / static_cast<float>(nt), dk = (1.0f / static_cast<float>(nk)) / dx;
  TransformByBlocks(Half(), true, [&](int f0, int count, std::complex<float>* block) {
    // The factor 1000 turns km/s into m/s, the unit that df in Hz divided by dk in cycles per
    // metre gives.
    ApplyVelocityFan(f0, count, block, 1000.0f * vf1, 1000.0f * vf2, 1000.0f * vf3, 1000.0f * vf4, g1, g2, g3, df,
                     dk);
  });
  if (!step()) return -1;
  text(" Inverse Fourier transform ");
  for (int i = 0; i < ntr; ++i) {
    const int m = std::min(n, headers[i].i_samples);
    // Only the m samples taken from the trace are handed back, not the padding up to nt. This has
    // to come before FreeWorkArrays, which clears the pointer Column reads through.
    SamplesToTrace(i, m, rows, Column(i));
  }
  FreeWorkArrays();
  p.i_normalize = 0;
  return 1;
}
