// Serial port choices, a device's remembered choice and the "Serial port"
// dialog.
#include "acquisition/serial/serial_port_options.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "core/settings_exchange.h"
#include "core/settings_section.h"
#include "platform/number_reader.h"
#include "platform/paths.h"
#include "platform/serial_port.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace serial_port_options_detail {

// Device families and the first port number of each (64 numbers apiece).
struct DeviceFamily {
  const char* prefix;
  int first;
};
// Each family covers first to first + 63, so the three end at ports 64, 128 and 192 and leave 193
// to 255 for pseudo-terminals. Moving one start means checking the others, since overlapping
// ranges would overwrite each other's names.
constexpr DeviceFamily kFamilies[] = {{"/dev/ttyS", 1}, {"/dev/ttyUSB", 65}, {"/dev/ttyACM", 129}};
constexpr int kFamilySize = 64;
constexpr int kFirstPseudoTerminal = 193;

// Blanks and tabs around a path are trimmed and empty parts dropped without using up a number:
// "/tmp/a; ;/tmp/b" gives two paths, so /tmp/b becomes port 194, not 195.
std::vector<std::string> SplitPaths(const std::string& text) {
  std::vector<std::string> paths;
  std::size_t from = 0;
  while (from <= text.size()) {
    const std::size_t at = text.find(';', from);
    std::string part = text.substr(from, at == std::string::npos ? std::string::npos : at - from);
    const std::size_t b = part.find_first_not_of(" \t");
    const std::size_t e = part.find_last_not_of(" \t");
    if (b != std::string::npos) paths.push_back(part.substr(b, e - b + 1));
    if (at == std::string::npos) break;
    from = at + 1;
  }
  return paths;
}

// The number of ports the table numbers.
void ExchangePortCount(int& ports, CSettingsExchange& x) { x.Int("nComPort", ports); }

}  // namespace serial_port_options_detail

CSerialPortOptions::CSerialPortOptions() {
  namespace d = serial_port_options_detail;
  CSettingsSection s;
  int n = kMaxPorts;
  ReadSettings(s, n, d::ExchangePortCount);
  // Fewer ports are raised to the full table; the numbering has no more.
  m_nPorts = kMaxPorts;
  // Written only when the stored count differs, so an up-to-date profile is left alone.
  if (n != m_nPorts) WriteSettings(s, m_nPorts, d::ExchangePortCount);
  std::string terminals;
  s.GetString("SerialPseudoTerminals", terminals);
  m_pseudoTerminals = d::SplitPaths(terminals);
  // Ports 193 to 255 hold 63 terminals; paths beyond that are dropped here, because the name loop
  // below would otherwise write past the end of the table.
  if (static_cast<int>(m_pseudoTerminals.size()) > kMaxPorts - d::kFirstPseudoTerminal + 1)
    m_pseudoTerminals.resize(static_cast<std::size_t>(kMaxPorts - d::kFirstPseudoTerminal + 1));
  m_csPortNames.resize(static_cast<std::size_t>(m_nPorts));
  m_bAvailable.assign(static_cast<std::size_t>(m_nPorts), 0);
  for (const d::DeviceFamily& f : d::kFamilies)
    for (int k = 0; k < d::kFamilySize; ++k)
      m_csPortNames[static_cast<std::size_t>(f.first + k - 1)] = platform::Format("%s%d", f.prefix, k);
  for (std::size_t i = 0; i < m_pseudoTerminals.size(); ++i)
    m_csPortNames[static_cast<std::size_t>(d::kFirstPseudoTerminal - 1) + i] = m_pseudoTerminals[i];
}

// Pseudo-terminals are searched first, so a path of a numbered family that is also named in the
// profile takes its number from 193 upwards. Otherwise the digits after the prefix count from the
// family's start: /dev/ttyUSB3 gives 65 + 3 = 68. A path named twice keeps its first number.
int CSerialPortOptions::PortNumberOf(const std::string& device) const {
  namespace d = serial_port_options_detail;
  for (std::size_t i = 0; i < m_pseudoTerminals.size(); ++i)
    if (m_pseudoTerminals[i] == device) return d::kFirstPseudoTerminal + static_cast<int>(i);
  for (const d::DeviceFamily& f : d::kFamilies) {
    const std::string prefix = f.prefix;
    if (device.compare(0, prefix.size(), prefix) != 0 || device.size() == prefix.size()) continue;
    const std::string digits = device.substr(prefix.size());
    // No family goes beyond 63, so more than two digits cannot be numbered. This also turns away
    // names such as /dev/ttySAC0, where letters follow the prefix.
    if (digits.size() > 2 || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
    const int k = platform::NumberOf<int>(digits).value_or(d::kFamilySize);
    return k < d::kFamilySize ? f.first + k : 0;
  }
  return 0;
}

std::string CSerialPortOptions::PortName(int index) const {
  if (index < 0 || index >= m_nPorts) return std::string();
  return m_csPortNames[static_cast<std::size_t>(index)];
}

// The set puts the numbers in order and merges a device that is both reported by the system and
// named as a pseudo-terminal.
int CSerialPortOptions::ListRegistryPorts(std::vector<int>& numbers) const {
  std::set<int> found;
  for (const std::string& device : platform::SystemSerialDevices())
    if (const int k = PortNumberOf(device); k >= 1 && k <= m_nPorts) found.insert(k);
  for (const std::string& terminal : m_pseudoTerminals)
    if (platform::FileExists(terminal)) found.insert(PortNumberOf(terminal));
  numbers.assign(found.begin(), found.end());
  return static_cast<int>(numbers.size());
}

// Old marks are cleared first, so a device unplugged since the last call disappears. With probe 1
// a port that fails to open stays in the shown list and in the returned count; only its mark is 0.
int CSerialPortOptions::FindAvailablePorts(int showList, int probe) {
  std::fill(m_bAvailable.begin(), m_bAvailable.end(), 0);
  std::vector<int> numbers;
  const int count = ListRegistryPorts(numbers);
  std::string list;
  for (int k : numbers) {
    const std::string& name = m_csPortNames[static_cast<std::size_t>(k - 1)];
    m_bAvailable[static_cast<std::size_t>(k - 1)] = probe == 1 ? (platform::CanOpenSerialDevice(name) ? 1 : 0) : 1;
    list += name + "\n";
  }
  if (count == 0) platform::AfxMessageBox("No available comport");
  else if (showList == 1) platform::AfxMessageBox(list);
  return count;
}

CSerialPortSettings::CSerialPortSettings(std::string device) : m_csDevice(std::move(device)) {
  CSettingsSection s;
  // Values another program or a hand edit made absurd stay inside the tables.
  s.GetInt(m_csDevice + "_iComPortIndex", m_iComPortIndex, 0, CSerialPortOptions::kMaxPorts);
  // BaudRate and StopBitLabel index their tables without a check, so these two limits stop at the
  // last entry.
  s.GetInt(m_csDevice + "_iBaudRateIndex", m_iBaudRateIndex, 0, CSerialPortOptions::kBaudRateCount - 1);
  s.GetInt(m_csDevice + "_iStopBitsIndex", m_iStopBitsIndex, 0, CSerialPortOptions::kStopBitCount - 1);
}

void CSerialPortSettings::Save() const {
  CSettingsSection s;
  s.PutInt(m_csDevice + "_iComPortIndex", m_iComPortIndex);
  s.PutInt(m_csDevice + "_iBaudRateIndex", m_iBaudRateIndex);
  s.PutInt(m_csDevice + "_iStopBitsIndex", m_iStopBitsIndex);
}

CDlgRS232C::CDlgRS232C() : platform::CDialog(IDD, "Serial port") {
  BindCombo(IDC_COM_PORT, "Com port", m_iComPortListIndex);
  BindCombo(IDC_BAUD_RATE, "Baud rate", m_iBaudRateIndex);
  BindCombo(IDC_STOP_BITS, "Stop bits", m_iStopBitsIndex);
}

// Only ports marked by FindAvailablePorts are listed, so it has to run on m_Options before the
// dialog opens; after construction alone the port list is empty.
bool CDlgRS232C::OnInitDialog() {
  platform::Control& ports = Item(IDC_COM_PORT);
  ports.items.clear();
  for (int i = 0; i < m_Options.m_nPorts; ++i)
    if (m_Options.m_bAvailable[static_cast<std::size_t>(i)] == 1) ports.items.push_back(m_Options.PortName(i));
  platform::Control& rates = Item(IDC_BAUD_RATE);
  rates.items.clear();
  for (int rate : CSerialPortOptions::kBaudRates) rates.items.push_back(platform::Format("%d", rate));
  platform::Control& stops = Item(IDC_STOP_BITS);
  stops.items.assign(std::begin(CSerialPortOptions::kStopBitLabels), std::end(CSerialPortOptions::kStopBitLabels));
  return CDialog::OnInitDialog();
}

// Counts the marked ports before `port`. With port indexes 0, 64 and 65 available, index 65 is at
// position 2.
int CDlgRS232C::PortToListIndex(int port) {
  int position = 0;
  for (int i = 0; i < m_Options.m_nPorts; ++i) {
    if (m_Options.m_bAvailable[static_cast<std::size_t>(i)] != 1) continue;
    if (i == port) {
      m_iComPortListIndex = position;
      return position;
    }
    ++position;
  }
  // A port that is not there now: the first one that is.
  m_iComPortListIndex = 0;
  return -1;
}

// The inverse of PortToListIndex. Both walk m_bAvailable, so the marks must not change while a
// list position is in use.
int CDlgRS232C::ListIndexToPort() const {
  int position = 0;
  for (int i = 0; i < m_Options.m_nPorts; ++i) {
    if (m_Options.m_bAvailable[static_cast<std::size_t>(i)] != 1) continue;
    if (position == m_iComPortListIndex) return i;
    ++position;
  }
  return m_Options.m_nPorts;
}
