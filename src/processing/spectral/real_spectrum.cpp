// The negative frequencies of a real trace's spectrum and of a real
// record's 2-D spectrum.
#include "processing/spectral/real_spectrum.h"

void MirrorConjugates(float* re, float* im, int n) {
  if (n < 1 || !re || !im) return;
  im[0] = 0.0f;
  if (n % 2 == 0) im[n / 2] = 0.0f;
  for (int k = 1; k < n - k; ++k) {
    re[n - k] = re[k];
    im[n - k] = -im[k];
  }
}

void MirrorConjugates2D(float** re, float** im, int rows, int n) {
  if (rows < 1 || n < 1 || !re || !im) return;
  for (int f = 0; f <= n / 2; ++f) {
    const int g = (n - f) % n;
    for (int r = 0; r < rows; ++r) {
      const int s = (rows - r) % rows;
      if (f == g && r == s) {
        im[r][f] = 0.0f;
      } else if (f != g || r < s) {
        re[s][g] = re[r][f];
        im[s][g] = -im[r][f];
      }
    }
  }
}
