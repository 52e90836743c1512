// Writing a file back in its own format from what its read kept
// (core/kept_file.h): the traces go out in the file's own order, each with
// its own descriptor, and every string the file or a trace has stays as
// the recorder wrote it, except the values the traces in memory now hold
// otherwise than as they were installed (a position, a delay, a gain ...)
// and what new samples need (their count, and a descaling factor when
// integer samples no longer fit the old one).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

#include "core/globals.h"
#include "core/header.h"
#include "core/kept_file.h"
#include "core/read_report.h"
#include "formats/eight_header/eight_header_reader.h"
#include "formats/seg2/seg2_file.h"
#include "formats/seg2/seg2_layout.h"
#include "formats/seg2/seg2_safe_file.h"
#include "platform/files/file.h"
#include "platform/number_reader.h"
#include "platform/text.h"
#include "platform/ui.h"

using platform::Format;

namespace seg2_rewrite_detail {

// The traces in the order the file has them: those of a place first, by
// place, then the others in the order given.
std::vector<int> FileOrder(const int* places, int count, int kept) {
  std::vector<int> order(static_cast<std::size_t>(count));
  std::iota(order.begin(), order.end(), 0);
  auto place = [&](int i) {
    const int p = places ? places[i] : -1;
    return p >= 0 && p < kept ? p : kept;
  };
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return place(a) < place(b); });
  return order;
}

// The kept trace of trace i, or null (a trace that is not the file's, or a
// place given twice: the first trace of the place keeps its descriptor).
const CKeptTrace* KeptOf(const CKeptFile& kept, const int* places, int i, std::vector<char>& used) {
  const int p = places ? places[i] : -1;
  if (p < 0 || p >= static_cast<int>(kept.traces.size()) || used[static_cast<std::size_t>(p)]) return nullptr;
  used[static_cast<std::size_t>(p)] = 1;
  return &kept.traces[static_cast<std::size_t>(p)];
}

// ---------------------------------------------------------------------------
// SEG-2
// ---------------------------------------------------------------------------

std::string KeywordOf(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  std::size_t j = i;
  while (j < s.size() && s[j] != ' ' && s[j] != '\t' && s[j] != '\n' && s[j] != '\r') ++j;
  return std::string(s.substr(i, j - i));
}

// The strings of a trace, changed where the command changed their values.
class CTraceStrings {
 public:
  CTraceStrings(const CKeptTrace* kept, bool bigEndian) {
    if (!kept || kept->descriptor.size() < seg2::kFixedPartSize) return;
    const auto* block = reinterpret_cast<const unsigned char*>(kept->descriptor.data());
    for (std::string_view s : seg2::SplitStrings(block, seg2::kFixedPartSize, kept->descriptor.size(), bigEndian))
      m_strings.emplace_back(s);
  }
  bool Has(const std::string& keyword) const { return Find(keyword) != m_strings.end(); }
  // Replaces the string of the keyword, or adds it before the NOTE.
  void Set(const std::string& keyword, const std::string& value) {
    const std::string text = keyword + " " + value;
    auto it = Find(keyword);
    if (it != m_strings.end()) {
      *it = text;
      return;
    }
    auto note = Find("NOTE");
    m_strings.insert(note, text);
  }
  const std::vector<std::string>& Strings() const { return m_strings; }

 private:
  std::vector<std::string>::iterator Find(const std::string& keyword) {
    return std::find_if(m_strings.begin(), m_strings.end(), [&](const std::string& s) { return KeywordOf(s) == keyword; });
  }
  std::vector<std::string>::const_iterator Find(const std::string& keyword) const {
    return std::find_if(m_strings.begin(), m_strings.end(), [&](const std::string& s) { return KeywordOf(s) == keyword; });
  }
  std::vector<std::string> m_strings;
};

void AppendU16(std::string& out, unsigned v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void AppendU32(std::string& out, std::uint32_t v) {
  AppendU16(out, v & 0xFFFF);
  AppendU16(out, v >> 16);
}

// A string sub-block: each string with its length word and terminator, a
// zero length word after the last, padded to a multiple of four from
// `start` (the block's first byte).
void AppendStrings(std::string& out, std::size_t start, const std::vector<std::string>& strings) {
  for (const std::string& text : strings) {
    const std::size_t n = std::min(text.size(), seg2::kMaxStringText);
    AppendU16(out, static_cast<unsigned>(n + 3));
    out.append(text, 0, n);
    out.push_back('\0');
  }
  AppendU16(out, 0);
  while ((out.size() - start) % 4 != 0) out.push_back('\0');
}

// How the samples of one trace go out: the data format, the bytes, and
// the descaling factor when it is a new one.
struct CEncoded {
  int format = seg2::kFloat32;
  std::string bytes;
  std::string descaling;  // empty: the trace's own stays
};

// Integer samples in the format (int16 or int32) and scale the trace was
// read with, when decoding them gives back every sample exactly.
bool EncodeAsRead(const float* row, int n, int format, float scale, std::string& bytes) {
  const double limit = format == seg2::kInt16 ? 32767.0 : 2147483647.0;
  const std::size_t width = format == seg2::kInt16 ? 2 : 4;
  bytes.assign(width * static_cast<std::size_t>(n), '\0');
  auto* out = reinterpret_cast<unsigned char*>(bytes.data());
  for (int k = 0; k < n; ++k) {
    const double v = std::nearbyint(double(row[k]) / double(scale));
    if (!(std::fabs(v) <= limit)) return false;
    const auto word = static_cast<std::int32_t>(v);
    if (width == 2)
      seg2::StoreU16(out + 2 * k, static_cast<std::uint16_t>(word));
    else
      seg2::StoreU32(out + 4 * k, static_cast<std::uint32_t>(word));
  }
  std::vector<float> back(static_cast<std::size_t>(n));
  seg2::DecodeSamples(out, bytes.size(), format, false, 1, static_cast<std::size_t>(n), scale, back.data());
  return n == 0 || std::memcmp(back.data(), row, sizeof(float) * static_cast<std::size_t>(n)) == 0;
}

CEncoded EncodeSamples(const float* row, int n, const CKeptTrace* kept) {
  CEncoded e;
  const int format = kept ? kept->format : seg2::kFloat32;
  if (format == seg2::kFloat64) {
    e.format = format;
    e.bytes.resize(8 * static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
      const double d = row[k];
      std::uint64_t w;
      std::memcpy(&w, &d, 8);
      seg2::StoreU32(reinterpret_cast<unsigned char*>(e.bytes.data()) + 8 * k, static_cast<std::uint32_t>(w));
      seg2::StoreU32(reinterpret_cast<unsigned char*>(e.bytes.data()) + 8 * k + 4, static_cast<std::uint32_t>(w >> 32));
    }
    return e;
  }
  if (format != seg2::kFloat32) {
    // Integer samples: the trace's own format and factor while they fit
    // (the 20-bit format goes out as 32-bit integers of the same factor);
    // else 32-bit integers whose factor maps the largest sample to 2^31.
    const int as = format == seg2::kInt16 ? seg2::kInt16 : seg2::kInt32;
    if (kept->scale != 0.0f && EncodeAsRead(row, n, as, kept->scale, e.bytes)) {
      e.format = as;
      return e;
    }
    double full = 0.0;
    for (int k = 0; k < n; ++k) full = std::max(full, std::fabs(double(row[k])));
    if (!(full > 0.0)) full = 1.0;
    const float scale = static_cast<float>(full / 2147483648.0);
    e.format = seg2::kInt32;
    e.descaling = Format("%.9E", double(scale));
    e.bytes.assign(4 * static_cast<std::size_t>(n), '\0');
    for (int k = 0; k < n; ++k) {
      const double v = std::clamp(std::nearbyint(double(row[k]) / double(scale)), -2147483648.0, 2147483647.0);
      seg2::StoreU32(reinterpret_cast<unsigned char*>(e.bytes.data()) + 4 * k,
                     static_cast<std::uint32_t>(static_cast<std::int32_t>(v)));
    }
    return e;
  }
  e.bytes.resize(4 * static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) {
    std::uint32_t w;
    std::memcpy(&w, &row[k], 4);
    seg2::StoreU32(reinterpret_cast<unsigned char*>(e.bytes.data()) + 4 * k, w);
  }
  return e;
}

// The strings of trace h: its own, each value the command changed (or,
// for a trace that is not the file's, every value) written anew.
void ChangeValues(CTraceStrings& strings, const CKeptTrace* kept, const CHeader& h, const CHeaderXY* xy,
                  int channel) {
  const CHeader* was = kept && kept->installed ? &kept->header : nullptr;
  if (!was) strings.Set("CHANNEL_NUMBER", Format("%d", channel));
  if (!was || h.i_receiver != was->i_receiver)
    strings.Set("RECEIVER_LOCATION", Format("%.2f", CmToMetres<double>(h.i_receiver)));
  if (!was || h.i_source != was->i_source)
    strings.Set("SOURCE_LOCATION", Format("%.2f", CmToMetres<double>(h.i_source)));
  if (!was || h.f_delay != was->f_delay) strings.Set("DELAY", CSeg2File::FormatDelay(h.f_delay));
  if (!was || h.f_sampling != was->f_sampling)
    strings.Set("SAMPLE_INTERVAL", CSeg2File::FormatSampleInterval(std::llround(
                                       std::clamp(double(h.f_sampling) * 1000.0, -9.0e15, 9.0e15))));
  if (!was || h.i_gain != was->i_gain) strings.Set("FIXED_GAIN", Format("%2d DB", h.i_gain));
  if (!was || h.i_component != was->i_component)
    strings.Set(strings.Has("RECEIVER_COMPONENT") ? "RECEIVER_COMPONENT" : "TRACE_TYPE", Format("%d", h.i_component));
  if (!was || h.i_recorded_channel != was->i_recorded_channel)
    if (h.i_recorded_channel != 0 || strings.Has("MANUAL_CHANNEL_NUMBER"))
      strings.Set("MANUAL_CHANNEL_NUMBER", Format("%d", h.i_recorded_channel));
  if (xy && xy->f_latitude > -1000.0f && xy->f_longitude > -1000.0f &&
      (!was || xy->f_latitude != kept->latitude || xy->f_longitude != kept->longitude)) {
    strings.Set("LATITUDE", Format("%f", double(xy->f_latitude)));
    strings.Set("LONGITUDE", Format("%f", double(xy->f_longitude)));
  }
}

// The whole file, built in memory; empty with the reason when it cannot be.
std::string BuildSeg2(const CKeptFile& kept, float** rows, const CHeader* headers, const int* places, int count,
                      const CHeaderXY* coordinates, CKeptFile& after, std::string& reason) {
  if (count > seg2::kMaxTraces) {
    reason = Format("%d traces are more than one SEG-2 file can hold (%d).", count, seg2::kMaxTraces);
    return {};
  }
  const int keptCount = static_cast<int>(kept.traces.size());
  const std::vector<int> order = FileOrder(places, count, keptCount);
  std::vector<char> used(kept.traces.size(), 0);
  // The channel number of a trace that is not the file's: after the file's.
  long nextChannel = keptCount;
  for (const CKeptTrace& t : kept.traces) {
    if (t.descriptor.size() < seg2::kFixedPartSize) continue;
    const seg2::CSeg2Keywords keys(reinterpret_cast<const unsigned char*>(t.descriptor.data()), seg2::kFixedPartSize,
                                   t.descriptor.size(), kept.bigEndian);
    if (auto channel = keys.Integer("CHANNEL_NUMBER")) nextChannel = std::max(nextChannel, *channel);
  }

  // The file descriptor: its fixed part (this machine's byte order), the
  // pointers and its strings as the file has them.
  const auto* fixed = reinterpret_cast<const unsigned char*>(kept.fixedPart.data());
  const unsigned keptPointerBlock = kept.fixedPart.size() >= 8 ? seg2::LoadU16(fixed + 4, kept.bigEndian) : 0;
  const unsigned pointerBlock = std::max(keptPointerBlock, 4u * static_cast<unsigned>(std::max(count, 1)));
  if (pointerBlock > static_cast<unsigned>(seg2::kMaxPointerBlock)) {
    reason = "The trace pointer sub-block is too large.";
    return {};
  }
  std::string head;
  AppendU16(head, seg2::kFileBlockId);
  AppendU16(head, kept.fixedPart.size() >= 4 ? seg2::LoadU16(fixed + 2, kept.bigEndian) : 1);
  AppendU16(head, pointerBlock);
  AppendU16(head, static_cast<unsigned>(count));
  if (kept.fixedPart.size() >= seg2::kFixedPartSize)
    head.append(kept.fixedPart, 8, seg2::kFixedPartSize - 8);
  head.resize(seg2::kFixedPartSize, '\0');
  const std::size_t pointersAt = head.size();
  head.resize(pointersAt + pointerBlock, '\0');
  if (!kept.bigEndian) {
    head += kept.strings;
  } else {
    std::vector<std::string> strings;
    const auto* block = reinterpret_cast<const unsigned char*>(kept.strings.data());
    for (std::string_view s : seg2::SplitStrings(block, 0, kept.strings.size(), true)) strings.emplace_back(s);
    AppendStrings(head, pointersAt + pointerBlock, strings);
  }

  std::string body;
  std::vector<std::uint32_t> pointers;
  for (int i : order) {
    const CKeptTrace* k = KeptOf(kept, places, i, used);
    const CHeader& h = headers[i];
    const int n = std::max(h.i_samples, 0);
    if (n > 0 && !rows[i]) {
      reason = Format("Trace %d has no samples in memory.", i + 1);
      return {};
    }
    const CEncoded samples = EncodeSamples(rows[i], n, k);
    CTraceStrings strings(k, kept.bigEndian);
    ChangeValues(strings, k, h, coordinates ? &coordinates[i] : nullptr, k ? 0 : static_cast<int>(++nextChannel));
    if (!samples.descaling.empty()) strings.Set("DESCALING_FACTOR", samples.descaling);
    std::string block;
    AppendU16(block, seg2::kTraceBlockId);
    AppendU16(block, 0);  // the block's size, below
    AppendU32(block, static_cast<std::uint32_t>(samples.bytes.size()));
    AppendU32(block, static_cast<std::uint32_t>(n));
    block.push_back(static_cast<char>(samples.format));
    if (k && k->descriptor.size() >= seg2::kFixedPartSize)
      block.append(k->descriptor, 13, seg2::kFixedPartSize - 13);
    block.resize(seg2::kFixedPartSize, '\0');
    AppendStrings(block, 0, strings.Strings());
    if (block.size() > static_cast<std::size_t>(seg2::kMaxDescriptorSize)) {
      reason = Format("The descriptor of trace %d is too large.", i + 1);
      return {};
    }
    seg2::StoreU16(reinterpret_cast<unsigned char*>(block.data()) + 2, static_cast<std::uint16_t>(block.size()));
    const std::uint64_t at = head.size() + body.size();
    if (at + block.size() + samples.bytes.size() > 0xFFFFFFFFull) {
      reason = "The traces are too large for one SEG-2 file (4 GB).";
      return {};
    }
    pointers.push_back(static_cast<std::uint32_t>(at));
    body += block;
    body += samples.bytes;
    CKeptTrace written;
    written.descriptor = block;
    written.format = samples.format;
    written.scale = samples.format == seg2::kFloat32 || samples.format == seg2::kFloat64 ? 1.0f
                    : platform::NumberOf<float>(samples.descaling).value_or(k->scale);
    written.installed = true;
    written.header = h;
    if (coordinates) {
      written.latitude = coordinates[i].f_latitude;
      written.longitude = coordinates[i].f_longitude;
    }
    after.traces.push_back(std::move(written));
  }
  for (std::size_t j = 0; j < pointers.size(); ++j)
    seg2::StoreU32(reinterpret_cast<unsigned char*>(head.data()) + pointersAt + 4 * j, pointers[j]);
  after.fixedPart = head.substr(0, seg2::kFixedPartSize);
  after.strings = head.substr(pointersAt + pointerBlock);
  return head + body;
}

// ---------------------------------------------------------------------------
// 8-header
// ---------------------------------------------------------------------------

std::string Build8hd(const CKeptFile& kept, float** rows, const CHeader* headers, const int* places, int count,
                     CKeptFile& after, std::string& reason) {
  const std::vector<int> order = FileOrder(places, count, static_cast<int>(kept.traces.size()));
  std::vector<char> used(kept.traces.size(), 0);
  std::string out;
  for (int i : order) {
    const CKeptTrace* k = KeptOf(kept, places, i, used);
    const CHeader& h = headers[i];
    if (h.i_samples > 0 && !rows[i]) {
      reason = Format("trace %d has no samples", i + 1);
      return {};
    }
    // The record as the file has it, each word the command changed anew.
    unsigned char record[eighthd::kRecordBytes];
    unsigned char now[eighthd::kRecordBytes];
    eighthd::RecordFromHeader(h, now);
    if (k && k->installed && k->descriptor.size() == eighthd::kRecordBytes) {
      std::memcpy(record, k->descriptor.data(), sizeof record);
      unsigned char was[eighthd::kRecordBytes];
      eighthd::RecordFromHeader(k->header, was);
      for (int w = 0; w < 8; ++w)
        if (std::memcmp(now + 4 * w, was + 4 * w, 4) != 0) std::memcpy(record + 4 * w, now + 4 * w, 4);
    } else {
      std::memcpy(record, now, sizeof record);
    }
    out.append(reinterpret_cast<const char*>(record), sizeof record);
    CKeptTrace written;
    written.descriptor.assign(reinterpret_cast<const char*>(record), sizeof record);
    written.installed = true;
    written.header = h;
    after.traces.push_back(std::move(written));
    for (int s = 0; s < std::max(h.i_samples, 0); ++s) {
      std::uint32_t w;
      std::memcpy(&w, &rows[i][s], 4);
      AppendU32(out, w);
    }
  }
  return out;
}

}  // namespace seg2_rewrite_detail

std::vector<int> CSeg2File::FileOrderOf(const int* places, int count, int kept) {
  return seg2_rewrite_detail::FileOrder(places, count, kept);
}

int CSeg2File::RewriteKeptFile(const CKeptFile& kept, const std::string& output, float** rows,
                               const CHeader* headers, const int* places, int count, const CHeaderXY* coordinates,
                               CReadReport& report, CKeptFile* written) {
  namespace d = seg2_rewrite_detail;
  CKeptFile after;
  after.path = kept.path;
  after.type = kept.type;
  std::string reason;
  std::string bytes;
  if (count < 0 || (count > 0 && (!rows || !headers))) {
    reason = "There are no traces to write.";
  } else if (kept.type == kFileSeg2) {
    reason = NonFiniteSample(rows, headers, count);
    if (reason.empty()) bytes = d::BuildSeg2(kept, rows, headers, places, count, coordinates, after, reason);
  } else if (kept.type == kFile8hd) {
    bytes = d::Build8hd(kept, rows, headers, places, count, after, reason);
  } else {
    reason = "The file cannot be written back in its own format.";
  }
  if (reason.empty()) {
    CSeg2SafeFile out;
    if (out.Begin(output, &reason)) {
      try {
        out.File().Write(bytes.data(), bytes.size());
        if (!out.Commit(&reason) && reason.empty()) reason = "the file could not be written";
      } catch (const platform::CFileException& e) {
        reason = e.m_strReason.empty() ? std::string("the file could not be written") : e.m_strReason;
      }
    }
  }
  if (reason.empty()) {
    if (written) *written = std::move(after);
    return 1;
  }
  report.Refuse(Format("%s\n%s\n%s", Tr("Failed to save the file.", "ファイルを保存できませんでした。"),
                       kept.path.c_str(), reason.c_str()),
                platform::MB_OK | platform::MB_ICONERROR);
  return 0;
}
