#pragma once
// What the benchmarks over the trace store share: the settings in a
// temporary folder (never the user's) and a trace store of their size, and,
// for those that transform, the FFT plans of their length made before
// anything is measured (plans are made once per program).
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "core/trace_store.h"
#include "processing/spectral/fft_engine.h"

inline void PrepareBenchStore(int traces, int samples) {
  const std::string home = (std::filesystem::temp_directory_path() / "marlock-bench-config").string();
  ::setenv("MARLOCK_CONFIG_HOME", home.c_str(), 1);
  AllocateTraceStore(traces, samples);
}

inline void PrepareFftPlans(int length) {
  fft_engine::RealBuffer<double> warm(length);
  std::fill(warm.in(), warm.in() + length, 0.0);
  warm.Forward();
  warm.Inverse();
}
