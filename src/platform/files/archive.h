#pragma once
// The framework's archive byte format: little-endian integers and IEEE
// floats, strings with a 1-, 3- or 7-byte length prefix (0xFF escapes to a
// 16-bit length, 0xFFFF to a 32-bit length). Loading past the end throws
// CArchiveException.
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
  enum Mode { load = 1, store = 0 };
  CArchive(CFile* file, Mode mode) : m_file(file), m_mode(mode) {}

  bool IsStoring() const { return m_mode == store; }
  bool IsLoading() const { return m_mode == load; }
  CFile* GetFile() const { return m_file; }
  void Flush() { if (m_file) m_file->Flush(); }

  void Write(const void* data, std::size_t n);
  // Reads exactly n bytes or throws.
  void ReadExact(void* data, std::size_t n);
  std::size_t Read(void* data, std::size_t n);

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

  CArchive& operator>>(std::int8_t& v) { return Get(v); }
  CArchive& operator>>(std::uint8_t& v) { return Get(v); }
  CArchive& operator>>(std::int16_t& v) { return Get(v); }
  CArchive& operator>>(std::uint16_t& v) { return Get(v); }
  CArchive& operator>>(std::int32_t& v) { return Get(v); }
  CArchive& operator>>(std::uint32_t& v) { return Get(v); }
  CArchive& operator>>(std::int64_t& v) { return Get(v); }
  CArchive& operator>>(std::uint64_t& v) { return Get(v); }
  CArchive& operator>>(float& v) { return Get(v); }
  CArchive& operator>>(double& v) { return Get(v); }
  CArchive& operator>>(std::string& s);

 private:
  template <class T> CArchive& Put(T v);
  template <class T> CArchive& Get(T& v);
  CFile* m_file;
  Mode m_mode;
};

}  // namespace platform
