// The older 8-header layouts, read natively: the oldest binary layout
// (delay and sampling interval as 32-bit integers of microseconds) and the
// text form of the finite-difference results. Files of either layout are
// also converted into the current one, and two current files are joined
// trace by trace.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

#include "core/globals.h"
#include "core/header.h"
#include "core/read_report.h"
#include "core/reader_text.h"
#include "core/store/trace_store.h"
#include "formats/eight_header/eight_header_reader.h"
#include "formats/seg2/seg2_file.h"
#include "formats/seg2/seg2_input.h"
#include "formats/seg2/seg2_layout.h"
#include "formats/seg2/seg2_safe_file.h"
#include "formats/text/text_formats_scan.h"
#include "formats/recorders/recorder_fields.h"
#include "platform/files/file.h"
#include "platform/number_scanner.h"
#include "platform/text.h"

using platform::Format;

namespace {

enum Layout { kCurrent = 0, kOldest = 1, kText = 2 };

struct CParsedTrace {
  CHeader header;
  std::size_t offset = 0;  // first value in CParsedText::values
  std::size_t count = 0;   // values kept
};

struct CParsedText {
  std::vector<CParsedTrace> traces;
  std::vector<float> values;
  bool samplesCut = false;
  bool tracesCut = false;
  // A token that is no number of its field (the text is refused), or the
  // last block cut short by the end of the text (its values are kept).
  std::string refusal;
  std::string shortBlock;
};

// Trace blocks of the text form: eight header values, then i_samples
// values, each a whole token of its field's form. A token that is not
// refuses the text; a block cut short by the end of the text keeps the
// values it has and says so. At most maxSamples values of a block and
// maxTraces blocks are kept; what is left out is said.
CParsedText ParseText(std::string_view text, const std::string& source, int maxTraces, int maxSamples) {
  CParsedText parsed;
  platform::CNumberScanner scan(text, source);
  while (!scan.AtEnd()) {
    if (static_cast<int>(parsed.traces.size()) >= maxTraces) {
      parsed.tracesCut = true;
      break;
    }
    CHeader h;
    const bool header = scan.Int(h.i_channel) && scan.Int(h.i_receiver) && scan.Int(h.i_source) &&
                        scan.Int(h.i_gain) && scan.Int(h.i_component) && scan.Float(h.f_delay) &&
                        scan.Float(h.f_sampling) && scan.Number(h.i_samples, 0, std::numeric_limits<int>::max());
    if (scan.Refused()) break;
    if (!header) {
      parsed.shortBlock = platform::Format("The text ends within the header of trace %d.",
                                           static_cast<int>(parsed.traces.size()) + 1);
      break;
    }
    h.f_receiver = static_cast<float>(h.i_receiver);
    CParsedTrace t;
    t.offset = parsed.values.size();
    float v = 0.0f;
    int k = 0;
    for (; k < h.i_samples && scan.Float(v); ++k) {
      if (k < maxSamples) {
        parsed.values.push_back(v);
      } else {
        parsed.samplesCut = true;
      }
    }
    if (scan.Refused()) break;
    if (k < h.i_samples)
      parsed.shortBlock = platform::Format("The text ends within trace %d: it holds %d of its %d samples.",
                                           static_cast<int>(parsed.traces.size()) + 1, k, h.i_samples);
    t.count = parsed.values.size() - t.offset;
    h.i_samples = static_cast<std::int32_t>(t.count);
    t.header = h;
    parsed.traces.push_back(t);
  }
  if (scan.Refused()) parsed.refusal = RefusalMessage(scan.Refusal());
  return parsed;
}

// Stores what was parsed, after saying what was left out; a refused text
// stores nothing (-1).
int StoreParsed(const CParsedText& parsed, float** rows, CHeader* headers, int first, CReadReport& report) {
  if (!parsed.refusal.empty()) {
    report.Refuse(parsed.refusal);
    return -1;
  }
  const int count = static_cast<int>(parsed.traces.size());
  if (!parsed.shortBlock.empty()) report.Say(parsed.shortBlock);
  if (parsed.tracesCut) recorder::ShowTooManyTraces(report, g_TraceStore.nMaxTraces);
  if (parsed.samplesCut)
    recorder::ShowTooManySamples(report, g_TraceStore.nMaxSamples);
  for (int i = 0; i < count; ++i) {
    const CParsedTrace& t = parsed.traces[static_cast<std::size_t>(i)];
    if (t.count) std::memcpy(rows[first + i], parsed.values.data() + t.offset, 4 * t.count);
    headers[first + i] = t.header;
  }
  return count;
}

int LayoutOfBytes(const unsigned char* p, std::size_t n) {
  if (n == 0) return kCurrent;
  // Text: printable characters and white space, beginning with a number.
  const std::size_t look = std::min<std::size_t>(n, 256);
  bool text = true;
  for (std::size_t k = 0; k < look && text; ++k) {
    const unsigned char c = p[k];
    text = (c >= 0x20 && c < 0x7F) || c == '\n' || c == '\r' || c == '\t';
  }
  if (text) {
    std::size_t k = 0;
    while (k < look && (p[k] == ' ' || p[k] == '\t' || p[k] == '\n' || p[k] == '\r')) ++k;
    if (k < look && ((p[k] >= '0' && p[k] <= '9') || p[k] == '-' || p[k] == '+')) return kText;
  }
  if (n < eighthd::kRecordBytes) return kCurrent;
  // Oldest binary: the interval word is a plain integer, which read as a
  // float is a tiny denormal.
  const std::uint32_t word = seg2::LoadU32(p + 24, false);
  const float asFloat = std::bit_cast<float>(word);
  const std::int32_t asInt = static_cast<std::int32_t>(word);
  if (!(std::isfinite(asFloat) && asFloat >= 1e-6f) && asInt > 0 && asInt < 1000000000) return kOldest;
  return kCurrent;
}

bool ReadPrefix(const std::string& path, std::vector<unsigned char>& bytes) {
  platform::CFile file;
  if (!file.Open(path, platform::CFile::modeRead)) return false;
  bytes.resize(256);
  bytes.resize(file.Read(bytes.data(), bytes.size()));
  return true;
}

}  // namespace

int CSeg2File::ReadOldest8hdFile(const std::string& path, float** rows, CHeader* headers, int first,
                                 CReadReport& report) {
  platform::CFile file;
  if (!file.Open(path, platform::CFile::modeRead)) return -1;
  CSeg2FileInput input(file);
  if (!input.Ok()) return -1;
  eighthd::CReadOptions options;
  options.intTimes = true;
  options.fullMessage = false;
  return eighthd::ReadRecords(input, 0, rows, headers, first, options, m_readBuffer, report);
}

namespace {

int ReadEightHeaderText(std::string_view text, const std::string& source, float** rows, CHeader* headers, int first,
                        CReadReport& report) {
  const CTraceStore& s = g_TraceStore;
  if (!rows || !headers || first < 0 || first > s.nMaxTraces) return 0;
  const CParsedText parsed = ParseText(text, source, s.nMaxTraces - first, std::max(s.nMaxSamples, 0));
  return StoreParsed(parsed, rows, headers, first, report);
}

}  // namespace

int CSeg2File::Read8hdTextFile(const std::string& path, float** rows, CHeader* headers, int first,
                               CReadReport& report) {
  std::string text;
  if (!platform::ReadWholeFile(path, text)) return -1;
  return ReadEightHeaderText(text, path, rows, headers, first, report);
}

int CSeg2File::Detect8hdLayout(const std::string& path) {
  std::vector<unsigned char> bytes;
  if (!ReadPrefix(path, bytes)) return -1;
  return LayoutOfBytes(bytes.data(), bytes.size());
}

int CSeg2File::ReadAny8hdFile(const std::string& path, float** rows, CHeader* headers, int first,
                              CReadReport& report) {
  switch (Detect8hdLayout(path)) {
    case kText:
      return Read8hdTextFile(path, rows, headers, first, report);
    case kOldest:
      return ReadOldest8hdFile(path, rows, headers, first, report);
    case kCurrent: {
      platform::CFile file;
      if (!file.Open(path, platform::CFile::modeRead)) return -1;
      CSeg2FileInput input(file);
      if (!input.Ok()) return -1;
      eighthd::CReadOptions options;
      options.fullMessage = false;
      return eighthd::ReadRecords(input, 0, rows, headers, first, options, m_readBuffer, report);
    }
    default:
      return -1;
  }
}

namespace {

// Writes one trace of the current layout.
void WriteTrace(platform::CFile& out, CHeader header, const float* values, std::size_t n) {
  header.i_samples = static_cast<std::int32_t>(n);
  std::vector<unsigned char> buffer(eighthd::kRecordBytes + 4 * n);
  eighthd::RecordFromHeader(header, buffer.data());
  for (std::size_t k = 0; k < n; ++k)
    seg2::StoreU32(buffer.data() + eighthd::kRecordBytes + 4 * k, std::bit_cast<std::uint32_t>(values[k]));
  out.Write(buffer.data(), buffer.size());
}

// Samples of one record: the stored count, or what the file still holds.
std::vector<float> RecordSamples(CSeg2Input& input, const eighthd::CRecordPlan& r, bool& ok) {
  std::vector<float> v(static_cast<std::size_t>(r.present));
  std::vector<unsigned char> bytes(4 * v.size());
  ok = bytes.empty() || input.ReadAt(r.dataOffset, bytes.data(), bytes.size());
  for (std::size_t k = 0; ok && k < v.size(); ++k) v[k] = std::bit_cast<float>(seg2::LoadU32(bytes.data() + 4 * k, false));
  return v;
}

}  // namespace

int CSeg2File::ConvertOld8hdFile(const std::string& oldPath, const std::string& newPath, std::string* why) {
  const int layout = Detect8hdLayout(oldPath);
  if (layout < 0) return -1;
  CSeg2SafeFile out;
  if (!out.Begin(newPath, nullptr)) return -2;
  int written = 0;
  try {
    if (layout == kText) {
      std::string text;
      if (!platform::ReadWholeFile(oldPath, text)) return -1;
      const CParsedText parsed =
          ParseText(text, oldPath, std::numeric_limits<int>::max(), std::numeric_limits<int>::max());
      // A text that is refused or cut short is not converted.
      if (!parsed.refusal.empty() || !parsed.shortBlock.empty()) return -1;
      for (const CParsedTrace& t : parsed.traces) {
        WriteTrace(out.File(), t.header, parsed.values.data() + t.offset, t.count);
        ++written;
      }
    } else {
      platform::CFile in;
      if (!in.Open(oldPath, platform::CFile::modeRead)) return -1;
      CSeg2FileInput input(in);
      if (!input.Ok()) return -1;
      const eighthd::CPlan plan =
          eighthd::PlanRecords(input, 0, std::numeric_limits<int>::max(), layout == kOldest);
      // Every record whole, or no conversion: one left out or cut would
      // make a shorter file that passes for the whole one.
      std::string left;
      if (plan.negativeCount)
        left = Format(Tr("Record %d counts a negative number of samples: it and the records after it cannot be "
                         "converted.",
                         "レコード %d のサンプル数が負のため、それ以降のレコードを変換できません。"),
                      plan.negativeRecord);
      for (std::size_t i = 0; i < plan.records.size() && left.empty(); ++i)
        if (plan.records[i].present < plan.records[i].header.i_samples)
          left = Format(Tr("Record %d counts %d samples and the file holds %lld of them.",
                           "レコード %d のサンプル数は %d ですが、ファイルには %lld しかありません。"),
                        static_cast<int>(i) + 1, plan.records[i].header.i_samples,
                        static_cast<long long>(plan.records[i].present));
      if (!left.empty()) {
        if (why) *why = left;
        return -3;
      }
      for (const eighthd::CRecordPlan& r : plan.records) {
        bool ok = false;
        const std::vector<float> v = RecordSamples(input, r, ok);
        if (!ok) return -1;
        WriteTrace(out.File(), r.header, v.data(), v.size());
        ++written;
      }
    }
    if (!out.Commit(nullptr)) return -2;
  } catch (const platform::CFileException&) {
    return -2;
  }
  return written;
}

int CSeg2File::Connect8hdFiles(const std::string& path1, const std::string& path2, const std::string& outPath) {
  platform::CFile file1, file2;
  if (!file1.Open(path1, platform::CFile::modeRead) || !file2.Open(path2, platform::CFile::modeRead)) return -1;
  CSeg2FileInput in1(file1), in2(file2);
  if (!in1.Ok() || !in2.Ok()) return -1;
  constexpr int kMaxJoined = 100000;
  const eighthd::CPlan plan1 = eighthd::PlanRecords(in1, 0, kMaxJoined, false);
  const eighthd::CPlan plan2 = eighthd::PlanRecords(in2, 0, kMaxJoined, false);
  const std::size_t count = std::min(plan1.records.size(), plan2.records.size());
  CSeg2SafeFile out;
  if (!out.Begin(outPath, nullptr)) return -2;
  try {
    for (std::size_t i = 0; i < count; ++i) {
      bool ok1 = false, ok2 = false;
      std::vector<float> v = RecordSamples(in1, plan1.records[i], ok1);
      const std::vector<float> v2 = RecordSamples(in2, plan2.records[i], ok2);
      if (!ok1 || !ok2) return -1;
      v.insert(v.end(), v2.begin(), v2.end());
      WriteTrace(out.File(), plan1.records[i].header, v.data(), v.size());
    }
    if (!out.Commit(nullptr)) return -2;
  } catch (const platform::CFileException&) {
    return -2;
  }
  return static_cast<int>(count);
}
