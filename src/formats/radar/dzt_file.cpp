// GSSI ground-penetrating-radar files (.dzt, document type 8): a 1024-byte
// header, then the scans one after another; every scan becomes a trace.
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
#include "platform/text.h"

namespace {

constexpr int kDztHeaderSize = 1024;

}  // namespace

// Returns the trace count after the read: first plus the scans stored, or first unchanged when
// nothing was read. rows and headers may each be null, and that half is then skipped.
int CSeg2File::ReadDzt(platform::CFile& file, float** rows, int first, CHeader* headers, CReadReport& report) {
  const std::string& path = file.GetFilePath();
  unsigned char head[kDztHeaderSize];
  if (recorder::ReadBytesAt(file, 0, head, sizeof head) != sizeof head) {
    recorder::ShowRefusal(report, path, "The file is too short for a GPR (.dzt) header.");
    return first;
  }
  const int n = recorder::LoadU16(head + 4);
  const int bits = recorder::LoadU16(head + 6);
  const float scansPerSecond = recorder::LoadF32(head + 10);
  const float scansPerMetre = recorder::LoadF32(head + 14);
  if (n < 1) {
    recorder::ShowRefusal(report, path, "The GPR file has no samples per scan.");
    return first;
  }
  // A density of 0.1 scans per metre or less, or one that is not a number, falls back to 0.02 m
  // between scans, which also keeps the division away from zero; 50 scans per metre gives the same
  // 0.02 m.
  const double spacing = scansPerMetre > 0.1f ? 1.0 / scansPerMetre : 0.02;
  const int width = bits == 8 ? 1 : 2;
  const recorder::CReadRoom room = recorder::ReadRoomFrom(first);
  const int keep = std::min(n, room.samples);
  if (keep < n) recorder::ShowTooManySamples(report, room.samples);

  // Complete scans only: each is read whole before its row is written, so a
  // scan cut off by the end of the file leaves its row as it was.
  std::vector<unsigned char> scan(static_cast<std::size_t>(n) * width);
  int read = 0;
  try {
    file.Seek(kDztHeaderSize, platform::CFile::begin);
  } catch (const platform::CFileException&) {
    return first;
  }
  for (int i = 0; i < room.traces; ++i) {
    // All n samples are read even when only keep of them are stored, because the next read must
    // start at the next scan.
    if (file.Read(scan.data(), scan.size()) != scan.size()) break;
    const int e = first + i;
    if (rows && rows[e]) {
      float* row = rows[e];
      if (width == 1) {
        // Samples are unsigned around a midpoint, so 128 becomes 0 and 0 becomes -128; the
        // two-byte form below does the same around 32768.
        for (int k = 0; k < keep; ++k) row[k] = static_cast<float>(static_cast<int>(scan[static_cast<std::size_t>(k)]) - 128);
      } else {
        for (int k = 0; k < keep; ++k)
          row[k] = static_cast<float>(static_cast<int>(recorder::LoadU16(scan.data() + 2 * k)) - 32768);
      }
    }
    if (headers) {
      CHeader& h = headers[e];
      h.i_channel = e + 1;
      // Truncated once from the trace number, so fractions do not add up: 30 scans per metre is
      // 3.33 cm, giving 6 at e = 2 and 13 at e = 4.
      h.i_receiver = recorder::TruncateToInt32(MetresToCm<double>(spacing) * e);
      h.i_source = 0;
      h.i_gain = 10;
      h.i_component = 1;
      h.f_delay = 0.0f;
      h.f_sampling = 1000.0f;
      h.i_samples = keep;
    }
    ++read;
  }
  // Only a loop that filled the room can have left data behind, and one more byte shows whether it
  // did.
  if (read == room.traces && room.traces > 0) {
    unsigned char probe = 0;
    if (file.Read(&probe, 1) == 1) recorder::ShowTooManyTraces(report, g_TraceStore.nMaxTraces);
  }
  if (read == 0) {
    recorder::ShowRefusal(report, path, "The GPR file holds no complete scan.");
    return first;
  }
  report.Say(platform::Format("# of traces=%d # of samples=%d bits=%d Trace spacing=%f %f %f", read, n, bits, spacing,
                              static_cast<double>(scansPerMetre), static_cast<double>(scansPerSecond)));
  return first + read;
}
