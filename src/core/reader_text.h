#pragma once
// Text and number helpers of the file readers. They keep no state.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/number_reader.h"

inline constexpr int kFieldSlots = 100;
inline constexpr int kFieldSlotSize = 200;
using FieldSlots = char[kFieldSlots][kFieldSlotSize];

// "Line %d of <file name>: " in the current language, the start of every
// message of a reader about a line of a text file.
std::string TextLinePrefix(const std::string& path, int lineNumber);
// The message of a number a reader refused (platform/number_reader.h), in
// the current language: the file, the line (or record), the text and what
// the field takes.
std::string RefusalMessage(const platform::CNumberRefusal& refusal);

// At most `limit` characters of a field a message quotes, each that is not
// printable ASCII (a damaged file's bytes) shown as '?'.
std::string PrintableText(std::string_view text, std::size_t limit = 40);

// Reads `length` characters from `stream`. Returns 0 when the stream ends
// (the buffer then holds what was read, unterminated); otherwise the buffer
// holds the first length - 1 characters and a NUL (the last character read is
// dropped) and the result is 1. The buffer must hold `length` characters.
int ReadFixedText(char* buffer, int length, std::FILE* stream);

// Splits `text` at `separator` into consecutive NUL-terminated slots and
// returns the number of fields; stops after 100 fields followed by a further
// separator and returns 101. Fields longer than a slot are cut to
// kFieldSlotSize - 1 characters; the last field to 100 characters.
int SplitFieldsFixed(char separator, const char* text, char (*slots)[kFieldSlotSize]);

// The part after the last "."; the whole text when it has no ".".
std::string GetExtension(const std::string& text);

// Reverses the byte order of a 32-bit word (big- <-> little-endian).
std::uint32_t SwapBytes32(std::uint32_t word);
std::int32_t SwapBytes32(std::int32_t word);
float SwapBytes32(float word);

// 1 to 12 for the first month (in calendar order) whose abbreviation "jan",
// "Jan" or "JAN" ... occurs in the text; 0 when none does.
int MonthFromName(const std::string& text);

// The median of the distinct values (0 or more; NaN skipped; within 0.01 of
// one already taken counts as the same); `defaultValue` when none.
float MedianOfDistinctValues(int n, const float* values, float defaultValue);
