#pragma once
// One settings record exchanged both ways: the record names each key once,
// with its variable and the range a read brings it into, and the same list
// runs to read the variables (each kept as its default when its key is
// missing) or to write them. A write stores the value as it is.
#include <cstdint>
#include <string>

#include "core/settings_section.h"

class CSettingsExchange {
 public:
  enum class Direction { Read, Write };
  CSettingsExchange(CSettingsSection& section, Direction direction) : m_section(section), m_direction(direction) {}

  bool Reading() const { return m_direction == Direction::Read; }
  void Int(const std::string& key, int& value);
  void Int(const std::string& key, int& value, int low, int high);
  // A byte stored as an int (a read brings it into [low, high], which lies
  // within a byte).
  void Byte(const std::string& key, std::uint8_t& value, int low, int high);
  void Float(const std::string& key, float& value);
  void Float(const std::string& key, float& value, float low, float high);
  void String(const std::string& key, std::string& value);

 private:
  CSettingsSection& m_section;
  Direction m_direction;
};
