#pragma once
// The framework's archive byte format, written: little-endian integers and
// IEEE floats, strings with a 1-, 3- or 7-byte length prefix (0xFF escapes
// to a 16-bit length, 0xFFFF to a 32-bit length). The program writes
// archives for its peers and reads none.
#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/files/file.h"

namespace platform {

class CArchiveException : public std::runtime_error {
 public:
  explicit CArchiveException(const std::string& what) : std::runtime_error(what) {}
};

class CArchive {
 public:
  enum Mode { store = 0 };
  CArchive(CFile* file, Mode mode) : m_file(file), m_mode(mode) {}

  bool IsStoring() const { return m_mode == store; }
  CFile* GetFile() const { return m_file; }
  void Flush() { if (m_file) m_file->Flush(); }

  void Write(const void* data, std::size_t n);

  CArchive& operator<<(std::int8_t v) { return Put(v); }
  CArchive& operator<<(std::uint8_t v) { return Put(v); }
  CArchive& operator<<(std::int16_t v) { return Put(v); }
  CArchive& operator<<(std::uint16_t v) { return Put(v); }
  CArchive& operator<<(std::int32_t v) { return Put(v); }
  CArchive& operator<<(std::uint32_t v) { return Put(v); }
  CArchive& operator<<(std::int64_t v) { return Put(v); }
  CArchive& operator<<(std::uint64_t v) { return Put(v); }
  CArchive& operator<<(float v) { return Put(v); }
  CArchive& operator<<(double v) { return Put(v); }
  CArchive& operator<<(const std::string& s);

 private:
  template <class T> CArchive& Put(T v);
  CFile* m_file;
  Mode m_mode;
};

}  // namespace platform
