/*
 * Reads at any offset from an open file or a memory block under one rule: the whole range is
 * delivered or the result is false, with file exceptions turned into false.
 */
#include "formats/seg2_input.h"

#include <cstring>

#include "platform/file.h"

CSeg2FileInput::CSeg2FileInput(platform::CFile& file) : m_file(file) {
  try {
    std::int64_t length = file.IsOpen() ? file.GetLength() : -1;
    if (length >= 0) {
      m_size = static_cast<std::uint64_t>(length);
      m_ok = true;
    }
  } catch (const platform::CFileException&) {
    m_ok = false;
  }
}

bool CSeg2FileInput::ReadAt(std::uint64_t offset, void* buffer, std::size_t n) {
  // Subtracting from m_size avoids offset + n, which could wrap and let a bad range through.
  if (!m_ok || offset > m_size || n > m_size - offset) return false;
  if (n == 0) return true;
  try {
    m_file.Seek(static_cast<std::int64_t>(offset), platform::CFile::begin);
    return m_file.Read(buffer, n) == n;
  } catch (const platform::CFileException&) {
    return false;
  }
}

bool CSeg2MemoryInput::ReadAt(std::uint64_t offset, void* buffer, std::size_t n) {
  if (offset > m_size || n > m_size - offset) return false;
  if (n) std::memcpy(buffer, m_data + offset, n);
  return true;
}
