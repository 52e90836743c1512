// A stand-in for the family's sibling programs (Lumisk, Gastrel, Dremlin,
// Quintar, Brisca). It records how it was started and what it was handed:
//   $MARLOCK_FAKE_SIBLING_LOG     the record (default ./fake_sibling.log):
//                                 "cwd <folder>", "argc <n>", "arg <i> <word>",
//                                 "block <name> <size>" or "block <name> missing",
//                                 "file <name> <size>" or "file <name> missing"
//   $MARLOCK_FAKE_SIBLING_BLOCKS  comma-separated shared blocks to read; each is
//                                 copied to "<log>.<name>.bin"
//   $MARLOCK_FAKE_SIBLING_FILES   comma-separated files (relative to its working
//                                 folder) to copy to "<log>.<name>"
//   $MARLOCK_FAKE_SIBLING_EXIT    its exit code (default 0)
//   $MARLOCK_FAKE_SIBLING_ENDPOINT a program name ("Brisca"): it opens an
//                                 endpoint of the message bus under that name
//                                 before the record is written, waits up to
//                                 30 s for one copy-data text, copies the
//                                 blocks again to "<log>.<name>.after.bin" and
//                                 writes "text <bytes>" to "<log>.texts"
// The record is written to "<log>.tmp" and renamed when complete.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/ipc/message_bus.h"
#include "platform/ipc/shared_memory.h"

namespace {

std::vector<std::string> SplitList(const char* text) {
  std::vector<std::string> out;
  if (!text) return out;
  std::stringstream ss(text);
  std::string item;
  while (std::getline(ss, item, ','))
    if (!item.empty()) out.push_back(item);
  return out;
}

std::string Env(const char* name, const std::string& fallback) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : fallback;
}

// Copies each listed block to "<log>.<name><suffix>.bin"; one record line each.
void CopyBlocks(const std::string& log, const std::string& prefix, const std::string& suffix, std::ostream& out) {
  for (const std::string& name : SplitList(std::getenv("MARLOCK_FAKE_SIBLING_BLOCKS"))) {
    platform::SharedMemory block;
    if (!block.Open(prefix + name)) {
      out << "block " << name << " missing\n";
      continue;
    }
    std::ofstream copy(log + "." + name + suffix + ".bin", std::ios::binary);
    copy.write(static_cast<const char*>(block.Data()), static_cast<std::streamsize>(block.Size()));
    out << "block " << name << " " << block.Size() << "\n";
  }
}

void WriteAtomically(const std::string& path, const std::string& text) {
  {
    std::ofstream file(path + ".tmp");
    file << text;
  }
  std::rename((path + ".tmp").c_str(), path.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  const std::string log = Env("MARLOCK_FAKE_SIBLING_LOG", "fake_sibling.log");
  const std::string prefix = Env("MARLOCK_BLOCK_PREFIX", "");
  std::ostringstream out;
  char cwd[4096] = {};
  if (!getcwd(cwd, sizeof cwd)) cwd[0] = '\0';
  out << "cwd " << cwd << "\n";
  out << "argc " << argc - 1 << "\n";
  for (int i = 1; i < argc; ++i) out << "arg " << i << " " << argv[i] << "\n";

  CopyBlocks(log, prefix, "", out);
  for (const std::string& name : SplitList(std::getenv("MARLOCK_FAKE_SIBLING_FILES"))) {
    std::ifstream in(name, std::ios::binary);
    if (!in) {
      out << "file " << name << " missing\n";
      continue;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream copy(log + "." + name, std::ios::binary);
    copy.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out << "file " << name << " " << bytes.size() << "\n";
  }

  // The endpoint is open before the record says the program is running.
  const std::string endpoint = Env("MARLOCK_FAKE_SIBLING_ENDPOINT", "");
  std::unique_ptr<platform::MessageBus> bus = endpoint.empty() ? nullptr : platform::MessageBus::Open(endpoint);
  WriteAtomically(log, out.str());
  if (bus) {
    std::ostringstream texts;
    bool received = false;
    bus->SetHandler([&](const platform::BusMessage& m) {
      if (m.kind != platform::MessageKind::CopyData) return std::int64_t{0};
      CopyBlocks(log, prefix, ".after", texts);
      texts << "text " << m.bytes << "\n";
      received = true;
      return std::int64_t{1};
    });
    for (int i = 0; i < 300 && !received; ++i) bus->Poll(100);
    WriteAtomically(log + ".texts", texts.str());
  }
  return std::atoi(Env("MARLOCK_FAKE_SIBLING_EXIT", "0").c_str());
}
