// The 417-series .ORG recordings through the file object: the document's
// reader and writer (file type 1) and the header scan of the file list.
#include <algorithm>
#include <cmath>

#include "core/header.h"
#include "core/read_report.h"
#include "core/store/trace_store.h"
#include "formats/recorders/tarvex/org_layout.h"
#include "formats/recorders/recorder_fields.h"
#include "formats/recorders/recorder_traces.h"
#include "formats/seg2/seg2_file.h"
#include "formats/seg2/seg2_safe_file.h"
#include "platform/files/file.h"

namespace {

// The gain the writer puts into every channel block, and its factor.
constexpr double kWrittenGainFactor = 3.1622776601683795;  // 10^(10/20)

// The first header's sample count and interval stand for all traces, because the file has one
// field for each. The whole set is checked here so that a refusal comes before any byte is
// written.
bool CheckOrgTraces(float** rows, const CHeader* headers, int count, std::string* reason) {
  if (!rows || !headers || count < 1) {
    if (reason) *reason = "There are no traces to save.";
    return false;
  }
  const int m = headers[0].i_samples;
  // f_sampling is in microseconds and the file field in milliseconds, so 500 becomes 0.5.
  if (!org::CheckWrite(count, m, headers[0].f_sampling / 1000.0, reason)) return false;
  if (m > g_TraceStore.nMaxSamples) {
    if (reason) *reason = "The traces hold more samples than the trace store.";
    return false;
  }
  for (int i = 0; i < count; ++i) {
    if (!rows[i]) {
      if (reason) *reason = "A trace has no samples.";
      return false;
    }
    for (int j = 0; j < m; ++j) {
      // The limit applies to the scaled value that WriteOrg stores, so samples above about 679
      // million are refused although they would fit 32 bits unscaled.
      const double v = static_cast<double>(rows[i][j]) * kWrittenGainFactor;
      if (!std::isfinite(v) || std::fabs(v) > 2147483647.0) {
        if (reason) *reason = "A sample is too large for the 32-bit integers of a 417-series file.";
        return false;
      }
    }
  }
  return true;
}

}  // namespace

int CSeg2File::ReadOrg(platform::CFile& file, float** rows, CHeader* headers, int first, CReadReport& report) {
  org::COrgHeader header;
  std::string reason;
  if (!org::ReadHeader(file, org::Width::FromTag, true, header, reason)) {
    recorder::ShowRefusal(report, file.GetFilePath(), reason);
    return 0;
  }
  CReadTraces traces;
  // The limit is two above the declared count, and ReadSamples stops earlier at the first
  // incomplete trace. A header declaring 24 traces can give up to 26, the last two with a gain of
  // 0 dB.
  org::ReadSamples(file, header, header.n + 2, true, first, traces, report);
  if (traces.Count() == 0) {
    recorder::ShowRefusal(report, file.GetFilePath(), "The file holds no complete trace.");
    return 0;
  }
  recorder::ShowTracesMissing(report, file.GetFilePath(), header.n, traces.Count(), recorder::ReadRoomFrom(first).traces);
  return traces.StoreInto(rows, headers, first);
}

int CSeg2File::ReadOrgHeaders(platform::CFile& file, CHeader* headers) {
  org::COrgHeader header;
  std::string reason;
  if (!org::ReadHeader(file, org::Width::FromTag, true, header, reason)) return 0;
  // The count comes from the header without measuring the samples: 24 declared traces list as 25
  // for 32-bit files and 24 for 16-bit ones, capped by the store. With null headers just the count
  // is returned.
  const int count = std::min(header.sampleBytes == 4 ? header.n + 1 : header.n, std::max(g_TraceStore.nMaxTraces, 0));
  for (int i = 0; i < count && headers; ++i) {
    CHeader& h = headers[i];
    h.i_channel = i + 1;
    h.i_receiver = (i + 1) * 100;
    h.i_source = 0;
    // An entry past the declared count has no channel block, so indexing gains there would run off
    // its end.
    h.i_gain = i < header.n ? header.gains[static_cast<std::size_t>(i)] : 0;
    h.i_component = 1;
    h.f_delay = static_cast<float>(header.delayMs * 1000.0);
    h.f_sampling = static_cast<float>(header.intervalMs * 1000.0);
    h.i_samples = std::min(header.m, g_TraceStore.nMaxSamples);
  }
  return count;
}

int CSeg2File::WriteOrg(platform::CFile& file, float** rows, const CHeader* headers, int count, CReadReport& report) {
  std::string reason;
  if (!CheckOrgTraces(rows, headers, count, &reason)) {
    recorder::ShowRefusal(report, file.GetFilePath(), reason);
    return 0;
  }
  // The reader negates and divides by the channel gain, so the writer negates and multiplies. A
  // sample of 100 is stored as -316 and comes back as about 99.93.
  org::WriteFile(file, count, headers[0].i_samples, headers[0].f_sampling / 1000.0, [&](int i, int j) {
    return recorder::RoundToInt32(-static_cast<double>(rows[i][j]) * kWrittenGainFactor);
  });
  return 1;
}

int CSeg2File::WriteOrgFile(const std::string& path, float** rows, const CHeader* headers, int count,
                            CReadReport& report) {
  std::string reason;
  // Checking before Begin means that refused traces never start a save. WriteOrg repeats the check
  // because it can also be called on its own.
  if (!CheckOrgTraces(rows, headers, count, &reason)) {
    recorder::ShowRefusal(report, path, reason);
    return 0;
  }
  CSeg2SafeFile safe;
  try {
    if (!safe.Begin(path, &reason)) {
      recorder::ShowRefusal(report, path, reason);
      return 0;
    }
    if (WriteOrg(safe.File(), rows, headers, count, report) != 1) return 0;
    if (!safe.Commit(&reason)) {
      recorder::ShowRefusal(report, path, reason);
      return 0;
    }
  } catch (const platform::CFileException& e) {
    // Begin, the writes and Commit share this handler, so an exception from one of them drops the
    // save and becomes a refusal with a return of 0.
    safe.Abandon();
    recorder::ShowRefusal(report, path, e.m_strReason);
    return 0;
  }
  return 1;
}
