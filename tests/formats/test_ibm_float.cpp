// IBM System/360 floats: every way of converting a run of words gives the
// float nearest to the exact value f / 2^24 x 16^(e - 64), computed here in
// long double, over the edges of the exponent range (denormals, zero,
// infinity), both zeros, both signs, both byte orders, odd lengths and
// addresses, and a few hundred thousand pseudo-random words.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "formats/segy/ibm_float.h"
#include "formats/seg2/seg2_file.h"

namespace {

// The low 24 bits are the fraction, the next 7 the power of 16 plus 64, the top bit the sign. For
// 0x42640000, f is 6553600 and e is 66, so the value is 6553600 x 2^(8 - 24) = 100.
float Reference(std::uint32_t w) {
  const long double f = static_cast<long double>(w & 0x00FFFFFFu);
  const int e = static_cast<int>((w >> 24) & 0x7F);
  const long double v = std::ldexp(f, 4 * (e - 64) - 24);  // exact in long double
  const float r = static_cast<float>(v);                   // one rounding
  // The sign is applied after rounding, which is symmetric, so nothing is lost, and negating a
  // zero keeps the minus sign of 0x80000000.
  return (w & 0x80000000u) ? -r : r;
}

std::vector<std::uint32_t> EdgeWords() {
  // 0x60FFFFFF is exactly the largest finite float, (1 - 2^-24) x 2^128, and 0x61FFFFFF is beyond
  // it.
  std::vector<std::uint32_t> words = {0x00000000u, 0x80000000u, 0x41100000u, 0xC1100000u, 0x42640000u,
                                      0x7FFFFFFFu, 0xFFFFFFFFu, 0x00000001u, 0x80000001u, 0x61FFFFFFu,
                                      0x60FFFFFFu, 0x60FFFFFEu, 0x20000004u, 0x20000005u, 0xA0000006u};
  // Several fractions have leading zero digits, which is valid in this format, so a converter must
  // not rely on a normalised fraction. With exponent 0x61, 0x0FFFFF is still finite, while
  // 0x100000 is 2^128 and becomes infinity.
  const std::uint32_t fractions[] = {0x000000u, 0x000001u, 0x000002u, 0x000003u, 0x0FFFFFu, 0x100000u, 0x7FFFFFu,
                                     0x800000u, 0x800001u, 0xFFFFFEu, 0xFFFFFFu, 0x123456u, 0x000100u, 0x00017Fu,
                                     0x000180u, 0x000181u};
  for (std::uint32_t e = 0; e < 128; ++e)
    for (std::uint32_t f : fractions)
      for (std::uint32_t s : {0u, 0x80000000u}) words.push_back(s | (e << 24) | f);
  return words;
}

std::vector<std::uint32_t> RandomWords(std::size_t n) {
  std::vector<std::uint32_t> words(n);
  // The fixed seed makes a failure repeatable, and a shorter run is the beginning of a longer one.
  // It must not be 0, because these shifts would then yield only zeros.
  std::uint64_t x = 0x9E3779B97F4A7C15ull;
  for (auto& w : words) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    w = static_cast<std::uint32_t>(x >> 16);
  }
  return words;
}

// The words as bytes of the given order, behind `skew` bytes of padding.
std::vector<unsigned char> Bytes(const std::vector<std::uint32_t>& words, bool bigEndian, int skew) {
  std::vector<unsigned char> b(skew + 4 * words.size());
  for (std::size_t i = 0; i < words.size(); ++i)
    for (int k = 0; k < 4; ++k)
      b[skew + 4 * i + k] = static_cast<unsigned char>(words[i] >> (8 * (bigEndian ? 3 - k : k)));
  return b;
}

void ExpectAllMatch(const std::vector<std::uint32_t>& words) {
  for (auto kernel : {segy::IbmKernel::kOneByOne, segy::IbmKernel::kFour, segy::IbmKernel::kEight}) {
    for (bool big : {true, false}) {
      // A skew of 1 or 3 moves the words off their 4-byte alignment, so a kernel that needs
      // aligned input would fail here.
      for (int skew : {0, 1, 3}) {
        const std::vector<unsigned char> bytes = Bytes(words, big, skew);
        // One float more than needed, preset to 7, shows whether a kernel writes beyond the last
        // word.
        std::vector<float> out(words.size() + 1, 7.0f);
        if (!segy::IbmWordsToFloatsWith(kernel, bytes.data() + skew, out.data(), static_cast<int>(words.size()), big))
          continue;  // this processor lacks the kernel
        int wrong = 0;
        for (std::size_t i = 0; i < words.size(); ++i) {
          // Compared as bits because -0.0 == 0.0 holds for floats and would hide a lost sign.
          const std::uint32_t want = std::bit_cast<std::uint32_t>(Reference(words[i]));
          const std::uint32_t got = std::bit_cast<std::uint32_t>(out[i]);
          // The count rises only on a mismatch, and just the first five are printed, so a broken
          // kernel does not flood the log.
          if (want != got && ++wrong <= 5)
            ADD_FAILURE() << "kernel " << static_cast<int>(kernel) << " big " << big << " word " << std::hex
                          << words[i] << ": " << got << " instead of " << want;
        }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(out[words.size()], 7.0f) << "wrote past the end";
      }
    }
  }
}

// Checks the yardstick itself against values worked out by hand; the other IBM tests are only as
// good as Reference.
TEST(IbmFloat, ReferenceAgreesWithKnownValues) {
  EXPECT_EQ(Reference(0x41100000u), 1.0f);
  EXPECT_EQ(Reference(0xC2640000u), -100.0f);
  EXPECT_EQ(Reference(0x7FFFFFFFu), std::numeric_limits<float>::infinity());
  EXPECT_TRUE(std::signbit(Reference(0x80000000u)));
  EXPECT_EQ(Reference(0x00000001u), 0.0f);
  // Exponent 32 scales the fraction by 16^-32 x 2^-24 = 2^-152; the
  // smallest float denormal is 2^-149.
  EXPECT_EQ(Reference((32u << 24) | 4u), 0.0f);        // 2^-150, a tie: rounds to the even zero
  // 5 x 2^-152 is 1.25 x 2^-150, just over half of the smallest denormal, so it rounds up.
  EXPECT_EQ(Reference((32u << 24) | 5u), 0x1p-149f);   // above the tie
  EXPECT_EQ(Reference((32u << 24) | 8u), 0x1p-149f);   // exactly the smallest denormal
  EXPECT_EQ(Reference((32u << 24) | 12u), 0x1p-148f);  // 3 x 2^-150, a tie: rounds to even
}

TEST(IbmFloat, EdgeWordsConvertLikeTheExactFormula) { ExpectAllMatch(EdgeWords()); }

// 300001 leaves one word over after groups of four or eight.
TEST(IbmFloat, RandomWordsConvertLikeTheExactFormula) { ExpectAllMatch(RandomWords(300001)); }

TEST(IbmFloat, EveryLengthAroundTheVectorWidthIsConvertedExactly) {
  const std::vector<std::uint32_t> words = RandomWords(40);
  // Lengths 0 to 40 cover all remainders of a group of eight behind zero to four full groups.
  // Length 0 must write nothing, which the extra float shows.
  for (int n = 0; n <= 40; ++n) ExpectAllMatch(std::vector<std::uint32_t>(words.begin(), words.begin() + n));
}

TEST(IbmFloat, SegySampleDecodingUsesTheSameConversion) {
  const std::vector<std::uint32_t> words = EdgeWords();
  for (bool big : {true, false}) {
    const std::vector<unsigned char> bytes = Bytes(words, big, 0);
    CSeg2File::CSegyLayout layout;
    // Format code 1 with decoding 0 selects the IBM conversion, so the result must equal Reference
    // bit for bit in both byte orders.
    layout.i_format_code = 1;
    layout.i_decoding = 0;
    layout.b_little_endian = big ? 0 : 1;
    std::vector<float> out(words.size());
    CSeg2File::DecodeSegySamples(bytes.data(), out.data(), static_cast<int>(words.size()), layout);
    for (std::size_t i = 0; i < words.size(); ++i)
      ASSERT_EQ(std::bit_cast<std::uint32_t>(out[i]), std::bit_cast<std::uint32_t>(Reference(words[i]))) << i;
  }
}

TEST(IbmFloat, IeeeWordsOfEitherOrderKeepTheirBits) {
  const std::vector<std::uint32_t> words = RandomWords(1027);
  for (bool big : {true, false}) {
    const std::vector<unsigned char> bytes = Bytes(words, big, 0);
    CSeg2File::CSegyLayout layout;
    layout.i_format_code = 5;
    layout.i_decoding = 1;
    layout.b_little_endian = big ? 0 : 1;
    std::vector<float> out(words.size());
    CSeg2File::DecodeSegySamples(bytes.data(), out.data(), static_cast<int>(words.size()), layout);
    // Random words include NaN patterns, and a NaN is unequal even to itself, so the bits are
    // compared. The decoder may only reorder bytes here.
    for (std::size_t i = 0; i < words.size(); ++i) ASSERT_EQ(std::bit_cast<std::uint32_t>(out[i]), words[i]) << i;
    // Code 2 takes the same bytes as signed 32-bit integers. Large ones do not fit a float's
    // 24-bit precision, so the expected value is the rounded cast.
    layout.i_format_code = 2;
    CSeg2File::DecodeSegySamples(bytes.data(), out.data(), static_cast<int>(words.size()), layout);
    for (std::size_t i = 0; i < words.size(); ++i)
      ASSERT_EQ(out[i], static_cast<float>(static_cast<std::int32_t>(words[i]))) << i;
  }
}

}  // namespace
