/*
 * Formats numbers independently of the locale, converts between text encodings and compares or
 * trims strings by fixed byte rules. Format hands its arguments to FormatV, which holds a
 * ScopedCLocale while it prints. IsValidUtf8 walks a text by taking a length from
 * Utf8SequenceLength and passing it to DecodeUtf8Sequence. The one shared object is the C locale,
 * created at first use and kept from then on.
 */
#include "platform/text.h"

#include <clocale>
#include <cstdio>
#include <iconv.h>
#include <locale.h>
#include <cerrno>
#include <cstdint>

namespace platform {

namespace {

// A C locale object for formatting, so that numbers come out with '.'
// whatever the process locale is.
locale_t CLocale() {
  static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return loc;
}

// Switches the calling thread only, so other threads keep their locale. If the C locale could not
// be created, m_old stays null and the destructor restores nothing.
class ScopedCLocale {
 public:
  ScopedCLocale() : m_old(CLocale() ? uselocale(CLocale()) : static_cast<locale_t>(0)) {}
  ~ScopedCLocale() { if (m_old) uselocale(m_old); }

 private:
  locale_t m_old;
};

}  // namespace

std::string FormatV(const char* fmt, va_list args) {
  ScopedCLocale c;
  char small[256];
  va_list copy;
  // Printing consumes a va_list, so each pass works on its own copy and args stays unread for the
  // second one.
  va_copy(copy, args);
  int n = std::vsnprintf(small, sizeof small, fmt, copy);
  va_end(copy);
  if (n < 0) return std::string();
  // n leaves out the closing NUL: 255 characters still fit in the 256 bytes, 256 need the second
  // pass.
  if (static_cast<std::size_t>(n) < sizeof small) return std::string(small, static_cast<std::size_t>(n));
  std::string out(static_cast<std::size_t>(n) + 1, '\0');
  va_copy(copy, args);
  std::vsnprintf(out.data(), out.size(), fmt, copy);
  va_end(copy);
  out.resize(static_cast<std::size_t>(n));
  return out;
}

std::string Format(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::string s = FormatV(fmt, args);
  va_end(args);
  return s;
}

std::string Utf8ToCp932(std::string_view utf8) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  // Without a converter the text goes back unchanged, still in UTF-8.
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(utf8);
  std::string out;
  out.reserve(utf8.size() * 2 + 4);
  char* src = const_cast<char*>(utf8.data());
  std::size_t srcLeft = utf8.size();
  char buffer[1024];
  while (srcLeft > 0) {
    char* dst = buffer;
    std::size_t dstLeft = sizeof buffer;
    std::size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.append(buffer, static_cast<std::size_t>(dst - buffer));
    if (r != static_cast<std::size_t>(-1)) continue;
    // The buffer is full, not the input bad: src and srcLeft have already moved on, so the next
    // round continues from there.
    if (errno == E2BIG) continue;
    // EILSEQ or EINVAL (truncated sequence): '?' for the whole character.
    out.push_back('?');
    // Continuation bytes go with their lead byte, so a three-byte character gives one '?' rather
    // than three. At least one byte is skipped, which keeps the loop moving.
    std::size_t skip = 1;
    while (skip < srcLeft && (static_cast<unsigned char>(src[skip]) & 0xC0) == 0x80) ++skip;
    src += skip;
    srcLeft -= skip;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  char* dst = buffer;
  std::size_t dstLeft = sizeof buffer;
  iconv(cd, nullptr, nullptr, &dst, &dstLeft);
  out.append(buffer, static_cast<std::size_t>(dst - buffer));
  iconv_close(cd);
  return out;
}

void UseCNumericLocale() { std::setlocale(LC_NUMERIC, "C"); }

namespace {
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

// C0 and C1 could only start overlong forms, and F5 upwards would pass U+10FFFF, so they give 0 as
// continuation bytes do.
std::size_t Utf8SequenceLength(unsigned char c) {
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c <= 0xDF) return 2;
  if (c >= 0xE0 && c <= 0xEF) return 3;
  if (c >= 0xF0 && c <= 0xF4) return 4;
  return 0;
}

// Expects n from Utf8SequenceLength, as it also indexes the table of minimums. code may be changed
// even when the result is false.
bool DecodeUtf8Sequence(std::string_view s, std::size_t at, std::size_t n, unsigned& code) {
  if (n == 0 || at + n > s.size()) return false;
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[at + k]); };
  if (n == 1) {
    code = b(0);
    return true;
  }
  // Keeps the payload bits of the lead byte. For E2 82 AC the mask is 0x0F, and the code grows
  // from 0x2 through 0x82 to 0x20AC.
  code = b(0) & (0xFF >> (n + 1));
  for (std::size_t k = 1; k < n; ++k) {
    if ((b(k) & 0xC0) != 0x80) return false;
    code = (code << 6) | (b(k) & 0x3F);
  }
  // Smallest code point per length: E0 80 80 decodes to 0, below 0x800, and is refused as
  // overlong.
  static const unsigned minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
  return code >= minimum[n] && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
}

bool IsValidUtf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::size_t n = Utf8SequenceLength(static_cast<unsigned char>(bytes[i]));
    unsigned code = 0;
    // A length of 0 fails here too, so i advances on every round that goes on.
    if (!DecodeUtf8Sequence(bytes, i, n, code)) return false;
    i += n;
  }
  return true;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

bool IsAscii(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

std::string ToLowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = LowerAscii(c);
  return out;
}

std::string Trim(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  std::size_t b = 0, e = s.size();
  while (b < e && blank(s[b])) ++b;
  while (e > b && blank(s[e - 1])) --e;
  return std::string(s.substr(b, e - b));
}

std::string Utf16LeToUtf8(std::string_view bytes, bool* replaced) {
  std::string out;
  bool bad = false;
  const std::size_t n = bytes.size() / 2;
  auto unit = [&](std::size_t i) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                      (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  };
  for (std::size_t i = 0; i < n; ++i) {
    std::uint32_t c = unit(i);
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < n && unit(i + 1) >= 0xDC00 && unit(i + 1) < 0xE000) {
      // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 1) - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c < 0xE000) {
      c = '?';
      bad = true;
    }
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  if (replaced) *replaced = bad;
  return out;
}

}  // namespace platform
