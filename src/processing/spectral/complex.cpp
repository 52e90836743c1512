#include "processing/spectral/complex.h"

#include <cmath>

CComplex::Pair CComplex::Multiply(float a, float b, float c, float d) const { return {a * c - b * d, a * d + b * c}; }

void CComplex::MultiplyParts(float a, float b, float c, float d, float* re, float* im) const {
  *re = a * c - b * d;
  *im = b * c + a * d;
}

void CComplex::DivideParts(float a, float b, float c, float d, float* re, float* im) const {
  const float m = c * c + d * d;
  *re = (c * a + d * b) / m;
  *im = (c * b - d * a) / m;
}

CComplex::Pair CComplex::DivideByReal(float a, float b, float x) const {
  if (x == 0.0f) return {0.0f, 0.0f};
  return {a / x, b / x};
}

CComplex::Pair CComplex::Conjugate(float a, float b) const { return {a, -b}; }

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

void CComplex::LogParts(float a, float b, float* re, float* im) const {
  const float m = a * a + b * b;
  const float r = std::sqrt(m);
  *re = std::log(r);
  if (a == 0.0f)
    *im = b > 0.0f ? 1.5707964f : (b < 0.0f ? -1.5707964f : 0.0f);
  else
    *im = std::atan(b / a);
}

CComplex::Pair CComplex::ToPolar(float a, float b) const { return {Abs(a, b), std::atan2(b, a)}; }

float CComplex::Abs(float a, float b) const {
  const float m = a * a + b * b;
  return std::sqrt(m);
}
