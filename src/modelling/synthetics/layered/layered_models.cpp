// Test records of layered models and noise for the deconvolution and
// filtering commands: a background-noise model (a pulse with three random
// sinusoids per trace), a thin-layer wedge (three sets of ten layers whose
// spikes spread apart from trace to trace) and a ghost model.
#include <cmath>
#include <numbers>
#include <vector>

#include "app/view.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "modelling/synthetics/synthetic_random.h"
#include "modelling/synthetics/synthetic_record.h"
#include "core/commands/marlock95_functions.h"
#include "processing/wavelets/wavelet.h"
#include "processing/wavelets/wavelet.h"

namespace layered_models_detail {

// Stream numbers of the models' random draws.
constexpr std::uint32_t kBackgroundNoiseStream = 103;

// A record of n traces of m samples every dt ms with receivers every metre
// from 1 m: checked, each row made by fill(i, row) under the undo snapshot
// with progress and Cancel, then finished. Returns 1 when it was made.
template <typename Fill>
int MakeMetreSpacedRecord(CMarlock95View* view, int n, int m, float dt, Fill fill) {
  if (!CheckSyntheticRecord(n, m, dt)) return 0;
  if (!MakeSyntheticTraces(view, n, [&](int i) { fill(i, g_TraceStore.ppData[i]); })) return 0;
  for (int i = 0; i < n; ++i) g_TraceStore.pHeaders[i] = SyntheticHeader(i + 1, (i + 1) * 100, 0, dt, m);
  FinishSyntheticRecord(view, n, m, dt, 0.0f, static_cast<float>(n - 1));
  return 1;
}

// Adds value at the sample of tMs when it lies inside the record.
void AddSpike(float* row, int m, double tMs, float dt, float value) {
  const int j = OnsetIndex(tMs, dt, m);
  if (j >= 0) row[j] += value;
}

}  // namespace layered_models_detail

int CMarlock95Functions::MakeBackgroundNoiseModel() {
  using namespace layered_models_detail;
  constexpr int n = 24, m = 1024;
  constexpr float dt = 0.2f;
  const CSyntheticWavelet w(kWaveletRicker, m + 1, 100.0f, dt);
  CSyntheticRandom random = CSyntheticRandom::Stream(m_pView, kBackgroundNoiseStream);
  std::vector<double> r(12 * n);
  for (double& value : r) value = random.Uniform();
  const double twoPi = 2.0 * std::numbers::pi;
  return MakeMetreSpacedRecord(m_pView, n, m, dt, [&](int i, float* row) {
    PutFirstEvent(row, m, w, 400, 1.0f, -10.0f);
    for (int k = 1; k <= 3; ++k) {
      const double a = r[k * i], p = r[2 * k * i], f = 200.0 * r[3 * k * i] + 30.0;
      for (int j = 0; j < m; ++j)
        row[j] += static_cast<float>(10.0 * a * std::sin(twoPi * f * j * dt / 1000.0 + twoPi * p));
    }
  });
}

int CMarlock95Functions::MakeThinLayerModel() {
  using namespace layered_models_detail;
  constexpr int m = 8192;
  constexpr float dt = 0.125f;
  constexpr double kStart[3] = {50.0, 200.0, 500.0};
  const double kSpread[3] = {0.02f, 0.04f, 0.08f};
  return MakeMetreSpacedRecord(m_pView, 501, m, dt, [&](int i, float* row) {
    ClearRow(row, m);
    for (int set = 0; set < 3; ++set)
      for (int layer = 0; layer < 10; ++layer)
        AddSpike(row, m, kStart[set] + kSpread[set] * i * layer, dt, layer % 2 == 0 ? 5.0f : -5.0f);
  });
}

int CMarlock95Functions::MakeDeghostModel() {
  using namespace layered_models_detail;
  constexpr int m = 8192;
  constexpr float dt = 0.125f;
  return MakeMetreSpacedRecord(m_pView, 501, m, dt, [&](int i, float* row) {
    ClearRow(row, m);
    AddSpike(row, m, 50.0, dt, 5.0f);
    AddSpike(row, m, 50.0 + static_cast<double>(0.025f) * i, dt, -5.0f);
  });
}
