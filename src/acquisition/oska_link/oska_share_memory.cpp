/*
 * Exchanges an owner id, a command and a folder name with the recorder controller through a shared
 * block, and brings that controller up. The block has to be opened first; a registration then says
 * whom to notify, and the folder is read once the command arrives. Registering, withdrawing and
 * reading take the named mutex, while the word helpers rely on their caller holding it.
 * RunController leaves the block alone and works through the message bus and the file system.
 */
#include "acquisition/oska_link/oska_share_memory.h"

#include <unistd.h>

#include "app/message_link.h"
#include "platform/ipc/message_bus.h"
#include "platform/paths.h"
#include "platform/ipc/process.h"
#include "platform/text.h"

std::uint32_t OskaOwnerWindow() { return static_cast<std::uint32_t>(getpid()); }

CTPInfoShareMemory::~CTPInfoShareMemory() { CloseShare(); }

void CTPInfoShareMemory::CloseShare() {
  m_hMapping.Close();
  m_hMutex.reset();
}

// Withdrawn here and not in the base destructor, which runs afterwards and unmaps the block.
CTPInfoShareMemoryTypeMarlock::~CTPInfoShareMemoryTypeMarlock() { UnregisterOwner(OskaOwnerWindow()); }

int CTPInfoShareMemoryTypeMarlock::OpenShareBlock() {
  if (m_hMapping.IsMapped()) UnregisterOwner(OskaOwnerWindow());
  CloseShare();
  // A block made here is zero-filled by the system: owner, command and path
  // start cleared; one the controller made is taken as it is.
  if (!m_hMapping.MapSharedMemory(kOskaShareName, kOskaShareSize, false)) return 0;
  // The mapping alone is not enough: without a valid mutex it is undone, so the block is not left
  // half open.
  m_hMutex = std::make_unique<platform::NamedMutex>(CSharedBlock::SharedName(kOskaMutexName));
  if (!m_hMutex->IsValid()) {
    CloseShare();
    return 0;
  }
  return 1;
}

std::uint32_t CTPInfoShareMemoryTypeMarlock::ReadWord(std::size_t offset) {
  unsigned char b[4] = {};
  if (!m_hMapping.Read(offset, b, 4, false)) return 0;
  // Put together from bytes, as offsets 1 and 5 are not aligned for a 32-bit word; 7E 82 00 00
  // gives 0x827E, which is 33406.
  return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
         (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

void CTPInfoShareMemoryTypeMarlock::WriteWord(std::size_t offset, std::uint32_t v) {
  const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                              static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
  m_hMapping.Write(offset, b, 4, false);
}

void CTPInfoShareMemoryTypeMarlock::ClearOwner() {
  if (!IsOpen()) return;
  platform::NamedMutexLock lock(*m_hMutex);
  WriteWord(kOskaOwnerOffset, 0);
  WriteWord(kOskaCommandOffset, 0);
}

int CTPInfoShareMemoryTypeMarlock::RegisterOwner(std::uint32_t window, int command) {
  if (!IsOpen()) return 0;
  platform::NamedMutexLock lock(*m_hMutex);
  WriteWord(kOskaCommandOffset, static_cast<std::uint32_t>(command));
  WriteWord(kOskaOwnerOffset, window);
  return 1;
}

void CTPInfoShareMemoryTypeMarlock::UnregisterOwner(std::uint32_t window) {
  if (!IsOpen()) return;
  platform::NamedMutexLock lock(*m_hMutex);
  // Compared under the same lock as the clearing: if 4100 registered and 4200 did so later, the
  // exit of 4100 leaves 4200 in place.
  if (ReadWord(kOskaOwnerOffset) != window) return;
  WriteWord(kOskaOwnerOffset, 0);
  WriteWord(kOskaCommandOffset, 0);
}

int CTPInfoShareMemoryTypeMarlock::GetPath(std::string& path, int* replaced) {
  if (!IsOpen()) return 0;
  unsigned char bytes[2 * kOskaPathChars] = {};
  {
    platform::NamedMutexLock lock(*m_hMutex);
    if (!m_hMapping.Read(kOskaPathOffset, bytes, sizeof bytes, false)) return 0;
  }
  // The path ends at its NUL; one that runs to the end of its field may
  // have been cut: not used.
  std::size_t units = 0;
  // A unit ends the text only when both its bytes are 0: "A" is stored as 41 00, so testing one
  // byte would stop too early.
  while (units < static_cast<std::size_t>(kOskaPathChars) && (bytes[2 * units] != 0 || bytes[2 * units + 1] != 0))
    ++units;
  if (units == static_cast<std::size_t>(kOskaPathChars)) return 0;
  bool bad = false;
  // A field that is still all zero gives an empty path and a return of 1, so the caller has to
  // test for empty.
  path = platform::Utf16LeToUtf8(std::string_view(reinterpret_cast<const char*>(bytes), 2 * units), &bad);
  if (replaced) *replaced = bad ? 1 : 0;
  return 1;
}

void COskaSoftCtrl::SetFolder(const std::string& folder) {
  m_csExePath = folder;
  if (m_csExePath.empty() || (m_csExePath.back() != '/' && m_csExePath.back() != '\\')) m_csExePath += '/';
  m_csExePath += "MTOskaController.exe";
}

int RunController(COskaSoftCtrl& controller, const std::string& folder) {
  controller.SetFolder(folder);
  if (platform::MessageBus* bus = g_pMessageBus) {
    for (const platform::EndpointId& peer : bus->FindPeers(kOskaControllerProgram)) {
      if (!bus->PeerAlive(peer)) continue;
      platform::BusMessage msg;
      msg.kind = platform::MessageKind::Registered;
      msg.name = kOskaControllerActivate;
      if (bus->Send(peer, msg)) return 1;
    }
  }
  const std::string& exe = controller.m_csExePath;
  const std::string bare = exe.substr(0, exe.size() - 4);  // without ".exe"
  for (const std::string& candidate : {exe, bare}) {
    // X_OK also holds for a folder that may be entered, so folders are ruled out separately.
    if (access(candidate.c_str(), X_OK) != 0 || platform::FolderExists(candidate)) continue;
    if (platform::StartProgram(candidate, {}).started) return 1;
  }
  return 0;
}
