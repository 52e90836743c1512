#pragma once
// Fixtures of the file-list tests: a trace store of a small capacity in a
// temporary home, SEG-2 files written by the program's own writer, and the
// synthetic line of 10 shots into 24 channels whose geometry the gather
// tests check by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "filelist/group/file_list.h"
#include "formats/seg2/seg2_file.h"
#include "platform/paths.h"
#include "support/scripted_ui.h"
#include "platform/text.h"
#include "support/temp_home.h"
#include "support/user_report.h"

namespace filelist_test {

// The synthetic line: shot k (0..9) at 2k m, receivers j (0..23) at 2k + j + 1 m.
constexpr int kShots = 10;
constexpr int kChannels = 24;
constexpr int kSamples = 64;
inline int SourceCm(int k) { return 200 * k; }
inline int ReceiverCm(int k, int j) { return 200 * k + 100 * (j + 1); }
// The first sample of trace (k, j) names it.
inline float Mark(int k, int j) { return static_cast<float>(k * 100 + j); }

// Rows and headers of a given size for reading files and gathers.
struct Buffers {
  Buffers(int traces, int samples)
      : data(static_cast<std::size_t>(traces), std::vector<float>(static_cast<std::size_t>(samples))),
        headers(static_cast<std::size_t>(traces)) {
    for (auto& d : data) rows.push_back(d.data());
  }
  std::vector<std::vector<float>> data;
  std::vector<float*> rows;
  std::vector<CHeader> headers;
};

// Writes a SEG-2 file of n traces: receivers and source as given (cm),
// samples[i] = mark + i / 1000.
inline bool WriteShot(const std::string& path, int source, const std::vector<int>& receivers,
                      const std::vector<float>& marks, int samples = kSamples, float intervalUs = 1000.0f) {
  const int n = static_cast<int>(receivers.size());
  Buffers b(n, samples);
  for (int t = 0; t < n; ++t) {
    CHeader& h = b.headers[static_cast<std::size_t>(t)];
    h.i_channel = t + 1;
    h.i_receiver = receivers[static_cast<std::size_t>(t)];
    h.f_receiver = static_cast<float>(h.i_receiver);
    h.i_source = source;
    h.i_component = 1;
    h.f_sampling = intervalUs;
    h.i_samples = samples;
    for (int i = 0; i < samples; ++i) b.data[t][i] = marks[static_cast<std::size_t>(t)] + i / 1000.0f;
  }
  platform::MakeFolders(platform::FolderOf(path));
  CSeg2File writer;
  return writer.WriteSeg2File(path, b.rows.data(), b.headers.data(), n, UserReport()) == 1;
}

// Writes the synthetic line into folder as shot000.sg2 ... shot009.sg2
// (names made by `name` when given).
inline std::vector<std::string> WriteLine(const std::string& folder,
                                          std::string (*name)(int) = nullptr) {
  std::vector<std::string> names;
  for (int k = 0; k < kShots; ++k) {
    std::vector<int> receivers;
    std::vector<float> marks;
    for (int j = 0; j < kChannels; ++j) {
      receivers.push_back(ReceiverCm(k, j));
      marks.push_back(Mark(k, j));
    }
    const std::string file = name ? name(k) : platform::Format("shot%03d.sg2", k);
    EXPECT_TRUE(WriteShot(platform::JoinPath(folder, file), SourceCm(k), receivers, marks)) << file;
    names.push_back(file);
  }
  return names;
}

// Puts a group back to the state of a fresh one (the list and its records,
// the table and the settings the tests change).
inline void ResetGroup(CFileList& g) {
  g.FreeTraceTable();
  g.ForgetTableBeforeOpen();
  // Records at and above nFiles keep what they held for list readers: a
  // fresh group has none of an earlier test's.
  for (int i = 0; g.FindRecord(i); ++i) g.Record(i) = CGroupFileRecord();
  g.nFiles = 0;
  g.iCurrentFile = 1;
  g.iCurrentFileType = kFileSeg2;
  g.processing_mode = kGeneralProcessing;
  g.n_source_component = 1;
  g.bTracesLoaded = g.bGeometryBuilt = g.bCmpNaming = g.bCoherenceData = g.bGroupBrowsing = 0;
  g.nTableTraces = g.nLoadedTraces = 0;
  g.ClearReceiverComponents();
  for (int r = 0; r < CFileGroup::kFileTypes; ++r) g.apply_source_position[r] = g.apply_receiver_position[r] = 0;
  g.apply_source_position[2] = g.apply_receiver_position[2] = 1;
  g.csCurrentFolder.clear();
}

// Names the records of the line in a group (positions from the files).
inline void ListLine(CFileList& g, const std::vector<std::string>& names, const std::string& folder) {
  ResetGroup(g);
  for (const std::string& n : names) g.AddNumberedFile(n, 0.0f, 0.0f, 1.0f);
  g.apply_source_position[0] = g.apply_receiver_position[0] = 1;
  g.csCurrentFolder = folder;
}

// A temporary home, the scripted user and a trace store of a capacity.
class StoreFixture : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(AllocateTraceStore(256, 256)); }
  void TearDown() override {
    ResetGroup(g_FileList);
    FreeTraceStore();
  }
  std::string File(const std::string& name) const { return home.Path(name); }
  bool MessageShown(const std::string& part) const {
    for (const auto& m : scripted.ui.messages)
      if (m.text.find(part) != std::string::npos) return true;
    return false;
  }
  platform::ScriptedUi& ui() { return scripted.ui; }

  testsupport::TempHome home;
  platform::ScopedScriptedUi scripted;
};

}  // namespace filelist_test
