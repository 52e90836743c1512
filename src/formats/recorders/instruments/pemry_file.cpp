/*
 * Reads little-endian float traces from Pemry's binary files. ReadPemryFile asks for a path and
 * loads the file; ReadPemryBytes checks the header, works out how many whole traces are present
 * and copies them into the caller's rows. Both return 1 on success and 0 otherwise, and the rows
 * change only after the last check.
 */
#include "formats/recorders/instruments/pemry_file.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/read_report.h"
#include "formats/recorders/recorder_fields.h"
#include "formats/text/text_imports_support.h"
#include "platform/text.h"

using namespace platform;

namespace {


std::int16_t LoadI16(const unsigned char* p) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
}

// Builds the word byte by byte and then reinterprets its bits, so neither alignment nor the
// machine's byte order matters.
float LoadF32(const unsigned char* p) {
  std::uint32_t w = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                    (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
  return std::bit_cast<float>(w);
}

}  // namespace

int ReadPemryBytes(const void* data, std::size_t size, int& m, float& intervalMs, int& n, float** rows, int maxTraces,
                   int maxSamples, CReadReport& report) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  if (!bytes || !rows || maxTraces < 1 || maxSamples < 1) return 0;
  if (size < static_cast<std::size_t>(kPemryHeaderSize)) {
    report.Refuse("The file is too short to hold the 156-byte header of Pemry's file.");
    return 0;
  }
  const int traces = LoadI16(bytes + 4);
  const int samples = LoadI16(bytes + 6);
  if (traces < 1 || samples < 1) {
    report.Refuse(Format("Pemry's file declares %d traces of %d samples: nothing to read.", traces, samples));
    return 0;
  }
  // Distance between traces, from the declared sample count: 1000 samples take 4000 bytes plus the
  // trace header.
  const std::size_t traceBytes = kPemryTraceHeaderSize + 4 * static_cast<std::size_t>(samples);
  // The division drops an incomplete last trace, and data beyond the declared number is ignored.
  const int complete = static_cast<int>(std::min<std::size_t>((size - kPemryHeaderSize) / traceBytes, traces));
  if (complete < 1) {
    report.Refuse("Pemry's file holds no complete trace.");
    return 0;
  }
  const int nRead = std::min(complete, maxTraces);
  const int mRead = std::min(samples, maxSamples);
  if (complete < traces)
    report.Say(Format("Pemry's file holds %d complete traces of the %d it declares.", complete, traces));
  if (complete > maxTraces) imports::ShowTracesCut(report, complete, maxTraces);
  if (samples > maxSamples) imports::ShowSamplesCut(report, samples, maxSamples);

  // Placed after the last refusal and before the first row is overwritten.
  imports::SnapshotBeforeReplacing();
  for (int i = 0; i < nRead; ++i) {
    // Steps by the full trace length even when fewer samples are kept.
    const unsigned char* p = bytes + kPemryHeaderSize + static_cast<std::size_t>(i) * traceBytes + kPemryTraceHeaderSize;
    float* row = rows[i];
    for (int j = 0; j < mRead; ++j) row[j] = LoadF32(p + 4 * static_cast<std::size_t>(j));
  }
  m = mRead;
  // A fixed interval; none is taken from the file.
  intervalMs = 1.0f;
  n = nRead;
  return 1;
}

int ReadPemryFile(int& m, float& intervalMs, int& n, float** rows, CReadReport& report, std::string* chosen) {
  const std::string path = imports::AskOpenPath("すべてのﾌｧｲﾙ(*.*)", "*.*");
  // Set before loading, so the caller learns the path even when the file cannot be opened.
  if (chosen) *chosen = path;
  std::string bytes;
  if (!imports::LoadFile(path, bytes)) {
    report.Refuse(recorder::kCannotOpenDataFile);
    return 0;
  }
  return ReadPemryBytes(bytes.data(), bytes.size(), m, intervalMs, n, rows, imports::MaxTraces(), imports::MaxSamples(),
                        report);
}
