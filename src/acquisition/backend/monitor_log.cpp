// The hourly text log of the noise monitor's values: one file per hour,
// "monitor_<year>_<month>_<day>_<hour>.txt" among the program's logs. A log
// turned off and on again within the hour goes on with that hour's file
// (appended, never emptied); a line that cannot be written (a full disk)
// ends the log with a message.
#include <cerrno>
#include <cstring>
#include <ctime>

#include "acquisition/acquisition.h"
#include "acquisition/backend/monitor_loop.h"
#include "acquisition/networked/pellow_blocks.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "core/globals.h"

namespace monitor_log_detail {

std::tm LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

}  // namespace monitor_log_detail

int CAcquisition::OpenMonitorLogAt(int year, int month, int day, int hour) {
  CloseMonitorLog();
  const std::string name = platform::Format("monitor_%d_%d_%d_%d.txt", year, month, day, hour);
  m_csMonitorLogPath = platform::LogPath(name);  // among the program's logs
  pMonitorLogFile = std::fopen(m_csMonitorLogPath.c_str(), "a");
  bMonitorLog = pMonitorLogFile != nullptr ? 1 : 0;
  return bMonitorLog;
}

int CAcquisition::OpenMonitorLog() {
  const std::tm t = monitor_log_detail::LocalNow();
  return OpenMonitorLogAt(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour);
}

int CAcquisition::CloseMonitorLog() {
  if (!pMonitorLogFile) {
    bMonitorLog = 0;
    return 0;
  }
  std::fclose(pMonitorLogFile);
  pMonitorLogFile = nullptr;
  bMonitorLog = 0;
  return 1;
}

void CAcquisition::CheckMonitorLogRollover(int minute, int second, int year, int month, int day, int hour) {
  if (bMonitorLogRolloverArmed && minute == 0 && second == 0) {
    bMonitorLogRolloverArmed = 0;
    OpenMonitorLogAt(year, month, day, hour);
  }
  if (minute == 59 && second == 59) bMonitorLogRolloverArmed = 1;
}

void CAcquisition::WriteMonitorLogLine(int day, int hour, int minute, int second, int year, int month) {
  if (!bMonitorLog) return;
  CheckMonitorLogRollover(minute, second, year, month, day, hour);
  if (!pMonitorLogFile) return;
  if (const auto* networked = dynamic_cast<const CAcquisitionPellow*>(this)) {
    // The networked recorder: the first noise sample of each channel.
    std::fprintf(pMonitorLogFile, "%d %d %d %d : ", day, hour, minute, second);
    const pellow::NoiseCopy* noise = networked->NoiseRows();
    for (int c = 0; c < 24; ++c) {
      const bool present = noise && c < noise->rows && noise->samples > 0;
      std::fprintf(pMonitorLogFile, " %f ", present ? static_cast<double>(noise->data[c][0]) : 0.0);
    }
  } else {
    std::fprintf(pMonitorLogFile, "%d %d %d %d: ", day, hour, minute, second);
    for (int c = 0; c < 24; ++c) {
      const int value = m_pMonitorLoop ? m_pMonitorLoop->Values()[c] : MonitorCount(c);
      std::fprintf(pMonitorLogFile, " %d ", value);
    }
  }
  std::fprintf(pMonitorLogFile, "\n");
  if (std::fflush(pMonitorLogFile) != 0 || std::ferror(pMonitorLogFile)) {
    const std::string reason = std::strerror(errno);
    CloseMonitorLog();
    platform::AfxMessageBox(platform::Format(Tr("The monitor log could not be written (%s): it was stopped.\n%s",
                                                "モニターログを書き込めないため停止しました (%s)。\n%s"),
                                             reason.c_str(), m_csMonitorLogPath.c_str()));
  }
}

void CAcquisition::WriteMonitorLogLineNow() {
  const std::tm t = monitor_log_detail::LocalNow();
  WriteMonitorLogLine(t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, t.tm_year + 1900, t.tm_mon + 1);
}
