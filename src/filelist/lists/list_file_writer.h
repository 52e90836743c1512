#pragma once
// Lists and tables are written to a temporary file beside the target and
// renamed over it when complete, so that a write that fails leaves the old
// file as it was.
#include <functional>
#include <string>

namespace platform {
class CFile;
}

// Writes the bytes to path; false with the reason in *error when it failed.
bool WriteListFile(const std::string& path, const std::string& bytes, std::string* error);
// The same with a writer that streams into the temporary file (it may throw
// platform::CFileException).
bool WriteListFileWith(const std::string& path, const std::function<void(platform::CFile&)>& write,
                       std::string* error);
