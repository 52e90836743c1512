/*
 * Holds the band-pass dialog's data exchange and result flag, together with stateless spectral
 * routines that work on arrays owned by the caller. A filter run builds one gain per frequency
 * bin, transforms the samples forward, multiplies both halves of the spectrum by the gains and
 * transforms back; FilterWithPowerOneBased shows the whole path. In each forward and inverse pair
 * just one transform carries the 1/n scaling, so the two must not be mixed between the zero-based
 * and one-based routines.
 */
#include "processing/filters/bpf.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/text.h"
#include "processing/fft/fft_engine.h"
#include "processing/spectral/spectral_toolbox.h"

using platform::ControlKind;

int g_bpfDialogResult = 0;

CBpf::CBpf() : CDialog(IDD, "Band-pass filter") {
  AddControl(IDC_LOW_CUT, ControlKind::Edit, "Low-cut freq.");
  AddControl(IDC_LOW_SLOPE, ControlKind::Edit, "Cut-off (db/oct)");
  AddControl(IDC_HIGH_CUT, ControlKind::Edit, "High-cut freq.");
  AddControl(IDC_HIGH_SLOPE, ControlKind::Edit, "Cut-off (db/oct)");
  AddControl(platform::IDOK, ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, ControlKind::Button, "Cancel");
}

void CBpf::DoDataExchange(platform::CDataExchange* pDX) {
  platform::DDX_Text(pDX, IDC_HIGH_CUT, m_fHighCut);
  platform::DDX_Text(pDX, IDC_LOW_CUT, m_fLowCut);
  platform::DDX_Text(pDX, IDC_HIGH_SLOPE, m_fHighSlope);
  platform::DDX_Text(pDX, IDC_LOW_SLOPE, m_fLowSlope);
}

void CBpf::OnOK() {
  // When the edit fields cannot be read, the dialog stays open and the flag keeps the result of
  // the dialog before it.
  if (!UpdateData(true)) return;
  g_bpfDialogResult = 1;
  EndDialog(platform::IDOK);
}

void CBpf::OnCancel() {
  g_bpfDialogResult = 0;
  EndDialog(platform::IDCANCEL);
}

int CBpf::DialogResult() { return g_bpfDialogResult; }

void CBpf::ApplyResponse(const double* response, double* re, double* im, int n, int half) {
  for (int k = 0; k <= half && k < n; ++k) {
    const double g = static_cast<float>(response[k]);
    re[k] *= g;
    im[k] *= g;
    // Bins 0 and n/2 are their own mirror images and must get the gain once. With n = 8 and half =
    // 4, bins 1 to 3 also scale bins 7 to 5, while bin 4 fails the test 8 - 4 > 4.
    if (k > 0 && n - k > k) {
      re[n - k] *= g;
      im[n - k] *= g;
    }
  }
}

void CBpf::ApplyResponseOneBased(const double* response, double* re, double* im, int n, int half) {
  for (int k = 0; k <= half && k < n; ++k) {
    const double g = static_cast<float>(response[k + 1]);
    re[k + 1] *= g;
    im[k + 1] *= g;
    if (k > 0 && n - k > k) {
      re[n - k + 1] *= g;
      im[n - k + 1] *= g;
    }
  }
}

// The leading :: reaches the free function; without it this method would call itself endlessly.
void CBpf::Fft(double* re, double* im, int n, int log2n, int dir) { ::Fft(re, im, n, log2n, dir); }

int CBpf::MakeCosineTaperResponse(int bins, float dtMs, float lowCut, float highCut, double* out) {
  const float l0 = 0.6f * lowCut, l1 = 1.4f * lowCut;
  const float h0 = 0.6f * highCut, h1 = 1.4f * highCut;
  if (h0 < l1) return 0;
  const float step = bins > 1 ? (500.0f / dtMs) / static_cast<float>(bins - 1) : 0.0f;
  const float pi = 3.1415927f;
  for (int i = 0; i < bins; ++i) {
    const float f = static_cast<float>(i) * step;
    double v = 0.0;
    // Cuts of 100 and 500 Hz give a rise from 60 to 140 Hz and a fall from 300 to 700 Hz, with
    // gain 0.5 at each cut. A low cut of 0 would divide by zero at bin 0, so that bin gets gain 1
    // directly.
    if (f >= l0 && f <= l1)
      v = lowCut <= 0.0f ? 1.0 : 0.5f - 0.5f * std::cos((f - l0) * pi / (0.8f * lowCut));
    else if (f >= l1 && f <= h0)
      v = 1.0;
    else if (f >= h0 && f <= h1)
      v = highCut <= 0.0f ? 0.0 : 0.5f + 0.5f * std::cos((f - h0) * pi / (0.8f * highCut));
    out[i] = v;
  }
  return 1;
}

void CBpf::UpsampleByTwo(int n, double* values) {
  if (n < 4 || n % 2 != 0) return;
  const int half = n / 2;
  int log2 = 0;
  for (int m = half / 2; m > 0; m /= 2) ++log2;
  if (half != (1 << log2)) return;
  std::vector<double> aRe(values, values + half), aIm(half, 0.0), bRe(half), bIm(half, 0.0);
  for (int m = 0; m < half - 1; ++m) bRe[m] = 0.5 * (values[m] + values[m + 1]);
  bRe[half - 1] = values[half - 1];
  Fft(aRe.data(), aIm.data(), half, 0, 0);
  Fft(bRe.data(), bIm.data(), half, 0, 0);
  std::vector<double> yRe(n), yIm(n);
  const double w = 2.0 * 3.141592653589793 / n;
  // One radix-2 step joins the spectra of the samples and the midpoints. Each forward transform
  // divided by n/2 rather than n, so the unscaled inverse gives doubled values: a constant 3 comes
  // back as 6.
  for (int k = 0; k < half; ++k) {
    const double c = std::cos(w * k), s = -std::sin(w * k);
    yRe[k] = aRe[k] + bRe[k] * c - bIm[k] * s;
    yIm[k] = aIm[k] + bRe[k] * s + bIm[k] * c;
  }
  yRe[half] = yIm[half] = 0.0;
  for (int k = half + 1; k < n; ++k) {
    yRe[k] = yRe[n - k];
    yIm[k] = -yIm[n - k];
  }
  Fft(yRe.data(), yIm.data(), n, 0, 1);
  std::copy(yRe.begin(), yRe.end(), values);
}

void CBpf::FftCosTable(double* re, double* im, const double*, int log2n, int, int sign) {
  if (log2n < 1 || log2n > 30 || sign == 0) return;
  const int n = 1 << log2n;
  fft_engine::ComplexSplit(re + 1, im + 1, n, sign < 0 ? -1 : 1);
  if (sign < 0) return;
  const double scale = 1.0 / n;
  for (int k = 1; k <= n; ++k) {
    re[k] *= scale;
    im[k] *= scale;
  }
}

void CBpf::FindPowerOfTwo(int n, int* power, int* exponent) {
  int e = 1;
  for (;;) {
    const int p = 1 << e;
    if (p >= n) break;
    // For n = 3000 even 2048 is too short; exponent 12 beside power 2048 tells the caller that n
    // does not fit.
    if (e == 11) {
      e = 12;
      break;
    }
    ++e;
  }
  *power = 1 << std::min(e, 11);
  *exponent = e;
}

void CBpf::MakeCosTable(int log2n, double* table) {
  if (log2n < 0 || log2n > 30) return;
  const int n = 1 << log2n;
  const float step = static_cast<float>(6.2831855 / n);
  for (int i = 1; i <= n / 4 + 1; ++i) table[i] = static_cast<float>(std::cos(static_cast<float>(step * (i - 1))));
}

void CBpf::MakeBandPassResponseOneBased(int bins, float dtMs, float lowCut, float highCut, float lowSlopeDb,
                                       float highSlopeDb, double* out) {
  MakeBandPassResponse(bins, dtMs, lowCut, highCut, lowSlopeDb, highSlopeDb, out + 1);
}

void CBpf::FilterWithPowerOneBased(double* samples, const double* response, const double* table, double* power,
                                   int n, int bins, int log2n) {
  if (n < 2) return;
  std::vector<double> re(samples, samples + n + 1), im(static_cast<std::size_t>(n) + 1, 0.0);
  FftCosTable(re.data(), im.data(), table, log2n, log2n, -1);
  for (int i = 1; i <= bins; ++i) {
    // j fills the upper half from the end and is not the mirror frequency of i. With n = 8 and
    // bins = 4, i runs 1 to 4 and j 8 to 5, so each element is written once.
    const int j = n + 1 - i;
    power[i] = (re[i] * re[i] + im[i] * im[i]) / n;
    power[j] = (re[j] * re[j] + im[j] * im[j]) / n;
  }
  ApplyResponseOneBased(response, re.data(), im.data(), n, bins);
  FftCosTable(re.data(), im.data(), table, log2n, log2n, 1);
  std::copy(re.begin() + 1, re.end(), samples + 1);
}
