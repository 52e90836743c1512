// Opening a file never loses what is in memory: a refused open (a file the
// reader refuses, a trace without a sampling interval, a cancelled append,
// a FIFO) leaves the traces, both undo levels, Redo, the title, the folder
// and the receiver location exactly as they were; nothing of an earlier
// file stays on the traces of a later one; the data kind of a new record.
#include "app/command_ids.h"
#include "app/test_view_env.h"
#include "platform/files/file.h"
#include "platform/paths.h"
#include "support/fifo_in_place.h"
#include "support/user_report.h"

using namespace viewtest;
using platform::IDCANCEL;
using platform::IDOK;

namespace {

class DocumentOpenTest : public ViewTest {
 protected:
  // Writes a shot; with `geo`, every trace has a latitude, a longitude and
  // a recorded channel number; `intervals` overrides the traces' sampling
  // intervals (microseconds) one by one.
  void WriteShot(const std::string& name, const Shot& shot, bool geo = false,
                 const std::vector<float>& intervals = {}) {
    auto headers = shot.Headers();
    auto rows = shot.Rows();
    std::vector<float*> p;
    for (auto& r : rows) p.push_back(r.data());
    std::vector<CHeaderXY> xy(static_cast<std::size_t>(shot.traces));
    for (int i = 0; i < shot.traces; ++i) {
      if (i < static_cast<int>(intervals.size())) headers[i].f_sampling = intervals[i];
      if (geo) {
        xy[i].f_latitude = 35.25f + 0.001f * i;
        xy[i].f_longitude = 139.5f;
        headers[i].i_recorded_channel = 30 + i;
      }
    }
    CSeg2File seg2;
    CRecordInfo info;
    ASSERT_EQ(seg2.WriteSeg2File(File(name), p.data(), headers.data(), shot.traces, UserReport(),
                                 {.coordinates = xy.data(), .note = "TIMEDOMAIN", .info = &info}),
              1);
  }
  // Opens as new data or appended (the shot location then 5 m).
  bool Open(const std::string& name, bool append = false) {
    if (Count() > 0) ui().QueueDialog({174, {}, {{append ? 1120 : 1119, 1}}, nullptr, IDOK});
    if (append) ui().QueueDialog({143, {{1000, "5"}}, {{1106, 1}}, nullptr, IDOK});
    return doc->OnOpenDocument(File(name));
  }
  // A level of the store holds the shot (its count and a few samples).
  static bool Holds(const CHeader* headers, float* const* rows, const CTraceParams& p, const Shot& shot) {
    if (p.i_number_of_traces != shot.traces) return false;
    for (int i = 0; i < shot.traces; ++i) {
      if (headers[i].i_samples != shot.samples) return false;
      for (int j : {0, 17, shot.samples - 1})
        if (rows[i][j] != shot.Sample(i, j)) return false;
    }
    return true;
  }
  static bool CurrentHolds(const Shot& s) { return Holds(g_TraceStore.pHeaders, g_TraceStore.ppData, parameter, s); }
  static bool Undo1Holds(const Shot& s) {
    return Holds(g_TraceStore.pHeadersUndo1, g_TraceStore.ppDataUndo1, parameterUndo1, s);
  }
  static bool Undo2Holds(const Shot& s) {
    return Holds(g_TraceStore.pHeadersUndo2, UndoLevel2Rows(), parameterUndo2, s);
  }
};

Shot MakeShot(int traces, float seed) {
  Shot s;
  s.traces = traces;
  s.seed = seed;
  return s;
}

}  // namespace

TEST_F(DocumentOpenTest, ARefusedOpenLeavesMemoryUndoRedoTitleAndLocationAsTheyWere) {
  const Shot a = MakeShot(12, 1.0f), b = MakeShot(6, 2.0f), c = MakeShot(8, 3.0f);
  WriteShot("a.sg2", a);
  WriteShot("b.sg2", b, true);
  WriteShot("c.sg2", c, true);
  // Trace 5 has no sampling interval and the lowest receiver: the sort
  // makes it the first trace.
  Shot late = MakeShot(12, 4.0f);
  std::vector<float> intervals(12, 250.0f);
  intervals[5] = 0.0f;
  WriteShot("later0.sg2", late, false, intervals);
  {
    std::string bytes = testsupport::ReadFileBytes(File("later0.sg2"));
    testsupport::WriteFileBytes(File("cut.sg2"), bytes.substr(0, bytes.size() / 2));
  }

  // Formats that are opened as new data only.
  testsupport::WriteFileBytes(File("x.mtd"), "only new");
  testsupport::WriteFileBytes(File("x.gaa"), "only new");

  ASSERT_TRUE(Open("a.sg2"));
  ASSERT_TRUE(Open("b.sg2"));
  ASSERT_TRUE(Open("c.sg2"));
  ASSERT_EQ(g_TraceStore.nUndoSnapshots, 2);
  ASSERT_TRUE(Run(ID_EDIT_UNDO_TRACES));  // b in memory, a and c in the levels
  ASSERT_TRUE(CurrentHolds(b));
  ASSERT_EQ(parameter.i_receiver_location_known, 1);
  const double latitude = parameter.d_receiver_latitude, longitude = parameter.d_receiver_longitude;
  const float kept = g_TraceStore.pHeadersXY[7].f_latitude;
  const std::string title = parameter.cs_data_title, path = doc->GetPathName();

  struct Case {
    const char* name;
    bool append;
    int shotLocationAnswer;  // 0: not asked
    const char* message;
  } cases[] = {{"cut.sg2", false, 0, "Cannot read this SEG-2 file"},
               {"later0.sg2", false, 0, "Trace 6: SAMPLE_INTERVAL 0.0 is not a number of seconds between 1e-12 and 1000."},
               {"later0.sg2", true, 0, "Trace 6: SAMPLE_INTERVAL 0.0 is not a number of seconds between 1e-12 and 1000."},
               {"c.sg2", true, IDCANCEL, nullptr},
               {"x.mtd", true, 0, ".mtd files are opened as new data only."},
               {"x.gaa", true, 0, "Accelerometer logs are opened as new data only."}};
  for (const Case& k : cases) {
    ui().messages.clear();
    ui().QueueDialog({174, {}, {{k.append ? 1120 : 1119, 1}}, nullptr, IDOK});
    if (k.shotLocationAnswer) ui().QueueDialog(143, k.shotLocationAnswer);
    EXPECT_FALSE(doc->OnOpenDocument(File(k.name))) << k.name;
    if (k.message)
      EXPECT_TRUE(MessageShown(k.message)) << k.name << ": " << ui().LastMessage();
    else
      EXPECT_TRUE(ui().messages.empty()) << k.name << ": " << ui().LastMessage();
    EXPECT_EQ(ui().PendingDialogs(), 0u) << k.name;
    EXPECT_TRUE(CurrentHolds(b)) << k.name;
    EXPECT_TRUE(Undo1Holds(a)) << k.name;
    EXPECT_TRUE(Undo2Holds(c)) << k.name;
    EXPECT_EQ(g_TraceStore.nUndoSnapshots, 1) << k.name;
    EXPECT_EQ(g_TraceStore.bRedoAvailable, 1) << k.name;
    EXPECT_EQ(parameter.cs_data_title, title) << k.name;
    EXPECT_EQ(doc->GetPathName(), path) << k.name;
    EXPECT_EQ(parameter.i_receiver_location_known, 1) << k.name;
    EXPECT_EQ(parameter.d_receiver_latitude, latitude) << k.name;
    EXPECT_EQ(parameter.d_receiver_longitude, longitude) << k.name;
    EXPECT_EQ(g_TraceStore.pHeadersXY[7].f_latitude, kept) << k.name;
  }
  // Redo and both Undos still walk the same states.
  ASSERT_TRUE(Run(ID_EDIT_REDO_TRACES));
  EXPECT_TRUE(CurrentHolds(c));
  ASSERT_TRUE(Run(ID_EDIT_UNDO_TRACES));
  EXPECT_TRUE(CurrentHolds(b));
  ASSERT_TRUE(Run(ID_EDIT_UNDO_TRACES));
  EXPECT_TRUE(CurrentHolds(a));
  EXPECT_EQ(parameter.i_receiver_location_known, 0) << "the location is the record's: a's file gives none";
  EXPECT_FALSE(Enabled(ID_EDIT_UNDO_TRACES));
}

TEST_F(DocumentOpenTest, AKeptOpenTakesTheSnapshotEveryCommandTakes) {
  const Shot a = MakeShot(12, 1.0f), b = MakeShot(6, 2.0f), c = MakeShot(8, 3.0f);
  WriteShot("a.sg2", a);
  WriteShot("b.sg2", b);
  WriteShot("c.sg2", c);
  ASSERT_TRUE(Open("a.sg2"));
  EXPECT_EQ(g_TraceStore.nUndoSnapshots, 0);  // nothing was in memory
  ASSERT_TRUE(Open("b.sg2"));
  EXPECT_TRUE(CurrentHolds(b));
  EXPECT_TRUE(Undo1Holds(a));
  EXPECT_TRUE(Undo2Holds(a));  // the first snapshot fills both levels
  ASSERT_TRUE(Open("c.sg2"));
  EXPECT_TRUE(Undo1Holds(b));
  EXPECT_TRUE(Undo2Holds(a));
  ASSERT_TRUE(Open("a.sg2", true));  // appended behind c
  ASSERT_EQ(Count(), 20);
  EXPECT_TRUE(Undo1Holds(c));
  EXPECT_TRUE(Undo2Holds(b));
  EXPECT_EQ(g_TraceStore.nUndoSnapshots, 2);
  ASSERT_TRUE(Run(ID_EDIT_UNDO_TRACES));
  EXPECT_TRUE(CurrentHolds(c));
  ASSERT_TRUE(Run(ID_EDIT_UNDO_TRACES));
  EXPECT_TRUE(CurrentHolds(b));
}

TEST_F(DocumentOpenTest, NothingOfAnEarlierFileStaysOnTheTracesOfALaterOne) {
  const Shot geo = MakeShot(12, 1.0f), plain = MakeShot(12, 2.0f);
  WriteShot("geo.sg2", geo, true);
  WriteShot("plain.sg2", plain);
  // Through the document and through File > Open SEG2 file.
  for (bool command : {false, true}) {
    if (command) {
      OpenNew(File("geo.sg2"));
    } else {
      ASSERT_TRUE(Open("geo.sg2"));
      EXPECT_EQ(parameter.i_receiver_location_known, 1);
    }
    ASSERT_EQ(H(3).i_recorded_channel, 33);
    ASSERT_FLOAT_EQ(g_TraceStore.pHeadersXY[3].f_latitude, 35.253f);
    if (command)
      OpenNew(File("plain.sg2"));
    else
      ASSERT_TRUE(Open("plain.sg2"));
    ASSERT_TRUE(CurrentHolds(plain)) << command;
    for (int i = 0; i < 12; ++i) {
      EXPECT_EQ(H(i).i_recorded_channel, 0) << command << " " << i;
      EXPECT_EQ(g_TraceStore.pHeadersXY[i].f_latitude, kNoGeographicPosition) << command << " " << i;
      EXPECT_EQ(g_TraceStore.pHeadersXY[i].f_longitude, kNoGeographicPosition) << command << " " << i;
    }
    EXPECT_EQ(parameter.i_receiver_location_known, 0);
    // Saved, the record carries no position of the other file.
    ASSERT_TRUE(doc->OnSaveDocument(File("saved.sg2")));
    std::vector<CHeader> headers(kTestMaxTraces);
    std::vector<CHeaderXY> xy(kTestMaxTraces);
    CRecordInfo info;
    CSeg2File seg2;
    ASSERT_EQ(seg2.ReadSeg2(File("saved.sg2"), nullptr, headers.data(),
                            {.headersOnly = true, .coordinates = xy.data(), .info = &info}, UserReport()),
              12);
    EXPECT_EQ(headers[3].i_recorded_channel, 0);
    EXPECT_EQ(xy[3].f_latitude, kNoGeographicPosition);
  }
}

TEST_F(DocumentOpenTest, AFifoIsRefusedWithoutWaitingForAWriter) {
  const Shot a = MakeShot(12, 1.0f);
  WriteShot("a.sg2", a);
  ASSERT_TRUE(Open("a.sg2"));
  const std::string pipe = File("pipe.sg2");
  {
    testsupport::FifoInPlace fifo(pipe);
    ASSERT_TRUE(fifo.Made());
    ui().messages.clear();
    EXPECT_FALSE(doc->OnOpenDocument(pipe));
    EXPECT_TRUE(MessageShown("not a regular file")) << ui().LastMessage();
  }
  EXPECT_TRUE(CurrentHolds(a));
  EXPECT_EQ(parameter.cs_data_title, "a.sg2");
}

TEST_F(DocumentOpenTest, ARecordOpenedAfterAPhaseVelocityFileIsWaveformDataAndSavedAsSuch) {
  // A phase-velocity image saved by the program carries its tag.
  const Shot image = MakeShot(12, 1.0f), record = MakeShot(12, 2.0f);
  WriteShot("image.sg2", image);
  WriteShot("record.sg2", record);
  ASSERT_TRUE(Open("image.sg2"));
  parameter.i_data_kind = kDataPhaseVelocity;
  parameter.i_data_domain = kDomainFrequency;
  ASSERT_TRUE(doc->OnSaveDocument(File("pv.sg2")));
  for (const char* kind : {"PHASEVELOCITY", "COHERENCE"}) {
    // The tagged file opens as its kind.
    if (std::string(kind) == "COHERENCE") {
      parameter.i_data_kind = kDataCoherence;
      parameter.i_data_domain = kDomainFk;
      ASSERT_TRUE(doc->OnSaveDocument(File("pv.sg2")));
    }
    ASSERT_TRUE(Open("pv.sg2"));
    ASSERT_EQ(CMarlock95Doc::DataDomainTag(), kind);
    // An ordinary record opened next is waveform data in the time domain.
    ASSERT_TRUE(Open("record.sg2"));
    EXPECT_EQ(parameter.i_data_kind, kDataWaveform) << kind;
    EXPECT_EQ(parameter.i_data_domain, kDomainTime) << kind;
    ASSERT_TRUE(doc->OnSaveDocument(File("saved.sg2")));
    ASSERT_TRUE(Open("saved.sg2"));
    EXPECT_EQ(parameter.i_data_kind, kDataWaveform) << kind;
    EXPECT_EQ(CMarlock95Doc::DataDomainTag(), "TIMEDOMAIN") << kind;
    std::vector<float> row(kTestMaxSamples);
    std::vector<CHeader> headers(kTestMaxTraces);
    std::vector<float*> rows(kTestMaxTraces, row.data());
    std::string note;
    CSeg2File seg2;
    ASSERT_EQ(seg2.ReadSeg2(File("saved.sg2"), rows.data(), headers.data(), {.note = &note}, UserReport()), 12);
    EXPECT_EQ(note, "TIMEDOMAIN") << kind;
  }
  // A name that gives the kind still gives it; appended traces take the
  // kind of the data in memory.
  testsupport::WriteFileBytes(File("spectrum.coh"), testsupport::ReadFileBytes(File("record.sg2")));
  ASSERT_TRUE(Open("spectrum.coh"));
  EXPECT_EQ(parameter.i_data_kind, kDataCoherence);
  ASSERT_TRUE(Open("pv.sg2", true));
  EXPECT_EQ(parameter.i_data_kind, kDataCoherence);
  EXPECT_EQ(Count(), 24);
}
