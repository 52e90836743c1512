// Sample decoding of SEG-Y and SU traces: IBM and IEEE floats, 8-, 16- and
// 32-bit integers and IEEE doubles, in either byte order.
//
// The loops carry no test per sample: the byte order is settled once per
// call and words of the other byte order are turned around four at a time
// (IBM floats: see ibm_float.cpp).
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <utility>

#include "formats/seg2/seg2_file.h"
#include "formats/segy/ibm_float.h"
#include "formats/seg2/seg2_layout.h"

namespace {

constexpr bool kNativeLittle = std::endian::native == std::endian::little;

// Words per block turned around on the stack before they are converted.
constexpr int kBlock = 1024;

#if defined(__GNUC__)
typedef std::uint32_t Words4 __attribute__((vector_size(16)));
typedef std::uint16_t Halves8 __attribute__((vector_size(16)));

// Reverses the bytes of four words with shifts: bytes within each half,
// then the halves (any x86-64 or ARM runs this on vector registers).
inline Words4 Reverse4(Words4 w) {
  Halves8 h = (Halves8)w;
  h = (h << 8) | (h >> 8);
  Words4 r = (Words4)h;
  return (r << 16) | (r >> 16);
}
#endif

// Copies count 4-byte words from in to out (any alignment, no overlap)
// with the byte order of each word reversed.
void CopyReversed32(const unsigned char* in, void* out, int count) {
  auto* o = static_cast<unsigned char*>(out);
  int k = 0;
#if defined(__GNUC__)
  for (; k + 4 <= count; k += 4) {
    Words4 w;
    std::memcpy(&w, in + 4 * k, 16);
    w = Reverse4(w);
    std::memcpy(o + 4 * k, &w, 16);
  }
#endif
  for (; k < count; ++k) {
    std::uint32_t w;
    std::memcpy(&w, in + 4 * k, 4);
    w = __builtin_bswap32(w);
    std::memcpy(o + 4 * k, &w, 4);
  }
}

// Native-order words to samples, one conversion per word.
template <typename Convert>
inline void ConvertNative32(const unsigned char* bytes, float* out, int count, Convert convert) {
  for (int k = 0; k < count; ++k) {
    std::uint32_t w;
    std::memcpy(&w, bytes + 4 * k, 4);
    out[k] = convert(w);
  }
}

// 4-byte words of the given byte order to samples: native words straight,
// the others turned around a block at a time first.
template <typename Convert>
void Convert32(const unsigned char* bytes, float* out, int count, bool little, Convert convert) {
  if (little == kNativeLittle) {
    ConvertNative32(bytes, out, count, convert);
    return;
  }
  std::uint32_t block[kBlock];
  for (int k = 0; k < count; k += kBlock) {
    const int m = std::min(kBlock, count - k);
    CopyReversed32(bytes + 4 * std::size_t(k), block, m);
    for (int j = 0; j < m; ++j) out[k + j] = convert(block[j]);
  }
}

struct Int32ToFloat {
  float operator()(std::uint32_t w) const { return static_cast<float>(static_cast<std::int32_t>(w)); }
};

template <bool Swap>
inline std::uint16_t Load16(const unsigned char* p) {
  std::uint16_t w;
  std::memcpy(&w, p, 2);
  if constexpr (Swap) w = __builtin_bswap16(w);
  return w;
}

template <bool Swap>
inline std::uint64_t Load64(const unsigned char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, 8);
  if constexpr (Swap) w = __builtin_bswap64(w);
  return w;
}

template <bool Swap>
void DecodeOther(const unsigned char* bytes, float* out, int count, int code) {
  if (code == 3) {
    for (int k = 0; k < count; ++k) out[k] = static_cast<float>(static_cast<std::int16_t>(Load16<Swap>(bytes + 2 * k)));
  } else if (code == 6) {
    for (int k = 0; k < count; ++k) out[k] = static_cast<float>(std::bit_cast<double>(Load64<Swap>(bytes + 8 * k)));
  }
}

}  // namespace

void CSeg2File::DecodeSegyFloats(const unsigned char* words, float* out, int count, int mode) {
  if (count <= 0) return;
  if (mode == 0) {
    segy::IbmWordsToFloats(words, out, count, true);
  } else if (mode == 1) {
    if (kNativeLittle)
      CopyReversed32(words, out, count);
    else
      std::memcpy(out, words, 4 * static_cast<std::size_t>(count));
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
  if (count <= 0) return;
  const bool little = layout.b_little_endian == 1;
  switch (layout.i_format_code) {
    case 1:
    case 5:
      if (layout.i_decoding == 0)
        segy::IbmWordsToFloats(bytes, out, count, !little);
      else if (little == kNativeLittle)
        std::memcpy(out, bytes, 4 * static_cast<std::size_t>(count));
      else
        CopyReversed32(bytes, out, count);
      break;
    case 2:
      Convert32(bytes, out, count, little, Int32ToFloat{});
      break;
    case 3:
    case 6:
      if (little == kNativeLittle)
        DecodeOther<false>(bytes, out, count, layout.i_format_code);
      else
        DecodeOther<true>(bytes, out, count, layout.i_format_code);
      break;
    case 8:
      for (int k = 0; k < count; ++k) out[k] = static_cast<float>(static_cast<std::int8_t>(bytes[k]));
      break;
    default:
      break;
  }
}
