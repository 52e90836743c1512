#include "platform/settings_store.h"

#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <mutex>
#include <vector>

#include "platform/paths.h"
#include "platform/text.h"

namespace platform {

namespace {

// One settings file at a time inside this process: QSettings objects on the
// same file share a cache and must not be used concurrently.
std::mutex& StoreMutex() {
  static std::mutex m;
  return m;
}

std::vector<std::string> SplitKey(const std::string& key) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : key) {
    if (c == '\\' || c == '/') {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part.push_back(c);
    }
  }
  if (!part.empty()) parts.push_back(part);
  if (!parts.empty() && EqualsNoCase(parts.front(), "Software")) parts.erase(parts.begin());
  for (std::string& p : parts)
    if (p == "." || p == "..") p = "_";
  return parts;
}

bool SameNameNoCase(const std::string& a, const std::string& b) {
  return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

// The entry of `folder` whose name equals `name` without case; `name`
// itself when there is none.
std::string FindEntryNoCase(const std::string& folder, const std::string& name) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return name;
  std::string found = name;
  bool exact = false;
  while (dirent* e = readdir(dir)) {
    std::string entry = e->d_name;
    if (entry == name) { exact = true; break; }
    if (SameNameNoCase(entry, name)) found = entry;
  }
  closedir(dir);
  return exact ? name : found;
}

std::string FileOf(Hive hive, const std::string& key) {
  std::string folder = ConfigRoot();
  if (hive == Hive::LocalMachine) folder = JoinPath(folder, FindEntryNoCase(folder, "machine"));
  std::vector<std::string> parts = SplitKey(key);
  if (parts.empty()) parts.push_back("root");
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) folder = JoinPath(folder, FindEntryNoCase(folder, parts[i]));
  return JoinPath(folder, FindEntryNoCase(folder, parts.back() + ".ini"));
}

// The stored spelling of a value name, compared without case.
std::optional<QString> StoredName(const QSettings& s, const std::string& name) {
  QString wanted = QString::fromStdString(name);
  if (s.contains(wanted)) return wanted;
  for (const QString& k : s.allKeys())
    if (k.compare(wanted, Qt::CaseInsensitive) == 0) return k;
  return std::nullopt;
}

std::string VariantText(const QVariant& v) {
  // A value written by hand with an unquoted comma reads as a list.
  if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(QLatin1Char(',')).toStdString();
  return v.toString().toStdString();
}

bool WriteValue(Hive hive, const std::string& key, const std::string& name, const QVariant* value) {
  std::lock_guard<std::mutex> lock(StoreMutex());
  std::string file = FileOf(hive, key);
  if (value && !MakeFolders(FolderOf(file))) return false;
  if (!value && !FileExists(file)) return true;
  QSettings s(QString::fromStdString(file), QSettings::IniFormat);
  std::optional<QString> stored = StoredName(s, name);
  if (value) {
    s.setValue(stored ? *stored : QString::fromStdString(name), *value);
  } else {
    if (!stored) return true;
    s.remove(*stored);
  }
  s.sync();
  return s.status() == QSettings::NoError;
}

}  // namespace

std::string ConfigRoot() {
  if (const char* v = std::getenv("MARLOCK_CONFIG_HOME"); v && *v) return v;
  if (const char* v = std::getenv("XDG_CONFIG_HOME"); v && *v) return v;
  return JoinPath(HomeFolder(), ".config");
}

std::string RegistryFileOf(Hive hive, const std::string& key) { return FileOf(hive, key); }

std::optional<std::string> RegReadString(Hive hive, const std::string& key, const std::string& name) {
  std::lock_guard<std::mutex> lock(StoreMutex());
  std::string file = FileOf(hive, key);
  if (!FileExists(file)) return std::nullopt;
  // A fresh object reads the file again, so values written by other
  // programs are seen.
  QSettings s(QString::fromStdString(file), QSettings::IniFormat);
  std::optional<QString> stored = StoredName(s, name);
  if (!stored) return std::nullopt;
  return VariantText(s.value(*stored));
}

bool RegWriteString(Hive hive, const std::string& key, const std::string& name, const std::string& value) {
  QVariant v(QString::fromStdString(value));
  return WriteValue(hive, key, name, &v);
}

bool RegDeleteValue(Hive hive, const std::string& key, const std::string& name) {
  return WriteValue(hive, key, name, nullptr);
}

std::optional<int> RegReadInt(Hive hive, const std::string& key, const std::string& name) {
  std::optional<std::string> text = RegReadString(hive, key, name);
  if (!text) return std::nullopt;
  std::string t = Trim(*text);
  if (t.empty()) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(t.c_str(), &end, 10);
  if (errno != 0 || end == t.c_str() || *end != '\0') return std::nullopt;
  // A DWORD written as unsigned text reads back with the same bits.
  if (v < INT_MIN || v > static_cast<long long>(UINT_MAX)) return std::nullopt;
  return static_cast<int>(static_cast<unsigned>(v & 0xFFFFFFFFLL));
}

bool RegWriteInt(Hive hive, const std::string& key, const std::string& name, int value) {
  return RegWriteString(hive, key, name, Format("%d", value));
}

}  // namespace platform
