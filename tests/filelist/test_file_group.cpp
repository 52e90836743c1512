// The file group's records, names and the reading of one file of the list.
#include <gtest/gtest.h>

#include "filelist/file_list_hooks.h"
#include "filelist/group/file_list.h"
#include "filelist/group/group_helpers.h"
#include "filelist_fixture.h"

namespace filelist_test {

namespace {

// Exercises the file group without a view: how it builds names from ids, adds, sorts, shifts and
// deletes records, and reads one file through its record. Each test works on its own group g, so
// records do not carry over between tests, while StoreFixture supplies the trace store, the
// temporary home and the scripted user. Tests of the list alone need no files on disk, since a
// record is made from a name. Reading tests write a file, add its record, set the current folder
// and then read by record index.
class FileGroupTest : public StoreFixture {
 protected:
  CFileList g;
};

}  // namespace

TEST_F(FileGroupTest, NamingTableBuildsNamesByDigitCount) {
  g.nFiles = 1;
  g.Record(0).id = 7;
  EXPECT_EQ(g.MakeFileName(0), "file0007.dat");
  g.Record(0).id = 12;
  EXPECT_EQ(g.MakeFileName(0), "file0012.dat");
  struct Case {
    int digits;
    const char* name;
  } cases[] = {{0, "p7.x"}, {1, "p7.x"}, {2, "p007.x"}, {3, "p007.x"}, {5, "p00007.x"}, {6, "p000007.x"}, {7, "p7.x"}};
  g.iCurrentFileType = 5;
  g.csPrefix[5] = "p";
  g.csExtension[5] = ".x";
  g.Record(0).id = 7;
  for (const Case& c : cases) {
    g.nDigits[5] = c.digits;
    EXPECT_EQ(g.MakeFileName(0), c.name) << c.digits;
  }
  // The .org name has room for three digits, so id 1000 gives an empty name, while the four-digit
  // .dat name still holds it.
  g.Record(0).id = 1000;
  EXPECT_EQ(g.MakeDefaultOrgName(0), "");
  EXPECT_EQ(g.MakeDefaultDatName(0), "file1000.dat");
  g.Record(0).id = 99;
  EXPECT_EQ(g.MakeDefaultOrgName(0), "Tx099_rl.org");
  EXPECT_EQ(g.MakeDefaultDatName(0), "file0099.dat");
}

TEST_F(FileGroupTest, RecordsAreAddedByTheNumberInTheirNameAndEditedInPlace) {
  // The return value is the number of records in the list after the call, so 0 means that nothing
  // was added.
  EXPECT_EQ(g.AddNumberedFile("shot.sg2", 1, 2, 3), 0);  // no digit
  EXPECT_EQ(g.AddNumberedFile("/data/2024/line/b12.sg2", 1.5f, 2.0f, 0.5f), 1);
  EXPECT_EQ(g.Record(0).id, 12);  // the number of the name, not of the folder
  EXPECT_EQ(g.Record(0).file_type, kFileSeg2);
  g.AddNumberedFile("b5.sg2", 0, 0, 1);
  g.AddNumberedFile("b12a.sg2", 0, 0, 1);
  g.AddNumberedFile("b3.sg2", 0, 0, 1);
  g.SortFilesById();
  EXPECT_EQ(g.Record(0).id, 3);
  EXPECT_EQ(g.Record(1).id, 5);
  EXPECT_EQ(g.Record(2).file_name, "/data/2024/line/b12.sg2");  // equal ids keep their order
  EXPECT_EQ(g.Record(3).file_name, "b12a.sg2");
  // The shift moves the shot (1.5 to 11.5) and the first receiver (2 to 12) together; the interval
  // is a distance between receivers and stays.
  g.ShiftFileList(10.0f);
  EXPECT_FLOAT_EQ(g.Record(2).shot_distance, 11.5f);
  EXPECT_FLOAT_EQ(g.Record(2).first_receiver, 12.0f);
  EXPECT_FLOAT_EQ(g.Record(2).receiver_interval, 0.5f);
  // The current file is a zero-based index: deleting the last of four records steps it back from 3
  // to 2, so it still points at a record.
  g.iCurrentFile = 3;
  g.DeleteCurrentFile();
  EXPECT_EQ(g.nFiles, 3);
  EXPECT_EQ(g.iCurrentFile, 2);
}

TEST_F(FileGroupTest, DeletingTheOnlyRecordLeavesAnEmptyListAtFileZero) {
  g.AddNumberedFile("a1.sg2", 0, 0, 1);
  g.iCurrentFile = 0;
  g.DeleteCurrentFile();
  EXPECT_EQ(g.nFiles, 0);
  EXPECT_EQ(g.iCurrentFile, 0);
}

TEST_F(FileGroupTest, AFullListTakesNoMoreRecords) {
  for (int i = 0; i < CFileGroup::kMaxFiles; ++i) g.AddNumberedFile(platform::Format("f%d.sg2", i), 0, 0, 1);
  EXPECT_EQ(g.nFiles, 2000);
  // A full list shows here only as an unchanged count, whereas TryAddDownholeDepthFile returns -1.
  EXPECT_EQ(g.AddNumberedFile("f9999.sg2", 0, 0, 1), 2000);
  EXPECT_EQ(g.TryAddDownholeDepthFile("f9999.sg2", 0, 0, 1, 0), -1);
  EXPECT_EQ(g.nFiles, 2000);
}

TEST_F(FileGroupTest, ARecordThatReplacesTheOneOfItsDepthCountsAsAdded) {
  // The hooks are global, so the previous one is kept here and put back at the end for the tests
  // that follow.
  const auto hook = g_FileListHooks.downholeRecordPlace;
  // Every record is a left shot at the depth given.
  g_FileListHooks.downholeRecordPlace = [](const std::string&, int& side, float&) {
    side = 0;
    return true;
  };
  g.processing_mode = kDownholeProcessing;
  ASSERT_EQ(g.TryAddDownholeDepthFile("d1.sg2", 10.0f, 0, 1, 0), 1);
  ASSERT_EQ(g.TryAddDownholeDepthFile("d2.sg2", 12.0f, 0, 1, 0), 2);
  ui().QueueAnswer(platform::IDYES);  // overwrite the older record of 10 m
  // The count stays at 2 because the old 10 m record goes as the new one comes. The new record
  // stands at the end, leaving ids 2 and 3.
  EXPECT_EQ(g.TryAddDownholeDepthFile("d3.sg2", 10.0f, 0, 1, 0), 2);
  EXPECT_TRUE(MessageShown("Same depth file was found in file list."));
  EXPECT_EQ(g.Record(0).id, 2);
  EXPECT_EQ(g.Record(1).id, 3);
  g_FileListHooks.downholeRecordPlace = hook;
}

TEST_F(FileGroupTest, DepthsWithinAMillimetreAreTheSameDepth) {
  g.AddNumberedFile("d1.sg2", 10.0f, 0, 1);
  g.Record(0).i_source_component = 1;
  // 0.4 mm off still matches and 2 mm off does not; the right depth under another source component
  // is not found either.
  EXPECT_EQ(g.FindFileByDepth(1, 10.0004f), 0);
  EXPECT_EQ(g.FindFileByDepth(1, 10.002f), -1);
  EXPECT_EQ(g.FindFileByDepth(0, 10.0f), -1);
}

TEST_F(FileGroupTest, HelpersOfTheGroupTools) {
  int v = 0;
  EXPECT_FALSE(FirstNumberInText("abc", v));
  EXPECT_FALSE(FirstNumberInText("a-b", v));
  // Here the minus sign belongs to the number, unlike in FileNumberOf below, where it only
  // separates.
  EXPECT_TRUE(FirstNumberInText("rl-12x3", v));
  EXPECT_EQ(v, -12);
  // A record's number from its name: its last digits, a minus sign only
  // separating; a line's record by its four digits after any line ID.
  const struct {
    const char* name;
    int number;  // -1: none
  } names[] = {{"/data/rlaa0012.sg2", 12}, {"rlL-A0007.sg2", 7},      {"rlline_30002.sg2", 2},
               {"rlL120003.sg2", 3},       {"rl120004.sg2", 4},       {"line-3_shot12.sg2", 12},
               {"2024-05-01_shot7.dat", 7}, {"shot.sg2", -1},          {"S001_Z.sg2", 1},
               {"20240501123456.dat", 501123456}};  // its last nine digits
  for (const auto& n : names) {
    // Starting from -1 also shows that a name without a number leaves the output as it was.
    int number = -1;
    EXPECT_EQ(FileNumberOf(n.name, number), n.number >= 0) << n.name;
    EXPECT_EQ(number, n.number) << n.name;
  }
  EXPECT_EQ(GetFileNamePart("c:\\x\\y.dat"), "y.dat");
  EXPECT_EQ(GetFileNamePart("y.dat"), "y.dat");
  float list[4] = {2.0f};
  int n = 1;
  // 2.01 is too close to 2.0 for the tolerance and is dropped; 1.0 is new and goes in front. The
  // array needs spare room, as the call is given no capacity.
  InsertSortedUniqueFloatRel(&n, list, 2.01f, 0.01f);
  EXPECT_EQ(n, 1);
  InsertSortedUniqueFloatRel(&n, list, 1.0f, 0.01f);
  ASSERT_EQ(n, 2);
  EXPECT_FLOAT_EQ(list[0], 1.0f);
  int a = 0, b = 0;
  SplitRecorderName("A12-3456x", &a, &b);
  EXPECT_EQ(a, 12);
  EXPECT_EQ(b, 3456);
  EXPECT_EQ(RelativeToFolder("/a/b/c.sg2", "/a"), "b/c.sg2");
  // "/a" begins the text "/ab/c.sg2" but is not a folder of it, so the path stays whole.
  EXPECT_EQ(RelativeToFolder("/ab/c.sg2", "/a"), "/ab/c.sg2");
  EXPECT_EQ(CFileGroup::MakeSuffixedFileName("/x/shot1.dat", "_MOD"), "/x/shot1_MOD.sg2");
}

TEST_F(FileGroupTest, ReadingAFileAppliesTheListsGeometry) {
  // The positions in the file differ from those of the record below, so the headers read back show
  // which of the two was used.
  ASSERT_TRUE(WriteShot(File("line/r5.sg2"), 999, {11, 22, 33, 44, 55}, {1, 2, 3, 4, 5}));
  g.AddNumberedFile("r5.sg2", 3.0f, 2.0f, 1.5f);
  g.csCurrentFolder = File("line");
  Buffers b(256, 256);
  std::string path;
  ASSERT_EQ(g.ReadGroupFile(b.rows.data(), b.headers.data(), 0, {.path = &path}), 5);
  EXPECT_EQ(path, File("line/r5.sg2"));
  EXPECT_EQ(b.headers[3].i_receiver, 650);  // 2.0 + 3 x 1.5 m
  EXPECT_EQ(b.headers[0].i_source, 300);
  EXPECT_FLOAT_EQ(b.data[4][0], 5.0f);
  // Positions from the file's own headers, and the auxiliary channels outside the count.
  g.apply_source_position[0] = g.apply_receiver_position[0] = 1;
  g.Record(0).number_of_auxiliary = 2;
  // Five traces less two auxiliary ones give 3, yet the header of the fourth trace is still
  // filled, as the next check shows.
  EXPECT_EQ(g.ReadGroupFile(b.rows.data(), b.headers.data(), 0, {.path = &path}), 3);
  EXPECT_EQ(b.headers[3].i_receiver, 44);
  EXPECT_EQ(b.headers[0].i_source, 999);
}

TEST_F(FileGroupTest, AnAbsoluteRecordNameIsReadAsItIsAndAMissingFileIsNamedInTheMessage) {
  ASSERT_TRUE(WriteShot(File("elsewhere/x1.sg2"), 0, {0, 100}, {1, 2}));
  g.AddNumberedFile(File("elsewhere/x1.sg2"), 0, 0, 1);
  g.AddNumberedFile("missing2.sg2", 0, 0, 1);
  // The current folder does not hold x1.sg2, so the read succeeds only if the absolute name is not
  // joined to it.
  g.csCurrentFolder = File("line");
  Buffers b(256, 256);
  std::string path;
  EXPECT_EQ(g.ReadGroupFile(b.rows.data(), b.headers.data(), 0, {.path = &path}), 2);
  EXPECT_EQ(path, File("elsewhere/x1.sg2"));
  EXPECT_LT(g.ReadGroupFile(b.rows.data(), b.headers.data(), 1, {.path = &path}), 1);
  EXPECT_TRUE(MessageShown("Error in reading file"));
  // Index 5 is past the two records and must fail like a missing file, with a result below 1.
  EXPECT_LT(g.ReadGroupFile(b.rows.data(), b.headers.data(), 5, {.path = &path}), 1);
}

TEST_F(FileGroupTest, HeaderOnlyReadingGivesTheCountWithoutSamples) {
  ASSERT_TRUE(WriteShot(File("h7.sg2"), 50, {0, 100, 200}, {1, 2, 3}));
  g.AddNumberedFile("h7.sg2", 0, 0, 1);
  g.csCurrentFolder = home.Home();
  // With these flags the positions come from the file: the source is 50 cm, although the record
  // says 0.
  g.apply_source_position[0] = g.apply_receiver_position[0] = 1;
  std::vector<CHeader> h(256);
  EXPECT_EQ(g.ReadGroupFileHeaders(h.data(), 0), 3);
  EXPECT_EQ(h[2].i_receiver, 200);
  EXPECT_EQ(h[1].i_source, 50);
  EXPECT_EQ(h[1].i_samples, kSamples);
}

}  // namespace filelist_test
