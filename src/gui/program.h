#pragma once
// The program's start on Qt: creates the application object of Qt, installs
// the Qt user-interaction service, sets C-locale numbers, then runs
// `startApplication`, which returns the exit code once the event loop has
// ended. main() is one call to this.
#include <functional>

namespace gui {

int RunProgram(int argc, char** argv, const std::function<int()>& startApplication);

}  // namespace gui
