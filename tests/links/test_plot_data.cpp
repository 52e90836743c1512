// Plot data for the plotting program: the archive stream of the
// ground-water section, the axis rule, and the hand-over through the fake
// sibling (command line, flat file, shared block).
#include <gtest/gtest.h>

#include <cstring>

#include "acquisition/survey_line.h"
#include "app/test_view_env.h"
#include "links/links_command_ids.h"
#include "links/quintar_data.h"
#include "links_test_env.h"
#include "picking/picking_command_ids.h"
#include "picking/traveltime/theoretical_traveltime.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace {

using namespace linkstest;

// Checks what the plotting program is given for three traces over a two-layer model. Some tests
// write the stream or set the axes directly and compare the result; others start a fake sibling
// that logs its arguments and copies the flat file or shared block it finds. The environment
// variables must be set before the launch, and the log must be waited for before the copies beside
// it are read. Survey line, language and acquisition mode are globals, so TearDown resets them.
class PlotDataTest : public viewtest::ViewTest {
 protected:
  void SetUp() override {
    UsePrivateBlockNames();
    RemoveBlocks({kQuintarBlockName});
    viewtest::ViewTest::SetUp();
    g_iLanguage = 0;
    g_bAcquisitionMode = 0;
    // Three traces at 0, 5 and 10 m; the slot after the last one holds a
    // stale position that must not reach the plot.
    const int receivers[4] = {0, 500, 1000, 77700};
    // Positions are whole hundredths of a metre: 500 is 5.0 m. If the writer read one slot too
    // far, 77700 would appear as 777 m.
    for (int i = 0; i < 4; ++i) g_TraceStore.pHeaders[i].i_receiver = receivers[i];
    parameter.i_number_of_traces = 3;
    view->m_pTheoreticalTraveltime->V1 = 0.3f;
    view->m_pTheoreticalTraveltime->V2 = 1.5f;
    view->m_pTheoreticalTraveltime->D = 5.0f;
    work = File("work");
    platform::MakeFolders(work);
    // The flat file is named without a folder, so the current folder decides where it is written
    // and where the sibling looks for it.
    platform::SetCurrentFolder(work);
  }
  void TearDown() override {
    g_iLanguage = 0;
    g_bAcquisitionMode = 0;
    // The global points at a member of this fixture after UseGroundWaterLine, so it has to be put
    // back before that member is destroyed.
    g_pSurveyLine = savedLine;
    viewtest::ViewTest::TearDown();
    RemoveBlocks({kQuintarBlockName});
  }
  // The survey line of a ground-water procedure with the given length value.
  void UseGroundWaterLine(float length) {
    line.m_iType = 7;
    // The type is given to both the line and its procedure, and the procedure is built on the
    // line's own analysis object, so the line has to outlive it.
    line.m_pProcedure = std::make_unique<CKVDProcedure>(line.m_Analysis, 7);
    line.m_pProcedure->m_fLength = length;
    g_pSurveyLine = &line;
  }

  std::string work;
  CSurveyLine line;
  // Taken when the fixture is constructed, before any test can change the global.
  CSurveyLine* savedLine = g_pSurveyLine;
};

// The stream the plotting program reads for the three traces above.
std::string ExpectedStream(bool english) {
  Bytes b;
  b.I(20).I(1);
  b.I(0).I(3).I(2);
  // Three traces give four nodes: the last position, 10 m, is repeated instead of reading the slot
  // behind the last trace.
  const float x[4] = {0.0f, 5.0f, 10.0f, 10.0f};
  // For each node come three x values, one per boundary, then the three heights 0, -D and -4 D,
  // here 0, -5 and -20.
  for (float xp : x) b.F(xp).F(xp).F(xp).F(0.0f).F(-5.0f).F(-20.0f);
  for (int p = 0; p < 3; ++p) b.F(0.3f).F(1.5f);
  b.F(0.3f).F(1.5f).I(0).I(0).I(-1).I(-1).I(-1);
  b.I(20).F(-10000.0f).I(0);
  for (int j = 1; j <= 19; ++j) {
    // The 18 steps from 0.3 to 1.5 are 1.2 / 18 = 0.0667 each, so level 2 is 0.3667 and level 19
    // would be 1.5, less 0.001. The sum is done in float and in this order because the result is
    // compared byte for byte, where a difference in rounding counts.
    float level = 0.3f + (1.5f - 0.3f) / 18.0f * static_cast<float>(j - 1);
    if (j == 19) level -= 0.001f;
    b.F(level).I(0);
  }
  b.I(0).I(-1).I(1).I(1).F(0.0f).F(0.0f).F(10.0f).I(0).I(0).I(0).I(0).F(0.0f).F(0.0f).F(10.0f).I(0);
  b.S("(m)").S("(m)").S("\x8b\x97\x81\x40\x97\xa3\x81\x40\x92\xf6").S("\x95\x57\x81\x40\x8d\x82");
  b.I(0).I(0);          // section value 11, no marks
  b.I(0).I(-1);         // points
  b.I(-1).I(0);         // labels
  b.I(0).I(1);          // plot items, companion 1
  b.I(0).I(-1);         // polylines
  b.I(0).I(-1);         // annotations
  // The titles differ with the language. The other branch carries the depth D in its text with one
  // decimal, "5.0m", so it also depends on the model set in SetUp.
  if (english)
    b.S("QEL_Corporation").S("()").S("\x96\x7d\x97\xe1");
  else
    b.S("\x92\x6e\x89\xba\x90\x85\x88\xca=5.0m").S("km/s").S("P\x94\x67\x91\xac\x93\x78");
  b.I(0).I(0);
  b.I(1).F(20.0f).F(1.0f).I(-1).I(0).I(1).I(1);
  b.I(1);
  for (int i = 1; i < 10; ++i) b.I(0);
  // The last value is the English flag, the reverse of g_iLanguage: language 0 writes 1 and
  // language 1 writes 0.
  b.I(0).I(0).I(1).I(english ? 1 : 0);
  b.I(2).I(0).I(0).I(0).I(0).I(0).F(0.0f).I(0).I(3).I(2);
  for (int p = 0; p < 3; ++p) b.F(0.0f);
  b.I(0);
  for (int c = 0; c < 6; ++c) b.F(1.0f);
  return b.Str();
}

TEST_F(PlotDataTest, GroundWaterStreamIsByteExact) {
  const std::string path = File("plot.geo");
  view->WriteGroundWaterPlotFile(path);
  // Compared as hex text, so a mismatch prints readable bytes instead of binary data.
  EXPECT_EQ(testsupport::Hex(testsupport::ReadFileBytes(path)), testsupport::Hex(ExpectedStream(true)));
}

TEST_F(PlotDataTest, JapaneseTitlesAndEnglishFlag) {
  g_iLanguage = 1;
  const std::string path = File("plot_ja.geo");
  view->WriteGroundWaterPlotFile(path);
  EXPECT_EQ(testsupport::Hex(testsupport::ReadFileBytes(path)), testsupport::Hex(ExpectedStream(false)));
}

// The 20 levels are numbered 0 to 19. fLevel[20] lies one past them as an upper end of 100000, and
// it does not appear in the written stream.
TEST_F(PlotDataTest, LevelNineteenIsJustBelowTheMaximum) {
  CQuintarData record;
  record.SetLevelRange(0, 0.3f, 1.5f);
  EXPECT_EQ(record.sections[0].nLevels, 20);
  EXPECT_FLOAT_EQ(record.sections[0].fLevel[1], 0.3f);
  EXPECT_NEAR(record.sections[0].fLevel[19], 1.499f, 1e-5);
  EXPECT_EQ(record.sections[0].fLevel[20], 100000.0f);
}

// The step grows with the length of the line: 8 m gives 1, 30 m gives 2 and 60 m gives 5. A length
// as small as 0.5 m is not used; the 10 m spread of the traces takes its place and gives 2.
TEST_F(PlotDataTest, AxisRuleStepsByLineLength) {
  struct Case {
    float length;
    float step;
  } cases[] = {{30.0f, 2.0f}, {60.0f, 5.0f}, {8.0f, 1.0f}, {0.5f, 2.0f /* the spread, 10 m */}};
  for (const Case& c : cases) {
    UseGroundWaterLine(c.length);
    CQuintarData record;
    view->SetGroundWaterPlotAxes(record, 0);
    const CQuintarSection& s = record.sections[0];
    EXPECT_EQ(s.fXStep, c.step) << c.length;
    EXPECT_EQ(s.fYStep, c.step) << c.length;
    EXPECT_EQ(s.iXAxisMode, 2);
    EXPECT_EQ(record.iGlobal6, 0);
  }
  UseGroundWaterLine(30.0f);
  CQuintarData record;
  view->SetGroundWaterPlotAxes(record, 0);
  const CQuintarSection& s = record.sections[0];
  EXPECT_EQ(s.fXMin, 0.0f);
  // With a step of 2 the axis ends one step beyond the 10 m spread, not at the 30 m line length.
  // The grid counts include both ends: 12 / 2 + 1 = 7 in x and (2 + 16) / 2 + 1 = 10 in y.
  EXPECT_EQ(s.fXMax, 12.0f);
  EXPECT_EQ(s.fYMin, -16.0f);
  EXPECT_EQ(s.fYMax, 2.0f);
  EXPECT_EQ(s.nXGrid, 7);
  EXPECT_EQ(s.nYGrid, 10);
}

TEST_F(PlotDataTest, PlottingProgramGetsFlatFileAndCommandLine) {
  setenv("MARLOCK_FAKE_SIBLING_LOG", File("quintar.log").c_str(), 1);
  setenv("MARLOCK_FAKE_SIBLING_FILES", kQuintarFlatFile, 1);
  // Environment variables last for the whole process and are inherited by the started program, so
  // one left by another test has to be removed.
  unsetenv("MARLOCK_FAKE_SIBLING_BLOCKS");
  view->m_csQuintarPath = Tool("fake_sibling");
  ASSERT_EQ(view->LaunchQuintar(), 1);
  std::string record = WaitForFile(File("quintar.log"));
  // The fifth word is -0 here and -1 in acquisition mode; the other words are the same in both.
  EXPECT_EQ(RecordedArgs(record), (std::vector<std::string>{"-0", "-100", "-20", "-10", "-0",
                                                            "-Quintar_flat_file_new.geo", "-7", "-0"}));
  EXPECT_NE(record.find("cwd " + work), std::string::npos) << record;
  EXPECT_EQ(testsupport::ReadFileBytes(File("quintar.log.Quintar_flat_file_new.geo")), ExpectedStream(true));
}

// Command 33323 (no menu entry) hands the model being dragged over the
// record (mouse mode 7) to the plotting program: the view's own model.
TEST_F(PlotDataTest, TheDraggedModelGoesToThePlottingProgram) {
  EXPECT_FALSE(Enabled(ID_LAUNCH_QUINTAR));
  Run(ID_TWO_LAYER_MODEL_MOUSE);
  ASSERT_EQ(g_nMouseMode, kMouseTwoLayerModel);
  ASSERT_TRUE(Enabled(ID_LAUNCH_QUINTAR));
  // Changed after the mouse mode is on, so the plot is right only if the model is read at launch
  // and not when the mode began.
  view->m_pTheoreticalTraveltime->V1 = 0.4f;  // as the mouse left it
  view->m_pTheoreticalTraveltime->V2 = 1.2f;
  view->m_pTheoreticalTraveltime->D = 3.0f;
  setenv("MARLOCK_FAKE_SIBLING_LOG", File("quintar.log").c_str(), 1);
  setenv("MARLOCK_FAKE_SIBLING_FILES", kQuintarFlatFile, 1);
  unsetenv("MARLOCK_FAKE_SIBLING_BLOCKS");
  view->m_csQuintarPath = Tool("fake_sibling");
  ASSERT_TRUE(Run(ID_LAUNCH_QUINTAR));
  ASSERT_FALSE(WaitForFile(File("quintar.log")).empty());
  const std::string plot = testsupport::ReadFileBytes(File(std::string("quintar.log.") + kQuintarFlatFile));
  // The last value read below starts at byte 120 and ends at 123, so the size is checked before
  // any offset is used.
  ASSERT_GT(plot.size(), 124u);
  auto at = [&plot](std::size_t offset) {
    float v = 0.0f;
    std::memcpy(&v, plot.data() + offset, sizeof v);
    return v;
  };
  // Five integers take 20 bytes and the three x values of node 0 another 12, so its top boundary
  // is at 32, the second at 36 and the third at 40.
  EXPECT_FLOAT_EQ(at(36), -3.0f);   // node 0: the second boundary at -D
  EXPECT_FLOAT_EQ(at(40), -12.0f);  // and the third at -4 D
  // The four nodes take 24 bytes each after the first 20, so the cells start at 20 + 96 = 116.
  EXPECT_FLOAT_EQ(at(116), 0.4f);   // cells of node 0: V1 and V2
  EXPECT_FLOAT_EQ(at(120), 1.2f);
  g_nMouseMode = kMouseNone;
}

// In acquisition mode the shared block starts with the folder of the survey line as a
// zero-terminated text. The launch also turns the line number -1 of this line without an id into
// 0.
TEST_F(PlotDataTest, AcquisitionModeHandsOverTheLineAndItsFolder) {
  setenv("MARLOCK_FAKE_SIBLING_LOG", File("quintar.log").c_str(), 1);
  setenv("MARLOCK_FAKE_SIBLING_BLOCKS", kQuintarBlockName, 1);
  unsetenv("MARLOCK_FAKE_SIBLING_FILES");
  UseGroundWaterLine(30.0f);
  line.m_iLine = -1;
  line.m_csLineId.clear();
  line.m_csFolder = "/data/line3";
  g_bAcquisitionMode = 1;
  view->m_csQuintarPath = Tool("fake_sibling");
  ASSERT_EQ(view->LaunchQuintar(), 1);
  std::string record = WaitForFile(File("quintar.log"));
  EXPECT_EQ(RecordedArgs(record), (std::vector<std::string>{"-0", "-100", "-20", "-10", "-1",
                                                            "-Quintar_flat_file_new.geo", "-7", "-0"}));
  std::string block = testsupport::ReadFileBytes(File("quintar.log.QuintarData.bin"));
  ASSERT_EQ(block.size(), kQuintarBlockSize);
  EXPECT_STREQ(block.data(), "/data/line3");
  EXPECT_EQ(line.m_iLine, 0);
}

TEST_F(PlotDataTest, FailedLaunchWithCancelKeepsPathAndShowsOneMessage) {
  view->m_csQuintarPath = "/nowhere/Quintar.exe";
  // A single cancelled file dialog ends the attempt, so one message is shown, the result is 0 and
  // the path that failed stays configured.
  ui().QueueCancelFile();
  EXPECT_EQ(view->LaunchQuintar(), 0);
  EXPECT_EQ(view->m_csQuintarPath, "/nowhere/Quintar.exe");
  ASSERT_EQ(ui().messages.size(), 1u);
  EXPECT_EQ(ui().messages[0].text, "Can not execute Quintar. Please set the location of Quintar.exe");
}

}  // namespace
