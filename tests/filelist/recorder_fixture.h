#pragma once
// Fixtures of the recorder tests: the files made by the numpy script in
// tests/fixtures/recorders, recorder files built from their parts, the
// sample recorder folder, and a time zone without daylight saving so that
// local times are plain to check.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/oska_file_maker.h"
#include "filelist/recorders/recorder_geometry_dialog.h"
#include "filelist/recorders/recorder_select_dialogs.h"
#include "filelist/recorders/start_time_dialog.h"
#include "platform/paths.h"
#include "support/scripted_ui.h"
#include "platform/text.h"

namespace recorder_test {

inline std::string FixtureFolder() {
  return (std::filesystem::path(__FILE__).parent_path().parent_path() / "fixtures/recorders").string();
}
inline std::string Fixture(const std::string& name) { return platform::JoinPath(FixtureFolder(), name); }

inline std::string SampleFolder() {
  const char* env = std::getenv("MARLOCK_SAMPLES_DIR");
  const std::string samples =
      env ? env : (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "samples").string();
  return platform::JoinPath(samples, "recorders");
}

// A scripted answer to a dialog: control values, edit texts, the button.
inline platform::DialogResponse Response(int templateId, std::map<int, int> values = {},
                                         std::map<int, std::string> texts = {}, int button = platform::IDOK) {
  platform::DialogResponse r;
  r.templateId = templateId;
  r.values = std::move(values);
  r.texts = std::move(texts);
  r.button = button;
  return r;
}

// The answers of one run of the multi-recorder import through the time
// table: recorders (radio of the selection), component (radio), the
// time-table row, the start time (the prefilled one unless given) and the
// geometry dialog's button.
inline void QueueTimeTableImport(platform::ScriptedUi& ui, int selectRadio, int componentRadio,
                                 int rowRadio = CDlgSelectTimetable::IDC_ROW, const std::string& second = "",
                                 int geometryButton = platform::IDOK, int saveText = 0) {
  platform::DialogResponse choose = Response(CDlgSelectMTOska::IDD);
  choose.values = {{selectRadio, 1}, {CDlgSelectMTOska::IDC_SAVE_TEXT, saveText}};
  if (componentRadio) choose.values[componentRadio] = 1;
  ui.QueueDialog(choose);
  platform::DialogResponse row = Response(CDlgSelectTimetable::IDD);
  row.values = {{rowRadio, 1}};
  ui.QueueDialog(row);
  platform::DialogResponse time = Response(CDlgSetupTime::IDD);
  if (!second.empty()) time.texts = {{CDlgSetupTime::IDC_SECOND, second}};
  ui.QueueDialog(time);
  ui.QueueDialog(CDlgShowMTOskaGeometry::IDD, geometryButton);
}

// A float32 little-endian array written by the script.
inline std::vector<float> ReadF32(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<float> values(bytes.size() / 4);
  for (std::size_t i = 0; i < values.size(); ++i) {
    std::uint32_t u = 0;
    for (int b = 3; b >= 0; --b) u = (u << 8) | static_cast<unsigned char>(bytes[4 * i + static_cast<std::size_t>(b)]);
    float f;
    std::memcpy(&f, &u, 4);
    values[i] = f;
  }
  return values;
}

// Seconds since 1970 of a local time (the fixture's zone: UTC).
inline std::int64_t Local(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  t.tm_isdst = 0;
  return static_cast<std::int64_t>(std::mktime(&t));
}

// A recorder file of `records` records starting at hh:mm:ss on 1 May 2024;
// raw sample k of every channel is first + k (so reads show where they come from).
inline COskaFileSpec Recording(const std::string& id, int hour, int minute, int second, int records,
                               int intervalCode = 10, int format = 1, std::int32_t first = 0) {
  COskaFileSpec s;
  s.identifier = id;
  s.dataFormat = format;
  s.fullScale = 1;  // value = raw x 5 / 2^32
  s.intervalCode = intervalCode;
  s.year = 2024;
  s.month = 5;
  s.day = 1;
  s.hour = hour;
  s.minute = minute;
  s.second = second;
  const int channels = format == 1 ? 1 : 3;
  for (int k = 0; k < records; ++k)
    for (int c = 0; c < channels; ++c) s.raw.push_back(first + k + 1000000 * c);
  return s;
}

// The raw count behind a full-scale sample with gain 1.
inline long long Raw(float value) { return std::llround(static_cast<double>(value) * 4294967296.0 / 5.0); }

// Local times of the tests in UTC; the previous zone comes back afterwards.
class UtcZone {
 public:
  UtcZone() {
    if (const char* tz = std::getenv("TZ")) m_saved = tz;
    setenv("TZ", "UTC", 1);
    tzset();
  }
  ~UtcZone() {
    if (m_saved)
      setenv("TZ", m_saved->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  UtcZone(const UtcZone&) = delete;
  UtcZone& operator=(const UtcZone&) = delete;

 private:
  std::optional<std::string> m_saved;
};

}  // namespace recorder_test
