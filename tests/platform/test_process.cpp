/*
 * Starts real system programs through StartProgram and collects them with WaitProgram, checking
 * exit codes and the files the children write into a temporary home. A started child's pid goes
 * from the LaunchResult to the wait, which also reaps it. The search for a program and the
 * splitting of a command line are checked without starting anything.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/paths.h"
#include "platform/ipc/process.h"
#include "support/temp_home.h"

using namespace platform;

class Process : public testsupport::TempHomeTest {};

TEST_F(Process, ArgumentsArePassedLiterallyWithoutAShell) {
  std::string out = home.Path("args.txt");
  // The shell takes the argument after its script as $0, here the output file, and the rest as
  // "$@"; printf repeats its format for each, so the empty last one still prints [].
  std::vector<std::string> args = {"-c", "printf '[%s]\\n' \"$@\" > \"$0\"", out, "a b", "\"quoted\"", "$HOME", "x;y|z", ""};
  LaunchResult r = StartProgram("/bin/sh", args);
  ASSERT_TRUE(r.started) << r.error;
  EXPECT_EQ(WaitProgram(r.pid), 0);
  EXPECT_EQ(testsupport::ReadFileBytes(out), "[a b]\n[\"quoted\"]\n[$HOME]\n[x;y|z]\n[]\n");
}

TEST_F(Process, WorkingFolderExitCodeAndFailures) {
  std::string folder = home.Path("work dir");
  ASSERT_TRUE(MakeFolders(folder));
  LaunchResult r = StartProgram("/bin/sh", {"-c", "pwd > here.txt; exit 7"}, folder);
  ASSERT_TRUE(r.started) << r.error;
  EXPECT_EQ(WaitProgram(r.pid), 7);
  EXPECT_EQ(testsupport::ReadFileBytes(folder + "/here.txt"), folder + "\n");

  LaunchResult missing = StartProgram(home.Path("no-such-program"), {});
  EXPECT_FALSE(missing.started);
  EXPECT_NE(missing.error.find("no-such-program"), std::string::npos);
  LaunchResult relative = StartProgram("sh", {"-c", "true"});
  EXPECT_FALSE(relative.started);
  EXPECT_EQ(WaitProgram(-1), -1);
}

TEST_F(Process, CancellingAWaitEndsTheProgram) {
  LaunchResult r = StartProgram("/bin/sleep", {"30"});
  ASSERT_TRUE(r.started) << r.error;
  int calls = 0;
  auto start = std::chrono::steady_clock::now();
  // The callback returns true twice and false on its third call, which ends the wait with -1 long
  // before the 30 seconds of sleep are over.
  EXPECT_EQ(WaitProgram(r.pid, [&] { return ++calls < 3; }), -1);
  EXPECT_EQ(calls, 3);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  // Signal 0 only probes the pid; an ended but unreaped child would still answer with 0.
  EXPECT_NE(kill(r.pid, 0), 0);  // reaped, gone
}

TEST_F(Process, FindProgramLooksBesideTheExecutableNeverInTheCurrentFolder) {
  EXPECT_EQ(FindProgram({"", home.Path("nothing"), "/bin/sh"}), "/bin/sh");
  // A program in the current folder only is not found.
  std::string local = home.Path("tool.sh");
  testsupport::WriteFileBytes(local, "#!/bin/sh\n");
  chmod(local.c_str(), 0755);
  char cwd[4096];
  ASSERT_TRUE(getcwd(cwd, sizeof cwd));
  SetCurrentFolder(home.Home());
  ASSERT_EQ(chdir(home.Home().c_str()), 0);
  EXPECT_EQ(FindProgram({"tool.sh"}), "");
  // The working directory belongs to the whole process, so it is put back for the tests that
  // follow.
  ASSERT_EQ(chdir(cwd), 0);
  // A relative candidate is taken next to this executable.
  char exe[4096];
  // readlink writes no terminating zero; the string below is built from the length n.
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  ASSERT_GT(n, 0);
  std::string name = FileNameOf(std::string(exe, static_cast<std::size_t>(n)));
  EXPECT_EQ(FindProgram({"tool.sh", name}), ProgramFolder() + "/" + name);
  EXPECT_EQ(FindProgram({home.Home()}), "");  // a folder is not a program
}

TEST(SplitCommandLine, FollowsTheRunTimeRules) {
  struct { const char* line; std::vector<std::string> words; } cases[] = {
      {" -Marlock95 -Pellow", {"-Marlock95", "-Pellow"}},
      {"", {}},
      {"   ", {}},
      {"\"c:\\Program Files\\x.exe\" -a", {"c:\\Program Files\\x.exe", "-a"}},
      {"a\\\\b c:\\d\\", {"a\\\\b", "c:\\d\\"}},
      {"\"\" x", {"", "x"}},
      {"a\\\"b", {"a\"b"}},
      {"\"a\\\\\" b", {"a\\", "b"}},
      {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
      {"ab\"c d\"e", {"abc de"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitCommandLine(c.line), c.words) << c.line;
}
