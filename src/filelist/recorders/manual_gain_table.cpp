/*
 * Loads the hand-set gains from a text file and multiplies traces by them. The reader goes line by
 * line and either fills the table in file order or, at the first bad entry, gives back an empty
 * table with a refusal text. The apply step scans that table for each trace and scales the samples
 * in place, so running it twice applies the factors twice. An empty table leaves the traces as
 * they are.
 */
#include "filelist/recorders/manual_gain_table.h"

#include <cctype>
#include <string_view>

#include "core/header.h"
#include "core/reader_text.h"
#include "platform/files/file.h"
#include "platform/number_scanner.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"

CManualGainTable ReadManualGainTable(const std::string& folder) {
  CManualGainTable table;
  const std::string path = platform::JoinPath(folder, CManualGainTable::kFileName);
  std::string text;
  if (!platform::FileExists(path) || !platform::ReadWholeFile(path, text)) return table;
  platform::CNumberScanner lines(text, path);
  std::string_view line;
  for (int number = 1; lines.Line(line); ++number) {
    platform::CNumberScanner fields(line, path, number);
    std::string_view first;
    // A line that does not begin with a number is a title or a note.
    if (!fields.Word(first) || !(std::isdigit(static_cast<unsigned char>(first[0])) || first[0] == '-' ||
                                 first[0] == '+' || first[0] == '.'))
      continue;
    // A second scanner over the same line, because testing the first word has already consumed it
    // from the other one.
    platform::CNumberScanner entry(line, path, number);
    int recorder = 0;
    float factor = 0.0f;
    if (!entry.Int(recorder) || !entry.Float(factor)) {
      // A read that failed without recording a refusal gets one here, since the message below is
      // built from it.
      if (!entry.Refused()) entry.RefuseNext(platform::NumberForm<float>());
      table = CManualGainTable();
      table.refusal = RefusalMessage(entry.Refusal());
      return table;
    }
    // Tested before storing: entry 256 goes to index 255, and entry 257 drops the whole table.
    if (table.count == CManualGainTable::kMaxEntries) {
      table = CManualGainTable();
      table.refusal = platform::Format("%s holds more than the %d gain entries the program keeps: no gain is set.",
                                       path.c_str(), CManualGainTable::kMaxEntries);
      return table;
    }
    table.recorders[table.count] = recorder;
    table.factors[table.count] = factor;
    ++table.count;
  }
  return table;
}

int ApplyManualGains(const CManualGainTable& table, int n, float** rows, const CHeader* headers, int message) {
  int changed = 0;
  for (int i = 0; i < n; ++i) {
    for (int e = 0; e < table.count; ++e) {
      // The search goes on after a match, so a recorder listed twice with 2 and 3 has its samples
      // multiplied by 6 and counts as two changes.
      if (table.recorders[e] != headers[i].i_recorded_channel) continue;
      float* row = rows[i];
      const float factor = table.factors[e];
      for (int k = 0; k < headers[i].i_samples; ++k) row[k] *= factor;
      ++changed;
    }
  }
  if (changed > 0 && message == 1)
    platform::AfxMessageBox(platform::Format("Gain of %d traces were manualy changed.", changed));
  return changed;
}
