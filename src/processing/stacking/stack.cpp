/*
 * Combines groups of traces sample by sample: plain sums and means, coherence measures over a
 * sliding window, a circular-lag comparison of two traces, and simple row helpers. The dialog only
 * collects the method and window and reports its outcome through a global flag; the kernels read
 * neither and work purely on their arguments. Output arrays belong to the caller.
 */
#include "processing/stacking/stack.h"

#include <algorithm>
#include <cmath>

#include "core/arrays.h"
#include "core/header.h"
#include "core/store/trace_store.h"

using namespace platform;

int g_stackDialogResult = 0;

CStack::CStack() : CDialog(IDD, "Vertical stacking") {
  AddControl(IDC_STATIC, ControlKind::Group, "Stacking method");
  BindRadio({{IDC_AVERAGE, "1. Average"},
             {IDC_SUMMATION, "2. Summation"},
             {IDC_SEMBLANCE, "3. Semblance"},
             {IDC_SEMBLANCE_WEIGHTED, "4. Semblance weighted stack"}},
            m_iMethod);
  AddControl(IDC_STATIC, ControlKind::Group, "Time-window for semblance");
  BindEdit(IDC_WINDOW, "", m_fWindowMs, 0.001f, 10000.0f);
  AddControl(IDC_WINDOW_UNIT, ControlKind::Static, "msec");
  AddControl(IDC_WINDOW_NOTE, ControlKind::Static, "(need to set if method is 2 or 3)");
  AddControl(IDOK, ControlKind::Button, "OK");
  AddControl(IDCANCEL, ControlKind::Button, "Cancel");
}

void CStack::OnOK() {
  // Input that fails the transfer keeps the dialog open and leaves the result flag as it was.
  if (!UpdateData(true)) return;
  g_stackDialogResult = 1;
  EndDialog(IDOK);
}

void CStack::OnCancel() {
  g_stackDialogResult = 0;
  EndDialog(IDCANCEL);
}

void CStack::StackTraces(int nTraces, int n, int method, int window, double** rows, double* out) {
  std::fill(out, out + std::max(n, 0), 0.0);
  if (method == 0 || method == 1) {
    for (int k = 0; k < nTraces; ++k)
      for (int t = 0; t < n; ++t) out[t] += rows[k][t];
    if (method == 0 && nTraces > 0)
      for (int t = 0; t < n; ++t) out[t] /= static_cast<double>(static_cast<float>(nTraces));
    return;
  }
  const float traces = static_cast<float>(nTraces);
  // The window is centred on sample i, an even one reaching one sample further back: 5 gives
  // -2..2, 4 gives -2..1.
  const int half = static_cast<int>(window * 0.5);
  for (int i = 0; i < n; ++i) {
    float q = 0.0f, p = 0.0f;
    const int first = window == 1 ? 0 : -half;
    const int last = window == 1 ? 0 : window - 1 - half;
    for (int w = first; w <= last; ++w) {
      const int g = i + w;
      // Near the trace ends the window shrinks instead of wrapping; p and q lose the same samples,
      // so their ratio stays consistent.
      if (g < 0 || g > n - 1) continue;
      double s = 0.0;
      for (int k = 0; k < nTraces; ++k) {
        s += rows[k][g];
        const float x = static_cast<float>(rows[k][g]);
        q += x * x;
      }
      // p gathers the squared sum across traces and q the summed squares. Two traces both holding
      // 3 give p = 36 and q = 18, so p / 2 / q = 1, full coherence.
      p += static_cast<float>(s * s);
    }
    float c = 0.0f;
    if (method == 2 || method == 3)
      for (int k = 0; k < nTraces; ++k) c += static_cast<float>(rows[k][i]);
    // Nearly silent windows would divide by almost zero; semblance then becomes 0 and the weighted
    // stack falls back to the plain mean.
    const bool defined = std::fabs(q) >= 1e-9f;
    if (method == 2)
      out[i] = defined ? p / traces / q : 0.0f;
    else if (method == 3)
      out[i] = defined ? p * c / traces / q : c / traces;
  }
}

void SemblanceByLag(const double* a, const double* b, double* out, int n) {
  for (int i = 0; i < n; ++i) {
    float sum = 0.0f;
    for (int j = 0; j < n; ++j) {
      const float x = static_cast<float>(a[j]);
      const float y = static_cast<float>(b[(i + j) % n]);
      const float energy = x * x + y * y;
      // Two zero samples would give 0/0, so the pair adds nothing. Equal samples of 1 add 2 * 2 *
      // 2 / 4 = 2, opposite ones 0.
      if (energy == 0.0f) continue;
      const float s = x + y;
      sum += std::fabs(s) * s * s / (2.0f * energy);
    }
    out[i] = sum;
  }
}

void StackNormalizedTraces(int nTraces, int n, float** rows, double* out) {
  std::fill(out, out + std::max(n, 0), 0.0);
  for (int i = 0; i < nTraces; ++i) {
    const float peak = PeakAbsolute(rows[i], n);
    // Written as a negation so that a NaN peak is skipped along with a zero one.
    if (!(peak > 0.0f)) continue;
    for (int j = 0; j < n; ++j) out[j] += rows[i][j] / peak;
  }
}

void CStack::Difference(int n, const float* const rows[2], float* out) {
  for (int i = 0; i < n; ++i) out[i] = rows[1][i] - rows[0][i];
}

int CStack::Concatenate(int nRows, const float* const* rows, const CHeader* headers, int capacity, float* out) {
  int written = 0;
  for (int j = 0; j < nRows && written < capacity; ++j) {
    // A negative sample count adds nothing, and the last row is cut to fit: two rows of 6 with
    // capacity 10 contribute 6 and 4.
    const int take = std::clamp(headers[j].i_samples, 0, capacity - written);
    std::copy_n(rows[j], take, out + written);
    written += take;
  }
  return written;
}
