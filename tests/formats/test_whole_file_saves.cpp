// Saves replace a file only with a whole new one: on a disk that fills up
// part way, the file saved before stays as it was and no temporary file is
// left behind; on a disk with room the file is replaced. Text dumps, data
// logger (.cdm) files and the earthquake simulation export.
#include <filesystem>
#include <functional>

#include "formats/common/view_exchange_commands.h"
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
    g_csDataTitle = "rlab1234.sg2";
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
  // logger files, which the program names, never replace one: the output
  // then takes the next free name.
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
       }},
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
