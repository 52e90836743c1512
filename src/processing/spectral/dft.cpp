/*
 * Copies one-based arrays into a zero-based work buffer, transforms them there in place and copies
 * the result back, so outputs may overlap inputs.
 */
#include "processing/spectral/dft.h"

#include <algorithm>

#include "processing/fft/fft_engine.h"

CDft::CDft() : CDialog(IDD, "Data length") {
  BindEdit(IDC_DATA_LENGTH, "Data length = ", m_nDataLength);
  AddControl(platform::IDOK, platform::ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, platform::ControlKind::Button, "Cancel");
}

void CDft::Dft(const double* x, double* re, double* im, int n) {
  if (n < 1) return;
  fft_engine::ComplexBuffer<double> work(n);
  double* r = work.re();
  double* i = work.im();
  std::copy(x + 1, x + 1 + n, r);
  std::fill(i, i + n, 0.0);
  fft_engine::ComplexSplit(r, i, n, -1);
  // Scaling here lets InverseDftReal go unscaled: four ones give bin 0 = 4 * 1/4 = 1, which sums
  // back to ones.
  const double scale = 1.0 / n;
  for (int k = 0; k < n; ++k) {
    re[k + 1] = r[k] * scale;
    im[k + 1] = i[k] * scale;
  }
}

void CDft::InverseDftReal(double* out, const double* re, const double* im, int n) {
  if (n < 1) return;
  fft_engine::ComplexBuffer<double> work(n);
  double* r = work.re();
  double* i = work.im();
  std::copy(re + 1, re + 1 + n, r);
  std::copy(im + 1, im + 1 + n, i);
  fft_engine::ComplexSplit(r, i, n, 1);
  // The imaginary part is dropped; for Hermitian bins it holds only rounding error.
  std::copy(r, r + n, out + 1);
}
