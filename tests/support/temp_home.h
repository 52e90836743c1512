#pragma once
// A fresh temporary home for one test: HOME, MARLOCK_CONFIG_HOME,
// XDG_CONFIG_HOME, XDG_CACHE_HOME (<home>/.cache), XDG_RUNTIME_DIR (0700)
// and MARLOCK_BUS_DIR point into it
// while the object lives; the previous values come back and the folder is
// removed afterwards. Use it as a member of a fixture or on the stack.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace testsupport {

class TempHome {
 public:
  TempHome();
  ~TempHome();
  TempHome(const TempHome&) = delete;
  TempHome& operator=(const TempHome&) = delete;

  const std::string& Root() const { return m_root; }     // the temporary folder
  std::string Home() const { return m_root + "/home"; }   // $HOME
  std::string Config() const { return m_root + "/config"; }
  std::string Runtime() const { return m_root + "/run"; }
  std::string Bus() const { return m_root + "/run/marlock-bus"; }
  // A path under the home folder.
  std::string Path(const std::string& name) const { return Home() + "/" + name; }
  // The settings files of the program's profile and of the program family.
  std::string ProfileFile() const { return Config() + "/Korvane Applications/Marlock/General.ini"; }
  std::string FamilyFile() const { return Config() + "/Korvane Applications.ini"; }

 private:
  std::string m_root;
  std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
  std::string m_savedCurrentFolder;
};

// A gtest fixture that gives every test its own TempHome.
class TempHomeTest : public ::testing::Test {
 protected:
  TempHome home;
};

// Whole-file helpers (bytes as they are). WriteFileBytes makes the folders.
void WriteFileBytes(const std::string& path, const std::string& bytes);
std::string ReadFileBytes(const std::string& path);
// Bytes from a list of byte values: Bytes({0x41, 0xFF}).
std::string Bytes(std::initializer_list<int> values);
// Hex dump "41 ff ..." for readable failures.
std::string Hex(const std::string& bytes);
// The bytes with the first float of value `mark` (host order) made
// `value`: a file the program writes (numbers only) given a value no
// writer of it would write. Unchanged when the mark is not there.
std::string ReplaceFloat(std::string bytes, float mark, float value);

}  // namespace testsupport
