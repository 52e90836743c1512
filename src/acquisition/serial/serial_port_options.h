#pragma once
// The choices of a serial port (port, baud rate, stop bits), the settings
// of one device remembered in the profile, and the "Serial port" dialog.
//
// Ports are numbered 1 .. 255 by device, so that a device keeps its number
// (and the profile its choice) whatever else is plugged in: /dev/ttyS<k>
// is port k + 1, /dev/ttyUSB<k> port 65 + k, /dev/ttyACM<k> port 129 + k,
// and the pseudo-terminals named in the profile value
// "SerialPseudoTerminals" (paths separated by ';') ports 193 onwards, in
// that order. A port's name is its device path.
#include <string>
#include <vector>

#include "platform/dialog.h"

class CSerialPortOptions {
 public:
  static constexpr int kMaxPorts = 255;
  static constexpr int kBaudRateCount = 15;
  static constexpr int kBaudRates[kBaudRateCount] = {110,   300,   600,   1200,  2400,   4800,   9600,  14400,
                                                     19200, 38400, 56000, 57600, 115200, 128000, 256000};
  static constexpr int kStopBitCount = 3;
  static constexpr const char* kStopBitLabels[kStopBitCount] = {"1", "1.5", "2"};

  // The port count from "nComPort" (default 255), raised to 255 when smaller
  // and written back; every port's name; no port available yet.
  CSerialPortOptions();

  // The numbers (1 .. 255, ascending) of the serial devices the system
  // reports and of the named pseudo-terminals that exist; devices outside
  // the numbering are left out. Returns the count.
  int ListRegistryPorts(std::vector<int>& numbers) const;
  // Marks the listed ports available (probe 1: only those that open now) and
  // returns how many are listed. With none: "No available comport"; with
  // showList 1 the list is shown.
  int FindAvailablePorts(int showList, int probe);

  // The port number of a device path (0 when it has none).
  int PortNumberOf(const std::string& device) const;
  // The name (device path) of port index i (port i + 1); "" when none.
  std::string PortName(int index) const;

  int m_nPorts = kMaxPorts;
  std::vector<std::string> m_csPortNames;  // index i: port i + 1
  std::vector<int> m_bAvailable;           // index i: port i + 1

 private:
  std::vector<std::string> m_pseudoTerminals;
};

// The port choice of one device ("GPS"), kept in the profile as
// "<device>_iComPortIndex", "<device>_iBaudRateIndex" and
// "<device>_iStopBitsIndex".
class CSerialPortSettings {
 public:
  explicit CSerialPortSettings(std::string device);
  void Save() const;
  int BaudRate() const { return CSerialPortOptions::kBaudRates[m_iBaudRateIndex]; }
  const char* StopBitLabel() const { return CSerialPortOptions::kStopBitLabels[m_iStopBitsIndex]; }

  std::string m_csDevice;
  int m_iComPortIndex = 0;   // port index (port number - 1)
  int m_iBaudRateIndex = 3;  // 1200 baud
  int m_iStopBitsIndex = 0;  // one stop bit
};

class CDlgRS232C : public platform::CDialog {
 public:
  enum { IDD = 393, IDC_BAUD_RATE = 1000, IDC_COM_PORT = 1001, IDC_STOP_BITS = 1003 };
  CDlgRS232C();
  bool OnInitDialog() override;
  // The position of port index `port` among the available ports (also made
  // the selected position); -1 when it is not available.
  int PortToListIndex(int port);
  // The port index of the selected position; the port count when none.
  int ListIndexToPort() const;

  CSerialPortOptions m_Options;
  int m_iComPortListIndex = 0;
  int m_iBaudRateIndex = 3;
  int m_iStopBitsIndex = 0;
};
