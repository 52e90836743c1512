#include "processing/spectral/transform_routes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <vector>

#include "processing/spectral/direct_real.h"
#include "processing/spectral/mixed_radix.h"

namespace transform_routes_detail {

// The largest prime FFTW has straight-line code for, and the largest it
// transforms by a pass of its own size.
constexpr int kLargestSmallFactor = 13;
constexpr int kLargestMiddleFactor = 128;

// The mixed-radix form's cost per value of a step of prime p (its p-point
// sums, vectorised): kMixedStepPerPrime p. Two real rows as one complex
// row cost kMixedPaired times a complex transform. A real row alone in the
// real form: kRealStepPerPrime p per value for its real step, and each of
// its (p + 1)/2 rows the cost of an m-point complex transform and
// kRealRow (a call of the engine's, for the short rows the most of it).
constexpr double kMixedStepPerPrime = 0.1;
constexpr double kMixedLanes = 8.0;
constexpr double kMixedPaired = 1.2;
constexpr double kRealStepPerPrime = 0.03;
constexpr double kRealRow = 2000.0;
// A real row alone of an even length through a complex row of half its
// length: the cost of the split (or of its reverse), per value of the row.
constexpr double kHalfLengthSplit = 2.0;
// Two real rows as one complex row in the chirp-z form, against rows each
// alone in the half-length form: the pair's cost as kChirpPairs times the
// chirp-z form's.
constexpr double kChirpPairs = 1.05;
// FFTW's own complex transform of a length with a large prime factor p
// against the chirp-z form: its measured plans (a Rader or Bluestein pass)
// ran 1.1 to 1.7 times as long as the chirp-z form at the primes next to the
// powers of two from 2,053 to 32,771, where FftwComplexCost had them faster:
// the way of a complex transform counts kFftwLarge log2 p more per value.
constexpr double kFftwLarge = 0.5;
// A short real row alone as the direct sums: kDirectCall for the call and,
// for each of the (n/2)(n/2 + 1) values of its tables of cos and of sin,
// kDirectPerSum while the tables fit the first-level cache (up to
// kDirectCachedSums values each: 48 KB both) and kDirectPerSumBeyond when
// they do not.
constexpr double kDirectCall = 28.0;
constexpr double kDirectPerSum = 0.045;
constexpr double kDirectPerSumBeyond = 0.085;
constexpr double kDirectCachedSums = 6000.0;
// Of double values: half the lanes a vector, tables twice the size; taken
// only while they fit the first-level cache (beyond it the sums ran up to
// 1.07 times the way the rule took before, measured from 17 to 256 points).
constexpr double kDirectCallDoubles = 50.0;
constexpr double kDirectPerSumDoubles = 0.15;

// n's prime factors: the product of the small ones, the sum of the middle
// ones and the sum over the large ones of log2 p, with their count.
struct CFactors {
  double smooth = 1.0;
  double middleSum = 0.0;
  double largeLog2 = 0.0;
  int large = 0;
  bool Rough() const { return middleSum > 0.0 || large > 0; }
};

CFactors Factor(int n) {
  CFactors f;
  int m = std::max(n, 1);
  const auto add = [&f](int p) {
    if (p <= kLargestSmallFactor) {
      f.smooth *= p;
    } else if (p <= kLargestMiddleFactor) {
      f.middleSum += p;
    } else {
      f.largeLog2 += std::log2(static_cast<double>(p));
      ++f.large;
    }
  };
  for (int p = 2; p * p <= m; p += p == 2 ? 1 : 2)
    for (; m % p == 0; m /= p) add(p);
  if (m > 1) add(m);
  return f;
}

// FFTW's complex transform of a length of factors 2, 3, 5 and 7: the powers
// of two run fastest per butterfly, each factor of 3, 5 or 7 a little
// slower.
double SmallFactorsCost(long m) {
  double weight = 1.0;
  long r = m;
  while (r % 2 == 0) r /= 2;
  for (; r % 3 == 0; r /= 3) weight += 0.03;
  for (; r % 5 == 0; r /= 5) weight += 0.05;
  for (; r % 7 == 0; r /= 7) weight += 0.07;
  return weight * static_cast<double>(m) * std::log2(static_cast<double>(std::max(m, 2L)));
}

// The length of factors 2, 3, 5 and 7 of the least cost at least `atLeast`.
int BestConvolutionLength(long atLeast) {
  const long least = std::max(atLeast, 16L);
  long best = 0;
  double bestCost = std::numeric_limits<double>::infinity();
  // Lengths 2^a 3^b 5^c 7^d at least `least` and below twice it.
  for (long a = 1; a < 2 * least; a *= 2)
    for (long b = a; b < 2 * least; b *= 3)
      for (long c = b; c < 2 * least; c *= 5)
        for (long d = c; d < 2 * least; d *= 7) {
          if (d < least) continue;
          const double cost = SmallFactorsCost(d);
          if (cost < bestCost) {
            bestCost = cost;
            best = d;
          }
        }
  return static_cast<int>(best);
}

// The ways of a length, decided once per thread and length (every transform
// asks).
struct CRoute {
  transform_routes::Way complex = transform_routes::Way::kFftw;
  bool realPaired = false;
  transform_routes::Way paired = transform_routes::Way::kChirpZ;
  transform_routes::Way realAlone = transform_routes::Way::kFftw;
  bool eachAlone = false;  // rows together run each alone (realAlone)
  transform_routes::Way realAloneDoubles = transform_routes::Way::kFftw;  // a row alone of double values
};

CRoute Decide(int n) {
  using namespace transform_routes;
  CRoute route;
  // A length of small factors runs on FFTW's own plans (the convolution's
  // transforms are such lengths).
  if (n < 3 || !Factor(n).Rough()) return route;
  const double chirp = ChirpZCost(n), mixed = MixedRadixCost(n), real = FftwRealCost(n);
  const double fftw = FftwComplexCost(n) + kFftwLarge * n * Factor(n).largeLog2;
  if (std::min(chirp, mixed) < fftw) route.complex = mixed < chirp ? Way::kMixedRadix : Way::kChirpZ;
  // Two rows as one complex row, in the cheaper of the two other ways.
  const double paired = kMixedPaired * mixed;
  route.realPaired = std::min(chirp, paired) / 2 < real;
  route.paired = paired < chirp ? Way::kMixedRadix : Way::kChirpZ;
  const double half = HalfChirpZCost(n), alone = RealMixedRadixCost(n);
  if (std::min(half, alone) < real) route.realAlone = alone < half ? Way::kMixedRadix : Way::kChirpZ;
  const double halfLength = HalfLengthCost(n);
  if (halfLength < std::min({half, alone, real})) route.realAlone = Way::kHalfLength;
  // Rows together each alone in the half-length or the real mixed-radix
  // form where that costs less a row than FFTW's real rows and than a pair
  // as one complex row in the chirp-z form (taken as kChirpPairs times its
  // cost). Pairs in the mixed-radix form stay pairs: they run the same
  // steps on two rows at once (measured: each alone as fast or slower).
  const double eachAlone = route.realAlone == Way::kHalfLength   ? halfLength
                           : route.realAlone == Way::kMixedRadix ? alone
                                                                 : std::numeric_limits<double>::infinity();
  const bool mixedPairs = route.realPaired && route.paired == Way::kMixedRadix;
  if (!mixedPairs && eachAlone < std::min(kChirpPairs * chirp / 2, real)) {
    route.realPaired = true;
    route.eachAlone = true;
  }
  // A short row alone as the direct sums where they cost least; rows
  // together each alone in them where they cost less a row than the way
  // decided above (pairs as one complex row, or FFTW's real rows) and their
  // tables fit the first-level cache (beyond it, from 164 to 254 points,
  // 16 rows each alone ran 1.05 to 1.5 times as long as the way above;
  // within it 0.14 to 1.0 of its time).
  const double others = std::min({half, alone, real, halfLength}), direct = DirectRealCost(n);
  route.realAloneDoubles = DirectRealCost(n, true) < others ? Way::kDirect : route.realAlone;
  if (direct < others) {
    route.realAlone = Way::kDirect;
    const double together = route.realPaired ? std::min(chirp, paired) / 2 : real;
    const double pairs = static_cast<double>(n / 2), sums = pairs * (pairs + 1);
    if (!route.eachAlone && direct < together && sums <= kDirectCachedSums) {
      route.realPaired = true;
      route.eachAlone = true;
    }
  }
  return route;
}

// A real row alone of n points in the real mixed-radix form of step prime
// p: the real step and the (p + 1)/2 rows' transforms of n/p points.
double RealMixedRadixCostWith(int n, int p) {
  using namespace transform_routes;
  const int m = std::max(n, 1) / p, rows = (p + 1) / 2;
  const double step = kRealStepPerPrime * p * std::max(n, 1);
  if (mixed_radix::RowsTogether(m, rows)) {
    // The rows' steps run across every row, their lanes all filled, and
    // the rest in one plan: one call.
    double perValue = 0.0;
    int rest = m;
    for (int q : mixed_radix::StepPrimes(m)) {
      perValue += kMixedStepPerPrime * q;
      rest /= q;
    }
    perValue += FftwComplexCost(rest) / rest;
    return step + static_cast<double>(rows) * m * perValue + kRealRow;
  }
  const double row = std::min({FftwComplexCost(m), ChirpZCost(m), MixedRadixCost(m)}) + kRealRow;
  return step + rows * row;
}

const CRoute& RouteOf(int n) {
  // The calling thread's last length first: a transform asks several times
  // (its references stay valid as the map grows).
  thread_local std::unordered_map<int, CRoute> decided;
  thread_local int lastLength = -1;
  thread_local const CRoute* last = nullptr;
  if (n == lastLength) return *last;
  auto it = decided.find(n);
  if (it == decided.end()) it = decided.emplace(n, Decide(n)).first;
  lastLength = n;
  last = &it->second;
  return *last;
}

}  // namespace transform_routes_detail

namespace transform_routes {

double FftwComplexCost(int n) {
  using namespace transform_routes_detail;
  const CFactors f = Factor(n);
  return std::max(n, 1) * (0.37 * std::log2(f.smooth) + 0.25 * f.middleSum + 12.0 * f.large + 0.6 * f.largeLog2);
}

double FftwRealCost(int n) {
  using namespace transform_routes_detail;
  // An even length is a complex transform of half the length to FFTW.
  if (n % 2 == 0) return 0.5 * FftwComplexCost(n);
  const CFactors f = Factor(n);
  return std::max(n, 1) * (0.2 * std::log2(f.smooth) + 0.2 * f.middleSum + 20.0 * f.large + 2.5 * f.largeLog2);
}

int ChirpZLength(int n) { return transform_routes_detail::BestConvolutionLength(2L * std::max(n, 1) - 1); }

int HalfChirpZLength(int n) {
  const long m = std::max(n, 1);
  return transform_routes_detail::BestConvolutionLength(m + m / 2);
}

double ChirpZCost(int n) {
  const long M = ChirpZLength(n);
  return 0.77 * static_cast<double>(M) * std::log2(static_cast<double>(M));
}

double HalfChirpZCost(int n) {
  const long M = HalfChirpZLength(n);
  return 0.77 * static_cast<double>(M) * std::log2(static_cast<double>(M));
}

double MixedRadixCost(int n) {
  using namespace transform_routes_detail;
  const std::vector<int> primes = mixed_radix::StepPrimes(n);
  if (primes.empty() || !mixed_radix::Vectorised()) return std::numeric_limits<double>::infinity();
  double steps = 0.0;
  int rest = std::max(n, 1);
  for (int p : primes) {
    // A step of fewer groups than a vector has lanes (a prime alone) runs
    // with lanes empty.
    const double groups = static_cast<double>(std::max(n, 1) / p);
    steps += kMixedStepPerPrime * p * std::max(1.0, kMixedLanes / groups);
    rest /= p;
  }
  // The rows' transforms of the rest, as FFTW's transforms of its length.
  const CFactors f = Factor(rest);
  const double rows = 0.37 * std::log2(f.smooth) + 0.25 * f.middleSum + 12.0 * f.large + 0.6 * f.largeLog2;
  return std::max(n, 1) * (steps + rows);
}

int RealMixedRadixPrime(int n) {
  int best = 0;
  double least = std::numeric_limits<double>::infinity();
  for (int p : mixed_radix::StepPrimes(n)) {
    if (p == best) continue;
    const double cost = transform_routes_detail::RealMixedRadixCostWith(n, p);
    if (best == 0 || cost < least) {
      best = p;
      least = cost;
    }
  }
  return best;
}

double RealMixedRadixCost(int n) {
  const int p = RealMixedRadixPrime(n);
  if (p == 0 || !mixed_radix::Vectorised()) return std::numeric_limits<double>::infinity();
  return transform_routes_detail::RealMixedRadixCostWith(n, p);
}

double HalfLengthCost(int n) {
  if (n % 2 != 0 || n < 2) return std::numeric_limits<double>::infinity();
  const int h = n / 2;
  const double complex = std::min({FftwComplexCost(h), ChirpZCost(h), MixedRadixCost(h)});
  return complex + transform_routes_detail::kHalfLengthSplit * n;
}

double DirectRealCost(int n, bool doubles) {
  using namespace transform_routes_detail;
  if (n < 1 || n > direct_real::kLongest || !mixed_radix::Vectorised()) return std::numeric_limits<double>::infinity();
  const double half = n / 2, sums = half * (half + 1);
  if (doubles)
    return sums <= kDirectCachedSums / 2 ? kDirectCallDoubles + kDirectPerSumDoubles * sums
                                         : std::numeric_limits<double>::infinity();
  return kDirectCall + (sums <= kDirectCachedSums ? kDirectPerSum : kDirectPerSumBeyond) * sums;
}

Way ComplexWay(int n) { return transform_routes_detail::RouteOf(n).complex; }

bool RealThroughComplex(int n, bool paired, bool doubles) {
  const transform_routes_detail::CRoute& route = transform_routes_detail::RouteOf(n);
  return paired ? route.realPaired : (doubles ? route.realAloneDoubles : route.realAlone) != Way::kFftw;
}

Way PairedWay(int n) { return transform_routes_detail::RouteOf(n).paired; }

bool RowsEachAlone(int n) { return transform_routes_detail::RouteOf(n).eachAlone; }

Way RealAloneWay(int n, bool doubles) {
  const transform_routes_detail::CRoute& route = transform_routes_detail::RouteOf(n);
  return doubles ? route.realAloneDoubles : route.realAlone;
}

}  // namespace transform_routes
