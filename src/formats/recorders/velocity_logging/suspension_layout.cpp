/*
 * Converts between velocity-logging files and traces in memory. Both read paths take the header
 * first, then share ReadTraces, which fills rows and gives each trace a header with just its
 * sample count. ReadSuspension completes those headers afterwards, while ReadShuttle leaves them
 * alone and hands back the raw header bytes and the interval. WriteFile can put such held bytes
 * back unchanged. It does no range checks of its own, so CheckWrite has to come before it with the
 * same counts and interval.
 */
#include "formats/recorders/velocity_logging/suspension_layout.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/header.h"
#include "core/read_report.h"
#include "core/store/trace_store.h"
#include "formats/recorders/recorder_fields.h"
#include "platform/files/file.h"
#include "platform/text.h"

namespace suspension {


namespace {

// The last field parsed starts at byte 109 and is 4 bytes long, so 109 + 4 = 113 bytes cover them
// all.
constexpr int kFieldBytes = 113;
// This table and the next are indexed by position in the file and must keep the same length as the
// i < 6 test in ReadSuspension.
constexpr int kDepthComponents[6] = {1, 2, 1, 1, 2, 1};
constexpr int kDepthReceivers[6] = {0, 0, 300, 100, 100, 400};

// Reads complete traces of m 16-bit samples from offset 1024.
void ReadTraces(platform::CFile& file, int m, int sign, int first, CReadTraces& out, CReadReport& report) {
  out.Clear();
  const recorder::CReadRoom room = recorder::ReadRoomFrom(first);
  const std::int64_t length = recorder::FileLength(file);
  const std::size_t traceBytes = static_cast<std::size_t>(m) * 2;
  // Only the stored part is shortened. The stride stays at the full traceBytes, otherwise each
  // trace after the first would be read from the wrong place.
  const int keep = std::min(m, room.samples);
  if (keep < m) recorder::ShowTooManySamples(report, room.samples);
  std::vector<unsigned char> buffer(traceBytes);
  for (int i = 0; i < kMaxTraces; ++i) {
    // With m = 1024 a trace takes 2048 bytes, so trace 2 starts at 1024 + 2 * 2048 = 5120.
    const std::int64_t at = kHeaderSize + static_cast<std::int64_t>(i) * static_cast<std::int64_t>(traceBytes);
    // A trace cut off by the end of the file is dropped. A negative length skips this test, and
    // the short read below ends the loop instead.
    if (length >= 0 && at + static_cast<std::int64_t>(traceBytes) > length) break;
    // Tested after the end of the file, so that a file of known length which exactly fills the
    // room ends without the message about too many traces.
    if (i >= room.traces) {
      recorder::ShowTooManyTraces(report, g_TraceStore.nMaxTraces);
      break;
    }
    if (recorder::ReadBytesAt(file, at, buffer.data(), traceBytes) != traceBytes) break;
    std::vector<float> row(static_cast<std::size_t>(keep));
    for (int j = 0; j < keep; ++j)
      row[static_cast<std::size_t>(j)] = static_cast<float>(sign * recorder::LoadI16(buffer.data() + 2 * j));
    CHeader h;
    h.i_samples = keep;
    out.headers.push_back(h);
    out.rows.push_back(std::move(row));
  }
}

}  // namespace

CSuspensionFields ParseSuspensionFields(const unsigned char* head, std::size_t size) {
  CSuspensionFields f;
  const auto a = recorder::FieldDouble(head, size, 88, 3);
  const auto b = recorder::FieldDouble(head, size, 91, 3);
  const auto m = recorder::FieldLong(head, size, 109, 4);
  // An interval that is missing or not finite becomes 0.
  f.intervalAUs = a && std::isfinite(*a) ? *a : 0.0;
  f.intervalBUs = b && std::isfinite(*b) ? *b : 0.0;
  // The count sets both the buffer size and the stride, so a value outside 128 to 16384 is
  // replaced: 2048 is kept, 64 gives 1024.
  f.m = m && *m >= 128 && *m <= 16384 ? static_cast<int>(*m) : 1024;
  return f;
}

// Clears and fills `out` through ReadTraces, then completes the headers. When the fixed fields
// cannot be read it returns before touching `out`.
bool ReadSuspension(platform::CFile& file, bool depthOrder, const CHeader* previous, int first, CReadTraces& out,
                    std::string& reason, CReadReport& report) {
  unsigned char head[kFieldBytes];
  if (recorder::ReadBytesAt(file, 0, head, sizeof head) != sizeof head) {
    reason = "The file is too short for a suspension header.";
    return false;
  }
  const CSuspensionFields f = ParseSuspensionFields(head, sizeof head);
  ReadTraces(file, f.m, -1, first, out, report);
  if (out.Count() == 0) {
    reason = "The file holds no complete trace.";
    return false;
  }
  for (int i = 0; i < out.Count(); ++i) {
    CHeader& h = out.headers[static_cast<std::size_t>(i)];
    // Copied first because the depth-order branch overwrites traces 0 to 5 only; later ones keep
    // these values. In file order they are all replaced.
    if (previous) {
      h.i_component = previous[i].i_component;
      h.i_receiver = previous[i].i_receiver;
    }
    h.f_delay = 0.0f;
    h.i_gain = 10;
    h.i_channel = 2;
    h.i_source = 0;
    // Kept in microseconds, as in the file. With intervals of 250 and 125, traces 2 and 5 get 125
    // and the others 250.
    h.f_sampling = static_cast<float>(i == 2 || i == 5 ? f.intervalBUs : f.intervalAUs);
    if (depthOrder) {
      if (i < 6) {
        h.i_component = kDepthComponents[i];
        h.i_receiver = kDepthReceivers[i];
      }
    } else {
      h.i_component = 1;
      h.i_receiver = i * 100;
    }
  }
  return true;
}

// The held bytes and intervalMs are assigned only after a trace has been read, so a refusal leaves
// the caller's values as they were.
bool ReadShuttle(platform::CFile& file, unsigned char held[kHeaderSize], double& intervalMs, CReadTraces& out,
                 std::string& reason, CReadReport& report) {
  unsigned char head[kHeaderSize];
  if (recorder::ReadBytesAt(file, 0, head, sizeof head) != sizeof head) {
    reason = "The file is too short for a shuttle header.";
    return false;
  }
  const auto us = recorder::FieldLong(head, sizeof head, 76, 5);
  ReadTraces(file, kShuttleSamples, 1, 0, out, report);
  if (out.Count() == 0) {
    reason = "The file holds no complete trace.";
    return false;
  }
  std::memcpy(held, head, kHeaderSize);
  // A field of 250 gives 0.2500001 ms. The small addition keeps the truncation in WriteFile from
  // losing a microsecond to rounding: 250.0001 becomes 250 again. A missing number counts as 0.
  intervalMs = (us ? static_cast<double>(*us) : 0.0) / 1000.0 + 0.0000001;
  return true;
}

// The reason may be null when the caller needs just the answer.
bool CheckWrite(int n, int m, double intervalMs, bool withHeldHeader, std::string* reason) {
  auto refuse = [&](const char* text) {
    if (reason) *reason = text;
    return false;
  };
  if (n < 1) return refuse("There are no traces to save.");
  if (m < 1 || m > g_TraceStore.nMaxSamples) return refuse("The number of samples is out of range.");
  const double us = intervalMs * 1000.0;
  // Held bytes already contain their interval field, so the interval is not tested then. Otherwise
  // 99999.9 passes, as it is written as 99999, while 100000 would need a sixth character. NaN and
  // infinity are refused.
  if (!withHeldHeader && !(std::isfinite(us) && us >= 0.0 && us < 100000.0))
    return refuse("The sampling interval does not fit the five characters of the interval field.");
  return true;
}

void WriteFile(platform::CFile& file, int n, int m, double intervalMs, const unsigned char* held, float** rows) {
  unsigned char head[kHeaderSize] = {};
  if (held) {
    std::memcpy(head, held, kHeaderSize);
  } else {
    // An interval of 0.25 ms gives "  250", right-aligned in five characters. The copy is capped
    // at 5 bytes so that it cannot run into byte 81.
    const std::string text = platform::Format("%5d", static_cast<int>(intervalMs * 1000.0));
    std::memcpy(head + 76, text.data(), std::min<std::size_t>(text.size(), 5));
    head[81] = '\r';
  }
  file.Write(head, sizeof head);
  // One buffer serves all the traces, since the inner loop overwrites all m samples before each
  // write. A sample of 12.7 is stored as -12.
  std::vector<unsigned char> row(static_cast<std::size_t>(m) * 2);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < m; ++j)
      recorder::StoreI16(row.data() + 2 * j, recorder::TruncateToInt16(-static_cast<double>(rows[i][j])));
    file.Write(row.data(), row.size());
  }
}

}  // namespace suspension
