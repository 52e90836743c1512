// Makes the bundled sample shot record samples/sample.sg2 with the
// program's own SEG-2 writer: 24 traces at 1 m spacing, 0.25 ms sampling,
// 1024 samples; a refracted first arrival over a slow top layer, dispersive
// surface-wave ringing and a little noise from a fixed seed, so that the
// file is the same on every run.
//   make_sample [output path] [traces] [samples]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "core/header.h"
#include "core/read_report.h"
#include "formats/seg2/seg2_file.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

double Ricker(double t, double f) {
  double a = kPi * f * t;
  return (1.0 - 2.0 * a * a) * std::exp(-a * a);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : "sample.sg2";
  const int traces = argc > 2 ? std::atoi(argv[2]) : 24;
  const int samples = argc > 3 ? std::atoi(argv[3]) : 1024;
  const double dt = 0.00025;           // s
  const double sourceAt = -1.0;        // m
  const double v1 = 400.0, v2 = 1500.0, h = 3.0;  // top layer, refractor, thickness
  const double critical = std::asin(v1 / v2);
  const double intercept = 2.0 * h * std::cos(critical) / v1;

  std::mt19937 random(20240501u);
  std::normal_distribution<double> noise(0.0, 0.004);

  std::vector<std::vector<float>> data(traces, std::vector<float>(samples));
  std::vector<float*> rows;
  std::vector<CHeader> headers(traces);
  for (int i = 0; i < traces; ++i) {
    const double x = i * 1.0;
    const double offset = std::fabs(x - sourceAt);
    const double direct = offset / v1;
    const double refracted = offset / v2 + intercept;
    const double first = std::min(direct, refracted);
    const double spreading = 1.0 / std::sqrt(offset);
    for (int k = 0; k < samples; ++k) {
      const double t = k * dt;
      // Each arrival starts at its time: a wave is not recorded before it
      // can have come (the wavelet's leading lobe is cut at the arrival).
      double v = t >= first ? spreading * Ricker(t - first - 0.008, 70.0) : 0.0;
      if (refracted < direct && t >= direct) v += 0.6 * spreading * Ricker(t - direct - 0.008, 60.0);
      // Surface waves: slower and lower at depth-sampling wavelengths, each
      // frequency arriving with its own velocity and ringing for a while.
      for (double f = 12.0; f <= 36.0; f += 4.0) {
        const double c = 150.0 + 250.0 * std::exp(-(f - 12.0) / 10.0);
        const double arrival = offset / c;
        if (t < arrival) continue;
        const double tau = t - arrival;
        v += 0.35 * spreading * std::exp(-tau / 0.06) * std::sin(2.0 * kPi * f * tau) * (1.0 - std::exp(-tau / 0.004));
      }
      data[i][k] = static_cast<float>(v + noise(random));
    }
    rows.push_back(data[i].data());
    CHeader& hd = headers[i];
    hd.i_channel = i;
    hd.i_receiver = static_cast<int>(std::lround(x * 100.0));
    hd.f_receiver = static_cast<float>(x * 100.0);
    hd.i_source = static_cast<int>(std::lround(sourceAt * 100.0));
    hd.i_gain = 0;
    hd.i_component = 1;
    hd.f_delay = 0.0f;
    hd.f_sampling = static_cast<float>(dt * 1.0e6);
    hd.i_samples = samples;
    hd.i_recorded_channel = i + 1;
  }

  CRecordInfo info;
  info.t_acquisition = 1714557600;  // fixed, so the file is the same on every run
  info.i_acquisition_ms = 0;
  CSeg2File seg2;
  CReadReport report;
  if (!seg2.WriteSeg2File(path, rows.data(), headers.data(), traces, report, {.note = "TIMEDOMAIN", .info = &info})) {
    std::fprintf(stderr, "make_sample: %s\n", report.Text().c_str());
    return 1;
  }
  std::printf("%s: %d traces of %d samples\n", path.c_str(), traces, samples);
  return 0;
}
