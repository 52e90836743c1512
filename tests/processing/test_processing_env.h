#pragma once
// The program as the processing tests drive it: the view over a small trace
// store and records made from formulas.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "processing/filters/bandpass_settings.h"
#include "processing/filters/bpf.h"
#include "processing/filters/interactive_bpf.h"
#include "support/store_bytes.h"
#include "support/view_harness.h"

namespace processingtest {

// The three-sine test signal of the reference script, as float.
inline float TestSignal(int j, double dtMs) {
  const double t = j * dtMs / 1000.0;
  const double pi = 3.141592653589793;
  return static_cast<float>(std::sin(2 * pi * 5 * t) + 0.5 * std::sin(2 * pi * 50 * t) +
                            0.3 * std::sin(2 * pi * 300 * t) + 0.001 * j);
}

// The gain of a band-pass at each bin 0..n/2 against the response there,
// from the filter's output for a unit impulse at sample 0 of n samples
// filtered through a transform of n points: the transform of that output.
// Within 0.01 dB where the response is above -60 dB (within 2e-6 below),
// and real: a zero-phase filter stays zero-phase.
template <typename T>
void ExpectGainsOfTheResponse(const T* impulseResponse, int n, const double* response) {
  std::vector<double> re(impulseResponse, impulseResponse + n), im(static_cast<std::size_t>(n), 0.0);
  CBpf::Fft(re.data(), im.data(), n, 0, 0);
  for (int k = 0; k <= n / 2; ++k) {
    const double gain = re[k] * n, r = response[k];
    ASSERT_NEAR(im[k] * n, 0.0, 2e-6) << "bin " << k << " is not zero-phase";
    if (r >= 1e-3)
      ASSERT_NEAR(20.0 * std::log10(gain / r), 0.0, 0.01) << "bin " << k << " (" << k * 1000.0 / n << " Hz at 1 ms)";
    else
      ASSERT_NEAR(gain, r, 2e-6) << "bin " << k;
  }
}

// The current traces, headers, every other column of them, data domain and
// undo levels, to show that a refused or cancelled command changed nothing.
struct StoreSnapshot {
  std::vector<std::vector<float>> rows;
  std::vector<int> samples, receivers;
  std::vector<float> sampling;
  int count = 0, maxSamples = 0, domain = 0, snapshots = 0;
  testsupport::StoreBytes columns;
  static StoreSnapshot Take() {
    StoreSnapshot s;
    s.columns = testsupport::StoreBytes::Take();
    s.count = parameter.i_number_of_traces;
    s.maxSamples = parameter.i_max_samples;
    s.domain = parameter.i_data_domain;
    s.snapshots = g_TraceStore.nUndoSnapshots;
    for (int i = 0; i < s.count; ++i) {
      const CHeader& h = g_TraceStore.pHeaders[i];
      s.rows.emplace_back(g_TraceStore.ppData[i], g_TraceStore.ppData[i] + h.i_samples);
      s.samples.push_back(h.i_samples);
      s.receivers.push_back(h.i_receiver);
      s.sampling.push_back(h.f_sampling);
    }
    return s;
  }
  bool operator==(const StoreSnapshot& o) const {
    return rows == o.rows && samples == o.samples && receivers == o.receivers && sampling == o.sampling &&
           count == o.count && maxSamples == o.maxSamples && domain == o.domain && snapshots == o.snapshots &&
           columns == o.columns;
  }
};

class ProcessingTest : public testsupport::ViewHarness {
 protected:
  void SetUp() override {
    g_BandPassSettings = CBandPassSettings{};
    g_interactiveBpf.ResetForNewData();
    OpenView(16, 4096);
  }
  void TearDown() override { DestroyView(); }
  // Reopens the view over a store of another size.
  void Reopen(int traces, int samples) {
    DestroyView();
    OpenView(traces, samples);
  }

  void LoadSignal(int traces, int samples, float dtUs) {
    Load(traces, samples, dtUs, [dtUs](int i, int j) { return (i + 1) * TestSignal(j, dtUs / 1000.0); });
  }
  std::vector<float> Row(int i, int n) const { return {g_TraceStore.ppData[i], g_TraceStore.ppData[i] + n}; }
  // Runs the command and checks that it refused with the message and changed nothing.
  void ExpectRefused(int id, const std::string& message) {
    const StoreSnapshot before = StoreSnapshot::Take();
    ui().messages.clear();
    Run(id);
    EXPECT_TRUE(MessageShown(message)) << id << ": " << message << " / " << ui().LastMessage();
    EXPECT_TRUE(StoreSnapshot::Take() == before) << id << ": " << message;
  }
  // Runs the command and checks that it changed nothing.
  void ExpectUnchanged(int id) {
    const StoreSnapshot before = StoreSnapshot::Take();
    Run(id);
    EXPECT_TRUE(StoreSnapshot::Take() == before) << id;
  }
  // A band-pass dialog answer.
  void AnswerBandPass(float low, float high, float lowSlope, float highSlope, int button = 1) {
    platform::DialogResponse r;
    r.templateId = 151;
    r.texts = {{1006, Text(low)}, {1008, Text(high)}, {1007, Text(lowSlope)}, {1009, Text(highSlope)}};
    r.button = button;
    ui().QueueDialog(r);
  }
  // A dialog answer: edit texts and check/radio values by control id.
  void Answer(int templateId, std::map<int, std::string> texts, std::map<int, int> values = {}, int button = 1) {
    platform::DialogResponse r;
    r.templateId = templateId;
    r.texts = std::move(texts);
    r.values = std::move(values);
    r.button = button;
    ui().QueueDialog(r);
  }
  void AnswerFloat(float value, int button = 1) {
    platform::DialogResponse r;
    r.templateId = 329;
    r.texts = {{1380, Text(value)}};
    r.button = button;
    ui().QueueDialog(r);
  }
  static std::string Text(float v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.9g", v);
    return buffer;
  }
};

}  // namespace processingtest
