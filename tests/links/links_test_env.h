#pragma once
// Shared-block names of this test process kept apart from other runs, the
// tools folder, and waiting for what a started tool records.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "links/shared_block.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "support/shared_blocks.h"

namespace linkstest {

inline void RemoveBlocks(const std::vector<std::string>& names) {
  for (const auto& n : names) testsupport::RemoveSharedBlock(n);
}

// Every shared block of this process gets a prefix of its own; the blocks
// the program makes are removed when the process ends.
inline void UsePrivateBlockNames() {
  static const std::string prefix = platform::Format("linkstest-%d-", static_cast<int>(getpid()));
  static const bool registered = [] {
    std::atexit([] { RemoveBlocks({"GeneralDataForKorvane", "MyData", "QuintarData", "Small"}); });
    return true;
  }();
  (void)registered;
  setenv("MARLOCK_BLOCK_PREFIX", prefix.c_str(), 1);
}

// The folder of the tools (fake sibling, fake module).
inline std::string ToolsFolder() {
  if (const char* d = std::getenv("MARLOCK_TOOLS_DIR"); d && *d) return d;
  return platform::JoinPath(platform::FolderOf(platform::ProgramFolder()), "tools");
}
inline std::string Tool(const std::string& name) { return platform::JoinPath(ToolsFolder(), name); }

// Waits up to 20 s for a file to appear; its text, or "" on timeout.
inline std::string WaitForFile(const std::string& path) {
  for (int i = 0; i < 400; ++i) {
    std::ifstream in(path, std::ios::binary);
    if (in) {
      std::stringstream ss;
      ss << in.rdbuf();
      return ss.str();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return std::string();
}

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream ss(text);
  std::string line;
  while (std::getline(ss, line)) out.push_back(line);
  return out;
}

// The "arg" words of a fake sibling's record, in order.
inline std::vector<std::string> RecordedArgs(const std::string& record) {
  std::vector<std::string> args;
  for (const auto& l : Lines(record)) {
    if (l.rfind("arg ", 0) != 0) continue;
    auto sp = l.find(' ', 4);
    args.push_back(sp == std::string::npos ? std::string() : l.substr(sp + 1));
  }
  return args;
}

// Little-endian byte builder for expected layouts.
class Bytes {
 public:
  Bytes& I(std::int32_t v) { return Raw(&v, 4); }
  Bytes& F(float v) { return Raw(&v, 4); }
  Bytes& S(const std::string& s) {  // archive string, one-byte length
    unsigned char n = static_cast<unsigned char>(s.size());
    Raw(&n, 1);
    return Raw(s.data(), s.size());
  }
  Bytes& Raw(const void* p, std::size_t n) {
    m_bytes.append(static_cast<const char*>(p), n);
    return *this;
  }
  const std::string& Str() const { return m_bytes; }

 private:
  std::string m_bytes;
};

}  // namespace linkstest
