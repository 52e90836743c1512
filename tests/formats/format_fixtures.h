#pragma once
// Byte layouts of small instrument files, built the way the recorders write
// them: the tests read them back, and the fuzz targets start from them as
// seeds. Nothing here depends on the test framework.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace fixtures {

// Overwrites the bytes at `at` with the text (the bytes must be there).
inline void PutAt(std::string& b, std::size_t at, const std::string& text) { b.replace(at, text.size(), text); }
inline void PutLE16At(std::string& b, std::size_t at, int v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

// GSSI radar (.dzt): a 1024-byte header, then `scans` scans of 8- or 16-bit
// samples; `extraBytes` bytes of a scan that is not complete.
inline std::string DztFile(int samples, int bits, float scansPerMetre, int scans, int extraBytes = 0) {
  std::string b(1024, '\0');
  PutLE16At(b, 4, samples);
  PutLE16At(b, 6, bits);
  float perSecond = 64.0f;
  std::memcpy(&b[10], &perSecond, 4);
  std::memcpy(&b[14], &scansPerMetre, 4);
  for (int s = 0; s < scans; ++s)
    for (int k = 0; k < samples; ++k) {
      if (bits == 8) {
        b += static_cast<char>(128 + (k % 50) - s);
      } else {
        std::string w(2, '\0');
        PutLE16At(w, 0, 32768 + k - s);
        b += w;
      }
    }
  return b + std::string(static_cast<std::size_t>(extraBytes), '\x01');
}

// Hioki memory recorders.
inline void PutBE16(std::string& b, int v) {
  b.push_back(static_cast<char>((v >> 8) & 0xFF));
  b.push_back(static_cast<char>(v & 0xFF));
}
inline void PutLE16(std::string& b, int v) {
  b.push_back(static_cast<char>(v & 0xFF));
  b.push_back(static_cast<char>((v >> 8) & 0xFF));
}

// 8840: two recorded channels (100 mV and 2 V), codes per channel.
inline std::string File8840(const std::vector<std::vector<int>>& codes) {
  std::string b(2048, ' ');
  PutAt(b, 0, "HIOKI8840");
  PutAt(b, 83, "      " + std::to_string(codes[0].size()));
  PutAt(b, 93, "100");
  PutAt(b, 116, "0101000000000000");
  PutAt(b, 134 + 4, "100mV ");
  PutAt(b, 134 + 28 + 4, "  2V  ");
  for (const auto& channel : codes)
    for (int c : channel) PutBE16(b, c);
  return b;
}

inline std::string HiokiCommonHeader(int model, int blocks, int samples, const std::string& channelGroups) {
  std::string b(512, ' ');
  PutAt(b, 12, std::to_string(blocks));
  PutAt(b, 24, std::to_string(model));
  PutAt(b, 72, std::to_string(samples));
  PutAt(b, 144, "100us");
  PutAt(b, 312, "3");
  PutAt(b, 408, channelGroups);
  return b;
}

inline std::string HiokiChannelBlock(const std::string& range) {
  std::string b(512, '\0');
  PutAt(b, 47, range);
  return b;
}

// 8826 family: three channels (500 mV, 2 V, no range), interleaved values.
inline std::string File8826(int model, int headerBlocks, const std::vector<std::vector<int>>& values, std::size_t extra = 0) {
  std::string b = HiokiCommonHeader(model, headerBlocks, static_cast<int>(values[0].size()), "31");
  b += HiokiChannelBlock("500mV\n") + HiokiChannelBlock(" 2V") + HiokiChannelBlock("0");
  b += std::string(extra, 'x');
  for (std::size_t j = 0; j < values[0].size(); ++j)
    for (const auto& channel : values) PutBE16(b, channel[j] & 0xFFFF);
  return b;
}

// 8860 family: two channels (100 mV, no range), the samples ending 6 bytes
// before the end.
inline std::string File8860(int samples, int (*value)(int, int)) {
  std::string b = HiokiCommonHeader(8860, 4, samples, "3");
  b += std::string(512, 'M') + HiokiChannelBlock("100mV") + HiokiChannelBlock("0");
  std::string chunk(1024, '\0');
  PutAt(chunk, 0, "LWBBWINF");
  PutAt(chunk, 464, "CH1-----");
  b += chunk;
  for (int j = 0; j < samples; ++j)
    for (int k = 0; k < 2; ++k) PutLE16(b, value(k, j));
  return b + "ENDEND";
}

// .mtd: a 512-byte text header, then block groups of 128 samples a channel.
// A .mtd file of n channels; channel c's sample k is value(c, k). `groups`
// complete block groups, then `tailBytes` bytes of one more.
inline std::string MtdFile(int n, const std::string& samplesField, const std::string& rateField, int groups,
                    std::int32_t (*value)(int, int), std::size_t tailBytes = 0) {
  std::string b(512, ' ');
  char field[8];
  std::snprintf(field, sizeof field, "%2d", n);
  PutAt(b, 28, field);
  PutAt(b, 33, samplesField);
  PutAt(b, 67, rateField);
  std::string data;
  for (int g = 0; g <= groups; ++g)
    for (int c = 0; c < n; ++c)
      for (int k = 0; k < 128; ++k) {
        const std::int32_t v = value(c, g * 128 + k);
        for (int byte = 0; byte < 4; ++byte) data.push_back(static_cast<char>((v >> (8 * byte)) & 0xFF));
      }
  data.resize(static_cast<std::size_t>(groups) * n * 512 + tailBytes);
  return b + data;
}

// Pemry's files: a 156-byte header, then per trace 20 bytes and m floats.
inline std::string PemryFile(int n, int m, int tracesPresent) {
  std::string b(156, '\x5A');
  b[4] = static_cast<char>(n & 0xFF);
  b[5] = static_cast<char>((n >> 8) & 0xFF);
  b[6] = static_cast<char>(m & 0xFF);
  b[7] = static_cast<char>((m >> 8) & 0xFF);
  for (int i = 0; i < tracesPresent; ++i) {
    b += std::string(20, '\x7F');
    for (int j = 0; j < m; ++j) {
      const float v = i * 1000.0f + j * 0.5f;
      char w[4];
      std::memcpy(w, &v, 4);
      b.append(w, 4);
    }
  }
  return b;
}

// The laser-doppler vibrometer's text export: n channels of m samples, rows
// of sample number and one value per channel.
inline std::string LaserDopplerText(int n, int m, const std::vector<std::vector<double>>& rows,
                                    const char* interval = "0.01") {
  std::string t = "Vib " + std::to_string(n) + " " + std::to_string(m) + "\n";
  t += "a b c d e f g\n";
  for (int r = 0; r < 7; ++r) {
    t += "Row";
    for (int c = 0; c < n; ++c) t += " 1.0";
    t += "\n";
  }
  t += "Interval";
  for (int c = 0; c < n; ++c) t += std::string(" ") + interval;
  t += "\nDelay";
  for (int c = 0; c < n; ++c) t += " " + std::to_string(c * 2) + ".5";
  t += "\nFlags";
  for (int c = 0; c < n; ++c) t += " 0";
  t += "\nSamples";
  for (int c = 0; c < n; ++c) t += " " + std::to_string(m);
  t += "\n";
  for (std::size_t r = 0; r < rows.size(); ++r) {
    t += std::to_string(r + 1);
    for (double v : rows[r]) t += " " + std::to_string(v);
    t += "\n";
  }
  return t;
}

// A shuttle logging file: a 1024-byte header with the interval text at 76
// and a mark at 200, then per trace 1024 little-endian 16-bit samples.
inline std::string ShuttleFile(const std::string& interval, int traces) {
  std::string b(1024, '\0');
  PutAt(b, 76, interval);
  b[81] = '\r';
  PutAt(b, 200, "held header mark");
  for (int i = 0; i < traces; ++i)
    for (int j = 0; j < 1024; ++j) {
      const int v = (i + 1) * (j % 7 - 3);
      b += static_cast<char>(v & 0xFF);
      b += static_cast<char>((v >> 8) & 0xFF);
    }
  return b;
}

// One scan of the radar text export: n samples, interval (ms), the gain
// points, then the samples base, base + 1, ...
inline std::string GprScan(int n, double intervalMs, const std::vector<double>& gains, int base) {
  char line[128];
  std::snprintf(line, sizeof line, "%d 0.0 %f 1.5 %d\n", n, intervalMs, static_cast<int>(gains.size()));
  std::string s = line;
  for (double g : gains) {
    std::snprintf(line, sizeof line, " %f", g);
    s += line;
  }
  s += "\nword 7\n";
  for (int j = 0; j < n; ++j) s += std::to_string(base + j) + " ";
  return s + "\n";
}

}  // namespace fixtures
