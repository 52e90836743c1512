// Sample decoding of SEG-Y and SU traces: IBM and IEEE floats, IEEE
// doubles, signed and unsigned integers of 1, 2, 3, 4 and 8 bytes, in
// either byte order, each trace decoded, checked and measured in one pass
// (core/sample_scan.h).
//
// The loops carry no test per sample: the byte order is settled once per
// call (IBM floats: see ibm_float.cpp).
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <utility>

#include "core/sample_scan.h"
#include "formats/seg2/seg2_file.h"
#include "formats/segy/ibm_float.h"
#include "formats/segy/segy_layout.h"
#include "formats/seg2/seg2_layout.h"

namespace segy_decode_detail {

constexpr bool kNativeLittle = std::endian::native == std::endian::little;

template <bool Swap>
inline std::uint16_t Load16(const unsigned char* p) {
  std::uint16_t w;
  std::memcpy(&w, p, 2);
  if constexpr (Swap) w = __builtin_bswap16(w);
  return w;
}

template <bool Swap>
inline std::uint32_t Load32(const unsigned char* p) {
  std::uint32_t w;
  std::memcpy(&w, p, 4);
  if constexpr (Swap) w = __builtin_bswap32(w);
  return w;
}

template <bool Swap>
inline std::uint64_t Load64(const unsigned char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, 8);
  if constexpr (Swap) w = __builtin_bswap64(w);
  return w;
}

// A 3-byte integer in the file's byte order (big-endian unless little),
// unsigned.
inline std::uint32_t Load24(const unsigned char* p, bool little) {
  return little ? std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16)
                : (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | std::uint32_t(p[2]);
}

// count samples of an integer or double format code into out; Swap when
// the file's byte order is not this machine's.
template <bool Swap>
void DecodeWords(const unsigned char* bytes, float* out, int count, int code, bool little) {
  switch (code) {
    case 2:
      for (int k = 0; k < count; ++k) out[k] = static_cast<float>(static_cast<std::int32_t>(Load32<Swap>(bytes + 4 * k)));
      break;
    case 3:
      for (int k = 0; k < count; ++k) out[k] = static_cast<float>(static_cast<std::int16_t>(Load16<Swap>(bytes + 2 * k)));
      break;
    case 6:
      for (int k = 0; k < count; ++k) out[k] = static_cast<float>(std::bit_cast<double>(Load64<Swap>(bytes + 8 * k)));
      break;
    case 7:
      for (int k = 0; k < count; ++k) {
        const std::uint32_t u = Load24(bytes + 3 * k, little);
        out[k] = static_cast<float>(static_cast<std::int32_t>(u << 8) >> 8);
      }
      break;
    case 8:
      for (int k = 0; k < count; ++k) out[k] = static_cast<float>(static_cast<std::int8_t>(bytes[k]));
      break;
    case 9:
      for (int k = 0; k < count; ++k) out[k] = static_cast<float>(static_cast<std::int64_t>(Load64<Swap>(bytes + 8 * k)));
      break;
    case 10:
      for (int k = 0; k < count; ++k) out[k] = static_cast<float>(Load32<Swap>(bytes + 4 * k));
      break;
    case 11:
      for (int k = 0; k < count; ++k) out[k] = static_cast<float>(Load16<Swap>(bytes + 2 * k));
      break;
    case 12:
      for (int k = 0; k < count; ++k) out[k] = static_cast<float>(Load64<Swap>(bytes + 8 * k));
      break;
    case 15:
      for (int k = 0; k < count; ++k) out[k] = static_cast<float>(Load24(bytes + 3 * k, little));
      break;
    case 16:
      for (int k = 0; k < count; ++k) out[k] = static_cast<float>(bytes[k]);
      break;
    default:
      for (int k = 0; k < count; ++k) out[k] = 0.0f;
      break;
  }
}

}  // namespace segy_decode_detail

using segy_decode_detail::DecodeWords;
using segy_decode_detail::kNativeLittle;

CSampleScan CSeg2File::DecodeSegySamples(const unsigned char* bytes, float* out, int count,
                                         const CSegyLayout& layout) {
  if (count <= 0) return {};
  const bool little = layout.b_little_endian == 1;
  const int code = layout.i_format_code;
  if ((code == 1 || code == 5) && layout.i_decoding != 0) {
    // IEEE floats: the copy into the row, in this machine's byte order, is
    // the check and the peak too.
    return little == kNativeLittle ? CopySamples(out, bytes, count) : CopySwappedSamples(out, bytes, count);
  }
  if (code == 1 || code == 5) {
    return DecodeAndScan(out, count, [&](float* to, int k, int m) {
      segy::IbmWordsToFloats(bytes + 4 * std::size_t(k), to, m, !little);
    });
  }
  const std::size_t size = static_cast<std::size_t>(segy::BytesPerSample(code));
  return DecodeAndScan(out, count, [&](float* to, int k, int m) {
    if (little == kNativeLittle)
      DecodeWords<false>(bytes + size * std::size_t(k), to, m, code, little);
    else
      DecodeWords<true>(bytes + size * std::size_t(k), to, m, code, little);
  });
}
