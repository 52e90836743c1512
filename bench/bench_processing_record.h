#pragma once
// The record the processing benchmarks run on: 96 traces x 16,384 float
// samples at 0.5 ms in a trace store of that size, made from a formula that
// the python scripts beside the benchmarks evaluate the same way.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_store.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "processing/fft/fft_engine.h"
#include "processing/fft/fft_wisdom.h"

namespace bench_record {

constexpr int kTraces = 96;
constexpr int kSamples = 16384;

inline std::vector<float>& Record() {
  static std::vector<float> record;  // trace after trace
  return record;
}

inline float Sample(int i, int j) {
  const double t = j * 0.0005;
  return static_cast<float>(std::sin(2 * 3.141592653589793 * (5 + i) * t) + 0.3 * std::sin(0.37 * j + i) +
                            0.01 * ((j * 7919 + i * 104729) % 1000 - 500) / 500.0);
}

inline void Setup() {
  static bool ready = false;
  if (ready) return;
  ready = true;
  const std::string home = (std::filesystem::temp_directory_path() / "marlock-bench-config").string();
  ::setenv("MARLOCK_CONFIG_HOME", home.c_str(), 1);
  AllocateProgramStore(kTraces, kSamples);
  std::vector<float>& record = Record();
  record.resize(static_cast<std::size_t>(kTraces) * kSamples);
  for (int i = 0; i < kTraces; ++i)
    for (int j = 0; j < kSamples; ++j) record[static_cast<std::size_t>(i) * kSamples + j] = Sample(i, j);
  // Plans are made once per program (from the stored wisdom, or
  // estimated); not part of the figures.
  fft_engine::RealBuffer<double> warm(kSamples);
  std::fill(warm.in(), warm.in() + kSamples, 0.0);
  warm.Forward();
  warm.Inverse();
  fft_engine::RealBuffer<float> warmSingle(kSamples);
  std::fill(warmSingle.in(), warmSingle.in() + kSamples, 0.0f);
  warmSingle.Forward();
  warmSingle.Inverse();
  fft_wisdom::MeasureWaitingProblems();
}

// Puts the record back into the current set (time domain).
inline void LoadRecord() {
  CTraceStore& s = g_TraceStore;
  parameter.i_number_of_traces = kTraces;
  parameter.i_max_samples = kSamples;
  parameter.i_samples_shown = kSamples;
  parameter.i_data_domain = 0;
  parameter.f_sampling_ms = 0.5f;
  parameter.f_correlation_lag_time = 0.0f;
  for (int i = 0; i < kTraces; ++i) {
    s.pHeaders[i].i_samples = kSamples;
    s.pHeaders[i].f_sampling = 500.0f;
    std::copy_n(Record().data() + static_cast<std::size_t>(i) * kSamples, kSamples, s.ppData[i]);
  }
}

// The transforms a filter of every trace makes: one real forward and, with
// inverse, one real inverse transform of 16,384 points per trace, in the
// precision of the work buffer.
template <typename T>
inline void RecordTransforms(fft_engine::RealBuffer<T>& work, bool inverse) {
  for (int i = 0; i < kTraces; ++i) {
    const float* x = Record().data() + static_cast<std::size_t>(i) * kSamples;
    T* in = work.in();
    for (int j = 0; j < kSamples; ++j) in[j] = x[j];
    work.Forward();
    if (inverse) work.Inverse();
  }
}

}  // namespace bench_record
