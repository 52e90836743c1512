// Copying the day's records to the external drive and into the local dated
// archive: checked copies, copies given up on a full drive reported by name,
// and nothing deleted that was not copied.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "acquisition/procedures/field_data_copy.h"
#include "acquisition_fixture.h"

namespace acqtest {

namespace field_data_copy_test {

void WriteBytes(const std::string& path, std::size_t n) {
  std::ofstream out(path, std::ios::binary);
  out << std::string(n, 'r');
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
    copy.externalRoot = home.Path("usb");
    std::filesystem::create_directories(copy.externalRoot);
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

TEST_F(FieldDataCopy, NoCopyIsMadeWhenDeclinedOrIntoAnEarlierCopy) {
  scripted.ui.QueueAnswer(IDNO);
  EXPECT_EQ(copy.CopyTodayRecords(), 0);
  EXPECT_TRUE(MessageShown("The number of today files is 3."));
  EXPECT_TRUE(std::filesystem::is_empty(copy.externalRoot));
  // A second copy in the same minute would mix into the first: refused.
  std::filesystem::create_directories(copy.externalRoot + "/" + DatedFieldFolderName(copy.now));
  scripted.ui.QueueAnswer(IDYES);
  EXPECT_EQ(copy.CopyTodayRecords(), 0);
  EXPECT_TRUE(MessageShown("Failed to create new directory"));
  EXPECT_EQ(field_data_copy_test::Names(data).size(), 4u);
}

}  // namespace acqtest
