// Copying the day's records to the external drive and into the local dated
// archive: checked copies, copies given up on a full drive reported by name,
// and nothing deleted that was not copied.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "acquisition/procedures/disk_dialog.h"
#include "acquisition/procedures/field_data_copy.h"
#include "acquisition/procedures/file_list_copy.h"
#include "acquisition/procedures/today_list_copy.h"
#include "acquisition_fixture.h"
#include "filelist/group/file_list.h"
#include "filelist/lists/xml_file_list.h"
#include "platform/files/output_gate.h"

namespace acqtest {

namespace field_data_copy_test {

void WriteBytes(const std::string& path, std::size_t n) {
  std::ofstream out(path, std::ios::binary);
  out << std::string(n, 'r');
}

bool SameBytesAt(const std::string& a, const std::string& b) {
  std::ifstream x(a, std::ios::binary), y(b, std::ios::binary);
  const std::string p((std::istreambuf_iterator<char>(x)), std::istreambuf_iterator<char>());
  const std::string q((std::istreambuf_iterator<char>(y)), std::istreambuf_iterator<char>());
  return x.good() == y.good() && !p.empty() && p == q;
}

std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace field_data_copy_test

class FieldDataCopy : public ::testing::Test {
 protected:
  void SetUp() override {
    using namespace field_data_copy_test;
    std::filesystem::create_directories(data);
    WriteBytes(data + "/rlaa0001.sg2", 300);
    WriteBytes(data + "/rlaa0002.sg2", 20000);  // beyond the small drive
    WriteBytes(data + "/rlaa0003.sg2", 500);
    WriteBytes(data + "/rlaa.xml", 100);
    struct stat info {};
    ASSERT_EQ(::stat((data + "/rlaa0001.sg2").c_str(), &info), 0);
    copy.now = info.st_mtime;
    copy.dataFolder = data;
    copy.drive = {home.Path("usb"), FolderStandsInForDrive};
    std::filesystem::create_directories(copy.drive.root);
  }
  bool MessageShown(const std::string& part) const {
    for (const auto& m : scripted.ui.messages)
      if (m.text.find(part) != std::string::npos) return true;
    return false;
  }

  testsupport::TempHome home;
  platform::ScopedScriptedUi scripted;
  std::string data = home.Path("Data");
  CFieldDataCopy copy;
};

TEST_F(FieldDataCopy, AFullDriveReportsWhatWasNotCopiedAndLosesNothing) {
  using namespace field_data_copy_test;
  scripted.ui.QueueAnswer(IDYES);     // copy them?
  scripted.ui.QueueAnswer(IDOK);      // Disk full! retry
  scripted.ui.QueueAnswer(IDCANCEL);  // Disk full! give up
  {
    FullDisk full(4096);
    EXPECT_EQ(copy.CopyTodayRecords(), 2);
  }
  EXPECT_EQ(copy.counted, 3);
  EXPECT_EQ(copy.copied, 2);
  EXPECT_EQ(copy.notCopied, std::vector<std::string>{"rlaa0002.sg2"});
  EXPECT_TRUE(MessageShown("2/3 files have been copied to MO("));
  EXPECT_TRUE(MessageShown("Not copied:\nrlaa0002.sg2"));
  // The drive holds the two checked copies and no partial file.
  EXPECT_EQ(Names(copy.externalFolder), (std::vector<std::string>{"rlaa0001.sg2", "rlaa0003.sg2"}));
  EXPECT_EQ(std::filesystem::file_size(copy.externalFolder + "/rlaa0003.sg2"), 500u);
  // Every record is in the local archive, whole; the list stays.
  EXPECT_EQ(Names(copy.localFolder), (std::vector<std::string>{"rlaa0001.sg2", "rlaa0002.sg2", "rlaa0003.sg2"}));
  EXPECT_EQ(std::filesystem::file_size(copy.localFolder + "/rlaa0002.sg2"), 20000u);
  EXPECT_TRUE(std::filesystem::exists(data + "/rlaa.xml"));
}

TEST_F(FieldDataCopy, AMoveThatCannotCopyKeepsItsSource) {
  const std::string target = home.Path("archive");
  std::filesystem::create_directories(target);
  std::string error;
  {
    FullDisk full(4096);
    EXPECT_FALSE(MoveFieldFile(data + "/rlaa0002.sg2", target, &error, false));
  }
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(std::filesystem::file_size(data + "/rlaa0002.sg2"), 20000u);
  EXPECT_TRUE(std::filesystem::is_empty(target));
  EXPECT_TRUE(MoveFieldFile(data + "/rlaa0001.sg2", target, &error, false));
  EXPECT_FALSE(std::filesystem::exists(data + "/rlaa0001.sg2"));
  EXPECT_EQ(std::filesystem::file_size(target + "/rlaa0001.sg2"), 300u);
}

// A folder that holds the record under its name with the same bytes has it
// copied already (no second copy); a different file of that name keeps its
// bytes and the copy takes the next free name. A move into such a folder
// removes its source only when the bytes there are the record's.
TEST_F(FieldDataCopy, AnIdenticalFileCountsAsCopiedAndADifferentOneKeepsItsName) {
  using namespace field_data_copy_test;
  namespace fs = std::filesystem;
  const std::string usb = home.Path("usb/earlier");
  fs::create_directories(usb);
  fs::copy_file(data + "/rlaa0001.sg2", usb + "/rlaa0001.sg2");
  WriteBytes(usb + "/rlaa0003.sg2", 499);
  std::string error, copied;
  EXPECT_TRUE(CopyFieldFile(data + "/rlaa0001.sg2", usb, &error, &copied));
  EXPECT_EQ(copied, usb + "/rlaa0001.sg2");
  EXPECT_TRUE(CopyFieldFile(data + "/rlaa0003.sg2", usb, &error, &copied));
  EXPECT_EQ(copied, usb + "/rlaa0003_1.sg2");
  EXPECT_EQ(Names(usb), (std::vector<std::string>{"rlaa0001.sg2", "rlaa0003.sg2", "rlaa0003_1.sg2"}));
  EXPECT_EQ(fs::file_size(usb + "/rlaa0003.sg2"), 499u);
  EXPECT_EQ(fs::file_size(usb + "/rlaa0003_1.sg2"), 500u);
  // The same file reached as its own folder is there already: kept.
  EXPECT_TRUE(MoveFieldFile(data + "/rlaa0001.sg2", data, &error, false));
  EXPECT_EQ(fs::file_size(data + "/rlaa0001.sg2"), 300u);
  for (bool rename : {false, true}) {
    const std::string archive = home.Path(rename ? "archive2" : "archive1");
    fs::create_directories(archive);
    fs::copy_file(data + "/rlaa0001.sg2", archive + "/rlaa0001.sg2");
    fs::copy_file(data + "/rlaa0001.sg2", home.Path("keep.sg2"), fs::copy_options::overwrite_existing);
    EXPECT_TRUE(MoveFieldFile(data + "/rlaa0001.sg2", archive, &error, rename));
    EXPECT_EQ(Names(archive), std::vector<std::string>{"rlaa0001.sg2"});
    EXPECT_FALSE(fs::exists(data + "/rlaa0001.sg2"));
    fs::copy_file(home.Path("keep.sg2"), data + "/rlaa0001.sg2");
  }
}

// A drive folder with no drive mounted on it (the stick pulled, the folder
// left on the internal disk) is no drive: refused before anything is asked,
// nothing copied or moved.
TEST_F(FieldDataCopy, AFolderWithNoDriveMountedIsRefusedBeforeTheQuestion) {
  copy.drive.mounted = {};  // the system's mounts decide
  const auto before = field_data_copy_test::Names(data);
  EXPECT_EQ(copy.CopyTodayRecords(), 0);
  ASSERT_EQ(scripted.ui.messages.size(), 1u);
  EXPECT_TRUE(MessageShown("The drive was not found: " + copy.drive.root));
  EXPECT_TRUE(std::filesystem::is_empty(copy.drive.root));
  EXPECT_EQ(field_data_copy_test::Names(data), before);
  CTodayListCopy lists;
  lists.dataFolder = data;
  lists.drive = copy.drive;
  lists.now = copy.now;
  EXPECT_EQ(lists.CopyTodayLists(), 0);
  EXPECT_EQ(scripted.ui.messages.size(), 2u);
  EXPECT_EQ(field_data_copy_test::Names(data), before);
}

TEST_F(FieldDataCopy, NoCopyIsMadeWhenDeclinedOrIntoAnEarlierCopy) {
  scripted.ui.QueueAnswer(IDNO);
  EXPECT_EQ(copy.CopyTodayRecords(), 0);
  EXPECT_TRUE(MessageShown("The number of today files is 3."));
  EXPECT_TRUE(std::filesystem::is_empty(copy.drive.root));
  // A second copy in the same minute would mix into the first: refused.
  std::filesystem::create_directories(copy.drive.root + "/" + DatedFieldFolderName(copy.now));
  scripted.ui.QueueAnswer(IDYES);
  EXPECT_EQ(copy.CopyTodayRecords(), 0);
  EXPECT_TRUE(MessageShown("Failed to create new directory"));
  EXPECT_EQ(field_data_copy_test::Names(data).size(), 4u);
}

}  // namespace acqtest

namespace acqtest {

// The Disk dialog's copies of today's records and of today's file lists
// (F4, then Enter on the row) show their progress with their texts; Cancel
// stops before the next record (the next line for the lists): what was
// copied and archived is whole, the rest is still in the data folder as it
// was, and the report says so.
TEST_F(AcquisitionTest, TodaysCopiesShowProgressAndCancelLeavesTheRestWhereItWas) {
  namespace fs = std::filesystem;
  StartAcquisition();
  const std::string data = home.Path("Data");
  struct Case {
    bool lists;
    const char* text;
    int range;
    std::vector<std::string> copied, left;
    const char* report;
  } cases[] = {
      {false, "Copying SEG2 files", 3, {"rlaa0001.sg2"}, {"rlaa0002.sg2", "rlaa0003.sg2"},
       "1/3 files have been copied to MO("},
      {true, "Copying file lists", 3, {"aa/rlaa.xml", "aa/rlaa0001.sg2", "aa/rlaa0002.sg2"},
       {"rlab.xml", "rlab0001.sg2"}, "1/2 file lists and 2/3 SEG2 files have been copied to MO("},
  };
  for (const Case& c : cases) {
    fs::remove_all(data);
    fs::create_directories(data);
    for (const char* name : {"rlaa0001.sg2", "rlaa0002.sg2", c.lists ? "rlab0001.sg2" : "rlaa0003.sg2"})
      std::ofstream(data + "/" + name) << std::string(500, 'r');
    if (c.lists) {
      for (const char* line : {"aa", "ab"}) {
        CFileList g;
        g.csCurrentFolder = data;
        const std::string prefix = std::string("rl") + line;
        g.AddNumberedFile(prefix + "0001.sg2", 0.0f, 0.0f, 1.0f);
        if (prefix == "rlaa") g.AddNumberedFile(prefix + "0002.sg2", 1.0f, 0.0f, 1.0f);
        CXmlFileList out("line", prefix == "rlaa" ? 0 : 1, 3, "MASW 2D", 2);
        ASSERT_EQ(out.Write(&g, data + "/" + prefix + ".xml", nullptr, nullptr), 1);
      }
    }
    view->cMODrive = home.Path(c.lists ? "usb2" : "usb1");
    fs::create_directories(view->cMODrive);  // the stick is in
    CancellingProgressUi cancelling;
    platform::Ui* previous = platform::SetUi(&cancelling);
    DialogResponse disk;
    disk.templateId = CDlgDisk::IDD;
    disk.button = IDCANCEL;  // the dialog stays open after a copy
    disk.action = [&](CDialog& d) {
      if (c.lists) d.PressKey(VK_UP);  // "Copy all today file list to USB memory"
      d.PressKey(VK_RETURN);
    };
    cancelling.QueueDialog(disk);
    cancelling.QueueAnswer(IDYES);  // copy them?
    Key(VK_F4);
    platform::SetUi(previous);
    EXPECT_EQ(cancelling.text, c.text);
    EXPECT_EQ(cancelling.range, c.range);
    ASSERT_TRUE(fs::exists(view->cMODrive)) << c.text;
    std::vector<fs::path> dated;
    for (const auto& e : fs::directory_iterator(view->cMODrive)) dated.push_back(e.path());
    ASSERT_EQ(dated.size(), 1u) << c.text;
    const fs::path archive = fs::path(data) / dated[0].filename();
    std::size_t files = 0;
    for (const auto& e : fs::recursive_directory_iterator(dated[0])) files += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, c.copied.size()) << c.text;
    for (const std::string& name : c.copied) {
      EXPECT_EQ(fs::file_size(dated[0] / name), fs::file_size(archive / name)) << name;
      EXPECT_FALSE(fs::exists(fs::path(data) / fs::path(name).filename())) << name;
    }
    for (const std::string& name : c.left) EXPECT_TRUE(fs::exists(fs::path(data) / name)) << name;
    bool reported = false, cancelled = false;
    for (const auto& m : cancelling.messages) {
      reported = reported || m.text.find(c.report) != std::string::npos;
      cancelled = cancelled || m.text.find("Cancelled: ") != std::string::npos;
    }
    EXPECT_TRUE(reported) << c.text;
    EXPECT_TRUE(cancelled) << c.text;
  }
}

}  // namespace acqtest

namespace acqtest {

// A copy is what is on the drive at the end: a record whose copy went with
// a stick swapped at "Disk full!  Enter a new disk." is not counted as
// copied, nor one whose record changed after it was copied (the drive then
// holds another version). Both are named with the reason; every record is
// archived whole.
TEST_F(FieldDataCopy, OnlyWhatIsOnTheDriveAtTheEndCountsAsCopied) {
  namespace fs = std::filesystem;
  struct Case {
    const char* what;
    std::function<void(CFieldDataCopy&)> meanwhile;  // at the Disk full question of the second record
    const char* reason;
  } cases[] = {
      {"stick swapped", [](CFieldDataCopy& c) { fs::remove_all(c.externalFolder); }, "not on the drive at the end"},
      {"record rewritten",
       [](CFieldDataCopy& c) { std::ofstream(c.localFolder + "/rlaa0001.sg2", std::ios::binary) << std::string(300, 'w'); },
       "the drive holds another version"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A data folder and a drive of the case's own.
    copy.dataFolder = home.Path(std::string(c.what) + "/Data");
    copy.drive = {home.Path(std::string(c.what) + "/usb"), FolderStandsInForDrive};
    fs::create_directories(copy.drive.root);
    fs::create_directories(copy.dataFolder);
    for (const char* name : {"rlaa0001.sg2", "rlaa0002.sg2", "rlaa0003.sg2"})
      fs::copy_file(data + "/" + name, copy.dataFolder + "/" + name);
    std::optional<FullDisk> full(std::in_place, 4096);
    scripted.ui.onMessage = [&](const platform::ShownMessage& m) {
      if (m.text.rfind("Disk full!", 0) != 0) return;
      c.meanwhile(copy);
      full.reset();  // a new disk with room
    };
    scripted.ui.QueueAnswer(IDYES);  // copy them?
    scripted.ui.QueueAnswer(IDOK);   // Disk full! Enter a new disk.
    EXPECT_EQ(copy.CopyTodayRecords(), 2);
    scripted.ui.onMessage = nullptr;
    EXPECT_EQ(copy.copied, 2);
    EXPECT_EQ(copy.notCopied, std::vector<std::string>{"rlaa0001.sg2"});
    EXPECT_TRUE(MessageShown("2/3 files have been copied to MO("));
    EXPECT_TRUE(MessageShown(std::string("Not copied:\nrlaa0001.sg2 (") + c.reason + ")"));
    EXPECT_EQ(copy.moved, 3);
    for (const char* name : {"rlaa0002.sg2", "rlaa0003.sg2"})
      EXPECT_TRUE(field_data_copy_test::SameBytesAt(copy.externalFolder + "/" + name, copy.localFolder + "/" + name)) << name;
  }
}

// A move that cannot rename (a taken name, another file system) removes
// its source only once a copy holds the source's bytes: a copy of the same
// size with other bytes leaves the source where it was.
TEST_F(FieldDataCopy, AMovedSourceIsRemovedOnlyAfterItsBytesAreVerified) {
  namespace fs = std::filesystem;
  const std::string other = home.Path("other.sg2");
  std::ofstream(other, std::ios::binary) << std::string(300, 'x');  // same size as rlaa0001.sg2
  EXPECT_FALSE(platform::RemoveMovedSource(data + "/rlaa0001.sg2", other));
  EXPECT_TRUE(fs::exists(data + "/rlaa0001.sg2"));
  fs::copy_file(data + "/rlaa0001.sg2", home.Path("same.sg2"));
  EXPECT_TRUE(platform::RemoveMovedSource(data + "/rlaa0001.sg2", home.Path("same.sg2")));
  EXPECT_FALSE(fs::exists(data + "/rlaa0001.sg2"));
  // A taken name in the archive: the record goes in under the next free name.
  const std::string archive = home.Path("archive");
  fs::create_directories(archive);
  std::ofstream(archive + "/rlaa0003.sg2", std::ios::binary) << std::string(500, 'x');
  std::string error, moved;
  for (const bool rename : {true, false}) {
    field_data_copy_test::WriteBytes(data + "/rlaa0003.sg2", 500);
    EXPECT_TRUE(MoveFieldFile(data + "/rlaa0003.sg2", archive, &error, rename, &moved));
    EXPECT_EQ(moved, archive + (rename ? "/rlaa0003_1.sg2" : "/rlaa0003_2.sg2"));
    EXPECT_FALSE(fs::exists(data + "/rlaa0003.sg2"));
  }
  EXPECT_EQ(std::ifstream(archive + "/rlaa0003.sg2").get(), 'x');
}

}  // namespace acqtest

namespace acqtest {

// Every copy of the Disk dialog, driven from the keyboard, with no stick in
// the drive: "The drive was not found", nothing copied or moved, and no
// folder made in the drive's place.
TEST_F(AcquisitionTest, ACopyToAMissingDriveIsRefusedWithNothingMoved) {
  namespace fs = std::filesystem;
  StartAcquisition();
  g_iLanguage = 1;  // the list copies work where line lists are kept
  const std::string data = home.Path("Data");
  fs::create_directories(data);
  for (const char* name : {"rlaa0001.sg2", "rlaa0002.sg2"}) std::ofstream(data + "/" + name) << std::string(500, 'r');
  CFileList g;
  g.csCurrentFolder = data;
  g.AddNumberedFile("rlaa0001.sg2", 0.0f, 0.0f, 1.0f);
  g.AddNumberedFile("rlaa0002.sg2", 1.0f, 0.0f, 1.0f);
  CXmlFileList list("line", 0, 3, "MASW 2D", 2);
  ASSERT_EQ(list.Write(&g, data + "/rlaa.xml", nullptr, nullptr), 1);
  const std::vector<std::string> before = field_data_copy_test::Names(data);
  view->cMODrive = home.Path("media/stick");
  struct Case {
    const char* row;
    std::vector<int> keys;  // from the row the dialog opens on
    bool chooser;           // "Copy files" lists the line folder's files
  } cases[] = {{"today's file lists", {VK_UP}, false},
               {"today's records", {}, false},
               {"a file list", {VK_DOWN}, true},
               {"a record", {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    ui().messages.clear();
    DialogResponse disk;
    disk.templateId = CDlgDisk::IDD;
    disk.button = IDCANCEL;
    disk.action = [&](CDialog& d) {
      for (int k : c.keys) d.PressKey(k);
      d.PressKey(VK_RETURN);
    };
    ui().QueueDialog(disk);
    if (c.chooser) {
      DialogResponse choose;
      choose.templateId = CDlgCopyFiles::IDD;
      choose.values[CDlgCopyFiles::IDC_FILES] = 0;
      ui().QueueDialog(choose);
    } else {
      ui().QueueAnswer(IDYES);  // copy them?
    }
    Key(VK_F4);
    EXPECT_EQ(ui().PendingDialogs(), 0u);
    EXPECT_TRUE(MessageShown("ドライブが見つかりません: " + view->cMODrive));
    EXPECT_FALSE(fs::exists(view->cMODrive));
    EXPECT_FALSE(fs::exists(home.Path("media")));
    EXPECT_EQ(field_data_copy_test::Names(data), before);
  }
}

// The end of a field day as documented: today's records, then today's file
// lists. A line list goes with the records it names (with all of them), so
// the records never leave their list behind, and the list copy after it
// finds nothing left to claim. A list whose record is not in the data
// folder says so, not that it is still there.
TEST_F(AcquisitionTest, AListAndItsRecordsTravelTogether) {
  namespace fs = std::filesystem;
  StartAcquisition();
  g_iLanguage = 0;
  const std::string data = home.Path("Data");
  fs::create_directories(data);
  for (const char* name : {"rlaa0001.sg2", "rlaa0002.sg2", "rlab0001.sg2"})
    std::ofstream(data + "/" + name) << std::string(500, 'r');
  CFileList g;
  g.csCurrentFolder = data;
  g.AddNumberedFile("rlaa0001.sg2", 0.0f, 0.0f, 1.0f);
  g.AddNumberedFile("rlaa0002.sg2", 1.0f, 0.0f, 1.0f);
  CXmlFileList list("line", 0, 3, "MASW 2D", 2);
  ASSERT_EQ(list.Write(&g, data + "/rlaa.xml", nullptr, nullptr), 1);
  std::ofstream(data + "/notes.xml") << "<notes/>";  // no line list: passed by
  view->cMODrive = home.Path("usb");
  fs::create_directories(view->cMODrive);

  DialogResponse records;
  records.templateId = CDlgDisk::IDD;
  records.button = IDCANCEL;
  records.action = [](CDialog& d) { d.PressKey(VK_RETURN); };  // "Copy all today waveform files"
  ui().QueueDialog(records);
  ui().QueueAnswer(IDYES);
  Key(VK_F4);
  EXPECT_TRUE(MessageShown("The number of today files is 3."));
  EXPECT_TRUE(MessageShown("3/3 files have been copied to MO("));
  EXPECT_TRUE(MessageShown("Taken along with the records (their line lists):\nrlaa.xml"));
  EXPECT_EQ(ui().messages.size(), 2u) << ui().LastMessage();
  fs::remove(data + "/notes.xml");
  std::vector<fs::path> dated;
  for (const auto& e : fs::directory_iterator(view->cMODrive)) dated.push_back(e.path());
  ASSERT_EQ(dated.size(), 1u);
  const std::vector<std::string> all{"rlaa.xml", "rlaa0001.sg2", "rlaa0002.sg2", "rlab0001.sg2"};
  EXPECT_EQ(field_data_copy_test::Names(dated[0].string()), all);
  EXPECT_EQ(field_data_copy_test::Names((fs::path(data) / dated[0].filename()).string()), all);

  // The lists afterwards: none is left, and nothing is claimed.
  ui().messages.clear();
  DialogResponse lists = records;
  lists.action = [](CDialog& d) {
    d.PressKey(VK_UP);
    d.PressKey(VK_RETURN);
  };
  ui().QueueDialog(lists);
  ui().QueueAnswer(IDYES);
  Key(VK_F4);
  ASSERT_EQ(ui().messages.size(), 1u);
  EXPECT_NE(ui().messages[0].text.find("The number of today file lists is 0 and waveform files is 0."), std::string::npos);

  // A list whose record was taken away: named as not in the data folder.
  // (the day's archive and copy taken away, so that this copy's folders are new)
  fs::remove_all(view->cMODrive);
  fs::create_directories(view->cMODrive);
  fs::rename(fs::path(data) / dated[0].filename(), home.Path("archived"));
  for (const char* name : {"rlaa.xml", "rlaa0001.sg2"}) fs::copy_file(home.Path("archived") + "/" + name, fs::path(data) / name);
  ui().messages.clear();
  ui().QueueDialog(lists);
  ui().QueueAnswer(IDYES);
  Key(VK_F4);
  EXPECT_TRUE(MessageShown("1/1 file lists and 1/2 SEG2 files have been copied to MO("));
  EXPECT_TRUE(MessageShown("Listed but not in the data folder (neither copied nor moved):\nrlaa0002.sg2"));
  EXPECT_FALSE(MessageShown("Not moved"));
}

}  // namespace acqtest
