/*
 * Converts between typed lists of integers and arrays. Parsing and checking both cut the text at
 * commas with Split and turn each field into a first and last value with FieldValues, so they
 * agree on what a valid field is. They differ in the outcome: parsing skips a bad field and stops
 * quietly at its limits, while checking returns a message for the first problem. Formatting goes
 * the other way and folds runs into ranges. Nothing is kept between calls.
 */
#include "processing/core/integer_list.h"

#include <string>
#include <vector>

#include "platform/number_reader.h"
#include "platform/text.h"

namespace integer_list_detail {

constexpr int kMaxFields = 100;
constexpr std::size_t kMaxFieldLength = 29;  // token buffers of 30 characters

// Gives at least one field, even for an empty text, and keeps empty fields: "1,,2" becomes "1", ""
// and "2".
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> fields;
  std::string::size_type start = 0;
  for (;;) {
    const auto at = text.find(separator, start);
    fields.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return fields;
}

// The whole number a field holds (blanks around it aside); false when it
// holds anything else or more than an int.
bool ReadInt(const std::string& field, long& value) {
  int v = 0;
  if (!platform::ReadNumber(field, v)) return false;
  value = v;
  return true;
}

// The integers first..last of one field; false when the field gives none.
bool FieldValues(const std::string& field, long& first, long& last) {
  if (field.size() > kMaxFieldLength) return false;
  // Any "-" makes the field a range that must split into exactly two parts, so "1-2-3" is refused.
  if (field.find('-') != std::string::npos) {
    const auto parts = Split(field, '-');
    long a = 0, b = 0;
    if (parts.size() != 2 || !ReadInt(parts[0], a) || !ReadInt(parts[1], b)) return false;
    // The ends are put in ascending order: "20-18" gives 18 and 20.
    first = a < b ? a : b;
    last = a < b ? b : a;
    return true;
  }
  long v = 0;
  if (!ReadInt(field, v)) return false;
  first = last = v;
  return true;
}

}  // namespace integer_list_detail

int ParseIntegerList(std::string text, int maxItems, int* out) {
  using namespace integer_list_detail;
  if (maxItems <= 0 || !out) return 0;
  const auto fields = Split(text, ',');
  int count = 0;
  for (std::size_t f = 0; f < fields.size() && f < static_cast<std::size_t>(kMaxFields); ++f) {
    long first = 0, last = 0;
    if (!FieldValues(fields[f], first, last)) continue;
    // The count is tested at each value, so a range too long for out is cut off: "1-50" with room
    // for 10 stores 1 to 10.
    for (long v = first; v <= last && count < maxItems; ++v) out[count++] = static_cast<int>(v);
    if (count >= maxItems) break;
  }
  return count;
}

std::string CheckIntegerList(const std::string& text, int maxItems) {
  using namespace integer_list_detail;
  const auto fields = Split(text, ',');
  if (fields.size() > static_cast<std::size_t>(kMaxFields))
    return platform::Format("The list has more than %d items.", kMaxFields);
  long total = 0;
  for (const std::string& field : fields) {
    long first = 0, last = 0;
    if (!FieldValues(field, first, last))
      return "\"" + field + "\" is not a number or a range such as 3-8.";
    // Both ends count, so "3-8" adds 6; overlapping fields are counted again, as parsing stores
    // them again.
    total += last - first + 1;
    if (total > maxItems) return platform::Format("The list names more than %d channels.", maxItems);
  }
  return std::string();
}

std::string FormatIntegerList(int count, const int* values) {
  std::string text;
  int i = 0;
  while (i < count) {
    // Extends j to the end of the run starting at i. For 1, 2, 3, 5 it stops at the 3, giving
    // "1-3", and then "5" alone; a repeated value ends a run.
    int j = i;
    while (j + 1 < count && static_cast<long>(values[j + 1]) == static_cast<long>(values[j]) + 1) ++j;
    if (!text.empty()) text += ",";
    text += std::to_string(values[i]);
    if (j > i) text += "-" + std::to_string(values[j]);
    i = j + 1;
  }
  return text;
}
