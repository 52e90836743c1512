#pragma once
// Fixtures of the SEG-2 tests: a private home, a Ui that records message
// boxes, rows and headers of a small capacity filled with a mark, and a
// builder that lays out SEG-2 files byte by byte as the published standard
// describes them (independent of the program's writer).
#include <algorithm>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/header.h"
#include "core/store/trace_store.h"
#include "platform/paths.h"
#include "platform/ui.h"

namespace seg2test {

// Records message boxes and answers OK; nothing else is used by the file code.
class RecordingUi : public platform::Ui {
 public:
  int MessageBox(const std::string& text, const std::string&, unsigned) override {
    messages.push_back(text);
    return platform::IDOK;
  }
  int RunModal(platform::CDialog&) override { return platform::IDCANCEL; }
  bool ShowModeless(platform::CDialog&) override { return false; }
  void DestroyModeless(platform::CDialog&) override {}
  void RefreshDialog(platform::CDialog&) override {}
  std::optional<std::string> GetOpenFileName(const platform::FileDialogSpec&) override { return std::nullopt; }
  std::vector<std::string> GetOpenFileNames(const platform::FileDialogSpec&) override { return {}; }
  std::optional<std::string> ChooseSaveFileName(const platform::FileDialogSpec&) override { return std::nullopt; }
  std::optional<std::string> BrowseForFolder(const std::string&, const std::string&) override { return std::nullopt; }
  void PumpMessages() override {}
  std::uint32_t TickCount() override { return 0; }
  bool IsKeyDown(int) override { return false; }
  void SetTimer(void*, int, int, std::function<void()>) override {}
  void KillTimer(void*, int) override {}
  bool CreateMainWindow(platform::FrameClient&, platform::ViewClient&) override { return false; }
  void SetIdleHandler(std::function<bool(int)>) override {}
  void WatchDescriptor(int, std::function<void()>) override {}
  void UnwatchDescriptor(int) override {}
  int RunEventLoop() override { return 0; }
  void Quit(int) override {}

  std::vector<std::string> messages;
};

inline constexpr float kMark = 42.0f;

class Seg2Test : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "marlock-seg2-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("HOME", dir.c_str(), 1);
    ::setenv("MARLOCK_CONFIG_HOME", dir.c_str(), 1);
    platform::TakeFoldersFromEnvironment();
    previousUi = platform::SetUi(&ui);
    savedTraces = g_TraceStore.nMaxTraces;
    savedSamples = g_TraceStore.nMaxSamples;
    Capacity(8, 4096);
  }
  void TearDown() override {
    g_TraceStore.nMaxTraces = savedTraces;
    g_TraceStore.nMaxSamples = savedSamples;
    platform::SetUi(previousUi);
    ::setenv("HOME", savedHome.c_str(), 1);
    platform::TakeFoldersFromEnvironment();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  // The capacity the reader sees, with rows, headers and coordinates of
  // that size filled with a mark.
  void Capacity(int traces, int samples) {
    g_TraceStore.nMaxTraces = traces;
    g_TraceStore.nMaxSamples = samples;
    data.assign(traces, std::vector<float>(samples, kMark));
    rows.clear();
    for (auto& r : data) rows.push_back(r.data());
    headers.assign(traces, CHeader());
    for (auto& h : headers) h.i_samples = -7;
    xy.assign(traces, CHeaderXY());
  }
  bool Untouched() const {
    for (const auto& r : data)
      for (float v : r)
        if (v != kMark) return false;
    for (const auto& h : headers)
      if (h.i_samples != -7) return false;
    for (const auto& c : xy)
      if (c.f_latitude != kNoGeographicPosition) return false;
    return true;
  }
  std::string File(const std::string& name) const { return dir + "/" + name; }
  static void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  static std::vector<unsigned char> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  RecordingUi ui;
  platform::Ui* previousUi = nullptr;
  std::string dir, savedHome;
  int savedTraces = 0, savedSamples = 0;
  std::vector<std::vector<float>> data;
  std::vector<float*> rows;
  std::vector<CHeader> headers;
  std::vector<CHeaderXY> xy;
};

// SEG-2 revision 1 laid out by hand: file descriptor (block id 3A55,
// revision, pointer sub-block size M, N, terminators), N pointers in an
// M-byte sub-block at byte 32, the file descriptor strings at 32 + M, then
// per trace a descriptor (block id 4422, size, data size, samples, format,
// strings) and its data block.
class StandardFile {
 public:
  explicit StandardFile(bool bigEndian = false) : m_big(bigEndian) {}

  struct Trace {
    // A trace without a SAMPLE_INTERVAL string is given "SAMPLE_INTERVAL
    // 0.001" (a file without one is refused) unless intervalGiven is false.
    std::vector<std::string> strings;
    bool intervalGiven = true;
    int format = 4;
    std::uint32_t samples = 0;
    std::vector<unsigned char> data;  // in the file's byte order
  };

  void AddFileString(const std::string& s) { m_fileStrings.push_back(s); }
  Trace& AddTrace() { return m_traces.emplace_back(); }

  // Sample helpers in the file's byte order.
  void PutU16(std::vector<unsigned char>& b, std::uint16_t v) const {
    unsigned char x[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    if (m_big) std::swap(x[0], x[1]);
    b.insert(b.end(), x, x + 2);
  }
  void PutU32(std::vector<unsigned char>& b, std::uint32_t v) const {
    unsigned char x[4];
    for (int i = 0; i < 4; ++i) x[m_big ? 3 - i : i] = static_cast<unsigned char>(v >> (8 * i));
    b.insert(b.end(), x, x + 4);
  }
  void PutU64(std::vector<unsigned char>& b, std::uint64_t v) const {
    unsigned char x[8];
    for (int i = 0; i < 8; ++i) x[m_big ? 7 - i : i] = static_cast<unsigned char>(v >> (8 * i));
    b.insert(b.end(), x, x + 8);
  }
  void PutFloat(std::vector<unsigned char>& b, float f) const {
    std::uint32_t w;
    std::memcpy(&w, &f, 4);
    PutU32(b, w);
  }
  void PutDouble(std::vector<unsigned char>& b, double d) const {
    std::uint64_t w;
    std::memcpy(&w, &d, 8);
    PutU64(b, w);
  }

  // Lays the file out; pointerBlock 0 means 4 x N.
  std::vector<unsigned char> Bytes(unsigned pointerBlock = 0) const {
    const unsigned n = static_cast<unsigned>(m_traces.size());
    const unsigned m = pointerBlock ? pointerBlock : 4 * (n ? n : 1);
    std::vector<unsigned char> strings = StringBlock(m_fileStrings);
    std::vector<std::vector<unsigned char>> descriptors;
    std::vector<std::uint32_t> pointers;
    std::uint32_t at = 32 + m + static_cast<std::uint32_t>(strings.size());
    for (const Trace& t : m_traces) {
      std::vector<std::string> given = t.strings;
      const bool hasInterval = std::any_of(given.begin(), given.end(), [](const std::string& k) {
        return k.rfind("SAMPLE_INTERVAL", 0) == 0;
      });
      if (t.intervalGiven && !hasInterval) given.push_back("SAMPLE_INTERVAL 0.001");
      std::vector<unsigned char> s = StringBlock(given);
      std::vector<unsigned char> d;
      PutU16(d, 0x4422);
      PutU16(d, static_cast<std::uint16_t>(32 + s.size()));
      PutU32(d, static_cast<std::uint32_t>(t.data.size()));
      PutU32(d, t.samples);
      d.push_back(static_cast<unsigned char>(t.format));
      d.resize(32, 0);
      d.insert(d.end(), s.begin(), s.end());
      pointers.push_back(at);
      at += static_cast<std::uint32_t>(d.size() + t.data.size());
      descriptors.push_back(std::move(d));
    }
    std::vector<unsigned char> out;
    PutU16(out, 0x3A55);
    PutU16(out, 1);
    PutU16(out, static_cast<std::uint16_t>(m));
    PutU16(out, static_cast<std::uint16_t>(n));
    out.push_back(1);     // string terminator size
    out.push_back(0);     // first terminator character
    out.push_back(0);
    out.push_back(1);     // line terminator size
    out.push_back(0x0A);  // LF
    out.push_back(0);
    out.resize(32, 0);
    std::vector<unsigned char> table;
    for (std::uint32_t p : pointers) PutU32(table, p);
    table.resize(m, 0);
    out.insert(out.end(), table.begin(), table.end());
    out.insert(out.end(), strings.begin(), strings.end());
    for (std::size_t i = 0; i < m_traces.size(); ++i) {
      out.insert(out.end(), descriptors[i].begin(), descriptors[i].end());
      out.insert(out.end(), m_traces[i].data.begin(), m_traces[i].data.end());
    }
    return out;
  }

 private:
  // Strings of a sub-block: 16-bit length (counting itself, the text and
  // the terminator), text, zero; closed by a zero length; padded to 4.
  std::vector<unsigned char> StringBlock(const std::vector<std::string>& strings) const {
    std::vector<unsigned char> b;
    for (const std::string& s : strings) {
      PutU16(b, static_cast<std::uint16_t>(s.size() + 3));
      b.insert(b.end(), s.begin(), s.end());
      b.push_back(0);
    }
    b.push_back(0);
    b.push_back(0);
    while (b.size() % 4) b.push_back(0);
    return b;
  }

  bool m_big;
  std::vector<std::string> m_fileStrings;
  std::vector<Trace> m_traces;
};

}  // namespace seg2test
