#pragma once
// The binary file object the readers and writers work on: Read returns short
// counts at the end of the file, Write throws on failure. Writes are
// buffered: a failure the system reports late (a full disk) throws from the
// next Write, Seek, Flush or Close. CFileException carries the path and the
// reason. New files get mode 0666 less the user's umask.
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace platform {

class CFileException : public std::runtime_error {
 public:
  CFileException(const std::string& path, const std::string& reason)
      : std::runtime_error(path + ": " + reason), m_strFileName(path), m_strReason(reason) {}
  std::string m_strFileName;
  std::string m_strReason;
};

class CFile {
 public:
  enum OpenFlags : unsigned {
    modeRead = 0x0,
    modeWrite = 0x1,
    modeReadWrite = 0x2,
    modeCreate = 0x1000,     // create, truncating an existing file
    modeNoTruncate = 0x2000, // with modeCreate: keep an existing file
  };
  enum SeekPosition { begin = SEEK_SET, current = SEEK_CUR, end = SEEK_END };

  CFile() = default;
  ~CFile();
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;

  // Returns false (and fills *error when given) when the file cannot be opened.
  bool Open(const std::string& path, unsigned flags, std::string* error = nullptr);
  // Throws CFileException when buffered writes cannot be completed.
  void Close();
  bool IsOpen() const { return m_fp != nullptr; }

  // Returns the number of bytes read (short at the end of the file).
  std::size_t Read(void* buffer, std::size_t count);
  // Throws CFileException when not all bytes can be written.
  void Write(const void* buffer, std::size_t count);
  // Throws CFileException on failure; returns the new position.
  std::int64_t Seek(std::int64_t offset, SeekPosition from);
  std::int64_t GetPosition() const;
  std::int64_t GetLength() const;
  void Flush();

  const std::string& GetFilePath() const { return m_path; }
  std::FILE* Stream() const { return m_fp; }

 private:
  enum class LastOp { None, Read, Write };
  void Switch(LastOp op);
  std::FILE* m_fp = nullptr;
  std::string m_path;
  mutable LastOp m_lastOp = LastOp::None;
  bool m_writable = false;
};

// Opens a regular file as a C stream for reading ("rb" or "r"): nullptr when
// it cannot be opened or is not a regular file (a FIFO or a device would
// block the program), with errno set and, when error is given, the path and
// the reason in *error ("Is a directory", "not a regular file", ...).
std::FILE* OpenStreamForReading(const std::string& path, const char* mode = "rb", std::string* error = nullptr);

// Reads a whole file into memory; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& contents, std::string* error = nullptr);

}  // namespace platform
