#include "core/settings_exchange.h"

void CSettingsExchange::Int(const std::string& key, int& value) {
  if (Reading()) m_section.GetInt(key, value);
  else m_section.PutInt(key, value);
}

void CSettingsExchange::Int(const std::string& key, int& value, int low, int high) {
  if (Reading()) m_section.GetInt(key, value, low, high);
  else m_section.PutInt(key, value);
}

void CSettingsExchange::Byte(const std::string& key, std::uint8_t& value, int low, int high) {
  int v = value;
  Int(key, v, low, high);
  value = static_cast<std::uint8_t>(v);
}

void CSettingsExchange::Float(const std::string& key, float& value) {
  if (Reading()) m_section.GetFloat(key, value);
  else m_section.PutFloat(key, value);
}

void CSettingsExchange::Float(const std::string& key, float& value, float low, float high) {
  if (Reading()) m_section.GetFloat(key, value, low, high);
  else m_section.PutFloat(key, value);
}

void CSettingsExchange::String(const std::string& key, std::string& value) {
  if (Reading()) m_section.GetString(key, value);
  else m_section.PutString(key, value);
}
