#pragma once
// What a command tells the user about the files it wrote through the
// output gate (platform/files/output_gate.h).
#include <string>

namespace platform {
class OutputRun;
}

// Empty when the run committed and every output has the name asked for.
// After a failure: "A file could not be written: nothing was written." with
// the reason. After a commit: the outputs that took another name because a
// file of the name asked for was there (at most 30 named).
std::string OutputRunReport(const platform::OutputRun& run);
