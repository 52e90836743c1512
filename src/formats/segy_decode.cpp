// Sample decoding of SEG-Y and SU traces: IBM and IEEE floats, 8-, 16- and
// 32-bit integers and IEEE doubles, in either byte order.
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <utility>

#include "formats/seg2_file.h"
#include "formats/seg2_layout.h"

namespace {

// An IBM System/360 float: sign, seven bits of base-16 exponent biased by
// 64, a 24-bit fraction; its value is f / 2^24 x 16^(e - 64). The power
// 16^(e - 70) comes from a table of exact powers of two, the product is
// exact in double precision and rounded to float once.
constexpr std::array<double, 128> MakeIbmScale() {
  std::array<double, 128> a{};
  a[70] = 1.0;
  for (int e = 71; e < 128; ++e) a[e] = a[e - 1] * 16.0;
  for (int e = 69; e >= 0; --e) a[e] = a[e + 1] / 16.0;
  return a;
}
constexpr std::array<double, 128> kIbmScale = MakeIbmScale();

inline float IbmToFloat(std::uint32_t w) {
  const double v = static_cast<double>(w & 0x00FFFFFFu) * kIbmScale[(w >> 24) & 0x7F];
  return static_cast<float>((w & 0x80000000u) ? -v : v);
}

inline std::uint32_t Load32(const unsigned char* p, bool little) {
  std::uint32_t w;
  std::memcpy(&w, p, 4);
  if ((std::endian::native == std::endian::little) != little) w = __builtin_bswap32(w);
  return w;
}

inline std::uint16_t Load16(const unsigned char* p, bool little) {
  std::uint16_t w;
  std::memcpy(&w, p, 2);
  if ((std::endian::native == std::endian::little) != little) w = __builtin_bswap16(w);
  return w;
}

inline std::uint64_t Load64(const unsigned char* p, bool little) {
  std::uint64_t w;
  std::memcpy(&w, p, 8);
  if ((std::endian::native == std::endian::little) != little) w = __builtin_bswap64(w);
  return w;
}

}  // namespace

void CSeg2File::DecodeSegyFloats(const unsigned char* words, float* out, int count, int mode) {
  if (mode == 0) {
    for (int k = 0; k < count; ++k) out[k] = IbmToFloat(Load32(words + 4 * k, false));
  } else if (mode == 1) {
    for (int k = 0; k < count; ++k) out[k] = std::bit_cast<float>(Load32(words + 4 * k, false));
  }
}

void CSeg2File::ReverseBytes32(unsigned char* buffer, int count) {
  for (int k = 0; k < count; ++k) {
    unsigned char* p = buffer + 4 * k;
    std::swap(p[0], p[3]);
    std::swap(p[1], p[2]);
  }
}

void CSeg2File::DecodeSegySamples(const unsigned char* bytes, float* out, int count, const CSegyLayout& layout) {
  const bool little = layout.b_little_endian == 1;
  switch (layout.i_format_code) {
    case 1:
    case 5:
      if (layout.i_decoding == 0) {
        for (int k = 0; k < count; ++k) out[k] = IbmToFloat(Load32(bytes + 4 * k, little));
      } else if (little && std::endian::native == std::endian::little) {
        std::memcpy(out, bytes, 4 * static_cast<std::size_t>(count));
      } else {
        for (int k = 0; k < count; ++k) out[k] = std::bit_cast<float>(Load32(bytes + 4 * k, little));
      }
      break;
    case 2:
      for (int k = 0; k < count; ++k) out[k] = static_cast<float>(static_cast<std::int32_t>(Load32(bytes + 4 * k, little)));
      break;
    case 3:
      for (int k = 0; k < count; ++k) out[k] = static_cast<float>(static_cast<std::int16_t>(Load16(bytes + 2 * k, little)));
      break;
    case 6:
      for (int k = 0; k < count; ++k) out[k] = static_cast<float>(std::bit_cast<double>(Load64(bytes + 8 * k, little)));
      break;
    case 8:
      for (int k = 0; k < count; ++k) out[k] = static_cast<float>(static_cast<std::int8_t>(bytes[k]));
      break;
    default:
      break;
  }
}
