#pragma once
// Replacing a file safely: the new contents are written to a temporary file
// in the same folder, flushed to disk and then renamed over the target, so
// that a save that fails part way leaves an existing file as it was and a
// reader never sees half a file. The temporary file is created with the
// final permissions (those of the file it replaces, or those the user's
// umask gives a new file), so a private file is never readable by others.
// A symbolic link is followed: the file it points to is replaced (or
// created), the link stays. A file nobody may write is refused.
#include <string>

#include "platform/file.h"

namespace platform {

class SafeFile {
 public:
  SafeFile() = default;
  ~SafeFile();
  SafeFile(const SafeFile&) = delete;
  SafeFile& operator=(const SafeFile&) = delete;

  // Creates the temporary file beside path and opens it for writing. False
  // with the reason when the target cannot be replaced.
  bool Begin(const std::string& path, std::string* error);
  CFile& File() { return m_file; }
  // Flushes, closes and renames the temporary file over the target.
  bool Commit(std::string* error);
  // Closes and removes the temporary file (also done by the destructor
  // when Commit did not run).
  void Abandon();

  // The file that will be replaced (the target of a link) and the
  // temporary file being written (empty when none).
  const std::string& Target() const { return m_target; }
  const std::string& TemporaryPath() const { return m_temporary; }

 private:
  CFile m_file;
  std::string m_target;
  std::string m_temporary;
};

// Replaces the file at path with `contents` through a SafeFile.
bool WriteFileAtomically(const std::string& path, const std::string& contents, std::string* error);

}  // namespace platform
