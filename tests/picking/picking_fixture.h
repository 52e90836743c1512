#pragma once
// The program as the geometry, editing and time-shift tests drive it: the
// view over a small trace store, records made from formulas, and the
// answers of the scripted user.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "filelist/group/file_list.h"
#include "formats/seg2/seg2_file.h"
#include "picking/common/trace_set.h"
#include "platform/paths.h"
#include "support/scripted_ui.h"
#include "support/store_bytes.h"
#include "support/view_harness.h"
#include "support/user_report.h"

namespace pickingtest {

using testsupport::StoreBytes;

class PickingTest : public testsupport::ViewHarness {
 protected:
  void SetUp() override { OpenView(32, 4096); }
  void TearDown() override { DestroyView(); }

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
    view->ReplaceRecordShown([&] { view->InstallReadTraces(traces, headers.data()); });
    g_TraceStore.nUndoSnapshots = 0;
    g_TraceStore.bRedoAvailable = 0;
    g_TraceStore.bDataModified = 0;
    parameter.i_data_domain = kDomainTime;
    parameter.i_data_kind = kDataWaveform;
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

// The picking fixture with a file group: files written by the program's
// own writers and listed, read back through the group.
class GroupFilesTest : public PickingTest {
 protected:
  void TearDown() override {
    g_FileList.nFiles = 0;
    PickingTest::TearDown();
  }
  // Writes a file of `traces` traces of 16 samples, 1 ms apart (sample j of
  // trace i: 10 i + j + 1) in the format of its extension and adds it to the
  // group with the source at `source` m and receivers 1 m apart from 0.
  void AddFile(const std::string& name, int traces, float source = 0.0f) {
    std::vector<std::vector<float>> data(static_cast<std::size_t>(traces), std::vector<float>(16));
    std::vector<float*> rows;
    std::vector<CHeader> headers(static_cast<std::size_t>(traces));
    for (int i = 0; i < traces; ++i) {
      for (int j = 0; j < 16; ++j) data[i][j] = 10.0f * i + j + 1;
      rows.push_back(data[i].data());
      headers[i].i_channel = i + 1;
      headers[i].i_receiver = 100 * i;
      headers[i].f_sampling = 1000.0f;
      headers[i].i_samples = 16;
    }
    CSeg2File writer;
    const std::string path = File(name);
    const std::string ext = platform::ExtensionOf(path);
    const int written = ext == "8hd"   ? writer.Write8hdFile(path, rows.data(), headers.data(), traces, UserReport())
                        : ext == "org" ? writer.WriteOrgFile(path, rows.data(), headers.data(), traces, UserReport())
                                       : writer.WriteSeg2File(path, rows.data(), headers.data(), traces, UserReport());
    ASSERT_EQ(written, 1) << name;
    const int before = g_FileList.nFiles;
    g_FileList.AddNumberedFile(path, source, 0.0f, 1.0f);
    ASSERT_EQ(g_FileList.nFiles, before + 1) << name;
  }
  // Reads file k of the group: the rows of its traces.
  std::vector<std::vector<float>> GroupRows(int k) {
    std::vector<std::vector<float>> data(32, std::vector<float>(4096));
    std::vector<float*> rows;
    for (auto& d : data) rows.push_back(d.data());
    std::vector<CHeader> headers(32);
    const int n = g_FileList.ReadGroupFile(rows.data(), headers.data(), k);
    data.resize(static_cast<std::size_t>(std::max(n, 0)));
    for (int i = 0; i < static_cast<int>(data.size()); ++i) data[i].resize(static_cast<std::size_t>(headers[i].i_samples));
    return data;
  }
  // Reads file k of the group: the first sample of each trace.
  std::vector<float> FirstSamples(int k) {
    std::vector<float> first;
    for (const auto& row : GroupRows(k)) first.push_back(row.empty() ? 0.0f : row[0]);
    return first;
  }
};

}  // namespace pickingtest
