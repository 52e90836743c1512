// The document's open and save of the recorder, radar and logger types
// through their one entry point: each type lands in the rows from the
// insertion index; a type-1 save reads back; the commands are in the
// full menu.
#include <algorithm>
#include <cmath>

#include "app/command_ids.h"
#include "assembly/menus.h"
#include "formats/recorders/recorder_command_ids.h"
#include "formats/recorders/recorder_document_io.h"
#include "formats/test_recorder_support.h"
#include "platform/file.h"

using namespace rectest;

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
  } cases[] = {{1, "a.ORG", 3}, {8, "a.dzt", 2}, {10, "a.cdm", 1}, {6, "a.ORG", 0}, {2, "a.ORG", -2}};
  for (const Case& c : cases) {
    std::vector<CHeader> headers(viewtest::kTestMaxTraces);
    platform::CFile file;
    ASSERT_TRUE(file.Open(File(c.name), platform::CFile::modeRead));
    EXPECT_EQ(ReadRecorderDocumentFile(c.type, file, File(c.name), g_TraceStore.ppData, headers.data(), 5), c.expected)
        << c.type;
    if (c.expected > 0) {
      EXPECT_GT(headers[5].i_samples, 0) << c.type;
      EXPECT_EQ(headers[4].i_samples, 0) << c.type;  // nothing before the index
    }
    if (c.type == 10) { EXPECT_EQ(headers[5].i_receiver, 500); }
  }
}

TEST_F(RecorderViewTest, DocumentSaveAsOrgReadsBack) {
  LoadShot();
  EXPECT_EQ(WriteRecorderDocumentFile(0, File("x.sg2"), g_TraceStore.ppData, g_TraceStore.pHeaders, 12), -2);
  ASSERT_EQ(WriteRecorderDocumentFile(1, File("x.ORG"), g_TraceStore.ppData, g_TraceStore.pHeaders, 12), 1);
  std::vector<CHeader> headers(viewtest::kTestMaxTraces);
  platform::CFile file;
  ASSERT_TRUE(file.Open(File("x.ORG"), platform::CFile::modeRead));
  std::vector<std::vector<float>> rows(viewtest::kTestMaxTraces, std::vector<float>(viewtest::kTestMaxSamples));
  std::vector<float*> p;
  for (auto& r : rows) p.push_back(r.data());
  ASSERT_EQ(ReadRecorderDocumentFile(1, file, File("x.ORG"), p.data(), headers.data(), 0), 12);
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
