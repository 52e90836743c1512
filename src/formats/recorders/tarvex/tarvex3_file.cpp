/*
 * Turns the text of a three-channel recording into three rows of samples and settles whether they
 * join the traces in memory. ReadTarvex3Traces loads the text, lets ParseTarvex3 split it, asks
 * the user, and then checks the value count and the room. The trace store itself is not written
 * here: the caller gets the rows, the first index and a result code, and does the storing.
 */
#include "formats/recorders/tarvex/tarvex3_file.h"

#include <algorithm>
#include <optional>

#include "core/read_report.h"
#include "core/reader_text.h"
#include "core/store/trace_store.h"
#include "formats/seg2/seg2_commands.h"
#include "formats/text/text_imports_support.h"
#include "platform/text.h"
#include "platform/ui.h"

using namespace platform;

CKeyFileGeometry g_KeyFileGeometry;

namespace tarvex3 {

namespace {

constexpr std::size_t kLineLength = 499;
constexpr std::size_t kValues = kTarvex3Traces * kTarvex3Samples;

}  // namespace

// The "k" is looked for before the number is read. Text without a readable number gives 0 and not
// a refusal, as these fields only go to the log.
int Tarvex3Field(std::string_view line, std::size_t offset) {
  const std::string field = imports::FieldText(line, offset, 4);
  if (field.find('k') != std::string::npos) return 10000;
  return imports::FieldInt(field, 0, field.size()).value_or(0);
}

bool ParseTarvex3(std::string_view text, CTarvex3Data& out, imports::CLogFile& log, const std::string& path) {
  out = CTarvex3Data();
  imports::CTextScanner scan(text, path);
  std::string_view line;
  if (!scan.Line(line)) return false;
  line = line.substr(0, kLineLength);
  log.Printf("%s", std::string(line).c_str());
  for (int k = 0; k < 3; ++k) {
    out.numbers[k] = Tarvex3Field(line, 24 + 4 * static_cast<std::size_t>(k));
    log.Printf("%d \n", out.numbers[k]);
  }
  const std::optional<int> interval = imports::FieldInt(line, 41, 3);
  if (!interval) {
    // True only says that a first line was there, so the caller has to test refusal as well.
    out.refusal = RefusalMessage({{path, 1, {}}, imports::FieldText(line, 41, 3), platform::NumberForm<int>()});
    return true;
  }
  out.intervalUs = *interval;
  log.Printf("%d \n", out.intervalUs);

  // Each token is a whole number.
  out.values.reserve(kValues);
  int v = 0;
  while (scan.Int(v)) {
    // The test stands before the push: the 2971st number sets tooMany while values stays at 2970.
    if (out.values.size() == kValues) {
      out.tooMany = true;
      break;
    }
    out.values.push_back(static_cast<float>(v));
  }
  // The loop ends alike at the end of the text and at a bad token; Refused tells the two apart.
  if (scan.Refused()) out.refusal = RefusalMessage(scan.Refusal());
  return true;
}

}  // namespace tarvex3

namespace tarvex3 {

int ReadTarvex3Traces(const std::string& path, int start, std::vector<std::vector<float>>& out, float& intervalMs,
                      int& first, CReadReport& report) {
  std::string text;
  if (!imports::LoadFile(path, text)) {
    report.Refuse("error in opening file");
    return -1;
  }
  imports::CLogFile log("tarvex3.txt");
  CTarvex3Data data;
  if (!ParseTarvex3(text, data, log, path)) {
    report.Refuse("The Tarvex-3 file is empty.");
    return -1;
  }
  if (!data.refusal.empty()) {
    report.Refuse(data.refusal);
    return -1;
  }
  log.Close();

  // Asked after parsing, so an unreadable file is refused without a question, and before the room
  // check, as "New file" moves start to 0.
  if (start != 0) {
    CDlgOpenStatus dlg;
    dlg.m_iChoice = 1;
    if (dlg.DoModal() != IDOK) return -1;
    if (dlg.m_iChoice == 0) start = 0;
  }
  // The size stops at 2970 even for a longer file, hence the separate test of tooMany.
  if (data.values.size() != kValues || data.tooMany) {
    report.Refuse(Format("A Tarvex-3 file holds %d values; this one holds %s%d.", static_cast<int>(kValues),
                         data.tooMany ? "more than " : "", static_cast<int>(data.values.size())));
    return -1;
  }
  if (start < 0 || start + kTarvex3Traces > imports::MaxTraces() || kTarvex3Samples > imports::MaxSamples()) {
    report.Refuse(Format("The trace store has no room for three traces of %d samples behind trace %d.",
                         kTarvex3Samples, start));
    return -1;
  }
  out.assign(kTarvex3Traces, {});
  for (int t = 0; t < kTarvex3Traces; ++t) {
    // The traces begin at values 0, 990 and 1980; the count check above keeps these ranges inside
    // the vector.
    const auto from = data.values.begin() + static_cast<std::ptrdiff_t>(t) * kTarvex3Samples;
    out[t].assign(from, from + kTarvex3Samples);
  }
  intervalMs = data.intervalUs / 1000.0f;
  first = start;
  return start > 0 ? 1 : 0;
}

}  // namespace tarvex3
