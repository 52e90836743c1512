// The layout of SEG-Y and SU files from their headers.
//
// The byte order of a SEG-Y file is that in which its data sample format
// code is one of the codes the program reads: SEG-Y stores the code in the
// file's byte order, so 5 read as 0x0500 means a big-endian file and 5 as
// 5 a little-endian one. Nothing else decides it: an IEEE or IBM file keeps
// the byte order it was written in.
#include <algorithm>
#include <limits>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/globals.h"
#include "formats/seg2/seg2_input.h"
#include "formats/seg2/seg2_layout.h"
#include "formats/segy/segy_layout.h"
#include "platform/paths.h"
#include "platform/files/safe_file.h"
#include "platform/text.h"

using platform::Format;

namespace segy {

int BytesPerSample(int code) {
  switch (code) {
    case 1:
    case 2:
    case 5:
    case 10:
      return 4;
    case 3:
    case 11:
      return 2;
    case 6:
    case 9:
    case 12:
      return 8;
    case 7:
    case 15:
      return 3;
    case 8:
    case 16:
      return 1;
    default:
      return 0;
  }
}

std::uint64_t TraceOffset(const Layout& layout, std::int64_t t) {
  if (!layout.v_trace_offsets.empty()) return layout.v_trace_offsets[static_cast<std::size_t>(t)];
  return layout.u_header_bytes + static_cast<std::uint64_t>(t) * layout.u_trace_bytes;
}

int TraceSamples(const Layout& layout, std::int64_t t) {
  if (!layout.v_trace_samples.empty()) return layout.v_trace_samples[static_cast<std::size_t>(t)];
  return layout.i_samples;
}

std::int64_t DeclaredTraces(const Layout& layout, std::uint64_t fileSize) {
  if (layout.i_declared_traces > 0) return layout.i_declared_traces;
  // Bytes after the last complete trace: the file was cut inside a trace.
  const std::uint64_t end = fileSize - std::min(fileSize, layout.u_trailer_bytes);
  const std::uint64_t last = layout.i_trace_count > 0 ? TraceOffset(layout, layout.i_trace_count - 1) +
                                                            kTraceHeaderBytes +
                                                            std::uint64_t(layout.i_bytes_per_sample) *
                                                                std::uint64_t(TraceSamples(layout, layout.i_trace_count - 1))
                                                      : layout.u_header_bytes;
  return layout.i_trace_count + (end > last ? 1 : 0);
}

bool CompleteLayout(Layout& layout, std::uint64_t fileSize) {
  layout.i_bytes_per_sample = BytesPerSample(layout.i_format_code);
  layout.u_trace_bytes = kTraceHeaderBytes + std::uint64_t(layout.i_bytes_per_sample) * std::uint64_t(std::max(layout.i_samples, 0));
  layout.i_traces_per_gather = std::max(layout.i_traces_per_gather, 1);
  if (!layout.v_trace_offsets.empty()) {
    layout.i_trace_count = static_cast<std::int64_t>(layout.v_trace_offsets.size());
  } else {
    const std::uint64_t end = fileSize - std::min(fileSize, layout.u_trailer_bytes);
    layout.i_trace_count =
        end > layout.u_header_bytes ? static_cast<std::int64_t>((end - layout.u_header_bytes) / layout.u_trace_bytes) : 0;
  }
  // Trace records beyond those the file declares are not traces.
  if (layout.i_declared_traces > 0) layout.i_trace_count = std::min(layout.i_trace_count, layout.i_declared_traces);
  return layout.i_trace_count > 0;
}

namespace segy_layout_detail {

// The file's byte order: the revision 2 constant when it is there, else the
// order in which the data sample format code is one this program reads.
// False with the reason when neither order gives such a code.
bool ByteOrderAndCode(const unsigned char* binary, Layout& layout, std::string& reason) {
  const std::uint32_t constant = seg2::LoadU32(binary + kBinaryByteOrderConstant, true);
  const int little = seg2::LoadU16(binary + kBinaryFormatCode, false);
  const int big = seg2::LoadU16(binary + kBinaryFormatCode, true);
  int shown = little > 0 && little < 256 ? little : big;
  if (constant == 0x01020304u || constant == 0x04030201u) {
    layout.b_little_endian = constant == 0x04030201u ? 1 : 0;
    layout.i_format_code = layout.b_little_endian ? little : big;
    shown = layout.i_format_code;
  } else if (BytesPerSample(little) > 0) {
    layout.b_little_endian = 1;
    layout.i_format_code = little;
  } else if (BytesPerSample(big) > 0) {
    layout.b_little_endian = 0;
    layout.i_format_code = big;
  }
  if (BytesPerSample(layout.i_format_code) > 0 && (layout.i_format_code == little || layout.i_format_code == big))
    return true;
  reason = Format("%s %d", Tr("The data sample format code is not one this program reads:",
                              "このプログラムが読めないデータ形式コードです:"),
                  shown);
  if (shown == 4)
    reason += Tr(" (fixed point with gain, which SEG-Y no longer defines)", " (利得付き固定小数点。SEG-Y では廃止)");
  return false;
}

// True when a 3200-byte textual record holds the stanza that ends the
// extended textual headers ("((SEG: EndText))", in ASCII or EBCDIC,
// blanks and case aside).
bool EndsText(const unsigned char* record) {
  for (int ebcdic : {0, 1}) {
    std::string squeezed;
    for (char c : TextHeaderAsText(record, kTextHeaderBytes, ebcdic))
      if (c != ' ') squeezed.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    if (squeezed.find("((seg:endtext))") != std::string::npos) return true;
  }
  return false;
}

// Where the first trace begins: after the extended textual header records
// the binary header counts (-1: records up to the one with the EndText
// stanza), or (revision 2) at the byte offset it gives. False with the
// reason when that lies beyond the file.
bool FirstTrace(CSeg2Input& input, const unsigned char* binary, Layout& layout, std::string& reason) {
  const bool bigEndian = layout.b_little_endian == 0;
  const std::uint64_t size = input.Size();
  const int records = static_cast<std::int16_t>(seg2::LoadU16(binary + kBinaryExtendedTextRecords, bigEndian));
  layout.u_header_bytes = kFileHeaderBytes;
  if (records == -1) {
    unsigned char record[kTextHeaderBytes];
    std::int64_t n = 0;
    for (;;) {
      const std::uint64_t at = kFileHeaderBytes + kTextHeaderBytes * std::uint64_t(n);
      if (at + kTextHeaderBytes > size || !input.ReadAt(at, record, sizeof record)) {
        reason = Format(Tr("Its extended textual headers (a number of them not given) do not end with an EndText "
                           "stanza before the end of the file (%lld records looked at).",
                           "拡張テキストヘッダー (数の指定なし) がファイルの終わりまでに EndText で終わっていません (%lld レコード)。"),
                        static_cast<long long>(n));
        return false;
      }
      ++n;
      if (EndsText(record)) break;
    }
    layout.i_text_records = n;
  } else if (records < 0) {
    reason = Format(Tr("The binary header gives %d extended textual header records.",
                       "バイナリヘッダーの拡張テキストヘッダー数が %d です。"),
                    records);
    return false;
  } else {
    layout.i_text_records = records;
  }
  layout.u_header_bytes = kFileHeaderBytes + kTextHeaderBytes * static_cast<std::uint64_t>(layout.i_text_records);
  if (layout.i_revision >= 2) {
    const std::uint64_t offset = seg2::LoadU64(binary + kBinaryFirstTraceOffset, bigEndian);
    if (offset != 0) layout.u_header_bytes = offset;
  }
  if (layout.u_header_bytes > size || layout.u_header_bytes < kFileHeaderBytes) {
    reason = Format(Tr("Its traces would begin at byte %llu (after %lld extended textual header records), outside "
                       "the file of %llu bytes.",
                       "トレースの始まり (%llu バイト目、拡張テキストヘッダー %lld レコードの後) がファイル (%llu バイト) の外です。"),
                    static_cast<unsigned long long>(layout.u_header_bytes), static_cast<long long>(layout.i_text_records),
                    static_cast<unsigned long long>(size));
    return false;
  }
  return true;
}

// The counts of the binary header: samples, interval and traces per
// gather (revision 2: the extended fields where the short ones are 0),
// with a sample count or interval of 0 taken from the first trace header.
void Counts(CSeg2Input& input, const unsigned char* binary, Layout& layout) {
  const bool bigEndian = layout.b_little_endian == 0;
  layout.i_traces_per_gather_stored = seg2::LoadU16(binary + kBinaryTracesPerGather, bigEndian);
  double interval = seg2::LoadU16(binary + kBinarySampleInterval, bigEndian);
  layout.i_samples = seg2::LoadU16(binary + kBinarySamples, bigEndian);
  if (layout.i_revision >= 2) {
    if (layout.i_traces_per_gather_stored == 0)
      layout.i_traces_per_gather_stored =
          std::max(static_cast<std::int32_t>(seg2::LoadU32(binary + kBinaryExtendedTracesPerGather, bigEndian)), 0);
    if (layout.i_samples == 0)
      layout.i_samples = std::clamp(static_cast<std::int32_t>(seg2::LoadU32(binary + kBinaryExtendedSamples, bigEndian)), 0, 0x7FFFFFFF);
    if (interval == 0.0) {
      const double extended = std::bit_cast<double>(seg2::LoadU64(binary + kBinaryExtendedInterval, bigEndian));
      if (std::isfinite(extended) && extended > 0.0 && extended < 2.0e9) interval = extended;
    }
  }
  if (layout.i_samples == 0 || interval == 0.0) {
    unsigned char trace[kTraceHeaderBytes];
    if (input.ReadAt(layout.u_header_bytes, trace, sizeof trace)) {
      if (layout.i_samples == 0) layout.i_samples = seg2::LoadU16(trace + kTraceSamples, bigEndian);
      if (interval == 0.0) interval = seg2::LoadU16(trace + kTraceSampleInterval, bigEndian);
    }
  }
  layout.i_traces_per_gather = std::max(layout.i_traces_per_gather_stored, 1);
  layout.f_interval_us = static_cast<float>(interval);
  layout.i_interval_us = static_cast<int>(std::lround(interval));
}

// Traces of their own lengths (revision 1 on, the fixed-length flag 0):
// the trace headers' sample counts give each record's place. Left empty
// when every trace has the binary header's count. False with the reason
// when a record runs past the end of the file's traces.
void TracesOfTheirOwnLengths(CSeg2Input& input, Layout& layout, std::uint64_t end) {
  const bool bigEndian = layout.b_little_endian == 0;
  const std::uint64_t bytes = static_cast<std::uint64_t>(BytesPerSample(layout.i_format_code));
  std::vector<std::uint64_t> offsets;
  std::vector<int> samples;
  bool differ = false;
  unsigned char trace[kTraceHeaderBytes];
  for (std::uint64_t at = layout.u_header_bytes; at + kTraceHeaderBytes <= end;) {
    if (!input.ReadAt(at, trace, sizeof trace)) break;
    const int n = seg2::LoadU16(trace + kTraceSamples, bigEndian);
    const std::uint64_t record = kTraceHeaderBytes + bytes * std::uint64_t(n);
    if (at + record > end) break;
    differ = differ || n != layout.i_samples;
    offsets.push_back(at);
    samples.push_back(n);
    at += record;
  }
  if (!differ || offsets.empty()) return;
  layout.i_samples = *std::max_element(samples.begin(), samples.end());
  layout.v_trace_offsets = std::move(offsets);
  layout.v_trace_samples = std::move(samples);
}

}  // namespace segy_layout_detail

bool LayoutFromFileHeader(CSeg2Input& input, Layout& layout, std::string& reason) {
  using namespace segy_layout_detail;
  unsigned char header[kFileHeaderBytes];
  if (input.Size() < kFileHeaderBytes || !input.ReadAt(0, header, sizeof header)) {
    reason = Tr("The file is shorter than the 3600 bytes of the SEG-Y file header.",
                "ファイルがSEG-Yのファイルヘッダー(3600バイト)より短いです。");
    return false;
  }
  const unsigned char* binary = header + kTextHeaderBytes;
  if (!ByteOrderAndCode(binary, layout, reason)) return false;
  const bool bigEndian = layout.b_little_endian == 0;
  layout.i_decoding = layout.i_format_code == 1 ? 0 : 1;
  // The revision: bytes 3501 and 3502 (major and minor) with revision 2's
  // byte-order constant, else one 16-bit number (0x0100 for revision 1).
  const bool second = seg2::LoadU32(binary + kBinaryByteOrderConstant, true) != 0;
  layout.i_revision = second ? binary[kBinaryRevision] : seg2::LoadU16(binary + kBinaryRevision, bigEndian) >> 8;
  if (!FirstTrace(input, binary, layout, reason)) return false;
  Counts(input, binary, layout);
  if (layout.i_samples <= 0) {
    reason = Tr("The file headers give no number of samples per trace.",
                "ファイルヘッダーにトレースのサンプル数がありません。");
    return false;
  }
  if (layout.i_revision >= 2) {
    const std::int32_t extra = static_cast<std::int32_t>(seg2::LoadU32(binary + kBinaryExtraTraceHeaders, bigEndian));
    if (extra != 0) {
      reason = Format(Tr("Its traces carry up to %d additional trace headers, which this program does not read.",
                         "トレースに最大 %d 個の追加トレースヘッダーがあり、このプログラムでは読めません。"),
                      extra);
      return false;
    }
    // The count as the file gives it (a short file says how many of them
    // it holds); one beyond any count a file could hold stays the most.
    layout.i_declared_traces = static_cast<std::int64_t>(std::min<std::uint64_t>(
        seg2::LoadU64(binary + kBinaryTraceCount, bigEndian), std::numeric_limits<std::int64_t>::max()));
    const std::int32_t trailer = static_cast<std::int32_t>(seg2::LoadU32(binary + kBinaryTrailerRecords, bigEndian));
    if (trailer > 0) layout.u_trailer_bytes = kTextHeaderBytes * static_cast<std::uint64_t>(trailer);
  }
  const std::uint64_t size = input.Size();
  const std::uint64_t end = size - std::min(size, layout.u_trailer_bytes);
  if (layout.i_revision >= 1 && seg2::LoadU16(binary + kBinaryFixedLengthFlag, bigEndian) == 0)
    TracesOfTheirOwnLengths(input, layout, end);
  if (!CompleteLayout(layout, size)) {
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
    const int samples = seg2::LoadU16(trace + kTraceSamples, !little);
    if (samples <= 0) continue;
    const std::uint64_t bytes = kTraceHeaderBytes + 4 * std::uint64_t(samples);
    if (input.Size() % bytes != 0) continue;
    fits.push_back({little, samples, seg2::LoadU16(trace + kTraceSampleInterval, !little)});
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

std::string TextHeaderAsText(const unsigned char* bytes, std::size_t n, int ebcdicText) {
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
  const bool ebcdic = ebcdicText >= 0 ? ebcdicText == 1 : n > 0 && (bytes[0] == 0xC3 || high * 2 > n);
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
  // A log among the program's logs (never beside the file read): replaced
  // whole, but not flushed to disk before each read goes on.
  log.Open(platform::LogPath(name), false);
  return log.get();
}

}  // namespace segy
