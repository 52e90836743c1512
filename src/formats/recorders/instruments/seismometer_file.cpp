/*
 * Reads two kinds of instrument text into traces and headers. The seismometer reader takes the
 * sampling frequency from the first line, gathers whole counts in a scratch vector, removes mean
 * and trend there and only then writes the caller's row and header. The laser doppler reader walks
 * the text strictly token by token through the header rows and then the sample rows, gathering
 * columns in scratch traces. Both write to the caller's memory only after their last refusal, so a
 * refused file leaves earlier data as it was.
 */
#include "formats/recorders/instruments/seismometer_file.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "core/header.h"
#include "core/read_report.h"
#include "core/reader_text.h"
#include "formats/seg2/seg2_file.h"
#include "formats/text/text_imports_support.h"
#include "platform/paths.h"
#include "platform/text.h"

using namespace platform;

namespace {

// Characters of the first line that are scanned; a longer line is cut there, and what follows is
// ignored.
constexpr std::size_t kFirstLineLength = 1023;
// Values taken from one line at most: of a line with 15 counts the last two are not read.
constexpr int kValuesPerLine = 13;

}  // namespace

// Searches the file name without its folders, so a folder named "x.SHZ" has no influence. The text
// may stand anywhere in the name: "a.SHN.txt" gives 2. Case counts as listed, so ".Shn" gives 0.
int SeismometerComponentFromName(const std::string& path) {
  const std::string name = FileNameOf(path);
  struct Rule {
    const char* text;
    int component;
  };
  // Tried from the top, the first match winning: a name with both ".SHN" and ".SHE" gives 1.
  static constexpr Rule kRules[] = {{".SHE", 1}, {".she", 1}, {".SLE", 1}, {".shl", 1},
                                    {".SHN", 2}, {".shn", 2}, {".SLN", 2}, {".sln", 2},
                                    {".SHZ", 3}, {".shz", 3}, {".SLZ", 3}, {".slz", 3}};
  for (const Rule& r : kRules)
    if (name.find(r.text) != std::string::npos) return r.component;
  return 0;
}

// Works in three stages: first line, counts, then correction and copying. Results of -1 come from
// the first stage and 0 from the later ones, so a caller can tell a bad start from a file without
// usable samples.
int ReadSeismometerTextFile(const std::string& path, CHeader& header, float* row, int maxSamples, CReadReport& report) {
  std::string text;
  if (!imports::LoadFile(path, text)) return -1;
  imports::CTextScanner lines(text, path);
  std::string_view first;
  if (!lines.Line(first)) return -1;
  // The view is only shortened, not copied, so text must outlive it.
  first = first.substr(0, kFirstLineLength);

  // A number, a word, five numbers and two values: the last is the
  // sampling frequency (Hz).
  imports::CTextScanner scan(first, path);
  int iv = 0;
  std::string_view word;
  double value = 0.0, frequency = 0.0;
  bool ok = scan.Int(iv) && scan.Word(word);
  for (int k = 0; ok && k < 5; ++k) ok = scan.Int(iv);
  // The lower bound keeps 0 and negative frequencies out of the division below. A frequency of 500
  // Hz becomes an interval of 2000 microseconds.
  ok = ok && scan.Double(value) && scan.Number(frequency, 1e-12, 1e12);
  if (!ok) {
    report.Refuse(scan.Refused() ? RefusalMessage(scan.Refusal())
                                 : std::string("The first line of the seismometer file gives no sampling frequency above 0."));
    return -1;
  }
  // The interval (microseconds) must be a number a header holds.
  const float interval = static_cast<float>(1.0 / frequency * 1000000.0);
  if (!std::isfinite(interval)) {
    report.Refuse("The sampling frequency of the seismometer file is too small: its interval cannot be held.");
    return -1;
  }

  // Lines of up to ten whole counts; a token that is not one refuses the
  // file, naming its line.
  std::vector<float> samples;
  std::string_view line;
  // A negative maxSamples becomes 0 before the cast; cast directly it would turn into a huge
  // limit.
  const std::size_t limit = static_cast<std::size_t>(std::max(maxSamples, 0));
  // The first line is already consumed, so the loop's first line is number 2 in a refusal.
  int lineNumber = 1;
  bool cut = false;
  while (lines.Line(line)) {
    ++lineNumber;
    imports::CTextScanner values(line, path, lineNumber);
    int v = 0;
    // Ends at the thirteenth value, at the end of the line or at a bad token; Refused() below
    // tells the last case from the others.
    for (int k = 0; k < kValuesPerLine && values.Int(v); ++k) {
      if (samples.size() < limit)
        samples.push_back(static_cast<float>(v));
      else
        cut = true;
    }
    // Tested before the cut, so a bad token met on the very line that passes the limit still
    // refuses the file. Lines after that one are not looked at.
    if (values.Refused()) {
      report.Refuse(RefusalMessage(values.Refusal()));
      return 0;
    }
    if (cut) break;
  }
  if (samples.empty() || !row) return 0;
  // Reading stopped at the cut, so the file's true total is unknown; limit + 1 is the least it can
  // hold.
  if (cut) imports::ShowSamplesCut(report, static_cast<int>(limit) + 1, static_cast<int>(limit));

  const int count = static_cast<int>(samples.size());
  CSeg2File::RemoveMean(samples.data(), count);
  CSeg2File::RemoveLinearTrend(samples.data(), count);
  std::copy(samples.begin(), samples.end(), row);
  header.i_samples = count;
  header.f_sampling = interval;
  // A name that tells no component gives 0, and the header keeps the component it had.
  if (const int component = SeismometerComponentFromName(path)) header.i_component = component;
  return count;
}

// Expects a word, the counts n and m, seven words, seven rows of n numbers that are skipped, then
// rows of intervals, delays, skipped integers and sample counts. Each of these rows starts with a
// word. Sample rows follow, each a number and then n values. Line breaks play no part, so one
// token too many or too few shifts everything after it.
int ReadLaserDopplerText(const std::string& text, float** rows, CHeader* headers, int maxTraces, int maxSamples,
                         const std::string& path, CReadReport& report) {
  if (!rows || !headers || maxTraces < 1 || maxSamples < 1) return 0;
  imports::CTextScanner scan(text, path);
  // Serves both ways a scan can stop: a bad token is reported with its own message, while text
  // that merely ends gets the general one.
  auto refuse = [&] {
    report.Refuse(scan.Refused() ? RefusalMessage(scan.Refusal())
                                 : std::string("The header of the laser doppler file is incomplete."));
    return 0;
  };
  std::string_view word;
  int n = 0, m = 0;
  if (!scan.Word(word) || !scan.Int(n) || !scan.Int(m)) return refuse();
  // Every channel needs a value in each header row: a count beyond the
  // file's size cannot be right.
  if (n < 1 || static_cast<std::size_t>(n) > text.size() || m < 0) return refuse();
  for (int k = 0; k < 7; ++k)
    if (!scan.Word(word)) return refuse();
  double d = 0.0;
  for (int r = 0; r < 7; ++r) {
    if (!scan.Word(word)) return refuse();
    for (int c = 0; c < n; ++c)
      if (!scan.Double(d)) return refuse();
  }
  // Sized by n, not by the capacity, because the header rows must be read over all channels; the
  // test of n against the text size bounds this allocation.
  std::vector<double> interval(static_cast<std::size_t>(n)), delay(static_cast<std::size_t>(n));
  std::vector<int> counts(static_cast<std::size_t>(n));
  if (!scan.Word(word)) return refuse();
  for (int c = 0; c < n; ++c)
    if (!scan.Double(interval[c])) return refuse();
  if (!scan.Word(word)) return refuse();
  for (int c = 0; c < n; ++c)
    if (!scan.Double(delay[c])) return refuse();
  int iv = 0;
  if (!scan.Word(word)) return refuse();
  for (int c = 0; c < n; ++c)
    if (!scan.Int(iv)) return refuse();
  if (!scan.Word(word)) return refuse();
  for (int c = 0; c < n; ++c)
    if (!scan.Int(counts[c])) return refuse();

  const int nStore = std::min(n, maxTraces);
  const int rowsWanted = std::min(m, maxSamples);
  // Samples are gathered here so that a refusal further down cannot leave the caller's rows half
  // replaced.
  imports::CScratchTraces traces;
  traces.rows.resize(static_cast<std::size_t>(nStore));
  int read = 0;
  for (; read < rowsWanted; ++read) {
    double number = 0.0;
    // The number that leads each row is read to keep the scan in step and then dropped. Running
    // out of text here means the previous row was the last complete one.
    if (!scan.Double(number)) break;
    bool complete = true;
    for (int c = 0; c < n; ++c) {
      if (!scan.Double(d)) {
        complete = false;
        break;
      }
      // Channels beyond the capacity are still scanned, since the values lie row by row: with 6
      // channels and room for 4, the last two of each row are read and dropped.
      if (c < nStore) traces.rows[c].push_back(static_cast<float>(-d));
    }
    // If the text ends after two of three values in the row with read = 5, the first two channels
    // hold 6 samples and the third 5; all are brought back to 5.
    if (!complete) {
      // A row cut by the end of the file: its values are not kept.
      for (auto& r : traces.rows)
        if (static_cast<int>(r.size()) > read) r.resize(static_cast<std::size_t>(read));
      break;
    }
  }
  // A value that is not a number refuses the file; rows fewer than the
  // header's are said.
  if (scan.Refused()) return refuse();
  // Compared with rowsWanted, not m: a header of 1000 rows with room for 800 is no short file once
  // 800 are read, and gets only the capacity message further down.
  if (read >= 1 && read < rowsWanted)
    report.Say(Format("The laser doppler file holds %d of the %d sample rows its header gives: the %d are read.",
                         read, m, read));
  if (read < 1) {
    report.Refuse("The laser doppler file holds no sample rows.");
    return 0;
  }
  if (n > maxTraces) imports::ShowTracesCut(report, n, maxTraces);
  if (m > maxSamples) imports::ShowSamplesCut(report, m, maxSamples);

  // Must come after the last refusal and before the first write to rows and headers.
  imports::SnapshotBeforeReplacing();
  traces.StoreInto(rows, 0);
  // Here read is at least 1, so the bounds of the clamp are in order: a channel count of 1200 with
  // 1000 rows read becomes 1000, a negative one 0.
  for (int c = 0; c < nStore; ++c) {
    CHeader& h = headers[c];
    h.f_sampling = static_cast<float>(interval[c] * 1000.0001);
    h.f_delay = static_cast<float>(delay[c]);
    // Samples beyond the rows read would be those of earlier data.
    h.i_samples = std::clamp(counts[c], 0, read);
  }
  return nStore;
}

int ReadLaserDopplerFile(float** rows, CHeader* headers, CReadReport& report, std::string* chosen) {
  const std::string path = imports::AskOpenPath("laser doppler file(*.*)", "*.*");
  // Set before the file is loaded, so the caller has the path even when the result is 0.
  if (chosen) *chosen = path;
  std::string text;
  if (!imports::LoadFile(path, text)) {
    report.Refuse("error in opening file");
    return 0;
  }
  return ReadLaserDopplerText(text, rows, headers, imports::MaxTraces(), imports::MaxSamples(), path, report);
}
