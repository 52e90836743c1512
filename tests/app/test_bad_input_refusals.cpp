// Damaged and special input files, through the commands that read them: a
// FIFO or a folder in the place of a pick, first-arrival, geometry-key,
// time-shift, phase-velocity (.rst) or traveltime file; a recorder CSV file
// with an absurd channel count or values that are not numbers; a
// trace-table document (.m95) with a damaged samples flag or cut short; a
// recorder file (.mtn) without a usable sample-interval code. Each is
// refused with a message naming the problem, and nothing in memory
// changes: traces, both undo levels, picks, the pick data set, the mouse
// mode.
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "app/command_ids.h"
#include "app/test_view_env.h"
#include "filelist/commands/filelist_command_ids.h"
#include "filelist/table/trace_table_document.h"
#include "filelist/filelist_fixture.h"
#include "support/oska_file_maker.h"
#include "modelling/synthetics/synthetics_command_ids.h"
#include "picking/picking_command_ids.h"
#include "platform/paths.h"
#include "support/fifo_in_place.h"
#include "support/store_state.h"
#include "surfacewave/surfacewave_command_ids.h"

using namespace viewtest;

namespace {

// Everything a refused read could have changed.
struct Memory {
  testsupport::StoreState store;
  std::vector<float> picks;
  std::vector<int> flags;
  std::size_t shots = 0;
  int mouseMode = 0, dataKind = 0, modified = 0;
  static Memory Take() {
    Memory m;
    m.store = testsupport::StoreState::Take();
    for (int i = 0; i < parameter.i_number_of_traces; ++i) {
      m.picks.push_back(parameter.pf_pick[i]);
      m.flags.push_back(parameter.pi_pick_flag[i]);
    }
    m.shots = g_PickDataSet.shots.size();
    m.mouseMode = g_nMouseMode;
    m.dataKind = parameter.i_data_kind;
    m.modified = g_TraceStore.bDataModified;
    return m;
  }
  bool operator==(const Memory& o) const {
    return store == o.store && picks == o.picks && flags == o.flags && shots == o.shots && mouseMode == o.mouseMode &&
           dataKind == o.dataKind && modified == o.modified;
  }
};

std::string CsvFile(const std::string& channels, const std::string& rows) {
  return "Recorder,1\nFrequency,100,Hz\nx\nx\nx\nChannels," + channels + "\nTime,CH1\n" + rows;
}

// A recorder file of ten records of three channels with the given
// sample-interval field (three characters at offset 63).
std::string RecorderFile(const std::string& intervalField) {
  COskaFileSpec spec;
  for (int k = 0; k < 30; ++k) spec.raw.push_back(1000 * k);
  std::string bytes = OskaFileBytes(spec);
  bytes.replace(63, 3, intervalField);
  return bytes;
}

class BadInputTest : public ViewTest {
 protected:
  // A trace-table document of the synthetic line, written by the program.
  std::string TableDocument() {
    ListLine(g_FileList, filelist_test::WriteLine(File("line")), File("line"));
    EXPECT_GE(g_FileList.BuildGeometry(nullptr, 0), 1);
    g_FileList.LoadGatherTraces(nullptr, 0);
    EXPECT_TRUE(SaveTraceTableDocument(File("line.m95")));
    const std::string bytes = testsupport::ReadFileBytes(File("line.m95"));
    filelist_test::ResetGroup(g_FileList);
    return bytes;
  }
  // The offset of the samples flag of the first cell that holds samples.
  static std::size_t FirstSamplesFlag(const std::string& m95) {
    std::int32_t sources = 0, receivers = 0;
    std::memcpy(&sources, m95.data() + 14, 4);
    std::memcpy(&receivers, m95.data() + 18, 4);
    std::size_t at = 22 + 4 * static_cast<std::size_t>(sources + receivers);
    while (at + 40 <= m95.size()) {
      std::int32_t samples = 0, flag = 0;
      std::memcpy(&samples, m95.data() + at + 28, 4);
      std::memcpy(&flag, m95.data() + at + 36, 4);
      if (flag == 1) return at + 36;
      at += 40;
    }
    return 0;
  }
  static void ListLine(CFileList& g, const std::vector<std::string>& names, const std::string& folder) {
    filelist_test::ListLine(g, names, folder);
  }
};

}  // namespace

TEST_F(BadInputTest, DamagedAndSpecialFilesAreRefusedWithAMessageAndChangeNothing) {
  const std::string m95 = TableDocument();
  ASSERT_GT(m95.size(), 1000u);
  std::string damagedFlag = m95;
  const std::size_t flag = FirstSamplesFlag(m95);
  ASSERT_GT(flag, 0u);
  damagedFlag[flag] = 2;

  Shot shot;
  shot.Write(File("shot.sg2"));
  OpenNew(File("shot.sg2"));
  ASSERT_EQ(Count(), 12);
  GiveUndoLevelsAndPicks();
  g_nMouseMode = kMouseShotMark;
  const Memory waveforms = Memory::Take();

  enum class Kind { Fifo, Folder, Bytes };
  struct Case {
    const char* what;
    int command;  // 0: File > Open (the document)
    const char* name;
    Kind kind;
    std::string bytes;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"pick file", ID_OPEN_PICK_FILE, "picks.vs", Kind::Fifo, "", "not a regular file"},
      {"pick file", ID_OPEN_PICK_FILE, "picks.vs", Kind::Folder, "", "Is a directory"},
      {"first-arrival file", ID_OPEN_FIRST_ARRIVAL_FILE, "first.txt", Kind::Fifo, "", "not a regular file"},
      {"first-arrival file", ID_OPEN_FIRST_ARRIVAL_FILE, "first.txt", Kind::Folder, "", "Is a directory"},
      {"geometry key file", ID_OPEN_GEOMETRY_KEY_FILE, "key.txt", Kind::Fifo, "", "not a regular file"},
      {"geometry key file", ID_OPEN_GEOMETRY_KEY_FILE, "key.txt", Kind::Folder, "", "Is a directory"},
      {"time-shift file", ID_READ_TIME_SHIFT_FILE, "shift.txt", Kind::Fifo, "", "not a regular file"},
      {"time-shift file", ID_READ_TIME_SHIFT_FILE, "shift.txt", Kind::Folder, "", "Is a directory"},
      {"first-arrival file, empty", ID_OPEN_FIRST_ARRIVAL_FILE, "first.txt", Kind::Bytes, "", "the file is empty"},
      {"time-shift file, empty", ID_READ_TIME_SHIFT_FILE, "shift.txt", Kind::Bytes, "", "the file is empty"},
      {"time-shift file, blank lines", ID_READ_TIME_SHIFT_FILE, "shift.txt", Kind::Bytes, "\n \r\n\t\n",
       "shift.txt: the file is empty"},
      {"geometry key file, empty", ID_OPEN_GEOMETRY_KEY_FILE, "key.txt", Kind::Bytes, "", "the file is empty"},
      {"pick file, empty", ID_OPEN_PICK_FILE, "picks.vs", Kind::Bytes, "", "the file is empty"},
      {".rst file", ID_OPEN_PHASE_VELOCITY_FILE, "curve.rst", Kind::Fifo, "", "not a regular file"},
      {".rst file", ID_OPEN_PHASE_VELOCITY_FILE, "curve.rst", Kind::Folder, "", "Is a directory"},
      {"traveltime file", ID_DELTA_TRACES_FROM_TRAVELTIMES, "times.txt", Kind::Fifo, "", "not a regular file"},
      {"traveltime file", ID_DELTA_TRACES_FROM_TRAVELTIMES, "times.txt", Kind::Folder, "", "Is a directory"},
      {"CSV, absurd channel count", 0, "rec.csv", Kind::Bytes, CsvFile("2147483647", "0,1,2\n1,3,4\n"),
       "Channels,2147483647"},
      {"CSV, NaN", 0, "rec.csv", Kind::Bytes, CsvFile("2", "0,1,2\n1,nan,4\n"), "Data row 2 holds a value that is not"},
      {"CSV, infinity", 0, "rec.csv", Kind::Bytes, CsvFile("2", "0,inf,2\n"), "Data row 1 holds a value that is not"},
      {".m95, samples flag 2", 0, "table.m95", Kind::Bytes, damagedFlag, "damaged"},
      {".m95, cut in the counts", 0, "table.m95", Kind::Bytes, m95.substr(0, 16), "cut short"},
      {".m95, cut in the cells", 0, "table.m95", Kind::Bytes, m95.substr(0, m95.size() - 100), "damaged"},
      {".mtn, interval code 0", 0, "rec1.mtn", Kind::Bytes, RecorderFile("  0"), "sample-interval code"},
      {".mtn, negative interval code", 0, "rec1.mtn", Kind::Bytes, RecorderFile(" -5"), "sample-interval code"},
      {".mtn, interval code text", 0, "rec1.mtn", Kind::Bytes, RecorderFile("abc"), "sample-interval code"},
  };
  for (const Case& c : cases) {
    const std::string path = File(c.name);
    std::filesystem::remove_all(path);
    std::unique_ptr<testsupport::FifoInPlace> fifo;
    if (c.kind == Kind::Fifo) {
      fifo = std::make_unique<testsupport::FifoInPlace>(path);
      ASSERT_TRUE(fifo->Made()) << c.what;
    } else if (c.kind == Kind::Folder) {
      platform::MakeFolders(path);
    } else {
      testsupport::WriteFileBytes(path, c.bytes);
    }
    // The .rst open is enabled while a phase-velocity image is shown.
    parameter.i_data_kind = c.command == ID_OPEN_PHASE_VELOCITY_FILE ? kDataPhaseVelocity : kDataWaveform;
    Memory before = waveforms;
    before.dataKind = parameter.i_data_kind;
    ui().messages.clear();
    EXPECT_EQ(ReadThrough(c.command, path), c.command != 0) << c.what;
    fifo.reset();
    EXPECT_TRUE(MessageShown(c.message)) << c.what << ": " << ui().LastMessage();
    EXPECT_FALSE(MessageShown("has been read") || MessageShown("has beem read")) << c.what;
    EXPECT_EQ(ui().PendingDialogs(), 0u) << c.what;
    EXPECT_TRUE(Memory::Take() == before) << c.what;
  }
  // The group reader names the damaged field too: the next file of a list.
  COskaFileSpec good;
  for (int k = 0; k < 30; ++k) good.raw.push_back(k);
  ASSERT_TRUE(WriteOskaFile(File("list/rec1.mtn"), good));
  testsupport::WriteFileBytes(File("list/rec2.mtn"), RecorderFile("  0"));
  filelist_test::ResetGroup(g_FileList);
  g_FileList.SetCurrentFolder(File("list"));
  ASSERT_EQ(g_FileList.AddNumberedFile("rec1.mtn", 0.0f, 0.0f, 1.0f), 1);
  ASSERT_EQ(g_FileList.AddNumberedFile("rec2.mtn", 0.0f, 0.0f, 1.0f), 2);
  g_FileList.bGroupBrowsing = 1;
  g_FileList.iCurrentFile = 0;
  ui().messages.clear();
  Run(ID_SHOW_NEXT_WAVEFORM_FILE);
  EXPECT_TRUE(MessageShown("rec2.mtn")) << ui().LastMessage();
  EXPECT_TRUE(MessageShown("sample-interval code")) << ui().LastMessage();
  filelist_test::ResetGroup(g_FileList);
}
