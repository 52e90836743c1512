#pragma once
// The document's reader of serial input: the GPS receiver's NMEA sentences
// on port 0 (and a second port), collected into lines, each "$GPGGA"
// position sentence turned into a GPS point, short histories of the lines,
// and optional logs of what was received. Polled by the view's timer on the
// user-interface thread; there is no reading thread.
#include <cstdint>
#include <memory>
#include <string>

#include "acquisition/serial/serial_line_buffer.h"
#include "core/geo/gps_point.h"

namespace platform {
class SerialPort;
}

// The local date and time of reception: a time value (seconds) and the
// milliseconds 0-999 apart.
struct CLocalTimeStamp {
  std::int64_t time = 0;
  int milliseconds = 0;
};
CLocalTimeStamp GetLocalTimeStamp();

// True when an NMEA sentence's checksum holds: the exclusive or of the
// characters between "$" and "*" equals the two hexadecimal digits after
// "*". A sentence without "*" has no checksum and passes; a "*" without two
// hexadecimal digits fails.
bool NmeaChecksumHolds(const std::string& sentence);

class CSerialPortReader {
 public:
  static constexpr int kPorts = 2;
  static constexpr int kMaxPoints = 200;
  static constexpr int kHistoryLines = 20;
  static constexpr int kPollIntervalMs = 100;
  static constexpr int kGgaFields = 20;
  static constexpr int kFieldBytes = 200;

  // Reads "bSaveSerialPortLog" (default 0) from the profile.
  CSerialPortReader();
  ~CSerialPortReader();
  CSerialPortReader(const CSerialPortReader&) = delete;
  CSerialPortReader& operator=(const CSerialPortReader&) = delete;

  // Opens port slot 0 or 1 on the device (see platform::SerialPort::Open).
  bool OpenPort(int port, const std::string& device, int baudRate, int stopBits, std::string* error);
  bool IsPortOpen(int port) const;
  // Reads what the port holds (nothing is waited for), files the complete
  // lines and returns a copy of the newest GPS point (an empty point when
  // there is none).
  CGpsPoint PollPort(int port);
  // The same for bytes received otherwise (PollPort's second half): the
  // lines completed by them are handled with one time stamp. Returns the
  // number of complete lines.
  int ReceiveBytes(int port, const std::string& bytes, const CLocalTimeStamp& stamp);
  // Builds the two log paths once, in the log folder (the program's current
  // folder when no log folder is set).
  void MakeLogNames();
  // A line of port `port`: a "$GPGGA" sentence is parsed (and logged to the
  // GPS log when logging); returns 0. Any other line goes to the other log
  // when logging; returns 1.
  int HandleLine(const std::string& line, int port, const CLocalTimeStamp& stamp);
  // Makes a GPS point of a "$GPGGA" sentence: latitude ddmm.mmmm with N/S,
  // longitude dddmm.mmmm with E/W, the sentence as its text and the stamp as
  // its time. A sentence whose checksum fails, whose position fields are
  // empty or not numbers, whose fix quality is 0 (no fix), or whose position
  // is not on the earth adds nothing. Returns 1 when a point was added.
  int ParseGpgga(const std::string& line, const CLocalTimeStamp& stamp);

  CGpsPointList m_GpsPoints{kMaxPoints};
  CTextLineList m_AllLines{kHistoryLines};
  CTextLineList m_GpsLines{kHistoryLines};
  CSerialLineBuffer m_LineBuffers[kPorts];
  std::string m_csLogFolder;  // empty: the program's current folder
  std::string m_csGpsLogPath;
  std::string m_csOtherLogPath;
  int m_bLogNamesMade = 0;
  int m_bReceiving = 0;
  int m_nOpenCount[kPorts] = {0, 0};
  int m_nPollInterval = kPollIntervalMs;
  int m_bTimerRunning = 0;
  int m_nTimerId = 213;
  int m_bSaveLog = 0;

 private:
  std::unique_ptr<platform::SerialPort> m_ports[kPorts];
};
