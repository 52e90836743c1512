// Saving through the document: refusals say why and leave files and links
// as they were.
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "app/command_ids.h"
#include "app/test_view_env.h"
#include "support/user_report.h"

using namespace viewtest;

TEST_F(ViewTest, SavingAnSgmFileWithoutAStrongMotionSetSaysWhy) {
  Shot shot;
  shot.Write(File("rec.sg2"));
  ASSERT_TRUE(doc->OnOpenDocument(File("rec.sg2")));
  ui().messages.clear();
  // The refusal has to come before the target is created, as the last check finds no file of that
  // name.
  EXPECT_FALSE(doc->OnSaveDocument(File("quake.sgm")));
  EXPECT_TRUE(MessageShown("none has been read")) << ui().LastMessage();
  EXPECT_FALSE(std::filesystem::exists(File("quake.sgm")));
}

TEST_F(ViewTest, SavingOverAReadOnlyFileOrThroughALinkKeepsThemAsTheyWere) {
  Shot shot;
  shot.Write(File("rec.sg2"));
  ASSERT_TRUE(doc->OnOpenDocument(File("rec.sg2")));
  testsupport::WriteFileBytes(File("ro.sg2"), "precious");
  // Mode 0444 takes away write permission while the bytes stay readable, so the content can still
  // be compared after the refusal.
  ASSERT_EQ(::chmod(File("ro.sg2").c_str(), 0444), 0);
  ui().messages.clear();
  EXPECT_FALSE(doc->OnSaveDocument(File("ro.sg2")));
  EXPECT_TRUE(MessageShown("the file is read-only")) << ui().LastMessage();
  EXPECT_EQ(testsupport::ReadFileBytes(File("ro.sg2")), "precious");

  // The link's target is relative to the folder of the link and does not exist yet, so the save
  // has to create real.sg2 by following the link.
  ASSERT_EQ(::symlink("saved/real.sg2", File("link.sg2").c_str()), 0);
  std::filesystem::create_directories(File("saved"));
  ASSERT_TRUE(doc->OnSaveDocument(File("link.sg2")));
  // is_symlink looks at the link itself. A save that put a new file in place of the path would
  // leave a regular file here and nothing in saved.
  EXPECT_TRUE(std::filesystem::is_symlink(File("link.sg2")));
  CSeg2File seg2;
  std::vector<CHeader> headers(kTestMaxTraces);
  EXPECT_EQ(seg2.ReadSeg2(File("saved/real.sg2"), nullptr, headers.data(), {.headersOnly = true}, UserReport()), 12);
}

// Save As by its command: a save the writer refuses shows why, once the
// writer is done, and leaves the file that was there.
TEST_F(ViewTest, SaveAsShowsWhyTheWriterRefusedAndKeepsTheFileThatWasThere) {
  Shot shot;
  shot.Write(File("rec.sg2"));
  ASSERT_TRUE(doc->OnOpenDocument(File("rec.sg2")));
  testsupport::WriteFileBytes(File("ro.ORG"), "precious");
  ASSERT_EQ(::chmod(File("ro.ORG").c_str(), 0444), 0);
  const struct {
    const char* name;
    const char* message;
  } cases[] = {{"no/such/as.sg2", "Failed to save the file."}, {"ro.ORG", "the file is read-only"}};
  for (const auto& c : cases) {
    // Start each case without messages, or the text of an earlier one could satisfy the checks
    // below.
    ui().messages.clear();
    ui().QueueFile(File(c.name));
    doc->m_commands.Execute(ID_FILE_SAVE_AS);
    EXPECT_TRUE(MessageShown(c.message)) << c.name << ": " << ui().LastMessage();
    EXPECT_TRUE(MessageShown(File(c.name))) << c.name << ": " << ui().LastMessage();
  }
  EXPECT_EQ(testsupport::ReadFileBytes(File("ro.ORG")), "precious");
  // The missing folder must not be created for the sake of the save.
  EXPECT_FALSE(std::filesystem::exists(File("no/such")));
  // The document takes a new path only from a save that worked, so after both refusals it still
  // names the opened record.
  EXPECT_EQ(doc->GetPathName(), File("rec.sg2"));
}
