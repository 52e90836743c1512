/*
 * Sums traces along straight lines of slowness and intercept time, spreads such sums back over the
 * traces, and holds the two dialogs that collect the parameters. CTaupLines turns slownesses and
 * offsets into whole-sample shifts once, and the transforms share them. TaupFilterPass chains
 * TaupForward and TaupSpread a block of rows at a time, adding into its output, and
 * TaupFilterGains runs that same pass on a made-up event to measure the amplitude each trace gets
 * back.
 */
#include "processing/transforms/taup.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/store/trace_maxima.h"
#include "core/parallel/parallel_for.h"
#include "processing/fft/fft_engine.h"
#include "platform/text.h"

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace taup_detail {

// Samples of one tile: the traces' samples of a tile stay in the core's
// cache while every p row of the thread is summed over it.
constexpr int kTile = 1024;

// out[0..count) += in[0..count), eight values at a time where the
// processor allows; every value is one addition, in the same order as
// one at a time.
inline void AddValues(float* __restrict out, const float* __restrict in, int count) {
  // Unaligned loads are needed because the shifts start the ranges at arbitrary samples. Of 19
  // values, 16 go through the vector loop and 3 through the last one. The two ranges must not
  // overlap, as __restrict promises.
  int t = 0;
#if defined(__SSE2__)
  for (; t + 8 <= count; t += 8) {
    const __m128 a = _mm_add_ps(_mm_loadu_ps(out + t), _mm_loadu_ps(in + t));
    const __m128 b = _mm_add_ps(_mm_loadu_ps(out + t + 4), _mm_loadu_ps(in + t + 4));
    _mm_storeu_ps(out + t, a);
    _mm_storeu_ps(out + t + 4, b);
  }
#endif
  for (; t < count; ++t) out[t] += in[t];
}

// sums[t] += in[t] and squares[t] += in[t]^2 in double precision.
inline void AddSumsAndSquares(double* __restrict sums, double* __restrict squares, const float* __restrict in,
                              int count) {
  for (int t = 0; t < count; ++t) {
    const double v = in[t];
    sums[t] += v;
    squares[t] += v * v;
  }
}

// The mean square of a line, relative to the square of the record's largest
// sample, below which its semblance is 0.
constexpr double kSemblanceFloor = 1e-14;

// The range [lo, hi) of tau inside [t0, t1) whose sample tau + s lies in the record.
inline void Overlap(int s, int n, int t0, int t1, int& lo, int& hi) {
  // For n = 1000 and the tile [0, 1000), s = 300 gives [0, 700) and s = -10 gives [10, 1000). The
  // result can be empty with lo above hi, so callers test lo >= hi before using it.
  lo = std::max(t0, -s);
  hi = std::min(t1, n - s);
}

}  // namespace taup_detail

std::vector<float> TaupSlownesses(float p0, float dp, int np, int pIsVelocity) {
  std::vector<float> p(static_cast<std::size_t>(std::max(np, 0)));
  for (int i = 0; i < np; ++i) {
    const float v = p0 + dp * static_cast<float>(i);
    // A velocity of 0 becomes an infinite slowness, which CTaupLines then marks as a line that
    // misses the traces.
    p[i] = pIsVelocity == 1 ? (v != 0.0f ? 1.0f / v : HUGE_VALF) : v;
  }
  return p;
}

int TaupCount(float minP, float maxP, float interval) {
  if (!(interval > 0.0f) || !std::isfinite(minP) || !std::isfinite(maxP)) return 0;
  const float difference = std::fabs(maxP - minP);
  // From 0 to 1 in steps of 0.25 this gives 5 values; in steps of 0.3 it gives 4, the last at 0.9.
  // The limits may come in either order. The test is written so that a NaN fails it too, and it
  // keeps the conversion to int in range.
  const double steps = static_cast<double>(difference) / interval;
  if (!(steps <= 1e8)) return 0;
  return static_cast<int>(steps) + 1;
}

CTaupLines::CTaupLines(std::vector<float> slownesses, std::vector<float> offsets, float dtMs, int nSamples)
    : m_p(std::move(slownesses)), m_dx(std::move(offsets)), m_n(std::max(nSamples, 0)) {
  m_shift.resize(m_p.size() * m_dx.size());
  for (std::size_t i = 0; i < m_p.size(); ++i)
    for (std::size_t j = 0; j < m_dx.size(); ++j) {
      const float q = m_p[i] * m_dx[j] / dtMs;
      // The value m_n marks a trace the line cannot reach, and the loops skip it by testing s >=
      // n. Slowness in s/km times metres is milliseconds: 0.5 s/km at 100 m is 50 ms, or 100
      // samples at 0.5 ms. A NaN or infinite product keeps the mark.
      int s = m_n;
      if (std::isfinite(q) && std::fabs(q) < static_cast<float>(m_n)) s = static_cast<int>(std::trunc(q));
      m_shift[i * m_dx.size() + j] = s;
    }
}

void TaupForward(const CTaupLines& lines, const float* const* in, int first, int count, int method, float* const* out,
                 int threads) {
  using namespace taup_detail;
  const int n = lines.Samples(), ntr = lines.Traces();
  if (count <= 0 || n <= 0) return;
  const int m = std::min(method, 2);
  // The floor of the semblance: lines whose mean square lies below that of
  // a sample 1e-7 of the record's largest (the rounding of single precision)
  // carry no signal to be coherent.
  double floor = 0.0;
  if (m > 0) {
    const float largest = MaxAbsAmplitudes(ntr, nullptr, in, n);
    floor = static_cast<double>(largest) * largest * kSemblanceFloor;
  }
  // One piece of work: one tile of samples of one row. Consecutive pieces
  // share their tile, so the traces' samples of a tile serve many rows
  // while they are in the cache.
  const int tiles = (n + kTile - 1) / kTile;
  // Each piece writes only its own tile of its own row, so the threads share no output. With n =
  // 2500 and 10 rows there are 3 tiles and 30 pieces, and piece 13 is row 3 over samples 1024 to
  // 2047.
  ParallelFor(tiles * count, 1, [&](int b, int e) {
    // The semblance's sums in double precision: the squares of samples as
    // small as 1e-23 stay exact.
    std::vector<double> sums(m > 0 ? kTile : 0), squares(m > 0 ? kTile : 0);
    std::vector<int> traces(m > 0 ? kTile + 1 : 0);
    for (int piece = b; piece < e; ++piece) {
      const int t0 = (piece / count) * kTile;
      const int t1 = std::min(n, t0 + kTile);
      const int i = piece % count;
      float* o = out[i];
      std::fill(o + t0, o + t1, 0.0f);
      if (m < 0) continue;
      const int row = first + i;
      if (m > 0) {
        std::fill(sums.begin(), sums.begin() + (t1 - t0), 0.0);
        std::fill(squares.begin(), squares.begin() + (t1 - t0), 0.0);
        std::fill(traces.begin(), traces.begin() + (t1 - t0) + 1, 0);
      }
      for (int j = 0; j < ntr; ++j) {
        const int s = lines.Shift(row, j);
        if (s >= n) continue;
        int lo, hi;
        Overlap(s, n, t0, t1, lo, hi);
        if (lo >= hi) continue;
        if (m == 0) {
          AddValues(o + lo, in[j] + lo + s, hi - lo);
          continue;
        }
        AddSumsAndSquares(sums.data() + (lo - t0), squares.data() + (lo - t0), in[j] + lo + s, hi - lo);
        // Marks where a trace begins and stops contributing, and the running sum N below turns the
        // marks into a count per sample. Ranges [0, 5) and [2, 5) give counts 1, 1, 2, 2, 2. hi
        // can equal t1, hence the extra element in traces.
        ++traces[lo - t0];
        --traces[hi - t0];
      }
      if (m == 0) continue;
      int N = 0;
      for (int t = t0; t < t1; ++t) {
        N += traces[t - t0];
        const double S = sums[t - t0], Q = squares[t - t0];
        // Semblance is the squared sum over N times the sum of squares: samples 1, 1, 1 give 9 / 9
        // = 1, and 1, 1, -1 give 1 / 9. Comparing Q with floor * N tests the mean square without
        // dividing, and the cap at 1 takes off rounding. N is the number of traces that reach this
        // sample, so lines leaving the record are not penalised.
        const double semblance = N > 0 && Q > floor * N ? std::min(S * S / (N * Q), 1.0) : 0.0;
        o[t] = static_cast<float>(m == 1 ? semblance : S * semblance);
      }
    }
  }, threads);
}

// Adds to out and never clears it, so the caller supplies zeroed rows or a sum to continue. The
// work is split by trace, and each trace takes the rows in the same order, so the result does not
// depend on the number of threads.
void TaupSpread(const CTaupLines& lines, const float* const* taup, int first, int count, float* const* out,
                int threads) {
  using namespace taup_detail;
  const int n = lines.Samples(), ntr = lines.Traces();
  if (count <= 0 || n <= 0) return;
  ParallelFor(ntr, 1, [&](int b, int e) {
    // Output samples u = tau + s of a tile.
    for (int u0 = 0; u0 < n; u0 += kTile) {
      const int u1 = std::min(n, u0 + kTile);
      for (int j = b; j < e; ++j) {
        float* o = out[j];
        for (int i = 0; i < count; ++i) {
          const int s = lines.Shift(first + i, j);
          if (s >= n) continue;
          // tau in [u0 - s, u1 - s) within [0, n).
          const int lo = std::max(u0, s), hi = std::min(u1, n + s);
          if (lo >= hi) continue;
          AddValues(o + lo, taup[i] + lo - s, hi - lo);
        }
      }
    }
  }, threads);
}

// in and out must be different arrays: out grows after each block while later blocks still read
// in. A false return means step stopped the pass, and out then holds only the blocks done so far.
bool TaupFilterPass(const CTaupLines& lines, const float* const* in, int method, float* const* out,
                    const std::function<bool()>& step) {
  using namespace taup_detail;
  const int n = lines.Samples(), rows = std::min(lines.Rows(), kTaupRowsPerBlock);
  std::vector<float> block(static_cast<std::size_t>(std::max(rows, 0)) * n);
  std::vector<float*> blockRows(static_cast<std::size_t>(std::max(rows, 0)));
  for (int i = 0; i < rows; ++i) blockRows[i] = block.data() + static_cast<std::size_t>(i) * n;
  for (int first = 0; first < lines.Rows(); first += kTaupRowsPerBlock) {
    const int count = std::min(kTaupRowsPerBlock, lines.Rows() - first);
    TaupForward(lines, in, first, count, method, blockRows.data());
    TaupSpread(lines, blockRows.data(), first, count, out);
    if (step && !step()) return false;
  }
  return true;
}

// Returns 1 with a positive gain for each trace, 0 when no gain can be measured and -1 when step
// stops the pass. In the last two cases the gains are all 0, so they must not be divided by.
int TaupFilterGains(const CTaupLines& lines, const float* const* in, int method, double* gains,
                    const std::function<bool()>& step) {
  const int n = lines.Samples(), ntr = lines.Traces();
  std::fill(gains, gains + std::max(ntr, 0), 0.0);
  if (n < 1 || ntr < 1 || lines.Rows() < 1) return 0;
  // The zero-phase wavelet of the mean amplitude spectrum, peak at lag 0.
  fft_engine::RealBuffer<double> b(n);
  std::vector<double> amplitude(static_cast<std::size_t>(n / 2 + 1), 0.0);
  for (int j = 0; j < ntr; ++j) {
    std::copy(in[j], in[j] + n, b.in());
    b.Forward();
    for (int k = 0; k <= n / 2; ++k) amplitude[k] += std::hypot(b.re()[k], b.im()[k]);
  }
  // Dropping the phases makes the inverse symmetric about lag 0, with its largest value there. The
  // amplitudes are summed, not averaged, because dividing by peak later removes the scale.
  std::copy(amplitude.begin(), amplitude.end(), b.re());
  std::fill(b.im(), b.im() + n / 2 + 1, 0.0);
  b.Inverse();
  const double peak = b.in()[0];
  if (!(peak > 0.0) || !std::isfinite(peak)) return 0;
  // The event along the middle row's line, centred in the record.
  const int middle = lines.Rows() / 2;
  int low = n, high = -n;
  for (int j = 0; j < ntr; ++j) {
    const int s = lines.Shift(middle, j);
    if (s >= n) continue;
    low = std::min(low, s);
    high = std::max(high, s);
  }
  if (low > high) return 0;
  // Centres the spread of arrivals: with n = 1000 and shifts from 0 to 200, t0 is 400 and the
  // event runs from sample 400 to 600.
  const int t0 = n / 2 - (low + high) / 2;
  std::vector<float> reference(static_cast<std::size_t>(ntr) * n, 0.0f), passed(reference.size(), 0.0f);
  std::vector<const float*> referenceRows(static_cast<std::size_t>(ntr));
  std::vector<float*> passedRows(static_cast<std::size_t>(ntr));
  std::vector<int> onsets(static_cast<std::size_t>(ntr), -1);
  for (int j = 0; j < ntr; ++j) {
    float* row = reference.data() + static_cast<std::size_t>(j) * n;
    referenceRows[j] = row;
    passedRows[j] = passed.data() + static_cast<std::size_t>(j) * n;
    const int s = lines.Shift(middle, j);
    if (s >= n || t0 + s < 0 || t0 + s >= n) continue;
    onsets[j] = t0 + s;
    for (int t = 0; t < n; ++t) {
      const int lag = t - onsets[j];
      // Negative lags sit at the end of the inverse, so with n = 1000 lag -3 is read from 997. The
      // limit of half a record keeps that wrap from placing one side of the wavelet on the other.
      // The peak is 1 at the onset, so the value read there after the pass is the gain itself.
      if (2 * std::abs(lag) < n) row[t] = static_cast<float>(b.in()[(lag + n) % n] / peak);
    }
  }
  if (!TaupFilterPass(lines, referenceRows.data(), method, passedRows.data(), step)) return -1;
  // Each trace's own gain; a trace the line misses takes the mean of the
  // others.
  double sum = 0.0;
  int count = 0;
  for (int j = 0; j < ntr; ++j) {
    if (onsets[j] < 0) continue;
    const double g = passedRows[j][onsets[j]];
    if (!(g > 0.0) || !std::isfinite(g)) continue;
    gains[j] = g;
    sum += g;
    ++count;
  }
  if (count == 0) return 0;
  for (int j = 0; j < ntr; ++j)
    if (!(gains[j] > 0.0)) gains[j] = sum / count;
  return 1;
}

CTaup::CTaup() : CDialog(IDD, "tau-p transform") {
  using platform::ControlKind;
  AddControl(IDC_MIN_P, ControlKind::Edit, "Minimum p (sec/km)");
  AddControl(IDC_MAX_P, ControlKind::Edit, "Maximum p (sec/km)");
  AddControl(IDC_INTERVAL, ControlKind::Edit, "Intervals (sec/km)");
  AddControl(IDC_NUMBER_OF_P, ControlKind::Edit, "# of p =").readOnly = true;
  AddControl(IDC_VELOCITY_MIN_P, ControlKind::Edit, "Velocity of minimum p (km/sec)").readOnly = true;
  AddControl(IDC_VELOCITY_MAX_P, ControlKind::Edit, "Velocity of maximum p (km/sec)").readOnly = true;
  AddControl(IDC_CALCULATE, ControlKind::Button, "Calculate velocity");
  AddControl(IDC_STACKING_METHOD_GROUP, ControlKind::Group, "Stacking method");
  AddRadio(IDC_METHOD, IDC_METHOD, "1. Sum amplitude");
  AddRadio(IDC_SEMBLANCE, IDC_METHOD, "2. Semblance");
  AddRadio(IDC_AMPLITUDE_BY_SEMBLANCE, IDC_METHOD, "3. Amplitude by semblance");
  AddControl(IDC_MIN_OFFSET, ControlKind::Edit, "Minimum offset (m)");
  AddControl(IDC_MAX_OFFSET, ControlKind::Edit, "Maximum offset (m)");
  AddControl(platform::IDOK, ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, ControlKind::Button, "Cancel");
}

void CTaup::DoDataExchange(platform::CDataExchange* pDX) {
  platform::DDX_Text(pDX, IDC_MAX_P, m_fMaxP);
  platform::DDX_Text(pDX, IDC_INTERVAL, m_fInterval);
  platform::DDX_Text(pDX, IDC_MIN_P, m_fMinP);
  platform::DDX_Radio(pDX, IDC_METHOD, m_iMethod);
  platform::DDX_Text(pDX, IDC_NUMBER_OF_P, m_nP);
  platform::DDX_Text(pDX, IDC_VELOCITY_MAX_P, m_csVelocityMaxP);
  platform::DDX_Text(pDX, IDC_VELOCITY_MIN_P, m_csVelocityMinP);
  platform::DDX_Text(pDX, IDC_MAX_OFFSET, m_fMaxOffset);
  platform::DDX_Text(pDX, IDC_MIN_OFFSET, m_fMinOffset);
}

void CTaup::UpdateDerivedValues() {
  // A p of 0 has no finite velocity, so either one at 0 leaves the three derived fields as they
  // stand. Otherwise p = 0.5 s/km shows as 2.000000 km/s.
  if (m_fMaxP == 0.0f || m_fMinP == 0.0f) return;
  m_nP = TaupCount(m_fMinP, m_fMaxP, m_fInterval);
  m_csVelocityMinP = platform::Format("%f", 1.0f / m_fMinP);
  m_csVelocityMaxP = platform::Format("%f", 1.0f / m_fMaxP);
}

bool CTaup::OnCommand(int id) {
  if (id != IDC_CALCULATE) return CDialog::OnCommand(id);
  // The entries have to be read before the derived values are computed and written back after. The
  // command counts as handled even when reading fails.
  if (UpdateData(true)) {
    UpdateDerivedValues();
    UpdateData(false);
  }
  return true;
}

CDlgTaupFilter::CDlgTaupFilter() : CDialog(IDD, "Velocity filter(tau-p)") {
  using platform::ControlKind;
  AddControl(IDC_MIN_VELOCITY, ControlKind::Edit, "Min. velocity (km/sec)");
  AddControl(IDC_MAX_VELOCITY, ControlKind::Edit, "Max. velocity (km/sec)");
  AddControl(IDC_NP, ControlKind::Edit, "NP");
  AddControl(IDC_STACKING_METHOD_GROUP, ControlKind::Group, "Stacking method");
  AddRadio(IDC_METHOD, IDC_METHOD, "1. Sum amplitude");
  // The button identifiers follow IDC_METHOD directly, so the next two numbers must stay free. The
  // order of the buttons matches the method numbers of TaupForward.
  AddRadio(IDC_METHOD + 1, IDC_METHOD, "2. Semblance");
  AddRadio(IDC_METHOD + 2, IDC_METHOD, "3. Amplitude by semblance");
  AddControl(platform::IDOK, ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, ControlKind::Button, "Cancel");
}

void CDlgTaupFilter::DoDataExchange(platform::CDataExchange* pDX) {
  platform::DDX_Text(pDX, IDC_MAX_VELOCITY, m_fMaxVelocity);
  platform::DDX_Text(pDX, IDC_MIN_VELOCITY, m_fMinVelocity);
  platform::DDX_Text(pDX, IDC_NP, m_nP);
  // The range check follows the exchange of m_nP so that it judges the value just entered.
  platform::DDV_MinMaxInt(pDX, m_nP, 1, 10000);
  platform::DDX_Radio(pDX, IDC_METHOD, m_iMethod);
}
