// Marlock: starts the Qt adapter and runs the application object.
#include <string>
#include <vector>

#include "acquisition/commands/system_shutdown.h"
#include "assembly/application.h"
#include "gui/program.h"
#include "processing/spectral/fft_wisdom.h"

int main(int argc, char** argv) {
  // Shift+F5 on the acquisition screen may power the computer off.
  SetSystemShutdownRunner(RunSystemctlPowerOff);
  // The transforms' plans get ready while the window comes up.
  fft_wisdom::PrepareInBackground();
  return gui::RunProgram(argc, argv, [&]() {
    std::vector<std::string> args(argv + 1, argv + argc);
    CMarlock95App app;
    return app.Run(args);
  });
}
