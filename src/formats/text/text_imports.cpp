/*
 * Turns the contents of several simple waveform formats, text or binary words, into scratch rows
 * of float samples, and sets up two small input dialogs. The inner readers fill rows and tell by a
 * flag or a count how far they got; the file-level readers around them turn a refused token or an
 * empty result into the report's refusal, and cuts into messages. A text scanner keeps its refused
 * state after the inner call, so it is tested before the counts are used. For Dornay's files the
 * counts must be read first, from the same scanner that then gives the values.
 */
#include "formats/text/text_imports.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

#include "core/read_report.h"
#include "core/reader_text.h"
#include "platform/text.h"
#include "platform/ui.h"

using namespace platform;
using imports::CScratchTraces;
using imports::CTextScanner;

CDlgTextIn::CDlgTextIn() : CDialog(IDD, "Read text-format file") {
  // Only the sample count is given limits; the sampling time is bound without any.
  BindEdit(IDC_SAMPLES, "# of samples", m_nSamples, 1, 5000000);
  BindEdit(IDC_SAMPLING_TIME, "Sampling time", m_fSamplingTime);
  AddControl(IDC_SAMPLING_TIME_UNIT, ControlKind::Static, "msec");
  AddControl(IDOK, ControlKind::Button, "OK");
  AddControl(IDCANCEL, ControlKind::Button, "Cancel");
}

CDlgReceiverLocation::CDlgReceiverLocation() : CDialog(IDD, "Receiver location") {
  BindEdit(IDC_RECEIVER_LOCATION, "Receiver location=", m_fReceiverLocation);
  AddControl(IDC_RECEIVER_LOCATION_UNIT, ControlKind::Static, "m");
  AddControl(IDOK, ControlKind::Button, "OK");
  AddControl(IDCANCEL, ControlKind::Button, "Cancel");
}

namespace textimport {

// Values collect in `trace`, which becomes a row only at m values, so an incomplete last trace is
// dropped silently: with m = 4, ten values give two rows.
void ReadValueTraces(CTextScanner& scan, int m, int maxTraces, CScratchTraces& out, bool& more) {
  out.rows.clear();
  more = false;
  if (m < 1 || maxTraces < 1) return;
  std::vector<float> trace;
  trace.reserve(static_cast<std::size_t>(m));
  float v = 0.0f;
  while (scan.Float(v)) {
    // The value just read lies beyond the last trace allowed; it proves that more follows, and it
    // is consumed.
    if (out.Count() >= maxTraces) {
      more = true;
      return;
    }
    trace.push_back(v);
    if (static_cast<int>(trace.size()) == m) {
      out.rows.push_back(std::move(trace));
      trace = std::vector<float>();
      trace.reserve(static_cast<std::size_t>(m));
    }
  }
}

// Only whole pairs count: a time whose value is missing or refused leaves `values` as it was.
// time1 stays 0 until a second pair is read, so time1 - time0 is an interval only from two pairs
// on.
int ReadTimeValuePairs(CTextScanner& scan, int maxPairs, std::vector<float>& values, double& time0, double& time1,
                       bool& more) {
  values.clear();
  more = false;
  time0 = time1 = 0.0;
  double t = 0.0, v = 0.0;
  for (;;) {
    if (static_cast<int>(values.size()) >= maxPairs) {
      // The limit is tested before a pair is read, so the scan stops right behind the last one;
      // ReadNagoyaFile needs this to begin its next trace there.
      more = !scan.AtEnd();
      break;
    }
    if (!scan.Double(t)) break;
    if (!scan.Double(v)) break;
    if (values.empty()) time0 = t;
    if (values.size() == 1) time1 = t;
    values.push_back(static_cast<float>(v));
  }
  return static_cast<int>(values.size());
}

// Bytes after the last complete trace are ignored and do not set `more`: with m = 1024 a trace
// takes 4096 bytes, so 10000 bytes give two traces and leave 1808 unused.
void ReadBinaryWordTraces(std::string_view bytes, int m, int maxTraces, CScratchTraces& out, bool& more) {
  out.rows.clear();
  more = false;
  if (m < 1 || maxTraces < 1) return;
  const std::size_t traceBytes = 4 * static_cast<std::size_t>(m);
  const std::size_t complete = bytes.size() / traceBytes;
  const std::size_t count = std::min<std::size_t>(complete, static_cast<std::size_t>(maxTraces));
  more = complete > count;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  out.rows.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    auto& row = out.rows[i];
    row.resize(static_cast<std::size_t>(m));
    const unsigned char* t = p + i * traceBytes;
    for (int j = 0; j < m; ++j) {
      // Each word is a little-endian signed 32-bit integer.
      const unsigned char* w = t + 4 * static_cast<std::size_t>(j);
      // Built byte by byte, so neither the host's byte order nor the alignment of the data
      // matters; FE FF FF FF becomes 0xFFFFFFFE and then -2. Words beyond 2^24 in size may be
      // rounded by the float.
      const std::uint32_t u = static_cast<std::uint32_t>(w[0]) | (static_cast<std::uint32_t>(w[1]) << 8) |
                              (static_cast<std::uint32_t>(w[2]) << 16) | (static_cast<std::uint32_t>(w[3]) << 24);
      row[j] = static_cast<float>(static_cast<std::int32_t>(u));
    }
  }
}

// A row is stored only when its time and all n values were read, which keeps the stored traces
// equally long. The result is the file's own n, which can exceed the number of traces stored.
int ReadOstbyText(std::string_view text, const std::string& path, int maxTraces, int maxSamples, COstbyData& out,
                  CReadReport& report) {
  out = COstbyData();
  CTextScanner scan(text, path);
  std::string_view line;
  bool hasColumns = false;
  for (int k = 1; k <= 5; ++k) {
    // A missing header line counts as empty, so a file that is too short is refused by the column
    // or row checks further down.
    if (!scan.Line(line)) line = std::string_view();
    if (k == 2 && line.find("Data") != std::string_view::npos) hasColumns = true;
  }
  int n = 1;
  if (hasColumns) {
    if (!scan.Line(line)) line = std::string_view();
    // Each capital V counts, wherever it stands in the line: "T V1 V2" gives n = 2.
    n = static_cast<int>(std::count(line.begin(), line.end(), 'V'));
  }
  out.traces = n;
  report.Say(Format("Number of traces=%d", n));
  if (n < 1) return report.Refuse("Ostby's file names no trace column.");
  // All n columns are still parsed to keep in step with the file's rows, but only the first nStore
  // are kept.
  const int nStore = std::min(n, std::max(maxTraces, 0));
  out.values.rows.assign(static_cast<std::size_t>(nStore), {});
  double first = 0.0, last = 0.0;
  std::vector<float> row(static_cast<std::size_t>(n));
  int rows = 0;
  bool more = false;
  for (;;) {
    double t = 0.0;
    if (!scan.Double(t)) break;
    bool complete = true;
    for (int k = 0; k < n; ++k)
      if (!scan.Float(row[k])) {
        complete = false;
        break;
      }
    if (!complete) break;
    // Tested after a whole row was parsed, so an incomplete row behind the limit is not reported
    // as more.
    if (rows >= maxSamples) {
      more = true;
      break;
    }
    if (rows == 0) first = t;
    last = t;
    for (int k = 0; k < nStore; ++k) out.values.rows[k].push_back(row[k]);
    ++rows;
  }
  if (scan.Refused()) return report.Refuse(RefusalMessage(scan.Refusal()));
  if (rows < 2) return report.Refuse("Ostby's file holds fewer than two rows: no sampling interval.");
  if (n > maxTraces) imports::ShowTracesCut(report, n, maxTraces);
  if (more)
    report.Say(Format("Ostby's file holds more rows than the trace store's capacity: the first %d are read.", rows));
  out.rows = rows;
  // The interval between the first and the last of `rows` rows.
  out.intervalUs = (last - first) / (rows - 1) * 1000000.0;
  return n;
}

// The whole block is set to 0 first, so an early stop leaves zeros for the missing samples, and
// the count tells the caller how far it got. Negative counts are taken as 0 for the allocation.
long long ReadDornayValues(CTextScanner& scan, int n, int m, CScratchTraces& out) {
  out.rows.assign(static_cast<std::size_t>(std::max(n, 0)), std::vector<float>(static_cast<std::size_t>(std::max(m, 0)), 0.0f));
  float v = 0.0f;
  long long read = 0;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < m; ++j) {
      if (!scan.Float(v)) return read;
      out.rows[i][j] = -v;
      ++read;
    }
  return read;
}

void SayMoreTraces(CReadReport& report, int read) {
  report.Say(Format("The file holds more traces than the trace store's capacity: the first %d are read.", read));
}

namespace {

bool RefuseNoCompleteTrace(CReadReport& report, int m) {
  return report.Refuse(Format("The file holds no complete trace of %d samples.", m));
}

}  // namespace

bool ReadValueTraceFile(std::string_view text, const std::string& path, int m, int maxTraces, int maxSamples,
                        CScratchTraces& out, CReadReport& report) {
  if (m > maxSamples) return imports::RefuseTooManySamples(report, m, maxSamples);
  CTextScanner scan(text, path);
  bool more = false;
  ReadValueTraces(scan, m, maxTraces, out, more);
  // Tested before the row count: a bad token may follow complete traces, and then the whole file
  // is refused, not just its rest.
  if (scan.Refused()) return report.Refuse(RefusalMessage(scan.Refusal()));
  if (out.Count() == 0) return RefuseNoCompleteTrace(report, m);
  if (more) SayMoreTraces(report, out.Count());
  return true;
}

bool ReadTimeValueFile(std::string_view text, const std::string& path, int maxSamples, CScratchTraces& out,
                       float& intervalMs, CReadReport& report) {
  CTextScanner scan(text, path);
  std::vector<float> values;
  double t0 = 0.0, t1 = 0.0;
  bool more = false;
  const int m = ReadTimeValuePairs(scan, maxSamples, values, t0, t1, more);
  if (scan.Refused()) return report.Refuse(RefusalMessage(scan.Refusal()));
  if (m < 2) return report.Refuse("The file holds fewer than two time-value pairs: no sampling time.");
  // The scan stopped at the limit, so the file's true count is unknown; m + 1 only says that there
  // is more.
  if (more) imports::ShowSamplesCut(report, m + 1, maxSamples);
  intervalMs = static_cast<float>((t1 - t0) * 1000.0);
  out.rows.assign(1, std::move(values));
  return true;
}

// ReadTimeValuePairs sets `more` anew for each trace. A file that ends on a trace boundary stops
// the loop by !more, one that ends inside a trace by pairs < m.
bool ReadNagoyaFile(std::string_view text, const std::string& path, int m, int maxTraces, CNagoyaTraces& out,
                    CReadReport& report) {
  CTextScanner scan(text, path);
  bool more = false;
  for (int t = 0; t < maxTraces; ++t) {
    std::vector<float> values;
    double t0 = 0.0, t1 = 0.0;
    const int pairs = ReadTimeValuePairs(scan, m, values, t0, t1, more);
    if (scan.Refused()) return report.Refuse(RefusalMessage(scan.Refusal()));
    if (pairs < m) {
      if (pairs > 0)
        report.Say(Format("The file ends within trace %d (%d of its %d samples): the %d complete traces are read.",
                          t + 1, pairs, m, t));
      break;
    }
    out.values.rows.push_back(std::move(values));
    out.intervalsMs.push_back(static_cast<float>((t1 - t0) * 1000.0));
    if (!more) break;
  }
  if (out.values.Count() == 0) return RefuseNoCompleteTrace(report, m);
  if (out.values.Count() == maxTraces && more) SayMoreTraces(report, out.values.Count());
  return true;
}

// Any four bytes form a word, so there is no token to refuse as in the text readers; the only
// refusal is for no complete trace.
bool ReadBinaryWordFile(std::string_view bytes, int m, int maxTraces, CScratchTraces& out, CReadReport& report) {
  bool more = false;
  ReadBinaryWordTraces(bytes, m, maxTraces, out, more);
  if (out.Count() == 0) return RefuseNoCompleteTrace(report, m);
  if (more) SayMoreTraces(report, out.Count());
  return true;
}

// The && chain reads the tokens in file order and stops at the first failure. The third number is
// not used but must be consumed, or ReadDornayValues would take it for the first sample.
bool ReadDornayCounts(CTextScanner& scan, int& n, int& m, CReadReport& report) {
  int unused = 0;
  if (scan.Number(n, 1, INT_MAX) && scan.Number(m, 1, INT_MAX) && scan.Int(unused)) return true;
  return report.Refuse(scan.Refused() ? RefusalMessage(scan.Refusal())
                                      : std::string("The first line of the file gives no trace count and sample count."));
}

bool ReadDornayTraces(CTextScanner& scan, int n, int m, int maxTraces, int maxSamples, CScratchTraces& out,
                      CReadReport& report) {
  // Comes before ReadDornayValues, which allocates all nRead * m values at once.
  if (m > maxSamples) return imports::RefuseTooManySamples(report, m, maxSamples);
  // Traces stand one after another, so the first nRead can be read alone; what follows them is not
  // scanned and cannot refuse the file.
  const int nRead = std::min(n, maxTraces);
  if (n > nRead) imports::ShowTracesCut(report, n, nRead);
  const long long values = ReadDornayValues(scan, nRead, m, out);
  // A value that is not a number refuses the file; a file that ends early
  // says how far it went (the samples it does not hold are 0).
  if (scan.Refused()) return report.Refuse(RefusalMessage(scan.Refusal()));
  // Widened before multiplying, as an int product could overflow: 50000 traces of 50000 samples
  // are 2500000000 values, more than a 32-bit int holds.
  if (values < static_cast<long long>(nRead) * m)
    report.Say(Format("The file holds %lld of the %lld values of its %d traces of %d samples; the rest are 0.", values,
                      static_cast<long long>(nRead) * m, nRead, m));
  return true;
}

}  // namespace textimport
