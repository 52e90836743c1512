#pragma once
// A program as the tests drive it: a temporary home with a small trace
// capacity, the scripted user, the document and its view. SEG-2 fixture
// files are written with the program's own writer.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/document.h"
#include "core/globals.h"
#include "core/settings_section.h"
#include "app/view.h"
#include "app/view_state.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "formats/seg2/seg2_file.h"
#include "picking/pick_data_set.h"
#include "support/scripted_ui.h"
#include "support/temp_home.h"
#include "support/user_report.h"
#include "support/view_harness.h"

namespace viewtest {

inline constexpr int kTestMaxTraces = 64;
inline constexpr int kTestMaxSamples = 1024;

// A shot record: traces with receivers at first + i * spacing metres.
struct Shot {
  int traces = 12;
  int samples = 200;
  float intervalUs = 250.0f;
  float firstReceiver = 0.0f;
  float spacing = 1.0f;
  float source = -1.0f;
  float seed = 1.0f;

  std::vector<CHeader> Headers() const {
    std::vector<CHeader> h(static_cast<std::size_t>(traces));
    for (int i = 0; i < traces; ++i) {
      h[i].i_channel = i + 1;
      h[i].i_receiver = static_cast<int>(std::lround((firstReceiver + i * spacing) * 100.0));
      h[i].i_source = static_cast<int>(std::lround(source * 100.0));
      h[i].i_component = 1;
      h[i].f_sampling = intervalUs;
      h[i].i_samples = samples;
    }
    return h;
  }
  float Sample(int trace, int j) const { return seed * (trace + 1) * 0.01f * static_cast<float>(((j * 37 + trace * 11) % 200) - 100); }
  std::vector<std::vector<float>> Rows() const {
    std::vector<std::vector<float>> r(static_cast<std::size_t>(traces), std::vector<float>(static_cast<std::size_t>(samples)));
    for (int i = 0; i < traces; ++i)
      for (int j = 0; j < samples; ++j) r[i][j] = Sample(i, j);
    return r;
  }
  // Writes the shot as a float SEG-2 file.
  void Write(const std::string& path) const {
    auto headers = Headers();
    auto rows = Rows();
    std::vector<float*> p;
    for (auto& r : rows) p.push_back(r.data());
    CSeg2File seg2;
    ASSERT_EQ(seg2.WriteSeg2File(path, p.data(), headers.data(), traces, UserReport()), 1) << path;
  }
};

// Two undo levels behind the traces in memory (the first sample of trace 1
// differs in each) and a pick with flag 1 on every trace: what a refusal
// must leave as it was.
inline void GiveUndoLevelsAndPicks() {
  SaveUndoSnapshot();
  g_TraceStore.ppData[0][0] = 99.0f;
  SaveUndoSnapshot();
  g_TraceStore.ppData[0][0] = 77.0f;
  for (int i = 0; i < parameter.i_number_of_traces; ++i) {
    parameter.pf_pick[i] = 1.5f * i;
    parameter.pi_pick_flag[i] = 1;
  }
}

class ViewTest : public testsupport::ViewHarness {
 protected:
  void SetUp() override {
    g_bLongUnits = 0;
    OpenView(kTestMaxTraces, kTestMaxSamples);
  }
  void TearDown() override { DestroyView(); }

  // Reads a file the way the user does: File > Open as new data (command 0;
  // true when the file was kept) or a command that asks for the file (true
  // when it is enabled and ran).
  bool ReadThrough(int command, const std::string& path) {
    if (command == 0) {
      ui().QueueDialog({174, {}, {{1119, 1}}, nullptr, platform::IDOK});  // as new data
      return doc->OnOpenDocument(path);
    }
    if (!Enabled(command)) return false;
    ui().QueueFile(path);
    return Run(command);
  }

  // Opens a file as new data through File > Open SEG2 file.
  void OpenNew(const std::string& path) {
    const bool had = Count() > 0;
    ui().QueueFile(path);
    if (had) ui().QueueDialog({174, {}, {{1119, 1}}, nullptr, platform::IDOK});
    Run(32771);
  }
};

}  // namespace viewtest
