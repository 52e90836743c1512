#pragma once
// Helpers of the downhole tests: headers at depths, a fresh downhole table
// for each test, and a synthetic layered borehole.
#include <cmath>
#include <string>
#include <vector>

#include "core/header.h"
#include "downhole/downhole_table.h"
#include "picking/geometry/dlg_downhole_geometry.h"
#include "support/scripted_ui.h"

namespace downholetest {

inline constexpr float kPi = 3.14159265f;

inline CHeader At(float depthM, int component = 1, int samples = 100, float dtUs = 1000.0f) {
  CHeader h;
  h.i_receiver = static_cast<int>(std::lround(depthM * 100.0));
  h.i_component = component;
  h.i_samples = samples;
  h.f_sampling = dtUs;
  return h;
}

// Three layers: 0-5 m at 200 m/s, 5-12 m at 400 m/s, below at 800 m/s.
struct LayeredBorehole {
  float bottoms[3] = {5.0f, 12.0f, 1e9f};
  float velocities[3] = {200.0f, 400.0f, 800.0f};
  // Vertical traveltime (ms) from the surface to depth z.
  float Time(float z) const {
    double t = 0.0, top = 0.0;
    for (int k = 0; k < 3 && z > top; ++k) {
      const double bottom = std::min<double>(bottoms[k], z);
      t += (bottom - top) / velocities[k];
      top = bottoms[k];
    }
    return static_cast<float>(t * 1000.0);
  }
  float VelocityAt(float z) const {
    for (int k = 0; k < 3; ++k)
      if (z < bottoms[k]) return velocities[k];
    return velocities[2];
  }
};

// A table of its own for a test (the view keeps one for the run).
struct FreshTable {
  explicit FreshTable(int capacity = 64) {
    saved = g_pDownholeTable;
    g_pDownholeTable = new CDownholeTable(capacity);
  }
  ~FreshTable() {
    delete g_pDownholeTable;
    g_pDownholeTable = saved;
  }
  CDownholeTable& operator*() const { return *g_pDownholeTable; }
  CDownholeTable* operator->() const { return g_pDownholeTable; }
  CDownholeTable* saved = nullptr;
};

// Answers Make downhole group (folder): the folder, then one receiver
// lowered 1 m per record from 1 m.
inline void AnswerDownholeGroupFolder(platform::ScriptedUi& ui, const std::string& folder) {
  ui.QueueFolder(folder);
  ui.QueueDialog({CDlgDownholeGeometry::IDD,
                  {{CDlgDownholeGeometry::IDC_FIRST_RECEIVER, "1"}, {CDlgDownholeGeometry::IDC_RECEIVER_INCREMENT, "1"}},
                  {{CDlgDownholeGeometry::IDC_MODE_FIRST + 1, 1}},
                  nullptr,
                  platform::IDOK});
}

}  // namespace downholetest
