// Makes the sample recorder folder (samples/recorders): three microtremor
// recorders of one small array, each with two 30-second files at 100 Hz,
// laid out as the recorders' controller leaves them (one folder per
// recorder). Usage: make_recorder_samples [folder]. The files are the same
// byte for byte on every run.
//
//   000100  three channels  10:00:00 and 10:00:30 (one continuous span)
//   000200  three channels  10:00:10 and 10:00:40 (one continuous span)
//   000300  one channel     10:00:00 and 10:00:35 (a gap of 5 s)
//
// All three recorded together from 10:00:10 to 10:00:30 and from 10:00:35
// to 10:01:00 (1 May 2024, local time): the time table has these two rows.
// The samples are one wave field (1.5, 3.2 and 7 Hz) crossing the array,
// with a little noise of each recorder's own.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "support/oska_file_maker.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace {

struct Recorder {
  const char* id;
  int format;
  const char* latitude;
  const char* longitude;
  double delay;   // s, the wave's arrival after recorder 000100
  int starts[2];  // seconds after 10:00:00
};

const Recorder kRecorders[] = {
    {"000100", 3, "N3541.000000", "E13945.000000", 0.00, {0, 30}},
    {"000200", 3, "N3541.054000", "E13945.000000", 0.05, {10, 40}},
    {"000300", 1, "N3541.000000", "E13945.066500", 0.08, {0, 35}},
};

constexpr int kSamples = 3000;  // 30 s at 10 ms
constexpr double kPi = 3.141592653589793;

// A small linear congruential generator: the same noise on every run.
struct Noise {
  std::uint32_t state;
  double Next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<double>(state >> 8) / 16777216.0 - 0.5;
  }
};

double Wave(double t) {
  return std::sin(2 * kPi * 1.5 * t) + 0.6 * std::sin(2 * kPi * 3.2 * t + 0.4) + 0.3 * std::sin(2 * kPi * 7.0 * t);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : "samples/recorders";
  int written = 0;
  for (int r = 0; r < 3; ++r) {
    const Recorder& rec = kRecorders[r];
    Noise noise{static_cast<std::uint32_t>(12345 + r)};
    for (int f = 0; f < 2; ++f) {
      COskaFileSpec spec;
      spec.identifier = rec.id;
      spec.dataFormat = rec.format;
      spec.amplifier = 1;
      spec.gainX = spec.gainY = spec.gainZ = 1;
      spec.intervalCode = 10;
      spec.year = 2024;
      spec.month = 5;
      spec.day = 1;
      spec.hour = 10;
      spec.minute = rec.starts[f] / 60;
      spec.second = rec.starts[f] % 60;
      spec.latitude = rec.latitude;
      spec.longitude = rec.longitude;
      for (int k = 0; k < kSamples; ++k) {
        const double t = rec.starts[f] + k * 0.01 - rec.delay;
        const int channels = rec.format == 1 ? 1 : 3;
        for (int c = 0; c < channels; ++c) {
          // X and Y see the wave weaker and turned; Z (the only channel of a
          // one-channel recorder) whole.
          const double gain = channels == 1 || c == 2 ? 1.0 : (c == 0 ? 0.5 : -0.3);
          spec.raw.push_back(static_cast<std::int32_t>(std::lround(2.0e6 * (gain * Wave(t) + 0.05 * noise.Next()))));
        }
      }
      const std::string name = platform::Format("%02d%02d10%02d.mtn", r + 1, f + 1, spec.minute);
      const std::string path = platform::JoinPath(platform::JoinPath(folder, rec.id), name);
      if (!WriteOskaFile(path, spec)) {
        std::fprintf(stderr, "make_recorder_samples: cannot write %s\n", path.c_str());
        return 1;
      }
      ++written;
    }
  }
  std::printf("%d recorder files in %s\n", written, folder.c_str());
  return 0;
}
