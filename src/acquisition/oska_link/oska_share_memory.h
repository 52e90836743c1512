#pragma once
// The link with the MT-Oska recorders' controller program: a 532-byte
// shared block guarded by a named mutex, both per user.
//
//   offset size
//        0    1  a byte cleared by the creator, not used by this program
//        1    4  owner window: the process id of the program to tell (0:
//                none); its message-bus endpoint "Marlock-<pid>" stands for
//                its window
//        5    4  command the controller sends to the owner (33406 while a
//                program is registered, 0 otherwise)
//        9  520  folder from the controller: UTF-16 little-endian, at most
//                260 characters with the terminating NUL
//      529    3  not used
//
// The program registers its window before it starts or activates the
// controller; the controller, to hand over a folder, writes the path while
// holding the mutex and then sends the command (a command message on the
// bus) to the owner, which reads the path when the command arrives. Only
// programs of the same user can open the block, the mutex or the bus.
#include <cstdint>
#include <memory>
#include <string>

#include "links/shared_block.h"
#include "platform/ipc/shared_memory.h"

inline constexpr std::size_t kOskaShareSize = 532;
inline constexpr std::size_t kOskaOwnerOffset = 1;
inline constexpr std::size_t kOskaCommandOffset = 5;
inline constexpr std::size_t kOskaPathOffset = 9;
inline constexpr int kOskaPathChars = 260;  // UTF-16 units with the terminating NUL
inline constexpr char kOskaShareName[] = "PickOskaShare(mtosk4blk)";
inline constexpr char kOskaMutexName[] = "PickOskaShare(mtosk4mtx)Mutex";
// The command the controller sends when a folder is ready.
inline constexpr int ID_OSKA_FOLDER_READY = 33406;
// The controller's endpoint program name (its window: "MT-Oska Controller")
// and the message that brings a running controller to the front.
inline constexpr char kOskaControllerProgram[] = "MTOskaController";
inline constexpr char kOskaControllerActivate[] = "MTOskaControllerActivate";

// This program's window as the block records it: its process id.
std::uint32_t OskaOwnerWindow();

// The mapped block and its mutex. Destroying it takes this program's
// registration out of the block (another program's stays) and unmaps.
class CTPInfoShareMemory {
 public:
  CTPInfoShareMemory() = default;
  CTPInfoShareMemory(const CTPInfoShareMemory&) = delete;
  CTPInfoShareMemory& operator=(const CTPInfoShareMemory&) = delete;
  virtual ~CTPInfoShareMemory();
  virtual void ClearOwner() {}

  bool IsOpen() const { return m_hMapping.IsMapped() && m_hMutex && m_hMutex->IsValid(); }

 protected:
  // Unmaps and closes (the block's name stays for the other program).
  void CloseShare();
  CSharedBlock m_hMapping;
  std::unique_ptr<platform::NamedMutex> m_hMutex;
};

class CTPInfoShareMemoryTypeMarlock : public CTPInfoShareMemory {
 public:
  ~CTPInfoShareMemoryTypeMarlock() override;

  // Creates the block (or opens it when the controller made it) and the
  // mutex; 1 when both exist afterwards. A block made here starts zeroed; an
  // existing one is left as it is.
  int OpenShareBlock();
  // Under the mutex: owner and command become 0 (when the block is open).
  void ClearOwner() override;
  // Under the mutex: the command at offset 5, the window at offset 1; 0 when
  // the block is not open.
  int RegisterOwner(std::uint32_t window, int command);
  // Clears owner and command only when `window` is the registered owner.
  void UnregisterOwner(std::uint32_t window);
  // Reads the folder under the mutex and converts it to this system's
  // (UTF-8) text. 1 on success; 0 when the block is not open or the text is
  // not terminated within 260 characters. *replaced becomes 1 when a unit
  // could not be converted (an unpaired surrogate) and was replaced.
  int GetPath(std::string& path, int* replaced);

 private:
  std::uint32_t ReadWord(std::size_t offset);
  void WriteWord(std::size_t offset, std::uint32_t value);
};

// The controller program: its executable under a folder.
class COskaSoftCtrl {
 public:
  virtual ~COskaSoftCtrl() = default;
  // The executable path becomes folder + "/" (when the folder does not end
  // with a separator) + "MTOskaController.exe".
  void SetFolder(const std::string& folder);
  std::string m_csExePath;
};

// Brings a running controller to the front, or starts the one under the
// folder ("MTOskaController.exe", or the same name without ".exe"). 0 when
// it could not be started, else 1.
int RunController(COskaSoftCtrl& controller, const std::string& folder);
