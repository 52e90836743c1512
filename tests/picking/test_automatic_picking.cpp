// The automatic first-break picker on records with a known onset.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "app/auto_pick_params.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "picking/automatic/pick_time_automatic.h"
#include "support/temp_home.h"

namespace {

struct MinimaCase {
  std::vector<float> values;  // values[0] unused
  int best, second, third, quality;
};

TEST(AicMinima, AreFoundWhereTheCurveTurns) {
  const std::vector<MinimaCase> cases = {
      // A hand-computed AIC of a step after six quiet samples: the lowest
      // value stands at the last quiet sample, index 6.
      {{0, 9.1f, 7.4f, 5.2f, 3.9f, 2.0f, -4.0f, 6.5f, 8.0f, 9.0f, 9.5f}, 6, 6, 6, 9999},
      {{0, 3, 1, 3, 3, 0, 3, 4}, 5, 2, 2, 0},
      {{0, 90, 10, 90, 50, 90, 80, 90, 95}, 2, 4, 6, 1},
      {{0, 1, 2, 3, 4, 5, 6}, 0, 0, 0, 0},
  };
  for (const MinimaCase& c : cases) {
    int best = -1, second = -1, third = -1, quality = -1;
    FindAicMinima(c.values.data(), static_cast<int>(c.values.size()) - 1, &best, &second, &third, &quality);
    EXPECT_EQ(best, c.best);
    EXPECT_EQ(second, c.second);
    EXPECT_EQ(third, c.third);
    EXPECT_EQ(quality, c.quality);
  }
}

// A deterministic small noise.
struct NoiseSource {
  std::uint32_t state = 12345;
  float Next() {
    state = state * 1664525u + 1013904223u;
    return (static_cast<float>(state >> 8) / 16777216.0f - 0.5f) * 0.02f;
  }
};

class AutomaticPickingTest : public testsupport::TempHomeTest {
 protected:
  static constexpr int kTraces = 24;
  static constexpr int kSamples = 2048;
  static constexpr float kDtMs = 0.25f;

  // Onset sample of trace i: a straight moveout from sample 300.
  static int Onset(int i) { return 300 + 23 * i; }

  void Build(const std::function<float(int)>& afterOnset, const std::function<int(int)>& onset = Onset) {
    rows.assign(kTraces, std::vector<float>(kSamples, 0.0f));
    headers.assign(kTraces, CHeader());
    NoiseSource noise;
    for (int i = 0; i < kTraces; ++i) {
      for (int j = 0; j < kSamples; ++j)
        rows[i][j] = noise.Next() + (j >= onset(i) ? afterOnset(j - onset(i)) : 0.0f);
      headers[i].i_receiver = 200 * i;
      headers[i].i_source = -100;
      headers[i].i_samples = kSamples;
      headers[i].f_sampling = kDtMs * 1000.0f;
    }
  }

  std::vector<float> Pick(CAutoPickParams params, std::vector<std::int32_t>* flagsOut = nullptr) {
    std::vector<float*> pointers;
    for (auto& r : rows) pointers.push_back(r.data());
    std::vector<float> picks(rows.size(), 123.0f);
    std::vector<std::int32_t> flags(rows.size(), 7);
    CPick_time_automatic picker;
    picker.PickAllTraces(pointers.data(), headers.data(), static_cast<int>(rows.size()), kSamples, 0, picks.data(),
                         flags.data(), params);
    if (flagsOut) *flagsOut = flags;
    return picks;
  }

  static CAutoPickParams Params(int bpf, float frequency, int checks) {
    CAutoPickParams p;
    p.PICKBPF = bpf;
    p.PICKFREQENCY = frequency;
    p.PICKNCHECK = checks;
    return p;
  }

  std::vector<std::vector<float>> rows;
  std::vector<CHeader> headers;
};

struct OnsetCase {
  const char* name;
  int bpf;
  float toleranceSamples;
  std::function<float(int)> wavelet;
};

TEST_F(AutomaticPickingTest, PicksTheKnownOnsetWithinTwoSamples) {
  const std::vector<OnsetCase> cases = {
      {"step", 0, 2.0f, [](int) { return 1.0f; }},
      {"damped sine", 0, 2.0f,
       [](int k) { return std::sin(2.0f * 3.14159265f * 100.0f * k * kDtMs / 1000.0f) * std::exp(-k / 80.0f); }},
      {"damped sine, band-passed", 1, 2.0f,
       [](int k) { return std::sin(2.0f * 3.14159265f * 100.0f * k * kDtMs / 1000.0f) * std::exp(-k / 80.0f); }},
  };
  for (const OnsetCase& c : cases) {
    Build(c.wavelet);
    std::vector<std::int32_t> flags;
    const std::vector<float> picks = Pick(Params(c.bpf, 100.0f, 1), &flags);
    for (int i = 0; i < kTraces; ++i) {
      EXPECT_NEAR(picks[i], Onset(i) * kDtMs, c.toleranceSamples * kDtMs) << c.name << " trace " << i;
      EXPECT_EQ(flags[i], 1);
    }
  }
}

// The near traces of a shot: arrivals 10 to 56 samples (2.5 to 14 ms) after
// the start, within the first window of three periods (28 ms at 100 Hz),
// which is the strongest; the noise before each arrival is found with
// shorter windows, and every arrival is picked.
TEST_F(AutomaticPickingTest, ArrivalsWithinTheFirstWindowArePickedFromTheNoiseBeforeThem) {
  const auto nearOnset = [](int i) { return 10 + 2 * i; };
  Build([](int k) { return std::sin(2.0f * 3.14159265f * 70.0f * k * kDtMs / 1000.0f) * std::exp(-k / 60.0f); },
        nearOnset);
  for (int bpf : {0, 1}) {
    const std::vector<float> picks = Pick(Params(bpf, 100.0f, 1));
    for (int i = 0; i < kTraces; ++i)
      EXPECT_NEAR(picks[i], nearOnset(i) * kDtMs, 2 * kDtMs) << "bpf " << bpf << " trace " << i;
  }
}

TEST_F(AutomaticPickingTest, AFrequencyOfZeroActsAsOneHundredHertz) {
  Build([](int k) { return std::sin(0.15f * k) * std::exp(-k / 60.0f); });
  EXPECT_EQ(Pick(Params(1, 0.0f, 1)), Pick(Params(1, 100.0f, 1)));
}

TEST_F(AutomaticPickingTest, QuietAndShortTracesGetNoPick) {
  Build([](int) { return 1.0f; });
  std::fill(rows[3].begin(), rows[3].end(), 0.0f);
  headers[5].i_samples = 20;        // too short for two windows
  headers[6].i_samples = 1 << 20;   // longer than its row: held to the row
  const std::vector<float> picks = Pick(Params(0, 100.0f, 0));
  EXPECT_EQ(picks[3], kNoPick);
  EXPECT_EQ(picks[5], kNoPick);
  EXPECT_NEAR(picks[6], Onset(6) * kDtMs, 2 * kDtMs);
}

}  // namespace
