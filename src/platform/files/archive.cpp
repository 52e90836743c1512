/*
 * Turns numbers and strings into bytes and passes them to a CFile in the order of the calls. Put
 * brings a number into little-endian order; a string goes out as a length built with Put, then its
 * bytes. Both end in Write, which throws when the archive is not storing or has no file.
 */
#include "platform/files/archive.h"

#include <bit>
#include <cstring>
#include <utility>


namespace platform {

namespace {

template <class T> T ToLittle(T v) {
  if constexpr (std::endian::native == std::endian::little || sizeof(T) == 1) {
    return v;
  } else {
    unsigned char b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    for (std::size_t i = 0; i < sizeof(T) / 2; ++i) std::swap(b[i], b[sizeof(T) - 1 - i]);
    std::memcpy(&v, b, sizeof(T));
    return v;
  }
}

}  // namespace

void CArchive::Write(const void* data, std::size_t n) {
  if (!IsStoring()) throw CArchiveException("the archive is not open for storing");
  if (!m_file) throw CArchiveException("the archive has no file");
  m_file->Write(data, n);
}

template <class T> CArchive& CArchive::Put(T v) {
  v = ToLittle(v);
  Write(&v, sizeof v);
  return *this;
}

// The operators in the header call Put, which is defined only in this unit, so each type they pass
// must be instantiated here to link.
template CArchive& CArchive::Put(std::int8_t);
template CArchive& CArchive::Put(std::uint8_t);
template CArchive& CArchive::Put(std::int16_t);
template CArchive& CArchive::Put(std::uint16_t);
template CArchive& CArchive::Put(std::int32_t);
template CArchive& CArchive::Put(std::uint32_t);
template CArchive& CArchive::Put(std::int64_t);
template CArchive& CArchive::Put(std::uint64_t);
template CArchive& CArchive::Put(float);
template CArchive& CArchive::Put(double);

CArchive& CArchive::operator<<(const std::string& s) {
  std::size_t n = s.size();
  // Length 300 is written as FF 2C 01; 65534 already takes the 32-bit form, FF FF FF FE FF 00 00.
  if (n < 0xFF) {
    Put(static_cast<std::uint8_t>(n));
  } else if (n < 0xFFFE) {
    Put(static_cast<std::uint8_t>(0xFF));
    Put(static_cast<std::uint16_t>(n));
  } else if (n < 0xFFFFFFFFull) {
    Put(static_cast<std::uint8_t>(0xFF));
    Put(static_cast<std::uint16_t>(0xFFFF));
    Put(static_cast<std::uint32_t>(n));
  } else {
    Put(static_cast<std::uint8_t>(0xFF));
    Put(static_cast<std::uint16_t>(0xFFFF));
    Put(static_cast<std::uint32_t>(0xFFFFFFFFu));
    Put(static_cast<std::uint64_t>(n));
  }
  Write(s.data(), n);
  return *this;
}

}  // namespace platform
