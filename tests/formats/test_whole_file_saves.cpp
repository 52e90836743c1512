// Saves replace a file only with a whole new one: on a disk that fills up
// part way, the file saved before stays as it was and no temporary file is
// left behind; on a disk with room the file is replaced. Text dumps, data
// logger (.cdm) files and the earthquake simulation export.
#include <filesystem>
#include <functional>

#include "batch/commands/batch_command_ids.h"
#include "formats/common/view_exchange_commands.h"
#include "formats/seg2/seg2_file.h"
#include "picking/picking_command_ids.h"
#include "support/user_report.h"
#include "surfacewave/spac/coherence_view.h"
#include "formats/strong_motion/earthquake_command_ids.h"
#include "formats/strong_motion/earthquake_simulation_export.h"
#include "platform/paths.h"
#include "support/full_disk.h"
#include "support/view_harness.h"
#include "surfacewave/surfacewave_command_ids.h"

namespace {

class WholeFileSaveTest : public testsupport::ViewHarness {
 protected:
  void SetUp() override {
    OpenView(16, 2000);
    platform::SetCurrentFolder(home.Home());
    // Four traces of 64 samples; trace 0 at the simulation grid's origin.
    Load(4, 64, 2500.0f, [](int t, int j) { return 0.01f * static_cast<float>((t + 1) * (j + 1)); });
    parameter.cs_data_title = "rlab1234.sg2";
    testsupport::WriteFileBytes(File("stations.txt"), "1\nA 34.5 139.0 1\n");
  }
  void TearDown() override { DestroyView(); }
  // The files of the home folder that are not the ones the test made.
  std::vector<std::string> Leftovers() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(home.Home())) {
      const std::string name = e.path().filename().string();
      if (name.find(".tmp") != std::string::npos) names.push_back(name);
    }
    return names;
  }
};

}  // namespace

TEST_F(WholeFileSaveTest, AFullDiskLeavesTheFileSavedBeforeAsItWas) {
  // The file named in a save dialog is replaced once there is room; the
  // logger files and the simulation files, which the program names, never
  // replace one: the output then takes the next free name.
  struct Case {
    int command;
    const char* target;
    std::function<void(platform::ScriptedUi&, const std::string&)> answer;
    const char* written = nullptr;  // where the output goes when not the target
  } cases[] = {
      {ID_FILE_SAVE_TEXT_DATA, "dump.txt", [](platform::ScriptedUi& ui, const std::string& path) { ui.QueueFile(path); }},
      {ID_FILE_SAVE_TEXT_DATA_COLUMN, "column.txt",
       [](platform::ScriptedUi& ui, const std::string& path) { ui.QueueFile(path); }},
      {ID_EXPORT_CDM_FILES, "ab123401.cdm", [](platform::ScriptedUi&, const std::string&) {}, "ab123401_1.cdm"},
      {ID_EARTHQUAKE_SAVE_SIMULATION, "A_FD3D.ns",
       [this](platform::ScriptedUi& ui, const std::string&) {
         ui.QueueFile(File("stations.txt"));
         ui.QueueDialog(CDlgSelectComponent::IDD);
         ui.QueueDialog(CDlgObservationStation::IDD);
       },
       "A_FD3D_1.ns"},
  };
  for (const Case& c : cases) {
    const std::string path = File(c.target);
    testsupport::WriteFileBytes(path, "saved before\n");
    {
      testsupport::FullDisk full(64);
      c.answer(ui(), path);
      Run(c.command);
    }
    EXPECT_EQ(ui().PendingDialogs(), 0u) << c.target;
    EXPECT_EQ(testsupport::ReadFileBytes(path), "saved before\n") << c.target;
    EXPECT_TRUE(Leftovers().empty()) << c.target << ": " << Leftovers().front();
    // With room on the disk the file is replaced (or the next free name taken).
    c.answer(ui(), path);
    Run(c.command);
    EXPECT_GT(testsupport::ReadFileBytes(c.written ? File(c.written) : path).size(), 64u) << c.target;
    if (c.written) {
      EXPECT_EQ(testsupport::ReadFileBytes(path), "saved before\n") << c.target;
    }
    EXPECT_TRUE(Leftovers().empty()) << c.target;
  }
}

// Every text writer on a full disk says the file was not written, and no
// message says it was: the pick file, the three-component text conversion
// of a folder, the picked phase velocities of "Show SPAC function" (which
// are written on OK only: Cancel writes nothing).
TEST_F(WholeFileSaveTest, EveryTextWriterOnAFullDiskSaysSoAndNeverThatItSaved) {
  const std::string three = File("three");
  platform::MakeFolders(three);
  {
    std::vector<float*> rows;
    for (int t = 0; t < 3; ++t) rows.push_back(g_TraceStore.ppData[t]);
    ASSERT_EQ(
        CSeg2File().WriteSeg2File(platform::JoinPath(three, "x_1_y_2.sg2"), rows.data(), g_TraceStore.pHeaders, 3, UserReport()), 1);
  }
  struct Case {
    const char* writer;
    int command;
    std::function<void(WholeFileSaveTest&)> answer;
    const char* success;  // the words that say it saved (none: it says nothing then)
    const char* failure;  // part of the message that says it did not
  };
  const Case cases[] = {
      {"pick file", ID_SAVE_PICK_FILE, [](WholeFileSaveTest& t) { t.ui().QueueFile(t.File("picks")); },
       "has been saved", "Cannot open a file"},
      {"three-component text", ID_BATCH_CONVERT_THREE_COMPONENT_ASCII,
       [three](WholeFileSaveTest& t) { t.ui().QueueFolder(three); }, "Conversion has been finished",
       "could not be written"},
      {"picked phase velocities", ID_SHOW_SPAC_FUNCTION,
       [](WholeFileSaveTest& t) {
         parameter.i_data_kind = kDataCoherence;
         t.ui().QueueDialog(CDlgCoherenceView::IDD, platform::IDOK);
       },
       nullptr, "Could not write"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.writer);
    ui().messages.clear();
    {
      testsupport::FullDisk full(16);
      c.answer(*this);
      Run(c.command);
    }
    EXPECT_EQ(ui().PendingDialogs(), 0u);
    if (c.success) {
      EXPECT_FALSE(MessageShown(c.success)) << ui().LastMessage();
    }
    EXPECT_TRUE(MessageShown(c.failure)) << ui().LastMessage();
    EXPECT_TRUE(Leftovers().empty());
  }
  // Cancel in "Show SPAC function" writes no list; OK writes it.
  platform::SetCurrentFolder(home.Home());
  ui().QueueDialog(CDlgCoherenceView::IDD, platform::IDCANCEL);
  Run(ID_SHOW_SPAC_FUNCTION);
  EXPECT_FALSE(platform::FileExists(File("PickedPhaseVelocity.txt")));
  ui().QueueDialog(CDlgCoherenceView::IDD, platform::IDOK);
  Run(ID_SHOW_SPAC_FUNCTION);
  EXPECT_TRUE(platform::FileExists(File("PickedPhaseVelocity.txt")));
}
