/*
 * Turns a text file into checked pairs of receiver position and time shift. ReadTextNumberLines
 * splits the lines into fields, and each line is then tested for its field count, its value ranges
 * and the room left. The pairs gather in a local list that replaces entries only after the last
 * line has passed, so a refused file leaves entries empty.
 */
#include "picking/alignment/time_shift_file.h"

#include <cmath>

#include "core/globals.h"
#include "picking/alignment/time_shift_dialogs.h"
#include "picking/common/text_number_lines.h"
#include "platform/text.h"

bool ReadTimeShiftFile(const std::string& path, int maxEntries, std::vector<CTimeShiftEntry>& entries,
                       std::string* error) {
  entries.clear();
  std::vector<CTextNumberLine> lines;
  if (!ReadTextNumberLines(path, 100000, lines, error)) return false;
  std::vector<CTimeShiftEntry> read;
  for (const CTextNumberLine& line : lines) {
    const std::string prefix = TextLinePrefix(path, line.number);
    if (line.fields.size() != 2) {
      if (error)
        *error = prefix + platform::Format(Tr("%d values; a time-shift line holds 2 (receiver position in m, time "
                                              "shift in ms) !",
                                              "値が %d 個あります。時間シフトの行は 2 個(受振点 m、シフト ms)です！"),
                                           static_cast<int>(line.fields.size()));
      return false;
    }
    // A receiver position (m) and a time shift (ms), each within its range.
    float v[2];
    if (!ReadLineField(path, line, 0, v[0], error, -2.0e7f, 2.0e7f) ||
        !ReadLineField(path, line, 1, v[1], error, -kMaxTimeShiftMs, kMaxTimeShiftMs))
      return false;
    // The test comes before the append, so exactly maxEntries pairs are accepted: with 48 allowed,
    // the 49th pair refuses the file.
    if (static_cast<int>(read.size()) >= maxEntries) {
      if (error)
        *error = prefix + platform::Format(Tr("more than %d time shifts (the number of traces memory holds) !",
                                              "時間シフトが %d 個(メモリのトレース数)を超えています！"),
                                           maxEntries);
      return false;
    }
    // The line number stays with the pair so that OnReadTimeShiftFile can still name the line when
    // no trace lies at its position.
    read.push_back({v[0], v[1], line.number});
  }
  entries = std::move(read);
  return true;
}
