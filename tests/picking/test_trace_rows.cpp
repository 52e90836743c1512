// Every value kept per trace is a column of the trace store, and every path
// that reorders traces, drops some, puts new ones among them, rebuilds the
// set or takes a step back carries every column: one table of the columns
// the program registers, each given a value of its own on every trace slot,
// against one table of the paths, each run as the user runs it. A column
// this table does not know fails the test: give it a row, and every path is
// checked for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/command_ids.h"
#include "core/kept_file.h"
#include "core/store/trace_columns.h"
#include "core/store/trace_rows.h"
#include "formats/common/dlg_shot_location.h"
#include "formats/common/view_exchange_commands.h"
#include "formats/recorders/recorder_command_ids.h"
#include "formats/strong_motion/strong_motion_data_set.h"
#include "picking/amplitude/amp_read.h"
#include "picking/editing/editing_dialogs.h"
#include "picking/geometry/dlg_geometry_halbrook.h"
#include "picking/geometry/dlg_header_read.h"
#include "picking/picking_command_ids.h"
#include "picking/traveltime/theoretical_traveltime.h"
#include "picking_fixture.h"
#include "processing/analysis/event_detection.h"
#include "processing/processing_command_ids.h"
#include "support/store_state.h"
#include "support/undo_redo_check.h"
#include "support/user_report.h"

namespace trace_rows_tests {

using testsupport::StoreBytes;

constexpr int kTraces = 24;
constexpr int kCapacity = 256;  // the F-K domain of 24 traces has 256 wavenumbers
// Slots behind the traces hold values of no trace (tag kStale + slot).
constexpr int kStale = 500;

int Length(int t) { return 40 + 8 * (t % 3); }
float Sample(int t, int j) { return 1000.0f * (t + 1) + j; }

class TraceRowsTest;
using Stamp = std::function<void(TraceRowsTest&, int slot, int tag)>;

class TraceRowsTest : public pickingtest::PickingTest {
 public:
  using PickingTest::Answer;
  using PickingTest::WriteText;

  void SetUp() override {
    OpenView(kCapacity, 256);
  }

  // 24 traces 1 m apart, trace t of Length(t) samples Sample(t, j), read in
  // as a record; the event detector made as the user makes it.
  void LoadRecord() {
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
      for (int j = 0; j < Length(t); ++j) g_TraceStore.ppData[t][j] = Sample(t, j);
    }
    // Waveforms, as the file's tag says.
    parameter.i_data_kind = kDataWaveform;
    parameter.i_data_domain = kDomainTime;
    parameter.i_display_variant = 0;
    view->ReplaceRecordShown([&] { view->InstallReadTraces(kTraces, headers.data()); });
    g_TraceStore.nUndoSnapshots = 0;
    g_TraceStore.bRedoAvailable = 0;
    if (!view->m_pEventDetection) {
      Answer(CDlgEventDetectionParameters::IDD, {}, {}, platform::IDCANCEL);
      Run(ID_DETECT_EVENTS);
    }
  }

  // Every slot of every column takes a value of its own: the slot of trace
  // t one naming t, the slots behind the traces one naming no trace.
  void StampEveryColumn(const std::set<int>& selected);

  // The values of one column's entry.
  static std::string Entry(const CTraceColumn& column, int i) {
    std::string bytes;
    column.AppendValues(bytes, i, i + 1);
    return bytes;
  }
  static const CTraceColumn* Column(const std::string& name) {
    for (const CTraceColumn* c : TraceColumns())
      if (c->Name() == name) return c;
    return nullptr;
  }
  // The trace of the record that row i holds (its samples, or for a set
  // whose samples were made anew its latitude, tell), or -1.
  int Origin(int i) const {
    const float v = S(i, 0);
    const int t = static_cast<int>(v / 1000.0f) - 1;
    if (v >= 1000.0f && t < kTraces && v == Sample(t, 0) && S(i, 1) == Sample(t, 1)) return t;
    const float latitude = g_TraceStore.pHeadersXY[i].f_latitude;
    const int u = static_cast<int>(latitude) - 30;
    return latitude == 30.0f + u && u >= 0 && u < kTraces ? u : -1;
  }

  void ConfirmShotLocation() { Answer(CDlgShotLocation::IDD, {{CDlgShotLocation::IDC_SOURCE_LOCATION, "3"}}); }
  // Four traces at 0.5, 1.5, 2.5 and 3.5 m with samples below zero.
  void WriteAppended(const std::string& path, bool eightHeader) {
    std::vector<std::vector<float>> data(4, std::vector<float>(40));
    std::vector<float*> rows;
    std::vector<CHeader> h(4);
    for (int k = 0; k < 4; ++k) {
      for (int j = 0; j < 40; ++j) data[k][j] = -100.0f * (k + 1) - j;
      rows.push_back(data[k].data());
      h[k].i_channel = k + 1;
      h[k].i_receiver = 50 + 100 * k;
      h[k].i_source = 300;
      h[k].i_component = 1;
      h[k].f_sampling = 1000.0f;
      h[k].i_samples = 40;
    }
    CSeg2File writer;
    const int written = eightHeader ? writer.Write8hdFile(path, rows.data(), h.data(), 4, UserReport())
                                    : writer.WriteSeg2File(path, rows.data(), h.data(), 4, UserReport());
    ASSERT_EQ(written, 1) << path;
  }
  // A key file giving channel k (1-based) the receiver (24 - k) m, without
  // channel 2, chosen in the next file dialog.
  void QueueReversingKeyFile() {
    std::string text;
    for (int k = 1; k <= kTraces; ++k)
      if (k != 2) text += std::to_string(k) + " " + std::to_string(100 * (kTraces - k)) + "\n";
    WriteText("key.txt", text);
    ui().QueueFile(File("key.txt"));
  }
};

// How each column is given the value that names a tag; tag -1 is the value
// of a new trace.
struct Probe {
  const char* column;
  Stamp stamp;
};

float Tagged(int tag, float base, float none) { return tag < 0 ? none : base + static_cast<float>(tag); }

template <class Member>
Stamp ViewList(Member member, float base, float none = 0.0f) {
  return [member, base, none](TraceRowsTest& f, int slot, int tag) {
    auto& list = member(*f.view);
    if (list.size() < static_cast<std::size_t>(kCapacity)) list.resize(kCapacity, none);
    list[static_cast<std::size_t>(slot)] = Tagged(tag, base, none);
  };
}

const std::vector<Probe>& Probes() {
  static const std::vector<Probe> probes = {
      {"imaginary parts",
       [](TraceRowsTest&, int slot, int tag) {
         if (parameter.i_data_domain < kDomainFk) return;
         for (int j = 0; j < TraceRowLength(slot); ++j) g_TraceStore.ppDataStack[slot][j] = Tagged(tag, 7000.0f, 0) + j;
       }},
      {"samples and headers",
       [](TraceRowsTest&, int slot, int tag) {
         // The record's traces are as read; the slots behind them hold samples of no trace.
         if (tag >= kStale)
           for (int j = 0; j < 8; ++j) g_TraceStore.ppData[slot][j] = -7.0f;
         g_TraceStore.pHeaders[slot].i_recorded_channel = tag < 0 ? 0 : 100 + tag;
       }},
      {"coordinates",
       [](TraceRowsTest&, int slot, int tag) {
         g_TraceStore.pHeadersXY[slot] = CHeaderXY();
         if (tag < 0) return;
         g_TraceStore.pHeadersXY[slot].f_latitude = 30.0f + tag;
         g_TraceStore.pHeadersXY[slot].f_longitude = 130.0f + tag;
       }},
      {"maximum amplitude",
       [](TraceRowsTest&, int slot, int tag) {
         parameter.pf_max_amplitude[slot] = tag >= 0 && tag < kTraces ? Sample(tag, Length(tag) - 1) : Tagged(tag, 9.0f, 0);
       }},
      {"imaginary maximum amplitude",
       [](TraceRowsTest&, int slot, int tag) { parameter.pf_max_amplitude_im[slot] = Tagged(tag, 0.5f, 0); }},
      {"display scale", [](TraceRowsTest&, int slot, int tag) { parameter.pf_trace_scale[slot] = Tagged(tag, 1.25f, 1); }},
      {"pick", [](TraceRowsTest&, int slot, int tag) { parameter.pf_pick[slot] = Tagged(tag, 10.0f, kNoPick); }},
      {"pick flag", [](TraceRowsTest&, int slot, int tag) { parameter.pi_pick_flag[slot] = tag < 0 ? 0 : 1 + tag % 3; }},
      {"selection", nullptr},  // the case's choice
      {"strong-motion record",
       [](TraceRowsTest&, int slot, int tag) {
         CStrongMotionDataSet& set = UseStrongMotionDataSet();
         parameter.i_strong_motion = 1;  // the record shown is the set's
         if (set.p_records.size() < static_cast<std::size_t>(kCapacity)) set.p_records.resize(kCapacity);
         set.p_records[static_cast<std::size_t>(slot)].f_time_offset = Tagged(tag, 60.0f, 0);
         set.i_filled_traces = kTraces;
       }},
      {"display gain", ViewList([](CMarlock95View& v) -> auto& { return v.m_pfTraceGain; }, 2.0f)},
      {"other side's monitor trace",
       [](TraceRowsTest& f, int slot, int tag) {
         auto& marks = f.view->m_pbOtherSideMonitor;
         if (marks.size() < static_cast<std::size_t>(kCapacity)) marks.resize(kCapacity, 0);
         marks[static_cast<std::size_t>(slot)] = static_cast<std::uint8_t>(tag < 0 ? 0 : 1 + tag % 200);
       }},
      {"second pick", ViewList([](CMarlock95View& v) -> auto& { return v.m_SecondPicks.time; }, 50.0f, kNoPick)},
      {"time-shift table position",
       ViewList([](CMarlock95View& v) -> auto& { return v.m_pfTimeShiftPosition; }, 0.0f)},
      {"time-shift table shift", ViewList([](CMarlock95View& v) -> auto& { return v.m_pfTimeShiftMs; }, 400.0f)},
      {"flattening position", ViewList([](CMarlock95View& v) -> auto& { return v.m_pfFlattenPosition; }, 0.0f)},
      {"flattening pick", ViewList([](CMarlock95View& v) -> auto& { return v.m_pfFlattenPick; }, 500.0f, kNoPick)},
      {"image value at the pick", ViewList([](CMarlock95View& v) -> auto& { return v.m_pfPickValues; }, 600.0f)},
      {"amplitude reading time",
       ViewList([](CMarlock95View& v) -> auto& { return v.m_AmplitudeReadings->time; }, 100.0f)},
      {"amplitude reading arrival",
       ViewList([](CMarlock95View& v) -> auto& { return v.m_AmplitudeReadings->arrival; }, 200.0f)},
      {"amplitude reading third value",
       ViewList([](CMarlock95View& v) -> auto& { return v.m_AmplitudeReadings->third; }, 300.0f)},
      {"theoretical direct-wave time",
       ViewList([](CMarlock95View& v) -> auto& { return v.m_pTheoreticalTraveltime->times[0]; }, 700.0f)},
      {"theoretical head-wave time",
       ViewList([](CMarlock95View& v) -> auto& { return v.m_pTheoreticalTraveltime->times[1]; }, 800.0f)},
      {"theoretical reflection time",
       ViewList([](CMarlock95View& v) -> auto& { return v.m_pTheoreticalTraveltime->times[2]; }, 900.0f)},
      {"place of the trace in the file of the record shown",
       [](TraceRowsTest&, int slot, int tag) {
         if (g_TraceFilePlace.size() < static_cast<std::size_t>(kCapacity)) g_TraceFilePlace.resize(kCapacity, -1);
         g_TraceFilePlace[static_cast<std::size_t>(slot)] = tag < 0 ? -1 : 40 + tag;
       }},
      {"event count",
       [](TraceRowsTest& f, int slot, int tag) {
         f.view->m_pEventDetection->m_piChannelEvents[static_cast<std::size_t>(slot)] = tag < 0 ? 0 : tag + 1;
       }},
      {"event times",
       [](TraceRowsTest& f, int slot, int tag) {
         auto& times = f.view->m_pEventDetection->m_ppfChannelTimes[static_cast<std::size_t>(slot)];
         times.clear();
         if (tag >= 0) times = {1.0f + tag, 2.0f + tag};
       }},
  };
  return probes;
}

const Probe* FindProbe(const std::string& name) {
  for (const Probe& p : Probes())
    if (name == p.column) return &p;
  return nullptr;
}

void TraceRowsTest::StampEveryColumn(const std::set<int>& selected) {
  for (const Probe& p : Probes()) {
    if (!p.stamp) continue;
    for (int slot = 0; slot < kCapacity; ++slot) p.stamp(*this, slot, slot < kTraces ? slot : kStale + slot);
  }
  for (int slot = 0; slot < kCapacity; ++slot) parameter.pi_selected[slot] = selected.count(slot) ? 1 : 0;
}

TEST_F(TraceRowsTest, EveryColumnTheProgramRegistersIsKnownAndEveryKnownValueIsAColumn) {
  LoadRecord();
  std::set<std::string> registered;
  for (const CTraceColumn* c : TraceColumns()) {
    EXPECT_TRUE(registered.insert(c->Name()).second) << c->Name() << " registered twice";
    EXPECT_NE(FindProbe(c->Name()), nullptr) << "the column \"" << c->Name()
                                             << "\" has no row in this test: give it one, so every path checks it";
  }
  for (const Probe& p : Probes()) EXPECT_EQ(registered.count(p.column), 1u) << p.column << " is not a column";
}

// How a path treats the traces it moves.
struct Case {
  const char* name = "";
  int command = 0;
  // Dialog answers, files and the state the user makes before the command.
  std::function<void(TraceRowsTest&)> prepare = nullptr;
  std::set<int> selected = {2};
  // Traces of the record the set no longer holds, and new traces.
  std::set<int> dropped = {};
  int added = 0;
  // Columns the command gives values of its own (for the traces it keeps,
  // and for the new ones), and columns whose values stay with their rows.
  std::set<std::string> rewritten = {};
  std::set<std::string> newRewritten = {};
  std::set<std::string> stay = {};
  // The sort takes no undo snapshot.
  bool undoable = true;
  // Command 0: the file is opened through File > Open (the document).
  const char* opened = nullptr;
  // A record the command makes: the traces it keeps take their picks along
  // and hold nothing else of the traces before.
  bool made = false;
};

// The samples and headers are each command's own; the tables of receiver
// positions keep a new trace's entry; the strong-motion records are shown
// on no trace once traces of other files join them.
const std::set<std::string> kAlwaysRewritten = {"samples and headers"};
const std::set<std::string> kKeptOnClear = {"time-shift table position", "flattening position"};
const std::set<std::string> kLoadRewritten = {"strong-motion record"};

// The value of a new trace, column by column: what a slot no trace holds
// becomes when it is cleared.
std::map<std::string, std::string> NewTraceValues() {
  const int spare = kCapacity - 1;
  ClearTraceRowValues(spare, spare + 1);
  std::map<std::string, std::string> none;
  for (const CTraceColumn* column : TraceColumns()) none[column->Name()] = TraceRowsTest::Entry(*column, spare);
  return none;
}

TEST_F(TraceRowsTest, EveryPathCarriesEveryColumnWithItsTraceAndUndoRedoGiveEveryColumnBack) {
  const auto appended = [](const char* name, int command, std::function<void(TraceRowsTest&)> prepare,
                            std::set<std::string> rewritten = {}) {
    Case c;
    c.name = name;
    c.command = command;
    c.prepare = std::move(prepare);
    c.added = 4;
    c.rewritten = kLoadRewritten;
    c.rewritten.insert(rewritten.begin(), rewritten.end());
    c.newRewritten = {"maximum amplitude"};
    return c;
  };
  const Case cases[] = {
      {.name = "delete traces", .command = ID_DELETE_TRACES, .selected = {0, 1}, .dropped = {0, 1}},
      {.name = "thinning out",
       .command = ID_TRACE_THINNING_OUT,
       .dropped = {1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23},
       .rewritten = {"display scale"}},
      {.name = "insert trace",
       .command = ID_INSERT_TRACE,
       .prepare = [](TraceRowsTest& f) { f.Answer(CDlgDistance::IDD, {{CDlgDistance::IDC_DISTANCE, "150"}}); },
       .added = 1,
       .rewritten = {"strong-motion record"},
       .newRewritten = {"pick", "pick flag"}},
      {.name = "header grid",
       .command = ID_SHOW_EDIT_HEADERS,
       .prepare =
           [](TraceRowsTest& f) {
             f.Answer(CDlgHeaderRead::IDD, {{CDlgHeaderRead::CellId(1, CDlgHeaderRead::kReceiver), "2350"}});
           },
       .rewritten = {"time-shift table position"}},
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
      {.name = "reversed spread", .command = ID_REVERSE_SPREAD_24, .stay = {"coordinates"}},
      {.name = "memory-recorder key file",
       .command = ID_OPEN_HIOKI_KEY_FILE,
       .prepare =
           [](TraceRowsTest& f) {
             std::string text;
             for (int k = 1; k <= kTraces; ++k)
               if (k != 2) text += std::to_string(k) + " " + std::to_string(100 * (kTraces - k)) + " -100 0 0 1.0\n";
             f.WriteText("hioki.txt", text);
             f.ui().QueueFile(f.File("hioki.txt"));
             f.ConfirmShotLocation();
           },
       .dropped = {1}},
      {.name = "sort by distance",
       .command = ID_SORT_BY_DISTANCE,
       .prepare =
           [](TraceRowsTest&) {
             for (int t = 0; t < kTraces; ++t) g_TraceStore.pHeaders[t].i_receiver = 100 * ((t * 7) % kTraces);
           },
       .undoable = false},
      {.name = "F-K interpolation",
       .command = ID_TRACE_INTERPOLATION_FK,
       .added = kTraces,
       .rewritten = {"maximum amplitude", "imaginary maximum amplitude"},
       .newRewritten = {"pick", "pick flag", "maximum amplitude", "imaginary maximum amplitude"},
       .made = true},
      {.name = "F-X interpolation",
       .command = ID_TRACE_INTERPOLATION_FX_UNALIASED,
       .added = kTraces - 1,
       .rewritten = {"maximum amplitude", "imaginary maximum amplitude"},
       .newRewritten = {"pick", "pick flag", "maximum amplitude", "imaginary maximum amplitude"},
       .made = true},
      appended("SEG-2 file appended", ID_FILE_OPEN_SEG2,
               [](TraceRowsTest& f) {
                 f.WriteAppended(f.File("more.sg2"), false);
                 f.ui().QueueFile(f.File("more.sg2"));
                 f.ui().QueueDialog({174, {}, {{1120, 1}}, nullptr, platform::IDOK});
                 f.ConfirmShotLocation();
               }),
      appended("SEG-2 file appended through File > Open", 0,
               [](TraceRowsTest& f) {
                 f.WriteAppended(f.File("more.sg2"), false);
                 f.ui().QueueDialog({174, {}, {{1120, 1}}, nullptr, platform::IDOK});
                 f.ConfirmShotLocation();
               }),
      appended("selected files appended", ID_APPEND_FILES,
               [](TraceRowsTest& f) {
                 f.WriteAppended(f.File("more.sg2"), false);
                 f.ui().QueueFiles({f.File("more.sg2")});
               }),
      appended("folder appended", ID_APPEND_FOLDER_FILES,
               [](TraceRowsTest& f) {
                 platform::MakeFolders(f.File("more"));
                 f.WriteAppended(f.File("more/more.sg2"), false);
                 f.ui().QueueFolder(f.File("more"));
               }),
      appended("older 8-header file appended", ID_FILE_APPEND_OLD_8HD,
               [](TraceRowsTest& f) {
                 f.WriteAppended(f.File("more.8hd"), true);
                 f.ui().QueueFile(f.File("more.8hd"));
                 f.ConfirmShotLocation();
               },
               {"display scale"}),
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadRecord();
    StampEveryColumn(c.selected);
    if (c.prepare) c.prepare(*this);
    const StoreBytes before = StoreBytes::Take();
    std::map<std::string, std::vector<std::string>> was;
    for (const CTraceColumn* column : TraceColumns())
      for (int t = 0; t < kTraces; ++t) was[column->Name()].push_back(Entry(*column, t));
    if (c.command)
      Run(c.command);
    else
      doc->OnOpenDocument(File("more.sg2"));
    ASSERT_TRUE(ui().dialogErrors.empty()) << ui().dialogErrors.front();
    EXPECT_EQ(ui().PendingDialogs(), 0u);
    ASSERT_EQ(Count(), kTraces - static_cast<int>(c.dropped.size()) + c.added);

    const std::map<std::string, std::string> none = NewTraceValues();
    std::set<int> seen;
    int added = 0;
    for (int i = 0; i < Count(); ++i) {
      SCOPED_TRACE(i);
      const int t = Origin(i);
      if (t >= 0) {
        EXPECT_TRUE(seen.insert(t).second) << "trace " << t << " twice";
        EXPECT_EQ(c.dropped.count(t), 0u) << "trace " << t << " should be gone";
      } else {
        ++added;
      }
      for (const CTraceColumn* column : TraceColumns()) {
        const std::string& name = column->Name();
        if (kAlwaysRewritten.count(name) || (t >= 0 ? c.rewritten : c.newRewritten).count(name)) continue;
        const bool given = name == "pick" || name == "pick flag";
        if ((t < 0 || (c.made && !given)) && !kKeptOnClear.count(name)) {
          EXPECT_EQ(Entry(*column, i), none.at(name)) << name << ": a new trace holds a value of another";
        } else if (t >= 0) {
          EXPECT_EQ(Entry(*column, i), was[name][static_cast<std::size_t>(c.stay.count(name) ? i : t)])
              << name << " of trace " << t << " stayed behind";
        }
      }
    }
    EXPECT_EQ(added, c.added);

    // Undo gives every column of every trace back, Redo the command's result.
    if (!c.undoable) continue;
    const StoreBytes after = StoreBytes::Take();
    ASSERT_TRUE(Enabled(ID_EDIT_UNDO_TRACES));
    Run(ID_EDIT_UNDO_TRACES);
    EXPECT_TRUE(StoreBytes::Take() == before) << "undone";
    ASSERT_TRUE(Enabled(ID_EDIT_REDO_TRACES));
    Run(ID_EDIT_REDO_TRACES);
    EXPECT_TRUE(StoreBytes::Take() == after) << "redone";
    ui().messages.clear();
  }
}

// Reading a file, kept or refused, and a command cancelled half-way: the
// traces in memory keep every column, and a new record starts from new
// traces.
TEST_F(TraceRowsTest, ReadsAndCancelledCommandsKeepOrStartEveryColumn) {
  // A new record: every slot is a new trace's but for what the file gives.
  LoadRecord();
  StampEveryColumn({2});
  const StoreBytes record = StoreBytes::Take();
  WriteAppended(File("other.sg2"), false);
  ui().QueueDialog({174, {}, {{1119, 1}}, nullptr, platform::IDOK});  // File > Open as new data
  ASSERT_TRUE(doc->OnOpenDocument(File("other.sg2")));
  ASSERT_EQ(Count(), 4);
  const std::map<std::string, std::string> none = NewTraceValues();
  const std::set<std::string> given = {"maximum amplitude", "pick", "pick flag",
                                       "place of the trace in the file of the record shown"};  // the read's own
  for (int i = 0; i < kCapacity - 1; ++i) {
    SCOPED_TRACE(i);
    for (const CTraceColumn* column : TraceColumns()) {
      const std::string& name = column->Name();
      if (kAlwaysRewritten.count(name) || kKeptOnClear.count(name) || (i < 4 && given.count(name))) continue;
      EXPECT_EQ(Entry(*column, i), none.at(name)) << name << " of the record before";
    }
  }
  Run(ID_EDIT_UNDO_TRACES);
  EXPECT_TRUE(StoreBytes::Take() == record) << "the record before comes back whole";

  // A refused file changes nothing, nor does an append given up.
  WriteText("broken.sg2", "not a SEG-2 file");
  EXPECT_FALSE(doc->OnOpenDocument(File("broken.sg2")));
  EXPECT_TRUE(StoreBytes::Take() == record) << "refused";
  ui().QueueDialog({174, {}, {{1120, 1}}, nullptr, platform::IDOK});
  Answer(CDlgShotLocation::IDD, {}, {}, platform::IDCANCEL);
  doc->OnOpenDocument(File("other.sg2"));
  EXPECT_EQ(ui().PendingDialogs(), 0u);
  EXPECT_EQ(Count(), kTraces);
  EXPECT_TRUE(StoreBytes::Take() == record) << "append given up";
  ui().messages.clear();

  // A command cancelled half-way gives back the set and both undo levels
  // with every column.
  Select({2});
  Run(ID_DELETE_TRACES);
  const StoreBytes deleted = StoreBytes::Take();
  testsupport::CancellingUi cancelling;
  platform::Ui* previous = platform::SetUi(&cancelling);
  view->m_commands.Execute(ID_AUTO_CORRELATION);
  platform::SetUi(previous);
  EXPECT_TRUE(StoreBytes::Take() == deleted) << "cancelled";
  Run(ID_EDIT_UNDO_TRACES);
  EXPECT_TRUE(StoreBytes::Take() == record) << "undone after the cancel";
}

// Commands that build a new trace set from the old: Undo gives every value
// of every trace back, Redo the new set.
TEST_F(TraceRowsTest, CommandsThatBuildANewSetAreUndoneWithEveryColumn) {
  struct NewSet {
    int command;
    std::function<void(TraceRowsTest&)> prepare;
  } cases[] = {
      {ID_VERTICAL_SUMMATION, [](TraceRowsTest& f) { f.ui().QueueAnswer(platform::IDOK); }},
      {ID_CONNECT_TRACES, nullptr},
      {ID_SUBTRACT_REPEATS, nullptr},
      {ID_TRANSFORM_TO_FK, nullptr},
      {ID_FFT, nullptr},
      {ID_FOURIER_DECOMPOSITION, nullptr},
  };
  for (const NewSet& c : cases) {
    SCOPED_TRACE(c.command);
    LoadRecord();
    StampEveryColumn({3});
    if (c.prepare) c.prepare(*this);
    testsupport::ExpectUndoneAndRedone(*this, c.command);
    // Deleting a trace of the new set and undoing gives it back whole, the
    // imaginary parts of a spectrum too.
    StampEveryColumn({0});
    const StoreBytes made = StoreBytes::Take();
    Run(ID_DELETE_TRACES);
    Run(ID_EDIT_UNDO_TRACES);
    EXPECT_TRUE(StoreBytes::Take() == made);
    ui().messages.clear();
  }
}

}  // namespace trace_rows_tests
