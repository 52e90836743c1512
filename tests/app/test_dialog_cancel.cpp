// Cancel at a command's first dialog changes nothing. Every command the
// user can reach runs on the first record of a file list, edited twice (both
// undo levels hold a state of it), and again with the velocity model shown,
// by a user who presses Cancel in the first dialog that offers it (a
// parameter dialog, a file or folder dialog, a question with a Cancel
// button) and in every dialog after it; a question without Cancel gets its
// first button. After it the record, both undo levels, the extent of the
// record, the picture the next paint draws and the data and current folders
// are as they were, and the command run again opens that dialog with the
// same values: Cancel kept nothing the dialog shows. A command the listed
// record does not offer is run so in the first state that offers it: the
// record's spectrum, traces selected, a spread of 24 traces, its phase
// velocity-frequency image, the survey's traces read, the record's
// coherence, CCA ratios, first breaks picked, the GPS map of a list,
// downhole processing, a finite-difference run under way, an earthquake
// record, the downhole display of a group, acquisition with the simulated
// recorder on a refraction and on a downhole line. A command that shows a
// dialog and that no state offers fails the table unless it cannot be
// reached here. Commands that show no such dialog are not checked here.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "acquisition/acquisition_fixture.h"
#include "app/command_ids.h"
#include "app/view.h"
#include "core/dialogs/generic_dialogs.h"
#include "core/globals.h"
#include "core/header.h"
#include "core/store/trace_store.h"
#include "downhole/dlg_setup_component.h"
#include "downhole/downhole_command_ids.h"
#include "display/display_state.h"
#include "filelist/commands/filelist_command_ids.h"
#include "filelist/group/file_list.h"
#include "formats/recorders/recorder_command_ids.h"
#include "formats/seg2/seg2_file.h"
#include "formats/strong_motion/earthquake_time_correction.h"
#include "formats/strong_motion/strong_motion_data_set.h"
#include "downhole/downhole_test_env.h"
#include "formats/test_strong_motion_support.h"
#include "modelling/finite_difference/finite_difference_dialog.h"
#include "modelling/migration/diffraction.h"
#include "modelling/modelling_command_ids.h"
#include "picking/geometry/dlg_downhole_geometry.h"
#include "picking/pick_data_set.h"
#include "picking/picking_command_ids.h"
#include "platform/paths.h"
#include "platform/ui.h"
#include "processing/filters/notch_filter.h"
#include "processing/processing_command_ids.h"
#include "surfacewave/surfacewave_command_ids.h"
#include "support/every_command.h"
#include "support/going_on_ui.h"
#include "support/recording_canvas.h"
#include "support/scripted_ui.h"
#include "support/store_state.h"
#include "support/user_report.h"
#include "support/view_harness.h"

namespace dialog_cancel_test {

// Commands whose Cancel answers a question of their own and lets them go
// on, as their description says.
const std::map<int, const char*> kCancelGoesOn = {
    {ID_INTEGRATION, "Cancel in its band-pass dialog skips only the filtering"},
    {ID_VERTICAL_SUMMATION, "Cancel in \"Nornalize each trace ?\" sums without normalising"},
    {ID_SET_UP_GEOMETRY, "the geometry is set up before \"Input waveform data ?\", whose Cancel leaves the waveforms out"},
};

// Presses Cancel in the first dialog that offers it and in every dialog
// after it, and keeps what that first dialog showed.
class CancelAtFirstDialogUi : public testsupport::GoingOnUi {
 public:
  CancelAtFirstDialogUi() { SetDefaultDialogButton(platform::IDCANCEL); }
  int MessageBox(const std::string& text, const std::string& caption, unsigned style) override {
    const unsigned buttons = style & 0xF;
    if (!Cancelled() &&
        (buttons == platform::MB_OKCANCEL || buttons == platform::MB_YESNOCANCEL || buttons == platform::MB_RETRYCANCEL)) {
      first = "question \"" + text + "\"";
      QueueAnswer(platform::IDCANCEL);
    }
    return testsupport::GoingOnUi::MessageBox(text, caption, style);
  }
  int RunModal(platform::CDialog& dialog) override {
    if (!Cancelled())
      QueueDialog({0, {}, {}, [this](platform::CDialog& d) { first = Shown(d); }, platform::IDCANCEL});
    return testsupport::GoingOnUi::RunModal(dialog);
  }
  // With `openWith`, the first file dialog that opens is answered with
  // that file, and Cancel waits for the next dialog.
  std::optional<std::string> GetOpenFileName(const platform::FileDialogSpec& spec) override {
    if (Opens()) return openWith;
    NoteFileDialog("open", spec);
    return testsupport::GoingOnUi::GetOpenFileName(spec);
  }
  std::vector<std::string> GetOpenFileNames(const platform::FileDialogSpec& spec) override {
    if (Opens()) return {openWith};
    NoteFileDialog("open", spec);
    return testsupport::GoingOnUi::GetOpenFileNames(spec);
  }
  std::optional<std::string> ChooseSaveFileName(const platform::FileDialogSpec& spec) override {
    NoteFileDialog("save", spec);
    return testsupport::GoingOnUi::ChooseSaveFileName(spec);
  }
  std::optional<std::string> BrowseForFolder(const std::string& title, const std::string& initial) override {
    if (!Cancelled()) first = "folder \"" + title + "\" in " + initial;
    return testsupport::GoingOnUi::BrowseForFolder(title, initial);
  }
  bool Cancelled() const { return !first.empty(); }
  // The first dialog cancelled, with what it showed.
  std::string first;
  std::string openWith;

 private:
  bool Opens() {
    if (openWith.empty() || Cancelled() || m_opened) return false;
    m_opened = true;
    return true;
  }
  bool m_opened = false;
  static std::string Shown(const platform::CDialog& d) {
    std::ostringstream out;
    out << "dialog " << d.TemplateId() << ":";
    for (const platform::Control& c : d.Controls()) out << " [" << c.id << " " << c.text << " " << c.value << "]";
    return out.str();
  }
  void NoteFileDialog(const char* kind, const platform::FileDialogSpec& spec) {
    if (!Cancelled())
      first = std::string(kind) + " file \"" + spec.title + "\" " + spec.filter + " in " + spec.initialFolder + " as " +
              spec.initialName;
  }
};

// What the next paint draws.
std::string Picture(CMarlock95View& view) {
  platform::RecordingCanvas dc(platform::Rect{0, 0, 2700, -1850});
  view.OnDraw(dc);
  std::ostringstream out;
  for (const platform::CanvasCall& c : dc.Calls()) {
    out << c.kind << ' ' << c.text;
    for (const platform::Point& p : c.points) out << ' ' << p.x << ',' << p.y;
    out << '\n';
  }
  return out.str();
}

// Everything a Cancel must leave as it was.
struct Shown {
  testsupport::StoreState store;
  float firstReceiver = 0.0f, lastReceiver = 0.0f;
  std::string picture, dataFolder, currentFolder;
  static Shown Take(CMarlock95View& view) {
    Shown s;
    s.store = testsupport::StoreState::Take();
    s.firstReceiver = parameter.f_first_receiver;
    s.lastReceiver = parameter.f_last_receiver;
    s.picture = Picture(view);
    s.dataFolder = g_csDataFolder;
    s.currentFolder = platform::CurrentFolder();
    return s;
  }
};

class DialogCancelTest : public testsupport::ViewHarness {
 protected:
  void SetUp() override {
    OpenView(32, 1024);
    platform::MakeFolders(File("line"));
    for (int k = 0; k < 3; ++k) {
      m_files.push_back(File("line/shot" + std::to_string(k + 1) + ".sg2"));
      ASSERT_NO_FATAL_FAILURE(WriteShot(m_files.back(), k));
    }
  }
  void TearDown() override { DestroyView(); }

  // A file list of three shots of 12 traces, its first record shown and
  // edited twice.
  void WorkOnAListedRecord() {
    ui().QueueFiles(m_files);
    ASSERT_TRUE(Run(ID_MAKE_FILE_LIST));
    ASSERT_EQ(Count(), 12);
    for (const char* factor : {"2.0", "3.0"}) {
      ui().QueueDialog({CDlgFloatInput::IDD, {{CDlgFloatInput::IDC_VALUE, factor}}, {}, nullptr, platform::IDOK});
      ASSERT_TRUE(Run(ID_AMPLITUDE_MULTIPLY_CONSTANT));
    }
    ASSERT_EQ(g_TraceStore.nUndoSnapshots, 2);
  }
  // Shot `shot` of the line; with a latitude its receivers have that GPS
  // position.
  void WriteShot(const std::string& path, int shot, std::optional<float> latitude = std::nullopt) {
    std::vector<std::vector<float>> data(12, std::vector<float>(512));
    std::vector<float*> rows;
    std::vector<CHeader> headers(12);
    std::vector<CHeaderXY> positions(12);
    for (int i = 0; i < 12; ++i) {
      for (int j = 0; j < 512; ++j) data[i][j] = static_cast<float>(std::sin(0.05 * j * (i + 1 + shot)) * 100.0);
      rows.push_back(data[i].data());
      headers[i].i_channel = i + 1;
      headers[i].i_receiver = 100 * i;
      headers[i].i_source = -100 + 600 * shot;
      headers[i].i_component = 1;
      headers[i].f_sampling = 1000.0f;
      headers[i].i_samples = 512;
      positions[i].f_latitude = latitude.value_or(0.0f);
      positions[i].f_longitude = latitude ? 139.0f : 0.0f;
    }
    ASSERT_EQ(CSeg2File().WriteSeg2File(path, rows.data(), headers.data(), 12, UserReport(),
                                        {.coordinates = latitude ? positions.data() : nullptr}),
              1)
        << path;
  }

  // Cancel in every command, on what `prepare` shows; a command that first
  // asks for a file to open is run again with a file chosen and Cancel in
  // its next dialog. Returns how many commands showed a dialog with Cancel.
  // Each command runs on the state prepared afresh; with `prepareOnce` the
  // state is prepared again only after a command that showed no dialog to
  // cancel (it ran through) or whose Cancel changed something.
  int CancelEveryCommand(const std::function<void()>& prepare,
                         const std::set<int>& ids = testsupport::EveryCommandId(), bool prepareOnce = false) {
    int cancelled = 0;
    // The commands the state offers (each prepared afresh offers the same).
    prepare();
    if (::testing::Test::HasFatalFailure()) return cancelled;
    bool prepared = prepareOnce;
    auto ready = [&] {
      if (!prepared) prepare();
      prepared = prepareOnce;
      return !::testing::Test::HasFatalFailure();
    };
    std::set<int> offered;
    for (int id : ids)
      if (view->m_commands.Has(id) && kCancelGoesOn.count(id) == 0 && Enabled(id)) offered.insert(id);
    for (int id : offered) {
      if (!ready()) return cancelled;
      if (!Enabled(id)) continue;
      const int failures = Failures();
      const std::string first = ExpectCancelChangesNothing(id);
      if (first.empty()) {
        prepared = false;
        continue;
      }
      ++cancelled;
      EXPECT_EQ(CancelAt(id), first) << id << " opens its first dialog otherwise after a Cancel";
      if (first.rfind("open file", 0) == 0 && ready()) ExpectCancelChangesNothing(id, m_files.back());
      if (Failures() != failures) prepared = false;
    }
    return cancelled;
  }
  static int Failures() { return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count(); }
  // Runs the command as the cancelling user (who opens `openWith` when
  // given) and checks that its Cancel changed nothing; what the dialog
  // cancelled showed.
  std::string ExpectCancelChangesNothing(int id, const std::string& openWith = {}) {
      Picture(*view);  // a first paint lays out the axes
      const Shown before = Shown::Take(*view);
      const std::string first = CancelAt(id, openWith);
      if (first.empty()) return first;
      const Shown after = Shown::Take(*view);
      EXPECT_TRUE(after.store == before.store)
          << id << " changed " << after.store.Differences(before.store) << " (" << first << ")";
      EXPECT_TRUE(after.firstReceiver == before.firstReceiver && after.lastReceiver == before.lastReceiver)
          << id << " changed the extent of the record (" << first << ")";
      EXPECT_TRUE(after.picture == before.picture) << id << " changed what is drawn (" << first << ")";
      EXPECT_EQ(after.dataFolder, before.dataFolder) << id << " changed the data folder (" << first << ")";
      EXPECT_EQ(after.currentFolder, before.currentFolder) << id << " changed the current folder (" << first << ")";
      return first;
  }
  // Runs the command as the cancelling user; what the dialog cancelled
  // showed (none: "").
  std::string CancelAt(int id, const std::string& openWith = {}) {
    CancelAtFirstDialogUi cancelling;
    cancelling.openWith = openWith;
    platform::Ui* previous = platform::SetUi(&cancelling);
    Run(id);
    platform::SetUi(previous);
    return cancelling.first;
  }
  std::vector<std::string> m_files;
};

// The same table over the velocity model: a suite of its own, which runs
// beside the other.
class DialogCancelOverTheModelTest : public DialogCancelTest {};

// The same table over the commands the listed record does not offer, each
// in the first state of the user's that offers it.
class DialogCancelInOtherStatesTest : public DialogCancelTest {
 protected:
  // The commands offered now.
  std::set<int> Offered() {
    std::set<int> ids;
    for (int id : testsupport::EveryCommandId())
      if (view->m_commands.Has(id) && Enabled(id)) ids.insert(id);
    return ids;
  }
  void EditTwice() {
    for (const char* factor : {"2.0", "3.0"}) {
      ui().QueueDialog({CDlgFloatInput::IDD, {{CDlgFloatInput::IDC_VALUE, factor}}, {}, nullptr, platform::IDOK});
      ASSERT_TRUE(Run(ID_AMPLITUDE_MULTIPLY_CONSTANT));
    }
  }
  void TearDown() override {
    if (view) view->AttachHost(nullptr);
    DestroyView();
    EndAcquisition();
    CorollaryOrigin() = CCorollaryOrigin();
  }

  // A state of the user's, and whether its commands share one setup of it
  // (a state whose setup takes long: a program started anew, a group made).
  struct State {
    const char* name;
    std::function<void()> prepare;
    bool prepareOnce = false;
  };
  std::vector<State> States() {
    auto spread = [](int i, int j) { return static_cast<float>(std::sin(0.05 * j * (i + 1)) * 100.0); };
    return {
        {"the record's spectrum by FFT",
         [this] {
           ASSERT_NO_FATAL_FAILURE(WorkOnAListedRecord());
           ASSERT_TRUE(Run(ID_FFT));
           ASSERT_NE(parameter.i_data_domain, kDomainTime);
         }},
        {"the record's spectrum by DFT",
         [this] {
           ASSERT_NO_FATAL_FAILURE(WorkOnAListedRecord());
           ASSERT_TRUE(Run(ID_DFT));
           ASSERT_NE(parameter.i_data_domain, kDomainTime);
         }},
        {"two traces selected",
         [this] {
           ASSERT_NO_FATAL_FAILURE(WorkOnAListedRecord());
           parameter.ClearSelection();
           parameter.pi_selected[2] = parameter.pi_selected[5] = 1;
         }},
        {"a spread of 24 traces, edited twice",
         [this, spread] {
           Load(24, 512, 1000.0f, spread);
           ASSERT_NO_FATAL_FAILURE(EditTwice());
         }},
        {"the phase velocity-frequency image of the spread",
         [this, spread] {
           Load(24, 512, 1000.0f, spread);
           ASSERT_TRUE(Run(ID_PHASE_VELOCITY_TRANSFORMATION));
           ASSERT_EQ(parameter.i_data_kind, kDataPhaseVelocity);
         }},
        {"the survey's geometry set up and its traces read",
         [this] {
           ASSERT_NO_FATAL_FAILURE(WorkOnAListedRecord());
           ASSERT_TRUE(Run(ID_SET_UP_GEOMETRY));
           ASSERT_EQ(g_FileList.bTracesLoaded, 1);
           ASSERT_NO_FATAL_FAILURE(EditTwice());
         }},
        {"the coherence of the record with one of its traces",
         [this] {
           ASSERT_NO_FATAL_FAILURE(WorkOnAListedRecord());
           parameter.ClearSelection();
           parameter.pi_selected[3] = 1;
           ASSERT_TRUE(Run(ID_COHERENCE));
           ASSERT_EQ(parameter.i_data_kind, kDataCoherence);
         }},
        {"the CCA ratios of the spread",
         [this, spread] {
           Load(24, 512, 1000.0f, spread);
           ui().QueueDialog({CDlgFloatInput::IDD, {{CDlgFloatInput::IDC_VALUE, "2.0"}}, {}, nullptr, platform::IDOK});
           ui().QueueAnswer(platform::IDNO);  // no noise compensation
           ASSERT_TRUE(Run(ID_CCA));
           ASSERT_EQ(parameter.i_data_kind, kDataCcaRatio);
         }},
        {"the record's first breaks picked and registered",
         [this] {
           ASSERT_NO_FATAL_FAILURE(WorkOnAListedRecord());
           ASSERT_TRUE(Run(ID_PICK_FIRST_BREAKS_AUTOMATICALLY));
           ASSERT_TRUE(Run(ID_REGISTER_FIRST_BREAK_PICKS));
           ASSERT_GT(g_PickDataSet.ShotCount(), 0);
         }},
        {"the GPS map of a list with two points picked on it",
         [this] {
           std::vector<std::string> files;
           for (int k = 0; k < 3; ++k) {
             files.push_back(File("gps/p" + std::to_string(k + 1) + ".sg2"));
             platform::MakeFolders(File("gps"));
             ASSERT_NO_FATAL_FAILURE(WriteShot(files.back(), k, 35.0f + 0.001f * k));
           }
           ui().QueueFiles(files);
           ASSERT_TRUE(Run(ID_MAKE_FILE_LIST));
           ui().QueueAnswer(platform::IDNO);  // no KML file
           ASSERT_TRUE(Run(ID_GET_GPS_DATA_SAVE_KML));
           ASSERT_EQ(g_nDisplayMode, kDisplayGpsMap);
           // The paint gives the map the window; two clicks pick two points.
           view->AttachHost(&m_host);
           Picture(*view);
           ASSERT_EQ(view->AddGpsMapPoint(500, -500), 1);
           ASSERT_EQ(view->AddGpsMapPoint(600, -700), 1);
         }},
        {"downhole processing",
         [this] {
           ASSERT_NO_FATAL_FAILURE(WorkOnAListedRecord());
           ASSERT_TRUE(Run(ID_PROCESSING_MODE_DOWNHOLE));
         }},
        {"the spread in the F-K domain",
         [this, spread] {
           // Its wavenumbers take more rows than the listed record's store.
           view->AttachHost(nullptr);
           DestroyView();
           OpenView(512, 1024);
           Load(24, 512, 1000.0f, spread);
           ASSERT_TRUE(Run(ID_TRANSFORM_TO_FK));
           ASSERT_TRUE(Enabled(ID_INVERSE_FROM_FK));
         },
         true},
        {"a finite-difference run stopped before its end",
         [this] {
           view->AttachHost(nullptr);
           DestroyView();
           OpenView(32, 1024);
           ASSERT_NO_FATAL_FAILURE(WorkOnAListedRecord());
           ASSERT_NO_FATAL_FAILURE(RunAFiniteDifference());
           ASSERT_TRUE(Enabled(ID_FINITE_DIFFERENCE_CONTINUE));
         },
         true},
        {"an earthquake record opened", [this] { ASSERT_NO_FATAL_FAILURE(OpenAnEarthquakeRecord()); }, true},
        {"the downhole display of a group", [this] { ASSERT_NO_FATAL_FAILURE(ShowADownholeGroup()); }, true},
        {"acquisition with the simulated recorder",
         [this] { ASSERT_NO_FATAL_FAILURE(StartAcquisitionWithTheSimulatedRecorder(1)); }, true},
        {"a downhole line in acquisition",
         [this] { ASSERT_NO_FATAL_FAILURE(StartAcquisitionWithTheSimulatedRecorder(6)); }, true},
    };
  }

  platform::FakeViewHost m_host;

  // Two stations of three components each, opened as the user opens them:
  // File > Open of the first file, Append files of the others; edited twice.
  // New model (homogeneous), then an acoustic finite-difference run of 100
  // samples, stopped before its end.
  void RunAFiniteDifference() {
    using D = CDlgFiniteDifference;
    ASSERT_TRUE(Run(ID_NEW_MODEL_HOMOGENEOUS));
    ui().QueueDialog({D::IDD,
                      {{D::IDC_SAMPLING_TIME, "0.1"},
                       {D::IDC_NUMBER_OF_SAMPLES, "100"},
                       {D::IDC_SOURCE_FREQUENCY, "400"},
                       {D::IDC_SOURCE_LOCATION, "100"},
                       {D::IDC_SOURCE_DEPTH, "100"}},
                      {{D::IDC_METHOD + 1, 1}},
                      nullptr,
                      platform::IDOK});
    ASSERT_TRUE(Run(ID_ACOUSTIC_FINITE_DIFFERENCE));
  }

  void OpenAnEarthquakeRecord() {
    DestroyView();
    OpenView(32, 1024);
    CorollaryOrigin().iCorollary = 8;
    std::vector<std::string> files;
    for (int s = 0; s < 2; ++s) {
      smtest::KNetFile f;
      f.code = "ST000" + std::to_string(s);
      f.stationLat = 37.1 + 0.1 * s;
      for (const char* component : {".NS", ".EW", ".UD"}) {
        files.push_back(File("quake/st" + std::to_string(s) + component));
        platform::MakeFolders(File("quake"));
        f.Write(files.back());
      }
    }
    ASSERT_TRUE(doc->OnOpenDocument(files.front()));
    ui().QueueFiles(std::vector<std::string>(files.begin() + 1, files.end()));
    ASSERT_TRUE(Run(ID_APPEND_FILES));
    ASSERT_EQ(Count(), 6);
    ASSERT_TRUE(StrongMotionInUse());
    ASSERT_NO_FATAL_FAILURE(EditTwice());
  }

  // A borehole of four depths, each record the X, Y and Z channels of one
  // receiver, made a downhole group from its folder with its X and Y set
  // up: the pre-processed gather of all depths is shown.
  void ShowADownholeGroup() {
    DestroyView();
    OpenView(32, 1024);
    const std::string folder = File("borehole");
    platform::MakeFolders(folder);
    for (int d = 0; d < 4; ++d) {
      std::vector<std::vector<float>> data(3, std::vector<float>(256));
      std::vector<float*> rows;
      std::vector<CHeader> headers(3);
      for (int c = 0; c < 3; ++c) {
        for (int j = 0; j < 256; ++j) data[c][j] = static_cast<float>(std::sin(0.1 * j * (c + 1 + d)) * 50.0);
        rows.push_back(data[c].data());
        headers[c].i_channel = c + 1;
        headers[c].i_receiver = 100 * (d + 1);
        headers[c].i_component = 1;
        headers[c].f_sampling = 1000.0f;
        headers[c].i_samples = 256;
      }
      const std::string path = platform::JoinPath(folder, "d0" + std::to_string(d + 1) + ".sg2");
      ASSERT_EQ(CSeg2File().WriteSeg2File(path, rows.data(), headers.data(), 3, UserReport()), 1) << path;
    }
    downholetest::AnswerDownholeGroupFolder(ui(), folder);
    ASSERT_TRUE(Run(ID_MAKE_DOWNHOLE_GROUP_FOLDER));
    ui().QueueDialog({CDlgSetupComponentInWorkgroup::IDD,
                      {{CDlgSetupComponentInWorkgroup::IDC_X, "0"}, {CDlgSetupComponentInWorkgroup::IDC_Y, "1"}},
                      {},
                      nullptr,
                      platform::IDOK});
    ASSERT_TRUE(Run(ID_SETUP_CHANNEL_COMPONENTS));
    ASSERT_TRUE(ui().dialogErrors.empty()) << ui().dialogErrors.front();
    ASSERT_EQ(g_FileList.nFiles, 4);
    ASSERT_GT(Count(), 0);
  }

  // Acquisition mode of the 24-bit recorder as a start in it makes it, on a
  // survey line of the type (1: refraction, 6: downhole), its library the
  // simulated recorder (stepped: nothing comes unless asked).
  void StartAcquisitionWithTheSimulatedRecorder(int lineType) {
    DestroyView();
    EndAcquisition();
    OpenView(32, 1024, [lineType] {
      g_bAcquisitionMode = 1;
      g_bKVDInstrument = g_bKVDXP = g_bKVDXP24 = 1;
      g_pAcquisition = new CAcquisitionXP24();
      g_pSurveyLine = new CSurveyLine();
      g_pSurveyLine->m_iType = lineType;
      g_pSurveyLine->CreateProcedure();
    });
    ASSERT_TRUE(g_pAcquisition->EnsureLibrary(true)) << ui().LastMessage();
    const acqtest::SimulatedRecorder sim;
    for (const auto& [name, value] : std::vector<std::pair<const char*, double>>{
             {"reset", 1}, {"stepped", 1}, {"record_polls", 1}, {"noise_volts", 200e-6}, {"shot_volts", 0.03}})
      ASSERT_NO_FATAL_FAILURE(sim.Set(name, value));
  }
  void EndAcquisition() {
    delete g_pAcquisition;
    g_pAcquisition = nullptr;
    delete g_pSurveyLine;
    g_pSurveyLine = nullptr;
    acqtest::ResetAcquisitionGlobals();
  }
};

// Commands that show a dialog and that no state of the table offers,
// with why they cannot be reached here.
const std::map<int, const char*> kUnreachable = {};

}  // namespace dialog_cancel_test

using dialog_cancel_test::DialogCancelOverTheModelTest;
using dialog_cancel_test::DialogCancelInOtherStatesTest;
using dialog_cancel_test::DialogCancelTest;
using dialog_cancel_test::kCancelGoesOn;
using dialog_cancel_test::kUnreachable;

TEST_F(DialogCancelTest, CancelAtTheFirstDialogOfEveryCommandLeavesTheListedRecordAndItsDisplay) {
  const int cancelled = CancelEveryCommand([this] { ASSERT_NO_FATAL_FAILURE(WorkOnAListedRecord()); });
  // The table holds most commands (those of every subsystem that ask).
  EXPECT_GT(cancelled, 150);
}

TEST_F(DialogCancelOverTheModelTest, CancelAtTheFirstDialogOfEveryCommandLeavesTheVelocityModelShown) {
  const int cancelled = CancelEveryCommand([this] {
    ASSERT_NO_FATAL_FAILURE(WorkOnAListedRecord());
    ASSERT_TRUE(Run(ID_NEW_MODEL_HOMOGENEOUS));
    ASSERT_EQ(g_nDisplayMode, kDisplayVelocityModel);
  });
  EXPECT_GT(cancelled, 150);
}

TEST_F(DialogCancelInOtherStatesTest, CancelAtTheFirstDialogOfACommandTheListedRecordDoesNotOfferLeavesItsState) {
  ASSERT_NO_FATAL_FAILURE(WorkOnAListedRecord());
  std::set<int> offered = Offered();
  ASSERT_TRUE(Run(ID_NEW_MODEL_HOMOGENEOUS));  // the other table's state
  for (int id : Offered()) offered.insert(id);
  int cancelled = 0;
  for (const State& state : States()) {
    SCOPED_TRACE(state.name);
    state.prepare();
    ASSERT_FALSE(HasFatalFailure());
    std::set<int> only;
    for (int id : Offered())
      if (offered.insert(id).second) only.insert(id);
    cancelled += CancelEveryCommand(state.prepare, only, state.prepareOnce);
    ASSERT_FALSE(HasFatalFailure());
  }
  // The commands of these states that ask (about a third of them the
  // recorder's).
  EXPECT_GE(cancelled, 30);

  // The table keeps itself whole: a command no state offers is run as it
  // stands on the listed record, and one that shows a dialog to cancel is
  // one of the few that cannot be reached here.
  ASSERT_NO_FATAL_FAILURE(EndAcquisition());
  for (int id : testsupport::EveryCommandId()) {
    if (!view->m_commands.Has(id) || kCancelGoesOn.count(id) != 0) continue;
    const bool unreachable = kUnreachable.count(id) != 0;
    if (offered.count(id) != 0) {
      EXPECT_FALSE(unreachable) << id << " is offered in a state of the table: take it off the unreachable list";
      continue;
    }
    if (unreachable) continue;
    ASSERT_NO_FATAL_FAILURE(WorkOnAListedRecord());
    const std::string first = CancelAt(id);
    EXPECT_EQ(first, "") << id << " shows a dialog, and no state of the table offers the command: add one";
  }
}

namespace dialog_cancel_test {

// The text a dialog of the template shows in a control when the command
// opens it; the dialog is cancelled.
std::string Offered(testsupport::ViewHarness& h, int command, int dialog, int control) {
  std::string text;
  h.ui().QueueDialog({dialog, {}, {}, [&](platform::CDialog& d) { text = d.FindControl(control)->text; },
                      platform::IDCANCEL});
  h.Run(command);
  return text;
}

}  // namespace dialog_cancel_test

TEST_F(DialogCancelTest, ADialogCancelledKeepsNothingThatAnotherDialogOffers) {
  using dialog_cancel_test::Offered;
  // A 22 Hz hum over the record: the least-squares notch offers it.
  Load(12, 512, 1000.0f, [](int i, int j) { return static_cast<float>(std::sin(2.0 * M_PI * 22.0 * j / 1000.0)); });
  const std::string remembered = Offered(*this, ID_NOTCH_FILTER, CDlgNotchFilter2::IDD, CDlgNotchFilter2::IDC_FREQUENCY);
  const std::string hum = Offered(*this, ID_NOTCH_FILTER_LSM, CDlgNotchFilter::IDD, CDlgNotchFilter::IDC_FREQUENCY);
  EXPECT_NE(hum, remembered);
  EXPECT_EQ(Offered(*this, ID_NOTCH_FILTER, CDlgNotchFilter2::IDD, CDlgNotchFilter2::IDC_FREQUENCY), remembered);

  // Diffraction stacking offers the area of the record until one was used.
  EXPECT_EQ(Offered(*this, ID_DIFFRACTION_STACKING, CDiffraction::IDD, CDiffraction::IDC_X_TO), "11");
  Load(12, 512, 1000.0f, [](int, int j) { return static_cast<float>(j % 7); }, 200);
  EXPECT_EQ(Offered(*this, ID_DIFFRACTION_STACKING, CDiffraction::IDD, CDiffraction::IDC_X_TO), "22");
}

// The run's traces are a record made in place of the listed one: no step
// through the list writes them over the file that was shown, and a list
// made after the run shows its first file.
TEST_F(DialogCancelInOtherStatesTest, AFiniteDifferenceRunReplacesTheListedRecordAndNeverItsFile) {
  const auto bytes = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  };
  std::vector<std::string> files;
  for (const std::string& f : m_files) files.push_back(bytes(f));
  std::function<void()> fdRun;
  for (const State& state : States())
    if (std::string(state.name) == "a finite-difference run stopped before its end") fdRun = state.prepare;
  ASSERT_TRUE(fdRun);
  // Each answer to "Overwrite current file ?" on the way to the next file.
  for (const int answer : {platform::IDYES, platform::IDNO}) {
    SCOPED_TRACE(answer);
    ASSERT_NO_FATAL_FAILURE(fdRun());
    ASSERT_EQ(Count(), 20);
    EXPECT_TRUE(parameter.cs_record_path.empty());
    ui().QueueAnswer(answer);
    Run(ID_SHOW_NEXT_WAVEFORM_FILE);
    for (std::size_t k = 0; k < m_files.size(); ++k) EXPECT_EQ(bytes(m_files[k]), files[k]) << m_files[k];
    if (answer == platform::IDNO) {
      ASSERT_EQ(Count(), 12);
      EXPECT_EQ(H(0).i_source, 500);
    }
  }

  // A run on a listed record, then Make file list: the list's first file
  // is shown.
  DestroyView();
  OpenView(32, 1024);
  ASSERT_NO_FATAL_FAILURE(WorkOnAListedRecord());
  ASSERT_NO_FATAL_FAILURE(RunAFiniteDifference());
  ASSERT_EQ(Count(), 20);
  ui().QueueFiles(m_files);
  ASSERT_TRUE(Run(ID_MAKE_FILE_LIST));
  ASSERT_EQ(Count(), 12);
  EXPECT_EQ(H(0).i_source, -100);
  for (std::size_t k = 0; k < m_files.size(); ++k) EXPECT_EQ(bytes(m_files[k]), files[k]) << m_files[k];
}
