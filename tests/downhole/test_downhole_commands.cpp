// The downhole items of the XML file list, the channel components set-up,
// and the view's downhole commands: polarization, the gathers keeping their
// picks, particle motion and the waveform and particle-motion view.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <pugixml.hpp>
#include <sstream>

#include "app/command_ids.h"
#include "assembly/menus.h"
#include "app/test_view_env.h"
#include "display/commands/display_commands_ids.h"
#include "display/display_hooks.h"
#include "display/display_state.h"
#include "display/plots/particle_box_layout.h"
#include "downhole/dlg_particle_motion_view.h"
#include "downhole/dlg_setup_component.h"
#include "downhole/downhole_command_ids.h"
#include "downhole/downhole_services.h"
#include "downhole/particle_motion.h"
#include "downhole_test_env.h"
#include "filelist/commands/filelist_command_ids.h"
#include "filelist/file_list_hooks.h"
#include "filelist/filelist_fixture.h"
#include "filelist/lists/xml_file_list.h"
#include "picking/geometry/dlg_downhole_geometry.h"
#include "support/recording_canvas.h"

namespace {

using downholetest::At;
using downholetest::kPi;

class DownholeViewTest : public viewtest::ViewTest {
 protected:
  void SetUp() override {
    viewtest::ViewTest::SetUp();
    filelist_test::ResetGroup(g_FileList);
    delete g_pDownholeTable;
    g_pDownholeTable = new CDownholeTable();
  }
  void TearDown() override {
    filelist_test::ResetGroup(g_FileList);
    g_FileList.i_monitor_channel_left = g_FileList.i_monitor_channel_Right = g_FileList.i_monitor_channel_PWave = -1;
    g_FileList.i_downhole_mode = 1;
    g_FileList.b_file_include_opposite_shots = 0;
    g_FileList.bAnalyzePWaveTogether = 0;
    g_FileList.b_particle_motion_data = 0;
    viewtest::ViewTest::TearDown();
  }
  CDownholeTable& T() { return *g_pDownholeTable; }
  // Depth d has components 1 and 2 along angleDeg (and 3, 4 when four).
  void LoadDepths(int depths, int perDepth, float angleDeg) {
    Load(depths * perDepth, 64, 1000.0f, [=](int i, int k) {
      const int c = i % perDepth + 1;
      const float a = angleDeg * kPi / 180.0f;
      return std::sin(0.3f * k) * (c % 2 == 1 ? std::cos(a) : std::sin(a));
    });
    for (int i = 0; i < depths * perDepth; ++i) {
      g_TraceStore.pHeaders[i].i_receiver = 100 * (1 + i / perDepth);
      g_TraceStore.pHeaders[i].i_component = i % perDepth + 1;
    }
  }
};

// ---- XML file list

TEST_F(DownholeViewTest, DownholeItemsSurviveAnXmlListRoundTrip) {
  viewtest::Shot().Write(File("d1.sg2"));
  CFileList& g = g_FileList;
  g.AddNumberedFile(File("d1.sg2"), 0.0f, 0.0f, 1.0f);
  g.processing_mode = kDownholeProcessing;
  CDownholeTable& t = T();
  t.m_nDepth = 3, t.m_nDepthSub = 2;
  t.m_fStaticLeft = 1.5f, t.m_fStaticRight = -2.25f, t.m_fStaticPWave = 0.5f;
  t.m_bUseTimeWindow = 1, t.m_fWindowStart = -35.0f, t.m_fWindowEnd = 80.0f;
  for (int i = 0; i < 3; ++i) {
    t.m_D[i][0] = 2.0f + i;
    t.m_fMonitorLeft[i] = 3.0f + i, t.m_fMonitorRight[i] = 4.0f + i;
    t.m_bManualRotation[i] = i % 2, t.m_fManualRotation[i] = -45.5f + i;
  }
  t.m_nRowPicks[0] = 2, t.m_T[0][0] = 11.0f, t.m_T[0][1] = 12.5f, t.m_D[0][1] = 2.5f;
  t.m_nRowPicks[1] = 0;  // not written
  t.m_nRowPicks[2] = 1, t.m_T[2][0] = 14.0f;
  t.m_bSubPicked[1] = 1, t.m_DSub[1][0] = 7.0f, t.m_TSub[1][0] = 21.0f, t.m_fMonitorPWave[1] = 2.0f;
  CXmlListDownholeItems* items = g_FileListHooks.downholeItems();
  ASSERT_NE(items, nullptr);
  ASSERT_EQ(CXmlFileList().Write(&g, File("list.xml"), nullptr, items), 1);

  delete g_pDownholeTable;
  g_pDownholeTable = new CDownholeTable();
  T().m_nRowPicks[1] = 4;  // a row the list does not hold: a list read is a new list, none is kept
  T().m_T[1][3] = 99.0f;
  ASSERT_EQ(CXmlFileList().Read(&g, File("list.xml"), nullptr, 0, 0, g_FileListHooks.downholeItems()), 1);
  const CDownholeTable& r = T();
  EXPECT_EQ(r.m_nDepth, 3);
  EXPECT_EQ(r.m_nDepthSub, 2);
  EXPECT_FLOAT_EQ(r.m_fStaticLeft, 1.5f);
  EXPECT_FLOAT_EQ(r.m_fStaticRight, -2.25f);
  EXPECT_FLOAT_EQ(r.m_fStaticPWave, 0.5f);
  EXPECT_EQ(r.m_bUseTimeWindow, 1);
  EXPECT_FLOAT_EQ(r.m_fWindowStart, -35.0f);
  EXPECT_FLOAT_EQ(r.m_fWindowEnd, 80.0f);
  EXPECT_EQ(r.m_nRowPicks[0], 2);
  EXPECT_FLOAT_EQ(r.m_T[0][1], 12.5f);
  EXPECT_FLOAT_EQ(r.m_D[0][1], 2.5f);
  EXPECT_FLOAT_EQ(r.m_D[2][0], 4.0f);
  EXPECT_FLOAT_EQ(r.m_T[2][0], 14.0f);
  EXPECT_FLOAT_EQ(r.m_fMonitorLeft[2], 5.0f);
  EXPECT_FLOAT_EQ(r.m_fMonitorRight[0], 4.0f);
  EXPECT_EQ(r.m_bManualRotation[2], 0);
  EXPECT_FLOAT_EQ(r.m_fManualRotation[2], -43.5f);
  EXPECT_EQ(r.m_nRowPicks[1], 0);
  EXPECT_FLOAT_EQ(r.m_T[1][3], 0.0f);
  EXPECT_EQ(r.m_bSubPicked[1], 1);
  EXPECT_FLOAT_EQ(r.m_DSub[1][0], 7.0f);
  EXPECT_FLOAT_EQ(r.m_TSub[1][0], 21.0f);
  EXPECT_FLOAT_EQ(r.m_fMonitorPWave[1], 2.0f);
  EXPECT_EQ(r.m_bSubPicked[0], 0);
  EXPECT_EQ(r.m_iFirstRow, 0);
  EXPECT_EQ(r.m_iLastRow, 2);
}

// Save file list (XML) of a two-receiver group picked file by file keeps
// the picks of every file row, also of rows beyond the depth count the
// hand-over to the logging program leaves (four depths here, rows 7 to 9
// picked), and opening the list brings them back.
TEST_F(DownholeViewTest, SavingTheListKeepsThePicksOfEveryFileRow) {
  CFileList& g = g_FileList;
  for (int k = 0; k < 10; ++k) {
    viewtest::Shot shot;
    shot.traces = 2;
    shot.firstReceiver = 1.0f + (k % 3);
    shot.Write(File(platform::Format("d%02d.sg2", k)));
    g.AddNumberedFile(File(platform::Format("d%02d.sg2", k)), 0.0f, 0.0f, 1.0f);
  }
  g.processing_mode = kDownholeProcessing;
  g.i_downhole_mode = 2;
  g.n_receiver = 2;
  g.SetReceiverComponent(1, 0);
  g.SetReceiverComponent(2, 1);
  // Rows 7 and 8 as the next-file button stored them; row 9 is shown.
  const CHeader depths[2] = {downholetest::At(2.0f), downholetest::At(3.0f)};
  for (int row : {7, 8}) {
    const float picks[2] = {10.0f + row, 20.0f + row};
    T().StoreFilePicks(depths, 2, picks, row);
  }
  LoadDepths(2, 1, 0.0f);
  g.iCurrentFile = 9;
  g_nMouseMode = kMouseFirstArrivalPicking;
  parameter.pf_pick[0] = 19.0f;
  parameter.pf_pick[1] = 29.0f;
  ASSERT_EQ(view->IsDownholeComponentMode(), 1);
  ui().QueueFile(File("picked.xml"));
  Run(ID_SAVE_FILE_LIST_XML);
  ASSERT_LT(T().m_nDepth, 7) << "the hand-over counted the depths";

  pugi::xml_document saved;
  ASSERT_TRUE(saved.load_file(File("picked.xml").c_str()));
  std::vector<int> rows;
  for (pugi::xml_node e : saved.child("line").child("downhole_seismic").children("downhole_depth"))
    rows.push_back(e.attribute("downhole_depth_index").as_int());
  EXPECT_EQ(rows, (std::vector<int>{7, 8, 9}));

  delete g_pDownholeTable;
  g_pDownholeTable = new CDownholeTable();
  ui().QueueDialog(174);  // a new list
  ui().QueueFile(File("picked.xml"));
  Run(ID_OPEN_FILE_LIST);
  for (int row : {7, 8, 9}) {
    EXPECT_EQ(T().m_nRowPicks[row], 2) << row;
    EXPECT_FLOAT_EQ(T().m_T[row][1], 20.0f + row) << row;
  }
}

// A downhole list whose waveform files are not where it names them is
// refused in one message naming them (no box per file, no table of no
// traces), and the list in memory stays.
TEST_F(DownholeViewTest, AListWhoseWaveformFilesAreMissingIsRefusedInOneMessage) {
  CFileList& g = g_FileList;
  for (int k = 0; k < 3; ++k) {
    viewtest::Shot shot;
    shot.traces = 2;
    shot.Write(File(platform::Format("m%02d.sg2", k)));
    g.AddNumberedFile(File(platform::Format("m%02d.sg2", k)), 0.0f, 0.0f, 1.0f);
  }
  g.processing_mode = kDownholeProcessing;
  g.i_downhole_mode = 2;
  g.n_receiver = 2;
  ui().QueueFile(File("gone.xml"));
  Run(ID_SAVE_FILE_LIST_XML);
  for (int k = 0; k < 3; ++k) std::filesystem::remove(File(platform::Format("m%02d.sg2", k)));
  // The list in memory: one file that is there.
  filelist_test::ResetGroup(g);
  viewtest::Shot kept;
  kept.Write(File("k01.sg2"));
  g.AddNumberedFile(File("k01.sg2"), 0.0f, 0.0f, 1.0f);
  ui().messages.clear();
  ui().QueueDialog(174);  // a new list
  ui().QueueFile(File("gone.xml"));
  Run(ID_OPEN_FILE_LIST);
  ASSERT_EQ(ui().messages.size(), 1u) << ui().LastMessage();
  EXPECT_TRUE(MessageShown("Its waveform files are not in their places:"));
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(MessageShown(platform::Format("m%02d.sg2", k))) << k;
  EXPECT_EQ(g.nFiles, 1);
  EXPECT_EQ(platform::FileNameOf(g.ResolveFilePath(0)), "k01.sg2");
}

TEST(DownholeXml, AnEmptyTableWritesOnlyTheEightScalarsAndIndicesOutsideAreIgnored) {
  testsupport::TempHome home;
  CDownholeTable t(4);
  pugi::xml_document doc;
  pugi::xml_node parent = doc.append_child("downhole_seismic");
  t.WriteXml(parent);
  int elements = 0;
  for (pugi::xml_node n = parent.first_child(); n; n = n.next_sibling()) elements += n.type() == pugi::node_element;
  EXPECT_EQ(elements, 8);
  pugi::xml_document in;
  ASSERT_TRUE(in.load_string(
      "<d><downhole_n_depth>100000</downhole_n_depth>"
      "<downhole_depth downhole_depth_index='4'><downhole_depth>9.0</downhole_depth></downhole_depth>"
      "<downhole_depth downhole_depth_index='-1'><downhole_depth>9.0</downhole_depth></downhole_depth>"
      "<downhole_depth downhole_depth_index='1'><downhole_n_traveltime>9</downhole_n_traveltime>"
      "<downhole_traveltime downhole_time_index='5'><downhole_traveltime_time>3</downhole_traveltime_time>"
      "</downhole_traveltime><downhole_traveltime downhole_time_index='4'>"
      "<downhole_traveltime_time>7.5</downhole_traveltime_time></downhole_traveltime></downhole_depth></d>"));
  CDownholeTable r(4);
  r.ReadXml(in.child("d"));
  EXPECT_EQ(r.m_nDepth, 4);       // bounded by the table
  EXPECT_EQ(r.m_nRowPicks[1], 5);  // five picks a row
  EXPECT_FLOAT_EQ(r.m_T[1][4], 7.5f);
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(r.m_D[i][0], 0.0f) << i;
}

// ---- Channel components

TEST_F(DownholeViewTest, ComponentsComeFromTheGroupOrTheProfile) {
  CFileList& g = g_FileList;
  g.n_receiver = 24;
  g.i_downhole_mode = 2;
  g.SetReceiverComponent(2, 7);
  g.SetReceiverComponent(3, 9);
  CSettingsSection().PutInt("Component_X", 5);
  CDlgSetupComponentInWorkgroup dlg;
  dlg.LoadFromGroup(g, T());
  EXPECT_EQ(dlg.m_iX, 5);  // no channel of code 1: the profile's
  EXPECT_EQ(dlg.m_iY, 7);
  EXPECT_EQ(dlg.m_iX2, 9);
  EXPECT_EQ(dlg.m_iY2, 4);
  EXPECT_EQ(dlg.m_nAnalysis, 2);
  EXPECT_EQ(dlg.m_nChannels, 24);
  EXPECT_EQ(dlg.m_csGroup1, "Shallower receiver");
  EXPECT_EQ(dlg.m_bUseMonitor, 0);
}

TEST_F(DownholeViewTest, StoringComponentsWarnsOfTheSameChannelAndKeepsMonitorsOff) {
  CFileList& g = g_FileList;
  g.n_receiver = 24;
  g.i_downhole_mode = 1;
  g.b_file_include_opposite_shots = 1;
  struct Case {
    int x, y, x2, y2;
    bool caution;
  } cases[] = {{0, 1, 2, 3, false}, {4, 4, 2, 3, true}, {0, 1, 0, 3, true}, {0, 1, 2, 2, true}};
  for (const Case& c : cases) {
    ui().messages.clear();
    CDlgSetupComponentInWorkgroup dlg;
    dlg.LoadFromGroup(g, T());
    EXPECT_EQ(dlg.m_csGroup1, "Left hitting");
    dlg.m_iX = c.x, dlg.m_iY = c.y, dlg.m_iX2 = c.x2, dlg.m_iY2 = c.y2;
    dlg.m_bUseMonitor = 0, dlg.m_iMonitorLeft = 5;
    dlg.m_fStaticLeft = 2.5f;
    dlg.StoreToGroup(g, T());
    EXPECT_EQ(MessageShown("Caution! Same component is selected."), c.caution) << c.x << c.y << c.x2 << c.y2;
    EXPECT_EQ(g.receiverComponents[static_cast<std::size_t>(c.y2)], 4);
    EXPECT_EQ(g.i_monitor_channel_left, -1);
    EXPECT_EQ(g.i_monitor_channel_PWave, -1);
    EXPECT_FLOAT_EQ(T().m_fStaticLeft, 2.5f);
  }
}

// Two distinct horizontal channels of one receiver mark the group's
// records as particle-motion data; one channel, the same channel twice or
// two receivers of one component each do not.
TEST_F(DownholeViewTest, ComponentPairsMarkParticleMotionData) {
  CFileList& g = g_FileList;
  g.n_receiver = 24;
  struct Case {
    int analysis, x, y, downholeMode, marked;
  } cases[] = {{2, 0, 1, 1, 1}, {3, 1, 2, 1, 1}, {1, 0, 1, 1, 0}, {2, 4, 4, 1, 0}, {2, 0, 1, 2, 0}, {2, 0, 1, 3, 1}};
  for (const Case& c : cases) {
    g.i_downhole_mode = c.downholeMode;
    g.b_particle_motion_data = 1 - c.marked;
    CDlgSetupComponentInWorkgroup dlg;
    dlg.LoadFromGroup(g, T());
    dlg.m_nAnalysis = c.analysis;
    dlg.m_iX = c.x, dlg.m_iY = c.y;
    dlg.StoreToGroup(g, T());
    EXPECT_EQ(g.b_particle_motion_data, c.marked) << c.analysis << " " << c.x << c.y << " mode " << c.downholeMode;
  }
  g.b_particle_motion_data = 0;
}

TEST_F(DownholeViewTest, ChannelButtonsStayWithinTheRecord) {
  CDlgSetupComponentInWorkgroup dlg;
  dlg.m_nChannels = 24;
  dlg.m_iX = 23, dlg.m_iY = 0;
  ui().QueueDialog({CDlgSetupComponentInWorkgroup::IDD, {}, {}, [](platform::CDialog& d) {
                      d.PressButton(CDlgSetupComponentInWorkgroup::IDC_X + CDlgSetupComponentInWorkgroup::kUp);
                      d.PressButton(CDlgSetupComponentInWorkgroup::IDC_Y + CDlgSetupComponentInWorkgroup::kDown);
                      d.PressButton(CDlgSetupComponentInWorkgroup::IDC_ANALYSIS + CDlgSetupComponentInWorkgroup::kUp);
                    }});
  ASSERT_EQ(dlg.DoModal(), platform::IDOK);
  EXPECT_EQ(dlg.m_iX, 23);
  EXPECT_EQ(dlg.m_iY, 0);
  EXPECT_EQ(dlg.m_nAnalysis, 3);
}

// ---- Polarization and particle motion

TEST_F(DownholeViewTest, PolarizeTurnsPairsIntoTheirMaximumComponentsWithUndo) {
  LoadDepths(3, 2, 35.0f);
  EXPECT_TRUE(Enabled(ID_POLARIZE));
  ui().QueueAnswer(platform::IDYES);
  Run(ID_POLARIZE);
  ASSERT_EQ(Count(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(S(i, 5), std::sin(1.5f), 1e-4f);
  EXPECT_EQ(T().m_bBatchPolarize, 1);
  EXPECT_TRUE(Enabled(ID_BATCH_POLARIZE));
  Run(ID_EDIT_UNDO_TRACES);
  EXPECT_EQ(Count(), 6);
}

// Four components a depth, the second depth one trace short: it is refused,
// and the first depth is not left rotated nor its picks cleared.
TEST_F(DownholeViewTest, PolarizeRefusedAtADepthChangesNothing) {
  LoadDepths(2, 4, 35.0f);
  g_TraceStore.pHeaders[7].i_receiver = 300;
  g_FileList.processing_mode = kDownholeProcessing;
  g_FileList.i_downhole_mode = 2;
  g_FileList.n_source_component = 2;
  for (int i = 0; i < 8; ++i) parameter.pf_pick[i] = 5.0f + static_cast<float>(i);
  const std::vector<float> first(g_TraceStore.ppData[0], g_TraceStore.ppData[0] + 64);
  ASSERT_TRUE(Enabled(ID_POLARIZE));
  Run(ID_POLARIZE);
  EXPECT_TRUE(MessageShown("Error : Number of traces in same depth is not equal to 4"));
  EXPECT_EQ(Count(), 8);
  EXPECT_EQ(std::vector<float>(g_TraceStore.ppData[0], g_TraceStore.ppData[0] + 64), first);
  EXPECT_EQ(parameter.pf_pick[3], 8.0f);
  EXPECT_EQ(g_TraceStore.nUndoSnapshots, 0);
  EXPECT_EQ(T().m_bBatchPolarize, 0);
}

TEST_F(DownholeViewTest, PolarizeNeedsTwoComponents) {
  Load(4, 64, 1000.0f, [](int, int k) { return static_cast<float>(k); });
  EXPECT_FALSE(Enabled(ID_POLARIZE));
  EXPECT_FALSE(Enabled(ID_SHOW_PARTICLE_MOTION));
}

TEST_F(DownholeViewTest, ParticleMotionBoxShowsThePolarizationDirection) {
  LoadDepths(1, 2, 30.0f);
  platform::RecordingCanvas dc;
  EXPECT_EQ(DrawParticleMotion(dc, 1000, -500, 100, 100, g_TraceStore.ppData, g_TraceStore.pHeaders, 0, 0, 0, 64, 1,
                               0, 0.0f, 0, 1, -1, -1),
            1100);
  auto lines = dc.CallsOf(platform::CanvasCall::Line);
  ASSERT_FALSE(lines.empty());
  const auto& direction = lines.back();
  EXPECT_EQ(direction.pen.color, platform::Rgb(255, 0, 0));
  EXPECT_EQ(direction.pen.width, 4);
  const double angle = std::atan2(direction.points[1].y - direction.points[0].y,
                                  direction.points[1].x - direction.points[0].x);
  EXPECT_NEAR(angle * 180.0 / kPi, 30.0, 1.0);
  EXPECT_EQ(dc.CallsOf(platform::CanvasCall::Polyline).size(), 1u);
  // Different receivers, or a missing row, draw nothing.
  g_TraceStore.pHeaders[1].i_receiver = 999;
  platform::RecordingCanvas none;
  EXPECT_EQ(DrawParticleMotion(none, 0, 0, 10, 10, g_TraceStore.ppData, g_TraceStore.pHeaders, 0, 0, 0, 64, 1, 0, 0,
                               0, 1, -1, -1),
            0);
  EXPECT_EQ(DrawParticleMotion(none, 0, 0, 10, 10, g_TraceStore.ppData, g_TraceStore.pHeaders, 0, 0, 0, 64, 2, 0, 0,
                               0, 0, -1, 1),
            0);
  EXPECT_TRUE(none.Calls().empty());
}

TEST_F(DownholeViewTest, ASilentPairDrawsAnEmptyBox) {
  Load(2, 64, 1000.0f, [](int, int) { return 0.0f; });
  g_TraceStore.pHeaders[1].i_receiver = g_TraceStore.pHeaders[0].i_receiver;
  platform::RecordingCanvas dc;
  EXPECT_EQ(DrawParticleMotion(dc, 0, 0, 50, 50, g_TraceStore.ppData, g_TraceStore.pHeaders, 1, -30.0f, 20.0f, 64, 1,
                               0, 0, 0, 1, -1, -1),
            50);
  EXPECT_TRUE(dc.CallsOf(platform::CanvasCall::Polyline).empty());
  EXPECT_EQ(dc.CallsOf(platform::CanvasCall::Rectangle).size(), 1u);
}

TEST_F(DownholeViewTest, ParticleMotionViewStepsDepthsAndKeepsAnglesInTheTable) {
  LoadDepths(3, 2, 40.0f);
  // Four traces at the first depth, two at the last.
  g_TraceStore.pHeaders[2].i_receiver = g_TraceStore.pHeaders[3].i_receiver = 100;
  parameter.i_number_of_traces = 6;
  CDlgParticleMotionView dlg;
  T().m_iMode = 2;
  dlg.SetUp(Count(), &T(), 1, "m");
  EXPECT_EQ(T().m_nDepth, 2);
  EXPECT_EQ(dlg.m_nDepthTraces, 4);
  EXPECT_NEAR(dlg.m_fAutoAngle * 180.0f / kPi, 40.0f, 0.01f);
  // Manual angle starts from the automatic one; Up at 179 wraps to -180.
  EXPECT_NEAR(T().m_fManualRotation[0], 40.0f, 0.01f);
  T().m_bManualRotation[0] = 1;
  T().m_fManualRotation[0] = 179.0f;
  struct Step {
    int button;
    float depthIndex, angle, start, end;
  };
  ui().QueueDialog({CDlgParticleMotionView::IDD, {}, {}, [](platform::CDialog& d) {
                      d.PressButton(CDlgParticleMotionView::IDC_ANGLE_UP);
                      d.PressButton(CDlgParticleMotionView::IDC_SHALLOWER);
                      d.PressButton(CDlgParticleMotionView::IDC_START_DOWN);
                      for (int k = 0; k < 20; ++k) d.PressButton(CDlgParticleMotionView::IDC_START_DOWN);
                      for (int k = 0; k < 3; ++k) d.PressButton(CDlgParticleMotionView::IDC_END_DOWN10);
                      d.PressButton(CDlgParticleMotionView::IDC_DEEPER);
                      d.PressButton(CDlgParticleMotionView::IDC_DEEPER);
                    }});
  T().m_fWindowStart = -50.0f;
  T().m_fWindowEnd = 100.0f;
  EXPECT_EQ(dlg.DoModal(), platform::IDOK);
  EXPECT_FLOAT_EQ(T().m_fManualRotation[0], -180.0f);
  EXPECT_FLOAT_EQ(T().m_fWindowStart, 0.0f);  // never after the first arrival
  EXPECT_FLOAT_EQ(T().m_fWindowEnd, 0.0f);    // never before it
  EXPECT_EQ(dlg.m_iDepth, 1);                 // two depths: Deeper stops at the last
}

// The particle-motion boxes beside a gather of 32 depths 1 m apart: far
// apart on screen each box is 0.49 of the spacing (half size) at its depth;
// close together the boxes keep a readable size and a box that would
// overlap the one above is left out. No box overlaps another, and each lies
// just right of the frame within its height (the time labels are above it).
TEST_F(DownholeViewTest, ParticleMotionBoxesBesideTheFrameNeverOverlap) {
  struct Case {
    float plotscale;  // logical units per metre, as the distance zoom leaves it
    int boxes;        // every depth, or every 4th, every 7th
  };
  for (const Case c : {Case{300.0f, 32}, Case{40.0f, 8}, Case{20.0f, 5}}) {
    SCOPED_TRACE(c.plotscale);
    LoadDepths(32, 2, 30.0f);
    parameter.plotscale = c.plotscale;
    parameter.StoreDisplaySet(parameter.DisplaySetForData());
    view->m_bParticleMotion = 1;
    g_nDisplayMode = kDisplayTraces;
    platform::RecordingCanvas dc(platform::Rect{-10000, 10000, 100000, -100000});
    view->OnDraw(dc);
    ASSERT_GE(view->m_timeGridLines.size(), 2u);
    const auto& frame = view->m_timeGridLines.back();  // the right edge, from the top (y up) to the bottom
    const int half = std::max(static_cast<int>(parameter.plotscale * 0.49f), kParticleBoxMinHalf);
    struct Box {
      int left, right, low, high;  // y grows upwards
    };
    std::vector<Box> boxes;
    for (const auto& call : dc.CallsOf(platform::CanvasCall::Rectangle))
      if (call.pen.width == 2 && call.pen.color == platform::Rgb(0, 0, 0) && call.brush.color == platform::Rgb(255, 255, 255))
        boxes.push_back({call.points[0].x, call.points[1].x, call.points[0].y, call.points[1].y});
    EXPECT_EQ(static_cast<int>(boxes.size()), c.boxes);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      const Box& r = boxes[i];
      // Square, readable, of the spacing's size but near the frame's top or bottom.
      EXPECT_EQ(r.right - r.left, r.high - r.low) << i;
      EXPECT_GE(r.right - r.left, 2 * kParticleBoxMinHalf) << i;
      if (i > 0 && i + 1 < boxes.size()) {
        EXPECT_EQ(r.right - r.left, 2 * half) << i;
      }
      EXPECT_EQ(r.left, frame.x + kParticleBoxGap) << i;
      EXPECT_LE(r.high, frame.top) << i;
      EXPECT_GE(r.low, frame.bottom) << i;
      for (std::size_t j = 0; j < i; ++j) {
        const Box& o = boxes[j];
        EXPECT_TRUE(r.high <= o.low || o.high <= r.low) << i << " and " << j;
      }
    }
    // Between the first and the last, each box is centred on its depth.
    const int step = c.plotscale > 100.0f ? 1 : c.plotscale > 30.0f ? 4 : 7;
    for (std::size_t i = 2; i + 1 < boxes.size(); ++i)
      EXPECT_NEAR(boxes[i - 1].high - boxes[i].high, step * parameter.plotscale, 1.0f) << i;
  }
}

TEST_F(DownholeViewTest, GathersKeepTheirOwnPicks) {
  // Without files the pre-processed gather is what is in memory; its picks
  // and the left monitor's are kept apart by the table.
  LoadDepths(3, 1, 0.0f);
  g_FileList.processing_mode = kDownholeProcessing;
  T().SetDisplayMode(2);
  g_nMouseMode = kMouseFirstArrivalPicking;
  for (int i = 0; i < 3; ++i) parameter.pf_pick[i] = 10.0f + i;
  view->StoreDownholeDepthPicks();
  T().SetDisplayMode(4);
  for (int i = 0; i < 3; ++i) parameter.pf_pick[i] = 1.0f + i;
  view->StoreDownholeDepthPicks();
  T().SetDisplayMode(2);
  view->FetchDownholeDepthPicks(1);
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(parameter.pf_pick[i], 10.0f + i);
  EXPECT_FLOAT_EQ(T().m_fMonitorLeft[2], 3.0f);
  EXPECT_EQ(DownholeDisplayMode(), 2);
}

TEST_F(DownholeViewTest, DownholeMenuHoldsTheCommands) {
  const platform::MenuResource menu = LoadMenuResource(IDR_COMPLETE_MENU, 0);
  for (int id : {ID_MAKE_DOWNHOLE_GROUP, ID_SETUP_CHANNEL_COMPONENTS, ID_DOWNHOLE_SHOW_PREPROCESSED, ID_POLARIZE,
                 ID_SHOW_PARTICLE_MOTION_PLOTS, ID_BATCH_SHIFT})
    EXPECT_NE(const_cast<platform::MenuResource&>(menu).FindPopupOf(id), nullptr) << id;
}

}  // namespace

namespace {

// A borehole of four records, one per depth (1 to 4 m), each with the X, Y
// and Z channels of one receiver; X and Y along 25 degrees.
class DownholeGroupTest : public DownholeViewTest {
 protected:
  void WriteBorehole() {
    folder = File("borehole");
    for (int d = 0; d < 4; ++d) {
      std::vector<int> receivers(3, 100 * (d + 1));
      ASSERT_TRUE(filelist_test::WriteShot(platform::JoinPath(folder, platform::Format("d%02d.sg2", d + 1)), 100 * (d + 1),
                                           receivers, {0.0f, 0.0f, 0.0f}, 64, 1000.0f));
    }
  }
  // The borehole made a downhole group from its folder (one receiver
  // lowered 1 m per record from 1 m), its channels 0 and 1 set up as X and
  // Y: the pre-processed gather of all depths is shown.
  void MakeGroupWithXAndY() {
    WriteBorehole();
    downholetest::AnswerDownholeGroupFolder(ui(), folder);
    Run(ID_MAKE_DOWNHOLE_GROUP_FOLDER);
    EXPECT_TRUE(ui().dialogErrors.empty()) << ui().dialogErrors.front();
    EXPECT_EQ(g_FileList.processing_mode, kDownholeProcessing);
    EXPECT_EQ(g_FileList.nFiles, 4);
    EXPECT_EQ(T().m_iMode, 1);
    EXPECT_GT(Count(), 0);
    EXPECT_TRUE(Enabled(ID_SETUP_CHANNEL_COMPONENTS));
    ui().QueueDialog({CDlgSetupComponentInWorkgroup::IDD,
                      {{CDlgSetupComponentInWorkgroup::IDC_X, "0"}, {CDlgSetupComponentInWorkgroup::IDC_Y, "1"}},
                      {},
                      nullptr,
                      platform::IDOK});
    Run(ID_SETUP_CHANNEL_COMPONENTS);
    ASSERT_TRUE(ui().dialogErrors.empty()) << ui().dialogErrors.front();
  }
  std::string folder;
};

TEST_F(DownholeGroupTest, CancelInTheChooserLeavesTheListAndTheModeAsTheyWere) {
  WriteBorehole();
  filelist_test::ListLine(g_FileList, {"d01.sg2", "d02.sg2", "d03.sg2"}, folder);
  ASSERT_EQ(g_FileList.nFiles, 3);
  ASSERT_EQ(g_FileList.processing_mode, kGeneralProcessing);
  for (int id : {ID_MAKE_DOWNHOLE_GROUP, ID_MAKE_DOWNHOLE_GROUP_FOLDER}) {
    Run(id);  // no file or folder chosen
    EXPECT_EQ(g_FileList.nFiles, 3) << id;
    EXPECT_EQ(g_FileList.Record(2).file_name, "d03.sg2") << id;
    EXPECT_EQ(g_FileList.CurrentFolder(), folder) << id;
    EXPECT_EQ(g_FileList.processing_mode, kGeneralProcessing) << id;
    EXPECT_TRUE(ui().shownDialogs.empty()) << id;  // the folder variant does not go on with the old list
    EXPECT_EQ(Count(), 0) << id;
  }
}

TEST_F(DownholeGroupTest, AGroupFromAFolderShowsItsFirstRecordAndItsGathers) {
  MakeGroupWithXAndY();
  EXPECT_EQ(g_FileList.FindReceiverByComponent(1), 0);
  EXPECT_EQ(g_FileList.FindReceiverByComponent(2), 1);
  EXPECT_EQ(T().m_iMode, 2);
  EXPECT_TRUE(Enabled(ID_DOWNHOLE_SHOW_INDIVIDUAL));
  EXPECT_FALSE(Enabled(ID_DOWNHOLE_SHOW_PREPROCESSED));
  EXPECT_EQ(Query(ID_DOWNHOLE_SHOW_PREPROCESSED).m_check, 1);
  EXPECT_EQ(Count(), 8);
  // Each gather of the View submenu is shown as traces when it is chosen,
  // also over the geometry picture the group was made with.
  for (const int id : {ID_DOWNHOLE_SHOW_INDIVIDUAL, ID_DOWNHOLE_SHOW_PREPROCESSED}) {
    g_nDisplayMode = kDisplayGeometry;
    Run(id);
    EXPECT_EQ(g_nDisplayMode, kDisplayTraces) << id;
  }
  // X and Y of one receiver: the rebuilt display shows their particle
  // motion by itself, also after it was switched off and the gather changed.
  EXPECT_EQ(g_FileList.b_particle_motion_data, 1);
  EXPECT_EQ(view->m_bParticleMotion, 1);
  Run(ID_SHOW_PARTICLE_MOTION);
  EXPECT_EQ(view->m_bParticleMotion, 0);
  Run(ID_DOWNHOLE_SHOW_INDIVIDUAL);
  Run(ID_DOWNHOLE_SHOW_PREPROCESSED);
  EXPECT_EQ(view->m_bParticleMotion, 1);
  // Picks made on the gather survive a trip to the individual files.
  g_nMouseMode = kMouseFirstArrivalPicking;
  for (int i = 0; i < Count(); ++i) parameter.pf_pick[i] = 5.0f + H(i).i_receiver / 100.0f;
  Run(ID_DOWNHOLE_SHOW_INDIVIDUAL);
  EXPECT_EQ(T().m_iMode, 0);
  Run(ID_DOWNHOLE_SHOW_PREPROCESSED);
  EXPECT_EQ(Count(), 8);
  for (int i = 0; i < Count(); i += 2) EXPECT_FLOAT_EQ(parameter.pf_pick[i], 5.0f + H(i).i_receiver / 100.0f) << i;
}

// The same steps in English and in Japanese, with the field's monitor
// channels (3, 3 and 4) in the group: on three-channel records those
// channels do not exist, so the set-up shows no monitor and its OK is taken.
TEST_F(DownholeGroupTest, ChannelComponentsOfThreeChannelRecordsAreTakenInBothLanguages) {
  WriteBorehole();
  for (const int language : {0, 1}) {
    SCOPED_TRACE(language);
    filelist_test::ResetGroup(g_FileList);
    g_FileList.i_monitor_channel_left = g_FileList.i_monitor_channel_Right = 3;
    g_FileList.i_monitor_channel_PWave = 4;
    g_iLanguage = language;
    downholetest::AnswerDownholeGroupFolder(ui(), folder);
    Run(ID_MAKE_DOWNHOLE_GROUP_FOLDER);
    bool monitorShown = true;
    ui().QueueDialog({CDlgSetupComponentInWorkgroup::IDD,
                      {{CDlgSetupComponentInWorkgroup::IDC_X, "0"}, {CDlgSetupComponentInWorkgroup::IDC_Y, "1"}},
                      {},
                      [&](platform::CDialog& d) {
                        const platform::Control* c = d.FindControl(CDlgSetupComponentInWorkgroup::IDC_MONITOR_LEFT);
                        monitorShown = c && c->visible;
                      },
                      platform::IDOK});
    Run(ID_SETUP_CHANNEL_COMPONENTS);
    EXPECT_TRUE(ui().dialogErrors.empty()) << ui().dialogErrors.front();
    EXPECT_FALSE(monitorShown);
    EXPECT_EQ(g_FileList.i_monitor_channel_left, -1);
    EXPECT_EQ(g_FileList.i_monitor_channel_PWave, -1);
    EXPECT_EQ(g_FileList.FindReceiverByComponent(1), 0);
    EXPECT_EQ(g_FileList.FindReceiverByComponent(2), 1);
    EXPECT_EQ(view->m_bParticleMotion, 1);
    ui().dialogErrors.clear();
  }
  g_iLanguage = 0;
}

// Browsing the group record by record: the view shows the shot gather of
// each row in the component display mode of a receiver pair, and the title
// over the traces names the X and Y channels of the pair, on the first
// record as on the next.
TEST_F(DownholeGroupTest, BrowsingTheRecordsShowsTheComponentPairInTheTitle) {
  MakeGroupWithXAndY();
  ASSERT_EQ(g_FileList.bTracesLoaded, 1);
  for (int step = 0; step < 2; ++step) {
    SCOPED_TRACE(step);
    if (step == 1) {
      Run(ID_SHOW_NEXT_WAVEFORM_FILE);
      EXPECT_EQ(g_FileList.iCurrentFile, 1);
      EXPECT_EQ(view->m_iDownholeGatherKind, 2);
    }
    Run(ID_DISPLAY_WAVEFORM_DATA);  // from the geometry of the group to the traces
    platform::RecordingCanvas dc;
    view->OnDraw(dc);
    EXPECT_NE(dc.FindText(" X component : channel number = 0"), nullptr);
    EXPECT_NE(dc.FindText(" Y component : channel number = 1"), nullptr);
    EXPECT_EQ(dc.FindText(" Z component : channel number = -1 "), nullptr);
  }
}

TEST_F(DownholeGroupTest, BrowsingATwoComponentGroupTitlesItsXAndYChannels) {
  WriteBorehole();
  ui().QueueFolder(folder);
  ui().QueueDialog({CDlgDownholeGeometry::IDD,
                    {{CDlgDownholeGeometry::IDC_FIRST_RECEIVER, "1"},
                     {CDlgDownholeGeometry::IDC_RECEIVER_INCREMENT, "1"}},
                    {{CDlgDownholeGeometry::IDC_MODE_FIRST + 1, 1}},
                    nullptr,
                    platform::IDOK});
  Run(ID_MAKE_DOWNHOLE_GROUP_FOLDER);
  // X and Y are channels 0 and 1 of each record; the files are shown one
  // at a time, as traces.
  ui().QueueDialog({CDlgSetupComponentInWorkgroup::IDD,
                    {{CDlgSetupComponentInWorkgroup::IDC_X, "0"}, {CDlgSetupComponentInWorkgroup::IDC_Y, "1"}},
                    {},
                    nullptr,
                    platform::IDOK});
  Run(ID_SETUP_CHANNEL_COMPONENTS);
  Run(ID_DOWNHOLE_SHOW_INDIVIDUAL);
  Run(ID_DISPLAY_TRACES);
  ASSERT_TRUE(ui().dialogErrors.empty()) << ui().dialogErrors.front();
  // The toolbar's next and previous buttons, each followed by a paint.
  for (int id : {ID_SHOW_NEXT_WAVEFORM_FILE, ID_SHOW_NEXT_WAVEFORM_FILE, ID_SHOW_PREVIOUS_WAVEFORM_FILE}) {
    SCOPED_TRACE(id);
    Run(id);
    ASSERT_GT(Count(), 0);
    platform::RecordingCanvas dc(platform::Rect{-10000, 10000, 100000, -100000});
    view->OnDraw(dc);
    EXPECT_NE(dc.FindText(" X component : channel number = 0"), nullptr);
    EXPECT_NE(dc.FindText(" Y component : channel number = 1"), nullptr);
    EXPECT_EQ(dc.FindText(" Z component : channel number = 2 "), nullptr);
  }
  EXPECT_EQ(g_FileList.iCurrentFile, 1);
}

}  // namespace
