#pragma once
// Replacing a file safely (see platform::SafeFile): the writers of every
// format save through it, so that a save that fails part way leaves an
// existing file as it was.
#include "platform/files/safe_file.h"

class CSeg2SafeFile : public platform::SafeFile {};
