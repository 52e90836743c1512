// The document's serial GPS: choosing and opening the receiver's port, the
// text of the newest fix, and a fix handed over by another program of the
// family.
#include <ctime>

#include "acquisition/serial/serial_port_options.h"
#include "acquisition/serial/serial_port_reader.h"
#include "app/document.h"
#include "core/settings_section.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace document_gps_detail {

// "%f %f %.2d/%.2d/%.2d %.2d:%.2d:%.2d": latitude, longitude and the local
// date and time of the fix.
std::string FixText(const CGpsPoint& p) {
  std::tm local{};
  const std::time_t t = static_cast<std::time_t>(p.time);
  // These values stay if the time can't be converted, so the text then ends in "00/00/00
  // -01:-01:-01" instead of a plausible but false date.
  int year = 0, month = 0, day = 0, hour = -1, minute = -1, second = -1;
  if (localtime_r(&t, &local)) {
    // tm counts years from 1900 and months from 0: 124 and 2 become 2024 and 3.
    year = local.tm_year + 1900;
    month = local.tm_mon + 1;
    day = local.tm_mday;
    hour = local.tm_hour;
    minute = local.tm_min;
    second = local.tm_sec;
  }
  return platform::Format("%f %f %.2d/%.2d/%.2d %.2d:%.2d:%.2d", p.latitude, p.longitude, year, month, day, hour,
                          minute, second);
}

int FamilyInt(const char* name) {
  int value = 0;
  GetFamilyIntOrZero(name, value);
  return value;
}

double FamilyDouble(const char* name) {
  double value = 0.0;
  // A failed read gives 0.0 whatever the call left in value, so callers can't tell a missing
  // setting from a stored zero.
  if (!GetFamilyDouble(name, value)) value = 0.0;
  return value;
}

}  // namespace document_gps_detail

// Creates the reader on first use and keeps it for the document. The menu check tests the pointer
// itself, so drawing the menu does not create a reader.
CSerialPortReader& CMarlock95Doc::SerialPortReader() {
  if (!m_pSerialPortReader) m_pSerialPortReader = std::make_shared<CSerialPortReader>();
  return *m_pSerialPortReader;
}

CSerialPortSettings& CMarlock95Doc::GpsPortSettings() {
  if (!m_pGpsPortSettings) m_pGpsPortSettings = std::make_shared<CSerialPortSettings>("GPS");
  return *m_pGpsPortSettings;
}

// Returns 0 with settings untouched when no port is found or the dialog is cancelled; otherwise
// the choice is stored and saved before 1 is returned.
int CMarlock95Doc::SetupGpsPort(CSerialPortSettings& settings) {
  CDlgRS232C dlg;
  if (dlg.m_Options.FindAvailablePorts(0, 0) == 0) return 0;
  // The dialog works with positions in its list of found ports, the settings with a port index,
  // hence the conversion here and back after OK.
  dlg.PortToListIndex(settings.m_iComPortIndex);
  dlg.m_iBaudRateIndex = settings.m_iBaudRateIndex;
  dlg.m_iStopBitsIndex = settings.m_iStopBitsIndex;
  if (dlg.DoModal() != platform::IDOK) return 0;
  // An index outside the table, such as -1 for no selection, leaves the earlier setting in place.
  if (dlg.m_iBaudRateIndex >= 0 && dlg.m_iBaudRateIndex < CSerialPortOptions::kBaudRateCount)
    settings.m_iBaudRateIndex = dlg.m_iBaudRateIndex;
  if (dlg.m_iStopBitsIndex >= 0 && dlg.m_iStopBitsIndex < CSerialPortOptions::kStopBitCount)
    settings.m_iStopBitsIndex = dlg.m_iStopBitsIndex;
  settings.m_iComPortIndex = dlg.ListIndexToPort();
  settings.Save();
  return 1;
}

int CMarlock95Doc::OpenGpsPort(const CSerialPortSettings& settings, int slot) {
  if (slot < 0 || slot >= CSerialPortReader::kPorts) return 0;
  const std::string name = CSerialPortOptions().PortName(settings.m_iComPortIndex);
  if (name.empty()) return 0;
  CSerialPortReader& reader = SerialPortReader();
  std::string error;
  if (!reader.OpenPort(slot, name, settings.BaudRate(), settings.m_iStopBitsIndex, &error)) return 0;
  // The port's parameters are announced on the slot's first successful opening; later ones just
  // raise the count.
  if (reader.m_nOpenCount[slot] == 0)
    platform::AfxMessageBox(
        platform::Format("%s: Baud rate=%d Stop bits=%s", name.c_str(), settings.BaudRate(), settings.StopBitLabel()));
  ++reader.m_nOpenCount[slot];
  return 1;
}

std::string CMarlock95Doc::GetGpsText(int slot) {
  m_GpsPoint = SerialPortReader().PollPort(slot);
  return document_gps_detail::FixText(m_GpsPoint);
}

// Takes over a handed-over fix once: the flag must be 1, and clearing it after the last field is
// read makes further calls return 0 until it is set again.
int CMarlock95Doc::GetGpsTextFromRegistry(std::string& text) {
  namespace d = document_gps_detail;
  if (d::FamilyInt(kGpsActiveSetting) != 1) return 0;
  m_GpsPoint.latitude = d::FamilyDouble("GPS_Latitude");
  m_GpsPoint.longitude = d::FamilyDouble("GPS_Longitude");
  m_GpsPoint.altitude = d::FamilyDouble("GPS_Elevation");
  // Needs the latitude and longitude just stored, so it follows them.
  m_GpsPoint.UpdateUtmXY();
  std::tm local{};
  local.tm_year = d::FamilyInt("GPS_Year") - 1900;
  local.tm_mon = d::FamilyInt("GPS_Month") - 1;
  local.tm_mday = d::FamilyInt("GPS_Day");
  local.tm_hour = d::FamilyInt("GPS_Hour");
  local.tm_min = d::FamilyInt("GPS_Minute");
  local.tm_sec = d::FamilyInt("GPS_Sec");
  // A negative value lets mktime work out whether daylight saving time applies to this local time.
  local.tm_isdst = -1;
  m_GpsPoint.time = static_cast<std::int64_t>(std::mktime(&local));
  m_GpsPoint.milliseconds = d::FamilyInt("GPS_MilliSec");
  SetFamilyInt(kGpsActiveSetting, 0);
  text = d::FixText(m_GpsPoint);
  return 1;
}
