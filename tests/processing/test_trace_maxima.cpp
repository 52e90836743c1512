// The maxima the painter and the scales read stay those of the traces after
// every command that changes samples: each trace's largest magnitude, and
// the largest of them overall (also for the imaginary rows of a spectrum).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "app/command_ids.h"
#include "core/header.h"
#include "core/store/trace_maxima.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "platform/ui.h"
#include "processing/processing_command_ids.h"
#include "test_processing_env.h"

using processingtest::ProcessingTest;

namespace {

// The largest magnitude of row[0 .. n - 1], the plain way.
float Largest(const float* row, int n) {
  float m = 0.0f;
  for (int j = 0; j < n; ++j) m = std::max(m, std::fabs(row[j]));
  return m;
}

// Every trace's maximum and the overall one against the rows themselves,
// each over its header's sample count.
void ExpectMaximaOfTheTraces(bool imaginary) {
  const CTraceStore& s = g_TraceStore;
  float overall = 0.0f, overallIm = 0.0f;
  for (int i = 0; i < parameter.i_number_of_traces; ++i) {
    const int n = s.pHeaders[i].i_samples;
    const float peak = Largest(s.ppData[i], n);
    EXPECT_FLOAT_EQ(parameter.pf_max_amplitude[i], peak) << "trace " << i;
    overall = std::max(overall, peak);
    if (!imaginary) continue;
    const float peakIm = Largest(s.ppDataStack[i], n);
    EXPECT_FLOAT_EQ(parameter.pf_max_amplitude_im[i], peakIm) << "imaginary trace " << i;
    overallIm = std::max(overallIm, peakIm);
  }
  EXPECT_FLOAT_EQ(parameter.f_max_amplitude, overall);
  if (imaginary) {
    EXPECT_FLOAT_EQ(parameter.f_max_amplitude_im, overallIm);
  }
}

}  // namespace

TEST_F(ProcessingTest, EveryCommandLeavesTheMaximaOfItsTraces) {
  struct Case {
    const char* name;
    int command;
    std::function<void()> answer;
    bool imaginary;
    float dtUs = 1000.0f;
  };
  const auto none = [] {};
  const Case cases[] = {
      {"band-pass", ID_BPF, [this] { AnswerBandPass(10.0f, 100.0f, 20.0f, 30.0f); }, false},
      {"band-pass by DFT", ID_BPF_DFT, [this] { AnswerBandPass(10.0f, 100.0f, 20.0f, 30.0f); },
       false},
      {"normalise each trace", ID_AMPLITUDE_NORMALIZE_EACH, none, false},
      {"largest sample to one", ID_AMPLITUDE_MAXIMUM_TO_ONE, none, false},
      {"integration in time", ID_INTEGRATION_IN_TIME, none, false},
      // The selected trace alone is differentiated (at a sampling of 1 s
      // its derivative is smaller): it no longer holds the overall maximum.
      {"differential of the selected trace", ID_DIFFERENTIAL,
       [this] {
         parameter.pi_selected[2] = 1;
         ui().QueueAnswer(platform::IDYES);
       },
       false, 1.0e6f},
      {"FFT", ID_FFT, none, true},
      {"power spectrum", ID_POWER_SPECTRUM, none, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Trace 2 holds the largest samples; trace 1 is silent.
    Load(3, 200, c.dtUs, [](int i, int j) { return i == 1 ? 0.0f : (i + 1) * 100.0f * std::sin(j * 0.3f); });
    c.answer();
    ASSERT_TRUE(Run(c.command));
    ExpectMaximaOfTheTraces(c.imaginary);
  }
}

TEST(TraceMaxima, PassOverNaNAndKeepEachRowWithinTheStore) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  float a[] = {1.0f, -3.0f, nan, 2.0f};
  float b[] = {-0.5f, 0.25f, 9.0f, 0.0f};
  const float* rows[] = {a, b};
  float maxima[2] = {-1.0f, -1.0f};
  EXPECT_EQ(MaxAbsAmplitudes(2, maxima, rows, 2), 3.0f);
  EXPECT_EQ(maxima[0], 3.0f);
  EXPECT_EQ(maxima[1], 0.5f);
  EXPECT_EQ(MaxAbsAmplitudes(2, nullptr, rows, 4), 9.0f);
  EXPECT_EQ(MaxAbsAmplitudes(0, maxima, rows, 4), 0.0f);
  EXPECT_EQ(LargestOf(b, 4), 9.0f);
  const float negative[] = {-2.0f, -1.0f};
  EXPECT_EQ(LargestOf(negative, 2), 0.0f) << "a largest value below zero counts as none";
}
