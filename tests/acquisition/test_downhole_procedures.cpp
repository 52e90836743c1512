// The borehole procedures driven through the scripted user with the
// simulated recorder: a downhole line from its settings to the logging
// program, the next shot direction of each wave mode, the PS-logging probe's
// component cycle, and a line list opened again in acquisition mode.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "acquisition/backend/acquisition_dialogs.h"
#include "acquisition/keypanel/touch_panel.h"
#include "acquisition/procedures/disk_dialog.h"
#include "acquisition/procedures/dlg_downhole_acquisition.h"
#include "acquisition/procedures/downhole_procedure_commands.h"
#include "acquisition/procedures/downhole_procedures.h"
#include "acquisition/procedures/procedure_analysis.h"
#include "acquisition/procedures/procedure_command_ids.h"
#include "app/command_ids.h"
#include "acquisition_fixture.h"
#include "saved_records.h"
#include "core/dialogs/generic_dialogs.h"
#include "downhole/dlg_setup_component.h"
#include "downhole/downhole_command_ids.h"
#include "downhole/downhole_table.h"
#include "filelist/group/file_list.h"
#include "filelist/file_list_hooks.h"
#include "filelist/group/file_list.h"
#include "filelist/lists/xml_file_list.h"
#include "formats/seg2/seg2_file.h"
#include "core/record_info.h"
#include "platform/files/file.h"
#include "links/links_command_ids.h"
#include "links/links_test_env.h"
#include "platform/text.h"
#include "support/user_report.h"

namespace acqtest {

namespace downhole_procedures_test {

DialogResponse DownholeSettings(int waveMode, int start, const std::string& depth, const std::string& interval) {
  DialogResponse r;
  r.templateId = CDlgDownholeAcquisition::IDD;
  r.values[CDlgDownholeAcquisition::IDC_MODE_FIRST + waveMode] = 1;
  r.values[CDlgDownholeAcquisition::IDC_START_FIRST + start] = 1;
  r.texts[CDlgDownholeAcquisition::IDC_DEPTH] = depth;
  r.texts[CDlgDownholeAcquisition::IDC_INTERVAL] = interval;
  return r;
}

}  // namespace downhole_procedures_test

class DownholeProcedures : public AcquisitionTest {
 protected:
  void SetUp() override {
    AcquisitionTest::SetUp();
    linkstest::UsePrivateBlockNames();
    linkstest::RemoveBlocks(kBlocks);
    delete g_pDownholeTable;
    g_pDownholeTable = new CDownholeTable();
    ResetGroup();
  }
  void TearDown() override {
    unsetenv("MARLOCK_FAKE_SIBLING_BLOCKS");
    ResetGroup();
    AcquisitionTest::TearDown();
    linkstest::RemoveBlocks(kBlocks);
  }
  static void ResetGroup() {
    CFileList& g = g_FileList;
    g.nFiles = 0;
    g.processing_mode = kGeneralProcessing;
    g.i_downhole_mode = 1;
    g.n_source_component = 1;
    g.b_file_include_opposite_shots = 0;
    g.bAnalyzePWaveTogether = 0;
    g.b_particle_motion_data = 0;
    g.i_monitor_channel_left = g.i_monitor_channel_Right = g.i_monitor_channel_PWave = -1;
    g.ClearReceiverComponents();
  }
  void StartLine(int type) {
    StartAcquisition();
    a().bUseModelessDialog = 0;
    g_pSurveyLine->m_iType = type;
    g_pSurveyLine->CreateProcedure();
  }
  // A downhole S-wave line from 10 m down by 2 m, started on the left, with
  // the default components and recording settings.
  void StartSLineAt10m() {
    StartLine(6);
    ui().QueueDialog(downhole_procedures_test::DownholeSettings(CKVDProcedureDownhole::kWaveS,
                                                                CKVDProcedureDownhole::kLeft, "10", "2"));
    ui().QueueDialog(CDlgSetupComponentInWorkgroup::IDD, IDOK);
    ui().QueueAnswer(IDOK);  // the default recording settings
    Key(VK_RETURN);
  }
  CKVDProcedureDownhole& downhole() const {
    return dynamic_cast<CKVDProcedureDownhole&>(*g_pSurveyLine->m_pProcedure);
  }
  // Arms, triggers with Enter and answers the save question.
  void Shoot() {
    ui().QueueDialog(CDlgMyMessageBox::IDD, IDOK);  // Save to HDD? Yes
    Key(VK_F3);
    ASSERT_EQ(a().bArmed, 1);
    ASSERT_TRUE(RunUntil([&] { return loop()->PassesDrawn() >= 2; }));
    Key(VK_RETURN);
    ASSERT_TRUE(RunUntil([&] { return a().bArmed == 0 && a().bRecordReady == 1; }));
  }
  // A PS-logging line with the default recording settings.
  CKVDProcedure& StartPsLogging() {
    StartAcquisition();
    a().bUseModelessDialog = 0;
    g_pSurveyLine->m_iType = 14;
    ui().QueueAnswer(IDOK);  // the default recording settings
    g_pSurveyLine->CreateProcedure();
    return *g_pSurveyLine->m_pProcedure;
  }
  // A shot of the component, stacked and not saved yet.
  void ShootComponent() {
    ui().QueueAnswer(IDOK);                             // Stack ?
    ui().QueueDialog(CDlgMyMessageBox::IDD, IDCANCEL);  // not saved yet
    Key(VK_F3);
    ASSERT_TRUE(RunUntil([&] { return loop()->PassesDrawn() >= 2; }));
    Key(VK_RETURN);
    ASSERT_TRUE(RunUntil([&] { return a().bArmed == 0 && a().bRecordReady == 1; }));
  }
  bool Run(int id) { return view->m_commands.Execute(id); }
  int Shown(const std::string& part) const {
    int n = 0;
    for (const auto& m : ui().messages) n += m.text.find(part) != std::string::npos ? 1 : 0;
    return n;
  }

  const std::vector<std::string> kBlocks = {"Data1024", "WaveformDataSharedMemoryPS", "Data1024Sub",
                                            "WaveformDataSharedMemoryPSSub"};
};

// A P and S line from 10 m at 2 m spacing: the settings, the channels, the
// defaults, then left, right and vertical shots at each depth; the list
// keeps depth and side of every record, a shot taken again at a depth
// replaces the older record after the question, and the picked depths go to
// the logging program.
TEST_F(DownholeProcedures, ALineRecordsEachDepthInTurnAndHandsItsDepthsToTheLoggingProgram) {
  using namespace downhole_procedures_test;
  StartLine(6);
  EXPECT_EQ(downhole().GetName(), "Downhole seismic (P and S)");
  EXPECT_EQ(downhole().GetKindCode(), 6);
  ui().QueueDialog(DownholeSettings(CKVDProcedureDownhole::kWavePS, CKVDProcedureDownhole::kLeft, "10", "2"));
  int analysed = -1, acquisition = -1;
  DialogResponse components;
  components.templateId = CDlgSetupComponentInWorkgroup::IDD;
  components.action = [&](CDialog& d) {
    auto& c = dynamic_cast<CDlgSetupComponentInWorkgroup&>(d);
    analysed = c.m_nAnalysis;
    acquisition = c.m_bAcquisition;
    c.m_iX = 1, c.m_iY = 2, c.m_iZ = 0;
    c.UpdateData(false);
  };
  ui().QueueDialog(components);
  ui().QueueAnswer(IDOK);  // the default recording settings
  Key(VK_RETURN);
  ASSERT_TRUE(ui().dialogErrors.empty()) << ui().dialogErrors.front();
  EXPECT_EQ(downhole().m_iStep, 2);
  EXPECT_EQ(downhole().m_bFirstUse, 0);
  EXPECT_EQ(analysed, 3);
  EXPECT_EQ(acquisition, 1);
  const CFileList& g = g_FileList;
  EXPECT_EQ(g.processing_mode, kDownholeProcessing);
  EXPECT_EQ(g.n_source_component, 2);
  EXPECT_EQ(g.bAnalyzePWaveTogether, 1);
  EXPECT_EQ(g.n_receiver, a().ChannelCount());
  EXPECT_EQ(g.FindReceiverByComponent(1), 1);
  EXPECT_EQ(g.FindReceiverByComponent(5), 0);
  EXPECT_EQ(g.b_particle_motion_data, 1);
  EXPECT_EQ(parameter.i_normalize, 0);
  EXPECT_TRUE(NormalizeTracesShownOn());
  EXPECT_FLOAT_EQ(a().fSourcePosition, 10.0f);
  EXPECT_FLOAT_EQ(g_SurfaceWaveParams.SourceInterval, 2.0f);
  EXPECT_EQ(a().setPRM.rate, 5);
  EXPECT_EQ(a().setPRM.stk_flg, kStackNo);
  EXPECT_EQ(a().TriggerMode, 1);
  float stored = 0.0f;
  CSettingsSection().GetFloat("Downhole_fDepthInterval", stored);
  EXPECT_FLOAT_EQ(stored, 2.0f);
  EXPECT_EQ(downhole().GetNextIdText(), platform::Format("Next ID=%d(10.0m:L)", a().NextID));
  // The acquisition settings ask the receiver location: it is the depth.
  DialogResponse location;
  location.templateId = CDlgDataAcquisition::IDD;
  location.texts[CDlgDataAcquisition::IDC_SOURCE] = "8";
  ui().QueueDialog(location);
  ASSERT_EQ(a().EditSettings(view.get(), 48), 1);
  EXPECT_FLOAT_EQ(downhole().GetDepth(), 8.0f);
  EXPECT_TRUE(Run(ID_DOWNHOLE_ACQ_DEEPER));
  EXPECT_FLOAT_EQ(a().fSourcePosition, 10.0f);
  EXPECT_FLOAT_EQ(downhole().GetDepth(), 10.0f);

  // Depth 10: L, R, P; the vertical shot completes it and the line moves on.
  ui().QueueAnswer(IDYES);  // Proceed to next depth?
  for (int shot = 0; shot < 3; ++shot) Shoot();
  EXPECT_EQ(Shown("Proceed to next depth?"), 1);
  EXPECT_FLOAT_EQ(downhole().GetDepth(), 12.0f);
  EXPECT_FLOAT_EQ(a().fSourcePosition, 12.0f);
  EXPECT_EQ(downhole().GetDirection(), CKVDProcedureDownhole::kLeft);
  // Depth 12: L, R, P again.
  ui().QueueAnswer(IDYES);
  for (int shot = 0; shot < 3; ++shot) Shoot();
  ASSERT_EQ(g.nFiles, 6);
  const int sides[6] = {0, 1, 2, 0, 1, 2};
  for (int i = 0; i < 6; ++i) {
    const CGroupFileRecord* r = g.FindRecord(i);
    EXPECT_FLOAT_EQ(r->shot_distance, i < 3 ? 10.0f : 12.0f) << i;
    EXPECT_EQ(r->i_source_component, sides[i]) << i;
    EXPECT_TRUE(FileExists(DataFile(platform::Format("rlab%04d.sg2", i + 1)))) << i;
  }
  EXPECT_EQ(downhole().GetRightShotFile(), DataFile("rlab0005.sg2"));

  // Back to 10 m for a new left shot: the older left record of that depth
  // goes after the question; the depth is not complete (the right and
  // vertical shots kept are those of 12 m), so the right shot is next.
  EXPECT_TRUE(Run(ID_DOWNHOLE_ACQ_SHALLOWER));
  EXPECT_TRUE(Run(ID_DOWNHOLE_ACQ_SHALLOWER));
  EXPECT_FLOAT_EQ(a().fSourcePosition, 10.0f);
  EXPECT_TRUE(Run(ID_DOWNHOLE_ACQ_LEFT));
  ui().QueueAnswer(IDYES);  // overwrite the older record
  Shoot();
  EXPECT_EQ(Shown("Same depth file was found in file list. Do you overwrite the file list?"), 1);
  EXPECT_EQ(Shown("Proceed to next depth?"), 2);
  EXPECT_FLOAT_EQ(downhole().GetDepth(), 10.0f);
  EXPECT_EQ(downhole().GetDirection(), CKVDProcedureDownhole::kRight);
  ASSERT_EQ(g.nFiles, 6);
  EXPECT_EQ(g.GetRecordFileName(5), DataFile("rlab0007.sg2"));
  EXPECT_EQ(g.FindFileByDepth(0, 10.0f), 5);
  EXPECT_EQ(downhole().GetLeftShotFile(), DataFile("rlab0007.sg2"));

  // The depths' pre-processed gather, picked, goes to the logging program.
  EXPECT_TRUE(Run(ID_DOWNHOLE_ACQ_GEOMETRY));
  ASSERT_GT(parameter.i_number_of_traces, 0);
  for (int i = 0; i < parameter.i_number_of_traces; ++i)
    parameter.pf_pick[i] = 2.0f + g_TraceStore.pHeaders[i].i_receiver / 100.0f;
  const std::string log = home.Path("brisca.log");
  setenv("MARLOCK_FAKE_SIBLING_LOG", log.c_str(), 1);
  setenv("MARLOCK_FAKE_SIBLING_BLOCKS", "Data1024", 1);
  g_pDownholeTable->m_csBriscaPath = linkstest::Tool("fake_sibling");
  EXPECT_TRUE(Run(ID_DOWNHOLE_SEISMIC_ANALYSIS));
  EXPECT_EQ(g_pDownholeTable->m_bLaunched, 1) << ui().LastMessage();
  // The program's record is complete only after its copies of the blocks.
  const std::string record = linkstest::WaitForFile(log);
  EXPECT_NE(record.find("block Data1024 8356"), std::string::npos) << record;
  const std::string copy = linkstest::WaitForFile(log + ".Data1024.bin");
  ASSERT_EQ(copy.size(), 8356u);
  std::int32_t depths = 0;
  float first = 0.0f, second = 0.0f;
  std::memcpy(&depths, copy.data(), 4);
  std::memcpy(&first, copy.data() + 4, 4);
  std::memcpy(&second, copy.data() + 8, 4);
  EXPECT_EQ(depths, 2);
  EXPECT_FLOAT_EQ(first, 10.0f);
  EXPECT_FLOAT_EQ(second, 12.0f);
}

// The next direction and the completed depth after each record, by wave
// mode and start direction: directions recorded in turn at one depth.
TEST(DownholeDirections, EachWaveModeCompletesADepthWithItsShots) {
  using P = CKVDProcedureDownhole;
  const CProcedureAnalysis program = ProgramProcedureAnalysis();
  struct Case {
    const char* name;
    int mode, start;
    std::vector<int> shots;  // directions recorded, in order
    std::vector<int> next;   // direction after each
    std::vector<int> complete;
  };
  const Case cases[] = {
      {"P only", P::kWaveP, P::kLeft, {P::kVertical, P::kVertical}, {P::kVertical, P::kVertical}, {1, 1}},
      {"P and S from L", P::kWavePS, P::kLeft, {P::kLeft, P::kRight, P::kVertical}, {P::kRight, P::kVertical, P::kLeft},
       {0, 0, 1}},
      {"P and S from P", P::kWavePS, P::kVertical, {P::kVertical, P::kLeft, P::kRight},
       {P::kLeft, P::kRight, P::kVertical}, {0, 0, 1}},
      {"S", P::kWaveS, P::kLeft, {P::kLeft, P::kRight}, {P::kRight, P::kLeft}, {0, 1}},
      {"S, right first", P::kWaveS, P::kLeft, {P::kRight, P::kLeft}, {P::kLeft, P::kRight}, {0, 1}},
      {"S ignores P", P::kWaveS, P::kLeft, {P::kVertical}, {P::kVertical}, {0}},
  };
  for (const Case& c : cases) {
    P p(program);
    p.m_iWaveMode = c.mode;
    p.m_iStartDirection = c.start;
    p.SetDepth(4.0f);
    for (std::size_t k = 0; k < c.shots.size(); ++k) {
      p.SetDirection(c.shots[k]);
      const std::string file = platform::Format("s%d.sg2", static_cast<int>(k));
      if (c.shots[k] == P::kLeft) p.StoreLeftShotFile(file, 4.0f);
      else if (c.shots[k] == P::kRight) p.StoreRightShotFile(file, 4.0f);
      else p.StoreVerticalShotFile(file, 4.0f);
      EXPECT_EQ(p.AfterDepthRecord(4.0f), c.shots[k]) << c.name << " " << k;
      EXPECT_EQ(p.GetDirection(), c.next[k]) << c.name << " " << k;
      EXPECT_EQ(p.m_bDepthComplete, c.complete[k]) << c.name << " " << k;
    }
  }
  // A left shot where the right one was taken earlier completes the depth
  // at once; a shot of another depth does not count.
  P s(program);
  s.m_iWaveMode = P::kWaveS;
  s.StoreRightShotFile("r.sg2", 6.0f);
  s.StoreLeftShotFile("l.sg2", 6.0f);
  s.AfterDepthRecord(6.0f);
  EXPECT_EQ(s.m_bDepthComplete, 1);
  EXPECT_EQ(s.HasRightShotAt(6.0000005f), 1);
  EXPECT_EQ(s.HasRightShotAt(6.001f), 0);
  s.SetDirection(P::kLeft);
  s.AfterDepthRecord(8.0f);
  EXPECT_EQ(s.m_bDepthComplete, 0);
  // Deeper with no interval stays; with one it moves both ways.
  EXPECT_FLOAT_EQ(s.Deeper(), 0.0f);
  s.m_fDepthInterval = 1.5f;
  EXPECT_FLOAT_EQ(s.Deeper(), 1.5f);
  EXPECT_FLOAT_EQ(s.Shallower(), 0.0f);
  EXPECT_EQ(s.GetName(), "Downhole seismic (S)");
}

// "Proceed to next depth?" answered from the key panel: Escape keeps the
// depth (the next record at it asks again), OK moves to the next depth.
TEST_F(DownholeProcedures, TheKeyPanelAnswersProceedToNextDepth) {
  using namespace downhole_procedures_test;
  StartSLineAt10m();
  ASSERT_TRUE(ui().dialogErrors.empty()) << ui().dialogErrors.front();
  int asked = 0;
  int button = CDlgTouchPanel::IDC_ESCAPE;
  ui().onMessage = [&](const ShownMessage& m) {
    if (m.text.find("Proceed to next depth?") == std::string::npos) return;
    ++asked;
    EXPECT_TRUE(view->m_pTouchPanel->PressPanelButton(button));
  };
  Shoot();  // left at 10 m
  Shoot();  // right at 10 m: the depth is complete
  EXPECT_EQ(asked, 1);
  EXPECT_FLOAT_EQ(downhole().GetDepth(), 10.0f);
  button = CDlgTouchPanel::IDC_OK;
  Shoot();  // left again at 10 m: still complete
  EXPECT_EQ(asked, 2);
  EXPECT_FLOAT_EQ(downhole().GetDepth(), 12.0f);
  ui().onMessage = nullptr;
}

// A cancelled settings dialog leaves the line at its first step; the next
// Enter asks again.
TEST_F(DownholeProcedures, CancelledSettingsAskAgainOnTheNextEnter) {
  using namespace downhole_procedures_test;
  StartLine(6);
  DialogResponse cancel = DownholeSettings(CKVDProcedureDownhole::kWaveS, CKVDProcedureDownhole::kLeft, "3", "1");
  cancel.button = IDCANCEL;
  ui().QueueDialog(cancel);
  Key(VK_RETURN);
  EXPECT_EQ(downhole().m_iStep, 0);
  EXPECT_EQ(downhole().m_bFirstUse, 1);
  EXPECT_EQ(downhole().GetComponentMode(), CKVDProcedureDownhole::kWavePS);
  ui().QueueDialog(DownholeSettings(CKVDProcedureDownhole::kWaveS, CKVDProcedureDownhole::kLeft, "3", "1"));
  int analysed = -1;
  DialogResponse components;
  components.templateId = CDlgSetupComponentInWorkgroup::IDD;
  components.action = [&](CDialog& d) { analysed = dynamic_cast<CDlgSetupComponentInWorkgroup&>(d).m_nAnalysis; };
  components.button = IDCANCEL;
  ui().QueueDialog(components);
  ui().QueueAnswer(IDCANCEL);  // keep the previous recording settings
  Key(VK_RETURN);
  EXPECT_EQ(downhole().m_iStep, 1);  // the components are asked on the next Enter
  EXPECT_EQ(analysed, 2);
  EXPECT_EQ(downhole().GetName(), "Downhole seismic (S)");
  EXPECT_EQ(g_FileList.n_source_component, 2);
  ui().QueueDialog(CDlgSetupComponentInWorkgroup::IDD, IDOK);
  Key(VK_RETURN);
  EXPECT_EQ(downhole().m_iStep, 2);
  EXPECT_EQ(g_FileList.b_particle_motion_data, 1);
}

// The monitor channels chosen in the channel components are kept: the
// line's settings, run again from Data acquisition > Downhole seismic >
// Setting, start from them (also when the components are then left with
// Cancel), as does the components dialog.
TEST_F(DownholeProcedures, TheMonitorChannelsChosenAreKeptByTheLinesSettings) {
  using namespace downhole_procedures_test;
  StartLine(6);
  ui().QueueDialog(DownholeSettings(CKVDProcedureDownhole::kWaveS, CKVDProcedureDownhole::kLeft, "10", "2"));
  DialogResponse components;
  components.templateId = CDlgSetupComponentInWorkgroup::IDD;
  components.values[CDlgSetupComponentInWorkgroup::IDC_USE_MONITOR] = 1;
  components.texts[CDlgSetupComponentInWorkgroup::IDC_MONITOR_LEFT] = "5";
  components.texts[CDlgSetupComponentInWorkgroup::IDC_MONITOR_RIGHT] = "6";
  ui().QueueDialog(components);
  ui().QueueAnswer(IDOK);  // the default recording settings
  Key(VK_RETURN);
  ASSERT_TRUE(ui().dialogErrors.empty()) << ui().dialogErrors.front();
  ASSERT_EQ(downhole().m_iStep, 2);
  EXPECT_EQ(g_FileList.i_monitor_channel_left, 5);
  EXPECT_EQ(g_FileList.i_monitor_channel_Right, 6);
  ui().QueueDialog(DownholeSettings(CKVDProcedureDownhole::kWaveS, CKVDProcedureDownhole::kLeft, "12", "2"));
  int shownLeft = -1, shownRight = -1;
  DialogResponse look;
  look.templateId = CDlgSetupComponentInWorkgroup::IDD;
  look.action = [&](CDialog& d) {
    shownLeft = std::stoi(d.GetDlgItemText(CDlgSetupComponentInWorkgroup::IDC_MONITOR_LEFT));
    shownRight = std::stoi(d.GetDlgItemText(CDlgSetupComponentInWorkgroup::IDC_MONITOR_RIGHT));
  };
  look.button = IDCANCEL;
  ui().QueueDialog(look);
  ASSERT_TRUE(view->m_commands.Execute(ID_DOWNHOLE_ACQ_SETTING));
  EXPECT_EQ(shownLeft, 5);
  EXPECT_EQ(shownRight, 6);
  EXPECT_EQ(g_FileList.i_monitor_channel_left, 5);
  EXPECT_EQ(g_FileList.i_monitor_channel_Right, 6);
}

// Three-channel downhole records carry the trigger (AUX) as a fourth trace.
// With the field's monitor channels loaded by the line's settings (3, 3 and
// 4) and the components left with Cancel, in either language: the records
// file the trigger as their auxiliary trace, the group has three channels
// per record, and the components offer no monitor; their OK leaves the group
// without one.
TEST_F(DownholeProcedures, ATriggerTraceIsNeverAMonitorChannelInEitherLanguage) {
  using namespace downhole_procedures_test;
  for (const int language : {0, 1}) {
    SCOPED_TRACE(language);
    TearDown();
    SetUp();
    g_iLanguage = language;
    // The field's monitor channels, kept from an earlier line.
    g_FileList.i_monitor_channel_left = g_FileList.i_monitor_channel_Right = 3;
    g_FileList.i_monitor_channel_PWave = 4;
    g_FileList.SaveMonitorChannels();
    StartLine(6);
    a().setPRM.disp_ch = 1;  // three channels and the trigger
    ui().QueueDialog(DownholeSettings(CKVDProcedureDownhole::kWaveS, CKVDProcedureDownhole::kLeft, "10", "2"));
    ui().QueueDialog(CDlgSetupComponentInWorkgroup::IDD, IDCANCEL);
    ui().QueueAnswer(IDCANCEL);  // keep the recording settings
    Key(VK_RETURN);
    ASSERT_EQ(g_FileList.i_monitor_channel_left, 3);
    Shoot();  // left
    ASSERT_EQ(parameter.i_number_of_traces, 4);
    ui().QueueAnswer(IDNO);  // Proceed to next depth?
    Shoot();  // right
    ASSERT_EQ(g_FileList.nFiles, 2);
    EXPECT_EQ(g_FileList.Record(0).number_of_auxiliary, 1);
    ASSERT_TRUE(Run(ID_DOWNHOLE_ACQ_GEOMETRY));
    EXPECT_EQ(g_FileList.n_receiver, 3);
    std::string channels;
    bool monitorShown = true;
    DialogResponse components;
    components.templateId = CDlgSetupComponentInWorkgroup::IDD;
    components.action = [&](CDialog& d) {
      channels = d.GetDlgItemText(CDlgSetupComponentInWorkgroup::IDC_CHANNELS);
      monitorShown = d.FindControl(CDlgSetupComponentInWorkgroup::IDC_MONITOR_LEFT)->visible;
    };
    ui().QueueDialog(components);
    g_FileList.processing_mode = kDownholeProcessing;
    ASSERT_TRUE(Run(ID_SETUP_CHANNEL_COMPONENTS));
    EXPECT_EQ(channels, "3");
    EXPECT_FALSE(monitorShown);
    EXPECT_EQ(g_FileList.i_monitor_channel_left, -1);
    EXPECT_EQ(g_FileList.i_monitor_channel_Right, -1);
    EXPECT_TRUE(ui().dialogErrors.empty()) << ui().dialogErrors.front();
  }
  g_iLanguage = 0;
}

// Shots stacked at a depth and not saved are asked about before the depth or
// the shot direction changes: Cancel keeps depth, direction and stack; No
// discards the stack and goes deeper.
TEST_F(DownholeProcedures, AStackOfADepthIsAskedAboutBeforeTheDepthOrDirectionChanges) {
  using namespace downhole_procedures_test;
  StartSLineAt10m();
  a().setPRM.stk_flg = kStackPreview;
  ui().QueueAnswer(IDOK);  // Stack ?
  ui().QueueAnswer(IDOK);  // Continue: armed again
  Key(VK_F3);
  ASSERT_TRUE(RunUntil([&] { return loop()->PassesDrawn() >= 2; }));
  Key(VK_RETURN);
  ASSERT_TRUE(RunUntil([&] { return a().nStackCount == 1 && a().bArmed == 1; }));
  ui().QueueDialog(CDlgMyMessageBox::IDD, IDCANCEL);  // Save to HDD? No
  Key(VK_ESCAPE);
  ASSERT_EQ(a().nStackCount, 1);
  for (const int id : {ID_DOWNHOLE_ACQ_DEEPER, ID_DOWNHOLE_ACQ_RIGHT}) {
    ui().QueueAnswer(IDCANCEL);
    ASSERT_TRUE(Run(id));
    EXPECT_FLOAT_EQ(downhole().GetDepth(), 10.0f) << id;
    EXPECT_EQ(downhole().GetDirection(), CKVDProcedureDownhole::kLeft) << id;
    EXPECT_EQ(a().nStackCount, 1) << id;
  }
  ui().QueueAnswer(IDNO);
  ASSERT_TRUE(Run(ID_DOWNHOLE_ACQ_DEEPER));
  EXPECT_FLOAT_EQ(downhole().GetDepth(), 12.0f);
  EXPECT_EQ(a().nStackCount, 0);
  EXPECT_EQ(ui().PendingAnswers(), 0u);
}

// Beside a right shot the left shot of its depth is shown by its monitor
// channel (marked component 2) while the record is asked about; the saved
// file holds the record's own traces only.
TEST_F(DownholeProcedures, TheOtherSidesMonitorTraceIsShownBesideTheRecordButNotSaved) {
  using namespace downhole_procedures_test;
  StartSLineAt10m();
  ASSERT_TRUE(ui().dialogErrors.empty()) << ui().dialogErrors.front();
  g_FileList.i_monitor_channel_left = g_FileList.i_monitor_channel_Right = 3;
  Shoot();  // left at 10 m
  const int channels = parameter.i_number_of_traces;
  ASSERT_GT(channels, 3);
  ASSERT_EQ(downhole().GetDirection(), CKVDProcedureDownhole::kRight);
  const int samples = g_TraceStore.pHeaders[3].i_samples;
  const std::vector<float> leftMonitor(g_TraceStore.ppData[3], g_TraceStore.ppData[3] + samples);

  int shown = 0, component = 0;
  std::vector<float> beside;
  DialogResponse save;
  save.templateId = CDlgMyMessageBox::IDD;
  save.button = IDOK;
  save.action = [&](CDialog&) {
    shown = parameter.i_number_of_traces;
    component = g_TraceStore.pHeaders[channels].i_component;
    beside.assign(g_TraceStore.ppData[channels], g_TraceStore.ppData[channels] + samples);
  };
  ui().QueueDialog(save);
  Key(VK_F3);
  ASSERT_TRUE(RunUntil([&] { return loop()->PassesDrawn() >= 2; }));
  Key(VK_RETURN);
  ASSERT_TRUE(RunUntil([&] { return a().bArmed == 0 && a().bRecordReady == 1; }));
  EXPECT_EQ(shown, channels + 1);
  EXPECT_EQ(component, 2);
  float peak = 0.0f;
  for (float v : leftMonitor) peak = std::max(peak, std::fabs(v));
  ASSERT_GT(peak, 0.0f);
  ASSERT_EQ(beside.size(), leftMonitor.size());
  for (std::size_t j = 0; j < beside.size(); ++j) ASSERT_NEAR(beside[j], leftMonitor[j], 1e-5f * peak) << j;

  const std::string right = downhole().GetRightShotFile();
  ASSERT_FALSE(right.empty());
  platform::CFile file;
  ASSERT_TRUE(file.Open(right, platform::CFile::modeRead));
  std::vector<CHeader> headers(static_cast<std::size_t>(g_TraceStore.nMaxTraces));
  std::vector<CHeaderXY> coordinates(static_cast<std::size_t>(g_TraceStore.nMaxTraces));
  CRecordInfo info;
  EXPECT_EQ(CSeg2File().ReadSeg2(file, nullptr, headers.data(),
                                 {.headersOnly = true, .coordinates = coordinates.data(), .info = &info}, UserReport()),
            channels);
}

// While "Save to HDD?" is open about a right shot shown with the left
// shot's monitor trace, nothing changes the record or saves it twice: Undo
// (F8, Shift+F3, the menu), a new line and Disk > Save current data wait for
// the answer; Enter then saves the record's own channels, once.
TEST_F(DownholeProcedures, WhileTheSaveQuestionIsOpenTheRecordIsSavedOnceWithItsOwnChannels) {
  using namespace downhole_procedures_test;
  StartSLineAt10m();
  ASSERT_TRUE(ui().dialogErrors.empty()) << ui().dialogErrors.front();
  g_FileList.i_monitor_channel_left = g_FileList.i_monitor_channel_Right = 3;
  Shoot();  // left at 10 m
  const int channels = parameter.i_number_of_traces;
  a().bUseModelessDialog = 1;  // the default: the question in the modeless box
  Key(VK_F3);
  ASSERT_TRUE(RunUntil([&] { return loop()->PassesDrawn() >= 2; }));
  Key(VK_RETURN);
  ASSERT_TRUE(RunUntil([&] { return a().bArmed == 0 && a().bRecordReady == 1; }));
  ASSERT_EQ(view->m_bStackBoxOpen, 1);
  ASSERT_EQ(parameter.i_number_of_traces, channels + 1);  // with the left shot's monitor trace
  const int next = a().NextID;
  const int files = g_FileList.nFiles;
  Key(VK_F8);
  Key(VK_SHIFT);
  Key(VK_F3);
  Key(VK_SHIFT);
  Key(VK_F1);
  EXPECT_EQ(parameter.i_number_of_traces, channels + 1);
  EXPECT_EQ(g_pSurveyLine->m_iType, 6);
  platform::CCmdUI undo(ID_EDIT_UNDO_TRACES);
  view->m_commands.UpdateUi(undo);
  EXPECT_FALSE(undo.m_enabled);
  DialogResponse disk;
  disk.templateId = CDlgDisk::IDD;
  disk.button = IDCANCEL;
  disk.action = [](CDialog& d) { d.PressButton(CDlgDisk::IDC_ACTION_FIRST + CDlgDisk::kSaveCurrentData); };
  ui().QueueDialog(disk);
  EXPECT_TRUE(view->m_commands.Execute(ID_ACQUISITION_DISK));
  EXPECT_TRUE(MessageShown("Answer the question about the record first"));
  EXPECT_EQ(a().NextID, next);
  EXPECT_EQ(g_FileList.nFiles, files);

  Key(VK_RETURN);  // Save to HDD? Yes
  EXPECT_EQ(view->m_bStackBoxOpen, 0);
  EXPECT_EQ(a().NextID, next + 1);
  EXPECT_EQ(g_FileList.nFiles, files + 1);
  const std::string right = downhole().GetRightShotFile();
  ASSERT_FALSE(right.empty());
  platform::CFile file;
  ASSERT_TRUE(file.Open(right, platform::CFile::modeRead));
  std::vector<CHeader> headers(static_cast<std::size_t>(g_TraceStore.nMaxTraces));
  std::vector<CHeaderXY> coordinates(static_cast<std::size_t>(g_TraceStore.nMaxTraces));
  CRecordInfo info;
  EXPECT_EQ(CSeg2File().ReadSeg2(file, nullptr, headers.data(),
                                 {.headersOnly = true, .coordinates = coordinates.data(), .info = &info}, UserReport()),
            channels);
}

// The probe's components in turn (each Enter holds every channel and
// releases one component's), then the save question: No stays there; the
// next Enter begins the next depth at H1 once the depth's unsaved stack is
// saved or discarded (its components would add to the next depth's); Yes
// saves the record of the depth.
TEST_F(DownholeProcedures, PsLoggingCyclesTheProbeComponentsAndSavesOneRecordPerDepth) {
  CKVDProcedure& p = StartPsLogging();
  EXPECT_EQ(p.GetName(), "PS-Logging");
  EXPECT_TRUE(MessageShown("Use default setting?"));
  EXPECT_EQ(a().setPRM.stk_flg, kStackManualRearm);
  EXPECT_EQ(a().setPRM.pre_trig, 1);
  EXPECT_EQ(a().setPRM.disp_ch, 3);
  EXPECT_EQ(a().bAutomaticShift, 0);
  EXPECT_EQ(a().gain_bf[8], 1);
  EXPECT_EQ(a().gain_bf[10], 0);
  auto released = [&] {
    std::vector<int> r;
    for (int c = 0; c < kLibraryInputRows; ++c)
      if (a().hold_bf[c] == 0) r.push_back(c);
    return r;
  };
  EXPECT_EQ(p.GetStatusText(), "PS-log. : H1");
  EXPECT_EQ(released(), (std::vector<int>{1, 3, 10}));
  Key(VK_RETURN);
  EXPECT_EQ(p.GetStatusText(), "PS-log. : H2");
  EXPECT_EQ(released(), (std::vector<int>{2, 4, 11}));
  Key(VK_RETURN);
  EXPECT_EQ(p.GetStatusText(), "PS-log. : V");
  EXPECT_EQ(released(), (std::vector<int>{0, 8}));
  // A record of the depth is in memory.
  ShootComponent();
  ASSERT_GT(parameter.i_number_of_traces, 0);
  const int files = g_FileList.nFiles;

  ui().QueueAnswer(IDNO);
  Key(VK_RETURN);
  EXPECT_EQ(ui().LastMessage(), "Save waveform data?");
  EXPECT_EQ(p.m_iStep, 3);
  EXPECT_EQ(p.GetStatusText(), "");
  ui().QueueAnswer(IDCANCEL);  // the depth's stack is kept: still at the save question
  Key(VK_RETURN);
  EXPECT_EQ(ui().messages.back().style, static_cast<unsigned>(MB_YESNOCANCEL));
  EXPECT_EQ(p.m_iStep, 3);
  EXPECT_EQ(a().nStackCount, 1);
  ui().QueueAnswer(IDNO);  // discarded: the next depth starts from nothing
  Key(VK_RETURN);
  EXPECT_EQ(p.m_iStep, 0);
  EXPECT_EQ(a().nStackCount, 0);
  EXPECT_EQ(released(), (std::vector<int>{1, 3, 10}));
  EXPECT_EQ(g_FileList.nFiles, files);

  for (int k = 0; k < 2; ++k) Key(VK_RETURN);
  ui().QueueAnswer(IDYES);
  Key(VK_RETURN);
  EXPECT_EQ(p.m_iStep, 0);
  EXPECT_EQ(released(), (std::vector<int>{1, 3, 10}));
  EXPECT_EQ(a().nStackCount, 0);
  EXPECT_EQ(g_FileList.nFiles, files + 1);
  EXPECT_TRUE(FileExists(DataFile(platform::Format("rl%s0001.sg2", g_pSurveyLine->LineIdText().c_str()))));
}

// "Save waveform data?" answered Yes on a full disk: the depth's record
// stays in memory marked unsaved and its stack with it, the probe at the
// save question; the next F3 asks before a shot could replace it, and the
// next Enter asks again and saves it once there is room.
TEST_F(DownholeProcedures, APsLoggingDepthWhoseSaveFailedIsKeptAndAskedAbout) {
  CKVDProcedure& p = StartPsLogging();
  Key(VK_RETURN);
  Key(VK_RETURN);  // V
  ShootComponent();
  const auto depth = AcquisitionTest::Shown();
  const std::string file = DataFile(platform::Format("rl%s%04d.sg2", g_pSurveyLine->LineIdText().c_str(), a().NextID));
  {
    FullDisk full(4096);
    ui().QueueAnswer(IDYES);  // Save waveform data?
    Key(VK_RETURN);
  }
  EXPECT_TRUE(MessageShown("stays in memory"));
  EXPECT_EQ(p.m_iStep, 3);
  EXPECT_EQ(view->m_bUnsavedRecord, 1);
  EXPECT_EQ(a().nStackCount, 1);
  ui().QueueAnswer(IDCANCEL);
  Key(VK_F3);
  EXPECT_EQ(a().bArmed, 0);
  EXPECT_EQ(ui().messages.back().style, static_cast<unsigned>(MB_YESNOCANCEL));
  ui().QueueAnswer(IDYES);
  Key(VK_RETURN);
  EXPECT_EQ(p.m_iStep, 0);
  ASSERT_TRUE(FileExists(file));
  EXPECT_TRUE(ReadSaved(file).rows == depth);
  EXPECT_EQ(a().nStackCount, 0);
  EXPECT_EQ(view->m_bUnsavedRecord, 0);
}

// A line list opened in acquisition mode brings back the line's procedure
// at its step, makes the list's folder the line's folder, and shows the
// depths with the picks the list keeps.
TEST_F(DownholeProcedures, AnOpenedLineListRestoresTheProcedureTheFolderAndThePicks) {
  using namespace downhole_procedures_test;
  StartLine(6);
  ui().QueueDialog(DownholeSettings(CKVDProcedureDownhole::kWaveS, CKVDProcedureDownhole::kLeft, "1", "1"));
  DialogResponse components;
  components.templateId = CDlgSetupComponentInWorkgroup::IDD;
  components.texts[CDlgSetupComponentInWorkgroup::IDC_X] = "0";
  components.texts[CDlgSetupComponentInWorkgroup::IDC_Y] = "1";
  ui().QueueDialog(components);
  ui().QueueAnswer(IDCANCEL);
  Key(VK_RETURN);
  ASSERT_EQ(downhole().m_iStep, 2);
  ui().QueueAnswer(IDYES);  // Proceed to next depth? after L and R
  Shoot();
  Shoot();
  ui().QueueAnswer(IDYES);
  Shoot();
  Shoot();
  ASSERT_EQ(g_FileList.nFiles, 4);
  // The picks of the depths, kept in the line's list with its line record.
  EXPECT_TRUE(Run(ID_DOWNHOLE_ACQ_GEOMETRY));
  ASSERT_GT(parameter.i_number_of_traces, 0);
  for (int i = 0; i < parameter.i_number_of_traces; ++i)
    parameter.pf_pick[i] = 3.0f + g_TraceStore.pHeaders[i].i_receiver / 100.0f;
  g_FileListHooks.storeDownholePicks(*view);
  view->FetchDownholeDepthPicks(1);
  const std::vector<float> picks(parameter.pf_pick, parameter.pf_pick + parameter.i_number_of_traces);
  ASSERT_EQ(std::count_if(picks.begin(), picks.end(), [](float p) { return p > 0.0f; }), 2);  // one per depth
  const std::string listPath = DataFile("rlab.xml");
  {
    CXmlFileList line("Tarvex-KVD", 1, 6, downhole().GetName().c_str(), downhole().GetRecordCount());
    ASSERT_EQ(line.Write(&g_FileList, listPath, doc.get(), g_FileListHooks.downholeItems()), 1);
  }
  const int shown = parameter.i_number_of_traces;

  // Another line and an empty table showing the pre-processed gather, then
  // the list again.
  delete g_pDownholeTable;
  g_pDownholeTable = new CDownholeTable();
  g_pDownholeTable->SetDisplayMode(2);
  g_pSurveyLine->m_iType = 2;
  g_pSurveyLine->DeleteProcedure();
  g_pSurveyLine->CreateProcedure();
  g_pSurveyLine->SetFolder(home.Path("elsewhere"));
  ResetGroup();
  parameter.i_number_of_traces = 0;
  ui().QueueFile(listPath);
  view->ReplaceRecordShown([&] { view->OpenFileList(1); });
  EXPECT_EQ(g_pSurveyLine->m_iType, 6);
  EXPECT_EQ(g_pSurveyLine->LineIdText(), "ab");
  EXPECT_EQ(g_pSurveyLine->GetDataFolder(), home.Path("Data"));
  ASSERT_NE(dynamic_cast<CKVDProcedureDownhole*>(g_pSurveyLine->m_pProcedure.get()), nullptr);
  EXPECT_EQ(g_pSurveyLine->m_pProcedure->m_iStep, 2);
  EXPECT_EQ(g_bAcquisitionMode, 1);
  EXPECT_EQ(g_FileList.nFiles, 4);
  ASSERT_EQ(parameter.i_number_of_traces, shown);
  for (int i = 0; i < shown; ++i) EXPECT_FLOAT_EQ(parameter.pf_pick[i], picks[static_cast<std::size_t>(i)]) << i;
}

}  // namespace acqtest
