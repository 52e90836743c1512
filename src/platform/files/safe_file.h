#pragma once
// Replacing a file safely: the new contents are written to a temporary file
// in the same folder, flushed to disk and then renamed over the target, so
// that a save that fails part way leaves an existing file as it was and a
// reader never sees half a file. The temporary file is created with the
// final permissions (those of the file it replaces, or those the user's
// umask gives a new file), so a private file is never readable by others.
// A symbolic link is followed: the file it points to is replaced (or
// created), the link stays. A file nobody may write is refused, and so is
// a file that a run of the output gate protects (platform/files/output_gate.h);
// a temporary file of such a run is written in place. A file that is there
// is replaced only through the gate's door (platform::MayReplace: a run's
// temporary, the program's logs and caches, or a file named in a save
// dialog); a new file never replaces one that appeared meanwhile.
#include <string>

#include "platform/files/file.h"

namespace platform {

class SafeFile {
 public:
  SafeFile() = default;
  ~SafeFile();
  SafeFile(const SafeFile&) = delete;
  SafeFile& operator=(const SafeFile&) = delete;

  // Creates the temporary file beside path and opens it for writing. False
  // with the reason when the target cannot be replaced. Without `durable`
  // (a log, which a crash may lose) the file is not flushed to disk before
  // the rename: a reader still never sees half a file.
  bool Begin(const std::string& path, std::string* error, bool durable = true);
  CFile& File() { return m_file; }
  // The temporary file as a C stream, for writers that print into it.
  std::FILE* Stream() { return m_file.Stream(); }
  // Flushes, closes and renames the temporary file over the target (false,
  // the target untouched, when any write to the file or to its stream
  // failed).
  bool Commit(std::string* error);
  // Closes and removes the temporary file (also done by the destructor
  // when Commit did not run).
  void Abandon();

  // The file that will be replaced (the target of a link) and the
  // temporary file being written (empty when none).
  const std::string& Target() const { return m_target; }
  const std::string& TemporaryPath() const { return m_direct ? m_target : m_temporary; }

 private:
  CFile m_file;
  std::string m_target;
  std::string m_temporary;
  bool m_durable = true;
  bool m_direct = false;  // writing a temporary file of an output run in place
  bool m_new = false;     // no file was there: none is replaced at Commit
};

// A SafeFile for the writers that print into a C stream until the end of a
// scope (results and logs): get() is the stream, null when the file cannot
// be replaced; Commit (or the destructor) puts what was printed in place of
// the file, unless a write failed. A program that ends part way leaves the
// file before it as it was.
class SafeStream {
 public:
  SafeStream() = default;
  explicit SafeStream(const std::string& path) { Open(path); }
  ~SafeStream() { Commit(); }
  SafeStream(const SafeStream&) = delete;
  SafeStream& operator=(const SafeStream&) = delete;

  // Begins the file at path (what an earlier Open printed is put in place
  // first); false when it cannot be replaced. `durable` as SafeFile::Begin.
  bool Open(const std::string& path, bool durable = true) {
    Commit();
    if (m_file.Begin(path, nullptr, durable)) m_fp = m_file.Stream();
    return m_fp != nullptr;
  }
  std::FILE* get() const { return m_fp; }
  explicit operator bool() const { return m_fp != nullptr; }
  // False when nothing was begun or the file could not be put in place.
  bool Commit() {
    if (!m_fp) return false;
    m_fp = nullptr;
    return m_file.Commit(nullptr);
  }
  // Drops what was printed: the file before stays as it was.
  void Abandon() {
    m_fp = nullptr;
    m_file.Abandon();
  }

 private:
  SafeFile m_file;
  std::FILE* m_fp = nullptr;
};

// Replaces the file at path with `contents` through a SafeFile.
bool WriteFileAtomically(const std::string& path, const std::string& contents, std::string* error);

// Appends `text` to the log at path (made when missing), in one write:
// false when it cannot be written. A file that a run of the output gate
// protects is not written to.
bool AppendToFile(const std::string& path, const std::string& text);

}  // namespace platform
