// The Tamsel 20-bit and the 32-bit integer SEG-2 variants, read into scratch:
// a file that stops short, or whose keywords give a value out of its
// field's range, is refused with the file named in the report.
#include "formats/seg2/seg2_recorder_variants.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

#include "core/globals.h"
#include "core/record_values.h"
#include "formats/common/position_limits.h"
#include "formats/recorders/recorder_fields.h"
#include "formats/seg2/seg2_layout.h"
#include "platform/number_reader.h"
#include "platform/paths.h"
#include "platform/files/safe_file.h"
#include "platform/text.h"

using namespace platform;

namespace seg2 {
namespace {

struct TextLog {
  explicit TextLog(const std::string& name) : file(LogPath(name)) {}  // among the program's logs
  void Printf(const char* fmt, ...) __attribute__((format(printf, 2, 3))) {
    if (!file) return;
    va_list args;
    va_start(args, fmt);
    std::vfprintf(file.get(), fmt, args);
    va_end(args);
  }
  SafeStream file;
};

bool ReadExactly(CFile& file, std::int64_t offset, void* buffer, std::size_t n) {
  try {
    file.Seek(offset, CFile::begin);
  } catch (const CFileException&) {
    return false;
  }
  return file.Read(buffer, n) == n;
}

// The next 1024 bytes after the 48-byte fixed part, line feeds and zeros as
// blanks (fewer when the file ends).
std::string DescriptorText(CFile& file, std::int64_t pointer) {
  std::string text(1024, ' ');
  try {
    file.Seek(pointer + 48, CFile::begin);
  } catch (const CFileException&) {
    return std::string();
  }
  const std::size_t got = file.Read(text.data(), text.size());
  text.resize(got);
  for (char& c : text)
    if (c == '\n' || c == '\0') c = ' ';
  return text;
}

// The word that stands at `at` in a text (blanks before it skipped).
std::string_view WordAt(const std::string& text, std::size_t at, std::size_t width = std::string::npos) {
  if (at >= text.size()) return {};
  std::string_view s = std::string_view(text).substr(at, width);
  const std::size_t begin = s.find_first_not_of(' ');
  if (begin == std::string_view::npos) return {};
  s.remove_prefix(begin);
  return s.substr(0, s.find(' '));
}

// Sampling intervals in seconds, as the SEG-2 reader takes them.
constexpr double kShortestInterval = kMinSamplingMicroseconds * 1.0e-6;
constexpr double kLongestInterval = kMaxSamplingMicroseconds * 1.0e-6;

// The word after a keyword; empty when the keyword is absent or nothing
// follows it.
std::string_view KeywordWord(const std::string& text, const char* keyword) {
  const std::size_t at = text.find(keyword);
  if (at == std::string::npos) return {};
  return WordAt(text, at + std::strlen(keyword));
}

// The values the keywords of a trace's descriptor text give, each read as
// its field, as the SEG-2 reader reads the same keywords: a keyword absent
// (or with no word after it) leaves its field unset; one whose word is not
// a number within its field's range refuses the file.
struct CTraceKeywords {
  std::optional<double> interval;          // seconds
  std::optional<double> receiver, source;  // metres
  std::optional<long> component;           // a whole number in 32 bits
};

// False with the reason naming trace k (from 0), the keyword and its word
// when a value is refused.
bool ReadTraceKeywords(const std::string& text, int k, CTraceKeywords& keys, std::string& reason) {
  const auto real = [&](const char* keyword, double low, double high, const char* unit,
                        std::optional<double>& value) {
    const std::string_view word = KeywordWord(text, keyword);
    if (word.empty()) return true;
    value = platform::NumberOf<double>(word, low, high);
    if (!value) reason = KeywordRefusal(k, keyword, word, unit, low, high);
    return value.has_value();
  };
  const char* metres = Tr("metres", "m");
  if (!real("SAMPLE_INTERVAL", kShortestInterval, kLongestInterval, Tr("seconds", "秒"), keys.interval) ||
      !real("RECEIVER_LOCATION", -kMaxPositionMetres, kMaxPositionMetres, metres, keys.receiver) ||
      !real("SOURCE_LOCATION", -kMaxPositionMetres, kMaxPositionMetres, metres, keys.source))
    return false;
  const std::string_view word = KeywordWord(text, "RECEIVER_COMPONENT");
  if (word.empty()) return true;
  keys.component = KeywordInteger(word);
  if (!keys.component)
    reason = KeywordWholeRefusal(k, "RECEIVER_COMPONENT", word, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max());
  return keys.component.has_value();
}

std::int16_t I16(const unsigned char* p) { return static_cast<std::int16_t>(LoadU16(p, false)); }
std::int32_t I32(const unsigned char* p) { return static_cast<std::int32_t>(LoadU32(p, false)); }

bool RefuseShortFile(CReadReport& report, const std::string& path) {
  return report.Refuse(Format("%s\n\n%s", Tr("The file ends before its traces do; nothing was read.",
                                             "ファイルが途中で終わっています。読み込みませんでした。"),
                              path.c_str()));
}

// Reads the fixed part of the file descriptor and the trace pointers.
bool ReadTracePointers(CFile& file, unsigned char head[32], std::vector<std::uint32_t>& pointers) {
  if (!ReadExactly(file, 0, head, 32)) return false;
  const int n = I16(head + 6);
  if (n < 1) return false;
  std::vector<unsigned char> raw(static_cast<std::size_t>(n) * 4);
  if (!ReadExactly(file, 32, raw.data(), raw.size())) return false;
  pointers.resize(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) pointers[static_cast<std::size_t>(i)] = LoadU32(raw.data() + 4 * i, false);
  return true;
}

}  // namespace

bool ReadTamselSeg2(CFile& file, const std::string& path, int first, int maxTraces, int maxSamples,
                    CVariantTraces& out, CReadReport& report) {
  TextLog log("seg2_20Bit.txt");
  unsigned char head[32];
  std::vector<std::uint32_t> pointers;
  if (!ReadTracePointers(file, head, pointers)) return RefuseShortFile(report, path);
  for (int w = 0; w < 16; ++w) log.Printf("%d %d \n", w, I16(head + 2 * w));
  log.Printf("\n");
  for (std::uint32_t p : pointers) log.Printf("%d\n", static_cast<int>(p));

  const int count = static_cast<int>(pointers.size());
  CVariantTraces read;
  std::int64_t lastSamples = 0;
  bool anyReceiver = false;
  for (int k = 0; k < count && k < maxTraces && first + k < maxTraces; ++k) {
    const std::int64_t pointer = pointers[static_cast<std::size_t>(k)];
    unsigned char fixed[48];
    if (!ReadExactly(file, pointer, fixed, sizeof fixed)) return RefuseShortFile(report, path);
    const int blockSize = LoadU16(fixed + 2, false);
    const std::int64_t ns = std::llabs(static_cast<long long>(I32(fixed + 8)));
    log.Printf(" %d %d \n", k, static_cast<int>(LoadU16(fixed, false)));
    log.Printf(" %d %d \n", k, blockSize);
    log.Printf(" %d %d \n", k, I32(fixed + 4));
    log.Printf(" %d %d \n", k, I32(fixed + 8));
    log.Printf(" %d %d \n", k, static_cast<int>(static_cast<signed char>(fixed[12])));
    log.Printf(" %d ", k);
    for (int b = 13; b < 45; ++b) log.Printf(" %d ", static_cast<int>(static_cast<signed char>(fixed[b])));
    log.Printf(" \n ");

    const std::string text = DescriptorText(file, pointer);
    CTraceKeywords keys;
    std::string reason;
    if (!ReadTraceKeywords(text, k, keys, reason))
      return report.Refuse(Format("%s\n\n%s", reason.c_str(), path.c_str()));
    read.intervalS = keys.interval.value_or(0.0);
    float r = static_cast<float>(k);
    if (keys.receiver) {
      r = static_cast<float>(*keys.receiver);
      anyReceiver = anyReceiver || r != 0.0f;
      log.Printf("%s \n", text.substr(text.find("RECEIVER_LOCATION")).c_str());
      log.Printf("%d %f \n", k, r);
    }
    read.receiver.push_back(r);
    read.source.push_back(static_cast<float>(keys.source.value_or(0.0)));
    read.component.push_back(TraceComponent(keys.component, [] { return std::optional<long>(); }));

    // Only the first maxSamples samples of a trace are kept.
    const int keep = static_cast<int>(std::min<std::int64_t>(ns, maxSamples));
    const std::size_t groups = (static_cast<std::size_t>(keep) + 3) / 4;
    std::vector<unsigned char> packed(groups * 10, 0);
    const std::size_t wanted = std::min<std::size_t>(packed.size(), static_cast<std::size_t>(5 * ns / 2));
    log.Printf("offset %d %d\n", k, static_cast<int>(pointer + blockSize));
    if (wanted > 0 && !ReadExactly(file, pointer + blockSize, packed.data(), wanted))
      return RefuseShortFile(report, path);
    std::vector<std::int32_t> decoded(groups * 4, 0);
    if (keep > 0) DecodeSeg2Format3(packed.data(), decoded.data(), keep);
    read.rows.emplace_back(decoded.begin(), decoded.begin() + keep);
    lastSamples = ns;
  }
  if (read.rows.empty()) return RefuseShortFile(report, path);
  read.samples = static_cast<int>(std::min<std::int64_t>(lastSamples, maxSamples));
  if (lastSamples > maxSamples) recorder::ShowTooManySamples(report, maxSamples);
  if (count > maxTraces)
    report.Say(Format("The number of traces was too large ! \n Maximum trace number is %d", maxTraces));
  if (!anyReceiver)
    for (std::size_t k = 0; k < read.receiver.size(); ++k) read.receiver[k] = static_cast<float>(k);
  out = std::move(read);
  return true;
}

bool ReadSeg2IntegerData(CFile& file, const std::string& path, int maxTraces, int maxSamples, CVariantTraces& out,
                         CReadReport& report) {
  unsigned char head[32];
  std::vector<std::uint32_t> pointers;
  if (!ReadTracePointers(file, head, pointers)) return RefuseShortFile(report, path);
  int count = static_cast<int>(pointers.size());
  if (count > maxTraces) {
    recorder::ShowTooManyTraces(report, maxTraces);
    count = maxTraces;
  }
  CVariantTraces read;
  bool tooLong = false;
  for (int i = 0; i < count; ++i) {
    const std::int64_t pointer = pointers[static_cast<std::size_t>(i)];
    unsigned char fixed[48];
    if (!ReadExactly(file, pointer, fixed, sizeof fixed)) return RefuseShortFile(report, path);
    const int blockSize = LoadU16(fixed + 2, false);
    std::int64_t ns = I32(fixed + 8);
    if (ns < 0) ns = 0;
    std::string text(1024, ' ');
    text.resize(file.Read(text.data(), text.size()));
    // The interval as a decimal number of seconds at descriptor offset 338,
    // else at 341; one the program does not sample at is none.
    auto at = [&](std::size_t offset) -> std::optional<double> {
      if (offset < 48 || offset - 48 >= text.size()) return std::nullopt;
      return platform::NumberOf<double>(WordAt(text, offset - 48, 10), kShortestInterval, kLongestInterval);
    };
    std::optional<double> interval = at(338);
    if (!interval || !(*interval >= 0.000000001)) interval = at(341);
    read.intervalS = interval.value_or(0.0);
    if (ns > maxSamples) {
      tooLong = true;
      ns = maxSamples;
    }
    std::vector<unsigned char> raw(static_cast<std::size_t>(ns) * 4);
    if (!raw.empty() && !ReadExactly(file, pointer + blockSize, raw.data(), raw.size()))
      return RefuseShortFile(report, path);
    std::vector<float> row(static_cast<std::size_t>(ns));
    for (std::size_t j = 0; j < row.size(); ++j) row[j] = static_cast<float>(I32(raw.data() + 4 * j)) * -1.0f / 1000.0f;
    read.rows.push_back(std::move(row));
    read.samples = static_cast<int>(ns);
  }
  if (tooLong) recorder::ShowTooManySamples(report, maxSamples);
  out = std::move(read);
  return true;
}

}  // namespace seg2
