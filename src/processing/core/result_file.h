#pragma once
// Fixed-name result and log files of the analyses ("EventDetection.txt",
// "Q_value.txt", "notch_lsm.txt", ...). They go into the data folder the
// user chose (the folder of the data file read last), or the program's
// current folder while no data file was read; never beside the program.
// A file that cannot be opened or written is reported once, when it is
// closed, and the analysis goes on without it. A file opened for writing
// ("w") replaces the one before it when it is closed (through a temporary
// file); one opened for appending ("a") is the old file's text followed by
// what was printed, put in place the same way.
#include <cstdio>
#include <memory>
#include <string>

namespace platform {
class SafeStream;
}

// The path of a fixed-name output in the data folder.
std::string ResultFilePath(const std::string& name);
// Replaces the named output with `contents` through a temporary file and a
// rename; when that fails, shows "Could not write <path>" and returns false.
bool WriteResultFile(const std::string& name, const std::string& contents);

class CResultFile {
 public:
  // Opens the named file in the data folder with the fopen mode ("w", "a").
  CResultFile(const std::string& name, const char* mode);
  // Closes without a message (use Close() to have failures reported).
  ~CResultFile();
  CResultFile(const CResultFile&) = delete;
  CResultFile& operator=(const CResultFile&) = delete;

  bool IsOpen() const { return m_fp != nullptr; }
  // The stream, or nullptr when the file could not be opened.
  std::FILE* fp() const { return m_fp; }
  const std::string& Path() const { return m_path; }
  // printf into the file; nothing when it is not open.
  void Print(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // Closes the file; when it could not be opened or a write failed, shows
  // "Could not write <path>" and returns false.
  bool Close();

 private:
  std::string m_path;
  std::unique_ptr<platform::SafeStream> m_replacement;  // the file written, for "w"
  std::FILE* m_fp = nullptr;
  bool m_bFailed = false;
  bool m_bClosed = false;
};
