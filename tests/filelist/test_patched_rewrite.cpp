// Every rewrite in place is a patch of the file it read. Recorder files as
// other programs write them (tests/support/recorder_file_bytes.h: every
// SEG-2 data format, either byte order, descriptor space, more traces or
// samples than the store holds, odd date strings, bytes after the last
// trace; 8-header files with bytes after the last record) go through
// every command that rewrites a file in place, driven by command id as the
// user does, and are compared byte for byte with the file another program
// would write for the change: a trace the command did not touch keeps
// every byte, a reversed trace changes only its samples' signs (those
// beyond the store with them), and an OK with nothing typed changes no
// byte at all.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/command_ids.h"
#include "filelist/commands/filelist_command_ids.h"
#include "filelist/dialogs/file_list_dialog.h"
#include "filelist/group/file_list.h"
#include "filelist/lists/xml_file_list.h"
#include "filelist_fixture.h"
#include "formats/common/dlg_shot_location.h"
#include "picking/geometry/dlg_geometry_halbrook.h"
#include "picking/geometry/dlg_header_read.h"
#include "picking/picking_command_ids.h"
#include "platform/paths.h"
#include "support/recorder_file_bytes.h"
#include "support/view_harness.h"

namespace patched_rewrite_tests {

using testsupport::ReadFileBytes;
using testsupport::Seg2FileMaking;

// The store holds 16 traces of 256 samples.
constexpr int kStoreTraces = 16, kStoreSamples = 256;

const std::vector<Seg2FileMaking>& RecorderFiles() {
  static const std::vector<Seg2FileMaking> files = [] {
    std::vector<Seg2FileMaking> f(11);
    const auto file = [](const char* name, int format, bool be = false, int traces = 4, int samples = 32,
                         const char* descaling = "1", std::size_t space = 0, std::size_t trailing = 0) {
      Seg2FileMaking s;
      s.name = name;
      s.format = format;
      s.bigEndian = be;
      s.traces = traces;
      s.samples = samples;
      s.descaling = descaling;
      s.descriptorSpace = space;
      s.trailing = trailing;
      return s;
    };
    f[0] = file("64-bit floats", 5);
    f[1] = file("32-bit integers past 2^24", 2, false, 4, 32, "2.5E-07");
    f[2] = file("16-bit integers with zero samples", 1, false, 4, 32, "0.001");
    f[3] = file("20-bit packed samples", 3, false, 4, 32, "1.5");
    f[4] = file("big-endian 32-bit integers", 2, true, 4, 32, "0.5");
    f[5] = file("big-endian 32-bit floats", 4, true);
    f[6] = file("descriptors with the recorder's zero space", 1, false, 4, 32, "1", 660);
    f[7] = file("more traces than the store holds", 4, false, kStoreTraces + 2, 32);
    f[8] = file("more samples than the store holds", 2, false, 4, kStoreSamples + 44, "1");
    f[9] = file("bytes after the last trace", 4, false, 4, 32, "1", 0, 20);
    f[10] = file("dates no calendar has", 4);
    f[10].fileStrings = {"ACQUISITION_DATE 99/May/2024", "ACQUISITION_TIME 25:61:99.9", "NOTE\nTEST"};
    return f;
  }();
  return files;
}

// How many bytes of the traces not in `changed` differ between two files
// of the same layout (every trace's descriptor and samples, and what
// follows the last trace).
std::size_t UntouchedBytesChanged(const std::string& before, const std::string& after, const std::vector<int>& changed) {
  const testsupport::Seg2FileParts a = testsupport::SplitSeg2File(before), b = testsupport::SplitSeg2File(after);
  std::size_t differ = a.descriptors.size() == b.descriptors.size() ? 0 : before.size();
  for (std::size_t c = 0; c < std::min(a.descriptors.size(), b.descriptors.size()); ++c) {
    if (std::find(changed.begin(), changed.end(), static_cast<int>(c)) != changed.end()) continue;
    for (const auto* part : {&a.descriptors, &a.data}) {
      const std::string& x = (*part)[c];
      const std::string& y = part == &a.descriptors ? b.descriptors[c] : b.data[c];
      differ += std::max(x.size(), y.size()) - std::min(x.size(), y.size());
      for (std::size_t k = 0; k < std::min(x.size(), y.size()); ++k) differ += x[k] != y[k];
    }
  }
  return differ + (a.tail == b.tail ? 0 : std::max(a.tail.size(), b.tail.size()));
}

class PatchedRewriteTest : public testsupport::ViewHarness {
 public:
  void SetUp() override { Start(); }
  void TearDown() override {
    DestroyView();
    filelist_test::ResetGroup(g_FileList);
  }
  void Start() {
    filelist_test::ResetGroup(g_FileList);
    OpenView(kStoreTraces, kStoreSamples);
  }
  std::string Shot(int k) const { return platform::JoinPath(folder, "shot" + std::to_string(k) + extension); }
  // Two shots of the same bytes in a list of a folder of their own, shot
  // 0 shown by a program started anew.
  void ListShots(const std::string& bytes, const std::string& ext = ".sg2") {
    DestroyView();
    Start();
    extension = ext;
    folder = File("line" + std::to_string(++lines));
    platform::MakeFolders(folder);
    for (int k = 0; k < 2; ++k) testsupport::WriteFileBytes(Shot(k), bytes);
    CFileList g;
    filelist_test::ListLine(g, {"shot0" + ext, "shot1" + ext}, folder);
    ASSERT_EQ(CXmlFileList().Write(&g, platform::JoinPath(folder, "line.xml"), nullptr, nullptr), 1);
    ui().QueueFile(platform::JoinPath(folder, "line.xml"));
    ui().QueueDialog(CDlgFileList::IDD);
    ASSERT_EQ(ThroughLeaveStep(*view, [&] { return view->OpenFileList(1); }), 1);
    ASSERT_GT(Count(), 0);
    ui().messages.clear();
  }
  void Select(int i) {
    for (int t = 0; t < Count(); ++t) parameter.pi_selected[t] = t == i ? 1 : 0;
  }
  void Next(bool yes = true) {
    ui().QueueAnswer(yes ? platform::IDYES : platform::IDNO);
    Run(ID_SHOW_NEXT_WAVEFORM_FILE);
  }
  std::string folder, extension = ".sg2";
  int lines = 0;
};

TEST_F(PatchedRewriteTest, OverwriteOnNextChangesOnlyTheReversedTracesSamples) {
  std::size_t untouchedChanged = 0;
  for (const Seg2FileMaking& f : RecorderFiles()) {
    SCOPED_TRACE(f.name);
    const std::string bytes = testsupport::Seg2FileBytes(f);
    ListShots(bytes);
    Select(1);
    ASSERT_TRUE(Run(ID_REVERSE_POLARITY));
    Next();
    EXPECT_TRUE(MessageShown("Overwrite current file"));
    const std::string after = ReadFileBytes(Shot(0));
    EXPECT_EQ(after, testsupport::Seg2FileBytes(f, {1})) << "the file another program writes for the reversal";
    untouchedChanged += UntouchedBytesChanged(bytes, after, {1});
    EXPECT_EQ(ReadFileBytes(Shot(1)), bytes) << "the shot not shown stays";
    EXPECT_EQ(g_FileList.iCurrentFile, 1);
  }
  EXPECT_EQ(untouchedChanged, 0u);
}

TEST_F(PatchedRewriteTest, ReverseGroupFilesOverTheFilesChangesOnlyTheReversedChannel) {
  for (const Seg2FileMaking& f : RecorderFiles()) {
    SCOPED_TRACE(f.name);
    ListShots(testsupport::Seg2FileBytes(f));
    Select(2);
    ui().QueueAnswer(platform::IDYES);  // over the files themselves
    ASSERT_TRUE(Run(ID_REVERSE_GROUP_FILES));
    EXPECT_TRUE(MessageShown("2 files were processed"));
    for (int k = 0; k < 2; ++k) EXPECT_EQ(ReadFileBytes(Shot(k)), testsupport::Seg2FileBytes(f, {2})) << k;
  }
}

// The header grid, the receiver locations and the shot location show every
// value as text; OK with nothing typed is no change: nothing is asked on Next and no byte of
// the file changes, also
// for an 8-header file whose delay and interval six digits do not give
// back (12.3456789 us, 333.33334 us) and a denormal delay.
TEST_F(PatchedRewriteTest, HeaderGridOkWithNothingTypedChangesNothing) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const Seg2FileMaking& f : RecorderFiles()) files.emplace_back(testsupport::Seg2FileBytes(f), ".sg2");
  files.emplace_back(testsupport::EightHeaderFileBytes({4, 32, 12.3456789f, 333.33334f, 20}), ".8hd");
  files.emplace_back(testsupport::EightHeaderFileBytes({4, 32, 1.0e-40f, 333.33334f, 0}), ".8hd");
  for (const auto& [bytes, ext] : files) {
    SCOPED_TRACE(static_cast<int>(&bytes - &files.front().first));
    for (const auto& [command, dialog] : {std::pair{ID_SHOW_EDIT_HEADERS, int(CDlgHeaderRead::IDD)},
                                          std::pair{ID_EDIT_SOURCE_RECEIVER_LOCATIONS, int(CDlgGeometryHalbrook::IDD)},
                                          std::pair{ID_INPUT_SOURCE_LOCATION_ETC, int(CDlgShotLocation::IDD)}}) {
      SCOPED_TRACE(command);
      ListShots(bytes, ext);
      ui().QueueDialog(dialog);
      ASSERT_TRUE(Run(command));
      EXPECT_EQ(g_TraceStore.bDataModified, 0) << "nothing was changed";
      Next();
      EXPECT_FALSE(MessageShown("Overwrite current file"));
      EXPECT_EQ(ReadFileBytes(Shot(0)), bytes);
    }
  }
}

// A value typed into the grid changes that trace's string and nothing
// else: every other trace, and the edited trace's samples, keep their bytes.
TEST_F(PatchedRewriteTest, AValueTypedIntoTheGridChangesOnlyItsOwnString) {
  for (const Seg2FileMaking& f : RecorderFiles()) {
    SCOPED_TRACE(f.name);
    const std::string bytes = testsupport::Seg2FileBytes(f);
    ListShots(bytes);
    platform::DialogResponse typed;
  typed.templateId = CDlgHeaderRead::IDD;
    typed.texts[CDlgHeaderRead::CellId(1, CDlgHeaderRead::kSource)] = "-250";
    ui().QueueDialog(typed);
    ASSERT_TRUE(Run(ID_SHOW_EDIT_HEADERS));
    Next();
    const std::string after = ReadFileBytes(Shot(0));
    EXPECT_EQ(UntouchedBytesChanged(bytes, after, {1}), 0u);
    const testsupport::Seg2FileParts a = testsupport::SplitSeg2File(bytes), b = testsupport::SplitSeg2File(after);
    ASSERT_EQ(b.data.size(), a.data.size());
    EXPECT_EQ(b.head, a.head);
    EXPECT_EQ(b.data[1], a.data[1]) << "its samples";
    std::vector<std::string> strings = a.strings[1];
    for (std::string& s : strings)
      if (s.rfind("SOURCE_LOCATION", 0) == 0) s = "SOURCE_LOCATION -2.50";
    EXPECT_EQ(b.strings[1], strings);
  }
}

// 8-header files: a 70-trace file in a 64... here 18 records in a store of
// 16, 300 samples a record in a store of 256, 20 bytes after the last
// record; every rewrite keeps what the store did not hold.
TEST_F(PatchedRewriteTest, EightHeaderRewritesKeepRecordsSamplesAndBytesBeyondTheStore) {
  const testsupport::EightHeaderFileMaking files[] = {
      {kStoreTraces + 2, 32, 0.0f, 500.0f, 20}, {4, kStoreSamples + 44, 12.3456789f, 333.33334f, 20}};
  for (const auto& f : files) {
    SCOPED_TRACE(f.traces);
    const std::string bytes = testsupport::EightHeaderFileBytes(f);
    ListShots(bytes, ".8hd");
    Select(1);
    ASSERT_TRUE(Run(ID_REVERSE_POLARITY));
    Next();
    EXPECT_EQ(ReadFileBytes(Shot(0)), testsupport::EightHeaderFileBytes(f, {1})) << "Overwrite";
    ui().QueueAnswer(platform::IDYES);
    Select(2);
    ASSERT_TRUE(Run(ID_REVERSE_GROUP_FILES));
    EXPECT_TRUE(MessageShown("2 files were processed"));
    EXPECT_EQ(ReadFileBytes(Shot(0)), testsupport::EightHeaderFileBytes(f, {1, 2})) << "Reverse(group files)";
    EXPECT_EQ(ReadFileBytes(Shot(1)), testsupport::EightHeaderFileBytes(f, {2}));
  }
}

// A change the store cannot write whole (a data length typed into the grid
// of a trace longer than the store) is refused before a byte is written:
// the file stays and the changed traces stay on the screen.
TEST_F(PatchedRewriteTest, AChangeToATraceTheStoreCutIsRefusedBeforeWriting) {
  const Seg2FileMaking& f = RecorderFiles()[8];
  const std::string bytes = testsupport::Seg2FileBytes(f);
  ListShots(bytes);
  platform::DialogResponse typed;
  typed.templateId = CDlgHeaderRead::IDD;
  typed.texts[CDlgHeaderRead::CellId(0, CDlgHeaderRead::kSamples)] = "200";
  ui().QueueDialog(typed);
  ASSERT_TRUE(Run(ID_SHOW_EDIT_HEADERS));
  Next();
  EXPECT_TRUE(MessageShown("only the first 256 were read"));
  EXPECT_EQ(ReadFileBytes(Shot(0)), bytes);
  EXPECT_EQ(g_TraceStore.bDataModified, 1);
  EXPECT_EQ(g_FileList.iCurrentFile, 0);
}

// A processed trace whose values no longer fit its 16-bit integers is
// written as 32-bit floats, and the command says so; the others keep their
// bytes.
TEST_F(PatchedRewriteTest, ValuesThatNoLongerFitTheTracesIntegersAreSaid) {
  const Seg2FileMaking& f = RecorderFiles()[2];
  const std::string bytes = testsupport::Seg2FileBytes(f);
  ListShots(bytes);
  g_TraceStore.ppData[1][3] = 0.0004f;  // between two steps of 0.001
  g_TraceStore.bDataModified = 1;
  Next();
  EXPECT_TRUE(MessageShown("it is written as 32-bit floats"));
  const std::string after = ReadFileBytes(Shot(0));
  EXPECT_EQ(UntouchedBytesChanged(bytes, after, {1}), 0u);
  EXPECT_EQ(static_cast<unsigned char>(testsupport::SplitSeg2File(after).descriptors[1][12]), 4u);
}

// Reverse(group files) over a list naming a file and a link to it reverses
// the file once.
TEST_F(PatchedRewriteTest, ReverseGroupFilesReversesAFileNamedTwiceOnce) {
  const Seg2FileMaking& f = RecorderFiles()[2];
  ListShots(testsupport::Seg2FileBytes(f));
  ASSERT_EQ(std::remove(Shot(1).c_str()), 0);
  ASSERT_EQ(::symlink(Shot(0).c_str(), Shot(1).c_str()), 0);
  Select(2);
  ui().QueueAnswer(platform::IDYES);
  ASSERT_TRUE(Run(ID_REVERSE_GROUP_FILES));
  EXPECT_FALSE(MessageShown("changed or replaced since it was read"));
  EXPECT_EQ(ReadFileBytes(Shot(0)), testsupport::Seg2FileBytes(f, {2}));
}

// Files named *.seg2 get their processed copies as *.sg2 files do.
TEST_F(PatchedRewriteTest, ReverseGroupFilesCopiesSeg2NamedFiles) {
  const std::string bytes = testsupport::Seg2FileBytes(RecorderFiles()[5]);
  ListShots(bytes, ".seg2");
  Select(0);
  ui().QueueAnswer(platform::IDNO);  // copies beside the files
  ASSERT_TRUE(Run(ID_REVERSE_GROUP_FILES));
  EXPECT_TRUE(MessageShown("2 files were processed"));
  EXPECT_EQ(ReadFileBytes(Shot(0)), bytes);
  EXPECT_TRUE(platform::FileExists(platform::JoinPath(folder, "Reverse_shot0.sg2")));
}

}  // namespace patched_rewrite_tests
