#pragma once
// One settings record exchanged both ways: the record names each key once,
// with its variable and the range a read brings it into, and the same list
// runs to read the variables (each kept as its default when its key is
// missing) or to write them. A write stores the value as it is. The record
// is a profile section's or the family values' (shared with the sibling
// programs under the family key): one exchange serves both.
#include <cstdint>
#include <string>

#include "core/settings_section.h"

class CSettingsExchange {
 public:
  enum class Direction { Read, Write };
  CSettingsExchange(CSettingsSection& section, Direction direction) : m_section(&section), m_direction(direction) {}
  // The family values.
  explicit CSettingsExchange(Direction direction) : m_section(nullptr), m_direction(direction) {}

  bool Reading() const { return m_direction == Direction::Read; }
  void Int(const std::string& key, int& value);
  void Int(const std::string& key, int& value, int low, int high);
  // A switch (0 off, 1 on) or a choice among low .. high: a stored value
  // outside them is no value of the setting, and the variable keeps the
  // value it had (its default), as with the key missing. Every reader of
  // the variable then sees one of its values, never a third that one takes
  // as on and another as off.
  void Choice(const std::string& key, int& value, int low, int high);
  void Switch(const std::string& key, int& value) { Choice(key, value, 0, 1); }
  // A byte stored as an int (a read brings it into [low, high], which lies
  // within a byte).
  void Byte(const std::string& key, std::uint8_t& value, int low, int high);
  void Float(const std::string& key, float& value);
  void Float(const std::string& key, float& value, float low, float high);
  void String(const std::string& key, std::string& value);

 private:
  CSettingsSection* m_section;  // nullptr: the family values
  Direction m_direction;
};

// A record's exchange (exchange(record, x) names each key once) run as a
// read of the section into the record.
template <class Record, class Exchange>
void ReadSettings(CSettingsSection& section, Record& record, Exchange exchange) {
  CSettingsExchange read(section, CSettingsExchange::Direction::Read);
  exchange(record, read);
}

// The same exchange run as a write of the record into the section (a write
// only reads the variables it is given; the one list serves both ways, so
// the record is taken as the read takes it).
template <class Record, class Exchange>
void WriteSettings(CSettingsSection& section, Record& record, Exchange exchange) {
  CSettingsExchange write(section, CSettingsExchange::Direction::Write);
  exchange(record, write);
}

// An exchange of a command's own variables, read before its dialog and
// written after it:
//   const auto exchange = [&](CSettingsExchange& x) { x.Float("B_in_LogWindow", b); };
//   ReadSettings(settings, exchange);  ...  WriteSettings(settings, exchange);
template <class Exchange>
void ReadSettings(CSettingsSection& section, Exchange exchange) {
  CSettingsExchange read(section, CSettingsExchange::Direction::Read);
  exchange(read);
}
template <class Exchange>
void WriteSettings(CSettingsSection& section, Exchange exchange) {
  CSettingsExchange write(section, CSettingsExchange::Direction::Write);
  exchange(write);
}

// The family values through the same kind of exchange; the values one write
// puts go to disk together.
template <class Exchange>
void ReadFamilySettings(Exchange exchange) {
  CSettingsExchange read(CSettingsExchange::Direction::Read);
  exchange(read);
}
template <class Exchange>
void WriteFamilySettings(Exchange exchange) {
  CSettingsBatch together;
  CSettingsExchange write(CSettingsExchange::Direction::Write);
  exchange(write);
}
