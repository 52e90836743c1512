/*
 * Multiplies and exponentiates complex numbers given as separate float parts, returning a pair or
 * writing through two pointers.
 */
#include "processing/spectral/complex.h"

#include <cmath>

CComplex::Pair CComplex::Multiply(float a, float b, float c, float d) const { return {a * c - b * d, a * d + b * c}; }

// The operands arrive by value, so re and im may point at the caller's own operands.
void CComplex::MultiplyParts(float a, float b, float c, float d, float* re, float* im) const {
  *re = a * c - b * d;
  *im = b * c + a * d;
}

CComplex::Pair CComplex::Exp(float x, float y) const {
  const float e = std::exp(x);
  const float c = std::cos(y);
  const float s = std::sin(y);
  return {e * c, e * s};
}

void CComplex::ExpParts(float x, float y, float* re, float* im) const {
  const Pair p = Exp(x, y);
  *re = p.re;
  *im = p.im;
}
