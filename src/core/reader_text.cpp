// Text and number helpers of the file readers.
#include "core/reader_text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/globals.h"
#include "platform/paths.h"
#include "platform/text.h"

std::string TextLinePrefix(const std::string& path, int lineNumber) {
  return platform::Format(Tr("Line %d of %s: ", "%d 行目 (%s): "), lineNumber,
                          platform::FileNameOf(path).c_str());
}

std::string RefusalMessage(const platform::CNumberRefusal& refusal) { return refusal.Message(g_iLanguage == 1); }

std::string PrintableText(std::string_view text, std::size_t limit) {
  std::string shown;
  // The limit and the test go by bytes, so a character of several bytes outside ASCII gives one
  // '?' for each of its bytes that fits.
  for (char c : text.substr(0, limit)) shown += c >= ' ' && c <= '~' ? c : '?';
  return shown;
}

std::string GetExtension(const std::string& text) {
  const std::size_t pos = text.rfind('.');
  // A text that ends in "." gives an empty extension, and a "." in a folder name counts too:
  // "a.b/c" gives "b/c".
  return pos == std::string::npos ? text : text.substr(pos + 1);
}

int MonthFromName(const std::string& text) {
  static const char* const kMonths[12][3] = {
      {"jan", "Jan", "JAN"}, {"feb", "Feb", "FEB"}, {"mar", "Mar", "MAR"}, {"apr", "Apr", "APR"},
      {"may", "May", "MAY"}, {"jun", "Jun", "JUN"}, {"jul", "Jul", "JUL"}, {"aug", "Aug", "AUG"},
      {"sep", "Sep", "SEP"}, {"oct", "Oct", "OCT"}, {"nov", "Nov", "NOV"}, {"dec", "Dec", "DEC"}};
  // The month order decides, not the place in the text: "dec to jan" gives 1. A match inside a
  // longer word counts as well, so "summary" gives 3.
  for (int m = 0; m < 12; ++m)
    for (const char* name : kMonths[m])
      if (text.find(name) != std::string::npos) return m + 1;
  return 0;
}

float MedianOfDistinctValues(int n, const float* values, float defaultValue) {
  if (n <= 0 || !values) return defaultValue;
  std::vector<float> distinct;
  for (int i = 0; i < n; ++i) {
    const float v = values[i];
    if (std::isnan(v) || v < 0.0f) continue;
    bool seen = false;
    for (float d : distinct)
      if (std::fabs(d - v) < 0.01f) {
        seen = true;
        break;
      }
    // Inserting at the upper bound keeps the list sorted, which the median below relies on. For 5,
    // 1, 1.005, 3 the list becomes 1, 3, 5, as 1.005 lies within 0.01 of 1.
    if (!seen) distinct.insert(std::upper_bound(distinct.begin(), distinct.end(), v), v);
  }
  const std::size_t k = distinct.size();
  if (k == 0) return defaultValue;
  // An even count takes the mean of the two middle values: 1, 3, 5, 7 gives (3 + 5) / 2 = 4.
  if (k % 2 == 0) return (distinct[k / 2 - 1] + distinct[k / 2]) / 2.0f;
  return distinct[k / 2];
}
