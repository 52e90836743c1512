/*
 * Holds the settings dialog for windowed spectra, the count of window positions and the loop that
 * turns each window into one row of amplitudes. The two free functions take all they need as
 * arguments and share no state with the dialog.
 */
#include "processing/spectral/windowed_fft.h"

#include <algorithm>
#include <cmath>

#include "processing/spectral/spectral_toolbox.h"

using platform::ControlKind;

CDlgWfft::CDlgWfft() : CDialog(IDD, "WFFT") {
  AddControl(IDC_WINDOW_SAMPLES, ControlKind::Edit, "Number of window samples (Should be 4,8,16,32,64,128)");
  AddRadio(IDC_RANGE_ALL, IDC_RANGE_ALL, "ALL");
  AddRadio(IDC_RANGE_ALL + 1, IDC_RANGE_ALL, "1/2");
  AddRadio(IDC_RANGE_ALL + 2, IDC_RANGE_ALL, "1/4");
  AddRadio(IDC_RANGE_ALL + 3, IDC_RANGE_ALL, "1/8");
  AddControl(platform::IDOK, ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, ControlKind::Button, "Cancel");
}

void CDlgWfft::DoDataExchange(platform::CDataExchange* pDX) {
  platform::DDX_Text(pDX, IDC_WINDOW_SAMPLES, m_nWindowSamples);
  platform::DDV_MinMaxInt(pDX, static_cast<int>(m_nWindowSamples), 4, 512);
  platform::DDX_Radio(pDX, IDC_RANGE_ALL, m_iRange);
}

// The position is 64-bit, so adding the step cannot overflow int. Length 100, step 30 and start 10
// visit 10, 40, 70 and 100: 4 windows.
int CountWindows(int length, int step, int start) {
  if (step <= 0) return start <= length ? 1 : 0;
  int n = 0;
  for (long long v = start; v <= length && n < 100000; v += step) ++n;
  return n;
}

void FillWindowedBlocks(int, int L, int windows, int step, const double* re, const double* im, float** out) {
  // The work arrays hold 512 points; any length outside 2..512 returns with out untouched.
  if (L < 2 || L > 512) return;
  double r[512], i[512];
  for (int w = 0; w < windows; ++w) {
    const int first = w * step;
    std::copy(re + first, re + first + L, r);
    std::copy(im + first, im + first + L, i);
    Fft(r, i, L, 0, 0);
    RectToPolar(L, r, i);
    for (int j = 0; j < L / 2; ++j) out[w][j] = static_cast<float>(r[j]);
  }
}
