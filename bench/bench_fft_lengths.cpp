// The transforms at every length: the primes next to the powers of two
// from 2^8 to 2^16 (no length above 65,536), lengths drawn from 2 to
// 65,536 (the same generator as bench_fft_lengths.py) and lengths of prime
// factors up to 7 (powers of two and round numbers of samples), each length a
// benchmark of its own (the argument), on one core:
//  BM_RealRows    16 rows of single-precision values, the real transform
//                 and its inverse of the rows together (RealRowsForward,
//                 RealRowsInverse: the F-K domain's rows);
//  BM_RealRow     the same 16 rows one at a time (RealBuffer: the commands
//                 that filter trace by trace);
//  BM_Complex     16 complex double sequences one at a time, forward and
//                 inverse (ComplexSplit: the phase velocity analyses).
// Peers (bench/table.py, bench_fft_lengths.py): scipy.fft rfft + irfft of the
// 16 rows in float32, fft + ifft in complex128, one worker.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <vector>

#include "bench_plans.h"
#include "processing/fft/fft_engine.h"

namespace {

constexpr int kRows = 16;

bool IsPrime(int n) {
  if (n < 2) return false;
  for (int d = 2; d * d <= n; ++d)
    if (n % d == 0) return false;
  return true;
}

// The primes next to 2^8 .. 2^16 below and above, up to 65,536.
std::vector<int> PrimesNearPowersOfTwo() {
  std::vector<int> lengths;
  for (int k = 8; k <= 16; ++k) {
    int below = (1 << k) - 1, above = (1 << k) + 1;
    while (!IsPrime(below)) --below;
    while (!IsPrime(above)) ++above;
    lengths.push_back(below);
    if (above <= 65536) lengths.push_back(above);
  }
  return lengths;
}

// Twenty lengths from 2 to 65,536 by a 64-bit linear congruential generator.
std::vector<int> DrawnLengths() {
  std::vector<int> lengths;
  std::uint64_t x = 86;
  for (int i = 0; i < 20; ++i) {
    x = x * 6364136223846793005ULL + 1442695040888963407ULL;
    lengths.push_back(2 + static_cast<int>((x >> 33) % 65535));
  }
  return lengths;
}

// Powers of two and round numbers of samples (prime factors up to 7), as
// records and the program's padding have them.
std::vector<int> SmoothLengths() {
  return {256, 512, 1000, 1024, 1372, 2000, 2048, 3000, 4000, 4096, 6000, 8000, 8192, 10000, 16384, 20000, 30000,
          32768, 50000, 65536};
}

float Value(int row, int j) { return static_cast<float>(std::sin(0.013 * j * (row + 1) + row) + 0.25 * std::cos(0.29 * j)); }

// kRows + 1 rows of n values (bench_fft_lengths.py makes the same).
std::vector<float> Record(int n) {
  std::vector<float> x(static_cast<std::size_t>(kRows + 1) * n);
  for (int r = 0; r <= kRows; ++r)
    for (int j = 0; j < n; ++j) x[static_cast<std::size_t>(r) * n + j] = Value(r, j);
  return x;
}

void BM_RealRows(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0)), half = n / 2 + 1;
  fft_engine::Buffer<float> rows(kRows * n), out(kRows * n);
  fft_engine::Buffer<std::complex<float>> spectra(kRows * half);
  const std::vector<float> x = Record(n);
  std::copy_n(x.data(), kRows * n, rows.data());
  const auto run = [&] {
    fft_engine::RealRowsForward(rows.data(), spectra.data(), kRows, n);
    fft_engine::RealRowsInverse(spectra.data(), out.data(), kRows, n);
  };
  bench_plans::WarmUp(run);
  for (auto _ : state) {
    run();
    benchmark::DoNotOptimize(out[n / 2]);
  }
}

void BM_RealRow(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  fft_engine::RealBuffer<float> work(n);
  const std::vector<float> x = Record(n);
  const auto run = [&] {
    for (int r = 0; r < kRows; ++r) {
      std::copy_n(x.data() + static_cast<std::size_t>(r) * n, n, work.in());
      work.Forward();
      work.Inverse();
    }
  };
  bench_plans::WarmUp(run);
  for (auto _ : state) {
    run();
    benchmark::DoNotOptimize(work.in()[n / 2]);
  }
}

void BM_Complex(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  fft_engine::ComplexBuffer<double> work(n);
  const std::vector<float> x = Record(n);
  const auto run = [&] {
    for (int r = 0; r < kRows; ++r) {
      std::copy_n(x.data() + static_cast<std::size_t>(r) * n, n, work.re());
      std::copy_n(x.data() + static_cast<std::size_t>(r + 1) * n, n, work.im());
      fft_engine::ComplexSplit(work.re(), work.im(), n, -1);
      fft_engine::ComplexSplit(work.re(), work.im(), n, 1);
    }
  };
  bench_plans::WarmUp(run);
  for (auto _ : state) {
    run();
    benchmark::DoNotOptimize(work.re()[n / 2]);
  }
}

void Lengths(benchmark::internal::Benchmark* b) {
  for (int n : PrimesNearPowersOfTwo()) b->Arg(n);
  for (int n : DrawnLengths()) b->Arg(n);
  for (int n : SmoothLengths()) b->Arg(n);
}

BENCHMARK(BM_RealRows)->Apply(Lengths)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.1);
BENCHMARK(BM_RealRow)->Apply(Lengths)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.1);
BENCHMARK(BM_Complex)->Apply(Lengths)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.1);

}  // namespace
BENCHMARK_MAIN();
