#include "modelling/migration/stolt_mapping.h"

#include <cmath>
#include <vector>

namespace stolt_mapping_detail {

// pi as the mapping takes it (single precision).
constexpr float kPiSingle = 3.1415927f;

}  // namespace stolt_mapping_detail

CStoltSource StoltSourceOf(int k, int t, float bPi, float cPi, float d, int nf) {
  const float kx = bPi * static_cast<float>(k);
  const float kz = cPi * static_cast<float>(t);
  const double m = static_cast<double>(kx) * kx + static_cast<double>(kz) * kz;
  const float o = static_cast<float>(std::sqrt(m));
  const float q = o * d / cPi;
  CStoltSource s;
  if (!(q >= 0.0f) || !(q < static_cast<float>(nf / 2))) return s;
  s.inside = true;
  s.column = static_cast<int>(q);
  s.scale = m > 1e-7 ? kz * d / o : 1.0f;
  return s;
}

void ApplyStoltMapping(float** re, float** im, int nk, int nf, float dk, float df, float halfVelocity) {
  using namespace stolt_mapping_detail;
  if (!re || !im || nk < 1 || nf < 2) return;
  const float bPi = kPiSingle * dk, cPi = kPiSingle * df;
  std::vector<float> rowRe(static_cast<std::size_t>(nf)), rowIm(static_cast<std::size_t>(nf));
  for (int i = 0; i < nk; ++i) {
    const int k = i < nk / 2 ? i : i - nk;
    rowRe.assign(re[i], re[i] + nf);
    rowIm.assign(im[i], im[i] + nf);
    for (int t = 0; t < nf; ++t) {
      const bool upper = t > nf / 2;
      const CStoltSource s = StoltSourceOf(k, upper ? nf - t : t, bPi, cPi, halfVelocity, nf);
      if (!s.inside) {
        re[i][t] = im[i][t] = 0.0f;
        continue;
      }
      const int column = upper ? (nf - s.column) % nf : s.column;
      re[i][t] = rowRe[column] * s.scale;
      im[i][t] = rowIm[column] * s.scale;
    }
  }
}
