/*
 * Ignores SIGXFSZ for the process, so a write past the limit fails with EFBIG.
 */
#include "platform/files/file_size_limit.h"

#include <csignal>

namespace platform {

void TreatFileSizeLimitAsFailedWrite() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGXFSZ, &ignore, nullptr);
}

}  // namespace platform
