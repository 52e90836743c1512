// File > Open and the recent-file entries as the user runs them on the
// running program: closing the new/append question opens nothing;
// strong-motion records stay with their traces through the sort; the event
// marks of the record before go whatever kind of data is opened.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/command_ids.h"
#include "app/view.h"
#include "core/globals.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "display/display_hooks.h"
#include "formats/seg2/seg2_file.h"
#include "formats/strong_motion/earthquake_time_correction.h"
#include "formats/strong_motion/strong_motion_data_set.h"
#include "formats/strong_motion/strong_motion_traces.h"
#include "formats/test_strong_motion_support.h"
#include "processing/analysis/event_detection.h"
#include "processing/processing_command_ids.h"
#include "app_harness.h"
#include "support/store_state.h"
#include "support/user_report.h"

using namespace platform;

namespace {

constexpr int kNewFile = 1119;

class FileOpenCommandTest : public apptest::AppHarness {
 protected:
  FileOpenCommandTest() : AppHarness(32, 4096) {}
  std::string File(const std::string& name) const { return home.Path(name); }
  int Count() const { return parameter.i_number_of_traces; }
  const CHeader& H(int i) const { return g_TraceStore.pHeaders[i]; }
  // File > Open of a file; with traces in memory the question answers
  // "New file".
  void OpenNew(const std::string& path) {
    const bool asks = Count() > 0;
    ui().QueueFile(path);
    if (asks) ui().QueueDialog({174, {}, {{kNewFile, 1}}, nullptr, IDOK});
    ASSERT_TRUE(app->OnCommand(ID_FILE_OPEN));
    ASSERT_EQ(ui().PendingDialogs(), 0u);
  }
  // A record of `traces` traces of 3000 samples at 1 ms 1 m apart whose
  // amplitude grows fourfold at 1.5 s; `note` tags its data kind.
  void WriteRecord(const std::string& path, int traces, const std::string& note = std::string()) {
    std::vector<std::vector<float>> data(static_cast<std::size_t>(traces), std::vector<float>(3000));
    std::vector<float*> rows;
    std::vector<CHeader> headers(static_cast<std::size_t>(traces));
    for (int i = 0; i < traces; ++i) {
      for (int j = 0; j < 3000; ++j) data[i][j] = (j % 2 ? 1.0f : -1.0f) * (j >= 1500 ? 4.0f : 1.0f) * (i + 1);
      rows.push_back(data[i].data());
      headers[i].i_channel = i + 1;
      headers[i].i_receiver = 100 * i;
      headers[i].i_component = 1;
      headers[i].f_sampling = 1000.0f;
      headers[i].i_samples = 3000;
    }
    CSeg2File writer;
    ASSERT_EQ(writer.WriteSeg2File(path, rows.data(), headers.data(), traces, UserReport(), {.note = note}), 1);
  }
};

}  // namespace

TEST_F(FileOpenCommandTest, ClosingTheNewOrAppendQuestionOpensNothingAndKeepsTheUndoLevels) {
  WriteRecord(File("a.sg2"), 4);
  WriteRecord(File("b.sg2"), 6);
  ASSERT_TRUE(Start({File("a.sg2")}));
  OpenNew(File("b.sg2"));
  ASSERT_EQ(Count(), 6);
  const std::vector<std::string> recent = app->RecentFiles();
  ASSERT_EQ(recent, (std::vector<std::string>{File("b.sg2"), File("a.sg2")}));
  const testsupport::StoreState before = testsupport::StoreState::Take();
  const std::string title = parameter.cs_data_title;
  // The question closed by its close box (or Esc) after File > Open, and
  // after each recent-file entry.
  struct Path {
    const char* name;
    int command;
  } paths[] = {{"File > Open", ID_FILE_OPEN},
               {"recent file 1", ID_FILE_MRU_FILE1},
               {"recent file 2", ID_FILE_MRU_FILE1 + 1}};
  for (const Path& p : paths) {
    SCOPED_TRACE(p.name);
    const std::size_t messages = ui().messages.size();
    if (p.command == ID_FILE_OPEN) ui().QueueFile(File("a.sg2"));
    ui().QueueDialog(174, IDCANCEL);
    app->OnCommand(p.command);
    EXPECT_EQ(ui().PendingDialogs(), 0u);
    EXPECT_TRUE(testsupport::StoreState::Take() == before);
    EXPECT_EQ(parameter.cs_data_title, title);
    EXPECT_EQ(app->RecentFiles(), recent);
    EXPECT_EQ(ui().messages.size(), messages) << ui().LastMessage();
  }
}

TEST_F(FileOpenCommandTest, StrongMotionTextFilesKeepTheirRecordsOnTheirTracesThroughTheSort) {
  // Stations whose order of opening is not their order north: the sort by
  // receiver position moves the traces, and each record goes along.
  ASSERT_TRUE(Start());
  CorollaryOrigin().iCorollary = 8;
  const double latitudes[] = {37.2, 36.9, 37.05};
  for (int s = 0; s < 3; ++s) {
    smtest::KNetFile f;
    f.code = "ST000" + std::to_string(s);
    f.stationLat = latitudes[s];
    f.recordTime = s == 1 ? "2004/10/23 17:56:19" : "2004/10/23 17:56:16";
    f.Write(File("s" + std::to_string(s) + ".NS"));
    OpenNew(File("s" + std::to_string(s) + ".NS"));
  }
  ASSERT_EQ(Count(), 3);
  ASSERT_TRUE(StrongMotionInUse());
  ASSERT_EQ(g_pStrongMotion->FilledTraces(), 3);
  ASSERT_LT(H(0).i_receiver, H(1).i_receiver);
  EXPECT_EQ(StrongMotionStationLabel(0).substr(0, 6), "ST0001");
  for (int t = 0; t < 3; ++t) {
    SCOPED_TRACE(t);
    const CStrongGroundMotionTraceHeader& record = *g_pStrongMotion->Record(t);
    CHeader own;
    CStrongMotionDataSet::ToHeader(record, own, g_pStrongMotion->i_offset_mode);
    EXPECT_EQ(own.i_receiver, H(t).i_receiver);
    EXPECT_EQ(StrongMotionTimeOffset(t), record.f_time_offset);
    EXPECT_EQ(StrongMotionTraceInAngleWindow(t), g_pStrongMotion->IsInAngleWindow(t) == 1);
  }
}

TEST_F(FileOpenCommandTest, AStrongMotionFileReadAfterAnotherRecordStartsASetOfItsOwn) {
  // A run starts with no set; component files opened one after the other
  // gather their stations into one set, until another record is shown: the
  // next component file starts a set of its own, and Undo brings each
  // record back with its own set.
  ASSERT_TRUE(Start());
  EXPECT_EQ(g_pStrongMotion->StationCount(), 0);
  CorollaryOrigin().iCorollary = 8;
  for (int s = 0; s < 3; ++s) {
    smtest::KNetFile f;
    f.code = "ST000" + std::to_string(s);
    f.Write(File("s" + std::to_string(s) + ".NS"));
  }
  WriteRecord(File("shot.sg2"), 4);
  for (const char* name : {"s0.NS", "s1.NS", "shot.sg2", "s2.NS"}) OpenNew(File(name));
  ASSERT_EQ(Count(), 1);
  ASSERT_TRUE(StrongMotionInUse());
  EXPECT_EQ(g_pStrongMotion->StationCount(), 1);
  EXPECT_EQ(StrongMotionStationLabel(0).substr(0, 6), "ST0002");
  ASSERT_TRUE(app->OnCommand(ID_EDIT_UNDO_TRACES));
  ASSERT_EQ(Count(), 4);
  EXPECT_FALSE(StrongMotionInUse());
  ASSERT_TRUE(app->OnCommand(ID_EDIT_UNDO_TRACES));
  ASSERT_EQ(Count(), 2);
  ASSERT_TRUE(StrongMotionInUse());
  EXPECT_EQ(g_pStrongMotion->StationCount(), 2);
}

TEST_F(FileOpenCommandTest, OpeningAnyKindOfDataClearsTheEventMarksOfTheRecordBefore) {
  WriteRecord(File("shot.sg2"), 4);
  struct Kind {
    const char* note;
    int kind;
  } kinds[] = {{"COHERENCE", 2}, {"PHASEVELOCITY", 1}, {"SPECTRUM", 3}, {"TIMEDOMAIN", 0}};
  for (const Kind& k : kinds) WriteRecord(File(std::string(k.note) + ".sg2"), 4, k.note);
  ASSERT_TRUE(Start({File("shot.sg2")}));
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.note);
    OpenNew(File("shot.sg2"));
    ui().QueueDialog({CDlgEventDetectionParameters::IDD,
                      {{CDlgEventDetectionParameters::IDC_OR_LIST, "0-3"},
                       {CDlgEventDetectionParameters::IDC_WINDOW1, "500"},
                       {CDlgEventDetectionParameters::IDC_WINDOW2, "500"},
                       {CDlgEventDetectionParameters::IDC_RATIO, "3"}},
                      {{CDlgEventDetectionParameters::IDC_OR, 1}},
                      nullptr,
                      IDOK});
    ASSERT_TRUE(app->OnCommand(ID_DETECT_EVENTS));
    float seconds = 0.0f;
    ASSERT_TRUE(g_DisplayHooks.eventTime && g_DisplayHooks.eventTime(0, 0, seconds)) << "marks before the open";
    OpenNew(File(std::string(k.note) + ".sg2"));
    ASSERT_EQ(parameter.i_data_kind, k.kind);
    for (int t = 0; t < Count(); ++t) EXPECT_FALSE(g_DisplayHooks.eventTime(t, 0, seconds)) << t;
  }
}
