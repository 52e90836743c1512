#pragma once
// Scalar complex arithmetic in single precision on numbers held as two
// floats. Every intermediate (a^2 + b^2, cos, sin, e^x, root, logarithm) is
// a float. The object holds nothing; spectral routines build one where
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
  // (a + ib)/(c + id); a zero divisor gives the IEEE results of a division by zero.
  void DivideParts(float a, float b, float c, float d, float* re, float* im) const;
  // (a/x, b/x); (0, 0) when x = 0.
  Pair DivideByReal(float a, float b, float x) const;
  Pair Conjugate(float a, float b) const;
  // e^x (cos y, sin y).
  Pair Exp(float x, float y) const;
  void ExpParts(float x, float y, float* re, float* im) const;
  // ln|a + ib| and atan(b/a) (an angle in [-pi/2, pi/2]; +-pi/2 when a = 0).
  void LogParts(float a, float b, float* re, float* im) const;
  // (|a + ib|, atan2(b, a)).
  Pair ToPolar(float a, float b) const;
  float Abs(float a, float b) const;
};
