#pragma once
// The program as the imaging tests drive it: the view over a small trace
// store, the scripted user answering the dialogs, and sections made from
// formulas (a diffraction hyperbola, a dipping reflector).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/view_state.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "display/display_state.h"
#include "modelling/finite_difference/acoustic_modelling.h"
#include "modelling/grid/velocity_model.h"
#include "modelling/migration/reverse_time_migration_command.h"
#include "modelling/modelling_command_ids.h"
#include "support/scripted_ui.h"
#include "modelling_test_env.h"
#include "support/store_state.h"

namespace imagingtest {

constexpr double kPi = 3.141592653589793;

// A Ricker wavelet of peak frequency f (Hz) centred on time 0, t in ms.
inline double Ricker(double tMs, double f) {
  const double a = kPi * f * tMs / 1000.0;
  return (1.0 - 2.0 * a * a) * std::exp(-a * a);
}

class ImagingTest : public modellingtest::ModellingTest {
 protected:
  void SetUp() override {
    ResetModelling();
    ModellingTest::SetUp();
  }
  void TearDown() override {
    ModellingTest::TearDown();
    ResetModelling();
  }
  std::pair<int, int> Capacity() const override { return {64, 1024}; }

  // The model and its grids as at start: no model (it lives for the
  // session, the tests share one).
  static void ResetModelling() {
    std::destroy_at(&g_VelocityModel);
    std::construct_at(&g_VelocityModel);
    g_ModelGrids = ModelGrids{};
    g_nContourSource = 0;
    g_nDisplayMode = kDisplayTraces;
  }

  // Installs `traces` traces of `samples` samples every dtMs, receivers
  // dxM apart from x0 (m), the source at sourceX, samples from the formula.
  void Load(int traces, int samples, float dtMs, float dxM, const std::function<float(int, int)>& sample,
            float x0 = 0.0f, float sourceX = 0.0f) {
    std::vector<CHeader> headers(static_cast<std::size_t>(traces));
    for (int i = 0; i < traces; ++i) {
      headers[i].i_channel = i + 1;
      headers[i].i_receiver = static_cast<int>(std::lround((x0 + i * dxM) * 100.0f));
      headers[i].f_receiver = static_cast<float>(headers[i].i_receiver);
      headers[i].i_source = static_cast<int>(std::lround(sourceX * 100.0f));
      headers[i].f_sampling = dtMs * 1000.0f;
      headers[i].i_samples = samples;
      for (int j = 0; j < samples; ++j) g_TraceStore.ppData[i][j] = sample(i, j);
    }
    bool installed = false;
    view->ReplaceRecordShown([&] { installed = view->InstallReadTraces(traces, headers.data()); });
    ASSERT_TRUE(installed);
    g_TraceStore.nUndoSnapshots = 0;
    parameter.i_data_domain = kDomainTime;
    parameter.i_data_kind = kDataWaveform;
  }

  // A zero-offset section of a point diffractor at (xd, zd) m in a medium of
  // v km/s: a Ricker wavelet of f Hz at the two-way time of each trace.
  void LoadDiffraction(int traces, int samples, float dtMs, float dxM, double xd, double zd, double v, double f) {
    Load(traces, samples, dtMs, dxM, [=](int i, int j) {
      const double r = std::hypot(i * dxM - xd, zd);
      return static_cast<float>(Ricker(j * dtMs - 2.0 * r / v, f));
    });
  }
  // A zero-offset section of a plane reflector through depth z0 under x = 0
  // dipping at `dip` degrees (depth growing with x): each trace sees it at
  // twice its perpendicular distance.
  void LoadDippingReflector(int traces, int samples, float dtMs, float dxM, double z0, double dip, double v, double f) {
    const double a = dip * kPi / 180.0;
    Load(traces, samples, dtMs, dxM, [=](int i, int j) {
      const double distance = (z0 + i * dxM * std::tan(a)) * std::cos(a);
      return static_cast<float>(Ricker(j * dtMs - 2.0 * distance / v, f));
    });
  }

  // The trace and sample of the largest |sample| of the current set.
  std::pair<int, int> Peak() const {
    std::pair<int, int> at{0, 0};
    float best = -1.0f;
    for (int i = 0; i < Count(); ++i)
      for (int j = 0; j < H(i).i_samples; ++j)
        if (std::fabs(S(i, j)) > best) {
          best = std::fabs(S(i, j));
          at = {i, j};
        }
    return at;
  }
};

}  // namespace imagingtest
