#pragma once
// The program as the modelling tests drive it: the view over a trace store
// of a given capacity, the scripted user answering the generators' dialogs,
// and a snapshot of the whole store for Cancel tests.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/command_ids.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "modelling/synthetics/synthetic_random.h"
#include "modelling/synthetics/synthetics_command_ids.h"
#include "processing/wavelets/wavelet.h"
#include "processing/wavelets/wavelet.h"
#include "support/store_state.h"
#include "support/view_harness.h"

namespace modellingtest {

class ModellingTest : public testsupport::ViewHarness {
 protected:
  void SetUp() override {
    g_iWavelet = kWaveletRicker;
    OpenView(Capacity().first, Capacity().second);
    // The first run of a test takes the seed 1; tests that run a generator
    // again set the seed they need through "Random seed".
    view->m_SyntheticSeeds.SetNext(kDefaultSyntheticSeed);
  }
  void TearDown() override { DestroyView(); }
  // Traces and samples of the store; a fixture may choose others.
  virtual std::pair<int, int> Capacity() const { return {128, 8192}; }

  // A dialog answer: edit texts and button/radio values by control id.
  void Answer(int templateId, std::map<int, float> texts = {}, std::map<int, int> values = {}, int button = 1) {
    platform::DialogResponse r;
    r.templateId = templateId;
    for (const auto& [id, v] : texts) r.texts[id] = Text(v);
    for (const auto& [id, v] : values) r.values[id] = v;
    r.button = button;
    ui().QueueDialog(r);
  }
  static std::string Text(float v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.9g", v);
    return buffer;
  }

  // "Random seed": the next generator run takes `seed`.
  void SetSeed(int seed) {
    platform::DialogResponse r;
    r.templateId = 296;
    r.texts[1326] = std::to_string(seed);
    r.button = 1;
    ui().QueueDialog(r);
    ASSERT_TRUE(Run(ID_RANDOM_SEED));
  }

  std::vector<float> Row(int i, int n) const { return {g_TraceStore.ppData[i], g_TraceStore.ppData[i] + n}; }
  std::vector<float> Row(int i) const { return Row(i, H(i).i_samples); }
  // Index of the smallest sample of trace i (the peak of an event of
  // negative polarity).
  int ArgMin(int i, int from, int to) const {
    int best = from;
    for (int j = from; j < to; ++j)
      if (S(i, j) < S(i, best)) best = j;
    return best;
  }
};

using testsupport::CancellingUi;
using testsupport::StoreState;

}  // namespace modellingtest
