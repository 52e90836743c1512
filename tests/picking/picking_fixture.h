#pragma once
// The program as the geometry, editing and time-shift tests drive it: the
// view over a small trace store, records made from formulas, and the
// answers of the scripted user.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/header.h"
#include "core/trace_params.h"
#include "core/trace_store.h"
#include "picking/common/trace_set.h"
#include "platform/scripted_ui.h"
#include "support/store_bytes.h"
#include "support/view_harness.h"

namespace pickingtest {

using testsupport::StoreBytes;

class PickingTest : public testsupport::ViewHarness {
 protected:
  void SetUp() override {
    g_iEditedComponent = -1;
    OpenView(32, 4096);
  }
  void TearDown() override {
    g_iEditedComponent = -1;
    DestroyView();
  }

  // Installs `traces` traces of `samples` samples every dtUs microseconds,
  // receivers 1 m apart from 0, source at -1 m, component 1; samples from
  // the function (trace, sample).
  void Load(int traces, int samples, float dtUs, const std::function<float(int, int)>& sample) {
    std::vector<CHeader> headers(static_cast<std::size_t>(traces));
    for (int i = 0; i < traces; ++i) {
      headers[i].i_channel = i + 1;
      headers[i].i_receiver = 100 * i;
      headers[i].f_receiver = 100.0f * i;
      headers[i].i_source = -100;
      headers[i].i_component = 1;
      headers[i].i_gain = 1;
      headers[i].f_sampling = dtUs;
      headers[i].i_samples = samples;
      for (int j = 0; j < samples; ++j) g_TraceStore.ppData[i][j] = sample(i, j);
    }
    view->InstallReadTraces(traces, headers.data());
    g_TraceStore.nUndoSnapshots = 0;
    g_TraceStore.bRedoAvailable = 0;
    g_TraceStore.bDataModified = 0;
    parameter.i_data_domain = 0;
    parameter.i_data_kind = 0;
    parameter.ClearSelection();
  }
  // Trace i holds 1000 i + j at sample j: every sample names its trace.
  void LoadMarked(int traces, int samples = 64, float dtUs = 1000.0f) {
    Load(traces, samples, dtUs, [](int i, int j) { return 1000.0f * i + j; });
  }
  static void Select(std::initializer_list<int> traces) {
    parameter.ClearSelection();
    for (int t : traces) parameter.pi_selected[t] = 1;
  }
  std::vector<float> Row(int i, int n) const { return {g_TraceStore.ppData[i], g_TraceStore.ppData[i] + n}; }
  std::vector<int> Receivers() const {
    std::vector<int> r;
    for (int i = 0; i < Count(); ++i) r.push_back(H(i).i_receiver);
    return r;
  }
  // A dialog answer: edit texts and check/radio values by control id.
  void Answer(int templateId, std::map<int, std::string> texts, std::map<int, int> values = {},
              int button = platform::IDOK, std::function<void(platform::CDialog&)> action = nullptr) {
    platform::DialogResponse r;
    r.templateId = templateId;
    r.texts = std::move(texts);
    r.values = std::move(values);
    r.button = button;
    r.action = std::move(action);
    ui().QueueDialog(r);
  }
  void WriteText(const std::string& name, const std::string& text) {
    std::ofstream(File(name), std::ios::binary) << text;
  }
  std::string ReadText(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
};

}  // namespace pickingtest
