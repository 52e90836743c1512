#pragma once
// Removes the name of a shared block a test made or left behind, whoever
// created it: the program only unlinks the blocks it created itself
// (platform::SharedMemory::Unlink), so tests clean up their names here.
#include <sys/mman.h>

#include <string>

#include "links/shared_block.h"
#include "platform/ipc/shared_memory.h"

namespace testsupport {

inline void RemoveSharedBlock(const std::string& name) {
  shm_unlink(platform::SharedMemory::SystemName(CSharedBlock::SharedName(name)).c_str());
}

}  // namespace testsupport
