// Damaged file lists, trace-table documents and recordings opened through
// the commands a user runs: each is refused with a message that names what
// is wrong, and the traces, their undo levels, the open file list, the
// trace table, the window title and the data title and folder are exactly
// as they were; the view is painted afterwards.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/main_frame.h"
#include "filelist/commands/filelist_command_ids.h"
#include "filelist/dialogs/file_list_dialog.h"
#include "filelist/dialogs/file_list_small_dialogs.h"
#include "filelist/group/file_list.h"
#include "filelist/imports/import_command_ids.h"
#include "filelist/lists/xml_file_list.h"
#include "filelist_fixture.h"
#include "platform/files/file.h"
#include "platform/paths.h"
#include "support/fifo_in_place.h"
#include "support/recording_canvas.h"
#include "support/store_state.h"
#include "support/view_harness.h"

namespace refused_inputs_test {

using filelist_test::kChannels;
using filelist_test::kShots;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

namespace {

// Everything a refused open must leave as it was.
struct Snapshot {
  testsupport::StoreState store;
  std::vector<std::string> files;  // the paths the list reads
  std::string folder;
  int fileType = 0, cmpNaming = 0;
  std::string prefix, extension;
  int sources = 0, receivers = 0, cdps = 0, tableTraces = 0, loaded = 0, browsing = 0, gatherKind = 0, current = 0;
  std::vector<float> gather;  // first samples of a shot gather of the table
  std::string title, dataTitle, dataFolder, documentPath;

  // Take fills the fields that are compared here, so a field added to the struct has to go into
  // both functions, or a refused open could change it and the tests would still pass. The samples
  // are compared exactly: an untouched table has to give the same values on each call, and a NaN
  // among them would make two otherwise equal snapshots differ.
  bool operator==(const Snapshot& o) const {
    return store == o.store && files == o.files && folder == o.folder && fileType == o.fileType &&
           cmpNaming == o.cmpNaming && prefix == o.prefix && extension == o.extension && sources == o.sources &&
           receivers == o.receivers && cdps == o.cdps && tableTraces == o.tableTraces && loaded == o.loaded &&
           browsing == o.browsing && gatherKind == o.gatherKind && current == o.current && gather == o.gather &&
           title == o.title && dataTitle == o.dataTitle && dataFolder == o.dataFolder &&
           documentPath == o.documentPath;
  }
};

// Each test starts from a full working state, reached through the same commands a user runs: an
// open list, its trace table, a saved document and a shown record with an undo level. A test takes
// a Snapshot, tries an open that must fail or be cancelled, takes another and expects them equal.
// With an empty starting state, that comparison could miss data being thrown away.
class RefusedInputTest : public testsupport::ViewHarness {
 protected:
  void SetUp() override {
    // g_FileList is global and outlives a test, so it is reset here and again in TearDown;
    // otherwise the files of one test would show up in the next.
    filelist_test::ResetGroup(g_FileList);
    OpenView(128, 256);
    frame.AttachHost(&frameHost);
    // The window title in a Snapshot is read from frameHost, so the view needs this frame before
    // the commands run. The assertion on a non-empty title further down proves that the connection
    // works.
    view->SetFrame(&frame);
    folder = File("line");
    const std::vector<std::string> names = filelist_test::WriteLine(folder);
    // This local list exists just to write line.xml. g_FileList gets its files through the open
    // command instead, as it would for a user.
    CFileList g;
    filelist_test::ListLine(g, names, folder);
    ASSERT_EQ(CXmlFileList().Write(&g, platform::JoinPath(folder, "line.xml"), nullptr, nullptr), 1);
    // The list open, its table read, saved as a document and browsed.
    ui().QueueFile(platform::JoinPath(folder, "line.xml"));
    ui().QueueDialog(CDlgFileList::IDD);
    Run(ID_OPEN_FILE_LIST);
    ASSERT_EQ(g_FileList.nFiles, kShots);
    ui().QueueAnswer(platform::IDOK);  // "Input waveform data ?"
    Run(ID_SET_UP_GEOMETRY);
    ASSERT_EQ(g_FileList.bTracesLoaded, 1);
    ASSERT_TRUE(doc->OnSaveDocument(File("line.m95")));
    // The bytes of a valid document are kept as the base for the damaged ones: Patched and the
    // cut-off cases each change one thing in them, so the refusal can be tied to that one change.
    document = ReadFileBytes(File("line.m95"));
    Run(ID_SHOW_NEXT_WAVEFORM_FILE);
    ASSERT_EQ(Count(), kChannels);
    // At least one undo level has to exist here, or a refused open that dropped the undo levels
    // would go unnoticed.
    ASSERT_GE(g_TraceStore.nUndoSnapshots, 1);
    ASSERT_FALSE(frameHost.title.empty());
    // The messages of the set-up are dropped so that a test cannot mistake one of them for its
    // refusal.
    ui().messages.clear();
  }
  void TearDown() override {
    // The view lets go of the frame before it is destroyed; the frame is a member of the fixture
    // and lives on until after TearDown.
    view->SetFrame(nullptr);
    DestroyView();
    filelist_test::ResetGroup(g_FileList);
  }
  Snapshot Take() {
    Snapshot s;
    CFileList& g = g_FileList;
    s.store = testsupport::StoreState::Take();
    // Resolved paths are stored instead of bare names, so a change of folder or naming that
    // redirects the list is caught even when the records themselves stay the same.
    for (int i = 0; i < g.nFiles; ++i) s.files.push_back(g.ResolveFilePath(i));
    s.folder = g.CurrentFolder();
    s.fileType = g.iCurrentFileType;
    s.cmpNaming = g.bCmpNaming;
    s.prefix = g.csPrefix[0];
    s.extension = g.csExtension[0];
    s.sources = g.n_souurce;
    s.receivers = g.n_receiver;
    s.cdps = g.nCdp;
    s.tableTraces = g.nTableTraces;
    s.loaded = g.bTracesLoaded;
    s.browsing = g.bGroupBrowsing;
    s.gatherKind = g.iGatherKind;
    s.current = g.iCurrentFile;
    filelist_test::Buffers b(128, 256);
    // Reading a gather back shows that the table still delivers its traces, which the counts alone
    // would not prove. If n is zero or less, gather stays empty and adds nothing to the
    // comparison.
    const int n = g.GetShotGather(b.rows.data(), b.headers.data(), 3);
    for (int i = 0; i < n; ++i) s.gather.push_back(b.data[static_cast<std::size_t>(i)][0]);
    s.title = frameHost.title;
    s.dataTitle = parameter.cs_data_title;
    s.dataFolder = g_csDataFolder;
    s.documentPath = doc->GetPathName();
    return s;
  }
  // The document with four bytes at `at` replaced.
  std::string Patched(std::size_t at, const std::string& four) const {
    std::string bytes = document;
    bytes.replace(at, 4, four);
    return bytes;
  }
  // Gives the four bytes of the value as they lie in memory, in the byte order of the machine,
  // ready for Patched, which replaces exactly four bytes and so keeps the length of the document.
  static std::string Int(std::int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
  static std::string Float(float v) { return std::string(reinterpret_cast<const char*>(&v), 4); }

  CMainFrame frame{nullptr};
  platform::FakeFrameHost frameHost;
  std::string folder, document;
};

// The order matters: the test uses the numeric value as an index into its array of file names, so
// TextList gives bad.txt and OmbrelCsv gives bad.csv. A new kind needs a name at the same position
// and a case in the switch.
enum class Kind { TextList, XmlList, TraceTable, OmbrelCsv };

// The damaged file is written as `bytes` (a path of its own when `place`
// puts something else there: a folder, a FIFO, nothing).
struct Damage {
  Kind kind;
  const char* what;
  std::string bytes;
  const char* message;  // what the refusal names
  // When this is empty, bytes is written to the path. When it is set, it runs instead of the
  // write, so the noFile lambda, which does nothing, leaves the path without a file.
  std::function<void(const std::string&)> place;
};

}  // namespace

TEST_F(RefusedInputTest, DamagedInputsAreRefusedWithAMessageAndChangeNothing) {
  // Byte offsets of the document: counts, positions and the first cell
  // (shot 0, receiver column 0), which holds samples.
  const std::size_t sources = 14, receivers = 18, positions = 22;
  // The positions start at byte 22, after two four-byte counts at 14 and 18. They take 4 bytes for
  // each of the kShots sources and the 42 receivers, and the first cell follows. The 42 is written
  // out by hand and has to follow the line made by the fixture, or the patches below hit the wrong
  // fields.
  const std::size_t cell = 22 + 4 * kShots + 4 * 42;
  const std::size_t delay = cell + 20, sampling = cell + 24, count = cell + 28, samples = cell + 40;
  std::string ombrelHeader;
  for (int i = 0; i < 28; ++i) ombrelHeader += i == 1 ? "StartTime,   24/05/01 12:00:00.050\n" : "header\n";
  const auto noFile = [](const std::string&) {};
  const auto folderInPlace = [](const std::string& path) { platform::MakeFolders(path); };
  // Strings with zero bytes are given an explicit length, since the constructor would otherwise
  // stop at the first zero. "\x7f" stands apart from "ELF" because E is a hexadecimal digit and
  // would be taken into the escape. The NaN sample is patched at samples + 12, three floats of 4
  // bytes in, hence "sample 3" in its message.
  const std::vector<Damage> cases = {
      {Kind::TextList, "missing", "", "No such file", noFile},
      {Kind::TextList, "a folder", "", "Is a directory", folderInPlace},
      {Kind::TextList, "empty", "", "names no file", nullptr},
      {Kind::TextList, "binary", std::string("\x7f" "ELF\x02\x01\x01\0\0\0", 10), "line 1: ?ELF", nullptr},
      {Kind::TextList, "damaged third line", "1 0 0 1 0\n2 0 0 1 0\n3 zero 0 1 0\n",
       "Line 3 of bad.txt: \"zero\" is not a number from -10000000 to 10000000.", nullptr},
      {Kind::TextList, "a position that is no number", "1 0 0 1 0\n2 nan 0 1 0\n", "Line 2 of bad.txt: \"nan\" is not a number", nullptr},
      {Kind::XmlList, "no list", "<other/>", "file_list", nullptr},
      {Kind::XmlList, "an empty list", "<line><file_list/></line>", "names no file", nullptr},
      {Kind::XmlList, "cut short", "<line><file_list><file><file_name>a.sg2", "Malformed XML", nullptr},
      {Kind::XmlList, "a folder", "", "Is a directory", folderInPlace},
      {Kind::TraceTable, "source count 2147483647", Patched(sources, Int(2147483647)), "n_souurce = 2147483647",
       nullptr},
      {Kind::TraceTable, "receiver count 2147483647", Patched(receivers, Int(2147483647)),
       "n_receiver = 2147483647", nullptr},
      {Kind::TraceTable, "signature", "MARLOCK96" + document.substr(9), "not a trace-table document", nullptr},
      {Kind::TraceTable, "cut inside the counts", document.substr(0, 16), "cut short", nullptr},
      {Kind::TraceTable, "cut inside the cells", document.substr(0, document.size() - 100), "i_samples = 64",
       nullptr},
      {Kind::TraceTable, "a source position beyond any line", Patched(positions, Int(2000000000)),
       "source position 0 = 2000000000", nullptr},
      {Kind::TraceTable, "a cell's sampling interval NaN", Patched(sampling, Float(std::nanf(""))),
       "(0, 0): f_sampling = nan", nullptr},
      {Kind::TraceTable, "a cell's sampling interval 0", Patched(sampling, Float(0.0f)), "f_sampling = 0", nullptr},
      {Kind::TraceTable, "a cell's sampling interval 3e38", Patched(sampling, Float(3e38f)), "f_sampling = 3e+38",
       nullptr},
      {Kind::TraceTable, "a cell's delay infinite", Patched(delay, Float(INFINITY)), "f_delay = inf", nullptr},
      {Kind::TraceTable, "a cell's sample count 2147483647", Patched(count, Int(2147483647)),
       "i_samples = 2147483647", nullptr},
      {Kind::TraceTable, "a NaN sample", Patched(samples + 12, Float(std::nanf(""))),
       "sample 3 is not a finite number", nullptr},
      {Kind::OmbrelCsv, "first byte 0", std::string("\0StartTime\n", 11) + ombrelHeader, "binary data", nullptr},
      {Kind::OmbrelCsv, "binary without a line end", std::string(70000, '\x81'), "binary data", nullptr},
      {Kind::OmbrelCsv, "no data line", ombrelHeader, "No data line", nullptr},
      {Kind::OmbrelCsv, "a value that is no number", ombrelHeader + "0.00,1,2,3\n0.01,nan,2,3\n",
       "Line 30 of bad.csv: \"nan\" is not a number", nullptr},
  };
  // One snapshot serves all cases, which run one after another on the same state. A case that
  // changes something therefore makes the later ones fail too, so look at the first failure.
  const Snapshot before = Take();
  for (const Damage& c : cases) {
    SCOPED_TRACE(c.what);
    const char* names[] = {"bad.txt", "bad.xml", "bad.m95", "bad.csv"};
    // The index of the case becomes a folder of its own, such as 0/bad.txt and 1/bad.txt, so the
    // folder placed by one case cannot stand in the way of a file written by another. The pointer
    // difference works because c is a reference into cases; with a copy it would be meaningless.
    const std::string path = File(platform::Format("%d/%s", static_cast<int>(&c - cases.data()),
                                                   names[static_cast<int>(c.kind)]));
    // Makes just the parent folder, so in the "missing" case the file itself is what cannot be
    // found.
    platform::MakeFolders(platform::FolderOf(path));
    if (c.place)
      c.place(path);
    else
      WriteFileBytes(path, c.bytes);
    ui().messages.clear();
    switch (c.kind) {
      case Kind::TextList:
        ui().QueueDialog(174);  // a new list
        ui().QueueFile(path);
        ui().QueueDialog({CDlgFileTypeSelect::IDD, {}, {{CDlgFileTypeSelect::IDC_TARVEX, 1}}, nullptr, platform::IDOK});
        // The prefix "other" is answered with OK on purpose: if the refusal did not put the old
        // naming back, it would show in the prefix of the snapshot.
        ui().QueueDialog({CDlgFileName::IDD, {{CDlgFileName::IDC_PREFIX, "other"}}, {}, nullptr, platform::IDOK});
        Run(ID_OPEN_FILE_LIST);
        break;
      case Kind::XmlList:
        ui().QueueDialog(174);
        ui().QueueFile(path);
        Run(ID_OPEN_FILE_LIST);
        break;
      case Kind::TraceTable:
        ui().QueueDialog(174);
        EXPECT_FALSE(doc->OnOpenDocument(path));
        break;
      case Kind::OmbrelCsv:
        ui().QueueFile(path);
        Run(ID_MAKE_OMBREL_FILE_LIST);
        break;
    }
    EXPECT_TRUE(MessageShown(c.message)) << ui().LastMessage();
    EXPECT_EQ(ui().PendingDialogs(), 0u) << "every dialog answered, nothing more asked";
    EXPECT_TRUE(Take() == before);
    platform::RecordingCanvas canvas;
    // Nothing is checked on the canvas; the point is that the view can still be painted from the
    // state left behind.
    view->OnDraw(canvas);
  }
}

// Cancel in "Number of auxiliary channels" of a four-column text list keeps
// the open list with its naming; a document without traces opens nothing.
TEST_F(RefusedInputTest, CancelInTheAuxiliaryCountAndADocumentWithoutTracesChangeNothing) {
  const Snapshot before = Take();
  // There is no fifth column with the auxiliary count, which is what brings up the CDlgNOfAux
  // question cancelled below, after file type and naming were already accepted.
  WriteFileBytes(File("four.txt"), "1 0 0 1\n2 1 0 1\n");
  ui().QueueDialog(174);
  ui().QueueFile(File("four.txt"));
  ui().QueueDialog({CDlgFileTypeSelect::IDD, {}, {{CDlgFileTypeSelect::IDC_TARVEX, 1}}, nullptr, platform::IDOK});
  ui().QueueDialog({CDlgFileName::IDD, {{CDlgFileName::IDC_PREFIX, "other"}}, {}, nullptr, platform::IDOK});
  ui().QueueDialog(CDlgNOfAux::IDD, platform::IDCANCEL);
  Run(ID_OPEN_FILE_LIST);
  EXPECT_EQ(ui().PendingDialogs(), 0u);
  EXPECT_TRUE(Take() == before);

  // Has counts and positions but no cells, so the file is well formed and is refused just for
  // holding no traces.
  CFileList empty;
  empty.n_souurce = 2;
  empty.n_receiver = 3;
  empty.sourcePositions = {0, 100};
  empty.receiverPositions = {0, 50, 100};
  {
    platform::CFile f;
    ASSERT_TRUE(f.Open(File("empty.m95"), platform::CFile::modeCreate | platform::CFile::modeWrite));
    empty.WriteTraceTable(f);
  }
  ui().QueueDialog(174);
  EXPECT_FALSE(doc->OnOpenDocument(File("empty.m95")));
  EXPECT_TRUE(MessageShown("# of sources=2 # of receivers=3 # of traces=0"));
  EXPECT_TRUE(Take() == before);
}

// Traces of a document appended to those in memory, the shot location
// question cancelled: the table in memory is back in place.
TEST_F(RefusedInputTest, ACancelledAppendOfADocumentGivesTheTableBack) {
  // Another table: the line without its first shot.
  CFileList other;
  std::vector<std::string> names;
  // Starts at 1 to leave out shot000.sg2, which gives a table of kShots - 1 sources that can be
  // told from the one in memory by its count.
  for (int k = 1; k < kShots; ++k) names.push_back(platform::Format("shot%03d.sg2", k));
  filelist_test::ListLine(other, names, folder);
  ASSERT_GT(other.BuildGeometry(nullptr, 0), 0);
  other.LoadGatherTraces(nullptr, 0);
  {
    platform::CFile f;
    ASSERT_TRUE(f.Open(File("other.m95"), platform::CFile::modeCreate | platform::CFile::modeWrite));
    other.WriteTraceTable(f);
  }
  const Snapshot before = Take();
  ui().QueueDialog({174, {}, {{1120, 1}}, nullptr, platform::IDOK});  // append
  ui().QueueDialog(143, platform::IDCANCEL);                           // the shot location
  EXPECT_FALSE(doc->OnOpenDocument(File("other.m95")));
  EXPECT_EQ(ui().PendingDialogs(), 0u);
  EXPECT_TRUE(Take() == before);
  // Kept, the open takes the other table.
  ui().QueueDialog(174);
  // The same file opens once nothing is cancelled, which shows that the failure above came from
  // the cancelled question and not from the file.
  ASSERT_TRUE(doc->OnOpenDocument(File("other.m95")));
  EXPECT_EQ(g_FileList.n_souurce, kShots - 1);
}

}  // namespace refused_inputs_test
