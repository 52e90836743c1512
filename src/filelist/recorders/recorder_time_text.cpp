/*
 * Turns seconds since 1970 into text through one shared local time conversion, so both formats
 * follow the time zone set on the machine.
 */
#include "filelist/recorders/recorder_time_text.h"

#include <ctime>

#include "platform/text.h"

namespace recorder_time_text_detail {

std::tm Local(std::int64_t time) {
  const std::time_t t = static_cast<std::time_t>(time);
  std::tm local{};
  localtime_r(&t, &local);
  return local;
}

}  // namespace recorder_time_text_detail

std::string FormatTimeFields(std::int64_t time) {
  const std::tm t = recorder_time_text_detail::Local(time);
  // tm_year counts from 1900 and tm_mon from 0: 124 and 0 print as 2024 and 1.
  return platform::Format("%d %d %d %d %d %d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min,
                          t.tm_sec);
}

std::string FormatTimeText(std::int64_t time) {
  const std::tm t = recorder_time_text_detail::Local(time);
  return platform::Format("%04d/%02d/%02d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                          t.tm_min, t.tm_sec);
}
