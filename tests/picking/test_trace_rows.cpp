// Every command that reorders the traces in memory, drops some of them or
// puts new ones among them moves each trace whole: one table of the
// commands, each run as the user runs it, and after each a check of every
// per-trace member of every trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/command_ids.h"
#include "picking/amplitude/amp_read.h"
#include "formats/common/dlg_shot_location.h"
#include "formats/common/view_exchange_commands.h"
#include "formats/recorders/recorder_command_ids.h"
#include "picking/editing/editing_dialogs.h"
#include "picking/geometry/dlg_geometry_halbrook.h"
#include "picking/geometry/dlg_header_read.h"
#include "picking/picking_command_ids.h"
#include "picking_fixture.h"
#include "processing/analysis/event_detection.h"

namespace trace_rows_tests {

constexpr int kTraces = 24;

// What trace t of the record holds before a command, member by member.
int Length(int t) { return 40 + 8 * (t % 3); }
float Sample(int t, int j) { return 1000.0f * (t + 1) + j; }
float Peak(int t) { return Sample(t, Length(t) - 1); }
float Pick(int t) { return 10.0f + t; }
int Flag(int t) { return 1 + t % 3; }
float Scale(int t) { return 1.0f + 0.25f * t; }
float PeakIm(int t) { return 0.5f * t; }
float Latitude(int t) { return 30.0f + t; }
int Recorded(int t) { return 100 + t; }

// How a command treats what it moves.
struct Case {
  const char* name = "";
  int command = 0;
  // Dialog answers, files and the selection the user makes before the command.
  std::function<void(class TraceRowsTest&)> prepare = nullptr;
  // Traces the record loses (deleted, thinned out).
  std::set<int> dropped = {};
  // New traces the command adds (inserted, appended).
  int added = 0;
  // Reverse spread: the positions, coordinates and the other header values
  // stay with their places while the recorded traces change places.
  bool placesStay = false;
  // Thinning out and the older 8-header append: every trace is shown
  // unscaled again.
  bool scalesReset = false;
  // What a new trace is given as its pick: Insert trace gives 0 with flag 3.
  float newPick = kNoPick;
  int newFlag = 0;
  std::vector<int> selected = {2};
};

class TraceRowsTest : public pickingtest::PickingTest {
 public:
  using PickingTest::Answer;
  using PickingTest::WriteText;
  // 24 traces 1 m apart, trace t of Length(t) samples Sample(t, j), and a
  // value of its own in every per-trace member of the store, the parameters
  // and the view.
  void LoadRecord(const std::vector<int>& selected) {
    std::vector<CHeader> headers(kTraces);
    for (int t = 0; t < kTraces; ++t) {
      CHeader& h = headers[static_cast<std::size_t>(t)];
      h.i_channel = t + 1;
      h.i_receiver = 100 * t;
      h.f_receiver = 100.0f * t;
      h.i_source = -100;
      h.i_component = 1;
      h.i_gain = 1;
      h.f_sampling = 1000.0f;
      h.i_samples = Length(t);
      h.i_recorded_channel = Recorded(t);
      for (int j = 0; j < Length(t); ++j) g_TraceStore.ppData[t][j] = Sample(t, j);
    }
    view->InstallReadTraces(kTraces, headers.data());
    g_TraceStore.nUndoSnapshots = 0;
    CAmplitudeReadings& r = *view->m_AmplitudeReadings;
    r.Ensure(g_TraceStore.nMaxTraces);
    view->EnsureTimeShiftTable();
    view->m_pfTraceGain.assign(static_cast<std::size_t>(g_TraceStore.nMaxTraces), 0.0f);
    view->m_pfFlattenPosition.assign(kTraces, 0.0f);
    view->m_pfFlattenPick.assign(kTraces, 0.0f);
    view->m_pfPickValues.assign(static_cast<std::size_t>(g_TraceStore.nMaxTraces), 0.0f);
    events = std::make_shared<CEventDetection>(g_TraceStore.nMaxTraces);
    view->m_pEventDetection = events;
    parameter.ClearSelection();
    for (int t : selected) parameter.pi_selected[t] = 1;
    for (int t = 0; t < kTraces; ++t) {
      const std::size_t k = static_cast<std::size_t>(t);
      parameter.pf_pick[t] = Pick(t);
      parameter.pi_pick_flag[t] = Flag(t);
      parameter.pf_trace_scale[t] = Scale(t);
      parameter.pf_max_amplitude_im[t] = PeakIm(t);
      g_TraceStore.pHeadersXY[t].f_latitude = Latitude(t);
      r.time[k] = 100.0f + t;
      r.arrival[k] = 200.0f + t;
      r.third[k] = 300.0f + t;
      view->m_pfTraceGain[k] = 2.0f + t;
      view->m_pfTimeShiftPosition[k] = static_cast<float>(t);
      view->m_pfTimeShiftMs[k] = 400.0f + t;
      view->m_pfFlattenPosition[k] = static_cast<float>(t);
      view->m_pfFlattenPick[k] = 500.0f + t;
      view->m_pfPickValues[k] = 600.0f + t;
      events->m_piChannelEvents[k] = t + 1;
      events->m_ppfChannelTimes[k] = {700.0f + t};
    }
  }
  // The trace of the record that row i holds (its samples tell), or -1 for
  // a new trace.
  int Origin(int i) const {
    const float v = S(i, 0);
    const int t = static_cast<int>(v / 1000.0f) - 1;
    return v >= 1000.0f && t < kTraces && v == Sample(t, 0) ? t : -1;
  }
  // Four traces at 0.5, 1.5, 2.5 and 3.5 m with samples below zero.
  std::vector<CHeader> AppendedHeaders() const {
    std::vector<CHeader> h(4);
    for (int k = 0; k < 4; ++k) {
      h[k].i_channel = k + 1;
      h[k].i_receiver = 50 + 100 * k;
      h[k].i_source = 300;
      h[k].i_component = 1;
      h[k].f_sampling = 1000.0f;
      h[k].i_samples = 40;
    }
    return h;
  }
  void WriteAppended(const std::string& path, bool eightHeader) {
    std::vector<std::vector<float>> data(4, std::vector<float>(40));
    std::vector<float*> rows;
    for (int k = 0; k < 4; ++k) {
      for (int j = 0; j < 40; ++j) data[k][j] = -100.0f * (k + 1) - j;
      rows.push_back(data[k].data());
    }
    std::vector<CHeader> headers = AppendedHeaders();
    CSeg2File writer;
    const int written = eightHeader ? writer.Write8hdFile(path, rows.data(), headers.data(), 4)
                                    : writer.WriteFloatSeg2File(path, rows.data(), headers.data(), 4);
    ASSERT_EQ(written, 1) << path;
  }
  void ConfirmShotLocation() { Answer(CDlgShotLocation::IDD, {{CDlgShotLocation::IDC_SOURCE_LOCATION, "3"}}); }
  // A key file giving channel k (1-based) the receiver (24 - k) m, without
  // channel 2, chosen in the next file dialog.
  void QueueReversingKeyFile() {
    std::string text;
    for (int k = 1; k <= kTraces; ++k)
      if (k != 2) text += std::to_string(k) + " " + std::to_string(100 * (kTraces - k)) + "\n";
    WriteText("key.txt", text);
    ui().QueueFile(File("key.txt"));
  }

  std::shared_ptr<CEventDetection> events;
};

// Every value the view keeps per trace, as it is.
struct ViewValues {
  std::vector<float> time, arrival, third, gain, shiftPosition, shiftMs, flattenPosition, flattenPick, pickValues;
  std::vector<std::int32_t> marks;
  std::vector<std::vector<float>> markTimes;
  bool operator==(const ViewValues&) const = default;
  static ViewValues Of(const CMarlock95View& v, const CEventDetection& e) {
    const CAmplitudeReadings& r = *v.m_AmplitudeReadings;
    return {r.time,          r.arrival,           r.third,           v.m_pfTraceGain,      v.m_pfTimeShiftPosition,
            v.m_pfTimeShiftMs, v.m_pfFlattenPosition, v.m_pfFlattenPick, v.m_pfPickValues, e.m_piChannelEvents,
            e.m_ppfChannelTimes};
  }
};

TEST_F(TraceRowsTest, EveryCommandThatReordersTracesMovesEveryMemberWithItsTrace) {
  const Case cases[] = {
      {.name = "insert trace",
       .command = ID_INSERT_TRACE,
       .prepare = [](TraceRowsTest& f) { f.Answer(CDlgDistance::IDD, {{CDlgDistance::IDC_DISTANCE, "150"}}); },
       .added = 1,
       .newPick = 0.0f,
       .newFlag = 3},
      {.name = "delete traces", .command = ID_DELETE_TRACES, .dropped = {1, 5}, .selected = {1, 5}},
      {.name = "thinning out",
       .command = ID_TRACE_THINNING_OUT,
       .dropped = {1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23},
       .scalesReset = true},
      {.name = "header grid",
       .command = ID_SHOW_EDIT_HEADERS,
       .prepare =
           [](TraceRowsTest& f) {
             f.Answer(CDlgHeaderRead::IDD, {{CDlgHeaderRead::CellId(1, CDlgHeaderRead::kReceiver), "2350"}});
           }},
      {.name = "channel editor",
       .command = ID_EDIT_SOURCE_RECEIVER_LOCATIONS,
       .prepare =
           [](TraceRowsTest& f) {
             f.QueueReversingKeyFile();
             f.Answer(CDlgGeometryHalbrook::IDD, {}, {}, platform::IDOK,
                      [](platform::CDialog& d) { d.PressButton(CDlgGeometryHalbrook::IDC_OPEN_FILE); });
           },
       .dropped = {1}},
      {.name = "geometry key file",
       .command = ID_OPEN_GEOMETRY_KEY_FILE,
       .prepare =
           [](TraceRowsTest& f) {
             f.QueueReversingKeyFile();
             f.ConfirmShotLocation();
           },
       .dropped = {1}},
      {.name = "reversed spread", .command = ID_REVERSE_SPREAD_24, .placesStay = true},
      {.name = "SEG-2 file appended",
       .command = ID_FILE_OPEN_SEG2,
       .prepare =
           [](TraceRowsTest& f) {
             f.WriteAppended(f.File("more.sg2"), false);
             f.ui().QueueFile(f.File("more.sg2"));
             f.ui().QueueDialog({174, {}, {{1120, 1}}, nullptr, platform::IDOK});
             f.ConfirmShotLocation();
           },
       .added = 4},
      {.name = "selected files appended",
       .command = ID_APPEND_FILES,
       .prepare =
           [](TraceRowsTest& f) {
             f.WriteAppended(f.File("more.sg2"), false);
             f.ui().QueueFiles({f.File("more.sg2")});
           },
       .added = 4},
      {.name = "folder appended",
       .command = ID_APPEND_FOLDER_FILES,
       .prepare =
           [](TraceRowsTest& f) {
             platform::MakeFolders(f.File("more"));
             f.WriteAppended(f.File("more/more.sg2"), false);
             f.ui().QueueFolder(f.File("more"));
           },
       .added = 4},
      {.name = "older 8-header file appended",
       .command = ID_FILE_APPEND_OLD_8HD,
       .prepare =
           [](TraceRowsTest& f) {
             f.WriteAppended(f.File("more.8hd"), true);
             f.ui().QueueFile(f.File("more.8hd"));
             f.ConfirmShotLocation();
           },
       .added = 4,
       .scalesReset = true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadRecord(c.selected);
    if (c.prepare) c.prepare(*this);
    Run(c.command);
    EXPECT_TRUE(ui().dialogErrors.empty()) << ui().dialogErrors.front();
    EXPECT_EQ(ui().PendingDialogs(), 0u);
    ASSERT_EQ(Count(), kTraces - static_cast<int>(c.dropped.size()) + c.added);

    std::set<int> seen;
    int moved = 0, added = 0;
    const CAmplitudeReadings& r = *view->m_AmplitudeReadings;
    for (int i = 0; i < Count(); ++i) {
      SCOPED_TRACE(i);
      const std::size_t k = static_cast<std::size_t>(i);
      const int t = Origin(i);
      if (t < 0) {
        // A new trace has nothing of a trace that was in its row before.
        ++added;
        EXPECT_EQ(parameter.pf_pick[i], c.newPick);
        EXPECT_EQ(parameter.pi_pick_flag[i], c.newFlag);
        EXPECT_EQ(parameter.pi_selected[i], 0);
        EXPECT_EQ(parameter.pf_trace_scale[i], 1.0f);
        EXPECT_EQ(parameter.pf_max_amplitude_im[i], 0.0f);
        EXPECT_EQ(r.time[k], 0.0f);
        EXPECT_EQ(r.arrival[k], 0.0f);
        EXPECT_EQ(r.third[k], 0.0f);
        EXPECT_EQ(view->m_pfTraceGain[k], 0.0f);
        EXPECT_EQ(view->m_pfTimeShiftMs[k], 0.0f);
        EXPECT_EQ(view->m_pfPickValues[k], 0.0f);
        EXPECT_EQ(events->m_piChannelEvents[k], 0);
        EXPECT_TRUE(events->m_ppfChannelTimes[k].empty());
        continue;
      }
      EXPECT_TRUE(seen.insert(t).second) << "trace " << t << " twice";
      EXPECT_EQ(c.dropped.count(t), 0u) << "trace " << t << " should be gone";
      if (t != i) ++moved;
      // All its samples, whatever the set's sample count.
      for (int j = 0; j < Length(t); ++j) ASSERT_EQ(S(i, j), Sample(t, j)) << "sample " << j;
      EXPECT_EQ(parameter.pf_max_amplitude[i], Peak(t));
      EXPECT_EQ(parameter.pf_max_amplitude_im[i], PeakIm(t));
      EXPECT_EQ(parameter.pf_trace_scale[i], c.scalesReset ? 1.0f : Scale(t));
      EXPECT_EQ(parameter.pf_pick[i], Pick(t));
      EXPECT_EQ(parameter.pi_pick_flag[i], Flag(t));
      const bool chosen = std::find(c.selected.begin(), c.selected.end(), t) != c.selected.end();
      EXPECT_EQ(parameter.pi_selected[i], chosen ? 1 : 0);
      const int place = c.placesStay ? i : t;
      EXPECT_EQ(g_TraceStore.pHeadersXY[i].f_latitude, Latitude(place));
      EXPECT_EQ(H(i).i_recorded_channel, Recorded(place));
      EXPECT_EQ(r.time[k], 100.0f + t);
      EXPECT_EQ(r.arrival[k], 200.0f + t);
      EXPECT_EQ(r.third[k], 300.0f + t);
      EXPECT_EQ(view->m_pfTraceGain[k], 2.0f + t);
      // The header grid puts each trace's position into the time-shift table.
      const float position = c.command == ID_SHOW_EDIT_HEADERS ? H(i).i_receiver / 100.0f : static_cast<float>(t);
      EXPECT_EQ(view->m_pfTimeShiftPosition[k], position);
      EXPECT_EQ(view->m_pfTimeShiftMs[k], 400.0f + t);
      EXPECT_EQ(view->m_pfFlattenPosition[k], static_cast<float>(t));
      EXPECT_EQ(view->m_pfFlattenPick[k], 500.0f + t);
      EXPECT_EQ(view->m_pfPickValues[k], 600.0f + t);
      EXPECT_EQ(events->m_piChannelEvents[k], t + 1);
      EXPECT_EQ(events->m_ppfChannelTimes[k], std::vector<float>{700.0f + t});
    }
    EXPECT_EQ(added, c.added);
    EXPECT_GT(moved + added, 0) << "the command did not reorder anything";
    // The traces are in receiver order.
    for (int i = 1; i < Count(); ++i) EXPECT_LE(H(i - 1).i_receiver, H(i).i_receiver) << i;

    // Undo gives every trace back at its place with all its values, those
    // the view keeps too; Redo gives the command's result back whole.
    const ViewValues after = ViewValues::Of(*view, *events);
    ASSERT_TRUE(Enabled(ID_EDIT_UNDO_TRACES));
    Run(ID_EDIT_UNDO_TRACES);
    ASSERT_EQ(Count(), kTraces);
    for (int i = 0; i < kTraces; ++i) {
      SCOPED_TRACE(i);
      const std::size_t k = static_cast<std::size_t>(i);
      ASSERT_EQ(Origin(i), i);
      EXPECT_EQ(parameter.pf_pick[i], Pick(i));
      EXPECT_EQ(parameter.pf_trace_scale[i], Scale(i));
      EXPECT_EQ(r.time[k], 100.0f + i);
      EXPECT_EQ(r.arrival[k], 200.0f + i);
      EXPECT_EQ(r.third[k], 300.0f + i);
      EXPECT_EQ(view->m_pfTraceGain[k], 2.0f + i);
      EXPECT_EQ(view->m_pfTimeShiftPosition[k], static_cast<float>(i));
      EXPECT_EQ(view->m_pfTimeShiftMs[k], 400.0f + i);
      EXPECT_EQ(view->m_pfFlattenPosition[k], static_cast<float>(i));
      EXPECT_EQ(view->m_pfFlattenPick[k], 500.0f + i);
      EXPECT_EQ(view->m_pfPickValues[k], 600.0f + i);
      EXPECT_EQ(events->m_piChannelEvents[k], i + 1);
      EXPECT_EQ(events->m_ppfChannelTimes[k], std::vector<float>{700.0f + i});
    }
    ASSERT_TRUE(Enabled(ID_EDIT_REDO_TRACES));
    Run(ID_EDIT_REDO_TRACES);
    EXPECT_EQ(Count(), kTraces - static_cast<int>(c.dropped.size()) + c.added);
    EXPECT_TRUE(ViewValues::Of(*view, *events) == after);
  }
}

}  // namespace trace_rows_tests
