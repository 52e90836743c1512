#pragma once
// A named shared block handed to a sibling program: created at an exact
// size (or opened when a block of that name and size exists) and mapped for
// writing. A block that exists with another size, or that cannot be mapped,
// is refused: MapSharedMemory returns nullptr and nothing is written.
// Another program may shrink the block later: fields are written and read
// through Write and Read, which check the block's size at that moment and
// refuse (never fault) when the field no longer lies inside it.
#include <cstddef>
#include <string>

#include "platform/ipc/shared_memory.h"

class CSharedBlock {
 public:
  CSharedBlock() = default;
  ~CSharedBlock() { Close(); }
  CSharedBlock(const CSharedBlock&) = delete;
  CSharedBlock& operator=(const CSharedBlock&) = delete;

  // Creates or opens the block "name" of exactly `size` bytes and maps it.
  // Returns the mapped bytes, or nullptr (reason in LastError()). With
  // `report` the refusal is also shown to the user.
  void* MapSharedMemory(const std::string& name, std::size_t size, bool report = true);
  // Unmaps the view (the name stays for the programs that still use it).
  void Close();

  // Copies n bytes into or out of the block at `offset`. False, with the
  // reason in LastError() (and, with `report`, a message to the user), when
  // nothing is mapped or the block no longer holds those bytes.
  bool Write(std::size_t offset, const void* data, std::size_t n, bool report = true);
  bool Read(std::size_t offset, void* data, std::size_t n, bool report = true);

  bool IsMapped() const { return m_pView != nullptr; }
  void* View() const { return m_pView; }
  std::size_t Size() const { return m_hMapping.Size(); }
  const std::string& Name() const { return m_hMapping.Name(); }
  const std::string& LastError() const { return m_csLastError; }

  // The name under which the block is shared: the name itself, behind the
  // prefix in $MARLOCK_BLOCK_PREFIX when that is set (used to keep
  // concurrent test runs apart; the programs it starts inherit it).
  static std::string SharedName(const std::string& name);

 private:
  bool Refused(const std::string& name, bool report);
  platform::SharedMemory m_hMapping;
  void* m_pView = nullptr;
  std::string m_csBlockName;  // as the caller named it
  std::string m_csLastError;
};
