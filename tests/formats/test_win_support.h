#pragma once
// WIN fixtures built byte by byte: one-second blocks of channel blocks with
// the differences written in the chosen size.
#include <cstdint>
#include <string>
#include <vector>

namespace wintest {

inline void PutBE(std::string& b, std::uint32_t v, int bytes) {
  for (int k = bytes - 1; k >= 0; --k) b.push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
}

// One channel block: channel number, size code 0..4 (or any 4-bit value,
// whose data are then written as 4-byte differences), samples of the second.
inline std::string ChannelBlock(int channel, int sizeCode, const std::vector<std::int32_t>& samples,
                                int rateField = -1) {
  std::string b;
  const int rate = rateField >= 0 ? rateField : static_cast<int>(samples.size());
  PutBE(b, (static_cast<std::uint32_t>(channel) << 16) | (static_cast<std::uint32_t>(sizeCode) << 12) |
               static_cast<std::uint32_t>(rate & 0xFFF),
        4);
  PutBE(b, static_cast<std::uint32_t>(samples.empty() ? 0 : samples[0]), 4);
  if (sizeCode == 0) {
    int pending = -1;
    for (std::size_t i = 1; i < samples.size(); ++i) {
      const int d = (samples[i] - samples[i - 1]) & 0xF;
      if (pending < 0) {
        pending = d;
      } else {
        b.push_back(static_cast<char>((pending << 4) | d));
        pending = -1;
      }
    }
    if (pending >= 0) b.push_back(static_cast<char>(pending << 4));
  } else {
    const int size = sizeCode >= 1 && sizeCode <= 4 ? sizeCode : 4;
    for (std::size_t i = 1; i < samples.size(); ++i)
      PutBE(b, static_cast<std::uint32_t>(samples[i] - samples[i - 1]), size);
  }
  return b;
}

// One second: length, BCD time 24-03-15 10:20:ss, then the channel blocks.
inline std::string Second(int second, const std::vector<std::string>& channels) {
  std::string body;
  for (const auto& c : channels) body += c;
  std::string b;
  PutBE(b, static_cast<std::uint32_t>(10 + body.size()), 4);
  const int s = second % 60;
  for (int v : {0x24, 0x03, 0x15, 0x10, 0x20, ((s / 10) << 4) | (s % 10)}) b.push_back(static_cast<char>(v));
  return b + body;
}

// A sample value of channel c at sample i that every size code can carry
// as a difference (steps of at most +-7).
inline std::int32_t Wave(int c, std::int64_t i) {
  static const int steps[8] = {3, -2, 7, -7, 1, 0, -5, 4};
  // The eight steps add up to 1: whole periods drift by one count.
  const std::int64_t periods = i / 8;
  std::int64_t v = 1000 * (c + 1) + periods;
  for (std::int64_t k = periods * 8 + 1; k <= i; ++k) v += steps[(k + c) % 8];
  return static_cast<std::int32_t>(v);
}

// A file of `seconds` seconds, `channels` channels at `rate` Hz, all blocks
// with the given size code.
inline std::string File(int seconds, int channels, int rate, int sizeCode) {
  std::string f;
  for (int s = 0; s < seconds; ++s) {
    std::vector<std::string> blocks;
    for (int c = 0; c < channels; ++c) {
      std::vector<std::int32_t> v(static_cast<std::size_t>(rate));
      for (int i = 0; i < rate; ++i) v[static_cast<std::size_t>(i)] = Wave(c, static_cast<std::int64_t>(s) * rate + i);
      blocks.push_back(ChannelBlock(0x100 + c, sizeCode, v));
    }
    f += Second(s, blocks);
  }
  return f;
}

}  // namespace wintest
