// The layout of SEG-Y and SU files from their headers.
//
// The byte order of a SEG-Y file is that in which its data sample format
// code is one of the codes the program reads: SEG-Y stores the code in the
// file's byte order, so 5 read as 0x0500 means a big-endian file and 5 as
// 5 a little-endian one. Nothing else decides it: an IEEE or IBM file keeps
// the byte order it was written in.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/globals.h"
#include "formats/seg2/seg2_input.h"
#include "formats/seg2/seg2_layout.h"
#include "formats/segy/segy_layout.h"
#include "platform/paths.h"
#include "platform/safe_file.h"
#include "platform/text.h"

using platform::Format;

namespace segy {

int BytesPerSample(int code) {
  switch (code) {
    case 1:
    case 2:
    case 5:
      return 4;
    case 3:
      return 2;
    case 6:
      return 8;
    case 8:
      return 1;
    default:
      return 0;
  }
}

bool CompleteLayout(Layout& layout, std::uint64_t fileSize) {
  layout.i_bytes_per_sample = BytesPerSample(layout.i_format_code);
  layout.u_trace_bytes = kTraceHeaderBytes + std::uint64_t(layout.i_bytes_per_sample) * std::uint64_t(std::max(layout.i_samples, 0));
  layout.i_traces_per_gather = std::max(layout.i_traces_per_gather, 1);
  layout.i_trace_count = fileSize > layout.u_header_bytes
                             ? static_cast<std::int64_t>((fileSize - layout.u_header_bytes) / layout.u_trace_bytes)
                             : 0;
  return layout.i_trace_count > 0;
}

bool LayoutFromFileHeader(CSeg2Input& input, Layout& layout, std::string& reason) {
  unsigned char header[kFileHeaderBytes];
  if (input.Size() < kFileHeaderBytes || !input.ReadAt(0, header, sizeof header)) {
    reason = Tr("The file is shorter than the 3600 bytes of the SEG-Y file header.",
                "ファイルがSEG-Yのファイルヘッダー(3600バイト)より短いです。");
    return false;
  }
  const unsigned char* binary = header + kTextHeaderBytes;
  const int little = seg2::LoadU16(binary + 24, false);
  const int big = seg2::LoadU16(binary + 24, true);
  if (BytesPerSample(little) > 0) {
    layout.b_little_endian = 1;
    layout.i_format_code = little;
  } else if (BytesPerSample(big) > 0) {
    layout.b_little_endian = 0;
    layout.i_format_code = big;
  } else {
    reason = Format("%s %d", Tr("The data sample format code is not one this program reads:",
                                "このプログラムが読めないデータ形式コードです:"),
                    big);
    return false;
  }
  const bool bigEndian = layout.b_little_endian == 0;
  layout.i_decoding = layout.i_format_code == 1 ? 0 : 1;
  layout.u_header_bytes = kFileHeaderBytes;
  layout.i_traces_per_gather_stored = seg2::LoadU16(binary + 12, bigEndian);
  layout.i_traces_per_gather = std::max(layout.i_traces_per_gather_stored, 1);
  layout.i_interval_us = seg2::LoadU16(binary + 16, bigEndian);
  layout.i_samples = seg2::LoadU16(binary + 20, bigEndian);
  // Counts the binary header leaves at 0 come from the first trace header.
  if (layout.i_samples == 0 || layout.i_interval_us == 0) {
    unsigned char trace[kTraceHeaderBytes];
    if (input.ReadAt(kFileHeaderBytes, trace, sizeof trace)) {
      if (layout.i_samples == 0) layout.i_samples = seg2::LoadU16(trace + 114, bigEndian);
      if (layout.i_interval_us == 0) layout.i_interval_us = seg2::LoadU16(trace + 116, bigEndian);
    }
  }
  if (layout.i_samples <= 0) {
    reason = Tr("The file headers give no number of samples per trace.",
                "ファイルヘッダーにトレースのサンプル数がありません。");
    return false;
  }
  if (!CompleteLayout(layout, input.Size())) {
    reason = Format("%s (%d %s)", Tr("The file holds no complete trace.", "完全なトレースがありません。"),
                    layout.i_samples, Tr("samples per trace", "サンプル/トレース"));
    return false;
  }
  return true;
}

bool LayoutFromTraceHeader(CSeg2Input& input, int expectedSamples, bool preferLittle, Layout& layout) {
  unsigned char trace[kTraceHeaderBytes];
  if (input.Size() < kTraceHeaderBytes || !input.ReadAt(0, trace, sizeof trace)) return false;
  struct Candidate {
    bool little;
    int samples;
    int interval;
  };
  std::vector<Candidate> fits;
  for (bool little : {true, false}) {
    const int samples = seg2::LoadU16(trace + 114, !little);
    if (samples <= 0) continue;
    const std::uint64_t bytes = kTraceHeaderBytes + 4 * std::uint64_t(samples);
    if (input.Size() % bytes != 0) continue;
    fits.push_back({little, samples, seg2::LoadU16(trace + 116, !little)});
  }
  if (fits.empty()) return false;
  const Candidate* chosen = &fits[0];
  for (const Candidate& c : fits)
    if (c.samples == expectedSamples) {
      chosen = &c;
      break;
    }
  if (fits.size() == 2 && fits[0].samples != expectedSamples && fits[1].samples != expectedSamples)
    chosen = preferLittle ? &fits[0] : &fits[1];
  layout.b_little_endian = chosen->little ? 1 : 0;
  layout.i_samples = chosen->samples;
  if (chosen->interval > 0) layout.i_interval_us = chosen->interval;
  layout.u_header_bytes = 0;
  return CompleteLayout(layout, input.Size());
}

std::string TextHeaderAsText(const unsigned char* bytes, std::size_t n) {
  // EBCDIC (code page 037) to ASCII; 0 for characters without a printable twin.
  static const unsigned char kEbcdic[256] = {
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
      32, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 46, 60, 40, 43, 124, 38, 0, 0, 0, 0, 0, 0, 0, 0, 0, 33, 36, 42, 41, 59, 0,
      45, 47, 0, 0, 0, 0, 0, 0, 0, 0, 0, 44, 37, 95, 62, 63, 0, 0, 0, 0, 0, 0, 0, 0, 0, 96, 58, 35, 64, 39, 61, 34,
      0, 97, 98, 99, 100, 101, 102, 103, 104, 105, 0, 0, 0, 0, 0, 0, 0, 106, 107, 108, 109, 110, 111, 112, 113, 114, 0, 0, 0, 0, 0, 0,
      0, 126, 115, 116, 117, 118, 119, 120, 121, 122, 0, 0, 0, 0, 0, 0, 94, 0, 0, 0, 0, 0, 0, 0, 0, 0, 91, 93, 0, 0, 0, 0,
      123, 65, 66, 67, 68, 69, 70, 71, 72, 73, 0, 0, 0, 0, 0, 0, 125, 74, 75, 76, 77, 78, 79, 80, 81, 82, 0, 0, 0, 0, 0, 0,
      92, 0, 83, 84, 85, 86, 87, 88, 89, 90, 0, 0, 0, 0, 0, 0, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 0, 0, 0, 0, 0, 0,
  };
  std::size_t high = 0;
  for (std::size_t k = 0; k < n; ++k) high += bytes[k] >= 0x80;
  const bool ebcdic = n > 0 && (bytes[0] == 0xC3 || high * 2 > n);
  std::string text(n, ' ');
  for (std::size_t k = 0; k < n; ++k) {
    char c = ebcdic ? static_cast<char>(kEbcdic[bytes[k]]) : static_cast<char>(bytes[k]);
    if (c == 0 || c == '\n' || c == '\r') c = ' ';
    text[k] = c;
  }
  return text;
}

std::FILE* OpenLog(const CSeg2File& reader, const char* name, platform::SafeStream& log) {
  if (reader.b_write_read_logs != 1) return nullptr;
  const std::string folder = g_csDataFolder.empty() ? platform::CurrentFolder() : g_csDataFolder;
  // A log: replaced whole, but not flushed to disk before each read goes on.
  log.Open(platform::JoinPath(folder, name), false);
  return log.get();
}

}  // namespace segy
