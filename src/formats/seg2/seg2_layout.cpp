/*
 * Holds the byte-level rules for SEG-2 samples and descriptor strings. The size functions tell a
 * reader how many bytes to expect, and DecodeSamples turns those bytes into floats. CSeg2Keywords
 * splits a descriptor into keywords and values, which KeywordNumber and KeywordInteger then parse
 * strictly; the refusal functions word the message when a value is out of range. Keywords and
 * values are views into the caller's block, so that block must stay alive and unchanged while they
 * are used.
 */
#include "formats/seg2/seg2_layout.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/globals.h"
#include "platform/number_reader.h"
#include "platform/text.h"

namespace seg2 {

std::uint64_t BytesForSamples(int format, std::uint64_t n) {
  switch (format) {
    case kInt16:
      return 2 * n;
    case kInt32:
    case kFloat32:
      return 4 * n;
    case kFloat64:
      return 8 * n;
    case kPacked20: {
      std::uint64_t groups = n / 4, rest = n % 4;
      // Six samples take 10 bytes for the full group, then 2 for the exponent word and 4 for two
      // mantissas: 16 in all.
      return 10 * groups + (rest ? 2 + 2 * rest : 0);
    }
    default:
      return 0;
  }
}

std::uint64_t MinimumBytesForSamples(int format, std::uint64_t n) {
  // Five samples give 12 here against 14 from BytesForSamples. The fifth mantissa is then missing,
  // and DecodeSamples reads it as 0.
  if (format == kPacked20) return (5 * n) / 2;
  return BytesForSamples(format, n);
}

namespace {

inline bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view SkipBlanks(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && IsBlank(s[i])) ++i;
  return s.substr(i);
}


}  // namespace

// rawBytes is consulted for the packed format only. For the others the caller must supply every
// byte up to sample step * (count - 1).
void DecodeSamples(const unsigned char* raw, std::size_t rawBytes, int format, bool bigEndian, std::size_t step,
                   std::size_t count, float scale, float* out) {
  if (step < 1) step = 1;
  switch (format) {
    case kInt16:
      for (std::size_t i = 0; i < count; ++i) {
        std::int16_t v = static_cast<std::int16_t>(LoadU16(raw + 2 * step * i, bigEndian));
        out[i] = static_cast<float>(v) * scale;
      }
      break;
    case kInt32:
      for (std::size_t i = 0; i < count; ++i) {
        std::int32_t v = static_cast<std::int32_t>(LoadU32(raw + 4 * step * i, bigEndian));
        // A float holds 24 significant bits, too few for every 32-bit integer, so the product is
        // formed in double and rounded once at the end.
        out[i] = static_cast<float>(static_cast<double>(v) * scale);
      }
      break;
    case kFloat32:
      if (!bigEndian && step == 1) {
        std::memcpy(out, raw, 4 * count);
      } else {
        for (std::size_t i = 0; i < count; ++i) {
          std::uint32_t w = LoadU32(raw + 4 * step * i, bigEndian);
          // Copies the bit pattern; a conversion by value would change the number.
          std::memcpy(&out[i], &w, 4);
        }
      }
      break;
    case kFloat64:
      for (std::size_t i = 0; i < count; ++i) {
        std::uint64_t w = LoadU64(raw + 8 * step * i, bigEndian);
        double d;
        std::memcpy(&d, &w, 8);
        out[i] = static_cast<float>(d);
      }
      break;
    case kPacked20:
      for (std::size_t i = 0; i < count; ++i) {
        // With step 3 and i = 2, s is 6: group 1, place 2. The exponent word is at byte 10, the
        // mantissa at byte 16, and the exponent is shifted down by 8 bits.
        std::size_t s = step * i, group = s / 4, k = s % 4;
        std::size_t at = 10 * group;
        std::uint16_t exponents = at + 2 <= rawBytes ? LoadU16(raw + at, bigEndian) : 0;
        std::size_t m = at + 2 + 2 * k;
        std::int16_t mantissa = m + 2 <= rawBytes ? static_cast<std::int16_t>(LoadU16(raw + m, bigEndian)) : 0;
        // Packed20Value keeps the low four bits of the exponent, so the shifted word needs no mask
        // here.
        out[i] = static_cast<float>(static_cast<double>(Packed20Value(mantissa, exponents >> (4 * k))) * scale);
      }
      break;
    default:
      for (std::size_t i = 0; i < count; ++i) out[i] = 0.0f;
      break;
  }
}

CSeg2Keywords::CSeg2Keywords(const unsigned char* block, std::size_t begin, std::size_t end, bool bigEndian) {
  Assign(block, begin, end, bigEndian);
}

void CSeg2Keywords::Assign(const unsigned char* block, std::size_t begin, std::size_t end, bool bigEndian) {
  m_block = block;
  m_begin = begin;
  m_end = end;
  m_entries.clear();
  ForEachString(block, begin, end, bigEndian, [&](std::string_view s) {
    s = SkipBlanks(s);
    std::size_t k = 0;
    while (k < s.size() && !IsBlank(s[k])) ++k;
    // The value keeps its trailing blanks; the number parsers and the refusal messages deal with
    // them.
    m_entries.push_back({s.substr(0, k), SkipBlanks(s.substr(k))});
  });
}

// The first pass compares whole first words, case included, and the earliest of duplicate keywords
// wins. The second pass compares bytes, so it can also match inside a longer word.
std::optional<std::string_view> CSeg2Keywords::Find(std::string_view keyword) const {
  for (const Entry& e : m_entries)
    if (e.keyword == keyword) return e.value;
  // Anywhere in the block, as forgiving readers look for it.
  if (m_end <= m_begin || keyword.empty()) return std::nullopt;
  const char* text = reinterpret_cast<const char*>(m_block + m_begin);
  const std::size_t n = m_end - m_begin;
  // The block has zero bytes between its strings, where a C string search would stop.
  const void* hit = ::memmem(text, n, keyword.data(), keyword.size());
  if (!hit) return std::nullopt;
  std::size_t i = static_cast<std::size_t>(static_cast<const char*>(hit) - text) + keyword.size();
  while (i < n && (IsBlank(text[i]) || text[i] == '\0')) ++i;
  // Where the string it stands in is not known, its value is one word.
  std::size_t j = i;
  while (j < n && text[j] != '\0' && !IsBlank(text[j])) ++j;
  // A keyword at the very end of the block gives an empty value, which callers see as present,
  // unlike nullopt.
  return std::string_view(text + i, j - i);
}

std::optional<long> CSeg2Keywords::Integer(std::string_view keyword) const {
  auto v = Find(keyword);
  return v ? KeywordInteger(*v) : std::nullopt;
}

// Every word must be a number, even though only the first is returned. With values = 3, "12.5 0
// 1.2" gives 12.5; with values = 1 the words left over make it nullopt, as does an empty value.
std::optional<double> KeywordNumber(std::string_view value, int values) {
  value = SkipBlanks(value);
  std::optional<double> first;
  for (int k = 0; k < values && !value.empty(); ++k) {
    std::size_t end = 0;
    while (end < value.size() && !IsBlank(value[end])) ++end;
    const std::optional<double> v = platform::NumberOf<double>(value.substr(0, end));
    if (!v) return std::nullopt;
    if (!first) first = v;
    value = SkipBlanks(value.substr(end));
  }
  if (!value.empty()) return std::nullopt;
  return first;
}

// Parsed as 32 bits whatever the width of long, so callers can cast the result to int without
// loss.
std::optional<long> KeywordInteger(std::string_view value) { return platform::NumberOf<std::int32_t>(value); }

namespace {

std::string_view TrimmedValue(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

std::string KeywordRefusal(int idx, const char* keyword, std::string_view text, const char* unit, double low,
                           double high) {
  // Both language texts take the same arguments in the same order, so a change to one must be made
  // to the other.
  return platform::Format(Tr("Trace %d: %s %s is not a number of %s between %g and %g.",
                             "トレース %d: %s %s は %s 単位で %g から %g の間の数ではありません。"),
                          idx + 1, keyword, platform::QuotedText(TrimmedValue(text)).c_str(), unit, low, high);
}

std::string KeywordWholeRefusal(int idx, const char* keyword, std::string_view text, int low, int high) {
  return platform::Format(Tr("Trace %d: %s %s is not %s.", "トレース %d: %s %s は%sではありません。"), idx + 1,
                          keyword, platform::QuotedText(TrimmedValue(text)).c_str(),
                          platform::NumberForm<int>(low, high).Text(g_iLanguage == 1).c_str());
}

}  // namespace seg2

void DecodeSeg2Format3(const unsigned char* packed, std::int32_t* out, int n) {
  // Whole groups are decoded: n = 5 gives two groups, which read 20 bytes and write 8 values.
  int groups = (n + 3) / 4;
  for (int g = 0; g < groups; ++g) {
    const unsigned char* p = packed + 10 * g;
    std::uint16_t exponents = seg2::LoadU16(p, false);
    for (int k = 0; k < 4; ++k) {
      auto mantissa = static_cast<std::int16_t>(seg2::LoadU16(p + 2 + 2 * k, false));
      out[4 * g + k] = seg2::Packed20Value(mantissa, exponents >> (4 * k));
    }
  }
}
