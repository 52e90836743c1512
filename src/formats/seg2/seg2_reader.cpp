// Reading SEG-2 files into the trace store.
//
// The reader checks the whole file before it stores anything: both block
// identifiers, the trace count against the pointer sub-block, every pointer
// and descriptor against the file's size, the data format codes and each
// trace's samples against the bytes left. A file that fails a check is
// refused with its reason in the read's report, and rows, headers and
// coordinates stay as they were. Keyword values come from the descriptor
// strings, with defaults when a keyword is missing.
#include <algorithm>
#include <bit>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <optional>

#include "core/globals.h"
#include "core/arrays.h"
#include "core/header.h"
#include "core/kept_file.h"
#include "core/record_facts.h"
#include "core/read_report.h"
#include "core/reader_text.h"
#include "core/record_values.h"
#include "core/sample_scan.h"
#include "core/store/trace_store.h"
#include "formats/common/position_limits.h"
#include "formats/recorders/recorder_fields.h"
#include "formats/seg2/seg2_file.h"
#include "formats/seg2/seg2_input.h"
#include "formats/seg2/seg2_layout.h"
#include "platform/files/file.h"
#include "platform/number_reader.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"

using platform::Format;

namespace {

constexpr const char* kTarvexMarker = "QEL 8823/Tarvex-RL";
// The file descriptor strings are looked at up to this many bytes.
constexpr std::uint64_t kMaxFileDescriptorText = 1u << 20;
// A descriptor is read with this many bytes at once (more when it is larger).
constexpr std::uint64_t kDescriptorReadAhead = 2048;
constexpr std::uint64_t kFileStartBytes = 8192;
// Traces further apart than this are read with separate calls.
constexpr std::uint64_t kMaxReadGap = 1u << 20;
// When the peaks are found while reading, traces read with one call fill at
// most this many bytes, so that they are still in the cache.
constexpr std::uint64_t kMaxReadRun = 1u << 19;
// Rows new to memory get their samples through a buffer of this size, which
// stays in the cache between the read and the copy.
constexpr std::size_t kCacheBufferBytes = std::size_t(1) << 18;

// That buffer, allocated once per thread and kept: a buffer new to memory
// at every open would cost its own page faults each time.
std::vector<unsigned char>& CacheBuffer() {
  thread_local std::vector<unsigned char> buffer(kCacheBufferBytes);
  return buffer;
}
// The start of the file, read once: the fixed part, the pointers, the
// file descriptor strings and often the first descriptors come from it.
class CFileStart {
 public:
  CFileStart(CSeg2Input& input, std::uint64_t bytes) : m_input(input) {
    m_bytes.resize(static_cast<std::size_t>(std::min(bytes, input.Size())));
    if (!m_bytes.empty() && !input.ReadAt(0, m_bytes.data(), m_bytes.size())) m_bytes.clear();
  }
  bool ReadAt(std::uint64_t offset, void* buffer, std::size_t n) {
    if (offset <= m_bytes.size() && n <= m_bytes.size() - offset) {
      if (n) std::memcpy(buffer, m_bytes.data() + offset, n);
      return true;
    }
    return m_input.ReadAt(offset, buffer, n);
  }
  // Bytes [offset, offset + n) when the start holds them, else null.
  const unsigned char* Holds(std::uint64_t offset, std::size_t n) const {
    return offset <= m_bytes.size() && n <= m_bytes.size() - offset ? m_bytes.data() + offset : nullptr;
  }

 private:
  CSeg2Input& m_input;
  std::vector<unsigned char> m_bytes;
};

struct TracePlan {
  std::uint64_t dataOffset = 0;
  std::uint64_t available = 0;  // bytes from dataOffset to the end of the file
  std::uint32_t samples = 0;
  int format = 0;
  std::size_t kept = 0;
  double interval = 0.0;  // seconds
  double receiver = 0.0;  // metres
  double source = 0.0;    // metres
  double delay = 0.0;     // seconds
  int component = 1;
  int gain = 1;
  float scale = 1.0f;
  std::optional<float> latitude, longitude;
  std::optional<int> manualChannel;
};

// Centimetres of a position in metres, to the nearest centimetre.
std::int32_t Centimetres(double metres) { return static_cast<std::int32_t>(std::lround(MetresToCm<double>(metres))); }

std::string FirstWord(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
  std::size_t j = i;
  while (j < s.size() && s[j] != ' ' && s[j] != '\t' && s[j] != '\n' && s[j] != '\r') ++j;
  return std::string(s.substr(i, j - i));
}

bool Refuse(CReadReport& report, const std::string& name, const std::string& reason) {
  const std::string file = name.empty() ? std::string() : platform::FileNameOf(name) + "\n";
  return report.Refuse(Format("%s\n%s%s", Tr("Cannot read this SEG-2 file.", "このSEG-2ファイルは読めません。"),
                              file.c_str(), reason.c_str()),
                       platform::MB_OK | platform::MB_ICONERROR);
}

// The samples could not be read although the file passed its checks.
bool RefuseUnreadable(CReadReport& report) {
  return report.Refuse(Tr("Failed to open a file (in KLN).", "ファイルを開けませんでした (KLN)。"));
}

// The whole number the characters at [pos, pos + width) of a text hold,
// within [lowest, highest]; nullopt when they hold none.
std::optional<int> FieldInt(const std::string& text, std::size_t pos, std::size_t width, int lowest, int highest) {
  if (pos >= text.size()) return std::nullopt;
  return platform::NumberOf<int>(std::string_view(text).substr(pos, width), lowest, highest);
}

struct CFileDate {
  int year = 1970, month = 1, day = 1;
};
struct CFileClock {
  int hour = 0, minute = 0, second = 0, milliseconds = 0;
};

// "dd/MMM/yyyy" (the month as an English name or as digits; '-' may part
// the fields too; a year of two digits is 1970 .. 2069).
std::optional<CFileDate> DateOfText(std::string_view s) {
  const std::string text = FirstWord(s);
  const std::string_view word = text;
  const std::size_t a = word.find_first_of("/-");
  const std::size_t b = a == std::string_view::npos ? a : word.find_first_of("/-", a + 1);
  if (b == std::string_view::npos) return std::nullopt;
  const std::string_view monthText = word.substr(a + 1, b - a - 1), yearText = word.substr(b + 1);
  CFileDate d;
  std::optional<int> month = platform::NumberOf<int>(monthText, 1, 12);
  if (!month && monthText.size() == 3) month = MonthFromName(std::string(monthText));
  const std::optional<int> day = platform::NumberOf<int>(word.substr(0, a), 1, 31);
  std::optional<int> year = platform::NumberOf<int>(yearText, yearText.size() <= 2 ? 0 : 1900,
                                                    yearText.size() <= 2 ? 99 : 9999);
  if (!day || !month || *month < 1 || !year) return std::nullopt;
  if (yearText.size() <= 2) *year += *year < 70 ? 2000 : 1900;
  // The day exists in its month of that year (29 February in leap years).
  const std::chrono::year_month_day date{std::chrono::year{*year}, std::chrono::month{static_cast<unsigned>(*month)},
                                         std::chrono::day{static_cast<unsigned>(*day)}};
  if (!date.ok()) return std::nullopt;
  d.year = *year;
  d.month = *month;
  d.day = *day;
  return d;
}

// "hh:mm:ss[.fff]" (seconds to 60, a leap second; their fraction to the
// millisecond).
std::optional<CFileClock> ClockOfText(std::string_view s) {
  const std::string text = FirstWord(s);
  const std::string_view word = text;
  const std::size_t a = word.find(':');
  const std::size_t b = a == std::string_view::npos ? a : word.find(':', a + 1);
  if (b == std::string_view::npos) return std::nullopt;
  const std::optional<int> hour = platform::NumberOf<int>(word.substr(0, a), 0, 23);
  const std::optional<int> minute = platform::NumberOf<int>(word.substr(a + 1, b - a - 1), 0, 59);
  const std::string_view secondsText = word.substr(b + 1);
  const std::size_t dot = secondsText.find('.');
  const std::optional<int> second = platform::NumberOf<int>(secondsText.substr(0, dot), 0, 60);
  if (!hour || !minute || !second) return std::nullopt;
  CFileClock c{*hour, *minute, *second, 0};
  if (dot != std::string_view::npos) {
    const std::string_view fraction = secondsText.substr(dot + 1);
    if (fraction.empty() || fraction.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    int scale = 100;
    for (std::size_t k = 0; k < fraction.size() && scale > 0; ++k, scale /= 10) c.milliseconds += (fraction[k] - '0') * scale;
  }
  return c;
}

}  // namespace

int CSeg2File::ReadSeg2(const std::string& path, float** rows, CHeader* headers, const CSeg2ReadOptions& options,
                        CReadReport& report) {
  platform::CFile file;
  if (!file.Open(path, platform::CFile::modeRead)) return -1;
  return ReadSeg2(file, rows, headers, options, report);
}

int CSeg2File::ReadSeg2(platform::CFile& file, float** rows, CHeader* headers, const CSeg2ReadOptions& options,
                        CReadReport& report) {
  if (options.headersOnly) return ReadSeg2Descriptors(file, headers, options, report);
  m_keptFile.reset();
  CSeg2FileInput input(file);
  if (!input.Ok()) return RefuseUnreadable(report);
  // A read of every step-th sample is no longer the file as it is.
  std::shared_ptr<CKeptFile> kept = options.step == 1 ? StartKeeping(file, kFileSeg2) : nullptr;
  // The file's time goes to the caller and with the record of the file.
  CRecordInfo time;
  CSeg2ReadOptions read = options;
  if (options.info) time = *options.info;
  read.info = &time;
  const int n = ReadSeg2From(input, rows, headers, read, report, kept.get());
  if (n > 0 && options.info) *options.info = time;
  FinishKeeping(std::move(kept), n, rows, options.first);
  if (n > 0 && rows && rows == g_TraceStore.ppData && options.first == 0) {
    CRecordFacts facts;
    facts.path = file.GetFilePath();
    if (time.i_time_source != kTimeNone) facts.info = time;
    LeaveRecordFacts(std::move(facts));
  }
  return n;
}

std::shared_ptr<CKeptFile> CSeg2File::StartKeeping(platform::CFile& file, int type) {
  auto kept = std::make_shared<CKeptFile>();
  kept->path = file.GetFilePath();
  kept->type = type;
  // A file whose state cannot be known is never rewritten.
  if (!file.Stream() || !platform::StateOfOpen(fileno(file.Stream()), kept->state)) return nullptr;
  return kept;
}

void CSeg2File::FinishKeeping(std::shared_ptr<CKeptFile> kept, int count, float** rows, int first) {
  if (count <= 0 || !kept) kept.reset();
  else kept->traces.resize(std::min(kept->traces.size(), static_cast<std::size_t>(count)));
  m_keptFile = kept;
  if (rows && rows == g_TraceStore.ppData && first == 0) LeaveKeptFile(std::move(kept));
}

namespace seg2_reader_detail {

// What a read needs of the whole file, gathered and checked before
// anything is stored.
struct ReadPlan {
  bool bigEndian = false;
  unsigned declared = 0;  // traces the file holds
  int count = 0;          // traces to be read (those that fit the store from `first` on)
  bool clamped = false;   // the file holds more traces than fit
  bool samplesCut = false;
  std::vector<TracePlan> traces;
  std::string note;       // first word of the first trace's NOTE ("TIMEDOMAIN" without one)
  CRecordInfo time;
  bool tarvex = false;
  bool gpsFound = false;
  float gpsLatitude = 0.0f, gpsLongitude = 0.0f;
  std::uint64_t bufferBytes = 0;  // work buffer for the traces that are decoded
  CKeptFile* keep = nullptr;      // what a rewrite keeps of the file (null: nothing)
};

// The number a keyword of trace idx gives, into `value`: an absent keyword
// leaves `value` as it is; one whose text is not a number (the whole text:
// platform/number_reader.h) within [low, high] refuses the file (false, the
// reason naming the trace, the keyword and the text the file holds).
bool KeywordValue(const seg2::CSeg2Keywords& keys, const char* keyword, double low, double high, const char* unit,
                  int idx, double& value, std::string& reason, bool* given = nullptr, int values = 1) {
  const std::optional<std::string_view> text = keys.Find(keyword);
  if (!text) return true;
  if (given) *given = true;
  const std::optional<double> v = seg2::KeywordNumber(*text, values);
  if (v && *v >= low && *v <= high) {
    value = *v;
    return true;
  }
  reason = seg2::KeywordRefusal(idx, keyword, *text, unit, low, high);
  return false;
}

// The whole number of an integer keyword of trace idx, into `value`: an
// absent keyword leaves `value` as it is; one whose text is not a whole
// number within [low, high] refuses the file.
// The whole number of an integer keyword of trace idx, into `value`: an
// absent keyword leaves `value` as it is; one whose text is not a whole
// number within [low, high] (followed by the keyword's unit, when it has
// one: FIXED_GAIN 24 DB) refuses the file.
bool KeywordWhole(const seg2::CSeg2Keywords& keys, const char* keyword, int low, int high, int idx, int& value,
                  std::string& reason, bool* given = nullptr, std::string_view unit = {}) {
  const std::optional<std::string_view> text = keys.Find(keyword);
  if (!text) return true;
  if (given) *given = true;
  std::string_view number = *text;
  while (!number.empty() && (number.back() == ' ' || number.back() == '\t')) number.remove_suffix(1);
  if (!unit.empty() && number.size() >= unit.size() &&
      platform::EqualsNoCase(number.substr(number.size() - unit.size()), unit))
    number.remove_suffix(unit.size());
  const std::optional<long> v = seg2::KeywordInteger(number);
  if (v && *v >= low && *v <= high) {
    value = static_cast<int>(*v);
    return true;
  }
  reason = seg2::KeywordWholeRefusal(idx, keyword, *text, low, high);
  return false;
}

// The values of trace idx's keywords that the program computes and draws
// with, each a finite number within its range: the sampling interval (which
// the trace must give), the positions, the delay, the geographic position
// and the descaling factor of integer samples.
bool PlanTraceValues(const seg2::CSeg2Keywords& keys, int idx, TracePlan& trace, std::string& reason) {
  const char* seconds = Tr("seconds", "秒");
  const char* metres = Tr("metres", "m");
  const double shortest = kMinSamplingMicroseconds * 1.0e-6, longest = kMaxSamplingMicroseconds * 1.0e-6;
  bool given = false;
  if (!KeywordValue(keys, "SAMPLE_INTERVAL", shortest, longest, seconds, idx, trace.interval, reason, &given))
    return false;
  if (!given) {
    reason = Format(Tr("Trace %d gives no SAMPLE_INTERVAL (a number of seconds between %g and %g).",
                       "トレース %d に SAMPLE_INTERVAL (%g から %g 秒の数) がありません。"),
                    idx + 1, shortest, longest);
    return false;
  }
  trace.receiver = static_cast<double>(idx);
  const double delay = kMaxDelaySeconds;
  // Geographic values are taken as the files give them, within the range
  // the reader has always taken.
  constexpr double kMaxGeographicDegrees = 1.0e6;
  double latitude = 0.0, longitude = 0.0;
  bool latitudeGiven = false, longitudeGiven = false;
  // A location may give x, y and z: x is the position along the line.
  if (!KeywordValue(keys, "RECEIVER_LOCATION", -kMaxPositionMetres, kMaxPositionMetres, metres, idx, trace.receiver,
                    reason, nullptr, 3) ||
      !KeywordValue(keys, "SOURCE_LOCATION", -kMaxPositionMetres, kMaxPositionMetres, metres, idx, trace.source,
                    reason, nullptr, 3) ||
      !KeywordValue(keys, "DELAY", -delay, delay, seconds, idx, trace.delay, reason) ||
      !KeywordValue(keys, "LATITUDE", -kMaxGeographicDegrees, kMaxGeographicDegrees, Tr("degrees", "度"), idx,
                    latitude, reason, &latitudeGiven) ||
      !KeywordValue(keys, "LONGITUDE", -kMaxGeographicDegrees, kMaxGeographicDegrees, Tr("degrees", "度"), idx,
                    longitude, reason, &longitudeGiven))
    return false;
  if (latitudeGiven) trace.latitude = static_cast<float>(latitude);
  if (longitudeGiven) trace.longitude = static_cast<float>(longitude);
  if (trace.format != seg2::kFloat32 && trace.format != seg2::kFloat64) {
    // Integer samples carry their scale to physical amplitudes; a factor of
    // 0 says there is none.
    double factor = 1.0;
    if (!KeywordValue(keys, "DESCALING_FACTOR", -1.0e30, 1.0e30, Tr("units a count", "カウントあたりの単位"), idx,
                      factor, reason))
      return false;
    if (factor != 0.0 && std::fabs(factor) < 1.0e-30) {
      reason = Format(Tr("Trace %d: DESCALING_FACTOR %g is too small to scale samples by.",
                         "トレース %d: DESCALING_FACTOR %g はサンプルの倍率として小さすぎます。"),
                      idx + 1, factor);
      return false;
    }
    if (factor != 0.0) trace.scale = static_cast<float>(factor);
  }
  return true;
}

// Descriptors whose first bytes are read together.
constexpr int kDescriptorBatch = 64;

// The bytes and keywords of the descriptor being checked, kept from one
// trace to the next so that their room is allocated once per read, and the
// first bytes of the descriptors of a batch of traces.
struct DescriptorScratch {
  std::vector<unsigned char> bytes;
  seg2::CSeg2Keywords keys;
  std::vector<unsigned char> heads;
  std::vector<platform::PositionedRead> reads;
};

// The first bytes (the fixed part and usually the strings) of the
// descriptors of traces [from, to) into scratch.reads: from the file's
// start where it holds them, the others read together.
void ReadDescriptorHeads(CSeg2Input& input, const CFileStart& start, const std::vector<std::uint32_t>& pointers,
                         int from, int to, DescriptorScratch& scratch) {
  const std::size_t n = static_cast<std::size_t>(to - from);
  scratch.heads.resize(n * kDescriptorReadAhead);
  scratch.reads.assign(n, platform::PositionedRead{});
  std::vector<platform::PositionedRead> wanted;
  std::vector<std::size_t> which;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint64_t p = pointers[static_cast<std::size_t>(from) + i];
    platform::PositionedRead& read = scratch.reads[i];
    read.offset = p;
    read.n = static_cast<std::size_t>(std::min<std::uint64_t>(kDescriptorReadAhead, input.Size() - p));
    if (const unsigned char* held = start.Holds(p, read.n)) {
      read.buffer = const_cast<unsigned char*>(held);
      read.done = true;
    } else {
      read.buffer = scratch.heads.data() + i * kDescriptorReadAhead;
      wanted.push_back(read);
      which.push_back(i);
    }
  }
  input.ReadEach(wanted.data(), wanted.size());
  for (std::size_t k = 0; k < wanted.size(); ++k) scratch.reads[which[k]].done = wanted[k].done;
}

// Checks the descriptor of trace idx at p and gathers its values into
// plan.traces[idx] (the first trace also gives the record's note). False
// with the reason when the trace cannot be read.
bool PlanTrace(CSeg2Input& input, const platform::PositionedRead& read, int idx, int step, int maxSamples,
               ReadPlan& plan, DescriptorScratch& scratch, std::string& reason) {
  std::vector<unsigned char>& descriptor = scratch.bytes;
  const std::uint64_t size = input.Size();
  const std::uint64_t p = read.offset;
  const bool bigEndian = plan.bigEndian;
  TracePlan& trace = plan.traces[static_cast<std::size_t>(idx)];
  // The fixed part and, read with it, the strings of a descriptor of usual
  // size.
  if (!read.done) {
    reason = Format("The descriptor of trace %d cannot be read.", idx + 1);
    return false;
  }
  descriptor.resize(read.n);
  std::memcpy(descriptor.data(), read.buffer, read.n);
  const unsigned char* head = descriptor.data();
  if (seg2::LoadU16(head, bigEndian) != seg2::kTraceBlockId) {
    reason = Format("Trace %d does not begin with a trace descriptor block (identifier 4422).", idx + 1);
    return false;
  }
  const unsigned x = seg2::LoadU16(head + 2, bigEndian);
  if (x < seg2::kFixedPartSize || p + x > size) {
    reason = Format("The descriptor size of trace %d (%u bytes) does not fit the file.", idx + 1, x);
    return false;
  }
  trace.samples = seg2::LoadU32(head + 8, bigEndian);
  trace.format = head[12];
  if (seg2::BytesForSamples(trace.format, 1) == 0) {
    reason = Format("Trace %d has the data format code %d, which SEG-2 does not define.", idx + 1, trace.format);
    return false;
  }
  trace.dataOffset = p + x;
  trace.available = size - trace.dataOffset;
  if (seg2::MinimumBytesForSamples(trace.format, trace.samples) > trace.available) {
    reason = Format("Trace %d has %u samples, more than the %llu bytes left in the file hold.", idx + 1,
                    trace.samples, static_cast<unsigned long long>(trace.available));
    return false;
  }
  if (x > descriptor.size()) {
    std::size_t had = descriptor.size();
    descriptor.resize(x);
    if (!input.ReadAt(p + had, descriptor.data() + had, x - had)) {
      reason = Format("The descriptor of trace %d cannot be read.", idx + 1);
      return false;
    }
  }
  if (plan.keep) {
    CKeptTrace& kept = plan.keep->traces[static_cast<std::size_t>(idx)];
    kept.descriptor.assign(reinterpret_cast<const char*>(descriptor.data()), x);
    kept.format = trace.format;
  }
  seg2::CSeg2Keywords& keys = scratch.keys;
  keys.Assign(descriptor.data(), seg2::kFixedPartSize, x, bigEndian);
  if (!PlanTraceValues(keys, idx, trace, reason)) return false;
  if (plan.keep) plan.keep->traces[static_cast<std::size_t>(idx)].scale = trace.scale;
  // The component: RECEIVER_COMPONENT, else TRACE_TYPE when it is a
  // number (the standard's TRACE_TYPE is a word, SEISMIC_DATA).
  int receiverComponent = -1, gain = 1, manualChannel = 0;
  bool componentGiven = false, manualGiven = false;
  if (!KeywordWhole(keys, "RECEIVER_COMPONENT", INT_MIN, INT_MAX, idx, receiverComponent, reason, &componentGiven) ||
      !KeywordWhole(keys, "FIXED_GAIN", INT_MIN, INT_MAX, idx, gain, reason, nullptr, "DB") ||
      !KeywordWhole(keys, "MANUAL_CHANNEL_NUMBER", INT_MIN, INT_MAX, idx, manualChannel, reason, &manualGiven))
    return false;
  trace.component = seg2::TraceComponent(componentGiven ? std::optional<long>(receiverComponent) : std::nullopt,
                                         [&] { return keys.Integer("TRACE_TYPE"); });
  trace.gain = gain;
  if (manualGiven) trace.manualChannel = manualChannel;
  if (idx == 0) {
    if (auto v = keys.Find("NOTE")) plan.note = FirstWord(*v);
    if (plan.note.empty()) plan.note = "TIMEDOMAIN";
  }

  std::uint64_t perStep = trace.samples / static_cast<std::uint64_t>(step);
  trace.kept = static_cast<std::size_t>(std::min<std::uint64_t>(perStep, maxSamples));
  return true;
}

// Checks the whole file and gathers the values of every trace that fits the
// store from `first` on, as the read stores them. False with the reason
// when the file cannot be read.
bool PlanRead(CSeg2Input& input, int first, int step, int maxTraces, int maxSamples, const CRecordInfo& info,
              ReadPlan& plan, std::string& reason) {
  const std::uint64_t size = input.Size();
  CFileStart start(input, kFileStartBytes);

  // File descriptor block: identifier, byte order, pointer sub-block.
  unsigned char fixed[seg2::kFixedPartSize];
  if (size < seg2::kFixedPartSize || !start.ReadAt(0, fixed, sizeof fixed)) {
    reason = Tr("The file is too short for a SEG-2 file.", "ファイルが短すぎます。");
    return false;
  }
  if (seg2::LoadU16(fixed, false) == seg2::kFileBlockId)
    plan.bigEndian = false;
  else if (seg2::LoadU16(fixed, true) == seg2::kFileBlockId)
    plan.bigEndian = true;
  else {
    reason = Tr("It does not begin with the SEG-2 file descriptor block (identifier 3A55).",
                "SEG-2のファイル記述ブロック (3A55) で始まっていません。");
    return false;
  }
  const bool bigEndian = plan.bigEndian;
  const unsigned pointerBlock = seg2::LoadU16(fixed + 4, bigEndian);
  const unsigned n = seg2::LoadU16(fixed + 6, bigEndian);
  plan.declared = n;
  if (std::uint64_t(4) * n > pointerBlock) {
    reason = Format("%u traces do not fit its trace pointer sub-block of %u bytes.", n, pointerBlock);
    return false;
  }
  const std::uint64_t pointersEnd = seg2::kFixedPartSize + std::uint64_t(4) * n;
  if (pointersEnd > size) {
    reason = Format("Its %u trace pointers run past the end of the file.", n);
    return false;
  }
  std::vector<std::uint32_t> pointers(n);
  {
    std::vector<unsigned char> raw(std::size_t(4) * n);
    if (n && !start.ReadAt(seg2::kFixedPartSize, raw.data(), raw.size())) {
      reason = Tr("The trace pointers cannot be read.", "トレースポインタを読めません。");
      return false;
    }
    for (unsigned i = 0; i < n; ++i) pointers[i] = seg2::LoadU32(raw.data() + 4 * i, bigEndian);
  }
  std::uint64_t firstTrace = size;
  for (unsigned i = 0; i < n; ++i) {
    if (pointers[i] < pointersEnd || std::uint64_t(pointers[i]) + seg2::kFixedPartSize > size) {
      reason = Format("The pointer of trace %u (%u) is outside the file of %llu bytes.", i + 1, pointers[i],
                      static_cast<unsigned long long>(size));
      return false;
    }
    firstTrace = std::min<std::uint64_t>(firstTrace, pointers[i]);
  }

  // Geographic position in the first 256 bytes (the partner maker's recorders).
  {
    std::string head(std::min<std::uint64_t>(size, 256), ' ');
    if (start.ReadAt(0, head.data(), head.size())) {
      for (char& c : head)
        if (c == '\n' || c == '\0') c = ' ';
      plan.gpsFound = CSeg2File::ReadGpsPositionFromNote(head, plan.gpsLatitude, plan.gpsLongitude) == 1;
    }
  }

  // File descriptor strings: from the end of the pointers to the first
  // trace descriptor.
  plan.time = info;
  if (plan.keep) plan.keep->bigEndian = bigEndian;
  if (n > 0) {
    std::uint64_t length = std::min(firstTrace - pointersEnd, kMaxFileDescriptorText);
    std::string text(length, ' ');
    if (length && start.ReadAt(pointersEnd, text.data(), text.size())) {
      for (char& c : text)
        if (c == '\n' || c == '\0') c = ' ';
      CSeg2File::ParseAcquisitionTime(text, plan.time.cs_time_text, plan.time.t_acquisition,
                                      plan.time.i_acquisition_ms, plan.time.i_time_source);
      plan.tarvex = text.find(kTarvexMarker) != std::string::npos;
    }
  }

  // How many traces fit the store.
  int count = static_cast<int>(n);
  if (first >= maxTraces) {
    count = 0;
    plan.clamped = n > 0;
  } else if (first + count > maxTraces) {
    count = maxTraces - first;
    plan.clamped = true;
  }
  plan.count = count;

  // Check every trace to be read and gather its values.
  plan.traces.assign(static_cast<std::size_t>(count), TracePlan{});
  if (plan.keep) plan.keep->traces.assign(static_cast<std::size_t>(count), CKeptTrace{});
  {
    DescriptorScratch scratch;
    for (int from = 0; from < count; from += kDescriptorBatch) {
      const int to = std::min(count, from + kDescriptorBatch);
      ReadDescriptorHeads(input, start, pointers, from, to, scratch);
      for (int idx = from; idx < to; ++idx)
        if (!PlanTrace(input, scratch.reads[static_cast<std::size_t>(idx - from)], idx, step, maxSamples, plan,
                       scratch, reason))
          return false;
    }
  }
  for (const TracePlan& trace : plan.traces) {
    if (trace.samples / static_cast<std::uint64_t>(step) > static_cast<std::uint64_t>(maxSamples))
      plan.samplesCut = true;
    if (trace.kept > 0 && !(trace.format == seg2::kFloat32 && !bigEndian && step == 1)) {
      std::uint64_t need = seg2::BytesForSamples(trace.format, std::uint64_t(trace.kept - 1) * step + 1);
      plan.bufferBytes = std::max(plan.bufferBytes, std::min(need, trace.available));
    }
  }
  return true;
}

// The latitude and longitude of a trace: the recorder's position in the
// file's first bytes, else the trace's own keywords.
CHeaderXY Coordinates(const ReadPlan& plan, const TracePlan& trace) {
  CHeaderXY xy;
  xy.f_latitude = plan.gpsFound ? plan.gpsLatitude : trace.latitude.value_or(kNoGeographicPosition);
  xy.f_longitude = plan.gpsFound ? plan.gpsLongitude : trace.longitude.value_or(kNoGeographicPosition);
  return xy;
}

// Header t and its coordinates as the read stores them. Every field the
// file may give is set, so nothing of an earlier file stays behind.
void StoreTraceHeader(const ReadPlan& plan, const TracePlan& trace, int t, int step, CHeader& h,
                      CHeaderXY* coordinates) {
  h.i_channel = t;
  h.i_receiver = Centimetres(trace.receiver);
  h.f_receiver = static_cast<float>(MetresToCm<double>(trace.receiver));
  h.i_source = Centimetres(trace.source);
  h.i_gain = trace.gain;
  h.i_component = trace.component;
  h.f_delay = static_cast<float>(trace.delay * 1.0e6);
  h.f_sampling = static_cast<float>(trace.interval * 1.0e6 * step);
  h.i_samples = static_cast<std::int32_t>(trace.kept);
  h.i_recorded_channel = trace.manualChannel.value_or(0);
  if (coordinates) {
    const CHeaderXY position = Coordinates(plan, trace);
    coordinates[t].f_latitude = position.f_latitude;
    coordinates[t].f_longitude = position.f_longitude;
  }
}

// The acquisition time the read gives (info's other members stay).
void GiveRecordTime(const ReadPlan& plan, CRecordInfo& info) {
  info = plan.time;
  info.t_acquisition2 = info.t_acquisition;
  info.i_acquisition_ms2 = info.i_acquisition_ms;
}

// The positions the read gives after every header is stored: the partner
// maker's recorder spacing, and 0, 1, 2 ... m when no trace has a receiver
// position.
void FinishPositions(const ReadPlan& plan, CHeader* headers, int first) {
  if (plan.tarvex) CSeg2File::SetDefaultReceiverSpacing(plan.count, headers + first);
  bool allZero = true;
  for (const TracePlan& trace : plan.traces)
    if (trace.receiver != 0.0) allZero = false;
  if (allZero) {
    for (int idx = 0; idx < plan.count; ++idx) {
      headers[first + idx].i_receiver = idx * 100;
      headers[first + idx].f_receiver = static_cast<float>(idx * 100);
    }
  }
}

// A trace whose samples go straight into its row: float samples in this
// machine's byte order, not stepped.
bool IsDirect(const TracePlan& trace, bool bigEndian, int step) {
  return trace.kept > 0 && trace.format == seg2::kFloat32 && !bigEndian && step == 1;
}

// Direct traces that follow each other in the file, read with one call:
// bytes [start, end) of the file, the traces order[begin .. past - 1].
struct DirectRun {
  std::uint64_t start = 0, end = 0;
  std::size_t begin = 0, past = 0;
};

// The direct traces by their place in the file (into order) and the runs
// they are read in: a trace joins the run before it when the gap between
// them is small and, with peaks to find, the run stays within the limit.
std::vector<DirectRun> DirectRuns(const std::vector<TracePlan>& plans, bool bigEndian, int step, bool throughCache,
                                  bool findPeaks, std::vector<int>& order) {
  const int count = static_cast<int>(plans.size());
  order.clear();
  for (int idx = 0; idx < count; ++idx)
    if (IsDirect(plans[idx], bigEndian, step)) order.push_back(idx);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return plans[a].dataOffset < plans[b].dataOffset; });
  const std::uint64_t runLimit = throughCache ? kCacheBufferBytes : kMaxReadRun;
  const std::uint64_t maxGap = throughCache ? kCacheBufferBytes : kMaxReadGap;
  std::vector<DirectRun> runs;
  for (std::size_t i = 0; i < order.size(); ++i) {
    const TracePlan& trace = plans[order[i]];
    const std::uint64_t bytes = 4 * std::uint64_t(trace.kept);
    const bool joins = !runs.empty() && trace.dataOffset >= runs.back().end &&
                       trace.dataOffset - runs.back().end <= maxGap &&
                       (!findPeaks || trace.dataOffset + bytes - runs.back().start <= runLimit);
    if (!joins) runs.push_back({trace.dataOffset, trace.dataOffset, i, i});
    runs.back().end = trace.dataOffset + bytes;
    runs.back().past = i + 1;
  }
  return runs;
}

// A run read into the cache buffer, each trace copied into its row with
// its peak. A run of several traces fits the buffer; a longer trace is
// read in parts.
bool CopyRunWithPeaks(CSeg2Input& input, const DirectRun& run, const std::vector<int>& order,
                      const std::vector<TracePlan>& plans, float** rows, int first, std::vector<CSampleScan>& scans) {
  std::vector<unsigned char>& cache = CacheBuffer();
  float* buffer = reinterpret_cast<float*>(cache.data());
  if (run.past - run.begin == 1 && run.end - run.start > cache.size()) {
    const int idx = order[run.begin];
    const std::size_t part = cache.size() / 4;
    CSampleScan scan;
    for (std::size_t done = 0; done < plans[idx].kept; done += part) {
      const std::size_t n = std::min(part, plans[idx].kept - done);
      if (!input.ReadAt(run.start + 4 * done, buffer, 4 * n)) return false;
      scan.Join(CopySamples(rows[first + idx] + done, buffer, static_cast<int>(n)), static_cast<int>(done));
    }
    scans[static_cast<std::size_t>(idx)] = scan;
    return true;
  }
  if (!input.ReadAt(run.start, cache.data(), static_cast<std::size_t>(run.end - run.start))) return false;
  for (std::size_t i = run.begin; i < run.past; ++i) {
    const int idx = order[i];
    const unsigned char* from = cache.data() + (plans[idx].dataOffset - run.start);
    float* row = rows[first + idx];
    const int n = static_cast<int>(plans[idx].kept);
    scans[static_cast<std::size_t>(idx)] = CopySamples(row, from, n);
  }
  return true;
}

// A run read straight into the rows, the descriptors between its traces
// into the spare buffer gap; with findPeaks the peaks found after.
bool ReadRunIntoRows(CSeg2Input& input, const DirectRun& run, const std::vector<int>& order,
                     const std::vector<TracePlan>& plans, float** rows, int first, bool findPeaks,
                     std::vector<CSampleScan>& scans, std::vector<unsigned char>& gap,
                     std::vector<CSeg2Input::Piece>& pieces) {
  pieces.clear();
  std::uint64_t at = run.start;
  for (std::size_t i = run.begin; i < run.past; ++i) {
    const TracePlan& trace = plans[order[i]];
    gap.resize(std::max<std::size_t>(gap.size(), static_cast<std::size_t>(trace.dataOffset - at)));
    at = trace.dataOffset + 4 * std::uint64_t(trace.kept);
  }
  at = run.start;
  for (std::size_t i = run.begin; i < run.past; ++i) {
    const TracePlan& trace = plans[order[i]];
    if (trace.dataOffset > at) pieces.push_back({gap.data(), static_cast<std::size_t>(trace.dataOffset - at)});
    pieces.push_back({rows[first + order[i]], static_cast<std::size_t>(4 * std::uint64_t(trace.kept))});
    at = trace.dataOffset + 4 * std::uint64_t(trace.kept);
  }
  if (!input.ReadScattered(run.start, pieces)) return false;
  if (findPeaks)
    for (std::size_t i = run.begin; i < run.past; ++i)
      scans[static_cast<std::size_t>(order[i])] =
          ScanSamples(rows[first + order[i]], static_cast<int>(plans[order[i]].kept));
  return true;
}

// The samples of a trace that does not go straight into its row, from its
// bytes raw[0 .. bytes - 1], into row, with their scan. Float samples not
// stepped take the copy that turns their byte order and scans them in one
// pass, as the SEG-Y reader's IEEE floats do; the other formats are
// decoded a block at a time, each block scanned while in the cache (blocks
// start on whole groups of the packed format).
CSampleScan DecodeTrace(const unsigned char* raw, std::size_t bytes, const TracePlan& trace, bool bigEndian,
                        int step, float* row) {
  const int kept = static_cast<int>(trace.kept);
  if (trace.format == seg2::kFloat32 && step == 1) {
    const bool native = bigEndian == (std::endian::native == std::endian::big);
    return native ? CopySamples(row, raw, kept) : CopySwappedSamples(row, raw, kept);
  }
  return DecodeAndScan(row, kept, [&](float* out, int k, int m) {
    const std::size_t skip = static_cast<std::size_t>(
        std::min<std::uint64_t>(seg2::BytesForSamples(trace.format, std::uint64_t(k) * step), bytes));
    seg2::DecodeSamples(raw + skip, bytes - skip, trace.format, bigEndian, step, static_cast<std::size_t>(m),
                        trace.scale, out);
  });
}

}  // namespace seg2_reader_detail

int CSeg2File::ReadSeg2From(CSeg2Input& input, float** rows, CHeader* headers, const CSeg2ReadOptions& options,
                            CReadReport& report, CKeptFile* keep) {
  using namespace seg2_reader_detail;
  const int maxTraces = g_TraceStore.nMaxTraces;
  const int maxSamples = g_TraceStore.nMaxSamples;
  if (!rows || !headers || maxTraces <= 0 || maxSamples < 0) return 0;
  const int step = std::max(options.step, 1);
  const int first = std::max(options.first, 0);
  CHeaderXY* coordinates = options.coordinates;
  ReadPlan plan;
  plan.keep = keep;
  std::string reason;
  if (!PlanRead(input, first, step, maxTraces, maxSamples, options.info ? *options.info : CRecordInfo{}, plan, reason))
    return Refuse(report, input.Name(), reason);
  const int count = plan.count;
  const bool bigEndian = plan.bigEndian;
  std::vector<TracePlan>& plans = plan.traces;

  // Everything checked: store the traces.
  if (count > 0 && options.note) *options.note = plan.note;
  if (plan.clamped)
    report.Say(Format("The total number of traces was too large ! \n Only %d traces has been read !", count));
  if (plan.samplesCut)
    report.Say(
        " Number of samples is too large ! \n\n Data will be truncated. \n\n Change maximum samples by 'Option', "
        "'Dimension size' !");
  m_traceScans.clear();
  if (m_bFindPeaks) m_traceScans.assign(static_cast<std::size_t>(count), CSampleScan{});
  if (plan.bufferBytes > m_readBuffer.size()) m_readBuffer.assign(static_cast<std::size_t>(plan.bufferBytes), 0);
  i_sample_buffer_size = std::max<std::int32_t>(i_sample_buffer_size,
                                                static_cast<std::int32_t>((m_readBuffer.size() + 3) / 4));

  // The pages the samples go to are put into memory at once. Rows new to
  // memory are written by the reader itself, each trace copied from a
  // buffer in the cache while its peak is found: the rows are touched once
  // (a row filled by the system and then read for its peak costs its page
  // faults twice on a virtual machine). Rows already in memory take the
  // samples straight from the file. Meanwhile the rows the first command
  // after an open writes besides these are readied on the other cores.
  std::vector<int> filled(static_cast<std::size_t>(count));
  for (int idx = 0; idx < count; ++idx) filled[static_cast<std::size_t>(idx)] = static_cast<int>(plans[idx].kept);
  const CReaderRows readerRows(rows, first, count, maxSamples, filled.data());
  const bool fresh = readerRows.Fresh();
  const bool throughCache = fresh && m_bFindPeaks;

  // Samples. Float samples in this machine's byte order go straight into
  // their rows (or through the cache, see above): traces that follow each
  // other in the file are read with one call, the descriptors between them
  // into a spare buffer.
  auto direct = [&](const TracePlan& trace) { return IsDirect(trace, bigEndian, step); };
  {
    std::vector<int> order;
    const std::vector<DirectRun> runs = DirectRuns(plans, bigEndian, step, throughCache, m_bFindPeaks, order);
    bool ok = true;
    {
      std::vector<unsigned char> gap;
      std::vector<CSeg2Input::Piece> pieces;
      for (const DirectRun& run : runs)
        if (!(throughCache ? CopyRunWithPeaks(input, run, order, plans, rows, first, m_traceScans)
                           : ReadRunIntoRows(input, run, order, plans, rows, first, m_bFindPeaks, m_traceScans,
                                             gap, pieces))) {
          ok = false;
          break;
        }
    }
    if (!ok) return RefuseUnreadable(report);
  }

  for (int idx = 0; idx < count; ++idx) {
    const TracePlan& trace = plans[idx];
    const int t = first + idx;
    if (trace.kept > 0 && !direct(trace)) {
      std::uint64_t need = seg2::BytesForSamples(trace.format, std::uint64_t(trace.kept - 1) * step + 1);
      std::size_t bytes = static_cast<std::size_t>(std::min(need, trace.available));
      if (!input.ReadAt(trace.dataOffset, m_readBuffer.data(), bytes)) return RefuseUnreadable(report);
      const CSampleScan scan = DecodeTrace(m_readBuffer.data(), bytes, trace, bigEndian, step, rows[t]);
      if (m_bFindPeaks) m_traceScans[static_cast<std::size_t>(idx)] = scan;
    }
    StoreTraceHeader(plan, trace, t, step, headers[t], coordinates);
  }
  FinishPositions(plan, headers, first);
  if (options.info) GiveRecordTime(plan, *options.info);
  return count;
}

int CSeg2File::ReadSeg2Descriptors(platform::CFile& file, CHeader* headers, const CSeg2ReadOptions& options,
                                   CReadReport& report) {
  using namespace seg2_reader_detail;
  const int maxTraces = g_TraceStore.nMaxTraces;
  const int maxSamples = std::max(g_TraceStore.nMaxSamples, 0);
  const int first = options.first;
  if (!headers || first < 0 || maxTraces <= 0) return 0;
  CSeg2FileInput input(file);
  if (!input.Ok()) return 0;
  // The same checks and values as the read, without the samples; a file
  // the read refuses describes no trace.
  ReadPlan plan;
  std::string reason;
  if (!PlanRead(input, first, 1, maxTraces, maxSamples, options.info ? *options.info : CRecordInfo{}, plan, reason))
    return 0;
  if (plan.declared > static_cast<unsigned>(maxTraces)) recorder::ShowTooManyTraces(report, maxTraces);
  if (plan.samplesCut) recorder::ShowTooManySamples(report, maxSamples);
  for (int idx = 0; idx < plan.count; ++idx)
    StoreTraceHeader(plan, plan.traces[static_cast<std::size_t>(idx)], first + idx, 1, headers[first + idx],
                     options.coordinates);
  FinishPositions(plan, headers, first);
  if (options.info) {
    GiveRecordTime(plan, *options.info);
    if (plan.count > 0) {
      const CHeaderXY position = Coordinates(plan, plan.traces.front());
      options.info->d_latitude = position.f_latitude;
      options.info->d_longitude = position.f_longitude;
    }
  }
  if (plan.count > 0 && options.note) *options.note = plan.note;
  return plan.count;
}

int CSeg2File::KeptChannelNumber(const CKeptFile& kept, int place) {
  if (place < 0 || place >= static_cast<int>(kept.traces.size())) return 0;
  const std::string& d = kept.traces[static_cast<std::size_t>(place)].descriptor;
  const auto* block = reinterpret_cast<const unsigned char*>(d.data());
  if (kept.type == kFile8hd)
    return d.size() >= 4 ? static_cast<int>(seg2::LoadU32(block, false)) : 0;
  // A trace without a CHANNEL_NUMBER is numbered by its place.
  if (d.size() < seg2::kFixedPartSize) return place + 1;
  const seg2::CSeg2Keywords keys(block, seg2::kFixedPartSize, d.size(), kept.bigEndian);
  const std::optional<long> channel = keys.Integer("CHANNEL_NUMBER");
  return channel ? static_cast<int>(*channel) : place + 1;
}

std::vector<int> CSeg2File::FileChannelNumbers(const std::string& path, int type) {
  using namespace seg2_reader_detail;
  std::vector<int> channels;
  platform::CFile file;
  if (!CanRewriteInOwnFormat(type) || !file.Open(path, platform::CFile::modeRead)) return channels;
  CKeptFile kept;
  kept.type = type;
  if (type == kFile8hd) {
    std::vector<CHeader> headers(static_cast<std::size_t>(std::max(g_TraceStore.nMaxTraces, 1)));
    const int n = Scan8hdHeaders(file, headers.data());
    for (int i = 0; i < n; ++i) channels.push_back(headers[static_cast<std::size_t>(i)].i_channel);
    return channels;
  }
  CSeg2FileInput input(file);
  if (!input.Ok()) return channels;
  ReadPlan plan;
  plan.keep = &kept;
  std::string reason;
  CRecordInfo info;
  if (!PlanRead(input, 0, 1, std::max(g_TraceStore.nMaxTraces, 0), std::max(g_TraceStore.nMaxSamples, 0), info,
                plan, reason))
    return channels;
  for (int i = 0; i < plan.count; ++i) channels.push_back(KeptChannelNumber(kept, i));
  return channels;
}

int CSeg2File::ParseAcquisitionTime(const std::string& text, std::string& timeText, std::int64_t& time,
                                    std::int32_t& milliseconds, std::int32_t& source) {
  std::size_t gp = text.find("$GPZDA");
  // Every field of the sentence a whole number of its range, or the
  // sentence gives no time.
  const std::optional<int> fields[7] = {FieldInt(text, gp + 7, 2, 0, 23),  FieldInt(text, gp + 9, 2, 0, 59),
                                        FieldInt(text, gp + 11, 2, 0, 60), FieldInt(text, gp + 14, 2, 0, 99),
                                        FieldInt(text, gp + 17, 2, 1, 31), FieldInt(text, gp + 20, 2, 1, 12),
                                        FieldInt(text, gp + 23, 4, 1900, 9999)};
  const bool whole = std::all_of(std::begin(fields), std::end(fields), [](const auto& f) { return f.has_value(); });
  if (gp != std::string::npos && whole && text.find(",,,,,,", gp) == std::string::npos) {
    const int hh = *fields[0], mm = *fields[1], ss = *fields[2], hundredths = *fields[3];
    const int day = *fields[4], month = *fields[5], year = *fields[6];
    milliseconds = hundredths * 10;
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hh;
    tm.tm_min = mm;
    tm.tm_sec = ss;
    tm.tm_isdst = -1;
    std::time_t t = std::mktime(&tm);
    if (t != static_cast<std::time_t>(-1)) time = t;
    timeText = Format("%02d:%02d:%05.2f %02d/%02d/%d", hh, mm, ss + hundredths / 100.0, month, day, year);
    source = kTimeFromGps;
    return 1;
  }
  source = gp != std::string::npos ? kTimeEmptyGps : kTimeNoGps;
  std::size_t dateAt = text.find("ACQUISITION_DATE");
  std::size_t timeAt = text.find("ACQUISITION_TIME");
  if (dateAt == std::string::npos && timeAt == std::string::npos) {
    source = kTimeNone;
    return 0;
  }
  // Each field a whole number of its range (platform/number_reader.h), the
  // day one its month has: a date or time that is not such is no time of
  // the record (never one a calendar normalises into another day).
  const std::optional<CFileDate> date =
      dateAt != std::string::npos ? DateOfText(std::string_view(text).substr(dateAt + 16, 40)) : CFileDate{1970, 1, 1};
  const std::optional<CFileClock> clock =
      timeAt != std::string::npos ? ClockOfText(std::string_view(text).substr(timeAt + 16, 40)) : CFileClock{};
  if (!date || !clock) {
    source = kTimeNone;
    return 0;
  }
  std::tm tm{};
  tm.tm_year = date->year - 1900;
  tm.tm_mon = date->month - 1;
  tm.tm_mday = date->day;
  tm.tm_hour = clock->hour;
  tm.tm_min = clock->minute;
  tm.tm_sec = clock->second;
  tm.tm_isdst = -1;
  std::time_t t = std::mktime(&tm);
  milliseconds = clock->milliseconds;
  if (t != static_cast<std::time_t>(-1) && t >= 0) {
    time = t;
    timeText = Format("%02d:%02d:%06.3f %02d/%02d/%d", clock->hour, clock->minute,
                      clock->second + clock->milliseconds / 1000.0, date->month, date->day, date->year);
  }
  return 1;
}

int CSeg2File::ReadGpsPositionFromNote(const std::string& text, float& latitude, float& longitude) {
  std::size_t at = text.find("NOTE");
  if (at == std::string::npos) return 0;
  auto letter = [&](std::size_t off) { return at + off < text.size() ? text[at + off] : '\0'; };
  auto value = [&](std::size_t off, char hemisphere, char negative) {
    // Each value is the word at its place: whole degrees (to 180) and
    // minutes, decimal seconds (each to 60); 0 when the word is not such a
    // number.
    auto number = [&](std::size_t o, bool decimal, int most) -> double {
      if (at + o >= text.size()) return 0.0;
      std::string_view s = std::string_view(text).substr(at + o);
      s = s.substr(0, std::min(s.find(' '), s.size()));
      if (decimal) return platform::NumberOf<double>(s, 0.0, most).value_or(0.0);
      return static_cast<double>(platform::NumberOf<int>(s, 0, most).value_or(0));
    };
    double v = number(off + 2, false, 180) + number(off + 6, false, 60) / 60.0 + number(off + 10, true, 60) / 3600.0;
    return static_cast<float>(hemisphere == negative ? -v : v);
  };
  auto position = [&](std::size_t latAt, std::size_t lonAt, float& lat, float& lon) {
    char ns = letter(latAt), ew = letter(lonAt);
    if ((ns != 'N' && ns != 'S') || (ew != 'E' && ew != 'W')) return false;
    lat = value(latAt, ns, 'S');
    lon = value(lonAt, ew, 'W');
    return true;
  };
  float lat1, lon1, lat2, lon2;
  if (!position(5, 24, lat1, lon1)) return 0;
  if (position(54, 73, lat2, lon2)) {
    latitude = lat2;
    longitude = lon2;
  } else {
    latitude = lat1;
    longitude = lon1;
  }
  return 1;
}

int CSeg2File::SetDefaultReceiverSpacing(int count, CHeader* headers) {
  if (count <= 1) return 0;
  for (int i = 1; i < count; ++i)
    if (headers[i].i_receiver != headers[0].i_receiver) return 0;
  for (int i = 0; i < count; ++i) {
    headers[i].i_receiver = i * 100;
    headers[i].f_receiver = static_cast<float>(i * 100);
  }
  return 1;
}
