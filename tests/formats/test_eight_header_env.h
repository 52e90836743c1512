/*
 * Builds the raw input and the surrounding state that tests of the format readers work on. The
 * byte helpers append to a string, and EightHeaderBytes uses them to turn a list of Record into a
 * file image, including images whose stated sample count is wrong. StoreTest sets the global trace
 * limits and data folder, hands out marked buffers and puts the globals back afterwards.
 * ExchangeViewTest opens a view instead, and its Snapshot values let a test compare the traces
 * before and after a command.
 */
#pragma once
// Fixtures of the exchange-format tests (8-header, SEG-Y/SU, text):
//  - StoreTest: a temporary home and rows/headers of a small capacity, all
//    filled with a mark, for the readers called directly;
//  - ExchangeViewTest: the document and the view with the scripted user,
//    for the File commands.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/document.h"
#include "core/globals.h"
#include "core/settings_section.h"
#include "app/view.h"
#include "app/view_state.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "formats/seg2/seg2_file.h"
#include "picking/pick_data_set.h"
#include "support/scripted_ui.h"
#include "support/temp_home.h"
#include "support/view_harness.h"

namespace exchtest {

inline constexpr float kMark = 42.0f;

// Bytes of an 8-header trace record and its samples, laid out by hand.
inline void PutWord(std::string& b, std::uint32_t w) {
  // Lowest byte first whatever the host's byte order: 0x01020304 is stored as 04 03 02 01.
  for (int k = 0; k < 4; ++k) b.push_back(static_cast<char>((w >> (8 * k)) & 0xFF));
}
inline void PutFloat(std::string& b, float v) {
  std::uint32_t w;
  // Copies the bits, not the value: 42.0f becomes the word 0x42280000.
  std::memcpy(&w, &v, 4);
  PutWord(b, w);
}
struct Record {
  int channel = 1, receiver = 0, source = 0, gain = 1, component = 1;
  float delay = 0.0f, sampling = 250.0f;
  std::vector<float> samples;
  // Set it apart from samples.size() to get a record whose header disagrees with the data that
  // follows.
  std::optional<int> declared;  // stored sample count (none: the number of samples)
  bool intTimes = false;  // oldest layout
};
inline std::string EightHeaderBytes(const std::vector<Record>& records) {
  std::string b;
  for (const Record& r : records) {
    PutWord(b, r.channel);
    PutWord(b, r.receiver);
    PutWord(b, r.source);
    PutWord(b, r.gain);
    PutWord(b, r.component);
    if (r.intTimes) {
      // Goes through a signed integer because converting a negative float straight to unsigned is
      // undefined; fractions are cut, so 0.5 is stored as 0.
      PutWord(b, static_cast<std::uint32_t>(static_cast<std::int32_t>(r.delay)));
      PutWord(b, static_cast<std::uint32_t>(static_cast<std::int32_t>(r.sampling)));
    } else {
      PutFloat(b, r.delay);
      PutFloat(b, r.sampling);
    }
    PutWord(b, static_cast<std::uint32_t>(r.declared.value_or(static_cast<int>(r.samples.size()))));
    for (float v : r.samples) PutFloat(b, v);
  }
  return b;
}
inline std::vector<float> Ramp(int n, float scale = 1.0f, float offset = 0.0f) {
  std::vector<float> v(static_cast<std::size_t>(n));
  // Scattered but repeatable values from -50 to 50 before scaling: k = 0, 1, 2, 3 give -50, -13,
  // 24, -40. The pattern repeats after 101 samples.
  for (int k = 0; k < n; ++k) v[k] = offset + scale * static_cast<float>((k * 37) % 101 - 50);
  return v;
}

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The limits must be saved before Capacity overwrites them, since TearDown restores from these
    // copies.
    savedTraces = g_TraceStore.nMaxTraces;
    savedSamples = g_TraceStore.nMaxSamples;
    savedFolder = g_csDataFolder;
    g_csDataFolder = home.Home();
    Capacity(8, 4096);
  }
  void TearDown() override {
    g_TraceStore.nMaxTraces = savedTraces;
    g_TraceStore.nMaxSamples = savedSamples;
    g_csDataFolder = savedFolder;
  }
  // May be called again within a test: it refills everything with the marks and rebuilds rows,
  // whose pointers lead into data and would dangle if data were resized alone.
  void Capacity(int traces, int samples) {
    g_TraceStore.nMaxTraces = traces;
    g_TraceStore.nMaxSamples = samples;
    data.assign(traces, std::vector<float>(samples, kMark));
    rows.clear();
    for (auto& r : data) rows.push_back(r.data());
    headers.assign(traces, CHeader());
    for (auto& h : headers) h.i_samples = -7;
  }
  // Looks at the samples and at i_samples only, so a change to another header field goes
  // unnoticed.
  bool Untouched() const {
    for (const auto& r : data)
      for (float v : r)
        if (v != kMark) return false;
    for (const auto& h : headers)
      if (h.i_samples != -7) return false;
    return true;
  }
  std::string File(const std::string& name) const { return home.Path(name); }
  bool MessageShown(const std::string& part) const {
    for (const auto& m : ui().messages)
      if (m.text.find(part) != std::string::npos) return true;
    return false;
  }
  platform::ScriptedUi& ui() const { return scripted.ui; }

  testsupport::TempHome home;
  // Mutable so that the const helpers can reach the user interface through ui().
  mutable platform::ScopedScriptedUi scripted;
  int savedTraces = 0, savedSamples = 0;
  std::string savedFolder;
  std::vector<std::vector<float>> data;
  std::vector<float*> rows;
  std::vector<CHeader> headers;
};

inline constexpr int kViewMaxTraces = 128;
inline constexpr int kViewMaxSamples = 1024;

class ExchangeViewTest : public testsupport::ViewHarness {
 protected:
  void SetUp() override {
    g_bLongUnits = 0;
    g_bNanoseconds = 0;
    OpenView(kViewMaxTraces, kViewMaxSamples);
  }
  void TearDown() override { DestroyView(); }

  // Traces in memory as they are (headers and their samples).
  struct Snapshot {
    int count = 0;
    std::vector<CHeader> headers;
    std::vector<std::vector<float>> rows;
    // Indexing o.headers is in range because Take adds one header and one row per trace, so equal
    // rows mean equally many headers. A NaN sample makes a snapshot differ even from itself.
    bool operator==(const Snapshot& o) const {
      if (count != o.count || rows != o.rows) return false;
      for (std::size_t i = 0; i < headers.size(); ++i)
        if (headers[i].i_receiver != o.headers[i].i_receiver || headers[i].i_samples != o.headers[i].i_samples ||
            headers[i].f_sampling != o.headers[i].f_sampling || headers[i].i_channel != o.headers[i].i_channel)
          return false;
      return true;
    }
  };
  Snapshot Take() const {
    Snapshot s;
    s.count = Count();
    for (int i = 0; i < Count(); ++i) {
      s.headers.push_back(H(i));
      // A negative sample count gives an empty row instead of an end pointer before the start.
      s.rows.emplace_back(g_TraceStore.ppData[i], g_TraceStore.ppData[i] + std::max(H(i).i_samples, 0));
    }
    return s;
  }
};

}  // namespace exchtest
