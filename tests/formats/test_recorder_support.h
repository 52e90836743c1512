#pragma once
// Fixtures of the recorder, logger, radar, import and append tests: byte
// builders of the partner maker's file layouts (written from the layout
// tables, not with the program's writers), and a view test that can load a
// known shot and tell whether the traces in memory changed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/test_view_env.h"
#include "support/temp_home.h"

namespace rectest {

inline void Put16(std::string& b, std::size_t at, int v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
inline void Put32(std::string& b, std::size_t at, std::int64_t v) {
  for (int k = 0; k < 4; ++k) b[at + k] = static_cast<char>((v >> (8 * k)) & 0xFF);
}
// Grows the bytes when the text reaches past their end (and one byte more
// for a closing character).
inline void PutText(std::string& b, std::size_t at, const std::string& text) {
  if (b.size() < at + text.size() + 1) b.resize(at + text.size() + 1, '\0');
  std::memcpy(&b[at], text.data(), text.size());
}

// A 417-series file: tag at 2, the area-B fields (each closed by a CR),
// one 32-byte block per declared trace with its gain, samples from 6144
// (16- or 32-bit, stored as given).
struct OrgFile {
  std::string tag = "001Tx417FP";
  std::string traces = "3";
  std::string samples = "4";
  std::string interval = "0.125";
  std::string delay = "+0000.000";
  std::vector<std::string> gains;  // one per block (default "10")
  int blocks = -1;                 // blocks written (default: the declared count)
  int sampleBytes = 4;
  std::vector<std::vector<std::int32_t>> data;

  std::string Bytes() const {
    std::string b(6144, '\0');
    PutText(b, 0, "04");
    PutText(b, 2, tag.substr(0, 10));
    auto field = [&](std::size_t at, std::size_t width, const std::string& t) {
      PutText(b, at, t.substr(0, width));
      b[at + width] = '\r';
    };
    field(2867, 2, traces);
    field(2870, 4, samples);
    field(2875, 5, interval);
    field(2881, 9, delay);
    const int n = blocks >= 0 ? blocks : std::atoi(traces.c_str());
    for (int i = 0; i < n && i < 100; ++i) {
      const std::string g = i < static_cast<int>(gains.size()) ? gains[i] : "10";
      PutText(b, 2928 + 32 * i + 28, g.substr(0, 2));
      b[2928 + 32 * i + 31] = '\r';
    }
    for (const auto& row : data)
      for (std::int32_t v : row) {
        std::string w(sampleBytes, '\0');
        if (sampleBytes == 2)
          Put16(w, 0, v);
        else
          Put32(w, 0, v);
        b += w;
      }
    return b;
  }
};

// Rows of n traces of m values: value(i, j) = (i + 1) * 100 + j.
inline std::vector<std::vector<std::int32_t>> RampCounts(int n, int m) {
  std::vector<std::vector<std::int32_t>> r(n, std::vector<std::int32_t>(m));
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < m; ++j) r[i][j] = (i + 1) * 100 + j;
  return r;
}

// The traces in memory, to tell whether a command changed them.
struct Memory {
  int count = 0;
  std::vector<CHeader> headers;
  std::vector<std::vector<float>> rows;
  float maxAmplitude = 0.0f;

  static Memory Take() {
    Memory m;
    m.count = parameter.i_number_of_traces;
    m.maxAmplitude = parameter.f_max_amplitude;
    for (int i = 0; i < m.count; ++i) {
      const CHeader& h = g_TraceStore.pHeaders[i];
      m.headers.push_back(h);
      m.rows.emplace_back(g_TraceStore.ppData[i], g_TraceStore.ppData[i] + std::max(h.i_samples, 0));
    }
    return m;
  }
  bool operator==(const Memory& o) const {
    if (count != o.count || rows != o.rows || headers.size() != o.headers.size()) return false;
    for (std::size_t i = 0; i < headers.size(); ++i) {
      const CHeader& a = headers[i];
      const CHeader& b = o.headers[i];
      if (a.i_channel != b.i_channel || a.i_receiver != b.i_receiver || a.i_source != b.i_source ||
          a.i_samples != b.i_samples || a.f_sampling != b.f_sampling || a.i_component != b.i_component)
        return false;
    }
    return true;
  }
};

class RecorderViewTest : public viewtest::ViewTest {
 protected:
  // Loads a 12-trace shot as new data.
  void LoadShot() {
    viewtest::Shot shot;
    shot.Write(File("shot.sg2"));
    OpenNew(File("shot.sg2"));
    ASSERT_EQ(Count(), 12);
    ui().messages.clear();
  }
  void Write(const std::string& name, const std::string& bytes) { testsupport::WriteFileBytes(File(name), bytes); }
  float MaxAbs(int i) const {
    float p = 0.0f;
    for (int j = 0; j < H(i).i_samples; ++j) p = std::max(p, std::fabs(S(i, j)));
    return p;
  }
};

}  // namespace rectest
