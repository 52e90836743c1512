#pragma once
// Text helpers: printf-style formatting into std::string, Japanese text
// conversion for files and peers that carry CP932, and C-locale numbers.
#include <cstdarg>
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// printf-style formatting; numbers always use the C locale.
std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string FormatV(const char* fmt, va_list args);

// The program's UTF-8 as CP932 (Shift-JIS) bytes, for files and peers that
// read CP932. Characters that cannot be converted become '?'.
std::string Utf8ToCp932(std::string_view utf8);

// UTF-16LE code units (bytes, two per unit) as UTF-8. An unpaired surrogate becomes '?' and sets *replaced.
std::string Utf16LeToUtf8(std::string_view bytes, bool* replaced = nullptr);

// UTF-8 sequences: the length of the sequence a lead byte starts (0 for a
// byte that cannot start one), the code point of the sequence of n bytes at
// `at` (false when it is not valid UTF-8: truncated, overlong, a surrogate or
// beyond U+10FFFF), and whether a whole text is valid UTF-8.
std::size_t Utf8SequenceLength(unsigned char lead);
bool DecodeUtf8Sequence(std::string_view s, std::size_t at, std::size_t n, unsigned& code);
bool IsValidUtf8(std::string_view bytes);

// Sets LC_NUMERIC to "C" so that scanf/printf/strtod use '.' decimals.
void UseCNumericLocale();

// ASCII case-insensitive comparison (registry names, extensions, switches).
bool EqualsNoCase(std::string_view a, std::string_view b);
std::string ToLowerAscii(std::string_view s);
// True when every byte is ASCII (below 0x80).
bool IsAscii(std::string_view s);

// Trims blanks, tabs, CR and LF at both ends.
std::string Trim(std::string_view s);

}  // namespace platform
