// A line's list shared by two programs recording into one folder (two
// recorders' workstations on one drive): each shot's save reads the list
// under its lock and joins its records to those there, so neither program
// drops the other's records; a list that cannot be read is left as it is.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "filelist/group/file_list.h"
#include "filelist/lists/line_list.h"
#include "filelist/lists/xml_file_list.h"
#include "filelist_fixture.h"
#include "platform/paths.h"

namespace line_list_merge_tests {

class LineListMergeTest : public filelist_test::StoreFixture {
 protected:
  // The program's group: the shots it recorded.
  static std::unique_ptr<CFileList> Program(const std::string& folder, std::initializer_list<const char*> shots) {
    auto g = std::make_unique<CFileList>();
    filelist_test::ListLine(*g, {}, folder);
    for (const char* shot : shots) g->AddNumberedFile(shot, 0.0f, 0.0f, 1.0f);
    return g;
  }
  static std::set<std::string> Listed(const std::string& path) {
    auto g = std::make_unique<CFileList>();
    std::set<std::string> names;
    if (CXmlFileList().Read(g.get(), path, nullptr, 0, 0, nullptr) < 0) return names;
    for (int i = 0; i < g->nFiles; ++i) names.insert(platform::FileNameOf(g->ResolveFilePath(i)));
    return names;
  }
};

TEST_F(LineListMergeTest, TwoProgramsRecordingIntoOneListKeepEachOthersRecords) {
  const std::string folder = File("KVDData_ab");
  platform::MakeFolders(folder);
  const std::string list = platform::JoinPath(folder, "rlab.xml");
  CLineListRecord line;
  line.lineName = "Tarvex-KVD";
  auto first = Program(folder, {"rlab0001.sg2", "rlab0002.sg2"});
  ASSERT_EQ(FileGroupWriteLineList(*first, list, line, nullptr), 1);
  auto second = Program(folder, {"rlab0003.sg2"});
  ASSERT_EQ(FileGroupWriteLineList(*second, list, line, nullptr), 1);
  EXPECT_EQ(Listed(list), (std::set<std::string>{"rlab0001.sg2", "rlab0002.sg2", "rlab0003.sg2"}));
  first->AddNumberedFile("rlab0004.sg2", 0.0f, 0.0f, 1.0f);
  ASSERT_EQ(FileGroupWriteLineList(*first, list, line, nullptr), 1);
  EXPECT_EQ(Listed(list), (std::set<std::string>{"rlab0001.sg2", "rlab0002.sg2", "rlab0003.sg2", "rlab0004.sg2"}));
  EXPECT_EQ(first->nFiles, 3) << "the program's own group is not changed";

  // A list that cannot be read is not replaced.
  testsupport::WriteFileBytes(list, "<line><file_list>");
  EXPECT_EQ(FileGroupWriteLineList(*first, list, line, nullptr), 0);
  EXPECT_EQ(testsupport::ReadFileBytes(list), "<line><file_list>");
  EXPECT_FALSE(ui().messages.empty());
}

}  // namespace line_list_merge_tests
