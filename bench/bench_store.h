#pragma once
// What the benchmarks over the trace store share: the settings in a
// temporary folder (never the user's) and a trace store of the program's
// size, and,
// for those that transform, the FFT plans of their length made before
// anything is measured (plans are made once per program).
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <cstdint>
#include <string>
#include <vector>

#include "core/store/trace_store.h"
#include "processing/fft/fft_engine.h"

// The capacity the program allocates its trace store at with its default
// settings (1,024 traces of 16,384 samples), raised only where a record
// would not fit, as its user raises it (Option > Dimension): every
// benchmark runs on rows as long as the program's, not as its record's.
// scripts/check-bench-sources.sh refuses a store of any other size.
// A record longer than the default keeps as many traces as the program's
// limit of samples a level allows.
inline int ProgramSamples(int samples = 0) { return std::max(samples, kDefaultMaxSamples); }
inline int ProgramTraces(int traces = 0, int samples = 0) {
  const auto fit = static_cast<int>(std::min<std::int64_t>(kDefaultMaxTraces, kLimitSamplesPerLevel / ProgramSamples(samples)));
  return std::max(traces, fit);
}
inline void AllocateProgramStore(int traces = 0, int samples = 0) {
  AllocateTraceStore(ProgramTraces(traces, samples), ProgramSamples(samples));
}
// Rows first .. first + count - 1 of the store as an array of row pointers.
inline std::vector<float*> StoreRows(int count) {
  return std::vector<float*>(g_TraceStore.ppData, g_TraceStore.ppData + count);
}

inline void PrepareBenchStore(int traces, int samples) {
  const std::string home = (std::filesystem::temp_directory_path() / "marlock-bench-config").string();
  ::setenv("MARLOCK_CONFIG_HOME", home.c_str(), 1);
  AllocateProgramStore(traces, samples);
}

inline void PrepareFftPlans(int length) {
  fft_engine::RealBuffer<double> warm(length);
  std::fill(warm.in(), warm.in() + length, 0.0);
  warm.Forward();
  warm.Inverse();
}
