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
// velocity-frequency image, the survey's traces read, downhole processing.
// Commands that show no such dialog are not checked here.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_ids.h"
#include "app/view.h"
#include "core/dialogs/generic_dialogs.h"
#include "core/globals.h"
#include "core/header.h"
#include "core/store/trace_store.h"
#include "display/display_state.h"
#include "filelist/commands/filelist_command_ids.h"
#include "filelist/group/file_list.h"
#include "formats/seg2/seg2_file.h"
#include "modelling/migration/diffraction.h"
#include "modelling/modelling_command_ids.h"
#include "platform/paths.h"
#include "platform/ui.h"
#include "processing/filters/notch_filter.h"
#include "processing/processing_command_ids.h"
#include "surfacewave/surfacewave_command_ids.h"
#include "support/every_command.h"
#include "support/going_on_ui.h"
#include "support/recording_canvas.h"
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
  void WriteShot(const std::string& path, int shot) {
    std::vector<std::vector<float>> data(12, std::vector<float>(512));
    std::vector<float*> rows;
    std::vector<CHeader> headers(12);
    for (int i = 0; i < 12; ++i) {
      for (int j = 0; j < 512; ++j) data[i][j] = static_cast<float>(std::sin(0.05 * j * (i + 1 + shot)) * 100.0);
      rows.push_back(data[i].data());
      headers[i].i_channel = i + 1;
      headers[i].i_receiver = 100 * i;
      headers[i].i_source = -100 + 600 * shot;
      headers[i].i_component = 1;
      headers[i].f_sampling = 1000.0f;
      headers[i].i_samples = 512;
    }
    ASSERT_EQ(CSeg2File().WriteSeg2File(path, rows.data(), headers.data(), 12, UserReport()), 1) << path;
  }

  // Cancel in every command, on what `prepare` shows; a command that first
  // asks for a file to open is run again with a file chosen and Cancel in
  // its next dialog. Returns how many commands showed a dialog with Cancel.
  int CancelEveryCommand(const std::function<void()>& prepare,
                         const std::set<int>& ids = testsupport::EveryCommandId()) {
    int cancelled = 0;
    // The commands the state offers (each prepared afresh offers the same).
    prepare();
    if (::testing::Test::HasFatalFailure()) return cancelled;
    std::set<int> offered;
    for (int id : ids)
      if (view->m_commands.Has(id) && kCancelGoesOn.count(id) == 0 && Enabled(id)) offered.insert(id);
    for (int id : offered) {
      prepare();
      if (::testing::Test::HasFatalFailure()) return cancelled;
      if (!Enabled(id)) continue;
      const std::string first = ExpectCancelChangesNothing(id);
      if (first.empty()) continue;
      ++cancelled;
      EXPECT_EQ(CancelAt(id), first) << id << " opens its first dialog otherwise after a Cancel";
      if (first.rfind("open file", 0) != 0) continue;
      prepare();
      ExpectCancelChangesNothing(id, m_files.back());
    }
    return cancelled;
  }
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
};

}  // namespace dialog_cancel_test

using dialog_cancel_test::DialogCancelOverTheModelTest;
using dialog_cancel_test::DialogCancelInOtherStatesTest;
using dialog_cancel_test::DialogCancelTest;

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
  const std::vector<std::function<void()>> states = {
      // The record's spectra, by FFT and by DFT.
      [this] {
        ASSERT_NO_FATAL_FAILURE(WorkOnAListedRecord());
        ASSERT_TRUE(Run(ID_FFT));
        ASSERT_NE(parameter.i_data_domain, kDomainTime);
      },
      [this] {
        ASSERT_NO_FATAL_FAILURE(WorkOnAListedRecord());
        ASSERT_TRUE(Run(ID_DFT));
        ASSERT_NE(parameter.i_data_domain, kDomainTime);
      },
      // Two traces selected.
      [this] {
        ASSERT_NO_FATAL_FAILURE(WorkOnAListedRecord());
        parameter.ClearSelection();
        parameter.pi_selected[2] = parameter.pi_selected[5] = 1;
      },
      // A spread of 24 traces, edited twice.
      [this] {
        Load(24, 512, 1000.0f, [](int i, int j) { return static_cast<float>(std::sin(0.05 * j * (i + 1)) * 100.0); });
        ASSERT_NO_FATAL_FAILURE(EditTwice());
      },
      // The phase velocity-frequency image of the spread.
      [this] {
        Load(24, 512, 1000.0f, [](int i, int j) { return static_cast<float>(std::sin(0.05 * j * (i + 1)) * 100.0); });
        ASSERT_TRUE(Run(ID_PHASE_VELOCITY_TRANSFORMATION));
        ASSERT_EQ(parameter.i_data_kind, kDataPhaseVelocity);
      },
      // The survey's geometry set up and its traces read.
      [this] {
        ASSERT_NO_FATAL_FAILURE(WorkOnAListedRecord());
        ASSERT_TRUE(Run(ID_SET_UP_GEOMETRY));
        ASSERT_EQ(g_FileList.bTracesLoaded, 1);
        ASSERT_NO_FATAL_FAILURE(EditTwice());
      },
      // Downhole processing.
      [this] {
        ASSERT_NO_FATAL_FAILURE(WorkOnAListedRecord());
        ASSERT_TRUE(Run(ID_PROCESSING_MODE_DOWNHOLE));
      },
  };
  int cancelled = 0;
  for (const auto& prepare : states) {
    prepare();
    ASSERT_FALSE(HasFatalFailure());
    std::set<int> only;
    for (int id : Offered())
      if (offered.insert(id).second) only.insert(id);
    cancelled += CancelEveryCommand(prepare, only);
    ASSERT_FALSE(HasFatalFailure());
  }
  // The spectra's, the image's, the survey's and downhole processing's
  // commands that ask.
  EXPECT_GE(cancelled, 12);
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
