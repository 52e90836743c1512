#pragma once
// Persistent settings: the profile section "General" of the application
// profile "Korvane Applications"/"Marlock", and the family values that the
// sibling programs share under the family key.
#include <cstdint>
#include <optional>
#include <string>

// Registry key paths of the program.
inline constexpr const char* kProfileKeyBase = "Software\\Korvane Applications\\Marlock";
inline constexpr const char* kFamilyKey = "SOFTWARE\\Korvane Applications";
// The family value naming the folder the programs of the family work in.
inline constexpr const char* kCurrentFolderSetting = "CurrentFolderPath";
inline constexpr const char* kVoskSettingKey = "SOFTWARE\\Vosk\\Setting";

// The settings written while one lives on this thread (also through the
// free functions below) go to disk together when the outermost one ends:
// each settings file in one rewrite with one sync. A file that cannot be
// written is told, as every settings-write failure is.
class CSettingsBatch {
 public:
  // tellFailures false leaves a failure of the end to FinishSettingsWrites
  // (the program's end).
  explicit CSettingsBatch(bool tellFailures = true);
  ~CSettingsBatch();
  CSettingsBatch(const CSettingsBatch&) = delete;
  CSettingsBatch& operator=(const CSettingsBatch&) = delete;

 private:
  bool m_tellFailures;
};

// Built on the stack over one profile section; every Get takes the variable
// to fill and keeps its current value as the default. The values put
// through one section are written together when it ends (it holds a batch).
class CSettingsSection {
 public:
  CSettingsSection() : m_csSection("General") {}
  explicit CSettingsSection(std::string section) : m_csSection(std::move(section)) {}

  void PutInt(const std::string& name, int value);
  void GetInt(const std::string& name, int& value);
  void PutString(const std::string& name, const std::string& value);
  void GetString(const std::string& name, std::string& value);
  void PutFloat(const std::string& name, float value);
  void GetFloat(const std::string& name, float& value);
  // As above, with a stored value outside [low, high] brought to the
  // nearer end (a value another program or a hand edit made absurd must
  // not overflow what is drawn from it); a stored float that is not a
  // finite number leaves the variable as it was.
  void GetInt(const std::string& name, int& value, int low, int high);
  void GetFloat(const std::string& name, float& value, float low, float high);

  const std::string& Section() const { return m_csSection; }

 private:
  std::string KeyPath() const;
  std::string m_csSection;
  CSettingsBatch m_batch;
};

// Every setting that cannot be written is told to the user (where and why)
// with Retry, which writes it again, and Cancel, which keeps it for the run.
// Values another program's lock holds back are written once the lock is
// free (tried every second and with every later write), without waiting
// for it. When the program closes what is still held is written, or the
// user is asked again: Retry tries once more, Cancel gives the values up.
// withWindow: the window is still there to answer over (Retry is the
// box's default); without it a box nobody answers gives the values up.
void FinishSettingsWrites(bool withWindow);

// The framework's profile functions on any section of the profile.
int GetProfileInt(const std::string& section, const std::string& name, int defaultValue);
void WriteProfileInt(const std::string& section, const std::string& name, int value);
std::string GetProfileString(const std::string& section, const std::string& name, const std::string& defaultValue);
void WriteProfileString(const std::string& section, const std::string& name, const std::string& value);

// Family values under HKCU "SOFTWARE\Korvane Applications" (decimal text).
bool GetFamilyInt(const std::string& name, int& value);
bool GetFamilyIntOrZero(const std::string& name, int& value);
bool GetFamilyFloat(const std::string& name, float& value);
bool GetFamilyDouble(const std::string& name, double& value);
bool GetFamilyString(const std::string& name, std::string& value);
void SetFamilyInt(const std::string& name, const int& value);
void SetFamilyFloat(const std::string& name, const float& value);
void SetFamilyString(const std::string& name, const std::string& value);
// A value as stored (nothing when it is missing), and such a value put back:
// written as it was, or removed again when it did not exist.
std::optional<std::string> ReadFamilyValue(const std::string& name);
void RestoreFamilyValue(const std::string& name, const std::optional<std::string>& value);
std::optional<std::string> ReadProfileValue(const std::string& section, const std::string& name);
void RestoreProfileValue(const std::string& section, const std::string& name, const std::optional<std::string>& value);
// The language under HKLM "SOFTWARE\Vosk\Setting".
bool GetVoskSettingInt(const std::string& name, int& value);
bool SetVoskSettingInt(const std::string& name, const int& value);
