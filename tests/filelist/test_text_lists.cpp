// Text file lists, folder and file loading, the naming choice, the "File
// list" dialog and the tabular list with the receiver spacings.
#include <gtest/gtest.h>

#include "core/globals.h"
#include "filelist/dialogs/file_list_dialog.h"
#include "core/dialogs/generic_dialogs.h"
#include "filelist/dialogs/file_list_small_dialogs.h"
#include "filelist/group/file_list.h"
#include "filelist_fixture.h"

namespace filelist_test {
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

namespace {

// The tests work on a list of their own, g, instead of the global one, so records and naming start
// fresh each time. Dialog and file answers are queued before the call that asks for them.
class TextListTest : public StoreFixture {
 protected:
  CFileList g;
};

}  // namespace

TEST_F(TextListTest, TextListsOfFiveAndFourColumns) {
  // The first column is the id and the fifth the number of auxiliary channels. The blank line at
  // the end is not counted as a record.
  WriteFileBytes(File("five.txt"), " 3 1.5 2.0 0.5 2\n 4 2.5 3.0 0.5 1\n\n");
  EXPECT_EQ(g.ReadTextFileList(File("five.txt"), 0), 2);
  EXPECT_EQ(g.Record(1).id, 4);
  EXPECT_EQ(g.Record(0).number_of_auxiliary, 2);
  EXPECT_EQ(g.Record(0).bHasFileName, 0);
  EXPECT_EQ(g.CurrentFolder(), home.Home());
  WriteFileBytes(File("four.txt"), "1 0 0 1\n2 1 0 1\n3 2 0 1\n");
  ui().QueueDialog({CDlgNOfAux::IDD, {{CDlgNOfAux::IDC_AUXILIARY, "3"}}, {}, nullptr, platform::IDOK});
  // The second argument is the index where reading starts: the three lines go behind the two
  // records already there, and the result is the new total, 2 + 3 = 5.
  EXPECT_EQ(g.ReadTextFileList(File("four.txt"), 2), 5);
  EXPECT_EQ(ui().shownDialogs.size(), 1u);  // asked once for the whole list
  for (int i = 2; i < 5; ++i) EXPECT_EQ(g.Record(i).number_of_auxiliary, 3);
  // Cancel in "Number of auxiliary channels" reads nothing and keeps the list.
  ui().QueueDialog(CDlgNOfAux::IDD, platform::IDCANCEL);
  // Starting at 1, a completed read would have replaced records 1 to 3 and left four files. The -1
  // sets a cancel apart from a count of files.
  EXPECT_EQ(g.ReadTextFileList(File("four.txt"), 1), -1);
  EXPECT_EQ(g.nFiles, 5);
  EXPECT_EQ(g.Record(4).number_of_auxiliary, 3);
}

TEST_F(TextListTest, DamagedTextListsChangeNothing) {
  // The lambda writes the file before handing over its path. The record with id 7 is the one that
  // each damaged list below must leave alone.
  g.ReadTextFileList([&] {
    WriteFileBytes(File("ok.txt"), "7 0 0 1 0\n");
    return File("ok.txt");
  }(), 0);
  // 1e39 is a valid number in text but exceeds the largest float, about 3.4e38. The texts with
  // zero bytes carry their length, or they would end at the first zero.
  const struct {
    const char* what;
    std::string text;
    const char* named;
  } cases[] = {{"unreadable line", "1 0 0 1 0\n2 zero 0 1 0\n", "Line 2 of bad.txt: \"zero\" is not a number"},
               {"negative auxiliary", "1 0 0 1 -4\n", "Line 1 of bad.txt: \"-4\" is not a whole number from 0 to"},
               {"hexadecimal id", "0x1 0 0 1 0\n", "Line 1 of bad.txt: \"0x1\" is not a whole number"},
               {"text after a value", "1 0 0 1.5m 0\n", "Line 1 of bad.txt: \"1.5m\" is not a number"},
               {"a position no float holds", "1 1e39 0 1 0\n", "Line 1 of bad.txt: \"1e39\" is not a number"},
               {"empty", "", "names no file"},
               {"binary", std::string("\x00\x01\x02\xff\n", 5), "line 1: ???"},
               {"zero byte in a line", std::string("1 0 0 1 0\0 9\n", 13), "line 1"}};
  for (const auto& c : cases) {
    WriteFileBytes(File("bad.txt"), c.text);
    // Reading starts at index 0, right where the record with id 7 stands, so a line stored before
    // the damage is found would overwrite it.
    EXPECT_EQ(g.ReadTextFileList(File("bad.txt"), 0), -1) << c.what;
    EXPECT_EQ(g.nFiles, 1) << c.what;
    EXPECT_EQ(g.Record(0).id, 7) << c.what;
    EXPECT_TRUE(MessageShown(c.named)) << c.what << ": " << ui().LastMessage();
    EXPECT_TRUE(ui().shownDialogs.empty()) << c.what << ": refused before anything is asked";
  }
}

TEST_F(TextListTest, ATextListRoundTripsInAJapaneseFolderWithJapaneseSpacedNames) {
  const std::string folder = File("測線 2/データ");
  g.csCurrentFolder = folder;
  g.csPrefix[0] = "測点 ";
  for (int i = 1; i <= 3; ++i) {
    ASSERT_TRUE(WriteShot(platform::JoinPath(folder, platform::Format("測点 %04d.dat", i)), 0, {0, 100}, {1.0f * i, 2}));
    g.nFiles = i;
    g.Record(i - 1).id = i;
    g.Record(i - 1).shot_distance = 0.5f * i;
    g.Record(i - 1).receiver_interval = 2.0f;
  }
  const std::string list = platform::JoinPath(folder, "一覧 表.txt");
  ASSERT_EQ(g.WriteTextFileList(list), 1);
  // The 36 characters cover the whole first line, 32 with its line end, and the start of the
  // second. File names are not written, just the id and the numbers.
  EXPECT_EQ(ReadFileBytes(list).substr(0, 36), " 1 0.500000 0.000000 2.000000 0\n 2 1");
  CFileList back;
  // Since the list holds no names, the reader needs the same prefix to get from id 3 to the file
  // ending in 0003.dat.
  back.csPrefix[0] = "測点 ";
  ASSERT_EQ(back.ReadTextFileList(list, 0), 3);
  EXPECT_EQ(back.CurrentFolder(), folder);
  Buffers b(256, 256);
  std::string path;
  ASSERT_EQ(back.ReadGroupFile(b.rows.data(), b.headers.data(), 2, {.path = &path}), 2);
  EXPECT_EQ(path, platform::JoinPath(folder, "測点 0003.dat"));
  EXPECT_FLOAT_EQ(b.data[0][0], 3.0f);
  // The geometry comes from the list and not from the file, whose headers were written with a
  // source at 0 and the second receiver at 100. The interval of 2.0 gives 200, and the shot
  // distance of 0.5 * 3 = 1.5 gives 150, both in hundredths.
  EXPECT_EQ(b.headers[1].i_receiver, 200);
  EXPECT_EQ(b.headers[1].i_source, 150);
}

TEST_F(TextListTest, FoldersAndSelectedFilesMakeListsSortedById) {
  for (const char* n : {"file1.sg2", "file10.sg2", "file2.sg2", "notes.txt"}) WriteFileBytes(File("f/" + std::string(n)), "x");
  platform::MakeFolders(File("f/dir5"));
  // The order is by the number in the name, so file10 comes after file2, where sorting as text
  // would put it before. notes.txt and the folder dir5 are left out.
  EXPECT_EQ(g.ScanFolderFiles(File("f")), 3);
  EXPECT_EQ(g.Record(0).id, 1);
  EXPECT_EQ(g.Record(1).id, 2);
  EXPECT_EQ(g.Record(2).file_name, "file10.sg2");
  EXPECT_EQ(g.CurrentFolder(), File("f"));

  ui().QueueFiles({File("g/shot.sg2"), File("g/s3.sg2")});
  // The chosen files replace the three scanned ones. shot.sg2 has no number to serve as an id and
  // is passed over, so one file remains.
  EXPECT_EQ(g.AddFilesByDialog(), 1);
  EXPECT_TRUE(MessageShown("1 files have been opened."));
  EXPECT_EQ(g.Record(0).file_name, "s3.sg2");
  EXPECT_EQ(g.CurrentFolder(), File("g"));
  EXPECT_EQ(g.AddFilesByDialog(), 0);  // cancelled
  EXPECT_EQ(g.nFiles, 1);
}

TEST_F(TextListTest, TheFileTypeAndNamingAreChosenOrLeftOnCancel) {
  ui().QueueDialog({CDlgFileTypeSelect::IDD, {}, {{CDlgFileTypeSelect::IDC_TARVEX, 1}}, nullptr, platform::IDOK});
  ui().QueueDialog({CDlgFileName::IDD,
                    {{CDlgFileName::IDC_PREFIX, "cmp"}, {CDlgFileName::IDC_DIGITS, "5"}},
                    {{CDlgFileName::IDC_SOURCE_POSITION, 1}},
                    nullptr,
                    platform::IDOK});
  EXPECT_EQ(g.ChooseFileTypeAndName(1), 1);
  EXPECT_EQ(g.iCurrentFileType, kFileOrg);
  EXPECT_EQ(g.csPrefix[1], "cmp");
  EXPECT_EQ(g.nDigits[1], 5);
  EXPECT_EQ(g.apply_source_position[1], 1);
  ui().QueueDialog({CDlgFileTypeSelect::IDD, {}, {{CDlgFileTypeSelect::IDC_SEG2, 1}}, nullptr, platform::IDOK});
  ui().QueueDialog(CDlgFileName::IDD, platform::IDCANCEL);
  // The new type was already accepted when the naming was cancelled, yet the old type stays: both
  // dialogs have to end with OK before anything is taken over.
  EXPECT_EQ(g.ChooseFileTypeAndName(1), 0);
  EXPECT_EQ(g.iCurrentFileType, kFileOrg);
  ui().QueueDialog({CDlgFileInformation::IDD, {}, {{CDlgFileInformation::IDC_RECEIVER_POSITION, 1}}, nullptr,
                    platform::IDOK});
  // With 0 a different dialog is asked, and its receiver choice is still found at index 1.
  EXPECT_EQ(g.ChooseFileTypeAndName(0), 1);
  EXPECT_EQ(g.apply_receiver_position[1], 1);
}

TEST_F(TextListTest, TheFileListDialogPagesSetsUpDeletesAndExchangesText) {
  for (int i = 0; i < 25; ++i) g.AddNumberedFile(platform::Format("p%d.sg2", i), 0, 0, 1);
  CDlgFileList dlg;
  dlg.LoadFromGroup(g, "m");
  // A step is ten rows, but the first row stops at 25 - 10 = 15 so that the last page stays full.
  // Going back from 15 therefore gives 5, and then 0 instead of -5.
  for (int expected : {10, 15, 15}) {
    dlg.OnNext();
    EXPECT_EQ(dlg.m_nFirst, expected);
  }
  for (int expected : {5, 0}) {
    dlg.OnBack();
    EXPECT_EQ(dlg.m_nFirst, expected);
  }
  EXPECT_EQ(dlg.GetDlgItemText(CDlgFileList::IDC_TITLE_SOURCE), "Source (m)");

  CFileList three;
  for (int i = 0; i < 3; ++i) three.AddNumberedFile(platform::Format("t%d.sg2", i), 9, 9, 9);
  CDlgFileList small;
  small.LoadFromGroup(three, "m");
  // The property dialog is accepted with its initial values. They replace the 9s in all three
  // records: shots 2 apart from -0.5, the first receiver at 0 and an interval of 1.
  ui().QueueDialog(CDlgFileListProperty::IDD);
  small.OnSetUp();
  EXPECT_EQ(small.m_nSetUps, 1);
  const float shots[3] = {-0.5f, 1.5f, 3.5f};
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(small.m_records[i].shot_distance, shots[i]);
    EXPECT_FLOAT_EQ(small.m_records[i].first_receiver, 0.0f);
    EXPECT_FLOAT_EQ(small.m_records[i].receiver_interval, 1.0f);
  }
  ASSERT_EQ(small.ExportList(File("exported.txt")), 1);
  EXPECT_EQ(ReadFileBytes(File("exported.txt")).substr(0, 37), "0 -0.500000 0.000000 1.000000 0 2\n1 1");
  // Changed after the export, so that getting 3.5 back proves the import really read the file.
  small.m_records[2].shot_distance = 99.0f;
  EXPECT_EQ(small.ImportList(File("exported.txt")), 1);
  EXPECT_FLOAT_EQ(small.m_records[2].shot_distance, 3.5f);
  // One line for three records: the import fails when the lines run out, but the row read until
  // then stays in the dialog, which is why record 0 now has the shot distance 1.
  WriteFileBytes(File("short.txt"), "0 1 2 3 0 2\n");
  EXPECT_EQ(small.ImportList(File("short.txt")), 0);
  EXPECT_TRUE(MessageShown("Error in reading file"));
  EXPECT_FLOAT_EQ(small.m_records[0].shot_distance, 1.0f);
  EXPECT_EQ(small.SaveToGroup(three), 3);
  EXPECT_FLOAT_EQ(three.Record(1).shot_distance, 1.5f);

  CFileList six;
  for (int i = 0; i < 6; ++i) six.AddNumberedFile(platform::Format("d%d.sg2", i), 0, 0, 1);
  CDlgFileList del;
  del.LoadFromGroup(six, "m");
  del.CheckDlgButton(CDlgFileList::IDC_MARK + 2, 1);
  // Marks refer to rows as they were before the deletion. If row 2 were removed first and index 4
  // then applied to the shortened list, id 5 would go instead of id 4.
  del.CheckDlgButton(CDlgFileList::IDC_MARK + 4, 1);
  del.OnDelete();
  ASSERT_EQ(del.m_records.size(), 4u);
  const int kept[4] = {0, 1, 3, 5};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(del.m_records[i].id, kept[i]);
}

TEST_F(TextListTest, OffsetsBeyondTheRangeAreRefused) {
  ui().QueueDialog({CDlgOffset::IDD, {{CDlgOffset::IDC_OFFSET, "150000"}}, {}, nullptr, platform::IDOK});
  CDlgOffset dlg;
  // The dialog is answered with OK, so a result other than IDOK means that its own range check
  // turned the value down.
  EXPECT_NE(dlg.DoModal(), platform::IDOK);
  EXPECT_FALSE(ui().dialogErrors.empty());
}

TEST_F(TextListTest, TabularListAndReceiverSpacingsComeFromTheHeaders) {
  ListLine(g, WriteLine(File("line")), File("line"));
  // A single receiver has no spacing: first and last position are both 12.34 and the interval is
  // written as 0. Positions are passed in hundredths, so 700 appears as 7.000000.
  ASSERT_TRUE(WriteShot(File("line/single99.sg2"), 700, {1234}, {1}));
  g.AddNumberedFile("single99.sg2", 0, 0, 1);
  ASSERT_EQ(g.SaveTabularList(File("table.txt")), 1);
  const std::string table = ReadFileBytes(File("table.txt"));
  EXPECT_EQ(table.rfind("FileName\tSourceLocation(m)\t", 0), 0u);
  EXPECT_NE(table.find("shot003.sg2\t6.000000\t7.000000\t30.000000\t1.000000\t24\n"), std::string::npos) << table;
  EXPECT_NE(table.find("single99.sg2\t7.000000\t12.340000\t12.340000\t0.000000\t1\n"), std::string::npos) << table;

  float spacings[100];
  EXPECT_EQ(g.CollectAdjacentReceiverSpacings(spacings, 100, 0.1f), 1);
  EXPECT_FLOAT_EQ(spacings[0], 1.0f);
  // The 24 receivers stand 1 apart, so the distances between pairs run from 1 to 23, giving 23
  // different values. Neighbours alone gave the single value 1.
  EXPECT_EQ(g.CollectReceiverPairSpacings(spacings, 100, 1.0f), 23);
  for (int k = 0; k < 23; ++k) EXPECT_NEAR(spacings[k], k + 1.0f, 1e-5);
  EXPECT_EQ(ReadFileBytes(platform::LogPath("CheckReceiverSpacing.txt")).substr(0, 14), "23\n0 1.000000\n");

  CFileList close;
  ASSERT_TRUE(WriteShot(File("near7.sg2"), 0, {0, 1000, 1050}, {1, 2, 3}));
  ListLine(close, {"near7.sg2"}, home.Home());
  EXPECT_EQ(close.CollectReceiverPairSpacings(spacings, 100, 10.0f), 2);  // 0.5 and 10 (10.5 counts as 10)
  // The pair 10 apart comes first among the receivers, but the result is in ascending order, so
  // 0.5 precedes it.
  EXPECT_FLOAT_EQ(spacings[1], 10.0f);
}

}  // namespace filelist_test
