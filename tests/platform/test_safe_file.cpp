// Replacing a file safely (a file named in a save dialog): links are
// followed, read-only files refused, the temporary file never has more
// permissions than the final one, and any legal name can be saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/output_gate.h"
#include "platform/paths.h"
#include "platform/files/safe_file.h"
#include "support/temp_home.h"

using platform::SafeFile;

namespace {

class SafeFileTest : public testsupport::TempHomeTest {
 protected:
  std::string Dir() const { return home.Home(); }
  // A file the user named in a save dialog (the files these tests replace).
  std::string P(const std::string& name) const {
    const std::string path = home.Path(name);
    platform::ConfirmSavePath(path);
    return path;
  }
  static unsigned Mode(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
  }
  int Entries() const {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(Dir())) n += e.path().filename().string()[0] == '.';
    return n;
  }
};

TEST_F(SafeFileTest, ALinkIsFollowedAlsoWhenItPointsToNothingYet) {
  std::filesystem::create_directories(P("data"));
  ASSERT_EQ(::symlink("data/real.sg2", P("link.sg2").c_str()), 0);  // dangling, relative
  std::string error;
  ASSERT_TRUE(platform::WriteFileAtomically(P("link.sg2"), "new", &error)) << error;
  EXPECT_TRUE(std::filesystem::is_symlink(P("link.sg2")));
  EXPECT_EQ(testsupport::ReadFileBytes(P("data/real.sg2")), "new");
  // A chain of links to an existing file: the file changes, the links stay.
  ASSERT_EQ(::symlink(P("link.sg2").c_str(), P("second.sg2").c_str()), 0);
  ASSERT_TRUE(platform::WriteFileAtomically(P("second.sg2"), "newer", &error)) << error;
  EXPECT_TRUE(std::filesystem::is_symlink(P("second.sg2")));
  EXPECT_EQ(testsupport::ReadFileBytes(P("data/real.sg2")), "newer");
  // A loop of links is refused.
  ASSERT_EQ(::symlink("loop-b", P("loop-a").c_str()), 0);
  ASSERT_EQ(::symlink("loop-a", P("loop-b").c_str()), 0);
  EXPECT_FALSE(platform::WriteFileAtomically(P("loop-a"), "x", &error));
  EXPECT_FALSE(error.empty());
}

TEST_F(SafeFileTest, AReadOnlyFileIsRefusedWithTheReason) {
  testsupport::WriteFileBytes(P("ro.sg2"), "old");
  ASSERT_EQ(::chmod(P("ro.sg2").c_str(), 0444), 0);
  std::string error;
  EXPECT_FALSE(platform::WriteFileAtomically(P("ro.sg2"), "new", &error));
  EXPECT_EQ(error, "the file is read-only");
  EXPECT_EQ(testsupport::ReadFileBytes(P("ro.sg2")), "old");
  EXPECT_EQ(Entries(), 0);  // no temporary file left
}

TEST_F(SafeFileTest, TheTemporaryFileHasTheFinalPermissionsFromTheStart) {
  const mode_t old = ::umask(0);
  struct Case {
    const char* name;
    int existing;    // mode of the file replaced, -1 for none
    unsigned final;  // mode of the temporary and the saved file
  } cases[] = {{"private.sg2", 0600, 0600}, {"group.sg2", 0640, 0640}, {"new.sg2", -1, 0666}};
  for (const Case& c : cases) {
    if (c.existing >= 0) {
      testsupport::WriteFileBytes(P(c.name), "old");
      ASSERT_EQ(::chmod(P(c.name).c_str(), static_cast<mode_t>(c.existing)), 0);
    }
    SafeFile f;
    std::string error;
    ASSERT_TRUE(f.Begin(P(c.name), &error)) << error;
    EXPECT_EQ(Mode(f.TemporaryPath()), c.final) << c.name;
    f.File().Write("x", 1);
    ASSERT_TRUE(f.Commit(&error)) << error;
    EXPECT_EQ(Mode(P(c.name)), c.final) << c.name;
  }
  ::umask(022);
  SafeFile f;
  std::string error;
  ASSERT_TRUE(f.Begin(P("umask.sg2"), &error));
  EXPECT_EQ(Mode(f.TemporaryPath()), 0644u);
  f.Abandon();
  ::umask(old);
}

TEST_F(SafeFileTest, ANameWithABackslashIsSavedInItsRealFolder) {
  std::string error;
  ASSERT_TRUE(platform::WriteFileAtomically(P("shot\\1.sg2"), "data", &error)) << error;
  EXPECT_EQ(testsupport::ReadFileBytes(P("shot\\1.sg2")), "data");
  ASSERT_TRUE(platform::WriteFileAtomically(P("shot\\1.sg2"), "again", &error)) << error;
  EXPECT_EQ(testsupport::ReadFileBytes(P("shot\\1.sg2")), "again");
  EXPECT_EQ(Entries(), 0);
  // Relative to the working folder as well.
  const std::string keep = std::filesystem::current_path().string();
  std::filesystem::current_path(Dir());
  const bool ok = platform::WriteFileAtomically("a\\b.txt", "rel", &error);
  std::filesystem::current_path(keep);
  ASSERT_TRUE(ok) << error;
  EXPECT_EQ(testsupport::ReadFileBytes(P("a\\b.txt")), "rel");
}

}  // namespace

// The platform's writers replace a file that is there only through the
// output gate's door: a file the user named in a save dialog, the
// program's own logs, or a run's temporary; any other file that is there
// is refused with the reason, a new one is made, and a new file never
// replaces one that appeared while it was written.
TEST(SafeFileDoor, AFileThatIsThereIsReplacedOnlyThroughTheGatesDoor) {
  testsupport::TempHome home;
  const std::string there = home.Path("there.txt");
  testsupport::WriteFileBytes(there, "theirs");
  std::string error;
  EXPECT_FALSE(platform::WriteFileAtomically(there, "ours", &error));
  EXPECT_NE(error.find("is not replaced"), std::string::npos) << error;
  EXPECT_FALSE(platform::AppendToFile(there, "ours"));
  EXPECT_EQ(testsupport::ReadFileBytes(there), "theirs");
  // Named in a save dialog: replaced.
  platform::ConfirmSavePath(there);
  EXPECT_TRUE(platform::WriteFileAtomically(there, "ours", &error)) << error;
  EXPECT_EQ(testsupport::ReadFileBytes(there), "ours");
  // Among the program's logs: replaced and appended to.
  const std::string log = platform::LogPath("door.txt");
  testsupport::WriteFileBytes(log, "a");
  EXPECT_TRUE(platform::AppendToFile(log, "b"));
  EXPECT_TRUE(platform::WriteFileAtomically(log, "c", &error)) << error;
  // A new file is made; one that appears while it is written stays.
  const std::string fresh = home.Path("fresh.txt");
  EXPECT_TRUE(platform::WriteFileAtomically(fresh, "new", &error)) << error;
  platform::SafeFile late;
  ASSERT_TRUE(late.Begin(home.Path("late.txt"), &error)) << error;
  testsupport::WriteFileBytes(home.Path("late.txt"), "appeared");
  EXPECT_FALSE(late.Commit(&error));
  EXPECT_EQ(testsupport::ReadFileBytes(home.Path("late.txt")), "appeared");
}
