#pragma once
// Helpers shared by the readers of the older recorders, the memory
// recorders, the data loggers and the text and binary imports:
//  - a scanner over a file's text that reads its numbers token by token
//    through the one number reader;
//  - traces read into scratch first, so that a refused or damaged file
//    leaves the traces in memory as they were;
//  - the file dialog with one filter label, the fixed-name logs in the
//    current folder and the capacity of the trace store.
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/text/text_formats_scan.h"
#include "platform/number_scanner.h"
#include "platform/files/safe_file.h"

class CHeader;
class CReadReport;

namespace imports {

// Numbers and words of a text, each number a whole token read by the one
// number reader; a token that is no number is refused with its line
// (platform/number_scanner.h).
using CTextScanner = platform::CNumberScanner;

inline bool IsSpace(char c) { return IsTextSpace(c); }

// The number a fixed-width text field holds: the whole field (blanks around
// it aside; cut at its width and at the first NUL) a whole number or a
// finite number (within [lowest, highest]); nullopt when it holds anything
// else.
std::optional<int> FieldInt(std::string_view bytes, std::size_t offset, std::size_t width);
std::optional<double> FieldDouble(std::string_view bytes, std::size_t offset, std::size_t width,
                                  double lowest = std::numeric_limits<double>::lowest(),
                                  double highest = std::numeric_limits<double>::max());
// "The header's <field> (bytes a to b) holds "<text>", not <form>.": the
// message of a field that does not hold its number.
std::string FieldRefusal(std::string_view bytes, std::size_t offset, std::size_t width, const char* field,
                         const platform::CNumberForm& form);
// The field as text, cut at its width and at the first NUL.
std::string FieldText(std::string_view bytes, std::size_t offset, std::size_t width);

// Traces held in scratch until the file has been read.
struct CScratchTraces {
  std::vector<std::vector<float>> rows;
  int Count() const { return static_cast<int>(rows.size()); }
  // Copies every row into rows[first + i] (row i's own length).
  void StoreInto(float** target, int first) const;
  // The record check of the trace store (core/record_values.h) on these
  // rows, read from path with `samples` samples every intervalMs: false,
  // with the message that names the value as the report's refusal, when
  // they may not enter.
  bool Admit(const std::string& path, int samples, float intervalMs, CReadReport& report) const;
};

// Capacity of the trace store (0 when it is not allocated).
int MaxTraces();
int MaxSamples();

// The text " The file holds %d traces; the trace store holds %d: the first %d
// are read." and its twins for samples, said when a file is cut at the
// capacity.
void ShowTracesCut(CReadReport& report, int inFile, int capacity);
void ShowSamplesCut(CReadReport& report, int inFile, int capacity);
// "... is larger than the capacity of the trace store": the refusal of a
// file that cannot be read in part. Returns false.
bool RefuseTooManySamples(CReadReport& report, int samples, int capacity);

// Open and save dialogs with a single filter: "label|pattern||"; the path,
// or "" when the dialog was cancelled.
std::string AskOpenPath(const std::string& label, const std::string& initialName, const std::string& pattern = "*.*");
std::string AskSavePath(const std::string& label, const std::string& initialName, const std::string& pattern = "*.*");

// The whole file; false when it cannot be opened or read.
bool LoadFile(const std::string& path, std::string& bytes);

// The undo snapshot of a command that replaces the traces in memory: taken
// just before its reader stores what it read, when traces are there. The
// traces it stores are those of the file: not modified.
void SnapshotBeforeReplacing();

// A diagnostic log with a fixed name among the program's logs. When the file
// cannot be created nothing is written; the log replaces the one before it
// when it is closed.
class CLogFile {
 public:
  CLogFile() = default;
  explicit CLogFile(const std::string& name) { Open(name); }
  ~CLogFile();
  CLogFile(const CLogFile&) = delete;
  CLogFile& operator=(const CLogFile&) = delete;

  bool Open(const std::string& name);
  void Close();
  bool IsOpen() const { return static_cast<bool>(m_file); }
  void Printf(const char* fmt, ...) __attribute__((format(printf, 2, 3)));

 private:
  platform::SafeStream m_file;
};

}  // namespace imports
