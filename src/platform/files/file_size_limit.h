#pragma once
// A write beyond the process's file-size limit (ulimit -f) fails as a write
// to a full disk does: the writer sees the error, keeps what it held and
// removes its temporary file. Without this the system ends the process in
// the middle of the write (SIGXFSZ). Called once at the program's start.
namespace platform {

void TreatFileSizeLimitAsFailedWrite();

}  // namespace platform
