// A stand-in for the MT-Oska recorders' controller program. It meets the
// program through the shared block and its mutex and through the message
// bus, as the real controller does, and records what it did, one line each,
// in $MARLOCK_FAKE_OSKA_LOG (default ./fake_oska_controller.log):
//   "started <pid>"            it started
//   "owner <window> <command>" the registration it found in the block
//   "sent <0|1> <result>"      it handed over a folder (send succeeded, result)
//   "no owner"                 nobody was registered: nothing was sent
//   "activated"                a program asked it to come to the front
// What it does:
//   --hand-over <folder>       writes the folder into the block and sends the
//                              registered command to the registered owner
//   --hand-over-units <hex>    the same with raw UTF-16 units ("0041d800...")
//   --serve                    stays on the bus (as "MTOskaController") until
//                              it is sent a close message, at most 60 s
// Started without arguments (as the program starts it) it reads the same
// requests from $MARLOCK_FAKE_OSKA_FOLDER (a folder to hand over) and
// $MARLOCK_FAKE_OSKA_SERVE (1: serve).
#include <QString>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/oska_link/oska_share_memory.h"
#include "links/shared_block.h"
#include "platform/ipc/message_bus.h"
#include "platform/ipc/shared_memory.h"
#include "platform/text.h"

namespace {

std::string LogPath() {
  const char* p = std::getenv("MARLOCK_FAKE_OSKA_LOG");
  return p && *p ? p : "fake_oska_controller.log";
}

void Record(const std::string& line) {
  const int fd = open(LogPath().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return;
  const std::string text = line + "\n";
  (void)!write(fd, text.data(), text.size());
  close(fd);
}

// A folder as the controller keeps it: UTF-16 units.
std::u16string Units(const std::string& utf8) { return QString::fromStdString(utf8).toStdU16String(); }

std::uint32_t Word(const unsigned char* b) {
  return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
         (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

// Writes the units at offset 9 under the mutex and sends the registered
// command to the registered owner. Exit code 0 sent, 3 no owner, 4 failure.
int HandOver(const std::u16string& units, platform::MessageBus* bus) {
  CSharedBlock block;
  if (!block.MapSharedMemory(kOskaShareName, kOskaShareSize, false)) {
    Record("no block");
    return 4;
  }
  platform::NamedMutex mutex(CSharedBlock::SharedName(kOskaMutexName));
  unsigned char owner[8] = {};
  {
    platform::NamedMutexLock lock(mutex);
    unsigned char path[2 * kOskaPathChars] = {};
    for (std::size_t i = 0; i < units.size() && i < static_cast<std::size_t>(kOskaPathChars); ++i) {
      path[2 * i] = static_cast<unsigned char>(units[i] & 0xFF);
      path[2 * i + 1] = static_cast<unsigned char>(units[i] >> 8);
    }
    block.Write(kOskaPathOffset, path, sizeof path, false);
    block.Read(kOskaOwnerOffset, owner, sizeof owner, false);
  }
  const std::uint32_t window = Word(owner);
  const std::uint32_t command = Word(owner + 4);
  Record(platform::Format("owner %u %u", window, command));
  if (window == 0) {
    Record("no owner");
    return 3;
  }
  if (!bus) return 4;
  platform::BusMessage msg;
  msg.kind = platform::MessageKind::Command;
  msg.wParam = command;
  std::int64_t result = 0;
  // The owner window is a process id; its endpoint on the bus stands for it.
  const bool ok = bus->Send(platform::Format("Marlock-%u", window), msg, &result, 60000);
  Record(platform::Format("sent %d %lld", ok ? 1 : 0, static_cast<long long>(result)));
  return ok ? 0 : 4;
}

std::u16string UnitsFromHex(const std::string& hex) {
  std::u16string units;
  for (std::size_t i = 0; i + 4 <= hex.size(); i += 4)
    units.push_back(static_cast<char16_t>(std::strtoul(hex.substr(i, 4).c_str(), nullptr, 16)));
  return units;
}

void Serve(platform::MessageBus& bus) {
  bool closed = false;
  bus.SetHandler([&](const platform::BusMessage& m) -> std::int64_t {
    if (m.kind == platform::MessageKind::Close) closed = true;
    if (m.kind == platform::MessageKind::Registered && m.name == kOskaControllerActivate) Record("activated");
    return 1;
  });
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!closed && std::chrono::steady_clock::now() < end) bus.Poll(100);
}

}  // namespace

int main(int argc, char** argv) {
  Record(platform::Format("started %d", static_cast<int>(getpid())));
  std::unique_ptr<platform::MessageBus> bus = platform::MessageBus::Open(kOskaControllerProgram);
  std::vector<std::string> args(argv + 1, argv + argc);
  int code = 0;
  bool serve = false;
  if (args.empty()) {
    if (const char* folder = std::getenv("MARLOCK_FAKE_OSKA_FOLDER"); folder && *folder)
      code = HandOver(Units(folder), bus.get());
    const char* s = std::getenv("MARLOCK_FAKE_OSKA_SERVE");
    serve = s && std::strcmp(s, "1") == 0;
  }
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--hand-over" && i + 1 < args.size())
      code = HandOver(Units(args[++i]), bus.get());
    else if (args[i] == "--hand-over-units" && i + 1 < args.size())
      code = HandOver(UnitsFromHex(args[++i]), bus.get());
    else if (args[i] == "--serve")
      serve = true;
  }
  if (serve && bus) Serve(*bus);
  return code;
}
