/*
 * Maps the shared block at construction and tries again at the first write, so a failed early
 * mapping is not final.
 */
#include "links/family_data.h"

#include <cstring>

#include "platform/ui.h"

CFamilyData::CFamilyData() {
  m_pData = static_cast<std::uint8_t*>(m_SharedBlock.MapSharedMemory(kFamilyBlockName, kFamilyBlockSize, false));
}

bool CFamilyData::PutHvValues(double first, double second) {
  if (!m_pData) {
    m_pData = static_cast<std::uint8_t*>(m_SharedBlock.MapSharedMemory(kFamilyBlockName, kFamilyBlockSize, true));
    if (!m_pData) return false;
  }
  // A failed first write skips the second.
  return m_SharedBlock.Write(kFamilyHvValue1Offset, &first, sizeof first) &&
         m_SharedBlock.Write(kFamilyHvValue2Offset, &second, sizeof second);
}
