/*
 * Turns a trace changed in memory back into sample bytes for the file, staying in the trace's own
 * format when that is exact. PatchSamples decodes the file's block through CBlock, compares it
 * with memory, and then reports it unchanged, reverses its sign throughout, or patches single
 * samples. If one sample does not fit the format, the whole trace becomes 32-bit floats. A trace
 * with more samples than memory held is refused unless it is unchanged or wholly reversed.
 */
#include "formats/seg2/seg2_sample_patch.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/globals.h"
#include "formats/seg2/seg2_layout.h"
#include "platform/text.h"

namespace seg2_sample_patch_detail {

using namespace seg2;

void Put16(unsigned char* p, std::uint16_t v, bool be) {
  if (be) {
    p[0] = static_cast<unsigned char>(v >> 8);
    p[1] = static_cast<unsigned char>(v);
  } else {
    StoreU16(p, v);
  }
}
void Put32(unsigned char* p, std::uint32_t v, bool be) {
  if (be) {
    Put16(p, static_cast<std::uint16_t>(v >> 16), true);
    Put16(p + 2, static_cast<std::uint16_t>(v), true);
  } else {
    StoreU32(p, v);
  }
}
// Big-endian puts the high half at offset 0, little-endian at offset 4; Put32 then orders the
// bytes within each half.
void Put64(unsigned char* p, std::uint64_t v, bool be) {
  Put32(p + (be ? 0 : 4), static_cast<std::uint32_t>(v >> 32), be);
  Put32(p + (be ? 4 : 0), static_cast<std::uint32_t>(v), be);
}

// One trace's block being patched, in the file's format and byte order.
class CBlock {
 public:
  // Holds a reference to the string, and Data() is fetched anew on each call, so PatchSamples may
  // refill or resize the bytes between calls.
  CBlock(std::string& bytes, int format, bool be, float scale)
      : m_bytes(bytes), m_format(format), m_be(be), m_scale(scale) {}

  // The sample k the block holds, as the reader decodes it.
  float Value(std::size_t k) const {
    float v = 0.0f;
    if (m_format == kPacked20) {
      // A sample's exponent is in its group's first word.
      const std::size_t group = k / 4;
      // Ten bytes hold four samples: one word of exponents and four mantissas. Sample 6 is in
      // group 1, at index 2, so the whole group is decoded to get it.
      float four[4];
      DecodeSamples(Data() + 10 * group, m_bytes.size() - 10 * group, kPacked20, m_be, 1, 4, m_scale, four);
      return four[k % 4];
    }
    const std::size_t width = BytesForSamples(m_format, 1);
    DecodeSamples(Data() + width * k, width, m_format, m_be, 1, 1, m_scale, &v);
    return v;
  }

  // Sample k made the opposite of what it is, in its own word: false when
  // the format cannot hold the opposite (the lowest integer).
  bool Negate(std::size_t k) {
    unsigned char* p = Data();
    switch (m_format) {
      case kInt16: {
        const auto v = static_cast<std::int16_t>(LoadU16(p + 2 * k, m_be));
        if (v == INT16_MIN) return false;
        Put16(p + 2 * k, static_cast<std::uint16_t>(static_cast<std::int16_t>(-v)), m_be);
        return true;
      }
      case kInt32: {
        const auto v = static_cast<std::int32_t>(LoadU32(p + 4 * k, m_be));
        if (v == INT32_MIN) return false;
        Put32(p + 4 * k, static_cast<std::uint32_t>(-v), m_be);
        return true;
      }
      case kFloat32:
        // Only the sign bit is turned, so the value's other bits stay exactly as the file had
        // them.
        Put32(p + 4 * k, LoadU32(p + 4 * k, m_be) ^ 0x80000000u, m_be);
        return true;
      case kFloat64:
        Put64(p + 8 * k, LoadU64(p + 8 * k, m_be) ^ (std::uint64_t(1) << 63), m_be);
        return true;
      case kPacked20: {
        // One's complement mantissas: the opposite is every bit turned.
        const std::size_t at = 10 * (k / 4) + 2 + 2 * (k % 4);
        // The exponent word is left alone, as both signs share it: 5 becomes ~5, which as a 16-bit
        // integer is -6 and stands for -5.
        Put16(p + at, static_cast<std::uint16_t>(~LoadU16(p + at, m_be)), m_be);
        return true;
      }
      default:
        return false;
    }
  }

  // Sample k given the value x: false when the format cannot hold x
  // exactly (the block may then hold anything at k).
  bool Encode(std::size_t k, float x) {
    unsigned char* p = Data();
    if (m_format == kFloat32) {
      Put32(p + 4 * k, std::bit_cast<std::uint32_t>(x), m_be);
      return true;
    }
    if (m_format == kFloat64) {
      Put64(p + 8 * k, std::bit_cast<std::uint64_t>(static_cast<double>(x)), m_be);
      return true;
    }
    // The integer formats store x divided by the scale, so a scale of zero can give no stored
    // value.
    if (m_scale == 0.0f) return false;
    const double q = std::nearbyint(double(x) / double(m_scale));
    if (m_format == kInt16) {
      // Written as a negated <= so that NaN is turned away too, before a cast that would be
      // undefined for it.
      if (!(std::fabs(q) <= 32767.0)) return false;
      Put16(p + 2 * k, static_cast<std::uint16_t>(static_cast<std::int16_t>(q)), m_be);
    } else if (m_format == kInt32) {
      if (!(std::fabs(q) <= 2147483647.0)) return false;
      Put32(p + 4 * k, static_cast<std::uint32_t>(static_cast<std::int32_t>(q)), m_be);
    } else if (m_format == kPacked20) {
      if (!EncodePacked(k, q)) return false;
    } else {
      return false;
    }
    // The stored number is read back, since rounding may have moved it: with a scale of 0.5, 3.3
    // is stored as 7, reads as 3.5 and is refused.
    return Value(k) == x;
  }

 private:
  unsigned char* Data() { return reinterpret_cast<unsigned char*>(m_bytes.data()); }
  const unsigned char* Data() const { return reinterpret_cast<const unsigned char*>(m_bytes.data()); }

  // The 20-bit value q: the smallest exponent whose mantissa holds it.
  bool EncodePacked(std::size_t k, double q) {
    if (!(std::fabs(q) <= 32768.0 * 32768.0)) return false;
    const auto v = static_cast<std::int64_t>(q);
    for (unsigned e = 0; e < 16; ++e) {
      const std::int64_t unit = std::int64_t(1) << e;
      // Larger exponents only drop more low bits, so a remainder here ends the search. 40001 is
      // too large for exponent 0 and odd at exponent 1, so it cannot be held.
      if (v % unit != 0) return false;
      // Negative mantissas are one's complement, one below the two's complement number: -5 is
      // stored as -6. For 40000, exponent 0 overflows and exponent 1 gives 20000.
      const std::int64_t m = v >= 0 ? v / unit : v / unit - 1;
      if (m > 32767 || m < -32768) continue;
      unsigned char* p = Data() + 10 * (k / 4);
      const unsigned shift = 4 * static_cast<unsigned>(k % 4);
      // Replaces only this sample's four bits; the other three samples of the group keep their
      // exponents.
      const unsigned exponents = (LoadU16(p, m_be) & ~(0xFu << shift)) | (e << shift);
      Put16(p, static_cast<std::uint16_t>(exponents), m_be);
      Put16(p + 2 + 2 * (k % 4), static_cast<std::uint16_t>(static_cast<std::int16_t>(m)), m_be);
      return true;
    }
    return false;
  }

  std::string& m_bytes;
  int m_format;
  bool m_be;
  float m_scale;
};

CPatchedSamples Refused(const std::string& reason) {
  CPatchedSamples r;
  r.refused = true;
  r.reason = reason;
  return r;
}

// Every sample memory holds, as 32-bit floats in the file's byte order.
CPatchedSamples AsFloats(const float* row, int count, bool be) {
  CPatchedSamples r;
  r.format = kFloat32;
  r.samples = static_cast<std::uint64_t>(count);
  // Tells the caller that the trace's format is no longer the file's.
  r.becameFloat = true;
  r.bytes = FloatSamples(row, count, be);
  return r;
}

}  // namespace seg2_sample_patch_detail

namespace seg2 {

std::string FloatSamples(const float* row, int count, bool be) {
  // A negative count gives an empty string.
  std::string bytes(4 * static_cast<std::size_t>(std::max(count, 0)), '\0');
  for (int k = 0; k < count; ++k)
    seg2_sample_patch_detail::Put32(reinterpret_cast<unsigned char*>(bytes.data()) + 4 * k,
                                    std::bit_cast<std::uint32_t>(row[k]), be);
  return bytes;
}

const char* FormatName(int format) {
  switch (format) {
    case kInt16:
      return "16-bit integers";
    case kInt32:
      return "32-bit integers";
    case kPacked20:
      return "20-bit packed samples";
    case kFloat32:
      return "32-bit floats";
    case kFloat64:
      return "64-bit floats";
    default:
      return "samples of an unknown format";
  }
}

// count is the samples memory has now, held the number it had from the file. The cheapest exact
// result is tried first: unchanged, then reversed, then sample by sample, then floats.
CPatchedSamples PatchSamples(const CTraceData& file, const float* row, int count, int held) {
  using namespace seg2_sample_patch_detail;
  count = std::max(count, 0);
  held = std::max(held, 0);
  const std::uint64_t total = file.samples;
  // The block whole (a cut 20-bit block with its missing bytes as zero).
  std::string bytes(reinterpret_cast<const char*>(file.bytes), file.size);
  bytes.resize(std::max<std::size_t>(bytes.size(), BytesForSamples(file.format, total)), '\0');
  CBlock block(bytes, file.format, file.bigEndian, file.scale);
  // The old values are decoded up front, because the block is overwritten while they are still
  // needed for comparison.
  std::vector<float> was(static_cast<std::size_t>(total));
  for (std::uint64_t k = 0; k < total; ++k) was[k] = block.Value(k);

  // Memory against the file: the same samples, or all of them reversed.
  const std::size_t compared = static_cast<std::size_t>(std::min<std::uint64_t>(count, total));
  // A NaN equals neither value, so one NaN among the compared samples clears both flags.
  bool same = true, opposite = true;
  for (std::size_t k = 0; k < compared; ++k) {
    if (row[k] != was[k]) same = false;
    if (row[k] != -was[k]) opposite = false;
  }
  // The file's trace goes on past what was read into memory.
  const bool beyond = total > static_cast<std::uint64_t>(held);
  CPatchedSamples r;
  r.format = file.format;
  r.samples = total;
  // The bytes stay empty here; r.same is what tells the caller that there is nothing to write.
  if (count == held && same) {
    r.same = true;
    return r;
  }
  if (count == held && opposite) {
    bool exact = true;
    // Runs over the file's whole trace, not just the part in memory: with 2000 of 5000 samples
    // read, a reversal still reaches all 5000. Zeros are passed over and keep their words.
    for (std::uint64_t k = 0; k < total && exact; ++k)
      if (was[k] != 0.0f) exact = block.Negate(static_cast<std::size_t>(k));
    if (exact) {
      r.bytes = std::move(bytes);
      return r;
    }
    // Negate may have stopped half way, with earlier samples already reversed, so the block is
    // copied afresh from the file.
    bytes.assign(reinterpret_cast<const char*>(file.bytes), file.size);
    bytes.resize(std::max<std::size_t>(bytes.size(), BytesForSamples(file.format, total)), '\0');
  }
  if (beyond)
    return Refused(platform::Format(
        Tr("it holds %llu samples and only the first %d were read (Option, Dimension size): its changed samples "
           "cannot be written without cutting or mixing it",
           "%llu サンプルのうち先頭の %d しか読んでいないため (オプション, 配列サイズ)、変更したサンプルを書くと"
           "トレースが切れるか混ざります"),
        static_cast<unsigned long long>(total), held));
  // Sample by sample in the trace's own words where they are exact.
  bytes.resize(BytesForSamples(file.format, static_cast<std::uint64_t>(count)), '\0');
  r.samples = static_cast<std::uint64_t>(count);
  // The block now has room for count samples: a shortened trace has lost its tail, and a
  // lengthened one ends in zero bytes until Encode fills them.
  for (int k = 0; k < count; ++k) {
    const std::size_t i = static_cast<std::size_t>(k);
    // Unchanged samples keep their original words, even where Encode would choose others. Samples
    // past the file's end have no old value and go straight to Encode.
    if (i < total && row[k] == was[i]) continue;
    if (i < total && row[k] == -was[i] && block.Negate(i)) continue;
    // The trace has a single format, so one sample that does not fit turns all of them into
    // floats, and the patches made so far are dropped.
    if (!block.Encode(i, row[k])) return AsFloats(row, count, file.bigEndian);
  }
  r.bytes = std::move(bytes);
  return r;
}

}  // namespace seg2
