/*
 * Turns the 417-series byte layout into a COrgHeader and float rows, and writes it back.
 * ReadHeader has to run first, since ReadSamples takes the trace size, gains and times from the
 * header it filled. ReadSamples then reads one trace at a time until the file, the caller's limit
 * or the store's room ends. For writing, CheckWrite comes before WriteFile, which tests nothing
 * itself and relies on the trace limit to stay inside its fixed header buffer.
 */
#include "formats/recorders/tarvex/org_layout.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/header.h"
#include "core/read_report.h"
#include "core/store/trace_store.h"
#include "formats/recorders/recorder_fields.h"
#include "platform/number_reader.h"
#include "platform/files/file.h"
#include "platform/text.h"

namespace org {

namespace {

// Area B fields: offset and width (the carriage return follows the field).
struct Field {
  int offset;
  int width;
};
// Each field starts one byte after the previous field's carriage return: 2816 + 4 + 1 = 2821.
// Changing a width therefore moves all the fields behind it.
constexpr Field kFormat1{2816, 4};
constexpr Field kFormat2{2821, 4};
constexpr Field kDate{2826, 11};
constexpr Field kProgram{2838, 22};
constexpr Field kMaker{2861, 5};
constexpr Field kTraces{2867, 2};
constexpr Field kSamples{2870, 4};
constexpr Field kInterval{2875, 5};
constexpr Field kDelay{2881, 9};
constexpr Field kSpare1{2891, 4};
constexpr Field kSpare2{2896, 4};

// The "%f" text of a value cut to the field width.
std::string CutFloatText(double value, int width) { return platform::Format("%f", value).substr(0, width); }

void PutField(unsigned char* block, Field f, const std::string& text) {
  // Offsets are of the whole file; the block starts at area B.
  unsigned char* p = block + (f.offset - kAreaBOffset);
  // Longer text is cut to the width so that it cannot run over the carriage return or the next
  // field.
  const std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(f.width));
  std::memcpy(p, text.data(), n);
  p[f.width] = '\r';  // bytes after a shorter text stay NUL
}

}  // namespace

int SampleBytesOfTag(const std::string& tag) {
  // The longer name is tested first because it also contains "Tx", which would otherwise select 2
  // bytes. The tag that WriteFile puts in gives 4.
  if (tag.find("Tx417F") != std::string::npos || tag.find("TX417F") != std::string::npos) return 4;
  if (tag.find("Tx") != std::string::npos || tag.find("TX") != std::string::npos) return 2;
  return 4;
}

bool ReadHeader(platform::CFile& file, Width width, bool readGains, COrgHeader& header, std::string& reason) {
  std::vector<unsigned char> head(kAreaCOffset);
  if (recorder::ReadBytesAt(file, 0, head.data(), head.size()) != head.size()) {
    reason = "The file is too short for a 417-series header.";
    return false;
  }
  header.tag.assign(reinterpret_cast<const char*>(head.data()) + 2, 10);
  header.sampleBytes = width == Width::Int16 ? 2 : width == Width::Int32 ? 4 : SampleBytesOfTag(header.tag);
  const auto n = recorder::FieldLong(head.data(), head.size(), kTraces.offset, kTraces.width);
  const auto m = recorder::FieldLong(head.data(), head.size(), kSamples.offset, kSamples.width);
  const auto interval = recorder::FieldIntervalMs(head.data(), head.size(), kInterval.offset, kInterval.width);
  // The upper limit also keeps the channel blocks clear of the samples: 99 blocks end at 2928 + 99
  // x 32 = 6096, before offset 6144.
  if (!n || *n < 1 || *n > kMaxTraceField) {
    reason = "The number of traces of the file is missing or out of range.";
    return false;
  }
  if (!m || *m < 1 || *m > kMaxSampleField) {
    reason = "The number of samples of the file is missing or out of range.";
    return false;
  }
  if (!interval) {
    reason = "The sampling interval of the file is " + recorder::IntervalMsFault() + ".";
    return false;
  }
  header.n = static_cast<int>(*n);
  header.m = static_cast<int>(*m);
  header.intervalMs = *interval;
  if (!recorder::FieldDelayMs(head.data(), head.size(), kDelay.offset, kDelay.width, header.delayMs)) {
    reason = "The delay of the file is " + recorder::DelayMsFault() + ".";
    return false;
  }
  // The gains are zeroed even when they are not read, so gains[i] is valid for each declared
  // trace.
  header.gains.assign(static_cast<std::size_t>(header.n), 0);
  if (readGains) {
    std::vector<unsigned char> blocks(static_cast<std::size_t>(header.n) * kBlockSize);
    if (recorder::ReadBytesAt(file, kAreaCOffset, blocks.data(), blocks.size()) != blocks.size()) {
      reason = "The file is too short for its channel blocks.";
      return false;
    }
    for (int i = 0; i < header.n; ++i) {
      const auto g = recorder::FieldLong(blocks.data(), blocks.size(), static_cast<std::size_t>(i) * kBlockSize + 28, 2);
      // Gain text that is not a number counts as 0 dB, which leaves the samples unscaled, and does
      // not refuse the file.
      header.gains[static_cast<std::size_t>(i)] = g ? static_cast<int>(*g) : 0;
    }
  }
  return true;
}

void ReadSamples(platform::CFile& file, const COrgHeader& header, int maxTraces, bool applyGains, int first,
                 CReadTraces& out, CReadReport& report) {
  out.Clear();
  const recorder::CReadRoom room = recorder::ReadRoomFrom(first);
  const std::int64_t length = recorder::FileLength(file);
  const std::size_t traceBytes = static_cast<std::size_t>(header.m) * static_cast<std::size_t>(header.sampleBytes);
  // A row may be cut to the store's size, but the buffer and the file offsets keep the full trace
  // size, or the next trace would be read from the wrong place. With a store of 0 samples the rows
  // are empty and still count as traces.
  const int keep = std::min(header.m, room.samples);
  if (keep < header.m) recorder::ShowTooManySamples(report, room.samples);
  std::vector<unsigned char> buffer(traceBytes);
  for (int i = 0; i < maxTraces; ++i) {
    // With 2048 samples of 4 bytes a trace takes 8192 bytes, so trace 2 starts at 6144 + 16384 =
    // 22528.
    const std::int64_t at = kDataOffset + static_cast<std::int64_t>(i) * static_cast<std::int64_t>(traceBytes);
    // A length of -1 means it could not be found; the byte count of the read below then decides
    // whether the trace is complete.
    if (length >= 0 && at + static_cast<std::int64_t>(traceBytes) > length) break;
    // This test follows the length test so that, when the length is known, the capacity message
    // appears only if the file holds another complete trace.
    if (i >= room.traces) {
      recorder::ShowTooManyTraces(report, g_TraceStore.nMaxTraces);
      break;
    }
    if (recorder::ReadBytesAt(file, at, buffer.data(), traceBytes) != traceBytes) break;
    const int gain = i < header.n ? header.gains[static_cast<std::size_t>(i)] : 0;
    // A gain of 20 dB gives a factor of 10, so a stored -500 becomes 50.
    const double factor = applyGains ? std::pow(10.0, gain / 20.0) : 1.0;
    std::vector<float> row(static_cast<std::size_t>(keep));
    for (int j = 0; j < keep; ++j) {
      const unsigned char* p = buffer.data() + static_cast<std::size_t>(j) * header.sampleBytes;
      const double stored = header.sampleBytes == 2 ? recorder::LoadI16(p) : recorder::LoadI32(p);
      row[static_cast<std::size_t>(j)] = static_cast<float>(-stored / factor);
    }
    CHeader h;
    h.i_channel = i + 1;
    h.i_receiver = (i + 1) * 100;
    h.i_source = 0;
    h.i_gain = applyGains ? gain : 1;
    h.i_component = 1;
    h.f_delay = static_cast<float>(header.delayMs * 1000.0);
    h.f_sampling = static_cast<float>(header.intervalMs * 1000.0);
    h.i_samples = keep;
    out.headers.push_back(h);
    out.rows.push_back(std::move(row));
  }
}

bool CheckWrite(int n, int m, double intervalMs, std::string* reason) {
  auto refuse = [&](const char* text) {
    if (reason) *reason = text;
    return false;
  };
  if (n < 1) return refuse("There are no traces to save.");
  if (n > kMaxTraceField)
    return refuse("A 417-series file holds at most 99 traces: its trace-count field has two characters.");
  if (m < 1) return refuse("The traces have no samples.");
  if (m > kMaxSampleField)
    return refuse("A 417-series file holds at most 9999 samples per trace: its sample-count field has four characters.");
  // The same cut text goes into the file, so it is read back here to see what the cut loses.
  // 0.0625 becomes "0.062", which is within the tolerance; 0.0005 becomes "0.000" and 123456
  // becomes "12345", and both are refused.
  const std::string text = CutFloatText(intervalMs, kInterval.width);
  const auto back = platform::NumberOf<double>(text);
  if (!std::isfinite(intervalMs) || intervalMs <= 0.0 || !back || *back <= 0.0 ||
      std::fabs(*back - intervalMs) > 0.01 * intervalMs + 0.001)
    return refuse("The sampling interval does not fit the five characters of the interval field.");
  return true;
}

void WriteFile(platform::CFile& file, int n, int m, double intervalMs,
               const std::function<std::int32_t(int, int)>& value) {
  // The zeroed buffer spans everything before the samples, so unused blocks and gaps are NUL and
  // the first sample lands at offset 6144. More than 100 traces would write past its end.
  std::vector<unsigned char> head(kDataOffset, 0);
  std::memcpy(head.data(), "04", 2);
  std::memcpy(head.data() + 2, "001Tx417FP", 10);
  std::memcpy(head.data() + 12, "010198100636PM", 14);
  unsigned char* b = head.data() + kAreaBOffset;
  PutField(b, kFormat1, "1");
  PutField(b, kFormat2, "1");
  PutField(b, kDate, "date");
  PutField(b, kProgram, "Marlock95");
  PutField(b, kMaker, "QEL");
  PutField(b, kTraces, platform::Format("%d", n));
  PutField(b, kSamples, platform::Format("%d", m));
  PutField(b, kInterval, CutFloatText(intervalMs, kInterval.width));
  PutField(b, kDelay, "+0000.000");
  PutField(b, kSpare1, CutFloatText(0.0, kSpare1.width));
  PutField(b, kSpare2, CutFloatText(0.0, kSpare2.width));
  for (int i = 0; i < n; ++i) {
    unsigned char* block = head.data() + kAreaCOffset + static_cast<std::size_t>(i) * kBlockSize;
    // Each block declares 10 dB, but nothing is scaled here: negation and gain are up to the
    // caller's value function.
    block[28] = '1';
    block[29] = '0';
    block[30] = '\0';
    block[31] = '\r';
  }
  file.Write(head.data(), head.size());
  std::vector<unsigned char> row(static_cast<std::size_t>(m) * 4);
  for (int i = 0; i < n; ++i) {
    // One row buffer serves all traces; value is called for each sample in file order, and its
    // result is stored unchanged.
    for (int j = 0; j < m; ++j) recorder::StoreI32(row.data() + static_cast<std::size_t>(j) * 4, value(i, j));
    file.Write(row.data(), row.size());
  }
}

}  // namespace org
