// A line's list shared by two programs recording into one folder (two
// recorders' workstations on one drive, or the analysis programs that add
// their results): each shot's save reads the list under its lock and puts in
// only what this program changed since its last write, so neither program
// drops the other's records, elements or values; a list that cannot be read
// is left as it is and the line is listed beside it.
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
  static void Replace(std::string& text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
  }
};

TEST_F(LineListMergeTest, TwoProgramsRecordingIntoOneListKeepEachOthersRecords) {
  const std::string folder = File("KVDData_ab");
  platform::MakeFolders(folder);
  const std::string list = platform::JoinPath(folder, "rlab.xml");
  CLineListRecord line;
  line.lineName = "Tarvex-KVD";
  auto first = Program(folder, {"rlab0001.sg2", "rlab0002.sg2"});
  ASSERT_EQ(FileGroupWriteLineList(*first, list, line, nullptr), list);
  auto second = Program(folder, {"rlab0003.sg2"});
  ASSERT_EQ(FileGroupWriteLineList(*second, list, line, nullptr), list);
  EXPECT_EQ(Listed(list), (std::set<std::string>{"rlab0001.sg2", "rlab0002.sg2", "rlab0003.sg2"}));
  first->AddNumberedFile("rlab0004.sg2", 0.0f, 0.0f, 1.0f);
  ASSERT_EQ(FileGroupWriteLineList(*first, list, line, nullptr), list);
  EXPECT_EQ(Listed(list), (std::set<std::string>{"rlab0001.sg2", "rlab0002.sg2", "rlab0003.sg2", "rlab0004.sg2"}));
  EXPECT_EQ(first->nFiles, 3) << "the program's own group is not changed";
}

// Another program writes into the list between two shots: its result files,
// an element this program does not know, and a value it changed in a record
// this program wrote all stay; what this program changed (a new record, the
// record count) goes in. The field copy then still takes the results along.
TEST_F(LineListMergeTest, WhatAnotherProgramWroteBetweenTwoSavesStays) {
  const std::string folder = File("KVDData_ac");
  platform::MakeFolders(folder);
  const std::string list = platform::JoinPath(folder, "rlac.xml");
  CLineListRecord line;
  line.lineName = "Tarvex-KVD";
  line.lineIndex = 2;
  line.procedureStep = 1;
  auto program = Program(folder, {"rlac0001.sg2"});
  ASSERT_EQ(FileGroupWriteLineList(*program, list, line, nullptr), list);

  std::string text = testsupport::ReadFileBytes(list);
  Replace(text, "<shot_distance>0.000000</shot_distance>", "<shot_distance>5.5</shot_distance><gain>24</gain>");
  Replace(text, "<file_list>",
          "<datafile>rlac.pvs</datafile><resultfile>rlac_model.txt</resultfile><survey_note>windy</survey_note>"
          "<file_list>");
  testsupport::WriteFileBytes(list, text);

  program->AddNumberedFile("rlac0002.sg2", 2.0f, 0.0f, 1.0f);
  line.procedureStep = 2;
  ASSERT_EQ(FileGroupWriteLineList(*program, list, line, nullptr), list);
  const std::string merged = testsupport::ReadFileBytes(list);
  for (const char* kept : {"<shot_distance>5.5</shot_distance>", "<gain>24</gain>", "<datafile>rlac.pvs</datafile>",
                           "<resultfile>rlac_model.txt</resultfile>", "<survey_note>windy</survey_note>",
                           "<procedure_step>2</procedure_step>", "rlac0002.sg2"})
    EXPECT_NE(merged.find(kept), std::string::npos) << kept << "\n" << merged;
  EXPECT_EQ(merged.find("<procedure_step>1</procedure_step>"), std::string::npos);
  CXmlFileList read;
  auto g = std::make_unique<CFileList>();
  ASSERT_EQ(read.Read(g.get(), list, nullptr, 0, 0, nullptr), 2);
  EXPECT_EQ(read.resultfile, "rlac_model.txt");
  EXPECT_FLOAT_EQ(g->Record(0).shot_distance, 5.5f);
  EXPECT_FLOAT_EQ(g->Record(1).shot_distance, 2.0f);
}

// A list that cannot be read is never replaced: the line's records go into
// the next free name, and the user is told.
TEST_F(LineListMergeTest, AListThatCannotBeReadIsKeptAndTheLineIsListedBesideIt) {
  const std::string folder = File("KVDData_ad");
  platform::MakeFolders(folder);
  const std::string list = platform::JoinPath(folder, "rlad.xml");
  testsupport::WriteFileBytes(list, "<line><file_list>");
  CLineListRecord line;
  auto program = Program(folder, {"rlad0001.sg2"});
  const std::string written = FileGroupWriteLineList(*program, list, line, nullptr);
  EXPECT_EQ(written, platform::JoinPath(folder, "rlad_1.xml"));
  EXPECT_EQ(testsupport::ReadFileBytes(list), "<line><file_list>");
  EXPECT_EQ(Listed(written), (std::set<std::string>{"rlad0001.sg2"}));
  EXPECT_NE(ui().LastMessage().find("could not be read"), std::string::npos) << ui().LastMessage();
}

}  // namespace line_list_merge_tests
