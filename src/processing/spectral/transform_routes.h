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
// Such lengths run their complex transforms in the chirp-z form (chirp_z.h)
// or, for primes from 17 to a few hundred, in the mixed-radix form
// (mixed_radix.h) where that is cheaper, and their real transforms as
// complex ones where that is cheaper: two real rows as one complex row
// where rows come together, one row alone through the half chirp-z form
// (chirp_z::CHalfChirpZ), at an even length as a complex row of half the
// length in that length's own way (real_through_complex::CHalfLength), or
// in the real mixed-radix form (mixed_radix::CRealMixedRadix).
//
// The estimated costs, in nanoseconds of one core of the machine the
// performance table was measured on (bench_fft_lengths sweeps the lengths
// against scipy): FFTW's complex transform 0.37 n log2 s for the factors s
// up to 13, 0.25 p n for each prime p from 17 to 128, (12 + 0.6 log2 p) n
// for each larger one; FFTW's real transform half its complex one for an
// even length, and 0.2 n log2 s, 0.2 p n, (20 + 2.5 log2 p) n for an odd
// one; the chirp-z transform 0.77 M log2 M for its convolution length M
// (M >= 2n - 1; the half form of a real row alone, M >= n + n/2), against
// which, for the way of a complex transform, FFTW's complex cost counts
// 0.5 log2 p more per value for each larger prime p (its measured plans of
// the primes next to the powers of two ran 1.1 to 1.7 times as long as the
// chirp-z form's with its products vectorised); the
// mixed-radix form 0.1 p n for each prime p of its steps (times 8/g for a
// step of g < 8 groups: a vector's lanes left empty) plus FFTW's complex
// cost of the rest of the length, times 1.2 for two real rows as one
// complex row (taken only on processors with AVX2 and FMA; the constants
// fitted so that no length of the table runs slower than without the
// form); a real row alone in the real mixed-radix form 0.03 p n for its
// step's prime p, of the least total, plus its (p + 1)/2 rows of m = n/p
// points: where they run together (mixed_radix::RowsTogether) the
// mixed-radix form's cost of their (p + 1)/2 m values without empty lanes
// and 2,000 for the call, else (p + 1)/2 times the cheapest complex
// transform of m points and 2,000 for each call; a real row alone
// of an even length as a complex row of half the length, the cheapest way
// of n/2 plus 2 n for the split (rows together run each alone in one of
// these two forms where that costs less a row than FFTW's real rows and
// than 1.05 times half the chirp-z form of a pair, unless they run in
// pairs in the mixed-radix form); a short real row alone (n <= 256) as the
// direct sums of its definition (direct_real.h), 28 for the call and, per
// value of its tables of (n/2)(n/2 + 1) values, 0.045 while they fit the
// first-level cache (n up to about 154) and 0.085 beyond; of double values
// 50 and 0.15, only while their tables fit that cache (n up to about 108;
// taken only on
// processors with AVX2 and FMA; measured at every such length from 17 to
// 256 against the way the rule took before, 0.1 to 0.9 of its time: 119 =
// 7 x 17, whose 17-point pieces FFTW runs by its generic code, 0.3); rows
// together each alone in the direct sums where these cost less a row than
// the way rows together take otherwise (half a pair's cost, or FFTW's real
// rows) and their tables fit the first-level cache (16 rows at every such
// length from 17 to 153: 0.15 to 1.0 of the time of their way before, 119
// 0.5, 31 0.2; beyond the cache, from 164 to 254, they ran up to 1.5 times
// as long, so such rows keep their way). The rule
// only has to pick the faster way where the two differ by much: near the
// break even either runs about as fast. Measured against the rule on one
// core (bench_fft_lengths, FFTW and the chirp-z form forced in turn at the
// 37 lengths of the table, before the mixed-radix and half-length forms): a
// real row alone took the faster way at every length, rows together at 35
// of 37 (8,484 and 22,294 ran in the chirp-z form 1.3 and 1.5 times as
// long as FFTW's; they now run in the mixed-radix form, and each row alone
// in the half-length form, at about half the time). With the real form's
// rows together, a real row alone of 3,649 = 41 x 89 runs in the real
// mixed-radix form in 0.43 of the time of the half chirp-z form it took
// before, 27,117 in 0.71 and 22,294 (rows together too) in 0.67.

namespace transform_routes {

// The ways a complex transform (or a real row alone) runs.
enum class Way {
  kFftw,         // FFTW's own plans
  kChirpZ,       // chirp_z::CChirpZ (a real row alone: chirp_z::CHalfChirpZ)
  kMixedRadix,   // mixed_radix::CMixedRadix (a real row alone: CRealMixedRadix)
  kHalfLength,   // a real row alone of an even length: as a complex row of half
                 // the length (real_through_complex::CHalfLength)
  kDirect,       // a short real row alone: the direct sums (direct_real::CDirectReal)
};

// The way a complex transform of n points runs.
Way ComplexWay(int n);
// True when a real transform of n points runs as complex ones (two rows as
// one complex row, `paired`, in PairedWay(n)) or, for one row alone, not on
// FFTW's real plans (of double values where `doubles`).
bool RealThroughComplex(int n, bool paired, bool doubles = false);
// The way two real rows as one complex row run (kChirpZ or kMixedRadix).
Way PairedWay(int n);
// True where real rows together run each alone (in RealAloneWay(n)), not in
// pairs.
bool RowsEachAlone(int n);
// The way a real row of n points alone runs (of double values where
// `doubles`: the direct sums cost those more).
Way RealAloneWay(int n, bool doubles = false);
// The convolution length of the chirp-z transform of n points: the length
// of factors 2, 3, 5 and 7 at least 2n - 1 of the least cost.
int ChirpZLength(int n);
// The convolution length of the half chirp-z form of n real points
// (chirp_z::CHalfChirpZ): the least-cost length at least n + n/2.
int HalfChirpZLength(int n);

// The estimated costs (ns); the mixed-radix form's is infinite for a
// length without primes for its steps.
double FftwComplexCost(int n);
double FftwRealCost(int n);
double ChirpZCost(int n);
double HalfChirpZCost(int n);
double MixedRadixCost(int n);
// A real row alone in the real mixed-radix form (infinite without a step),
// and the prime of n's steps it takes for its real step, the one of the
// least cost (0 without a step).
double RealMixedRadixCost(int n);
int RealMixedRadixPrime(int n);
// A real row alone of an even length n as a complex row of n/2 points in
// its cheapest way, and the split (infinite for an odd n).
double HalfLengthCost(int n);
// A real row alone of n points as the direct sums, of single or of double
// values (infinite above direct_real::kLongest).
double DirectRealCost(int n, bool doubles = false);

}  // namespace transform_routes
