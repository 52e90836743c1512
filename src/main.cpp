// Marlock: starts the Qt adapter and runs the application object.
#include <string>
#include <vector>

#include "acquisition/commands/system_shutdown.h"
#include "assembly/application.h"
#include "core/arrays.h"
#include "core/parallel/parallel_for.h"
#include "gui/program.h"
#include "platform/heap_reserve.h"
#include "platform/paths.h"
#include "processing/fft/fft_engine.h"

int main(int argc, char** argv) {
  // Memory running out where no command refuses ends the program with its
  // message, on whichever thread it runs out.
  EndUncaughtOutOfMemoryCleanly();
  // The user's folders are read from the environment before any thread
  // starts; the threads that make plans and keep their wisdom ask for them.
  platform::TakeFoldersFromEnvironment();
  // While the window comes up, the first commands' memory, threads and
  // transform plans get ready, so the first run of a command takes as long
  // as a later one.
  platform::CHeapReserve reserve(16 << 20);
  PrepareParallelPool();
  fft_engine::PrepareInBackground();
  return gui::RunProgram(argc, argv, [&]() {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Shift+F5 on the acquisition screen may power the computer off.
    CMarlock95App app(RunSystemctlPowerOff);
    return app.Run(args);
  });
}
