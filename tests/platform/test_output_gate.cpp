// The output gate on its own: outputs never replace a file that is there
// (also one that appears while the run works, or one reached through a
// link), take the next free name instead, are put in place only at commit,
// and a run that is abandoned or fails part way leaves the folder exactly
// as it was. Rewrites replace just the file asked for.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/files/file.h"
#include "platform/files/mount_point.h"
#include "platform/files/output_gate.h"
#include "platform/paths.h"
#include "platform/files/safe_file.h"
#include "platform/text.h"
#include "support/link_fails.h"
#include "support/temp_home.h"

using platform::OutputRun;

namespace {

class OutputGateTest : public testsupport::TempHomeTest {
 protected:
  std::string P(const std::string& name) const { return home.Path(name); }
  // Every entry of the folder (hidden ones too) with its bytes.
  std::map<std::string, std::string> Folder(const std::string& folder = std::string()) const {
    std::map<std::string, std::string> entries;
    for (const auto& e : std::filesystem::directory_iterator(folder.empty() ? home.Home() : folder))
      entries[e.path().filename().string()] =
          e.is_regular_file() ? testsupport::ReadFileBytes(e.path().string()) : std::string("<other>");
    return entries;
  }
  static auto Text(const std::string& text) {
    return [text](const std::string& path) { return platform::WriteFileAtomically(path, text, nullptr); };
  }
};

TEST_F(OutputGateTest, NewOutputsTakeTheNextFreeNameAndAppearOnlyAtCommit) {
  testsupport::WriteFileBytes(P("Diff_s01.sg2"), "user");
  testsupport::WriteFileBytes(P("Diff_s01_1.sg2"), "user too");
  ASSERT_EQ(::symlink(P("absent.sg2").c_str(), P("dangling.sg2").c_str()), 0);
  const auto before = Folder();
  OutputRun run;
  const auto* a = run.WriteNew(home.Home(), "Diff_s01.sg2", Text("a"));
  const auto* b = run.WriteNew(home.Home(), "Diff_s02.sg2", Text("b"));
  const auto* c = run.WriteNew(home.Home(), "Diff_s02.sg2", Text("c"));  // the run's own name again
  const auto* d = run.WriteNew(home.Home(), "dangling.sg2", Text("d"));
  ASSERT_TRUE(a && b && c && d) << run.Error();
  EXPECT_EQ(a->name, "Diff_s01_2.sg2");
  EXPECT_EQ(b->name, "Diff_s02.sg2");
  EXPECT_EQ(c->name, "Diff_s02_1.sg2");
  EXPECT_EQ(d->name, "dangling_1.sg2");
  // Nothing of the run is visible under a final name before the commit.
  for (const auto& [name, bytes] : Folder()) {
    if (!before.count(name)) {
      EXPECT_EQ(name.rfind(".marlock-", 0), 0u) << name;
    }
  }
  // A file that appears meanwhile under a name the run chose is kept.
  testsupport::WriteFileBytes(P("Diff_s02.sg2"), "other program");
  ASSERT_TRUE(run.Commit()) << run.Error();
  auto after = Folder();
  EXPECT_EQ(after["Diff_s01.sg2"], "user");
  EXPECT_EQ(after["Diff_s01_1.sg2"], "user too");
  EXPECT_EQ(after["Diff_s01_2.sg2"], "a");
  EXPECT_EQ(after["Diff_s02.sg2"], "other program");
  EXPECT_EQ(b->name, "Diff_s02_2.sg2");
  EXPECT_EQ(after["Diff_s02_2.sg2"], "b");
  EXPECT_EQ(after["Diff_s02_1.sg2"], "c");
  EXPECT_TRUE(std::filesystem::is_symlink(P("dangling.sg2")));
  EXPECT_EQ(after.size(), before.size() + 5);  // the four outputs and the other file; no temporary
  EXPECT_EQ(run.RenamedOutputs().size(), 4u);
}

// Two programs saving numbered records into one folder: the record saved by
// the other meanwhile is kept, and this one takes the next free number.
TEST_F(OutputGateTest, ANumberedOutputTakesTheNextNumberWhenItsNameIsTakenMeanwhile) {
  testsupport::WriteFileBytes(P("rlaa0001.sg2"), "earlier line");
  const auto names = [](int k) { return k < 9999 ? platform::Format("rlaa%04d.sg2", 1 + k) : std::string(); };
  OutputRun run;
  const auto* out = run.AddNumbered(home.Home(), names);
  ASSERT_TRUE(out);
  EXPECT_EQ(out->name, "rlaa0002.sg2");
  ASSERT_TRUE(run.Write(out, Text("this record")));
  testsupport::WriteFileBytes(P("rlaa0002.sg2"), "the other program's record");
  ASSERT_TRUE(run.Commit()) << run.Error();
  EXPECT_EQ(out->name, "rlaa0003.sg2");
  EXPECT_EQ(out->number, 2);
  EXPECT_EQ(testsupport::ReadFileBytes(P("rlaa0002.sg2")), "the other program's record");
  EXPECT_EQ(testsupport::ReadFileBytes(P("rlaa0003.sg2")), "this record");
  EXPECT_EQ(testsupport::ReadFileBytes(P("rlaa0001.sg2")), "earlier line");
}

TEST_F(OutputGateTest, AbandonFailureAndAFailedCommitLeaveTheFolderAsItWas) {
  testsupport::WriteFileBytes(P("listed.sg2"), "listed");
  testsupport::WriteFileBytes(P("shown.sg2"), "shown");
  const auto before = Folder();
  {  // abandoned by its destructor, with a folder it made
    OutputRun run;
    ASSERT_TRUE(run.MakeFolder(P("made/deeper")));
    ASSERT_TRUE(run.WriteNew(P("made/deeper"), "x.sg2", Text("x")));
    ASSERT_TRUE(run.WriteNew(home.Home(), "y.sg2", Text("y")));
  }
  EXPECT_EQ(Folder(), before);
  {  // a writer that fails: nothing commits
    OutputRun run;
    ASSERT_TRUE(run.WriteNew(home.Home(), "y.sg2", Text("y")));
    EXPECT_FALSE(run.WriteNew(home.Home(), "z.sg2", [](const std::string&) -> bool { throw std::runtime_error("full"); }));
    EXPECT_NE(run.Error().find("full"), std::string::npos);
    EXPECT_FALSE(run.Commit());
  }
  EXPECT_EQ(Folder(), before);
  {  // the last output cannot be put in place: the earlier ones are taken back, the rewrite undone
    OutputRun run;
    const auto* rewrite = run.Rewrite(P("shown.sg2"));
    ASSERT_TRUE(run.Write(rewrite, Text("rewritten")));
    ASSERT_TRUE(run.WriteNew(home.Home(), "n.sg2", Text("n")));
    const auto* last = run.Rewrite(P("listed.sg2"));
    ASSERT_TRUE(run.Write(last, Text("l")));
    // The file is replaced by another one before the commit: not rewritten.
    ASSERT_EQ(::unlink(P("listed.sg2").c_str()), 0);
    testsupport::WriteFileBytes(P("listed.sg2"), "listed");
    EXPECT_FALSE(run.Commit());
    EXPECT_NE(run.Error().find("changed or replaced"), std::string::npos);
  }
  EXPECT_EQ(Folder(), before);
  {  // another program writes into the file (same inode) before the commit: not rewritten
    OutputRun run;
    ASSERT_TRUE(run.Write(run.Rewrite(P("listed.sg2")), Text("l")));
    std::ofstream(P("listed.sg2"), std::ios::binary | std::ios::app) << "+";
    EXPECT_FALSE(run.Commit());
  }
  EXPECT_EQ(testsupport::ReadFileBytes(P("listed.sg2")), "listed+");
}

// On a file system without hard links (a FAT or exFAT drive) the file a
// rewrite replaces is kept aside as a copy: a commit that fails after it
// still brings it back.
TEST_F(OutputGateTest, ACommitThatFailsTakesBackARewriteWhereLinkFails) {
  testsupport::WriteFileBytes(P("shown.sg2"), "shown");
  testsupport::WriteFileBytes(P("listed.sg2"), "listed");
  ASSERT_EQ(::chmod(P("shown.sg2").c_str(), 0644), 0);
  const struct timespec recorded[2] = {{1600000000, 0}, {1600000000, 123456789}};
  ASSERT_EQ(::utimensat(AT_FDCWD, P("shown.sg2").c_str(), recorded, 0), 0);
  struct stat was {};
  ASSERT_EQ(::stat(P("shown.sg2").c_str(), &was), 0);
  const auto before = Folder();
  testsupport::LinkFails noHardLinks;
  ASSERT_NE(::link(P("shown.sg2").c_str(), P("second.sg2").c_str()), 0);
  {
    OutputRun run;
    ASSERT_TRUE(run.Write(run.Rewrite(P("shown.sg2")), Text("rewritten")));
    ASSERT_TRUE(run.WriteNew(home.Home(), "n.sg2", Text("n")));
    ASSERT_TRUE(run.Write(run.Rewrite(P("listed.sg2")), Text("l")));
    ASSERT_EQ(::unlink(P("listed.sg2").c_str()), 0);
    testsupport::WriteFileBytes(P("listed.sg2"), "listed");
    EXPECT_FALSE(run.Commit());
  }
  EXPECT_EQ(Folder(), before) << "the rewritten file is back, and nothing of the run is left";
  struct stat back {};
  ASSERT_EQ(::stat(P("shown.sg2").c_str(), &back), 0);
  EXPECT_EQ(back.st_ino, was.st_ino) << "the very file is back";
  EXPECT_EQ(back.st_mode & 07777, 0644u);
  EXPECT_EQ(back.st_mtim.tv_sec, was.st_mtim.tv_sec);
  EXPECT_EQ(back.st_mtim.tv_nsec, was.st_mtim.tv_nsec);
  {  // with room and no failure the rewrite is put in place, no copy left
    OutputRun run;
    ASSERT_TRUE(run.Write(run.Rewrite(P("shown.sg2")), Text("rewritten")));
    ASSERT_TRUE(run.Write(run.Rewrite(P("listed.sg2")), Text("l")));
    ASSERT_TRUE(run.Commit()) << run.Error();
  }
  EXPECT_EQ(testsupport::ReadFileBytes(P("shown.sg2")), "rewritten");
  EXPECT_EQ(Folder().size(), before.size());
}

// A write in place that keeps the size and sets the time back (cp -p,
// touch -r) still changes the file's change time: the rewrite is refused.
TEST_F(OutputGateTest, AFileWrittenWithItsTimeSetBackIsSeenAsChanged) {
  testsupport::WriteFileBytes(P("shot.sg2"), "recorded");
  platform::FileState asRead;
  ASSERT_TRUE(platform::StateOf(P("shot.sg2"), asRead));
  struct stat st {};
  ASSERT_EQ(::stat(P("shot.sg2").c_str(), &st), 0);
  ::usleep(20000);
  {
    std::fstream f(P("shot.sg2"), std::ios::in | std::ios::out | std::ios::binary);
    f << "RECORDED";
  }
  const struct timespec back[2] = {st.st_atim, st.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, P("shot.sg2").c_str(), back, 0), 0);
  platform::FileState now;
  ASSERT_TRUE(platform::StateOf(P("shot.sg2"), now));
  ASSERT_EQ(now.size, asRead.size);
  ASSERT_EQ(now.modifiedNs, asRead.modifiedNs);
  EXPECT_FALSE(now == asRead);
  OutputRun run;
  EXPECT_EQ(run.Rewrite(P("shot.sg2"), &asRead), nullptr);
  EXPECT_NE(run.Error().find("changed or replaced"), std::string::npos) << run.Error();
  EXPECT_EQ(testsupport::ReadFileBytes(P("shot.sg2")), "RECORDED");
}

// A drive is a mounted file system of its own: a folder of that name on the
// disk it lies on is none.
TEST_F(OutputGateTest, OnlyAMountedFileSystemCountsAsADrive) {
  std::filesystem::create_directories(P("Removable/E"));
  EXPECT_FALSE(platform::IsMountPoint(P("Removable/E")));
  EXPECT_FALSE(platform::IsMountPoint(P("Removable/F")));
  EXPECT_TRUE(platform::IsMountPoint("/"));
  EXPECT_TRUE(platform::IsMountPoint("/proc"));
  ASSERT_EQ(::symlink("/proc", P("stick").c_str()), 0);
  EXPECT_TRUE(platform::IsMountPoint(P("stick"))) << "a link to a mounted drive is the drive";
}

TEST_F(OutputGateTest, ARewriteReplacesTheFileALinkNamesAndKeepsItsPermissions) {
  std::filesystem::create_directories(P("data"));
  testsupport::WriteFileBytes(P("data/s01.sg2"), "old");
  ASSERT_EQ(::chmod(P("data/s01.sg2").c_str(), 0640), 0);
  ASSERT_EQ(::symlink(P("data").c_str(), P("link").c_str()), 0);
  OutputRun run;
  const auto* out = run.Rewrite(P("link/s01.sg2"));
  ASSERT_TRUE(out);
  EXPECT_EQ(out->Path(), P("link/s01.sg2"));
  ASSERT_TRUE(run.Write(out, Text("new")));
  ASSERT_TRUE(run.Commit()) << run.Error();
  EXPECT_EQ(testsupport::ReadFileBytes(P("data/s01.sg2")), "new");
  struct stat st {};
  ASSERT_EQ(::stat(P("data/s01.sg2").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(Folder(P("data")).size(), 1u);
}

TEST_F(OutputGateTest, WhileARunLivesAFileItProtectsIsNotReplacedByAnyWriter) {
  std::filesystem::create_directories(P("data"));
  testsupport::WriteFileBytes(P("data/energy.txt"), "input");
  ASSERT_EQ(::symlink(P("data").c_str(), P("link").c_str()), 0);
  {
    OutputRun run;
    run.Protect(P("link/energy.txt"));  // named through a link
    std::string error;
    EXPECT_FALSE(platform::WriteFileAtomically(P("data/energy.txt"), "log", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(platform::SameFile(P("link/energy.txt"), P("data/energy.txt")));
    // The run's own outputs name it neither.
    const auto* out = run.Add(P("link"), "energy.txt");
    ASSERT_TRUE(out);
    EXPECT_EQ(out->name, "energy_1.txt");
  }
  EXPECT_EQ(testsupport::ReadFileBytes(P("data/energy.txt")), "input");
  // Without a run, the file named in a save dialog is replaced; one nobody
  // named is not.
  EXPECT_FALSE(platform::WriteFileAtomically(P("data/energy.txt"), "log", nullptr));
  platform::ConfirmSavePath(P("data/energy.txt"));
  EXPECT_TRUE(platform::WriteFileAtomically(P("data/energy.txt"), "log", nullptr));
  EXPECT_EQ(testsupport::ReadFileBytes(P("data/energy.txt")), "log");
}

// A protected file that is not there (a listed record moved away) keeps its
// name from the run's new outputs, whichever way its folder is named; the
// same name in another folder is free.
TEST_F(OutputGateTest, AProtectedFileThatIsNotThereKeepsItsNameFromNewOutputs) {
  std::filesystem::create_directories(P("data/sub"));
  ASSERT_EQ(::symlink(P("data").c_str(), P("link").c_str()), 0);
  OutputRun run;
  run.Protect(P("link/s01.sg2"));
  run.Protect(P("data/sub/s02.sg2"));
  const auto* a = run.WriteNew(P("data"), "s01.sg2", Text("a"));
  const auto* b = run.WriteNew(P("link"), "s02.sg2", Text("b"));
  const auto* c = run.WriteNew(P("link/sub"), "s02.sg2", Text("c"));
  ASSERT_TRUE(a && b && c) << run.Error();
  EXPECT_EQ(a->name, "s01_1.sg2");
  EXPECT_EQ(b->name, "s02.sg2");
  EXPECT_EQ(c->name, "s02_1.sg2");
  ASSERT_TRUE(run.Commit()) << run.Error();
  EXPECT_FALSE(std::filesystem::exists(P("data/s01.sg2")));
  EXPECT_FALSE(std::filesystem::exists(P("data/sub/s02.sg2")));
}

// A run that holds commits (a list being made): the runs made inside it
// hand their outputs over at their Commit; meanwhile the program reads them
// under their names, no other run takes those names, and a run that commits
// on its own (a recorded shot) is put in place at once. Abandoning the
// holder removes everything it holds; its Commit puts it all in place.
TEST_F(OutputGateTest, AHoldingRunPutsTheOutputsOfTheRunsInsideItInPlaceOnlyWhenItCommits) {
  for (const bool keep : {false, true}) {
    std::filesystem::remove(P("Win_1.sg2"));
    std::filesystem::remove(P("shot.sg2"));
    const auto before = Folder();
    OutputRun list;
    list.HoldCommits();
    {
      OutputRun import;
      ASSERT_TRUE(import.WriteNew(home.Home(), "Win_1.sg2", Text("records")));
      ASSERT_TRUE(import.Commit());
      OutputRun shot(OutputRun::Commits::Own);
      ASSERT_TRUE(shot.WriteNew(home.Home(), "shot.sg2", Text("a shot")));
      ASSERT_TRUE(shot.Commit());
    }
    EXPECT_FALSE(std::filesystem::exists(P("Win_1.sg2")));
    EXPECT_TRUE(platform::FileExists(P("Win_1.sg2")));
    std::string read;
    EXPECT_TRUE(platform::ReadWholeFile(P("Win_1.sg2"), read));
    EXPECT_EQ(read, "records");
    EXPECT_EQ(testsupport::ReadFileBytes(P("shot.sg2")), "a shot");
    OutputRun other;
    const auto* taken = other.Add(home.Home(), "Win_1.sg2");
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->name, "Win_1_1.sg2");
    other.Abandon();
    ASSERT_EQ(list.HandedOutputs().size(), 1u);
    if (keep) {
      ASSERT_TRUE(list.Commit()) << list.Error();
      EXPECT_EQ(testsupport::ReadFileBytes(P("Win_1.sg2")), "records");
    } else {
      list.Abandon();
      auto after = Folder();
      after.erase("shot.sg2");
      EXPECT_EQ(after, before);
    }
  }
}

}  // namespace
