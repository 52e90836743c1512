#pragma once
// Replacing a file safely: the new contents are written to a temporary file
// in the same folder, flushed to disk and then renamed over the target, so
// that a save that fails part way leaves an existing file as it was. The
// new file gets the permissions of the file it replaces, or those the
// user's umask gives a new file.
#include <string>

#include "platform/file.h"

class CSeg2SafeFile {
 public:
  CSeg2SafeFile() = default;
  ~CSeg2SafeFile();
  CSeg2SafeFile(const CSeg2SafeFile&) = delete;
  CSeg2SafeFile& operator=(const CSeg2SafeFile&) = delete;

  // Creates the temporary file beside path and opens it for writing.
  bool Begin(const std::string& path, std::string* error);
  platform::CFile& File() { return m_file; }
  // Flushes, closes and renames the temporary file over the target.
  bool Commit(std::string* error);
  // Closes and removes the temporary file (also done by the destructor
  // when Commit did not run).
  void Abandon();

 private:
  platform::CFile m_file;
  std::string m_target;
  std::string m_temporary;
  int m_mode = -1;  // permissions of the file being replaced
};
