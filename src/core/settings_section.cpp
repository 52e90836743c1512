#include "core/settings_section.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/globals.h"
#include "platform/number_reader.h"
#include "platform/settings/settings_store.h"
#include "platform/text.h"
#include "platform/ui.h"

using platform::Hive;

namespace settings_section_detail {

// How long a retry the user asked for waits for another program's lock.
constexpr int kRetryLockWaitMs = 500;
// How often held values are tried again while the program runs.
constexpr int kRetryEveryMs = 1000;

int g_retryTimerOwner = 0;
// The user gave the held settings up when the window closed.
bool g_bGivenUpAtClose = false;

void RetryHeldInTheBackground();

// Every write that fails is told, with the file and the reason; its values
// are kept for this run and written again with the next write of their
// file and at the program's end (FinishSettingsWrites). Values another
// program's lock holds back are tried again every second, without a word,
// until written.
bool AfterSettingsWrite(bool ok, const std::string& error) {
  if (!ok)
    platform::AfxMessageBox(
        platform::Format("%s\n\n%s\n\n%s", Tr("The settings cannot be saved.", "設定を保存できません。"),
                         error.c_str(),
                         Tr("Marlock keeps them for this run and writes them again with the next change and when "
                            "it ends.",
                            "Marlock はこの実行中は設定を保持し、次の変更時と終了時にもう一度書き込みます。")),
        platform::MB_OK | platform::MB_ICONERROR);
  RetryHeldInTheBackground();
  return ok;
}

void RetryHeldInTheBackground() {
  if (!platform::SettingsHeldByLock()) return;
  platform::GetUi().SetTimer(&g_retryTimerOwner, 1, kRetryEveryMs, [] {
    // A failure of another kind than a lock was told at its write and is
    // tried again at the next one.
    platform::RetryHeldSettings(0);
    if (!platform::SettingsHeldByLock()) platform::GetUi().KillTimer(&g_retryTimerOwner, 1);
  });
}

bool WriteSettingText(Hive hive, const std::string& key, const std::string& name, const std::string& text) {
  std::string error;
  const bool ok = platform::RegWriteString(hive, key, name, text, &error);
  return AfterSettingsWrite(ok, error);
}

std::string ProfileKey(const std::string& section) {
  return std::string(kProfileKeyBase) + "\\" + section;
}

// Family values are read through a 128-byte text buffer: at most 127
// characters are converted.
std::optional<std::string> ReadFamilyText(Hive hive, const char* key, const std::string& name) {
  auto text = platform::RegReadString(hive, key, name);
  if (text && text->size() > 127) text->resize(127);
  return text;
}

}  // namespace settings_section_detail

using settings_section_detail::ProfileKey;
using settings_section_detail::ReadFamilyText;
using settings_section_detail::WriteSettingText;

CSettingsBatch::CSettingsBatch(bool tellFailures) : m_tellFailures(tellFailures) { platform::BeginSettingsBatch(); }

CSettingsBatch::~CSettingsBatch() {
  std::string error;
  const bool ok = platform::EndSettingsBatch(&error);
  if (m_tellFailures) settings_section_detail::AfterSettingsWrite(ok, error);
}

std::string CSettingsSection::KeyPath() const { return ProfileKey(m_csSection); }

void FinishSettingsWrites(bool withWindow) {
  using settings_section_detail::g_bGivenUpAtClose;
  const bool givenUp = !withWindow && g_bGivenUpAtClose;
  g_bGivenUpAtClose = false;
  std::string error;
  while (!platform::RetryHeldSettings(settings_section_detail::kRetryLockWaitMs, &error)) {
    // Cancel at the close ended the program without the changed settings:
    // what the end writes after it goes the same way, without a question.
    if (givenUp) {
      platform::DropHeldSettings();
      break;
    }
    const int answer = platform::AfxMessageBox(
        platform::Format("%s\n\n%s\n\n%s", Tr("The settings cannot be saved.", "設定を保存できません。"),
                         error.c_str(),
                         Tr("Retry writes them again. Cancel ends Marlock without them: the changed settings are "
                            "lost.",
                            "再試行でもう一度書き込みます。キャンセルすると保存せずに終了し、変更した設定は失われます。")),
        platform::MB_RETRYCANCEL | platform::MB_ICONERROR | (withWindow ? 0u : platform::MB_DEFBUTTON2));
    if (answer != platform::IDRETRY) {
      platform::DropHeldSettings();
      g_bGivenUpAtClose = withWindow;
      break;
    }
    error.clear();
  }
  platform::GetUi().KillTimer(&settings_section_detail::g_retryTimerOwner, 1);
}

void CSettingsSection::PutInt(const std::string& name, int value) {
  WriteSettingText(Hive::CurrentUser, KeyPath(), name, platform::Format("%d", value));
}

void CSettingsSection::GetInt(const std::string& name, int& value) {
  value = GetProfileInt(m_csSection, name, value);
}

void CSettingsSection::PutString(const std::string& name, const std::string& value) {
  WriteSettingText(Hive::CurrentUser, KeyPath(), name, value);
}

void CSettingsSection::GetString(const std::string& name, std::string& value) {
  value = GetProfileString(m_csSection, name, value);
}

namespace settings_section_detail {

// A float as settings text that reads back as the same value: "%f" (six
// decimals, the form the settings files have always held) when that is
// exact, else the shortest form with every digit a float has ("2.5e-07",
// "0.0078125"), which readers of "%f" text take as well.
std::string FloatText(float value) {
  const auto readsBack = [value](const std::string& text) {
    float back = 0.0f;
    return platform::ReadNumber(text, back) && back == value;
  };
  const std::string fixed = platform::Format("%f", static_cast<double>(value));
  if (readsBack(fixed)) return fixed;
  for (int digits = 6; digits <= 9; ++digits) {
    const std::string text = platform::Format("%.*g", digits, static_cast<double>(value));
    if (readsBack(text)) return text;
  }
  return platform::Format("%.9g", static_cast<double>(value));
}

}  // namespace settings_section_detail

void CSettingsSection::PutFloat(const std::string& name, float value) {
  PutString(name, settings_section_detail::FloatText(value));
}

void CSettingsSection::GetFloat(const std::string& name, float& value) {
  std::string text = GetProfileString(m_csSection, name, settings_section_detail::FloatText(value));
  platform::ReadNumber(text, value);
}

void CSettingsSection::GetInt(const std::string& name, int& value, int low, int high) {
  GetInt(name, value);
  value = std::clamp(value, low, high);
}

void CSettingsSection::GetFloat(const std::string& name, float& value, float low, float high) {
  const float before = value;
  GetFloat(name, value);
  if (!std::isfinite(value)) value = before;
  value = std::clamp(value, low, high);
}

int GetProfileInt(const std::string& section, const std::string& name, int defaultValue) {
  auto v = platform::RegReadInt(Hive::CurrentUser, ProfileKey(section), name);
  return v ? *v : defaultValue;
}

void WriteProfileInt(const std::string& section, const std::string& name, int value) {
  WriteSettingText(Hive::CurrentUser, ProfileKey(section), name, platform::Format("%d", value));
}

std::string GetProfileString(const std::string& section, const std::string& name, const std::string& defaultValue) {
  auto v = platform::RegReadString(Hive::CurrentUser, ProfileKey(section), name);
  return v ? *v : defaultValue;
}

void WriteProfileString(const std::string& section, const std::string& name, const std::string& value) {
  WriteSettingText(Hive::CurrentUser, ProfileKey(section), name, value);
}

namespace settings_section_detail {

// A family integer: the sibling programs write some as decimals ("12.9"
// seconds), which are taken toward zero; a text that is no number of an
// int's range leaves the value.
void ReadFamilyInt(const std::string& text, int& value) {
  double v = 0.0;
  if (platform::ReadNumber(text, value)) return;
  if (platform::ReadNumber(text, v, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)))
    value = static_cast<int>(v);
}

}  // namespace settings_section_detail

bool GetFamilyInt(const std::string& name, int& value) {
  auto text = ReadFamilyText(Hive::CurrentUser, kFamilyKey, name);
  if (!text) return false;
  settings_section_detail::ReadFamilyInt(*text, value);
  return true;
}

bool GetFamilyIntOrZero(const std::string& name, int& value) {
  auto text = ReadFamilyText(Hive::CurrentUser, kFamilyKey, name);
  if (!text) { value = 0; return false; }
  settings_section_detail::ReadFamilyInt(*text, value);
  return true;
}

bool GetFamilyFloat(const std::string& name, float& value) {
  auto text = ReadFamilyText(Hive::CurrentUser, kFamilyKey, name);
  if (!text) return false;
  platform::ReadNumber(*text, value);
  return true;
}

bool GetFamilyDouble(const std::string& name, double& value) {
  auto text = ReadFamilyText(Hive::CurrentUser, kFamilyKey, name);
  if (!text) { value = 0.0; return false; }
  platform::ReadNumber(*text, value);
  return true;
}

bool GetFamilyString(const std::string& name, std::string& value) {
  auto text = ReadFamilyText(Hive::CurrentUser, kFamilyKey, name);
  if (!text) return false;
  value = *text;
  return true;
}

void SetFamilyInt(const std::string& name, const int& value) {
  WriteSettingText(Hive::CurrentUser, kFamilyKey, name, platform::Format("%d", value));
}

void SetFamilyFloat(const std::string& name, const float& value) {
  WriteSettingText(Hive::CurrentUser, kFamilyKey, name, settings_section_detail::FloatText(value));
}

void SetFamilyString(const std::string& name, const std::string& value) {
  WriteSettingText(Hive::CurrentUser, kFamilyKey, name, value);
}

namespace settings_section_detail {

void PutBack(Hive hive, const std::string& key, const std::string& name, const std::optional<std::string>& value) {
  std::string error;
  const bool ok = value ? platform::RegWriteString(hive, key, name, *value, &error)
                        : platform::RegDeleteValue(hive, key, name, &error);
  AfterSettingsWrite(ok, error);
}

}  // namespace settings_section_detail

std::optional<std::string> ReadFamilyValue(const std::string& name) {
  return platform::RegReadString(Hive::CurrentUser, kFamilyKey, name);
}

void RestoreFamilyValue(const std::string& name, const std::optional<std::string>& value) {
  settings_section_detail::PutBack(Hive::CurrentUser, kFamilyKey, name, value);
}

std::optional<std::string> ReadProfileValue(const std::string& section, const std::string& name) {
  return platform::RegReadString(Hive::CurrentUser, ProfileKey(section), name);
}

void RestoreProfileValue(const std::string& section, const std::string& name, const std::optional<std::string>& value) {
  settings_section_detail::PutBack(Hive::CurrentUser, ProfileKey(section), name, value);
}

bool GetVoskSettingInt(const std::string& name, int& value) {
  auto text = ReadFamilyText(Hive::LocalMachine, kVoskSettingKey, name);
  if (!text) { value = 0; return false; }
  platform::ReadNumber(*text, value);
  return true;
}

bool SetVoskSettingInt(const std::string& name, const int& value) {
  return WriteSettingText(Hive::LocalMachine, kVoskSettingKey, name, platform::Format("%d", value));
}
