// The SEG1 file of the 416MX recorder (document type 6) and the
// velocity-logging file tagged "PS-LOGG" (type 11): text headers at fixed
// offsets, then 16-bit samples trace after trace.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/header.h"
#include "core/read_report.h"
#include "core/store/trace_store.h"
#include "formats/recorders/recorder_fields.h"
#include "formats/recorders/recorder_traces.h"
#include "formats/seg2/seg2_file.h"
#include "platform/files/file.h"

namespace {

constexpr int kSeg1HeaderSize = 158;
constexpr int kSeg1DataOffset = 1024;
constexpr int kSeg1BlockSize = 32;
// The channel blocks have to end before the samples begin: 866 bytes divided by 32 gives 27, and
// 158 + 27 * 32 = 1022 still lies below 1024, while a 28th block would reach 1054. ReadSeg1
// repeats the 27 as fixed text in a message, so the two change together.
constexpr int kSeg1MaxTraces = (kSeg1DataOffset - kSeg1HeaderSize) / kSeg1BlockSize;  // 27
constexpr int kVelocityHeaderSize = 256;

// Filled by ReadSeg1 or ReadVelocityLogFile and read by ReadInt16Traces, so one sample loop serves
// both formats. The offset and m decide where each trace lies; the times are in microseconds,
// while both headers give milliseconds.
struct CInt16Layout {
  std::int64_t offset = 0;          // first sample
  int m = 0;                        // samples per trace
  std::vector<double> divisors;     // one per trace (1.0 when absent)
  std::vector<int> gains;           // header gains, one per trace
  float delayUs = 0.0f;
  float intervalUs = 0.0f;
};

// Reads up to `traces` traces of m signed 16-bit samples, stopping at the
// first incomplete trace, each sample divided by the trace's divisor.
void ReadInt16Traces(platform::CFile& file, const CInt16Layout& layout, int traces, int first, CReadTraces& out,
                     CReadReport& report) {
  out.Clear();
  const recorder::CReadRoom room = recorder::ReadRoomFrom(first);
  const std::int64_t length = recorder::FileLength(file);
  const std::size_t traceBytes = static_cast<std::size_t>(layout.m) * 2;
  // Samples beyond the room are dropped, but each read still covers the whole trace, since the
  // step from one trace to the next is the file's m and not keep.
  const int keep = std::min(layout.m, room.samples);
  if (keep < layout.m) recorder::ShowTooManySamples(report, room.samples);
  std::vector<unsigned char> buffer(traceBytes);
  for (int i = 0; i < traces; ++i) {
    const std::int64_t at = layout.offset + static_cast<std::int64_t>(i) * static_cast<std::int64_t>(traceBytes);
    // Tested before the room, so that too many traces are not reported for a trace the file lacks.
    // With m = 1000 a SEG1 trace takes 2000 bytes: in a file of 5000 bytes trace 0 ends at 3024,
    // trace 1 would end at 5024, and the loop stops with one trace. A negative length skips this
    // test and leaves the end to the read below.
    if (length >= 0 && at + static_cast<std::int64_t>(traceBytes) > length) break;
    if (i >= room.traces) {
      recorder::ShowTooManyTraces(report, g_TraceStore.nMaxTraces);
      break;
    }
    if (recorder::ReadBytesAt(file, at, buffer.data(), traceBytes) != traceBytes) break;
    const double divisor = i < static_cast<int>(layout.divisors.size()) ? layout.divisors[static_cast<std::size_t>(i)] : 1.0;
    std::vector<float> row(static_cast<std::size_t>(keep));
    for (int j = 0; j < keep; ++j)
      row[static_cast<std::size_t>(j)] = static_cast<float>(recorder::LoadI16(buffer.data() + 2 * j) / divisor);
    CHeader h;
    h.i_channel = i + 1;
    // The position is in centimetres, so the traces stand 1 m apart, the first at 100.
    h.i_receiver = (i + 1) * 100;
    h.i_source = 0;
    h.i_gain = i < static_cast<int>(layout.gains.size()) ? layout.gains[static_cast<std::size_t>(i)] : 0;
    h.i_component = 1;
    h.f_delay = layout.delayUs;
    h.f_sampling = layout.intervalUs;
    h.i_samples = keep;
    out.headers.push_back(h);
    out.rows.push_back(std::move(row));
  }
}

struct CVelocityLogHeader {
  int traces = 0;
  int m = 0;
  double intervalMs = 0.0;
  double delayMs = 0.0;
};

// Returns false with the first fault named in reason. The header may then be partly filled, so its
// values count only after true.
bool ReadVelocityHeader(platform::CFile& file, CVelocityLogHeader& header, std::string& reason) {
  unsigned char head[kVelocityHeaderSize];
  if (recorder::ReadBytesAt(file, 0, head, sizeof head) != sizeof head) {
    reason = "The file is too short for a velocity-logging header.";
    return false;
  }
  // Any character other than '0' means 4 traces. ReadVelocityLogHeader repeats this rule and has
  // to change with it.
  header.traces = head[65] == '0' ? 8 : 4;
  const auto interval = recorder::FieldIntervalMs(head, sizeof head, 47, 5);
  const auto m = recorder::FieldLong(head, sizeof head, 52, 4);
  if (!m || *m < 1) {
    reason = "The number of samples of the file is missing or not above zero.";
    return false;
  }
  if (!interval) {
    reason = "The sampling interval of the file is " + recorder::IntervalMsFault() + ".";
    return false;
  }
  header.m = static_cast<int>(*m);
  header.intervalMs = *interval;
  if (!recorder::FieldDelayMs(head, sizeof head, 56, 9, header.delayMs)) {
    reason = "The delay of the file is " + recorder::DelayMsFault() + ".";
    return false;
  }
  return true;
}

}  // namespace

// Checks the header fields, then takes the gains from the channel blocks, then reads the samples.
// Rows and headers are handed on only to StoreInto at the end, so each refusal returns 0 with both
// untouched.
int CSeg2File::ReadSeg1(platform::CFile& file, float** rows, CHeader* headers, int first, CReadReport& report) {
  const std::string& path = file.GetFilePath();
  unsigned char head[kSeg1HeaderSize];
  if (recorder::ReadBytesAt(file, 0, head, sizeof head) != sizeof head) {
    recorder::ShowRefusal(report, path, "The file is too short for a SEG1 header.");
    return 0;
  }
  const auto n = recorder::FieldLong(head, sizeof head, 99, 3);
  const auto m = recorder::FieldLong(head, sizeof head, 102, 5);
  const auto interval = recorder::FieldIntervalMs(head, sizeof head, 107, 7);
  double delayMs = 0.0;
  if (!n || *n < 1 || *n > kSeg1MaxTraces) {
    recorder::ShowRefusal(report, path, "The number of traces of the SEG1 file is missing or out of range (1 to 27).");
    return 0;
  }
  if (!m || *m < 1) {
    recorder::ShowRefusal(report, path, "The number of samples of the SEG1 file is missing or not above zero.");
    return 0;
  }
  if (!interval) {
    recorder::ShowRefusal(report, path, "The sampling interval of the SEG1 file is " + recorder::IntervalMsFault() + ".");
    return 0;
  }
  if (!recorder::FieldDelayMs(head, sizeof head, 114, 20, delayMs)) {
    recorder::ShowRefusal(report, path, "The delay of the SEG1 file is " + recorder::DelayMsFault() + ".");
    return 0;
  }
  CInt16Layout layout;
  layout.offset = kSeg1DataOffset;
  layout.m = static_cast<int>(*m);
  layout.intervalUs = static_cast<float>(*interval * 1000.0);
  layout.delayUs = static_cast<float>(delayMs * 1000.0);
  std::vector<unsigned char> blocks(static_cast<std::size_t>(*n) * kSeg1BlockSize);
  if (recorder::ReadBytesAt(file, kSeg1HeaderSize, blocks.data(), blocks.size()) != blocks.size()) {
    recorder::ShowRefusal(report, path, "The file is too short for its channel blocks.");
    return 0;
  }
  for (int i = 0; i < *n; ++i) {
    // The gain fills the last four bytes of its 32-byte block: byte 186 of the file for the first
    // trace, 218 for the second.
    const auto g = recorder::FieldLong(blocks.data(), blocks.size(), static_cast<std::size_t>(i) * kSeg1BlockSize + 28, 4);
    // A gain that is unreadable or outside -999 to 999 counts as 0, which gives the divisor 1 and
    // leaves the samples as recorded.
    const int gain = g && *g > -1000 && *g < 1000 ? static_cast<int>(*g) : 0;
    layout.gains.push_back(gain);
    // The gain is taken as decibels of amplitude: 20 gives the divisor 10, so a sample of 500
    // becomes 50. Dividing by 20.0 keeps the fraction; with whole numbers a gain of 6 would give 1
    // instead of about 2.
    layout.divisors.push_back(std::pow(10.0, gain / 20.0));
  }
  CReadTraces traces;
  // One trace more than the header declares is asked for. If the file holds it, it has no channel
  // block and takes the divisor 1.0 and the gain 0 from the fallbacks in ReadInt16Traces.
  ReadInt16Traces(file, layout, static_cast<int>(*n) + 1, first, traces, report);
  if (traces.Count() == 0) {
    recorder::ShowRefusal(report, path, "The file holds no complete trace.");
    return 0;
  }
  recorder::ShowTracesMissing(report, path, *n, traces.Count(), recorder::ReadRoomFrom(first).traces);
  return traces.StoreInto(rows, headers, first);
}

int CSeg2File::ReadVelocityLogFile(platform::CFile& file, float** rows, CHeader* headers, int first,
                                   CReadReport& report) {
  CVelocityLogHeader header;
  std::string reason;
  if (!ReadVelocityHeader(file, header, reason)) {
    recorder::ShowRefusal(report, file.GetFilePath(), reason);
    return 0;
  }
  CInt16Layout layout;
  layout.offset = kVelocityHeaderSize;
  layout.m = header.m;
  // The divisors stay empty, so these samples are stored undivided.
  layout.gains.assign(static_cast<std::size_t>(header.traces), 1);
  layout.intervalUs = static_cast<float>(header.intervalMs * 1000.0);
  layout.delayUs = static_cast<float>(header.delayMs * 1000.0);
  CReadTraces traces;
  ReadInt16Traces(file, layout, header.traces, first, traces, report);
  if (traces.Count() == 0) {
    recorder::ShowRefusal(report, file.GetFilePath(), "The file holds no complete trace.");
    return 0;
  }
  recorder::ShowTracesMissing(report, file.GetFilePath(), header.traces, traces.Count(), recorder::ReadRoomFrom(first).traces);
  return traces.StoreInto(rows, headers, first);
}

// Gives the trace count alone, or 0 when the file is shorter than the header. The sample count,
// interval and delay are not looked at, so ReadVelocityLogFile may still refuse a file that gets 4
// or 8 here.
int CSeg2File::ReadVelocityLogHeader(platform::CFile& file) {
  unsigned char head[kVelocityHeaderSize];
  if (recorder::ReadBytesAt(file, 0, head, sizeof head) != sizeof head) return 0;
  return head[65] == '0' ? 8 : 4;
}
