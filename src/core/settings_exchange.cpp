/*
 * Routes each value to the profile section, or to the family functions when m_section is null, in
 * the direction fixed at construction. The ranged forms build on the plain ones and adjust the
 * variable only on a read.
 */
#include "core/settings_exchange.h"

#include <algorithm>
#include <cmath>

void CSettingsExchange::Int(const std::string& key, int& value) {
  if (!m_section) {
    if (Reading()) GetFamilyInt(key, value);
    else SetFamilyInt(key, value);
  } else if (Reading()) {
    m_section->GetInt(key, value);
  } else {
    m_section->PutInt(key, value);
  }
}

void CSettingsExchange::Int(const std::string& key, int& value, int low, int high) {
  if (m_section && Reading()) {
    m_section->GetInt(key, value, low, high);
    return;
  }
  Int(key, value);
  // The family read takes no range, so it is limited here: with 0 .. 10, a stored 12 gives 10.
  if (Reading()) value = std::clamp(value, low, high);
}

void CSettingsExchange::Choice(const std::string& key, int& value, int low, int high) {
  if (!Reading()) {
    Int(key, value);
    return;
  }
  // Reads into a copy, so that a stored 7 for 0 .. 1 leaves value alone, where the ranged Int
  // would give 1.
  int stored = value;
  Int(key, stored);
  if (stored >= low && stored <= high) value = stored;
}

void CSettingsExchange::Byte(const std::string& key, std::uint8_t& value, int low, int high) {
  int v = value;
  Int(key, v, low, high);
  value = static_cast<std::uint8_t>(v);
}

void CSettingsExchange::Float(const std::string& key, float& value) {
  if (!m_section) {
    if (Reading()) GetFamilyFloat(key, value);
    else SetFamilyFloat(key, value);
  } else if (Reading()) {
    m_section->GetFloat(key, value);
  } else {
    m_section->PutFloat(key, value);
  }
}

void CSettingsExchange::Float(const std::string& key, float& value, float low, float high) {
  if (m_section && Reading()) {
    m_section->GetFloat(key, value, low, high);
    return;
  }
  const float before = value;
  Float(key, value);
  if (!Reading()) return;
  // This must precede the clamp, which lets a NaN through and would turn an infinity into a bound.
  if (!std::isfinite(value)) value = before;
  value = std::clamp(value, low, high);
}

void CSettingsExchange::String(const std::string& key, std::string& value) {
  if (!m_section) {
    if (Reading()) GetFamilyString(key, value);
    else SetFamilyString(key, value);
  } else if (Reading()) {
    m_section->GetString(key, value);
  } else {
    m_section->PutString(key, value);
  }
}
