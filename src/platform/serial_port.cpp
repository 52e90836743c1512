// Serial devices through QSerialPort and QSerialPortInfo.
#include "platform/serial_port.h"

#include <QSerialPort>
#include <QSerialPortInfo>
#include <algorithm>

namespace platform {

SerialPort::SerialPort() = default;

SerialPort::~SerialPort() { Close(); }

// Sets the port up in a local object and keeps it only when each step has worked, so after a
// failure the SerialPort is closed, even if it was open before.
bool SerialPort::Open(const std::string& device, int baudRate, int stopBits, std::string* error) {
  Close();
  auto port = std::make_unique<QSerialPort>();
  port->setPortName(QString::fromStdString(device));
  auto fail = [&](const char* what) {
    // The reason is taken before the port is closed, while it still belongs to the failed step.
    if (error) *error = std::string(what) + ": " + port->errorString().toStdString();
    if (port->isOpen()) port->close();
    return false;
  };
  // Opened before it is set up, so that each setter reaches the driver and a refused value shows
  // in its own result.
  if (!port->open(QIODevice::ReadOnly)) return fail("cannot open");
  // Any code but kOneStopBit gives two stop bits.
  const QSerialPort::StopBits stop = stopBits == kOneStopBit ? QSerialPort::OneStop : QSerialPort::TwoStop;
  if (!port->setBaudRate(baudRate)) return fail("baud rate");
  if (!port->setDataBits(QSerialPort::Data8)) return fail("data bits");
  if (!port->setParity(QSerialPort::NoParity)) return fail("parity");
  if (!port->setStopBits(stop)) return fail("stop bits");
  if (!port->setFlowControl(QSerialPort::NoFlowControl)) return fail("flow control");
  port->clearError();
  m_port = std::move(port);
  m_device = device;
  return true;
}

bool SerialPort::IsOpen() const { return m_port && m_port->isOpen(); }

std::string SerialPort::ReadAvailable() {
  if (!IsOpen()) return std::string();
  // Without an event loop (or before it ran) nothing has been read into
  // the port's buffer yet: look once without waiting.
  if (m_port->bytesAvailable() == 0) m_port->waitForReadyRead(0);
  const QByteArray bytes = m_port->readAll();
  // A wait that ends without data leaves a timeout error on the port; it is dropped here.
  m_port->clearError();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

void SerialPort::Close() {
  if (m_port && m_port->isOpen()) m_port->close();
  m_port.reset();
  m_device.clear();
}

// Sets nothing up, so true does not promise that the settings made in Open will be accepted.
bool CanOpenSerialDevice(const std::string& device) {
  QSerialPort port;
  port.setPortName(QString::fromStdString(device));
  if (!port.open(QIODevice::ReadOnly)) return false;
  port.close();
  return true;
}

std::vector<std::string> SystemSerialDevices() {
  std::vector<std::string> devices;
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
    devices.push_back(info.systemLocation().toStdString());
  // Sorted as text, so "/dev/ttyUSB10" comes before "/dev/ttyUSB2".
  std::sort(devices.begin(), devices.end());
  return devices;
}

}  // namespace platform
