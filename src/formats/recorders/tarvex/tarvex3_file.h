#pragma once
// Text files of the partner maker's three-channel Tarvex-3 recorder. Line 1
// (up to 499 characters) holds three four-character numbers at positions
// 24, 28 and 32 ("k" in a field means 10000) and the sampling interval in
// microseconds, three characters at 41; then 2970 whitespace-separated
// integers: 990 samples of each of the three traces in turn.
//
// Also the key-file geometry that the Tarvex-3 open command shares with the
// key-file commands, and the dialog that asks for it.
#include <string>
#include <string_view>
#include <vector>

#include "formats/common/dlg_key_make.h"
#include "platform/dialog.h"

class CReadReport;

inline constexpr int kTarvex3Traces = 3;
inline constexpr int kTarvex3Samples = 990;

namespace imports {
class CLogFile;
}

namespace tarvex3 {

struct CTarvex3Data {
  int numbers[3] = {0, 0, 0};  // the three fields of line 1 (logged only)
  int intervalUs = 0;
  std::vector<float> values;   // the integers after line 1, in order
  bool tooMany = false;        // more than 2970 values
  std::string refusal;         // a value or the interval that is no whole number, named
};

// Reads line 1 and the values (at most 2970 are kept; tooMany tells of
// more), logging line 1 and its numbers. False when the text has no line.
// A value, or the interval, that is not a whole number is named in
// `refusal` (the values after it are not read). `path` names the file.
bool ParseTarvex3(std::string_view text, CTarvex3Data& out, imports::CLogFile& log,
                  const std::string& path = std::string());
// A four-character field of line 1: its decimal number, 10000 when it
// contains "k".
int Tarvex3Field(std::string_view line, std::size_t offset);

// Reads the file's three traces into `out` and the first index they go to
// (after the question "Append to present data" when start is not 0, whose
// "New file" makes start 0). Returns 1 when the traces are to be appended,
// 0 when they start a new set, -1 on failure (file not read, question not
// confirmed, not exactly 2970 values, or no room for three traces of 990
// samples), with the reason in the report. The interval is in ms. Writes
// the log "tarvex3.txt" among the program's logs.
int ReadTarvex3Traces(const std::string& path, int start, std::vector<std::vector<float>>& out, float& intervalMs,
                      int& first, CReadReport& report);

}  // namespace tarvex3

// The key-file geometry kept between commands (metres).
struct CKeyFileGeometry {
  float fSourcePosition = 0.0f;
  float fFirstReceiver = 0.0f;
  float fReceiverInterval = 1.0f;
};
extern CKeyFileGeometry g_KeyFileGeometry;
