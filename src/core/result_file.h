#pragma once
// Files of fixed names that commands write ("energy.txt", "Q_value.txt",
// "fk1d.txt", ...): the one place that decides where each goes.
//
// - A diagnostic log of the program (what a command did, step by step:
//   "notch_lsm.txt", "automatic.txt", "CCA_Calculation.txt") goes among
//   the program's logs (platform::LogPath), never into the user's folders.
// - A result the user asked for ("energy.txt", "Q_value.txt") goes into
//   the user's folder (the folder of the file shown, or the folder the
//   command names) through a run of the output gate (CResultFile, WriteResultFile): it
//   never replaces a file (one of the list, one chosen as input, or one
//   that was there before the command): a taken name gives the next free
//   one ("energy_1.txt"), said in a message, and Path() names the file
//   written. It is put in place when closed, and nothing is written when
//   the command abandons it (Cancel) or a write failed.
// - An exchange file that a peer program reads by its fixed name
//   ("fkspectrum2d.dat" for the 2-D display program) keeps the name: it
//   replaces the one written before, but never a file of the list or one
//   chosen as input (that one keeps, and the exchange file takes the next
//   free name, said in a message).
// A result opened for appending ("a") is the earlier file's text followed
// by what was printed, put in place the same way (it adds to the file of
// that name unless the list names it or it was chosen as input).
//
// scripts/check-file-writes.sh refuses a fixed-name file written any other
// way.
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class OutputRun;
class SafeStream;
}  // namespace platform

// The results that name no folder go into the folder of the file shown
// (ResultFolderOfShownFile, core/result_folder.h); never beside the program.

class CResultFile {
 public:
  // Log: among the program's logs (the folder given is not used), replacing
  // the earlier log of that name.
  enum class Kind { Result, Exchange, Log };
  // The named result in the data folder, or in folder (a log among the
  // program's logs), opened with the fopen mode ("w", "a").
  CResultFile(const std::string& name, const char* mode);
  CResultFile(const std::string& folder, const std::string& name, const char* mode, Kind kind = Kind::Result);
  // Puts what was printed in place (without a message on a failure; use
  // Close() to have failures reported).
  ~CResultFile();
  CResultFile(const CResultFile&) = delete;
  CResultFile& operator=(const CResultFile&) = delete;

  bool IsOpen() const { return m_fp != nullptr; }
  explicit operator bool() const { return IsOpen(); }
  // The stream, or nullptr when the file could not be opened.
  std::FILE* fp() const { return m_fp; }
  std::FILE* get() const { return m_fp; }
  // The file written: after Close, the name the gate chose.
  const std::string& Path() const { return m_path; }
  // printf into the file; nothing when it is not open.
  void Print(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // Puts the file in place; when it could not be opened or a write failed,
  // shows "Could not write <path>" and returns false (nothing is written
  // then). A file that took another name is named in a message.
  bool Close();
  // Writes nothing (the command was cancelled).
  void Abandon();

  // A result written whole by `write` (given the temporary path; true when
  // it wrote it): the path it was put in place under, or empty after
  // "Could not write <path>".
  static std::string WriteWith(const std::string& folder, const std::string& name,
                               const std::function<bool(const std::string& temporaryPath)>& write,
                               Kind kind = Kind::Result);

 private:
  bool Commit(bool report);
  std::string m_path;
  std::unique_ptr<platform::OutputRun> m_run;      // none for a log
  std::unique_ptr<platform::SafeStream> m_stream;  // on the run's temporary file, or the log
  std::FILE* m_fp = nullptr;
  bool m_bFailed = false;
  bool m_bClosed = false;
};

// A result of `contents` in the data folder, or in folder: true when it
// was written (else after "Could not write <path>").
bool WriteResultFile(const std::string& name, const std::string& contents);
bool WriteResultFile(const std::string& folder, const std::string& name, const std::string& contents,
                     CResultFile::Kind kind = CResultFile::Kind::Result);

// Results of one command written together into folder (the data folder when
// empty): put in place in one run, so that none is written when one cannot
// be ("Could not write <path>" then), and without a message of their own:
// the command names every file written, and its folder, in its one message
// (WrittenResultsText).
struct CResultText {
  std::string name;      // the name asked for ("Q_value.txt")
  std::string contents;
};
// The paths the results were put in place under, in the order given; empty
// when nothing was written.
std::vector<std::string> WriteResultFiles(const std::string& folder, const std::vector<CResultText>& results);
// The lines of the command's message about the results written to paths:
// each label (a format with one %s) with the name of its file, the folder,
// and the names asked for whose files were there (they are kept).
std::string WrittenResultsText(const std::vector<std::string>& labels, const std::vector<CResultText>& results,
                               const std::vector<std::string>& paths);
