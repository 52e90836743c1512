#pragma once
// SEG-Y files laid out by hand for the reader tests, independent of the
// program's reader.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace segytest {

// A SEG-Y file laid out by hand, in any layout the standard allows:
// IEEE (5) or double (6) samples, or integer samples of every width;
// extended textual header records (counted, or up to an EndText stanza in
// ASCII or EBCDIC); revision 1's fixed-length flag and traces of their own
// lengths; revision 2's byte-order constant, extended counts, declared
// trace count, offset of the first trace and data trailer. Trace t: source
// X 1000 t, group X 100 t + 7, sample k = t + k / 4 (integers: 4 t + k).
struct SegySpec {
  int code = 5;
  bool little = false;
  int perGather = 1;
  int samples = 4;
  int interval = 1000;
  int traces = 3;
  int headerSamples = -1;  // sample count written in the trace headers (-1: samples)
  int revision = 0;        // 1: 0x0100 at 3501; 2: bytes 2, 0 and the byte-order constant
  int textRecords = 0;     // extended textual header records (-1: up to the EndText stanza)
  int endTextAfter = 0;    // with -1: the records before the one with the stanza
  bool ebcdicText = false;
  bool fixedLength = true;
  std::vector<int> ownSamples;  // traces of their own lengths (revision 1 on, fixedLength false)
  bool extendedCounts = false;  // revision 2: samples and interval only in the extended fields
  double extendedInterval = 0.0;
  std::int64_t declared = 0;    // revision 2: traces declared
  int trailerRecords = 0;       // revision 2: 3200-byte data trailer records
  std::uint64_t firstTraceGap = 0;  // revision 2: bytes between the headers and the first trace
  int additionalHeaders = 0;    // revision 2: maximum additional trace headers
  bool stanza = true;           // with -1: the last record holds the EndText stanza
};

inline void Put(std::string& b, std::size_t at, std::uint64_t v, int bytes, bool little) {
  for (int k = 0; k < bytes; ++k) {
    const int shift = 8 * (little ? k : bytes - 1 - k);
    b[at + k] = static_cast<char>((v >> shift) & 0xFF);
  }
}

inline int SampleBytes(int code) {
  switch (code) {
    case 3: case 11: return 2;
    case 6: case 9: case 12: return 8;
    case 7: case 15: return 3;
    case 8: case 16: return 1;
    default: return 4;
  }
}

inline float SampleValue(int t, int k) { return static_cast<float>(t) + static_cast<float>(k) / 4.0f; }

inline std::string TraceRecord(const SegySpec& s, int t, int samples) {
  const int bytes = SampleBytes(s.code);
  std::string r(240 + static_cast<std::size_t>(bytes) * samples, '\0');
  Put(r, 72, static_cast<std::uint32_t>(1000 * t), 4, s.little);
  Put(r, 80, static_cast<std::uint32_t>(100 * t + 7), 4, s.little);
  Put(r, 114, static_cast<std::uint16_t>(s.headerSamples >= 0 ? s.headerSamples : samples), 2, s.little);
  Put(r, 116, static_cast<std::uint16_t>(s.interval), 2, s.little);
  for (int k = 0; k < samples; ++k) {
    const float v = SampleValue(t, k);
    std::uint64_t w;
    if (s.code == 5) {
      std::uint32_t f;
      std::memcpy(&f, &v, 4);
      w = f;
    } else if (s.code == 6) {
      const double d = v;
      std::memcpy(&w, &d, 8);
    } else {
      w = static_cast<std::uint64_t>(static_cast<std::int64_t>(std::lround(v * 4)));
    }
    Put(r, 240 + static_cast<std::size_t>(bytes) * k, w, bytes, s.little);
  }
  return r;
}

// A 3200-byte textual record: blanks, and the EndText stanza when asked,
// in ASCII or EBCDIC.
inline std::string TextRecord(bool endText, bool ebcdic) {
  std::string text(3200, ' ');
  const std::string stanza = "((SEG: EndText))";
  if (endText) text.replace(80, stanza.size(), stanza);
  if (!ebcdic) return text;
  std::string e(text.size(), '\x40');
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    e[i] = c == '(' ? '\x4D' : c == ')' ? '\x5D' : c == ':' ? '\x7A' : c == 'S' ? '\xE2' : c == 'E' ? '\xC5'
         : c == 'G' ? '\xC7' : c == 'n' ? '\x95' : c == 'd' ? '\x84' : c == 'T' ? '\xE3' : c == 'e' ? '\x85'
         : c == 'x' ? '\xA7' : c == 't' ? '\xA3' : '\x40';
  }
  return e;
}

inline std::string SegyBytes(const SegySpec& s) {
  std::string b(3600, '\0');
  const bool little = s.little;
  Put(b, 3212, static_cast<std::uint16_t>(s.perGather), 2, little);
  Put(b, 3216, static_cast<std::uint16_t>(s.extendedCounts ? 0 : s.interval), 2, little);
  Put(b, 3220, static_cast<std::uint16_t>(s.extendedCounts ? 0 : s.samples), 2, little);
  Put(b, 3224, static_cast<std::uint16_t>(s.code), 2, little);
  if (s.revision == 1) Put(b, 3500, 0x0100, 2, little);
  if (s.revision >= 1) Put(b, 3502, s.fixedLength ? 1 : 0, 2, little);
  Put(b, 3504, static_cast<std::uint16_t>(static_cast<std::int16_t>(s.textRecords)), 2, little);
  if (s.revision >= 2) {
    Put(b, 3296, 0x01020304u, 4, little);
    b[3500] = 2;
    b[3501] = 0;
    if (s.extendedCounts) {
      Put(b, 3268, static_cast<std::uint32_t>(s.samples), 4, little);
      double interval = s.extendedInterval > 0.0 ? s.extendedInterval : s.interval;
      std::uint64_t w;
      std::memcpy(&w, &interval, 8);
      Put(b, 3272, w, 8, little);
    }
    Put(b, 3506, static_cast<std::uint32_t>(s.additionalHeaders), 4, little);
    Put(b, 3512, static_cast<std::uint64_t>(s.declared), 8, little);
    const int records = s.textRecords < 0 ? s.endTextAfter + 1 : s.textRecords;
    if (s.firstTraceGap) Put(b, 3520, 3600 + 3200 * static_cast<std::uint64_t>(records) + s.firstTraceGap, 8, little);
    Put(b, 3528, static_cast<std::uint32_t>(s.trailerRecords), 4, little);
  }
  if (s.textRecords > 0)
    for (int r = 0; r < s.textRecords; ++r) b += TextRecord(false, s.ebcdicText);
  if (s.textRecords < 0) {
    for (int r = 0; r < s.endTextAfter; ++r) b += TextRecord(false, s.ebcdicText);
    b += TextRecord(s.stanza, s.ebcdicText);
  }
  b += std::string(static_cast<std::size_t>(s.firstTraceGap), '\x55');
  for (int t = 0; t < s.traces; ++t)
    b += TraceRecord(s, t, s.ownSamples.empty() ? s.samples : s.ownSamples[static_cast<std::size_t>(t)]);
  for (int r = 0; r < s.trailerRecords; ++r) b += TextRecord(false, false);
  return b;
}

inline float Stored(const SegySpec& s, int t, int k) {
  return s.code == 5 || s.code == 6 ? SampleValue(t, k) : static_cast<float>(std::lround(SampleValue(t, k) * 4));
}

}  // namespace segytest
