#pragma once
// Serial devices (QSerialPort underneath): a device opened for reading raw
// bytes at a baud rate, 8 data bits, no parity and no flow control, read
// without waiting; and the serial devices the system reports.
#include <memory>
#include <string>
#include <vector>

class QSerialPort;

namespace platform {

class SerialPort {
 public:
  // Stop-bit codes: one, one and a half, two.
  enum { kOneStopBit = 0, kOneAndHalfStopBits = 1, kTwoStopBits = 2 };

  SerialPort();
  ~SerialPort();
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  // Opens the device (a path such as /dev/ttyUSB0) for reading only, for
  // this program alone. False with the reason in *error when it cannot be
  // opened or set up (the port is then closed). One and a half stop bits,
  // which the system's serial driver does not set, are read as two (a
  // receiver checks only the first stop bit of a character).
  bool Open(const std::string& device, int baudRate, int stopBits, std::string* error);
  bool IsOpen() const;
  const std::string& Device() const { return m_device; }
  // The bytes that wait now; empty when none (nothing is waited for). A
  // device that stopped delivering (unplugged, the other end closed) reads
  // as empty.
  std::string ReadAvailable();
  void Close();

 private:
  std::unique_ptr<QSerialPort> m_port;
  std::string m_device;
};

// True when the device can be opened for reading now (it is closed again
// at once).
bool CanOpenSerialDevice(const std::string& device);

// The serial devices the system reports, as paths (/dev/ttyS0,
// /dev/ttyUSB0, /dev/ttyACM0, ...), sorted by name.
std::vector<std::string> SystemSerialDevices();

}  // namespace platform
