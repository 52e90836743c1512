// Memory running out: a std::bad_alloc no code catches, on any thread,
// ends the program with its out-of-memory message and code instead of an
// abort.
#include <gtest/gtest.h>

#include <exception>
#include <new>
#include <thread>

#include "core/arrays.h"

namespace {

// Memory running out where no code refuses the command ends the program
// with its message and code, on the interface thread and on any other.
TEST(OutOfMemoryDeathTest, AnAllocationNoCodeCatchesEndsTheProgramWithItsMessageAndCode) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        EndUncaughtOutOfMemoryCleanly();
        // As when nothing catches it (the test's own runner would).
        try {
          throw std::bad_alloc();
        } catch (...) {
          std::terminate();
        }
      },
      ::testing::ExitedWithCode(kOutOfMemoryExitCode), "Marlock: out of memory");
  EXPECT_EXIT(
      {
        EndUncaughtOutOfMemoryCleanly();
        std::thread([] { throw std::bad_alloc(); }).join();
      },
      ::testing::ExitedWithCode(kOutOfMemoryExitCode), "Marlock: out of memory");
  // Anything else still ends as it did (an abort).
  EXPECT_DEATH(
      {
        EndUncaughtOutOfMemoryCleanly();
        std::thread([] { throw 1; }).join();
      },
      "");
}

}  // namespace
