// The recorder's analysis wizard driven through the scripted user on files
// the simulated recorder wrote: 1D MASW of one record, MAM of a list, H/V
// spectra with the three-trace rule, 2D MASW of a line with its name, and
// MAM with the MT-Oska recorders through the stand-in controller. Resumed
// 2-D lines showing their stored curves and model; the ground-water
// procedure's model fit and plotting program; today's file lists copied.
#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "acquisition/oska_link/oska_share_memory.h"
#include "acquisition/procedures/rk9000_procedures.h"
#include "acquisition/procedures/step_dialogs.h"
#include "acquisition/procedures/disk_dialog.h"
#include "acquisition/procedures/today_list_copy.h"
#include "acquisition/survey_line.h"
#include "app/message_link.h"
#include "core/settings_section.h"
#include "field_procedures_fixture.h"
#include "filelist/imports/fft_samples_dialog.h"
#include "filelist/commands/filelist_command_ids.h"
#include "filelist/dialogs/file_list_dialog.h"
#include "filelist/lists/xml_file_list.h"
#include "formats/seg2/seg2_commands.h"
#include "filelist/recorder_fixture.h"
#include "filelist/recorders/recorder_geometry_dialog.h"
#include "filelist/recorders/recorder_select_dialogs.h"
#include "filelist/recorders/start_time_dialog.h"
#include "links/links_test_env.h"
#include "links/quintar_data.h"
#include "core/store/trace_store.h"
#include "display/display_state.h"
#include "picking/pick_data_set.h"
#include "picking/traveltime/theoretical_traveltime.h"
#include "platform/ipc/message_bus.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "support/shared_blocks.h"

namespace acqtest {

namespace wizard_procedures_test {

// A pick file of `shots` one-pick curves in the folder.
void WriteCurves(const std::string& path, int shots) {
  CPickDataSet set;
  for (int i = 0; i < shots; ++i) {
    CShotPicks shot;
    shot.fSource = static_cast<float>(i);
    shot.fReceiver = {10.0f};
    shot.fTime = {200.0f + static_cast<float>(i)};
    set.shots.push_back(shot);
  }
  std::string error;
  ASSERT_TRUE(set.WritePickFile(path, 0, 1, &error)) << error;
}

std::string TextOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace wizard_procedures_test

class WizardProcedures : public FieldProcedures {
 protected:
  void SetUp() override {
    linkstest::UsePrivateBlockNames();
    FieldProcedures::SetUp();
  }
  // The wizard opens the recorder's files with the program's own commands.
  // The analyses are the program's own, each noting that it ran; the SPAC
  // fails where a test says so.
  void WatchAnalysis(CProcedureAnalysis& a) override {
    const CProcedureAnalysis program = a;
    FieldProcedures::WatchAnalysis(a);
    a.calculate2DSpac = [this, real = program.calculate2DSpac](CMarlock95View& v) {
      calls.push_back("spac of " + std::to_string(g_FileList.nFiles));
      return spacWorks ? real(v) : 0;
    };
    a.launchWithPicks = [this, real = program.launchWithPicks](CMarlock95View& v, const std::string& mode) {
      calls.push_back("picks " + mode);
      return real(v, mode);
    };
    a.fourierSpectraOfFileList = [this, real = program.fourierSpectraOfFileList](CMarlock95View& v) {
      calls.push_back("spectra");
      return real(v);
    };
    a.showHvSpectrum = [this, real = program.showHvSpectrum](CMarlock95View& v, const std::string& mode) {
      calls.push_back("hv " + mode + " of " + std::to_string(parameter.i_number_of_traces));
      return real(v, mode);
    };
    a.calculateCmpccGathers = [this, real = program.calculateCmpccGathers](CMarlock95View& v, float spacing) {
      calls.push_back("cmpcc " + platform::Format("%.1f", spacing));
      return real(v, spacing);
    };
    a.transformAndPick2D = [this, real = program.transformAndPick2D](CMarlock95View& v) {
      calls.push_back("transform and pick 2D");
      return real(v);
    };
    a.showPhaseVelocityCurves2D = [this, real = program.showPhaseVelocityCurves2D](CMarlock95View& v,
                                                                               const std::string& mode) {
      calls.push_back("curves " + mode);
      return real(v, mode);
    };
    a.showStoredCurves2D = [this, real = program.showStoredCurves2D](CMarlock95View& v, const std::string& mode) {
      calls.push_back("stored curves " + mode + " of " + std::to_string(g_PickDataSet.ShotCount()));
      return real(v, mode);
    };
    a.openRecorderFolder = [this](CMarlock95View&) {
      calls.push_back("recorder folder");
      return recorderFiles;
    };
  }
  void TearDown() override {
    g_PickDataSet.Clear();
    g_nDisplayMode = kDisplayTraces;  // the 2-D analysis leaves the gathers shown
    g_FileList.bGroupBrowsing = 0;
    FieldProcedures::TearDown();
  }
  // Records taken on a general line with the simulated recorder; their paths.
  std::vector<std::string> Record(int n) {
    StartLine(1);
    std::vector<std::string> paths;
    for (int i = 0; i < n; ++i) {
      Shoot();
      paths.push_back(DataFile(platform::Format("rlab%04d.sg2", i + 1)));
      EXPECT_TRUE(FileExists(paths.back()));
    }
    g_FileList.nFiles = 0;
    return paths;
  }
  // The line goes on with a procedure of the wizard.
  void Wizard(int type) {
    g_pSurveyLine->m_iType = type;
    g_pSurveyLine->CreateProcedure();
    g_pSurveyLine->m_pProcedure->ShowWelcome();
  }
  std::string Mode(const char* prefix) const { return DispersionModeSwitch(prefix); }
  // A copy of the stand-in sibling program as the plotting program; its
  // record file.
  std::string UseFakePlottingProgram() {
    const std::string log = home.Path("quintar.log");
    setenv("MARLOCK_FAKE_SIBLING_LOG", log.c_str(), 1);
    setenv("MARLOCK_FAKE_SIBLING_BLOCKS", kQuintarBlockName, 1);
    unsetenv("MARLOCK_FAKE_SIBLING_FILES");
    view->m_csQuintarPath = linkstest::Tool("fake_sibling");
    return log;
  }

  bool spacWorks = true;
  int recorderFiles = 0;
};

TEST_F(WizardProcedures, TheFactoryMakesTheWizardOfEachTypeWithItsNameAndPrompt) {
  struct Case {
    int type;
    std::string name;
    int wizard;
  };
  const Case cases[] = {{8, "1D MASW ", 8},
                        {9, "1D MAM ", 9},
                        {11, "2D MASW ", 11},
                        {12, "H/V spectrum analysis ", 12},
                        {13, "1D MAM (MT-Oska)", 9}};
  const CProcedureAnalysis program = ProgramProcedureAnalysis();
  for (const Case& c : cases) {
    auto p = MakeFieldProcedure(c.type, program);
    EXPECT_EQ(p->GetName(), c.name) << c.type;
    EXPECT_EQ(p->Type(), c.type);
    EXPECT_EQ(p->m_iWizardType, c.wizard) << c.type;
    EXPECT_EQ(p->GetKeyPrompt(), "Press Enter key to start the surface wave survey.") << c.type;
    p->m_iStep = 1;
    EXPECT_EQ(p->GetKeyPrompt(), "Press Enter key to continue the surface wave survey.") << c.type;
  }
  EXPECT_TRUE(MakeFieldProcedure(3, program)->GetKeyPrompt().empty());
  ui().messages.clear();
  for (int type : {8, 9, 11, 12}) MakeFieldProcedure(type, program)->ShowWelcome();
  EXPECT_TRUE(ui().messages.empty());
  MakeFieldProcedure(13, program)->ShowWelcome();
  EXPECT_EQ(LastMessage(), "Welcome to micro-tremor analysis using Tarvex MT-Oska !");
}

TEST_F(WizardProcedures, OneDimensionalMaswOpensARecordAndHandsItsCurveOver) {
  const std::vector<std::string> files = Record(1);
  Wizard(8);
  parameter.i_number_of_traces = 0;
  ui().QueueCancelFile();
  Key(VK_RETURN);  // no file chosen: the wizard waits
  EXPECT_EQ(procedure().m_iStep, 0);
  ui().QueueFile(files[0]);
  Key(VK_RETURN);
  EXPECT_GT(parameter.i_number_of_traces, 1);
  EXPECT_EQ(parameter.i_plot_mode, 1);
  EXPECT_EQ(procedure().m_iStep, 1);
  EXPECT_EQ(procedure().GetKeyPrompt(), "Press Enter key to continue the surface wave survey.");
  Key(VK_RETURN);
  EXPECT_EQ(procedure().m_iStep, 2);
  Key(VK_RETURN);
  Key(VK_RETURN);  // the hand-over again
  const std::string curve = "curve " + Mode("-RK9000MASW1D_");
  EXPECT_EQ(calls, (std::vector<std::string>{"transform 30", "pick", curve, curve}));
  EXPECT_EQ(procedure().m_iStep, 2);
}

TEST_F(WizardProcedures, MicrotremorArrayOfRecordedFilesStaysAtTheSpacUntilItWorks) {
  const std::vector<std::string> files = Record(3);
  Wizard(9);
  ui().QueueFiles(files);
  Key(VK_RETURN);
  EXPECT_EQ(g_FileList.nFiles, 3);
  EXPECT_EQ(procedure().m_iStep, 1);
  EXPECT_EQ(parameter.i_plot_mode, 0);
  EXPECT_EQ(parameter.i_normalize, 0);
  EXPECT_TRUE(NormalizeTracesShownOn());
  spacWorks = false;
  Key(VK_RETURN);
  EXPECT_EQ(procedure().m_iStep, 1);
  spacWorks = true;
  Key(VK_RETURN);
  EXPECT_EQ(procedure().m_iStep, 2);
  Key(VK_RETURN);
  // The MAM wizard passes the 1D switch, not a MAM one.
  EXPECT_EQ(calls, (std::vector<std::string>{"spac of 3", "spac of 3", "transform 15", "spac colours", "pick",
                                             "picks " + Mode("-RK9000MASW1D_")}));
}

TEST_F(WizardProcedures, HorizontalToVerticalSpectraKeepAskingUntilThreeTracesRemain) {
  const std::vector<std::string> files = Record(2);
  Wizard(12);
  ui().QueueFiles(files);
  Key(VK_RETURN);
  const int traces = parameter.i_number_of_traces;
  ASSERT_GT(traces, 3);
  EXPECT_EQ(procedure().m_iStep, 1);
  Key(VK_RETURN);  // spectra of the list: more than three traces
  EXPECT_EQ(procedure().m_iStep, 2);
  Key(VK_RETURN);  // all traces selected for the user to keep three
  EXPECT_EQ(procedure().m_iStep, 3);
  EXPECT_TRUE(MessageShown("More than 3 traces have been detected and only 3 traces are used to calculate\n"));
  EXPECT_EQ(LastMessage().back(), ' ');
  EXPECT_EQ(view->m_bTracesDeleted, 0);
  Key(VK_RETURN);  // still more than three
  EXPECT_EQ(LastMessage(), "Warning : number of traces is not equal to 3.");
  EXPECT_EQ(procedure().m_iStep, 2);
  parameter.i_number_of_traces = 3;  // the user deleted the others
  Key(VK_RETURN);
  EXPECT_EQ(procedure().m_iStep, 3);
  Key(VK_RETURN);
  const std::string hv = "hv " + Mode("-RK9000HPV_") + " of 3";
  EXPECT_EQ(calls, (std::vector<std::string>{"spectra", hv, hv}));

  // A list with fewer than three traces is refused at the first step.
  analysis().makeFileList = [](CMarlock95View&) {
    parameter.i_number_of_traces = 2;
    return 1;
  };
  CKVDProcedureRK9000HPV fresh(analysis());
  fresh.NextStep(view.get());
  EXPECT_EQ(fresh.m_iStep, 0);
  EXPECT_EQ(LastMessage(), "Warning : Number of traces less than 3.");
}

TEST_F(WizardProcedures, TwoDimensionalMaswOfARecordedLineTakesItsNameAndAnalysesIt) {
  const std::vector<std::string> files = Record(2);
  Wizard(11);
  EXPECT_EQ(a().SaveAux, 0);
  ui().QueueDialog(CDlgMyMessageBox::IDD, IDOK);  // Yes : make new file list
  ui().QueueFiles(files);
  ui().QueueDialog(DialogResponse{});  // the list's file information
  ui().QueueDialog(DialogResponse{});  // the list
  DialogResponse name;
  name.templateId = CDlgTextInput::IDD;
  name.texts[CDlgTextInput::IDC_ANSWER] = "North bank 2";
  ui().QueueDialog(name);
  Key(VK_RETURN);
  ASSERT_TRUE(ui().dialogErrors.empty()) << ui().dialogErrors.front();
  EXPECT_EQ(g_FileList.nFiles, 2);
  EXPECT_EQ(procedure().m_iStep, 1);
  EXPECT_EQ(g_pSurveyLine->LineIdText(), "North bank 2");
  std::string stored;
  CSettingsSection().GetString("sLineName", stored);
  EXPECT_EQ(stored, "North bank 2");

  Key(VK_RETURN);  // geometry
  EXPECT_EQ(procedure().m_iStep, 2);
  EXPECT_TRUE(MessageShown("Source-receiver geometry is completed"));
  Key(VK_RETURN);  // gathers, transformation and picking at once
  EXPECT_EQ(procedure().m_iStep, 4);
  EXPECT_TRUE(MessageShown("Dispersion curves were saved into "));
  Key(VK_RETURN);
  EXPECT_EQ(calls, (std::vector<std::string>{"cmpcc 2.0", "transform and pick 2D", "curves " + Mode("-RK9000MASW2D_")}));
  EXPECT_EQ(dynamic_cast<CKVDProcedureMASW2D&>(procedure()).m_bAnalysisStarted, 1);
}

// The line name names the line's files: one that would lead elsewhere is refused.
TEST_F(WizardProcedures, TwoDimensionalMaswRefusesLineNamesThatAreNoFileNames) {
  StartLine(11);
  analysis().makeFileListWithDialogs = [](CMarlock95View&) { return 0; };
  const std::string before = g_pSurveyLine->LineIdText();
  for (const std::string& bad : {std::string("../elsewhere"), std::string("a\\b"), std::string(255, 'n')}) {
    ui().QueueDialog(CDlgMyMessageBox::IDD, IDOK);
    DialogResponse name;
    name.templateId = CDlgTextInput::IDD;
    name.texts[CDlgTextInput::IDC_ANSWER] = bad;
    ui().QueueDialog(name);
    procedure().NextStep(view.get());
    EXPECT_NE(LastMessage().find("may not contain / or \\"), std::string::npos) << bad;
    EXPECT_EQ(g_pSurveyLine->LineIdText(), before) << bad;
    std::string stored;
    CSettingsSection().GetString("sLineName", stored);
    EXPECT_TRUE(stored.empty()) << bad;
  }
  EXPECT_EQ(procedure().m_iStep, 0);  // no list was made
  ASSERT_TRUE(ui().dialogErrors.empty()) << ui().dialogErrors.front();
}

TEST_F(WizardProcedures, MtOskaMicrotremorsTakeTheFolderTheControllerHandsOver) {
  namespace fs = std::filesystem;
  testsupport::RemoveSharedBlock(kOskaShareName);
  StartLine(13);
  EXPECT_EQ(procedure().m_iWizardType, 9);
  // The microtremor start-up mode drives no seismograph.
  g_bKVDInstrument = 0;
  g_bMicrotremorMode = 1;
  // The stand-in controller beside the program hands over the recorders'
  // folder over the shared block and the message bus.
  std::unique_ptr<platform::MessageBus> bus = platform::MessageBus::Open("Marlock");
  ASSERT_TRUE(bus);
  g_pMessageBus = bus.get();
  bus->SetHandler([this](const platform::BusMessage& m) -> std::int64_t {
    return m.kind == platform::MessageKind::Command && view->m_commands.Execute(static_cast<int>(m.wParam)) ? 1 : 0;
  });
  const std::string program = home.Path("program");
  fs::create_directories(fs::path(program) / "MTOskaCtrl");
  fs::copy_file(linkstest::Tool("fake_oska_controller"), fs::path(program) / "MTOskaCtrl" / "MTOskaController");
  view->m_csProgramFolder = program;
  const char* env = std::getenv("MARLOCK_SAMPLES_DIR");
  const fs::path samples = env ? fs::path(env) : fs::path(__FILE__).parent_path().parent_path().parent_path() / "samples";
  const std::string folder = home.Path("recorders");
  fs::copy(samples / "recorders", folder, fs::copy_options::recursive);
  const std::string log = home.Path("controller.log");
  setenv("MARLOCK_FAKE_OSKA_LOG", log.c_str(), 1);
  setenv("MARLOCK_FAKE_OSKA_FOLDER", folder.c_str(), 1);

  // Wireless LAN: yes. The import of the folder handed over: all recorders,
  // Z, the first window, blocks; then the import's questions.
  ui().QueueAnswer(IDYES);
  platform::DialogResponse choose = recorder_test::Response(CDlgSelectMTOska::IDD);
  choose.values = {{CDlgSelectMTOska::IDC_ALL, 1}, {CDlgSelectMTOska::IDC_COMPONENT + 3, 1}};
  ui().QueueDialog(choose);
  ui().QueueDialog(CDlgSelectTimetable::IDD);
  ui().QueueDialog(CDlgSetupTime::IDD);
  ui().QueueDialog(CDlgShowMTOskaGeometry::IDD);
  platform::DialogResponse blocks = recorder_test::Response(CDlgNumberOfFFTSample::IDD);
  blocks.values = {{CDlgNumberOfFFTSample::IDC_DIVIDING, 1}, {CDlgNumberOfFFTSample::kChoiceIds[4], 1}};
  ui().QueueDialog(blocks);
  for (int answer : {platform::IDYES, platform::IDOK, platform::IDOK, platform::IDNO}) ui().QueueAnswer(answer);
  parameter.i_number_of_traces = 5;  // the question comes although traces are shown
  Key(VK_RETURN);
  EXPECT_TRUE(MessageShown("Communicate to Tarvex-MT Oska through Wireless LAN?"));
  EXPECT_EQ(procedure().m_iStep, 0);
  EXPECT_EQ(dynamic_cast<CKVDProcedureMTOskaMAM&>(procedure()).m_bRecorderContacted, 1);
  // Serve the bus until the controller says it sent the command (at most 30 s).
  std::string record;
  for (int i = 0; i < 600 && record.find("sent") == std::string::npos; ++i) {
    bus->Poll(50);
    record = wizard_procedures_test::TextOf(log);
  }
  unsetenv("MARLOCK_FAKE_OSKA_FOLDER");
  unsetenv("MARLOCK_FAKE_OSKA_LOG");
  ASSERT_NE(record.find("sent 1 1"), std::string::npos) << record;
  ASSERT_TRUE(ui().dialogErrors.empty()) << ui().dialogErrors.front();
  EXPECT_EQ(g_FileList.nFiles, 15);
  EXPECT_EQ(parameter.i_number_of_traces, 3);
  EXPECT_EQ(procedure().m_iStep, 1);  // the folder shown counts as the first record

  // With the records loaded the next Enter goes on with the analysis (the
  // sample recorders lie in no array the SPAC takes, "Error in micro-tremor
  // array geometry !": a SPAC that works stands in for the program's).
  analysis().calculate2DSpac = [this](CMarlock95View&) {
    calls.push_back("spac of " + std::to_string(g_FileList.nFiles));
    return 1;
  };
  Key(VK_RETURN);
  EXPECT_EQ(procedure().m_iStep, 2);
  Key(VK_RETURN);
  EXPECT_EQ(calls, (std::vector<std::string>{"spac of 15", "transform 15", "spac colours", "pick",
                                             "picks " + Mode("-RK9000MASW1D_")}));
  g_pMessageBus = nullptr;

  // Without the wireless link the recorder folder is opened by hand.
  CKVDProcedureMTOskaMAM byHand(analysis());
  recorderFiles = 15;
  ui().QueueAnswer(IDNO);
  byHand.NextStep(view.get());
  EXPECT_EQ(byHand.m_iStep, 1);
  EXPECT_EQ(calls.back(), "recorder folder");
}

// "Yes" to the wireless link with no controller beside the program and none
// running: the crew is told, in its language, and nothing waits for a
// folder; the next Enter asks again.
TEST_F(WizardProcedures, MtOskaSaysWhenTheControllerIsMissing) {
  testsupport::RemoveSharedBlock(kOskaShareName);
  for (const int language : {0, 1}) {
    SCOPED_TRACE(language);
    StartLine(13);
    g_iLanguage = language;
    g_bKVDInstrument = 0;
    g_bMicrotremorMode = 1;
    view->m_csProgramFolder = home.Path("program without the controller");
    ui().messages.clear();
    ui().QueueAnswer(IDYES);
    Key(VK_RETURN);
    ASSERT_EQ(ui().messages.size(), 2u);
    EXPECT_NE(ui().messages[1].text.find(language == 1 ? "見つからず" : "was not found"), std::string::npos)
        << ui().messages[1].text;
    EXPECT_NE(ui().messages[1].text.find("MTOskaController"), std::string::npos);
    EXPECT_EQ(procedure().m_iStep, 0);
    ui().QueueAnswer(IDNO);
    Key(VK_RETURN);
    EXPECT_EQ(ui().messages[2].text, "Communicate to Tarvex-MT Oska through Wireless LAN?");
    g_iLanguage = 0;
    TearDown();
    SetUp();
  }
}

TEST_F(WizardProcedures, AResumedLineShowsItsStoredCurvesOrModelOrStartsAgain) {
  using namespace wizard_procedures_test;
  StartLine(3);
  const std::string folder = g_pSurveyLine->GetDataFolder();
  std::filesystem::create_directories(folder);
  WriteCurves(folder + "/rlab.pvs", 251);
  WriteCurves(folder + "/too many.pvs", 252);
  CXmlFileList state("line", 4, 3, "MASW 2D", 0);
  state.bHasDatafile = 1;
  state.datafile = "rlab.pvs";
  state.bHasQuintar = 1;
  state.quintar = "model 1.dat";
  auto choose = [&](int choice) {
    DialogResponse r;
    r.templateId = CDlgStartProcedure::IDD;
    r.values[CDlgStartProcedure::IDC_CHOICE_FIRST + choice] = 1;
    ui().QueueDialog(r);
  };

  choose(CDlgStartProcedure::kShowCurves);
  EXPECT_EQ(g_pSurveyLine->RestoreProcedure(state), -1);  // shown, not resumed
  EXPECT_EQ(calls, std::vector<std::string>{"stored curves " + Mode("-MASW2D_") + " of 251"});
  EXPECT_EQ(g_pSurveyLine->m_iLine, 4);

  // The second dispersion file is shown before the first.
  state.bHasResultfile = 1;
  state.resultfile = "too many.pvs";
  choose(CDlgStartProcedure::kShowCurves);
  g_pSurveyLine->RestoreProcedure(state);
  EXPECT_EQ(LastMessage(), "The number of phase velocity curves is larger than 251 !");
  state.resultfile = "missing.pvs";
  choose(CDlgStartProcedure::kShowCurves);
  g_pSurveyLine->RestoreProcedure(state);
  EXPECT_EQ(LastMessage(), "No dispersion curve data !");
  EXPECT_EQ(calls.size(), 1u);

  // The model goes to the plotting program with the line's folder.
  const std::string log = UseFakePlottingProgram();
  choose(CDlgStartProcedure::kShowModel);
  EXPECT_EQ(g_pSurveyLine->RestoreProcedure(state), -1);
  const std::string record = linkstest::WaitForFile(log);
  EXPECT_EQ(linkstest::RecordedArgs(record), (std::vector<std::string>{"-0", "-100", "-20", "-10", "-1",
                                                                       "-" + folder + "/model 1.dat", "-3", "-4"}));
  const std::string block = TextOf(log + ".QuintarData.bin");
  ASSERT_EQ(block.size(), kQuintarBlockSize);
  EXPECT_STREQ(block.data(), folder.c_str());

  // Starting again resumes a line with records at the geometry.
  g_FileList.nFiles = 2;
  choose(CDlgStartProcedure::kStartAgain);
  EXPECT_EQ(g_pSurveyLine->RestoreProcedure(state), 3);
  EXPECT_EQ(procedure().m_iStep, 2);
  // Without stored results nothing is asked; a finished line stays finished.
  CXmlFileList plain("line", 4, 3, "MASW 2D", 5);
  const std::size_t shown = ui().shownDialogs.size();
  EXPECT_EQ(g_pSurveyLine->RestoreProcedure(plain), 3);
  EXPECT_EQ(procedure().m_iStep, 5);
  EXPECT_EQ(ui().shownDialogs.size(), shown);
}

// A MASW 2-D line up to its picks: two records, the line's list and its
// pick file rlab.pvs of three one-pick curves (sources 0, 1 and 2).
class SharedLineFiles : public WizardProcedures {
 protected:
  // The line planned for two records.
  void StartPlannedLine() {
    g_iLanguage = 1;  // line lists are written in the Japanese instrument
    StartLine(3);
    ui().QueueAnswer(IDCANCEL);
    ui().QueueDialog(field_procedures_test::IntervalOfOneMetre());
    ui().QueueDialog(field_procedures_test::Fields(CDlgSetNumberOfReceiver::IDD, {"0", "1", "2"}));
    ui().QueueDialog(field_procedures_test::Fields(CDlgSetNumberOfReceiver::IDD, {"0", "0", "2"}));
    Key(VK_RETURN);
  }
  void RecordAndPickLine() {
    StartPlannedLine();
    analysis().calculateCmpccGathers = [](CMarlock95View&, float) { return 1; };
    // The curves of sources 0, 1 and 2 picked at `times`.
    analysis().transformAndPick2D = [this](CMarlock95View&) {
      g_PickDataSet.shots.clear();
      for (int i = 0; i < 3; ++i) {
        CShotPicks shot;
        shot.fSource = static_cast<float>(i);
        shot.fReceiver = {10.0f};
        shot.fTime = {times[static_cast<std::size_t>(i)]};
        g_PickDataSet.shots.push_back(shot);
      }
      return 1;
    };
    Shoot();
    Shoot();
    ASSERT_EQ(procedure().m_iStep, 2);
    Key(VK_RETURN);  // geometry
    Key(VK_RETURN);  // gathers, transformation and picking
    ASSERT_TRUE(MessageShown("rlab.pvs")) << LastMessage();
  }
  // The line picked again (the step of the transformation and picking).
  void PickAgain() {
    procedure().m_iStep = 4;
    Key(VK_RETURN);
  }
  std::vector<float> times{200.0f, 201.0f, 202.0f};
  static float TimeOfSource(const CPickDataSet& set, float source) {
    const int k = set.FindShot(source, 0.01f);
    return k < 0 ? -1.0f : set.shots[static_cast<std::size_t>(k)].fTime.front();
  }
};

// A 2-D MASW line recorded, analysed and picked by the program names its
// pick file in its list; File > Save file list(XML) writes the line with it;
// the line reopened from its list offers its curves, and its picks are back.
TEST_F(SharedLineFiles, AReopenedLineHasThePickFileItsListNames) {
  using wizard_procedures_test::TextOf;
  RecordAndPickLine();
  const std::string list = DataFile("rlab.xml");
  const std::string xml = TextOf(list);
  EXPECT_NE(xml.find("rlab.pvs"), std::string::npos) << xml;
  // A record saved after the picks keeps them listed.
  EXPECT_NE(TextOf(list).find("rlab0002.sg2"), std::string::npos);

  // File > Save file list(XML) in acquisition mode: the line with its picks.
  const std::string copy = home.Path("copy of the line.xml");
  ui().QueueFile(copy);
  ASSERT_TRUE(view->m_commands.Execute(ID_SAVE_FILE_LIST_XML));
  CXmlFileList written;
  auto group = std::make_unique<CFileList>();
  ASSERT_EQ(written.Read(group.get(), copy, nullptr, 0, 0, nullptr), 2);
  EXPECT_EQ(written.kvd_menu, 3);
  EXPECT_EQ(written.bHasDatafile, 1);
  EXPECT_EQ(written.datafile, "rlab.pvs");

  // Another line's list appended to the list in memory leaves the line in
  // progress as it was: its procedure, line ID, folder and picks (the list
  // only adds its records).
  const std::string other = home.Path("other/rlaf.xml");
  std::filesystem::create_directories(home.Path("other"));
  std::filesystem::copy_file(DataFile("rlab0001.sg2"), home.Path("other/rlaf0001.sg2"));
  ASSERT_TRUE(g_PickDataSet.WritePickFile(home.Path("other/rlaf.pvs"), 0, 1, nullptr));
  {
    CFileList g;
    g.csCurrentFolder = home.Path("other");
    g.AddNumberedFile("rlaf0001.sg2", 0.0f, 0.0f, 1.0f);
    CXmlFileList line("Tarvex-KVD", 5, 4, "Refraction method", 3);
    line.bHasDatafile = 1;
    line.datafile = "rlaf.pvs";
    ASSERT_EQ(line.Write(&g, other, nullptr, nullptr), 1);
  }
  g_PickDataSet.shots.pop_back();
  const CKVDProcedure* inProgress = g_pSurveyLine->m_pProcedure.get();
  const std::string lineId = g_pSurveyLine->LineIdText(), folder = g_pSurveyLine->GetDataFolder();
  const int files = g_FileList.nFiles, step = inProgress->m_iStep;
  ui().QueueDialog({CDlgOpenStatus::IDD, {}, {{CDlgOpenStatus::IDC_APPEND, 1}}, nullptr, IDOK});
  ui().QueueFile(other);
  ui().QueueDialog(CDlgFileList::IDD);
  view->m_commands.Execute(ID_OPEN_FILE_LIST);
  ASSERT_TRUE(ui().dialogErrors.empty()) << ui().dialogErrors.front();
  EXPECT_EQ(ui().PendingDialogs(), 0u);
  EXPECT_EQ(g_FileList.nFiles, files + 1);
  EXPECT_EQ(g_pSurveyLine->m_pProcedure.get(), inProgress);
  EXPECT_EQ(g_pSurveyLine->m_iType, 3);
  EXPECT_EQ(inProgress->m_iStep, step);
  EXPECT_EQ(g_pSurveyLine->LineIdText(), lineId);
  EXPECT_EQ(g_pSurveyLine->GetDataFolder(), folder);
  EXPECT_EQ(g_PickDataSet.ShotCount(), 2);

  // Reopened from its list: the curves are offered and the picks read again.
  g_PickDataSet.Clear();
  DialogResponse status;
  status.templateId = CDlgOpenStatus::IDD;
  ui().QueueDialog(status);
  ui().QueueFile(list);
  DialogResponse choose;
  choose.templateId = CDlgStartProcedure::IDD;
  choose.values[CDlgStartProcedure::IDC_CHOICE_FIRST + CDlgStartProcedure::kShowCurves] = 1;
  ui().QueueDialog(choose);
  view->m_commands.Execute(ID_OPEN_FILE_LIST);
  ASSERT_TRUE(ui().dialogErrors.empty()) << ui().dialogErrors.front();
  EXPECT_EQ(g_PickDataSet.ShotCount(), 3);
  EXPECT_EQ(calls.back(), "stored curves " + Mode("-MASW2D_") + " of 3");
}

// The dispersion program corrects a curve and adds one between two saves of
// the line's picks: both stay, and the curve this program changed goes in.
// A pick file that cannot be read is never replaced.
TEST_F(SharedLineFiles, ThePickFileKeepsWhatAnotherProgramWroteAndAnUnreadableOneStays) {
  RecordAndPickLine();
  const std::string pvs = DataFile("rlab.pvs");
  {
    CPickDataSet other;
    ASSERT_EQ(other.ReadPickFile(pvs), 3);
    other.shots[0].fTime = {250.0f};
    CShotPicks added;
    added.fSource = 9.0f;
    added.fReceiver = {10.0f};
    added.fTime = {290.0f};
    other.shots.push_back(added);
    testsupport::WriteFileBytes(pvs, other.FormatPickFile(0, 1));
  }
  times[2] = 300.0f;
  PickAgain();
  ASSERT_TRUE(MessageShown("分散曲線を " + pvs + " に保存しました")) << LastMessage();
  CPickDataSet merged;
  ASSERT_EQ(merged.ReadPickFile(pvs), 4);
  EXPECT_FLOAT_EQ(TimeOfSource(merged, 0.0f), 250.0f) << "the other program's correction";
  EXPECT_FLOAT_EQ(TimeOfSource(merged, 1.0f), 201.0f);
  EXPECT_FLOAT_EQ(TimeOfSource(merged, 2.0f), 300.0f) << "this program's change";
  EXPECT_FLOAT_EQ(TimeOfSource(merged, 9.0f), 290.0f) << "the other program's curve";

  testsupport::WriteFileBytes(pvs, "2000 0 3.0\n20 2 1.0\nnot a pick file\n");
  ui().messages.clear();
  PickAgain();
  EXPECT_TRUE(MessageShown("分散曲線を " + DataFile("rlab_1.pvs") + " に保存しました")) << LastMessage();
  EXPECT_EQ(testsupport::ReadFileBytes(pvs), "2000 0 3.0\n20 2 1.0\nnot a pick file\n");
  EXPECT_TRUE(MessageShown("測線の読み取りファイル rlab.pvs を読めませんでした")) << LastMessage();
  EXPECT_EQ(g_pSurveyLine->m_csPickFile, "rlab_1.pvs");
  EXPECT_NE(wizard_procedures_test::TextOf(DataFile("rlab.xml")).find("rlab_1.pvs"), std::string::npos)
      << "the list names the line's picks";
}

// Disk > "Copy all today waveform files" in the middle of a line copies the
// line's records and list to the drive but leaves them where the line
// records: the next shot is listed with them, and the list opens whole.
TEST_F(SharedLineFiles, ACopyInTheMiddleOfALineLeavesTheLineItsFiles) {
  StartPlannedLine();
  Shoot();
  ASSERT_EQ(procedure().m_iStep, 1);
  view->cMODrive = home.Path("usb");
  std::filesystem::create_directories(view->cMODrive);
  DialogResponse disk;
  disk.templateId = CDlgDisk::IDD;
  disk.button = IDCANCEL;
  disk.action = [](CDialog& d) { d.PressKey(VK_RETURN); };  // "Copy all today waveform files"
  ui().QueueDialog(disk);
  ui().QueueAnswer(IDYES);
  ui().messages.clear();
  Key(VK_F4);
  EXPECT_TRUE(MessageShown("1/1個のファイルを" + view->cMODrive)) << LastMessage();
  EXPECT_TRUE(MessageShown("データフォルダに残したファイル（測定中の測線が使用中）:\nrlab0001.sg2\nrlab.xml")) << LastMessage();
  for (const char* name : {"rlab0001.sg2", "rlab.xml"}) EXPECT_TRUE(platform::FileExists(DataFile(name))) << name;
  std::vector<std::filesystem::path> dated;
  for (const auto& e : std::filesystem::directory_iterator(view->cMODrive)) dated.push_back(e.path());
  ASSERT_EQ(dated.size(), 1u);
  for (const char* name : {"rlab0001.sg2", "rlab.xml"}) EXPECT_TRUE(std::filesystem::exists(dated[0] / name)) << name;

  Shoot();
  ASSERT_EQ(procedure().m_iStep, 2);
  CXmlFileList reopened;
  reopened.m_bRequireFiles = true;
  auto g = std::make_unique<CFileList>();
  ASSERT_EQ(reopened.Read(g.get(), DataFile("rlab.xml"), nullptr, 0, 0, nullptr), 2) << LastMessage();
  for (int i = 0; i < g->nFiles; ++i) EXPECT_TRUE(platform::FileExists(g->ResolveFilePath(i))) << i;
}

TEST(StartProcedureDialog, HidesTheChoicesWithoutFiles) {
  platform::ScopedScriptedUi scripted;
  struct Case {
    int data, result, model;
    int choice;
    bool curvesShown, modelShown;
  };
  const Case cases[] = {{1, 0, 1, 1, true, true},
                        {0, 1, 0, 0, true, false},
                        {0, 0, 1, 2, false, true},
                        {0, 0, 0, 2, false, false}};
  for (const Case& c : cases) {
    CDlgStartProcedure d(c.data, c.result, c.model);
    d.OnInitDialog();
    EXPECT_EQ(d.m_iChoice, c.choice) << c.data << c.result << c.model;
    EXPECT_EQ(d.Item(CDlgStartProcedure::IDC_CHOICE_FIRST).visible, c.curvesShown);
    EXPECT_EQ(d.Item(CDlgStartProcedure::IDC_CHOICE_FIRST + 1).visible, c.modelShown);
  }
}

TEST_F(WizardProcedures, GroundWaterFitsTheWaterTableAndPlotsTheFittedModel) {
  Record(1);  // the record in memory
  Wizard(7);
  ASSERT_GT(parameter.i_number_of_traces, 1);
  procedure().m_iStep = 2;
  view->m_pTheoreticalTraveltime->mode = 0;
  view->m_pTheoreticalTraveltime->V1 = 1.0f;
  Key(VK_RETURN);
  EXPECT_EQ(procedure().m_iStep, 3);
  EXPECT_EQ(view->m_pTheoreticalTraveltime->mode, 1);
  EXPECT_FLOAT_EQ(view->m_pTheoreticalTraveltime->V1, 0.3f);
  EXPECT_FLOAT_EQ(view->m_pTheoreticalTraveltime->V2, 1.5f);
  // The direct wave of the preset over the record's traces, to be dragged.
  EXPECT_EQ(g_nMouseMode, kMouseTwoLayerModel);
  const CHeader& h = g_TraceStore.pHeaders[1];
  EXPECT_NEAR(view->m_pTheoreticalTraveltime->times[0][1], std::fabs(h.i_source - h.i_receiver) / 100.0f / 0.3f, 1e-3);
  EXPECT_GT(view->m_pTheoreticalTraveltime->times[0][1], 0.0f);
  view->m_pTheoreticalTraveltime->D = 3.5f;  // as the mouse fitted it
  const std::string log = UseFakePlottingProgram();
  Key(VK_RETURN);
  const std::string record = linkstest::WaitForFile(log);
  EXPECT_EQ(linkstest::RecordedArgs(record),
            (std::vector<std::string>{"-0", "-100", "-20", "-10", "-1", "-Quintar_flat_file_new.geo", "-7",
                                      platform::Format("-%d", g_pSurveyLine->m_iLine)}));
  // The profile holds the model as fitted: its second boundary at -D.
  const std::string plot = wizard_procedures_test::TextOf(platform::JoinPath(platform::CurrentFolder(), kQuintarFlatFile));
  ASSERT_GE(plot.size(), 40u);
  float boundary = 0.0f;
  std::memcpy(&boundary, plot.data() + 36, sizeof boundary);
  EXPECT_FLOAT_EQ(boundary, -3.5f);
  EXPECT_FALSE(MessageShown("not available"));
}

TEST_F(WizardProcedures, TodaysFileListsAreCopiedWithTheirRecordsAndWhatFailedIsNamed) {
  namespace fs = std::filesystem;
  const std::string data = home.Path("Data");
  fs::create_directories(data);
  auto write = [&](const std::string& name, std::size_t n) { std::ofstream(data + "/" + name) << std::string(n, 'r'); };
  write("rlaa0001.sg2", 300);
  write("rlaa0002.sg2", 20000);  // beyond the small drive
  write("rlab0001.sg2", 400);
  write("rlab.pvs", 100);
  StartAcquisition();
  for (const char* line : {"aa", "ab"}) {
    CFileList g;
    g.csCurrentFolder = data;
    const std::string prefix = std::string("rl") + line;
    g.AddNumberedFile(prefix + "0001.sg2", 0.0f, 0.0f, 1.0f);
    if (std::string(line) == "aa") g.AddNumberedFile(prefix + "0002.sg2", 1.0f, 0.0f, 1.0f);
    CXmlFileList out("line", std::string(line) == "aa" ? 0 : 1, 3, "MASW 2D", 2);
    if (std::string(line) == "ab") {
      out.bHasDatafile = 1;
      out.datafile = "rlab.pvs";
    }
    ASSERT_EQ(out.Write(&g, data + "/" + prefix + ".xml", nullptr, nullptr), 1);
  }
  struct stat info {};
  ASSERT_EQ(::stat((data + "/rlaa.xml").c_str(), &info), 0);
  CTodayListCopy copy;
  copy.dataFolder = data;
  copy.drive = {home.Path("usb"), FolderStandsInForDrive};
  copy.now = info.st_mtime;
  fs::create_directories(copy.drive.root);

  ui().QueueAnswer(IDNO);
  EXPECT_EQ(copy.CopyTodayLists(), 0);
  EXPECT_TRUE(MessageShown("The number of today file lists is 2 and waveform files is 3.\u3000Are you copy them ?"));
  EXPECT_TRUE(fs::is_empty(copy.drive.root));

  ui().QueueAnswer(IDYES);
  {
    FullDisk full(4096);
    EXPECT_EQ(copy.CopyTodayLists(), 2);
  }
  EXPECT_EQ(copy.notCopied, std::vector<std::string>{"rlaa0002.sg2"});
  EXPECT_TRUE(MessageShown("2/2 file lists and 2/3 SEG2 files have been copied to MO("));
  EXPECT_TRUE(MessageShown("Not copied:\nrlaa0002.sg2"));
  EXPECT_TRUE(MessageShown("2/2 file lists and 3/3 SEG2 files have been moved to "));
  const fs::path drive = copy.externalFolder, local = copy.localFolder;
  for (const char* name : {"aa/rlaa.xml", "aa/rlaa0001.sg2", "ab/rlab.xml", "ab/rlab0001.sg2", "ab/rlab.pvs"})
    EXPECT_TRUE(fs::exists(drive / name)) << name;
  EXPECT_FALSE(fs::exists(drive / "aa/rlaa0002.sg2"));
  EXPECT_FALSE(fs::exists(drive / "aa/rlaa0002.sg2.copying"));
  // Everything is archived whole, nothing is lost.
  EXPECT_EQ(fs::file_size(local / "aa/rlaa0002.sg2"), 20000u);
  for (const char* name : {"aa/rlaa.xml", "aa/rlaa0001.sg2", "ab/rlab.xml", "ab/rlab0001.sg2", "ab/rlab.pvs"})
    EXPECT_TRUE(fs::exists(local / name)) << name;
  for (const char* name : {"rlaa.xml", "rlaa0001.sg2", "rlaa0002.sg2", "rlab.pvs"})
    EXPECT_FALSE(fs::exists(data + "/" + name)) << name;
}

}  // namespace acqtest
