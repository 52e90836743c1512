// Replacing a file safely: links are followed, read-only files refused, the
// temporary file never has more permissions than the final one, and any
// legal name can be saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/safe_file.h"
#include "support/temp_home.h"

using platform::SafeFile;

namespace {

class SafeFileTest : public testsupport::TempHomeTest {
 protected:
  std::string Dir() const { return home.Home(); }
  std::string P(const std::string& name) const { return home.Path(name); }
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
