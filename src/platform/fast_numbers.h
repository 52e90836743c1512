#pragma once
// Decimal numbers read quickly where that can be done exactly.
//
// The text readers convert with std::from_chars (general format). Most
// numbers in trace tables are short decimals ("-8.414710e+02"), whose
// value is an integer of a few digits times a small power of ten; such a
// value is computed here with one correctly rounded multiplication or
// division, which gives the very float or double std::from_chars gives.
// Everything else (long mantissas, large exponents, "inf", "nan", texts
// that are no number) is left to std::from_chars.
namespace fastnum {

// Reads the number at p (an optional '-', digits with an optional point,
// an optional exponent) like std::from_chars into value and moves p past
// it; false, with p and value unchanged, when the text must go to
// std::from_chars instead.
bool ParseFloat(const char*& p, const char* end, float& value);
bool ParseDouble(const char*& p, const char* end, double& value);

}  // namespace fastnum
