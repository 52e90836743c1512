#pragma once
// Which way the transform engine runs a transform of n points, by a cost
// rule estimated from n's prime factors (the same n always runs the same
// way, so results do not depend on what ran before). FFTW's plans of
// lengths of small prime factors are the fastest there are; other prime
// factors make them slower: a prime from 17 to 128 costs FFTW a pass that
// grows with the prime, a larger one a Rader or Bluestein pass, and the
// real transforms of an odd length with a large prime factor go through a
// Hartley transform at twice and more the cost of the complex one (26,769 =
// 3 x 8,923: 1.1 ms for the real transform, 0.5 ms for the complex one).
// Such lengths run their complex transforms in the chirp-z form where that
// is cheaper (chirp_z.h), and their real transforms in the chirp-z form
// where that is cheaper: two real rows as one complex row where rows come
// together, one row alone through the half form (chirp_z::CHalfChirpZ)
// otherwise (real_through_complex.h).
//
// The estimated costs, in nanoseconds of one core of the machine the
// performance table was measured on (bench_fft_lengths sweeps the lengths
// against scipy): FFTW's complex transform 0.37 n log2 s for the factors s
// up to 13, 0.25 p n for each prime p from 17 to 128, (12 + 0.6 log2 p) n
// for each larger one; FFTW's real transform half its complex one for an
// even length, and 0.2 n log2 s, 0.2 p n, (20 + 2.5 log2 p) n for an odd
// one; the chirp-z transform 0.77 M log2 M for its convolution length M
// (M >= 2n - 1; the half form of a real row alone, M >= n + n/2). The rule
// only has to pick the faster way where the two differ by much: near the
// break even either runs about as fast. Measured against the rule on one
// core (bench_fft_lengths, FFTW and the chirp-z form forced in turn at the
// 37 lengths of the table): a real row alone takes the faster way at every
// length, rows together at 35 of 37 (8,484 and 22,294 run in the chirp-z
// form 1.3 and 1.5 times as long as FFTW's).

namespace transform_routes {

// True when a complex transform of n points runs in the chirp-z form.
bool ComplexThroughChirpZ(int n);
// True when a real transform of n points runs in the chirp-z form: for rows
// transformed two at a time as one complex row (`paired`), or for one row
// alone in the half form.
bool RealThroughChirpZ(int n, bool paired);
// The convolution length of the chirp-z transform of n points: the length
// of factors 2, 3, 5 and 7 at least 2n - 1 of the least cost.
int ChirpZLength(int n);
// The convolution length of the half chirp-z form of n real points
// (chirp_z::CHalfChirpZ): the least-cost length at least n + n/2.
int HalfChirpZLength(int n);

// The estimated costs (ns).
double FftwComplexCost(int n);
double FftwRealCost(int n);
double ChirpZCost(int n);
double HalfChirpZCost(int n);

}  // namespace transform_routes
