// The negative frequencies of a real trace's spectrum.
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
