/*
 * Keeps one named memory block mapped at a time and copies fields in and out of it.
 * MapSharedMemory has to succeed first, because it sets the view pointer that Write and Read test
 * before they pass the copy to the mapping. Failures meet in Refused, which expects the reason to
 * be in m_csLastError already.
 */
#include "links/shared_block.h"

#include <cstdlib>

#include "platform/text.h"
#include "platform/ui.h"

std::string CSharedBlock::SharedName(const std::string& name) {
  const char* prefix = std::getenv("MARLOCK_BLOCK_PREFIX");
  return prefix ? std::string(prefix) + name : name;
}

void* CSharedBlock::MapSharedMemory(const std::string& name, std::size_t size, bool report) {
  // The earlier block is dropped first, so a failed call leaves nothing mapped.
  Close();
  m_csBlockName = name;
  m_csLastError.clear();
  std::string error;
  if (!m_hMapping.Create(SharedName(name), size, &error)) {
    m_csLastError = error.empty() ? "cannot map shared block " + name : error;
  } else if (m_hMapping.Size() < size || m_hMapping.Data() == nullptr) {
    // Never hand out a view smaller than what the caller will write.
    m_csLastError = platform::Format("shared block %s has %zu bytes, %zu needed", name.c_str(), m_hMapping.Size(), size);
    m_hMapping.Close();
  } else {
    m_pView = m_hMapping.Data();
    return m_pView;
  }
  Refused(name, report);
  return nullptr;
}

bool CSharedBlock::Refused(const std::string& name, bool report) {
  if (report) platform::AfxMessageBox("Can not map the shared memory \"" + name + "\".\n" + m_csLastError);
  return false;
}

bool CSharedBlock::Write(std::size_t offset, const void* data, std::size_t n, bool report) {
  std::string error;
  if (m_pView && m_hMapping.WriteAt(offset, data, n, &error)) return true;
  m_csLastError = m_pView ? error : "the shared block is not mapped";
  return Refused(m_csBlockName, report);
}

bool CSharedBlock::Read(std::size_t offset, void* data, std::size_t n, bool report) {
  std::string error;
  if (m_pView && m_hMapping.ReadAt(offset, data, n, &error)) return true;
  m_csLastError = m_pView ? error : "the shared block is not mapped";
  return Refused(m_csBlockName, report);
}

void CSharedBlock::Close() {
  // The view points into the mapping and goes with it. m_csBlockName stays, so a later refused
  // Write can still name the block.
  m_pView = nullptr;
  m_hMapping.Close();
}
