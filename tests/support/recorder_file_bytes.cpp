/*
 * Builds SEG-2 and 8-header files as byte strings and takes SEG-2 files apart again. The Put and
 * Get helpers set the byte order by shifts, so the host's own order does not matter. Samples works
 * out each value from its trace and sample numbers, so the same arguments give the same bytes.
 * Seg2FileBytes reserves room for the trace pointers and fills each in once its trace's place is
 * known; SplitSeg2File follows those pointers back.
 */
#include "support/recorder_file_bytes.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>

namespace recorder_file_bytes_detail {

void Put16(std::string& out, unsigned v, bool be) {
  const char a = static_cast<char>(v & 0xFF), b = static_cast<char>((v >> 8) & 0xFF);
  out.push_back(be ? b : a);
  out.push_back(be ? a : b);
}
// The order decides which half goes first as well as the bytes within it: 0x11223344 becomes 11 22
// 33 44 big-endian and 44 33 22 11 otherwise.
void Put32(std::string& out, std::uint32_t v, bool be) {
  Put16(out, be ? v >> 16 : v & 0xFFFF, be);
  Put16(out, be ? v & 0xFFFF : v >> 16, be);
}
void Put64(std::string& out, std::uint64_t v, bool be) {
  Put32(out, static_cast<std::uint32_t>(be ? v >> 32 : v), be);
  Put32(out, static_cast<std::uint32_t>(be ? v : v >> 32), be);
}
// The caller must see to it that two bytes exist at `at`. Reading them as unsigned char keeps
// values from 0x80 up from being sign-extended.
unsigned Get16(const std::string& b, std::size_t at, bool be) {
  const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
  return be ? (unsigned(p[0]) << 8) | p[1] : unsigned(p[0]) | (unsigned(p[1]) << 8);
}
std::uint32_t Get32(const std::string& b, std::size_t at, bool be) {
  const std::uint32_t x = Get16(b, at, be), y = Get16(b, at + 2, be);
  return be ? (x << 16) | y : (y << 16) | x;
}

// The samples of trace c in the format, reversed or not.
std::string Samples(int format, bool be, int c, int n, bool reversed) {
  std::string out;
  for (int k = 0; k < n; ++k) {
    // Every seventh sample is zero and must keep its bytes in a reversed trace. The float formats
    // therefore skip the negation, as -0.0 has a different bit pattern, and format 3 skips the
    // complement, as ~0 is -1.
    const bool zero = k % 7 == 0;
    switch (format) {
      case 1: {
        // Stays within -10000 to 9999, so either sign fits 16 bits.
        std::int32_t q = zero ? 0 : (c * 1013 + k * 37) % 20000 - 10000;
        Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(reversed ? -q : q)), be);
        break;
      }
      // Odd samples are negative: sample 1 of trace 0 is -(17777220 + 7919) = -17785139.
      case 2: {
        // Integers past 2^24: more than a float's 24 bits.
        std::int32_t q = zero ? 0 : (17777220 + c * 1000003 + k * 7919) * (k % 2 ? -1 : 1);
        Put32(out, static_cast<std::uint32_t>(reversed ? -q : q), be);
        break;
      }
      case 3: {
        // Groups of four: the exponents' word, then four mantissas (one's
        // complement: the opposite of a mantissa is every bit turned).
        if (k % 4 == 0) {
          unsigned exponents = 0;
          // Each exponent takes four bits, the group's first sample lowest: trace 0 has exponents
          // 0, 1, 2, 3, which pack to 0x3210.
          for (int j = 0; j < 4; ++j) exponents |= static_cast<unsigned>((c + k + j) % 4) << (4 * j);
          Put16(out, exponents, be);
        }
        std::int16_t m = zero ? 0 : static_cast<std::int16_t>((c * 311 + k * 97) % 60000 - 30000);
        // ~m equals -m - 1, so it fits 16 bits for any m: -30000 becomes 29999.
        if (reversed && !zero) m = static_cast<std::int16_t>(~m);
        Put16(out, static_cast<std::uint16_t>(m), be);
        break;
      }
      case 4: {
        float x = zero ? 0.0f : 0.001f * static_cast<float>(c * 1000 + k * 37 - 500);
        if (reversed && !zero) x = -x;
        Put32(out, std::bit_cast<std::uint32_t>(x), be);
        break;
      }
      default: {
        double d = zero ? 0.0 : -2.19931e-05 * (1 + c) + k * 1.234567890123e-7;
        if (reversed && !zero) d = -d;
        Put64(out, std::bit_cast<std::uint64_t>(d), be);
        break;
      }
    }
  }
  return out;
}

}  // namespace recorder_file_bytes_detail

namespace testsupport {

void AppendSeg2Strings(std::string& out, const std::vector<std::string>& strings, bool be) {
  using recorder_file_bytes_detail::Put16;
  // The padding is counted from here, so the sub-block's own length is a multiple of four wherever
  // it begins in `out`.
  const std::size_t start = out.size();
  for (const std::string& s : strings) {
    // The 3 extra bytes are the length word itself and the closing zero: "STACK 3" has 7
    // characters and gets length 10.
    Put16(out, static_cast<unsigned>(s.size() + 3), be);
    out += s;
    out.push_back('\0');
  }
  Put16(out, 0, be);
  while ((out.size() - start) % 4) out.push_back('\0');
}

std::string Seg2FileBytes(const Seg2FileMaking& f, const std::vector<int>& reversed) {
  using namespace recorder_file_bytes_detail;
  const bool be = f.bigEndian;
  std::string out;
  Put16(out, 0x3A55, be);
  Put16(out, 1, be);
  // Four bytes per trace and 16 to spare: 4 traces give a block of 32 bytes, so the file strings
  // begin at offset 64.
  const unsigned pointerBlock = 4 * f.traces + 16;
  Put16(out, pointerBlock, be);
  Put16(out, static_cast<unsigned>(f.traces), be);
  out.resize(32, '\0');
  const std::size_t pointersAt = out.size();
  out.resize(pointersAt + pointerBlock, '\0');
  AppendSeg2Strings(out,
             f.fileStrings.empty()
                 ? std::vector<std::string>{"ACQUISITION_DATE 14/MAR/2023", "ACQUISITION_TIME 10:21:07",
                                            "COMPANY Eastfield Geophysics", "INSTRUMENT TERRAMON 48 SN 0413",
                                            "NOTE\nLINE A3 WEST\nSHOT POINT 101"}
                 : f.fileStrings,
             be);
  for (int c = 0; c < f.traces; ++c) {
    const std::string samples =
        Samples(f.format, be, c, f.samples, std::find(reversed.begin(), reversed.end(), c) != reversed.end());
    std::string block;
    Put16(block, 0x4422, be);
    // Holds the place of the descriptor's size, which is known only once the strings, the extra
    // space and the padding are in.
    Put16(block, 0, be);
    Put32(block, static_cast<std::uint32_t>(samples.size()), be);
    Put32(block, static_cast<std::uint32_t>(f.samples), be);
    block.push_back(static_cast<char>(f.format));
    block.resize(32, '\0');
    char receiver[40];
    std::snprintf(receiver, sizeof receiver, "RECEIVER_LOCATION %.1f", 2.0 * c);
    AppendSeg2Strings(block,
               {"CHANNEL_NUMBER " + std::to_string(c + 1), "DELAY 0.000", std::string("DESCALING_FACTOR ") + f.descaling,
                receiver, "SAMPLE_INTERVAL 0.000500", "SOURCE_LOCATION -1.0", "STACK 3",
                "NOTE\nGEOPHONE GS-20DX\nSERIAL " + std::to_string(700 + c)},
               be);
    // These zeros come after the strings' closing zero word, so reading the strings stops before
    // them, yet they count in the descriptor's size.
    block.append(f.descriptorSpace, '\0');
    while (block.size() % 4) block.push_back('\0');
    const unsigned size = static_cast<unsigned>(block.size());
    std::string word;
    Put16(word, size, be);
    block.replace(2, 2, word);
    std::string pointer;
    // out.size() is where this trace is about to begin, so the pointer has to be taken before the
    // block is appended.
    Put32(pointer, static_cast<std::uint32_t>(out.size()), be);
    out.replace(pointersAt + 4 * c, 4, pointer);
    out += block + samples;
  }
  out.append(f.trailing, '\xEE');
  return out;
}

// `b` must be a whole, well-formed SEG-2 file, because the offsets and sizes read from it are used
// as they stand.
Seg2FileParts SplitSeg2File(const std::string& b) {
  using namespace recorder_file_bytes_detail;
  Seg2FileParts parts;
  // Read low byte first, a big-endian file's opening bytes 3A 55 give 0x553A; any value but 0x3A55
  // is taken as big-endian.
  const bool be = Get16(b, 0, false) != 0x3A55;
  parts.bigEndian = be;
  const unsigned n = Get16(b, 6, be);
  std::size_t first = b.size(), end = 0;
  // The pointers may stand in any order, so the head ends at the lowest of them.
  for (unsigned c = 0; c < n; ++c) first = std::min<std::size_t>(first, Get32(b, 32 + 4 * c, be));
  parts.head = b.substr(0, first);
  for (unsigned c = 0; c < n; ++c) {
    const std::size_t at = Get32(b, 32 + 4 * c, be);
    const unsigned size = Get16(b, at + 2, be);
    const std::size_t bytes = Get32(b, at + 4, be);
    parts.descriptors.push_back(b.substr(at, size));
    parts.data.push_back(b.substr(at + size, bytes));
    std::vector<std::string> strings;
    for (std::size_t s = at + 32; s + 2 <= at + size;) {
      const unsigned length = Get16(b, s, be);
      // A length under 3 cannot hold its own word and a closing zero; the list's final zero word
      // ends the loop here.
      if (length < 3) break;
      std::string text = b.substr(s + 2, length - 2);
      strings.push_back(text.substr(0, text.find('\0')));
      s += length;
    }
    parts.strings.push_back(strings);
    end = std::max(end, at + size + bytes);
  }
  // substr throws when its start lies past the end, so the start is held to the file's size.
  parts.tail = b.substr(std::min(end, b.size()));
  return parts;
}

std::string EightHeaderFileBytes(const EightHeaderFileMaking& f, const std::vector<int>& reversed) {
  using namespace recorder_file_bytes_detail;
  std::string out;
  for (int c = 0; c < f.traces; ++c) {
    const std::int32_t words[5] = {c + 1, 100 * c, -100, 24, 1};
    for (std::int32_t w : words) Put32(out, static_cast<std::uint32_t>(w), false);
    Put32(out, std::bit_cast<std::uint32_t>(f.delayUs), false);
    Put32(out, std::bit_cast<std::uint32_t>(f.samplingUs), false);
    Put32(out, static_cast<std::uint32_t>(f.samples), false);
    // Format 4 makes each sample 4 bytes, after eight header words of 4: a record of 32 samples
    // takes 32 + 128 = 160 bytes.
    out += Samples(4, false, c, f.samples, std::find(reversed.begin(), reversed.end(), c) != reversed.end());
  }
  out.append(f.trailing, '\xEE');
  return out;
}

}  // namespace testsupport
