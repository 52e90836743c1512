#pragma once
// Scalar complex arithmetic in single precision on numbers held as two
// floats. Every intermediate (products, cos, sin, e^x) is a float. The object holds nothing; spectral routines build one where
// they need it.
class CComplex {
 public:
  struct Pair {
    float re;
    float im;
  };
  // (a + ib)(c + id).
  Pair Multiply(float a, float b, float c, float d) const;
  void MultiplyParts(float a, float b, float c, float d, float* re, float* im) const;
  // e^x (cos y, sin y).
  Pair Exp(float x, float y) const;
  void ExpParts(float x, float y, float* re, float* im) const;
};
