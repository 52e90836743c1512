/*
 * Moves the whole process into a throwaway folder tree for one test and back out again, and
 * supplies byte-level file helpers. The constructor makes the folders, records the old environment
 * and current folder, then switches to the new ones; the destructor undoes this from the saved
 * values. Environment and current folder belong to the process, so overlapping homes must end in
 * reverse order of creation.
 */
#include "support/temp_home.h"

#include "platform/settings/settings_store.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "platform/paths.h"

namespace testsupport {

namespace fs = std::filesystem;

TempHome::TempHome() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/marlock-test-XXXXXX";
  // mkdtemp writes the final name over the X characters, so it needs a writable, null-terminated
  // copy.
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!mkdtemp(buffer.data())) throw std::runtime_error("cannot make a temporary folder");
  m_root = buffer.data();
  platform::DropHeldSettings();
  fs::create_directories(Home());
  fs::create_directories(Config());
  fs::create_directories(Runtime());
  chmod(Runtime().c_str(), 0700);

  const std::pair<const char*, std::string> vars[] = {
      {"HOME", Home()},          {"MARLOCK_CONFIG_HOME", Config()}, {"XDG_CONFIG_HOME", Config()},
      {"XDG_RUNTIME_DIR", Runtime()}, {"MARLOCK_BUS_DIR", Bus()}, {"XDG_CACHE_HOME", Home() + "/.cache"},
  };
  for (const auto& [name, value] : vars) {
    const char* old = std::getenv(name);
    // An empty optional records a variable that was unset, which the destructor unsets again
    // instead of leaving it empty.
    m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    setenv(name, value.c_str(), 1);
  }
  // Must follow the loop above, so that the new values are the ones in the environment.
  platform::TakeFoldersFromEnvironment();
  m_savedCurrentFolder = platform::CurrentFolder();
  platform::SetCurrentFolder(Home());
}

TempHome::~TempHome() {
  // Settings values held back for files of this home are no one else's.
  platform::DropHeldSettings();
  for (const auto& [name, value] : m_saved) {
    if (value) setenv(name.c_str(), value->c_str(), 1);
    else unsetenv(name.c_str());
  }
  platform::TakeFoldersFromEnvironment();
  platform::SetCurrentFolder(m_savedCurrentFolder);
  // Tests may have taken permissions away; give them back before removing.
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(m_root, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    // Runs before the iterator advances into the folder, so one left at mode 0 can still be
    // entered. Links are skipped because chmod would change their target.
    if (it->is_directory(ec) && !it->is_symlink(ec)) chmod(it->path().c_str(), 0700);
  }
  chmod(m_root.c_str(), 0700);
  fs::remove_all(m_root, ec);
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  fs::path p(path);
  if (p.has_parent_path()) fs::create_directories(p.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  // A missing or empty file inserts nothing, so both give an empty string.
  s << in.rdbuf();
  return s.str();
}

std::string ReplaceFloat(std::string bytes, float mark, float value) {
  const std::string markBytes(reinterpret_cast<const char*>(&mark), sizeof mark);
  const std::size_t at = bytes.find(markBytes);
  // Both floats have the same size, so later offsets stay put.
  if (at != std::string::npos) bytes.replace(at, sizeof value, reinterpret_cast<const char*>(&value), sizeof value);
  return bytes;
}

std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(static_cast<char>(v & 0xFF));
  return out;
}

std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  // Unsigned keeps the digit index within 0 to 15: 0xFF gives 15 and 15, "ff".
  for (unsigned char c : bytes) {
    if (!out.empty()) out.push_back(' ');
    out.push_back(digits[c >> 4]);
    out.push_back(digits[c & 0xF]);
  }
  return out;
}

}  // namespace testsupport
