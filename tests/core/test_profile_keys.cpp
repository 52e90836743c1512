// Every profile and family value the program writes is read back under the
// same name, and every value it reads is one it writes: a value written
// under one name and read under another is lost at the next start. The
// names are taken from the program's own calls (the settings section's
// Put/Get, the profile and family functions and the small readers built on
// them), compared without case as the settings are.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace profile_keys_test {

namespace fs = std::filesystem;

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// True when the text before a name is what may stand there: nothing, the
// "Format(" that builds a numbered name, and for the readers built on the
// settings section the plain arguments (the section, a channel) before it.
bool PlainArguments(std::string between, bool leadingArguments) {
  between.erase(std::remove_if(between.begin(), between.end(), [](unsigned char c) { return std::isspace(c); }),
                between.end());
  for (const std::string format : {"platform::Format(", "Format("})
    if (between.size() >= format.size() && between.compare(between.size() - format.size(), format.size(), format) == 0) {
      between.resize(between.size() - format.size());
      break;
    }
  if (!leadingArguments) return between.empty();
  for (char c : between)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == ',' || c == '.' || c == '&' || c == '-'))
      return false;
  return between.empty() || between.back() == ',';
}

// The quoted name that follows position `at` in the line: the first string
// literal after it, skipping a leading "Format(" and, for the functions that
// name a section first, that section.
bool NameAfter(const std::string& line, std::size_t at, bool sectionFirst, bool leadingArguments, std::string& name) {
  std::size_t q = line.find('"', at);
  if (q == std::string::npos || !PlainArguments(line.substr(at, q - at), leadingArguments)) return false;
  if (sectionFirst) {
    q = line.find('"', q + 1);
    if (q == std::string::npos) return false;
    q = line.find('"', q + 1);
    if (q == std::string::npos) return false;
  }
  const std::size_t end = line.find('"', q + 1);
  if (end == std::string::npos) return false;
  name = Lower(line.substr(q + 1, end - q - 1));
  return !name.empty();
}

// The program's texts named by constants (constexpr const char* kName =
// "text"): a call that names a value by its constant names it as the text.
using Constants = std::map<std::string, std::string>;

void CollectConstants(const fs::path& file, Constants& constants) {
  std::ifstream in(file);
  std::string line;
  const std::string mark = "constexpr const char* ";
  while (std::getline(in, line)) {
    const std::size_t at = line.find(mark);
    if (at == std::string::npos) continue;
    const std::size_t name = at + mark.size();
    const std::size_t eq = line.find(" = \"", name);
    const std::size_t end = eq == std::string::npos ? eq : line.find('"', eq + 4);
    if (end != std::string::npos) constants.emplace(line.substr(name, eq - name), line.substr(eq + 4, end - eq - 4));
  }
}

bool NamePart(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The line with each constant's name written as its quoted text.
std::string WithConstants(std::string line, const Constants& constants) {
  for (std::size_t i = 0; i < line.size();) {
    if (!NamePart(line[i]) || (i > 0 && NamePart(line[i - 1]))) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < line.size() && NamePart(line[end])) ++end;
    const auto found = constants.find(line.substr(i, end - i));
    if (found == constants.end()) {
      i = end;
      continue;
    }
    const std::string quoted = '"' + found->second + '"';
    line.replace(i, end - i, quoted);
    i += quoted.size();
  }
  return line;
}

struct Calls {
  std::map<std::string, std::string> written, read;  // name -> a file that does it
};

void Scan(const fs::path& file, const Constants& constants, Calls& calls) {
  // The functions that write and read values; the readers the back-ends
  // build on the settings section take it as their first argument.
  static const std::vector<std::string> writers = {"PutInt(", "PutFloat(", "PutString(",
                                                   "SetFamilyInt(", "SetFamilyFloat(", "SetFamilyString(",
                                                   "SetVoskSettingInt(", "RestoreFamilyValue("};
  static const std::vector<std::string> profileWriters = {"WriteProfileInt(", "WriteProfileString(",
                                                          "RestoreProfileValue("};
  static const std::vector<std::string> readers = {"GetInt(",          "GetFloat(",         "GetString(",
                                                   "GetFamilyInt(",     "GetFamilyIntOrZero(",
                                                   "GetFamilyFloat(",  "GetFamilyDouble(",  "GetFamilyString(",
                                                   "GetVoskSettingInt(", "ReadFamilyValue("};
  static const std::vector<std::string> helperReaders = {"ChannelOrSetting("};
  static const std::vector<std::string> profileReaders = {"GetProfileInt(", "GetProfileString(", "ReadProfileValue("};
  // A settings record's exchange (core/settings_exchange.h) reads and writes
  // each of its names.
  static const std::vector<std::string> exchanges = {".Int(", ".Choice(", ".Switch(", ".Byte(", ".Float(", ".String("};
  std::ifstream in(file);
  std::string line;
  const std::string where = file.filename().string();
  auto take = [&](const std::vector<std::string>& names, bool sectionFirst, std::map<std::string, std::string>& to,
                  bool leadingArguments = false) {
    for (const std::string& f : names)
      for (std::size_t at = line.find(f); at != std::string::npos; at = line.find(f, at + 1)) {
        // A longer name that ends in this one (GetProfileInt in GetInt).
        if (f[0] != '.' && at > 0 && (std::isalnum(static_cast<unsigned char>(line[at - 1])) || line[at - 1] == '_'))
          continue;
        std::string name;
        if (NameAfter(line, at + f.size(), sectionFirst, leadingArguments, name)) to.emplace(name, where);
      }
  };
  while (std::getline(in, line)) {
    const std::size_t comment = line.find("//");
    if (comment != std::string::npos) line.erase(comment);
    line = WithConstants(line, constants);
    take(writers, false, calls.written);
    take(profileWriters, true, calls.written);
    take(readers, false, calls.read);
    take(helperReaders, false, calls.read, true);
    take(profileReaders, true, calls.read);
    take(exchanges, false, calls.read);
    take(exchanges, false, calls.written);
  }
}

}  // namespace profile_keys_test

TEST(ProfileKeys, EveryValueWrittenIsReadUnderItsNameAndEveryValueReadIsWritten) {
  namespace t = profile_keys_test;
  const t::fs::path src = t::fs::path(__FILE__).parent_path().parent_path().parent_path() / "src";
  ASSERT_TRUE(t::fs::is_directory(src)) << src;
  std::vector<t::fs::path> files;
  for (const auto& entry : t::fs::recursive_directory_iterator(src)) {
    const std::string ext = entry.path().extension().string();
    if (ext == ".cpp" || ext == ".h" || ext == ".inc") files.push_back(entry.path());
  }
  t::Constants constants;
  for (const t::fs::path& file : files) t::CollectConstants(file, constants);
  t::Calls calls;
  for (const t::fs::path& file : files) t::Scan(file, constants, calls);
  ASSERT_GT(calls.written.size(), 200u) << "the scan found the program's settings";
  // Written for the other programs of the family (or, as the record of an
  // answer, by the CCA command), never read by this one.
  const std::set<std::string> writtenForOthers = {"currentfolderpath", "gps_active", "max_work_group_file",
                                                  "busecenter"};
  // Options the user or the installation sets by hand; the program only
  // reads them.
  const std::set<std::string> setByHand = {"helpfile", "helpviewer", "serialpseudoterminals", "bsaveserialportlog",
                                           "pellowcontrollerpath", "measurementlibrary"};
  for (const auto& [name, file] : calls.written) {
    if (!writtenForOthers.count(name)) {
      EXPECT_TRUE(calls.read.count(name)) << name << " is written in " << file;
    }
  }
  // Names an earlier version wrote a value under: read so that its profile
  // keeps the value, never written again.
  const std::set<std::string> earlierNames = {"npretrigger"};
  for (const auto& [name, file] : calls.read) {
    if (!setByHand.count(name) && !earlierNames.count(name)) {
      EXPECT_TRUE(calls.written.count(name)) << name << " is read in " << file;
    }
  }
  for (const std::string& name : writtenForOthers) EXPECT_TRUE(calls.written.count(name)) << name;
  for (const std::string& name : setByHand) EXPECT_TRUE(calls.read.count(name)) << name;
  for (const std::string& name : earlierNames) EXPECT_TRUE(calls.read.count(name)) << name;
}
