#pragma once
// Text and number helpers of the file readers. They keep no state.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/number_reader.h"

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

// The part after the last "."; the whole text when it has no ".".
std::string GetExtension(const std::string& text);

// 1 to 12 for the first month (in calendar order) whose abbreviation "jan",
// "Jan" or "JAN" ... occurs in the text; 0 when none does.
int MonthFromName(const std::string& text);

// The median of the distinct values (0 or more; NaN skipped; within 0.01 of
// one already taken counts as the same); `defaultValue` when none.
float MedianOfDistinctValues(int n, const float* values, float defaultValue);
