// Field procedures driven through the scripted user with the simulated
// recorder: set-up dialogs, prompts, records and lists of each procedure
// from the first Enter to its hand-over; the survey line's IDs and folder;
// the keyboard entry dialogs.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "acquisition/procedures/disk_dialog.h"
#include "acquisition/procedures/file_list_copy.h"
#include "acquisition/procedures/geometry_entry_dialogs.h"
#include "acquisition/start_menus.h"
#include "acquisition/procedures/procedure_analysis.h"
#include "acquisition/procedures/refraction_procedures.h"
#include "acquisition/procedures/step_dialogs.h"
#include "acquisition/procedures/surface_wave_procedures.h"
#include "field_procedures_fixture.h"
#include "core/dialogs/generic_dialogs.h"
#include "core/trace_params.h"
#include "filelist/group/file_list.h"
#include "picking/geometry/dlg_receiver_interval.h"
#include "picking/pick_data_set.h"
#include "platform/text.h"

namespace acqtest {

// Every analysis step a procedure ends with is one of the program's own
// commands, and every mode word carries the one dispersion peer code.
TEST(ProcedureAnalysisTable, EveryStepIsWiredAndModeWordsShareThePeerCode) {
  const CProcedureAnalysis a = ProgramProcedureAnalysis();
  EXPECT_TRUE(a.transformToPhaseVelocity && a.pickPhaseVelocities && a.showPhaseVelocityCurve && a.calculate2DSpac &&
              a.setSpacDisplayDefaults &&
              a.calculateCmpccGathers && a.transformAndPick2D && a.showPhaseVelocityCurves2D &&
              a.pickFirstBreaksOfFileGroup && a.launchTraveltime && a.groundWaterTraveltimes && a.launchPlotting &&
              a.openSeg2File && a.makeFileList && a.makeFileListWithDialogs && a.openFileList && a.launchWithPicks &&
              a.fourierSpectraOfFileList && a.showHvSpectrum && a.launchRecorderController && a.openRecorderFolder &&
              a.showStoredCurves2D && a.showVelocityModel);
  EXPECT_EQ(DispersionModeSwitch("-MASW1D_"), "-MASW1D_000952831");
  EXPECT_EQ(DispersionModeSwitch("-MAM_"), "-MAM_000952831");
}

TEST_F(FieldProcedures, RefractionPlansTheShotsRecordsEachAtItsPlaceAndHandsThePicksOver) {
  using namespace field_procedures_test;
  StartLine(4);
  EXPECT_EQ(g_pSurveyLine->LineIdText(), "ab");
  ui().QueueAnswer(IDCANCEL);  // keep the previous recording settings
  ui().QueueDialog(IntervalOfOneMetre());
  ui().QueueDialog(Fields(CDlgSetNumberOfReceiver::IDD, {"0", "1", "2"}));         // 12 receivers
  ui().QueueDialog(Fields(CDlgSetPosition::IDD, {"+", "0", "0", "0", "0", "0", "0"}));  // first receiver 0 m
  ui().QueueDialog(Fields(CDlgSetNumberOfReceiver::IDD, {"0", "0", "4"}));         // 4 shots
  Key(VK_RETURN);
  ASSERT_TRUE(ui().dialogErrors.empty()) << ui().dialogErrors.front();
  EXPECT_EQ(procedure().m_iStep, 1);
  EXPECT_EQ(procedure().m_nPlannedRecords, 4);
  EXPECT_TRUE(MessageShown("Number of receivers = 12 \n\n Number of shots = 4"));
  // Two off-end and two near-end shots: g = t[2] - t[1] = 10 m.
  EXPECT_EQ(LastMessage(), "1 : -10.00m\n2 : 0.50m\n3 : 10.50m\n4 : 21.00m\n");
  EXPECT_FLOAT_EQ(a().fSourcePosition, -10.0f);
  EXPECT_FLOAT_EQ(procedure().m_fLength, 12.0f);

  Key(VK_RETURN);  // Ready to proceed? Yes: the first prompt
  EXPECT_EQ(procedure().m_iStep, 1);
  EXPECT_TRUE(MessageShown("Source location is -10.000000 m!"));
  const float expected[] = {-10.0f, 0.5f, 10.5f, 21.0f};
  for (int shot = 0; shot < 4; ++shot) {
    Shoot();
    const std::string path = DataFile(platform::Format("rlab%04d.sg2", shot + 1));
    ASSERT_TRUE(FileExists(path)) << ui().LastMessage();
    EXPECT_FLOAT_EQ(g_FileList.Record(shot).shot_distance, expected[shot]) << shot;
  }
  EXPECT_EQ(g_FileList.nFiles, 4);
  EXPECT_TRUE(MessageShown("Next shot location is 21.000000m"));
  EXPECT_TRUE(MessageShown("Data acquisition has been completed !"));
  // The last record does not move the source; the geometry step is next.
  EXPECT_FLOAT_EQ(a().fSourcePosition, 21.0f);
  EXPECT_EQ(procedure().m_iStep, 2);
  EXPECT_EQ(procedure().GetStatusText(), "Source=4/4 finished");

  ui().viewHost->clientCalls.clear();
  Key(VK_RETURN);  // geometry
  EXPECT_EQ(procedure().m_iStep, 3);
  EXPECT_TRUE(MessageShown("Source-receiver geometry is completed"));
  // The progress of loading the records goes to the prompt line, not over
  // the key help at the top of the screen; the prompt stays what it was.
  int progress = 0;
  for (const CanvasCall& c : ui().viewHost->clientCalls) {
    if (c.kind != CanvasCall::Text || c.text.rfind("File=", 0) != 0) continue;
    ++progress;
    EXPECT_EQ(c.points[0].y, -a().nPromptLineY) << c.text;
  }
  EXPECT_EQ(progress, 4);
  EXPECT_EQ(a().m_csPrompt.rfind("File=", 0), std::string::npos);
  // In English no line list is kept: none is written, and none is said saved.
  EXPECT_FALSE(FileExists(DataFile("rlab.xml")));
  EXPECT_FALSE(MessageShown("Analysis result was saved"));
  // Picking, cancelled in its progress window: still step 3, nothing saved.
  {
    CancellingProgressUi cancelling;
    cancelling.clockStep = 1000;
    platform::Ui* previous = platform::SetUi(&cancelling);
    Key(VK_RETURN);
    platform::SetUi(previous);
    EXPECT_EQ(cancelling.cancels, 1);
    for (const ShownMessage& m : cancelling.messages)
      EXPECT_EQ(m.text.find("Traveltime curves were saved"), std::string::npos) << m.text;
  }
  EXPECT_EQ(procedure().m_iStep, 3);
  EXPECT_EQ(g_PickDataSet.ShotCount(), 0);
  Key(VK_RETURN);  // picking to its end: the first breaks of the four shots
  EXPECT_EQ(procedure().m_iStep, 4);
  EXPECT_TRUE(MessageShown("Traveltime curves were saved into "));
  EXPECT_EQ(g_PickDataSet.ShotCount(), 4);
  for (int shot = 0; shot < 4; ++shot) {
    // The simulated recorder's first arrival moves out along the spread.
    const CShotPicks& picks = g_PickDataSet.shots[static_cast<std::size_t>(shot)];
    EXPECT_FLOAT_EQ(picks.fSource, expected[shot]) << shot;  // the headers' centimetres
    ASSERT_GE(picks.fTime.size(), 12u) << shot;
    EXPECT_LT(picks.fTime.front(), picks.fTime[11]) << shot;
  }
  Key(VK_RETURN);  // hand-over, repeated on every further Enter
  EXPECT_EQ(TakeSiblingArguments(), (std::vector<std::string>{"-Marlock95", "-KVDREFRACTION"}));
  Key(VK_RETURN);
  EXPECT_EQ(TakeSiblingArguments(), (std::vector<std::string>{"-Marlock95", "-KVDREFRACTION"}));
  EXPECT_EQ(calls, (std::vector<std::string>{"first breaks of 4", "first breaks of 4", "traveltime KVDREFRACTION",
                                             "traveltime KVDREFRACTION"}));
  EXPECT_EQ(procedure().m_iStep, 4);
  g_PickDataSet.Clear();
}

TEST_F(FieldProcedures, CancelledIntervalKeepsTheFirstStepAndCancelledConfirmationDoesNothing) {
  using namespace field_procedures_test;
  StartLine(3);
  ui().QueueAnswer(IDCANCEL);
  ui().QueueDialog(CDlgReceiverInterval::IDD, IDCANCEL);
  Key(VK_RETURN);
  EXPECT_EQ(procedure().m_iStep, 0);

  procedure().m_iStep = 3;
  ui().QueueDialog(CDlgStepConfirmation::IDD, IDCANCEL);
  EXPECT_EQ(procedure().NextStep(view.get()), 0);
  EXPECT_EQ(procedure().m_iStep, 3);
  EXPECT_TRUE(calls.empty());
}

TEST_F(FieldProcedures, BackInTheConfirmationRunsThePreviousStepAtOnce) {
  StartLine(2);
  // No record is shown: stand-ins that succeed take the analysis's place.
  analysis().transformToPhaseVelocity = [this](CMarlock95View&, float f) {
    calls.push_back("transform " + std::to_string(static_cast<int>(f)));
    return 1;
  };
  analysis().pickPhaseVelocities = [this](CMarlock95View&) {
    calls.push_back("pick");
    return 1;
  };
  procedure().m_iStep = 2;
  DialogResponse back;
  back.templateId = CDlgStepConfirmation::IDD;
  back.button = CDlgStepConfirmation::IDC_BACK;
  ui().QueueDialog(back);
  procedure().NextStep(view.get());
  // Step 1 ran again (transform and pick), not the hand-over of step 2.
  EXPECT_EQ(calls, (std::vector<std::string>{"transform 40", "pick"}));
  EXPECT_EQ(procedure().m_iStep, 2);
}

TEST_F(FieldProcedures, OneDimensionalMaswRecordsOneShotAndHandsTheCurveOver) {
  using namespace field_procedures_test;
  StartLine(2);
  EXPECT_EQ(a().SaveAux, 0);
  ui().QueueAnswer(IDOK);  // default settings
  ui().QueueDialog(IntervalOfOneMetre());
  ui().QueueDialog(Fields(CDlgSetNumberOfReceiver::IDD, {"0", "1", "2"}));
  Key(VK_RETURN);
  ASSERT_TRUE(ui().dialogErrors.empty()) << ui().dialogErrors.front();
  EXPECT_EQ(procedure().m_iStep, 1);
  EXPECT_EQ(procedure().m_nReceivers, 12);
  EXPECT_EQ(parameter.i_plot_mode, 1);
  EXPECT_EQ(a().setPRM.rate, 6);
  EXPECT_EQ(a().TriggerMode, 11);
  EXPECT_EQ(a().setPRM.disp_ch, 4);  // 12 channels
  EXPECT_FLOAT_EQ(a().fSourcePosition, -1.0f);
  EXPECT_TRUE(MessageShown("Do the data acquisition \n\n Source location is -1.000000 m!"));
  a().TriggerMode = kSignalTriggerMode;
  a().setPRM.stk_flg = kStackNo;
  Shoot();
  EXPECT_TRUE(FileExists(DataFile("rlab0001.sg2")));
  Key(VK_RETURN);  // the record transformed and its dispersion picked
  EXPECT_EQ(parameter.i_data_kind, kDataPhaseVelocity);
  EXPECT_EQ(procedure().m_iStep, 2);
  Key(VK_RETURN);  // the curve handed to the dispersion program
  EXPECT_EQ(calls, (std::vector<std::string>{"transform 40", "pick", "curve " + DispersionModeSwitch("-MASW1D_")}));
  EXPECT_EQ(DispersionModeSwitch("-MASW1D_").size(), std::string("-MASW1D_").size() + 9);
  const std::vector<std::string> words = TakeSiblingArguments();
  EXPECT_NE(std::find(words.begin(), words.end(), DispersionModeSwitch("-MASW1D_")), words.end());
}

TEST_F(FieldProcedures, MicrotremorArrayCountsItsTwentyRecordsAndAnalysesTheList) {
  StartLine(5);
  ui().QueueAnswer(IDCANCEL);
  Key(VK_RETURN);
  EXPECT_EQ(procedure().m_iStep, 1);
  EXPECT_EQ(procedure().m_nPlannedRecords, 20);
  EXPECT_EQ(parameter.i_plot_mode, 0);
  EXPECT_EQ(parameter.i_normalize, 0);
  EXPECT_TRUE(NormalizeTracesShownOn());
  EXPECT_TRUE(MessageShown("Do the data acquisition \n\n Number of data = 0 / 20 !"));
  Shoot();
  EXPECT_EQ(procedure().GetNextIdText(), "Next ID=2(1/20)");
  Key(VK_RETURN);
  EXPECT_TRUE(MessageShown("Number of data = 1 / 20 !"));
  EXPECT_EQ(procedure().m_iStep, 1);
  for (int i = 1; i < 20; ++i) Shoot();
  EXPECT_EQ(g_FileList.nFiles, 20);
  Key(VK_RETURN);  // completed
  EXPECT_EQ(procedure().m_iStep, 2);
  EXPECT_TRUE(MessageShown("Data acquisition has been completed !"));
  Key(VK_RETURN);
  Key(VK_RETURN);
  EXPECT_EQ(calls, (std::vector<std::string>{"spac", "transform 20", "spac colours", "pick",
                                             "curve " + DispersionModeSwitch("-MAM_")}));
}

TEST_F(FieldProcedures, TwoDimensionalMaswWritesTheLineListWithNamesInTheLineFolder) {
  using namespace field_procedures_test;
  g_iLanguage = 1;  // line lists are written in the Japanese instrument
  StartLine(3);
  ui().QueueAnswer(IDCANCEL);
  ui().QueueDialog(IntervalOfOneMetre());
  ui().QueueDialog(Fields(CDlgSetNumberOfReceiver::IDD, {"0", "1", "2"}));
  ui().QueueDialog(Fields(CDlgSetNumberOfReceiver::IDD, {"0", "0", "2"}));
  Key(VK_RETURN);
  ASSERT_TRUE(ui().dialogErrors.empty()) << ui().dialogErrors.front();
  EXPECT_EQ(procedure().m_nPlannedRecords, 2);
  EXPECT_FLOAT_EQ(a().fSourcePosition, -0.5f);
  EXPECT_FLOAT_EQ(g_SurfaceWaveParams.SourceInterval, 1.0f);
  Shoot();
  EXPECT_FLOAT_EQ(a().fSourcePosition, 0.5f);
  Shoot();
  EXPECT_EQ(procedure().m_iStep, 2);
  const std::string list = DataFile("rlab.xml");
  ASSERT_TRUE(FileExists(list));
  std::ifstream in(list);
  const std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(xml.find("rlab0001.sg2"), std::string::npos);
  EXPECT_EQ(xml.find(home.Path("Data")), std::string::npos) << "names are relative to the line's folder";
  EXPECT_EQ(g_FileList.Record(1).id, 2);
  // No temporary file is left beside the list.
  for (const auto& entry : std::filesystem::directory_iterator(home.Path("Data")))
    EXPECT_TRUE(entry.path().extension() == ".sg2" || entry.path().extension() == ".xml") << entry.path();

  // The list is copied with its records into the line's folder on the drive;
  // the same line a second time would mix into the first copy.
  const std::string usb = home.Path("usb");
  std::filesystem::create_directories(usb);
  std::vector<std::string> missed;
  const CFieldDrive drive{usb, FolderStandsInForDrive};
  EXPECT_EQ(CopyFileListWithRecords(list, drive, &missed), 3);
  EXPECT_TRUE(missed.empty());
  for (const char* name : {"rlab.xml", "rlab0001.sg2", "rlab0002.sg2"})
    EXPECT_EQ(std::filesystem::file_size(usb + "/KVDData_ab/" + name), std::filesystem::file_size(DataFile(name))) << name;
  EXPECT_EQ(CopyFileListWithRecords(list, drive), 0);
  EXPECT_TRUE(MessageShown("新しいフォルダを作成できません"));  // "Failed to create new directory"
}

TEST_F(FieldProcedures, NewLinesSkipLineIdsWhoseFilesExistAndWrapAfterZz) {
  StartAcquisition();
  std::filesystem::create_directories(home.Path("Data"));
  std::ofstream(DataFile("rlab0007.sg2")) << "x";
  std::ofstream(DataFile("rlac.xml")) << "x";
  std::ofstream(DataFile("rlad_notes.txt")) << "x";  // not a file of line ad
  g_pSurveyLine->CreateProcedure();
  EXPECT_EQ(g_pSurveyLine->LineIdText(), "ad");
  int stored = -1;
  CSettingsSection().GetInt("LineName", stored);
  EXPECT_EQ(stored, 3);
  CSettingsSection().PutInt("LineName", 675);
  g_pSurveyLine->CreateProcedure();
  EXPECT_EQ(g_pSurveyLine->LineIdText(), "aa");
  // From aa the next line passes ab and ac, whose files are in the folder.
  g_pSurveyLine->CreateProcedure();
  EXPECT_EQ(g_pSurveyLine->LineIdText(), "ad");
}

// Nothing of the line before goes on into the new one: its list, the picks
// of its shots (which the refraction line's pick file and its hand-over to
// the traveltime program are made of), its trace table and the downhole
// processing mode of a downhole line.
TEST_F(FieldProcedures, KvdMenuStartsANewLineOfTheChosenProcedureAndEscKeepsTheType) {
  StartLine(2);
  g_FileList.nFiles = 3;
  g_FileList.processing_mode = kDownholeProcessing;
  g_FileList.bTracesLoaded = 1;
  CShotPicks shot;
  shot.fSource = 4.0f;
  shot.fReceiver = {1.0f};
  shot.fTime = {3.0f};
  shot.iFlag = {1};
  g_PickDataSet.shots = {shot};
  g_PickDataSet.bHasData = 1;
  ui().QueueAnswer(IDOK);
  DialogResponse refraction;
  refraction.templateId = CDlgKVDMenu::IDD;
  refraction.values[CDlgKVDMenu::IDC_CHOICE_FIRST + 4] = 1;
  ui().QueueDialog(refraction);
  view->OnKvdMenu();
  EXPECT_EQ(g_pSurveyLine->m_iType, 4);
  EXPECT_EQ(procedure().GetName(), "Refraction method");
  EXPECT_EQ(g_pSurveyLine->LineIdText(), "ac");
  EXPECT_EQ(g_FileList.nFiles, 0);
  EXPECT_EQ(g_FileList.processing_mode, kGeneralProcessing);
  EXPECT_EQ(g_FileList.bTracesLoaded, 0);
  EXPECT_EQ(g_PickDataSet.ShotCount(), 0);
  EXPECT_EQ(parameter.i_number_of_traces, 0);
  EXPECT_TRUE(MessageShown("Welcome to seismic refraction survey !"));
  ui().QueueAnswer(IDOK);
  ui().QueueDialog(CDlgKVDMenu::IDD, IDCANCEL);
  view->OnKvdMenu();
  EXPECT_EQ(g_pSurveyLine->m_iType, 4);
  EXPECT_EQ(g_pSurveyLine->LineIdText(), "ad");
  ui().QueueAnswer(IDCANCEL);  // not sure: nothing changes
  view->OnKvdMenu();
  EXPECT_EQ(g_pSurveyLine->LineIdText(), "ad");
}

TEST_F(FieldProcedures, DiskDialogSetsTheNextRecordIdAndTheLineId) {
  using namespace field_procedures_test;
  StartLine(1);
  DialogResponse disk;
  disk.templateId = CDlgDisk::IDD;
  disk.action = [](platform::CDialog& d) {
    d.PressButton(CDlgDisk::IDC_ACTION_FIRST + CDlgDisk::kSetID);
    d.PressButton(CDlgDisk::IDC_ACTION_FIRST + CDlgDisk::kSetLineID);
  };
  ui().QueueDialog(disk);
  ui().QueueDialog(Fields(CDlgSetID::IDD, {"0", "0", "4", "2"}));
  ui().QueueDialog(Fields(CDlgSetLineID::IDD, {"b", "b"}));
  view->OnAcquisitionDisk();
  ASSERT_TRUE(ui().dialogErrors.empty()) << ui().dialogErrors.front();
  EXPECT_EQ(a().NextID, 42);
  EXPECT_EQ(g_pSurveyLine->LineIdText(), "bb");
  // With no traces in memory nothing is saved and the dialog stays.
  parameter.i_number_of_traces = 0;
  CDlgDisk dialog(view.get());
  EXPECT_FALSE(dialog.RunAction(CDlgDisk::kSaveCurrentData));
  EXPECT_TRUE(MessageShown("No waveform data !"));
}

TEST_F(FieldProcedures, GroundWaterTakesOneRecordAtHalfTheIntervalAndNamesIt) {
  using namespace field_procedures_test;
  struct Case {
    const char* option;
    int rate;
  };
  StartLine(7);
  const PARM recording = a().setPRM;
  const int triggerMode = a().TriggerMode;
  auto setUp = [&](CKVDProcedure& p, const char* option) {
    ui().QueueAnswer(IDOK);  // default settings: one record
    DialogResponse interval;
    interval.templateId = CDlgReceiverInterval::IDD;
    interval.values[CDlgReceiverInterval::IDC_CHOICE_FIRST + CDlgReceiverInterval::kOption] = 1;
    interval.texts[CDlgReceiverInterval::IDC_OPTION_VALUE] = option;
    ui().QueueDialog(interval);
    ui().QueueDialog(Fields(CDlgSetNumberOfReceiver::IDD, {"0", "1", "2"}));
    p.NextStep(view.get());
    EXPECT_TRUE(ui().dialogErrors.empty()) << option;
  };
  for (const Case c : {Case{"1.01", 4}, Case{"1.0", 3}}) {
    CKVDProcedureGroundWater trial(analysis());
    setUp(trial, c.option);
    EXPECT_EQ(a().setPRM.rate, c.rate) << c.option;
    EXPECT_EQ(trial.m_iStep, 1);
  }
  setUp(procedure(), "1.0");
  EXPECT_EQ(procedure().m_nPlannedRecords, 1);
  EXPECT_FLOAT_EQ(g_SurfaceWaveParams.SourceInterval, 0.0f);
  EXPECT_FLOAT_EQ(a().fSourcePosition, 0.5f);
  // The recording itself with the settings the other flows use.
  a().setPRM = recording;
  a().TriggerMode = triggerMode;
  a().bAutomaticShift = 1;
  std::fill(std::begin(a().gain_bf), std::end(a().gain_bf), 0);
  a().setPRM.stk_flg = kStackNo;
  Shoot();
  Key(VK_RETURN);
  EXPECT_EQ(procedure().m_iStep, 2);
  EXPECT_TRUE(MessageShown("Waveform data was saved into "));
  EXPECT_NE(LastMessage().find("rlab0001.sg2"), std::string::npos);
  EXPECT_FALSE(FileExists(DataFile("rlab.xml")));
}

TEST_F(FieldProcedures, TheFactoryMakesTheProcedureOfEachType) {
  struct Case {
    int type;
    std::string name;
  };
  const Case cases[] = {{1, "General data acquisition"}, {2, "1D surface-wave method"}, {3, "2D surface wave method"},
                        {4, "Refraction method"},        {5, "Microtremors Array Measurements"},
                        {7, "Ground-water survey"},      {0, "General data acquisition"}};
  const CProcedureAnalysis program = ProgramProcedureAnalysis();
  for (const Case& c : cases) {
    auto p = MakeFieldProcedure(c.type, program);
    EXPECT_EQ(p->GetName(), c.name) << c.type;
    EXPECT_EQ(p->Type(), c.type);
  }
}

TEST(FieldProcedureTables, RefractionSourceTable) {
  struct Case {
    int shots, receivers;
    float interval, first;
    std::vector<float> expected;
  };
  const Case cases[] = {
      {5, 24, 1.0f, 0.0f, {-11.0f, 0.5f, 11.5f, 22.5f, 34.0f}},
      {4, 12, 1.0f, 0.0f, {-10.0f, 0.5f, 10.5f, 21.0f}},
      {6, 23, 2.0f, 10.0f, {-4.0f, 11.0f, 25.0f, 39.0f, 53.0f, 68.0f}},
      {3, 24, 1.0f, 0.0f, {}},
      {5, 1, 1.0f, 0.0f, {}},
  };
  for (const Case& c : cases) {
    const std::vector<float> t = RefractionSourceTable(c.shots, c.receivers, c.interval, c.first);
    ASSERT_EQ(t.size(), c.expected.size()) << c.shots;
    for (std::size_t k = 0; k < t.size(); ++k) EXPECT_NEAR(t[k], c.expected[k], 1e-4) << c.shots << " " << k;
  }
}

TEST(FieldEntryDialogs, PresetsValuesAndKeys) {
  platform::ScopedScriptedUi scripted;
  CDlgSetPosition position(-12.5f);
  EXPECT_EQ(position.FieldValue(0), 1);
  EXPECT_EQ(position.FieldValue(4), 1);
  EXPECT_EQ(position.FieldValue(5), 2);
  EXPECT_EQ(position.FieldValue(6), 5);
  EXPECT_FLOAT_EQ(position.Value(), -12.5f);
  EXPECT_FLOAT_EQ(CDlgSetPosition(2.3f).Value(), 2.3f);
  EXPECT_EQ(CDlgSetLineID(27).Value(), 27);
  EXPECT_EQ(CDlgSetID(4096).Value(), 4096);

  // Keys: Up at 9 stays 9, Down at 'a' stays 'a', Left/Right clamp.
  CDlgSetNumberOfReceiver count(90);
  count.OnInitDialog();
  count.OnKeyDown(VK_RIGHT);
  count.OnKeyDown(VK_UP);
  EXPECT_EQ(count.Value(), 90);
  count.OnKeyDown(VK_LEFT);
  count.OnKeyDown(VK_LEFT);
  count.OnKeyDown(VK_UP);
  EXPECT_EQ(count.Value(), 190);
  CDlgSetLineID line(0);
  line.OnInitDialog();
  line.OnKeyDown(VK_DOWN);
  EXPECT_EQ(line.Value(), 0);
  // A field that is not a digit refuses OK.
  scripted.ui.QueueDialog(field_procedures_test::Fields(CDlgSetNumberOfReceiver::IDD, {"0", "x", "4"}));
  EXPECT_EQ(SetNumberOfShots(5), 0);
  EXPECT_FALSE(scripted.ui.dialogErrors.empty());
}

}  // namespace acqtest
