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
#include "core/trace_store.h"
#include "modelling/synthetics/synthetic_random.h"
#include "modelling/synthetics/synthetics_command_ids.h"
#include "modelling/synthetics/wavelet.h"
#include "support/view_harness.h"

namespace modellingtest {

class ModellingTest : public testsupport::ViewHarness {
 protected:
  void SetUp() override {
    g_iWavelet = kWaveletRicker;
    g_nSyntheticSeed = kDefaultSyntheticSeed;
    OpenView(Capacity().first, Capacity().second);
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

  // Installs `traces` traces of `samples` samples every dtUs microseconds,
  // receivers 1 m apart, samples from the function (trace, sample).
  void Load(int traces, int samples, float dtUs, const std::function<float(int, int)>& sample) {
    std::vector<CHeader> headers(static_cast<std::size_t>(traces));
    for (int i = 0; i < traces; ++i) {
      headers[i].i_channel = i + 1;
      headers[i].i_receiver = 100 * i;
      headers[i].f_sampling = dtUs;
      headers[i].i_samples = samples;
      for (int j = 0; j < samples; ++j) g_TraceStore.ppData[i][j] = sample(i, j);
    }
    view->InstallReadTraces(traces, headers.data());
    g_TraceStore.nUndoSnapshots = 0;
    parameter.i_data_domain = 0;
    parameter.i_data_kind = 0;
    ui().messages.clear();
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

// Everything a command could change: samples, headers, the undo levels that
// Undo can reach, counts. Equal after a Cancel or a refusal.
struct StoreState {
  std::vector<std::vector<float>> rows, undo1, undo2;
  std::vector<CHeader> headers;
  int count = 0, samples = 0, snapshots = 0, domain = 0;
  float maximum = 0.0f, sampling = 0.0f;
  static StoreState Take() {
    StoreState s;
    s.count = parameter.i_number_of_traces;
    s.samples = parameter.i_max_samples;
    s.snapshots = g_TraceStore.nUndoSnapshots;
    s.domain = parameter.i_data_domain;
    s.maximum = parameter.f_max_amplitude;
    s.sampling = parameter.f_sampling_ms;
    for (int i = 0; i < s.count; ++i) {
      const int n = g_TraceStore.pHeaders[i].i_samples;
      s.rows.emplace_back(g_TraceStore.ppData[i], g_TraceStore.ppData[i] + n);
      s.headers.push_back(g_TraceStore.pHeaders[i]);
    }
    for (int i = 0; i < parameterUndo1.i_number_of_traces; ++i)
      s.undo1.emplace_back(g_TraceStore.ppDataUndo1[i],
                           g_TraceStore.ppDataUndo1[i] + g_TraceStore.pHeadersUndo1[i].i_samples);
    for (int i = 0; i < parameterUndo2.i_number_of_traces; ++i)
      s.undo2.emplace_back(g_TraceStore.ppDataUndo2[i],
                           g_TraceStore.ppDataUndo2[i] + g_TraceStore.pHeadersUndo2[i].i_samples);
    return s;
  }
  bool operator==(const StoreState& o) const {
    if (headers.size() != o.headers.size()) return false;
    for (std::size_t i = 0; i < headers.size(); ++i)
      if (headers[i].i_samples != o.headers[i].i_samples || headers[i].f_sampling != o.headers[i].f_sampling ||
          headers[i].i_receiver != o.headers[i].i_receiver)
        return false;
    if (snapshots >= 1 && undo1 != o.undo1) return false;
    if (snapshots >= 2 && undo2 != o.undo2) return false;
    return rows == o.rows && count == o.count && samples == o.samples &&
           snapshots == o.snapshots && domain == o.domain && maximum == o.maximum && sampling == o.sampling;
  }
};

// A scripted user who presses Cancel in the progress window as soon as it
// shows; the clock runs a second per look.
class CancellingUi : public platform::ScriptedUi {
 public:
  std::uint32_t TickCount() override { return m_now += 1000; }
  void PumpMessages() override {
    platform::ScriptedUi::PumpMessages();
    for (platform::CDialog* d : std::vector<platform::CDialog*>(modeless))
      if (d->TemplateId() == 267 && d->HasWindow()) d->PressButton(platform::IDCANCEL);
  }
  std::uint32_t m_now = 0;
};

}  // namespace modellingtest
