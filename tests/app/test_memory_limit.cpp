// Memory running out, as on a machine whose memory is taken: every command
// either does its work, is refused with a message that says nothing
// changed, or ends the program with its own out-of-memory message and
// code; never an abort. The plans of the transforms made ahead after a read
// are left undone when memory for them cannot be had.
//
// Memory is taken by a limit on the process's address space. Under
// AddressSanitizer or ThreadSanitizer that limit makes the sanitizer's own
// allocator fail (it reports and aborts, and its operator new never throws
// std::bad_alloc):
// there the refused command runs with the sanitizer's largest allocation
// set below its work arrays (a failed malloc then gives null), and the walk
// through every step under several limits runs in the program's own build
// only (build/tests/test_app), skipped in the sanitizer build with that
// reason.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/command_ids.h"
#include "core/arrays.h"
#include "core/globals.h"
#include "core/parallel/parallel_for.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "formats/seg2/seg2_file.h"
#include "platform/paths.h"
#include "filelist/group/file_list.h"
#include "filelist/commands/filelist_command_ids.h"
#include "processing/processing_command_ids.h"
#include "processing/fft/fft_engine.h"
#include "app_harness.h"
#include "support/store_state.h"
#include "support/user_report.h"

// The sanitizers' allocators cannot run under a limit of the address space;
// their options are read from this variable.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MARLOCK_MEMORY_LIMIT_SANITIZER "ASAN_OPTIONS"
#elif __has_feature(thread_sanitizer)
#define MARLOCK_MEMORY_LIMIT_SANITIZER "TSAN_OPTIONS"
#endif
#endif
#if !defined(MARLOCK_MEMORY_LIMIT_SANITIZER) && defined(__SANITIZE_ADDRESS__)
#define MARLOCK_MEMORY_LIMIT_SANITIZER "ASAN_OPTIONS"
#endif
#if !defined(MARLOCK_MEMORY_LIMIT_SANITIZER) && defined(__SANITIZE_THREAD__)
#define MARLOCK_MEMORY_LIMIT_SANITIZER "TSAN_OPTIONS"
#endif

using namespace platform;

namespace test_memory_limit {

constexpr int kNewFile = 1119;
constexpr int kTraces = 256;
constexpr int kSamples = 65536;
constexpr std::size_t kMB = std::size_t(1) << 20;

// The address space the process holds now, in bytes.
std::size_t AddressSpaceNow() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  unsigned long pages = 0;
  const int got = std::fscanf(f, "%lu", &pages);
  std::fclose(f);
  return got == 1 ? pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)) : 0;
}

// From now on the process may take `headroom` bytes of address space more
// than it holds.
bool LimitAddressSpace(std::size_t headroom) {
  rlimit limit{};
  if (::getrlimit(RLIMIT_AS, &limit) != 0) return false;
  limit.rlim_cur = AddressSpaceNow() + headroom;
  return ::setrlimit(RLIMIT_AS, &limit) == 0;
}

// Makes the allocations of more than `bytes` fail from now on (in the
// child of a death test): a limit of the address space this much above
// what the process holds, or, under a sanitizer, whose allocator cannot run
// under such a limit, its largest allocation (the sanitizer's options a
// threadsafe death test's child starts with).
void LetAllocationsFail(std::size_t bytes) {
#ifdef MARLOCK_MEMORY_LIMIT_SANITIZER
  const char* options = std::getenv(MARLOCK_MEMORY_LIMIT_SANITIZER);
  std::string all = options ? options : "";
  all += (all.empty() ? "" : ":") + std::string("allocator_may_return_null=1:max_allocation_size_mb=") +
         std::to_string(bytes >> 20);
  ::setenv(MARLOCK_MEMORY_LIMIT_SANITIZER, all.c_str(), 1);
#else
  (void)bytes;
#endif
}
void LiftLimit() {
  rlimit limit{};
  ::getrlimit(RLIMIT_AS, &limit);
  limit.rlim_cur = limit.rlim_max;
  ::setrlimit(RLIMIT_AS, &limit);
}
bool LimitForChild(std::size_t bytes) {
#ifdef MARLOCK_MEMORY_LIMIT_SANITIZER
  (void)bytes;
  return true;
#else
  return LimitAddressSpace(bytes);
#endif
}

class MemoryLimitTest : public apptest::AppHarness {
 protected:
  MemoryLimitTest() : AppHarness(kTraces, kSamples) {}
  std::string File(const std::string& name) const { return home.Path(name); }
  int Count() const { return parameter.i_number_of_traces; }
  // A record of `traces` traces of kSamples samples at 1 ms, 2 m apart,
  // shot at `sourceCm`.
  void WriteRecord(const std::string& path, int traces, float scale, int sourceCm = 0) {
    std::vector<std::vector<float>> data(static_cast<std::size_t>(traces), std::vector<float>(kSamples));
    std::vector<float*> rows;
    std::vector<CHeader> headers(static_cast<std::size_t>(traces));
    for (int i = 0; i < traces; ++i) {
      for (int j = 0; j < kSamples; ++j) data[i][j] = scale * static_cast<float>((i * 7 + j) % 23 - 11);
      rows.push_back(data[i].data());
      headers[i].i_channel = i + 1;
      headers[i].i_receiver = 2000 * i;
      headers[i].i_source = sourceCm;
      headers[i].i_component = 1;
      headers[i].f_sampling = 1000.0f;
      headers[i].i_samples = kSamples;
    }
    CSeg2File writer;
    ASSERT_EQ(writer.WriteSeg2File(path, rows.data(), headers.data(), traces, UserReport()), 1);
  }
  // File > Open of a file as a new record.
  void OpenNew(const std::string& path) {
    const bool asks = Count() > 0;
    ui().QueueFile(path);
    if (asks) ui().QueueDialog({174, {}, {{kNewFile, 1}}, nullptr, IDOK});
    app->OnCommand(ID_FILE_OPEN);
  }
  // The two records written, the program started as main starts it (its
  // loop threads and transform plans readied) and the first record open.
  void OpenFirstRecord() {
    WriteRecord(File("a.sg2"), 32, 1.0f);
    WriteRecord(File("b.sg2"), 40, 2.0f);
    PrepareParallelPool();
    fft_engine::PrepareInBackground();
    ASSERT_TRUE(Start());
    OpenNew(File("a.sg2"));
    ASSERT_EQ(Count(), 32);
  }
  // Ends the child of a death test: 0 when `ok`, else 1 with what failed.
  [[noreturn]] static void EndChild(bool ok, const std::string& what) {
    if (!ok) std::fprintf(stderr, "failed: %s\n", what.c_str());
    std::fflush(stderr);
    std::_Exit(ok ? 0 : 1);
  }
};

}  // namespace test_memory_limit

using test_memory_limit::MemoryLimitTest;

// The F-K spectrum's work arrays (21 MB) cannot be had with 20 MB to spare:
// its transaction gives back the snapshot it took and the command is
// refused with a message; the record, its undo levels and Undo stay as
// they were.
TEST_F(MemoryLimitTest, ACommandWhoseWorkArraysCannotBeHadIsRefusedAndChangesNothing) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  test_memory_limit::LetAllocationsFail(20 * test_memory_limit::kMB);
  EXPECT_EXIT(
      {
        OpenFirstRecord();
        OpenNew(File("b.sg2"));
        const testsupport::StoreState before = testsupport::StoreState::Take();
        const std::size_t messages = ui().messages.size();
        if (!test_memory_limit::LimitForChild(20 * test_memory_limit::kMB)) EndChild(false, "no limit");
        app->OnCommand(ID_FK_SPECTRUM);
        // What the test itself compares needs the memory back.
        test_memory_limit::LiftLimit();
        const bool refused = ui().messages.size() == messages + 1 &&
                             ui().LastMessage().find("not enough memory for this command") != std::string::npos;
        const bool unchanged = testsupport::StoreState::Take() == before && Count() == 40;
        // Undo gives back the first record, Redo the second.
        app->OnCommand(ID_EDIT_UNDO_TRACES);
        const bool undone = Count() == 32;
        app->OnCommand(ID_EDIT_REDO_TRACES);
        const bool redone = Count() == 40 && testsupport::StoreState::Take() == before;
        EndChild(refused && unchanged && undone && redone,
                 std::string(refused ? "" : "not refused (" + ui().LastMessage() + ") ") + (unchanged ? "" : "changed ") +
                     (undone ? "" : "no undo ") + (redone ? "" : "no redo"));
      },
      ::testing::ExitedWithCode(0), "");
}

// A second record opened, Undo, Redo, the F-K spectrum, Undo and the
// transform to the F-K domain, each under limits from a few megabytes to
// more than the steps take: each step does its work or is refused with its
// message, and the program runs on. Nothing at these limits needs the
// program's out-of-memory end: the plans of the transforms made ahead and
// the memory readied after each read are left undone when memory is short
// (they ended the program before), and an abort is never the answer.
TEST_F(MemoryLimitTest, EveryStepUnderALimitEndsItsOwnWayNeverInAnAbort) {
#ifdef MARLOCK_MEMORY_LIMIT_SANITIZER
  GTEST_SKIP() << "The sanitizer aborts where memory runs out in operator new instead of throwing std::bad_alloc: "
                  "this walk runs in the program's own build (build/tests/test_app).";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  using test_memory_limit::kMB;
  using test_memory_limit::kTraces;
  for (const std::size_t megabytes : {1, 2, 4, 8, 12, 16, 20, 24, 32, 40, 48, 64, 96, 128, 200}) {
    const std::size_t headroom = megabytes * kMB;
    SCOPED_TRACE(megabytes);
    EXPECT_EXIT(
        {
          OpenFirstRecord();
          if (!test_memory_limit::LimitAddressSpace(headroom)) EndChild(false, "no limit");
          std::string failed;
          // Each step leaves a record in memory, and one that leaves the
          // record as it was says why.
          auto step = [&](const char* name, int command) {
            const int before = Count();
            const std::size_t messages = ui().messages.size();
            if (command == ID_FILE_OPEN) OpenNew(File("b.sg2"));
            else app->OnCommand(command);
            if (Count() < 1 || Count() > kTraces) failed += std::string(name) + " left no record; ";
            if (command != ID_EDIT_UNDO_TRACES && command != ID_EDIT_REDO_TRACES && Count() == before &&
                ui().messages.size() == messages)
              failed += std::string(name) + " changed nothing without a word; ";
          };
          step("open", ID_FILE_OPEN);
          step("undo", ID_EDIT_UNDO_TRACES);
          step("redo", ID_EDIT_REDO_TRACES);
          step("F-K spectrum", ID_FK_SPECTRUM);
          step("undo", ID_EDIT_UNDO_TRACES);
          step("F-K domain", ID_TRANSFORM_TO_FK);
          EndChild(failed.empty(), failed);
        },
        ::testing::ExitedWithCode(0), "");
  }
#endif
}

// Set up geometry with "Input waveform data ?" answered OK keeps every trace
// of the survey in memory: a survey whose traces need more than memory
// holds (eight shots of 8 MB, 20 MB to spare) is refused before a file is
// read, with a message that says so; the geometry stays, no trace is
// loaded, the record shown stays and the program goes on.
TEST_F(MemoryLimitTest, ASurveyWhoseTracesDoNotFitInMemoryIsRefusedBeforeAnyIsRead) {
#ifdef MARLOCK_MEMORY_LIMIT_SANITIZER
  GTEST_SKIP() << "The sanitizer's allocator cannot run under a limit of the address space: this case runs in the "
                  "program's own build (build/tests/test_app).";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        std::vector<std::string> files;
        for (int k = 0; k < 8; ++k) {
          files.push_back(File("line/shot" + std::to_string(k + 1) + ".sg2"));
          if (k == 0) platform::MakeFolders(File("line"));
          WriteRecord(files.back(), 32, 1.0f + static_cast<float>(k), 1000 * k);
        }
        if (!Start()) EndChild(false, "no start");
        ui().QueueFiles(files);
        app->OnCommand(ID_MAKE_FILE_LIST);
        if (g_FileList.nFiles != 8 || Count() != 32) EndChild(false, "no list");
        const testsupport::StoreState before = testsupport::StoreState::Take();
        if (!test_memory_limit::LimitAddressSpace(20 * test_memory_limit::kMB)) EndChild(false, "no limit");
        app->OnCommand(ID_SET_UP_GEOMETRY);
        test_memory_limit::LiftLimit();
        const bool refused = ui().LastMessage().find("MB of memory, more than there is free") != std::string::npos;
        const bool nothingLoaded = g_FileList.bTracesLoaded == 0 && g_FileList.nLoadedTraces == 0;
        const bool unchanged = testsupport::StoreState::Take() == before;
        EndChild(refused && nothingLoaded && unchanged,
                 std::string(refused ? "" : "not refused (" + ui().LastMessage() + ") ") +
                     (nothingLoaded ? "" : "traces loaded ") + (unchanged ? "" : "record changed"));
      },
      ::testing::ExitedWithCode(0), "");
#endif
}
