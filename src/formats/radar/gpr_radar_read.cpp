/*
 * Parses a text export of radar scans, undoes the gain applied to each and hands the result to the
 * caller's rows. The dialog entry only chooses a path; the path entry does the work, collecting
 * finished scans in a set of its own. The first problem ends the loop, yet the scans completed
 * before it are still stored. With no complete scan the read is refused before the m_onBeforeStore
 * hook runs, so the rows stay untouched.
 */
#include "formats/radar/gpr_radar_read.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "core/read_report.h"
#include "core/reader_text.h"
#include "core/store/trace_store.h"
#include "formats/text/import_export_text.h"
#include "formats/recorders/recorder_fields.h"
#include "formats/recorders/recorder_traces.h"
#include "platform/files/file.h"
#include "platform/paths.h"
#include "platform/files/safe_file.h"
#include "platform/files/stdio_file.h"
#include "platform/text.h"

using namespace platform;

namespace {

constexpr int kMaxGainPoints = 10;
constexpr int kMaxScans = 100000;

using FilePtr = platform::StdioFile;

}  // namespace

CRadarRead::CRadarRead() : CDialog(IDD, "") {}

namespace {

// The gain curve of one scan: positions and linear gains of its points.
class CGainCurve {
 public:
  // Points are spread over the 1-based samples 1 to n in whole steps, and the last interval takes
  // the remainder: 10 samples and 4 points give a step of 3 and the positions 1, 3, 6, 10.
  CGainCurve(int n, const std::vector<double>& gainsDb) : m_g(static_cast<int>(gainsDb.size())) {
    for (double db : gainsDb) {
      const double v = std::pow(10.0, db / 20.0);
      // A gain that overflows or vanishes becomes 1, since samples are divided by it; 20 dB gives
      // 10.
      m_linear.push_back(std::isfinite(v) && v > 0.0 ? v : 1.0);
    }
    if (m_g < 2) return;
    m_p.assign(static_cast<std::size_t>(m_g), 0);
    m_p[0] = 1;
    for (int k = 1; k < m_g - 1; ++k) m_p[static_cast<std::size_t>(k)] = static_cast<long>(n / (m_g - 1)) * k;
    m_p[static_cast<std::size_t>(m_g - 1)] = n;
  }
  // Takes a 0-based sample index and returns a factor that is finite and above zero.
  double At(int j) const {
    // No gain curve: samples are only scaled; one point: a constant gain.
    if (m_g == 0) return 1.0;
    if (m_g == 1) return m_linear[0];
    const long m = j + 1;
    for (int k = 1; k < m_g; ++k) {
      const long a = m_p[static_cast<std::size_t>(k - 1)], b = m_p[static_cast<std::size_t>(k)];
      if (a <= m && m <= b) {
        const double ga = m_linear[static_cast<std::size_t>(k - 1)];
        const double gb = m_linear[static_cast<std::size_t>(k)];
        // Points can coincide in short scans: 5 samples with 5 points give 1, 1, 2, 3, 5, and the
        // first pair would divide by zero below.
        if (b == a) return gb;
        // Between gain 1 at position 1 and gain 10 at position 3, index 1 gets 1 * 9 / 2 + 1 =
        // 5.5.
        const double gain = (j - a + 1) * (gb - ga) / static_cast<double>(b - a) + ga;
        return std::isfinite(gain) && gain > 0.0 ? gain : 1.0;
      }
    }
    return m_linear.back();
  }

 private:
  int m_g;
  std::vector<double> m_linear;
  std::vector<long> m_p;
};

}  // namespace


int CRadarRead::ReadRadarTextFile(int& samples, float& interval, int& scans, float** rows, CReadReport& report) {
  FileDialogSpec spec;
  spec.title = "Open";
  spec.filter = "QEL GPR file(*.*)|*.*||";
  spec.initialName = "*.*";
  auto path = GetUi().GetOpenFileName(spec);
  // A cancelled dialog leaves the path empty, which the reading below refuses like a file that
  // cannot be opened.
  m_csPath = path ? *path : std::string();
  return ReadRadarTextPath(m_csPath, samples, interval, scans, rows, report);
}

int CRadarRead::ReadRadarTextPath(const std::string& path, int& samples, float& interval, int& scans, float** rows,
                                  CReadReport& report) {
  FilePtr fp(path.empty() ? nullptr : platform::OpenStreamForReading(path, "rb"));
  if (!fp) {
    report.Refuse("Data file could not be opened");
    return -1;
  }
  platform::SafeStream echo(platform::LogPath("radar.txt"));
  auto log = [&](const std::string& text) {
    // The echo is optional: if its file cannot be opened, the reading goes on without it.
    if (echo) std::fputs(text.c_str(), echo.get());
  };

  const recorder::CReadRoom room = recorder::ReadRoomFrom(0);
  const int maxScans = std::min(kMaxScans, room.traces);
  CReadTraces traces;
  CTextTokens tokens(fp.get(), path);
  std::string problem;
  double lastInterval = 0.0;
  bool samplesCut = false;
  std::vector<double> gains;
  for (;;) {
    long n = 0, g = 0;
    double r1 = 0.0, r2 = 0.0, r3 = 0.0;
    if (!tokens.NextLong(n)) {
      // Running out of text is a normal end only here, between two scans.
      if (!tokens.AtEnd()) problem = "A scan does not start with its number of samples.";
      break;
    }
    // r2: the scan's sampling interval (milliseconds), one the program samples at.
    if (!tokens.NextDouble(r1) || !tokens.Number(r2, recorder::kShortestIntervalMs, recorder::kLongestIntervalMs) ||
        !tokens.NextDouble(r3) || !tokens.NextLong(g)) {
      problem = "A scan header is incomplete.";
      break;
    }
    // Checked before g sizes the gain list and n bounds the sample loop. A count of 0 passes and
    // gives an empty trace.
    if (n < 0 || g < 0 || g > kMaxGainPoints) {
      problem = Format("Scan %d has %ld samples and %ld gain points (at most %d).", traces.Count() + 1, n, g,
                       kMaxGainPoints);
      break;
    }
    // Tested after a further header has been read, so a file that fits exactly brings no message.
    // The message speaks of the store's limit and is shown only when that limit applies.
    if (traces.Count() >= maxScans) {
      if (maxScans == room.traces) recorder::ShowTooManyTraces(report, g_TraceStore.nMaxTraces);
      break;
    }
    log(Format("%ld %f %f %f %ld", n, r1, r2, r3, g));
    gains.assign(static_cast<std::size_t>(g), 0.0);
    bool complete = true;
    for (long k = 0; k < g && complete; ++k) {
      complete = tokens.NextDouble(gains[static_cast<std::size_t>(k)]);
      if (complete) log(Format(" %f", gains[static_cast<std::size_t>(k)]));
    }
    log(" \n");
    std::string_view word;
    long number = 0;
    if (!complete || !tokens.Next(word) || !tokens.NextLong(number)) {
      problem = "A scan header is incomplete.";
      break;
    }
    log(Format("%s ", std::string(word).c_str()));
    log(Format(" %ld \n", number));
    const int keep = static_cast<int>(std::min<long>(n, room.samples));
    if (keep < n) samplesCut = true;
    std::vector<float> row(static_cast<std::size_t>(keep));
    // Samples beyond keep are still consumed, or the next scan's header would be looked for among
    // them.
    for (long j = 0; j < n && complete; ++j) {
      long v = 0;
      complete = tokens.NextLong(v);
      if (complete && j < keep) row[static_cast<std::size_t>(j)] = static_cast<float>(v);
    }
    if (!complete) {
      problem = "The last scan is incomplete.";
      break;
    }
    // Built on the full count n, not keep, so the gain points stay in place when the row is cut
    // short.
    const CGainCurve curve(static_cast<int>(n), gains);
    for (int j = 0; j < keep; ++j)
      row[static_cast<std::size_t>(j)] = static_cast<float>(row[static_cast<std::size_t>(j)] / curve.At(j) * 10000.0);
    CHeader h;
    h.i_samples = keep;
    traces.headers.push_back(h);
    traces.rows.push_back(std::move(row));
    // Set only once a scan is complete, so a broken last scan does not change the interval
    // returned.
    lastInterval = r2;
  }
  // A token that is not a number of its field is named with its line.
  if (tokens.Refused()) problem = RefusalMessage(tokens.Refusal());
  if (samplesCut) recorder::ShowTooManySamples(report, room.samples);
  if (traces.Count() == 0) {
    recorder::ShowRefusal(report, path, problem.empty() ? "The file holds no scan." : problem);
    return -1;
  }
  // A damaged end (an incomplete last scan) is reported; the complete scans are kept.
  if (!problem.empty()) report.Say(recorder::RefusalText(path, problem + Format("\n\n%d scans were read.", traces.Count())));
  if (m_onBeforeStore) m_onBeforeStore();
  traces.StoreInto(rows, nullptr, 0);
  samples = static_cast<int>(traces.rows.back().size());
  interval = static_cast<float>(lastInterval * 1000.0);
  scans = traces.Count();
  return 1;
}
