// Latitude and longitude to UTM on GRS80 for 100,000 points of one zone
// (zone 54): the conversion alone, and the conversion from text lines
// "longitude latitude" to text lines "easting northing" as PROJ's cs2cs
// reads and writes them. bench_utm.py runs this program beside cs2cs on
// the same points and prints the ratios.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/geo/geo_tools.h"

namespace {

constexpr int kPoints = 100000;

// The points of bench_utm.py: latitude 30 to 45 degrees, longitude 138.05
// to 143.95 degrees, spread by the fractional parts of golden-ratio steps.
struct LatLong {
  double latitude, longitude;
};

const std::vector<LatLong>& Points() {
  static const std::vector<LatLong> points = [] {
    std::vector<LatLong> p(kPoints);
    for (int i = 0; i < kPoints; ++i) {
      const double a = std::fmod(i * 0.6180339887498949, 1.0);
      const double b = std::fmod(i * 0.4142135623730950, 1.0);
      p[static_cast<std::size_t>(i)] = {30.0 + 15.0 * a, 138.05 + 5.9 * b};
    }
    return p;
  }();
  return points;
}

// The input text of cs2cs: "%.9f %.9f\n" of longitude and latitude.
const std::string& InputText() {
  static const std::string text = [] {
    std::string t;
    char line[64];
    for (const LatLong& p : Points()) {
      std::snprintf(line, sizeof line, "%.9f %.9f\n", p.longitude, p.latitude);
      t += line;
    }
    return t;
  }();
  return text;
}

void BM_LatLongToUtm(benchmark::State& state) {
  const std::vector<LatLong>& points = Points();
  std::vector<double> x(points.size()), y(points.size());
  const CGeoTools geo;
  for (auto _ : state) {
    for (std::size_t i = 0; i < points.size(); ++i)
      geo.LatLongToUtm(points[i].latitude, points[i].longitude, points[i].latitude, points[i].longitude, &x[i], &y[i]);
    benchmark::DoNotOptimize(x.data());
    benchmark::DoNotOptimize(y.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_LatLongToUtm)->Unit(benchmark::kMillisecond)->UseRealTime();

// Text in, text out ("%.6f" as cs2cs -f %.6f writes).
void BM_LatLongToUtmText(benchmark::State& state) {
  const std::string& input = InputText();
  std::string output;
  const CGeoTools geo;
  for (auto _ : state) {
    output.clear();
    const char* s = input.c_str();
    char* end = nullptr;
    char line[80];
    for (;;) {
      const double longitude = std::strtod(s, &end);
      if (end == s) break;
      const double latitude = std::strtod(end, &end);
      s = end;
      double x = 0, y = 0;
      geo.LatLongToUtm(latitude, longitude, latitude, longitude, &x, &y);
      const int n = std::snprintf(line, sizeof line, "%.6f\t%.6f\n", x, y);
      output.append(line, static_cast<std::size_t>(n));
    }
    benchmark::DoNotOptimize(output.data());
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_LatLongToUtmText)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
