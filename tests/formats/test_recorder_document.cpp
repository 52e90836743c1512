// The document's open and save of the recorder, radar and logger types
// through their rows of the file-type table: each type lands in the rows
// from the insertion index; a type-1 save reads back; the commands are in
// the full menu.
#include <algorithm>
#include <cmath>

#include "app/command_ids.h"
#include "assembly/menus.h"
#include "formats/recorders/recorder_command_ids.h"
#include "filelist/group/file_type_table.h"
#include "formats/test_recorder_support.h"
#include "platform/files/file.h"

using namespace rectest;

namespace {

// The document's open of a type from the file-type table.
int OpenByRow(int type, const std::string& path, float** rows, CHeader* headers, int index) {
  platform::CFile file;
  if (!file.Open(path, platform::CFile::modeRead)) return -1;
  CFileTypeRead read;
  read.path = path;
  read.file = &file;
  read.rows = rows;
  read.headers = headers;
  read.index = index;
  return FileTypeRowOf(type)->open(read);
}

}  // namespace

TEST_F(RecorderViewTest, DocumentTypesReadFromTheInsertionIndex) {
  OrgFile org;
  org.data = RampCounts(3, 4);
  Write("a.ORG", org.Bytes());
  std::string dzt(1024, '\0');
  Put16(dzt, 4, 4);
  Put16(dzt, 6, 16);
  for (int k = 0; k < 2 * 4; ++k) dzt += std::string("\x00\x80", 2);
  Write("a.dzt", dzt);
  Write("a.cdm", "h1\nh2\n\n       0 00:00:00.000   1.500000\n       1 00:00:00.002   2.500000\n");
  struct Case {
    int type;
    const char* name;
    int expected;
  } cases[] = {{1, "a.ORG", 3}, {8, "a.dzt", 2}, {10, "a.cdm", 1}, {6, "a.ORG", 0}};
  for (const Case& c : cases) {
    std::vector<CHeader> headers(viewtest::kTestMaxTraces);
    EXPECT_EQ(OpenByRow(c.type, File(c.name), g_TraceStore.ppData, headers.data(), 5), c.expected) << c.type;
    if (c.expected > 0) {
      EXPECT_GT(headers[5].i_samples, 0) << c.type;
      EXPECT_EQ(headers[4].i_samples, 0) << c.type;  // nothing before the index
    }
    if (c.type == 10) { EXPECT_EQ(headers[5].i_receiver, 500); }
  }
}

TEST_F(RecorderViewTest, DocumentSaveAsOrgReadsBack) {
  LoadShot();
  ASSERT_TRUE(doc->OnSaveDocument(File("x.ORG")));
  std::vector<CHeader> headers(viewtest::kTestMaxTraces);
  std::vector<std::vector<float>> rows(viewtest::kTestMaxTraces, std::vector<float>(viewtest::kTestMaxSamples));
  std::vector<float*> p;
  for (auto& r : rows) p.push_back(r.data());
  ASSERT_EQ(OpenByRow(kFileOrg, File("x.ORG"), p.data(), headers.data(), 0), 12);
  for (int j = 0; j < 200; ++j) ASSERT_NEAR(rows[7][j], S(7, j), 0.16f);
}

TEST_F(RecorderViewTest, FullMenuHoldsEveryCommandAndTheViewHandlesIt) {
  const int ids[] = {ID_OPEN_QEL_417_FILE,         ID_OPEN_QEL_417F_RL_FILE,      ID_SAVE_417F_RL_FILE,
                     ID_OPEN_QEL_SHUTTLE_FILE,     ID_OPEN_QEL_SUSPENSION_FILE,   ID_SAVE_QEL_SUSPENSION_FILE,
                     ID_SAVE_QEL_SHUTTLE_FILE,     ID_OPEN_GPR_FILE,              ID_OPEN_HIOKI_KEY_FILE,
                     ID_OPEN_FREQUENCY_DOMAIN_DATA, ID_SAVE_FREQUENCY_DOMAIN_DATA, ID_READ_DWM_FILE,
                     ID_OPEN_SEGY_FILE,            ID_MTOSKA_REMOVE_DC_AND_TREND, ID_OPEN_OSKA_FILES_MAKE_LIST,
                     ID_APPEND_FILES,              ID_APPEND_FOLDER_FILES};
  const platform::MenuResource menu = LoadMenuResource(IDR_COMPLETE_MENU, 0);
  const std::vector<int> inMenu = menu.CommandIds();
  for (int id : ids) {
    EXPECT_NE(std::find(inMenu.begin(), inMenu.end(), id), inMenu.end()) << id;
    EXPECT_TRUE(view->m_commands.Has(id)) << id;
  }
}

TEST_F(RecorderViewTest, DocumentOpensAndSavesOrgFiles) {
  OrgFile org;
  org.data = RampCounts(3, 200);
  org.samples = "200";
  Write("TX0007_RL.ORG", org.Bytes());
  ASSERT_TRUE(doc->OnOpenDocument(File("TX0007_RL.ORG")));
  ASSERT_EQ(Count(), 3);
  EXPECT_EQ(H(2).i_receiver, 300);
  EXPECT_NEAR(S(1, 4), -204.0 / std::pow(10.0, 0.5), 1e-3);
  const Memory opened = Memory::Take();
  ASSERT_TRUE(doc->OnSaveDocument(File("again.ORG")));
  Run(ID_START_NEW_PROCESSING);
  ASSERT_TRUE(doc->OnOpenDocument(File("again.ORG")));
  ASSERT_EQ(Count(), 3);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 200; ++j) ASSERT_NEAR(S(i, j), opened.rows[i][j], 0.16f) << i << " " << j;
}
