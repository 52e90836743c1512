// Save display image (Ctrl+I) offers the folder of the file shown, with its
// name as a picture's, not the program's current folder.
#include <filesystem>

#include "app/test_view_env.h"
#include "display/commands/display_commands_ids.h"
#include "platform/paths.h"

using namespace viewtest;

TEST_F(ViewTest, SaveDisplayImageOffersTheShownFilesFolder) {
  std::filesystem::create_directories(File("line 7"));
  Shot shot;
  shot.Write(File("line 7/shot0003.sg2"));
  OpenNew(File("line 7/shot0003.sg2"));
  ASSERT_EQ(Count(), 12);
  ASSERT_NE(platform::CurrentFolder(), File("line 7"));
  ui().QueueCancelFile();
  ASSERT_TRUE(Run(ID_SAVE_DISPLAY_IMAGE));
  ASSERT_FALSE(ui().fileDialogs.empty());
  EXPECT_EQ(ui().fileDialogs.back().initialFolder, File("line 7"));
  EXPECT_EQ(ui().fileDialogs.back().initialName, "shot0003.png");
}
