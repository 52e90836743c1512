// Results and logs that belong with the data go into the folder of the file
// shown: a file of a list gives its own folder (which may differ from the
// list's), never the folder of the file opened before the list nor the
// program's current folder. One table over the commands that write them.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/test_view_env.h"
#include "support/temp_home.h"
#include "filelist/commands/filelist_command_ids.h"
#include "filelist/group/file_list.h"
#include "platform/paths.h"
#include "processing/analysis/event_detection.h"
#include "processing/processing_command_ids.h"

using namespace viewtest;

namespace result_folder_test {

struct Writer {
  const char* what;
  int command;
  const char* file;  // what it writes
  std::function<void(platform::ScriptedUi&)> answers;
};

}  // namespace result_folder_test

TEST_F(ViewTest, EveryResultOfAListsFileGoesIntoThatFilesOwnFolder) {
  using result_folder_test::Writer;
  // A file opened before the list, and a list whose second file lies in
  // another folder than the list's.
  for (const char* folder : {"before", "list", "elsewhere"}) std::filesystem::create_directories(File(folder));
  Shot shot;
  shot.Write(File("before/shot.sg2"));
  shot.Write(File("list/file1.sg2"));
  shot.Write(File("elsewhere/file2.sg2"));
  OpenNew(File("before/shot.sg2"));
  // The list names its second file by its absolute path.
  const auto entry = [](const std::string& name, int id) {
    return "<file><file_name>" + name + "</file_name><id>" + std::to_string(id) +
           "</id><file_type>0</file_type><shot_distance>0.000000</shot_distance><first_receiver>0.000000"
           "</first_receiver><receiver_interval>1.000000</receiver_interval><number_of_auxiliary>0"
           "</number_of_auxiliary><i_source_component>2</i_source_component></file>";
  };
  testsupport::WriteFileBytes(File("list/files.xml"),
                              "<?xml version='1.0' encoding='Shift_JIS'?>\n<line><processing_mode>0</processing_mode>"
                              "<file_type>0</file_type><file_list>" +
                                  entry("file1.sg2", 1) + entry(File("elsewhere/file2.sg2"), 2) +
                                  "</file_list></line>\n");
  ui().QueueFile(File("list/files.xml"));
  ASSERT_TRUE(Run(ID_OPEN_FILE_LIST));
  ASSERT_EQ(g_FileList.nFiles, 2) << ui().LastMessage();
  ASSERT_TRUE(Run(ID_SHOW_NEXT_WAVEFORM_FILE));
  ASSERT_EQ(parameter.cs_record_path, File("elsewhere/file2.sg2"));
  ASSERT_NE(platform::CurrentFolder(), File("elsewhere"));

  const std::vector<Writer> writers = {
      {"total energy", ID_TOTAL_ENERGY, "energy.txt", nullptr},
      {"signal duration", ID_SIGNAL_DURATION, "Duration.dat", nullptr},
      {"Q value", ID_CALCULATE_Q, "Q_value.txt", nullptr},
      {"octave analysis", ID_OCTAVE_ANALYSIS, "OctaveAnalysis.txt", nullptr},
      {"event detection", ID_DETECT_EVENTS, "EventDetection.txt",
       [](platform::ScriptedUi& u) {
         // Windows that fit the 50 ms traces.
         u.QueueDialog({CDlgEventDetectionParameters::IDD,
                        {{CDlgEventDetectionParameters::IDC_WINDOW1, "10"},
                         {CDlgEventDetectionParameters::IDC_WINDOW2, "10"}},
                        {},
                        nullptr,
                        platform::IDOK});
       }},
  };
  for (const Writer& w : writers) {
    SCOPED_TRACE(w.what);
    if (w.answers) w.answers(ui());
    ASSERT_TRUE(Run(w.command));
    EXPECT_TRUE(std::filesystem::exists(File(std::string("elsewhere/") + w.file))) << ui().LastMessage();
    for (const std::string& other :
         {File(std::string("before/") + w.file), File(std::string("list/") + w.file),
          platform::JoinPath(platform::CurrentFolder(), w.file)})
      EXPECT_FALSE(std::filesystem::exists(other)) << other;
  }
}
