#include "platform/files/archive.h"

#include <bit>
#include <cstring>

#include "platform/text.h"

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

std::size_t CArchive::Read(void* data, std::size_t n) {
  if (!IsLoading()) throw CArchiveException("the archive is not open for loading");
  if (!m_file) throw CArchiveException("the archive has no file");
  return m_file->Read(data, n);
}

void CArchive::ReadExact(void* data, std::size_t n) {
  if (Read(data, n) != n) {
    std::string name = m_file ? m_file->GetFilePath() : std::string();
    throw CArchiveException(name + ": unexpected end of file");
  }
}

template <class T> CArchive& CArchive::Put(T v) {
  v = ToLittle(v);
  Write(&v, sizeof v);
  return *this;
}

template <class T> CArchive& CArchive::Get(T& v) {
  ReadExact(&v, sizeof v);
  v = ToLittle(v);
  return *this;
}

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
template CArchive& CArchive::Get(std::int8_t&);
template CArchive& CArchive::Get(std::uint8_t&);
template CArchive& CArchive::Get(std::int16_t&);
template CArchive& CArchive::Get(std::uint16_t&);
template CArchive& CArchive::Get(std::int32_t&);
template CArchive& CArchive::Get(std::uint32_t&);
template CArchive& CArchive::Get(std::int64_t&);
template CArchive& CArchive::Get(std::uint64_t&);
template CArchive& CArchive::Get(float&);
template CArchive& CArchive::Get(double&);

CArchive& CArchive::operator<<(const std::string& s) {
  std::size_t n = s.size();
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

namespace {

// The length prefix; `unicode` is set when the 0xFFFE marker precedes it.
std::uint64_t ReadLength(CArchive& ar, bool& unicode) {
  std::uint8_t b;
  ar >> b;
  if (b < 0xFF) return b;
  std::uint16_t w;
  ar >> w;
  if (w == 0xFFFE) {
    if (unicode) throw CArchiveException("corrupt string length");
    unicode = true;
    return ReadLength(ar, unicode);
  }
  if (w < 0xFFFF) return w;
  std::uint32_t d;
  ar >> d;
  if (d < 0xFFFFFFFFu) return d;
  std::uint64_t q;
  ar >> q;
  return q;
}

}  // namespace

CArchive& CArchive::operator>>(std::string& s) {
  bool unicode = false;
  std::uint64_t n = ReadLength(*this, unicode);
  if (unicode) n *= 2;
  // Read in pieces so that a corrupt length cannot make us allocate more
  // than the file holds.
  std::string out;
  constexpr std::uint64_t kPiece = 1 << 20;
  while (n > 0) {
    std::size_t piece = static_cast<std::size_t>(n < kPiece ? n : kPiece);
    std::size_t old = out.size();
    out.resize(old + piece);
    ReadExact(out.data() + old, piece);
    n -= piece;
  }
  s = unicode ? Utf16LeToUtf8(out) : std::move(out);
  return *this;
}

}  // namespace platform
