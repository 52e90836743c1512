// A rewrite of a user's own file gives back everything it did not change.
// The files here are written byte by byte as other recorders write them
// (strings of their own in the file and in each trace, NOTE lines, channel
// numbers out of receiver order, integer and float samples, either byte
// order), by a writer of the test's own; each goes through every rewrite
// the program does in place ("Overwrite current file ?" on Next,
// Reverse(group files) over the files themselves) and is compared string
// by string and channel by channel with what it was. A file another
// program changed after it was read is not rewritten.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "filelist/commands/filelist_command_ids.h"
#include "filelist/dialogs/file_list_dialog.h"
#include "filelist/group/file_list.h"
#include "filelist/lists/xml_file_list.h"
#include "filelist_fixture.h"
#include "picking/picking_command_ids.h"
#include "platform/paths.h"
#include "support/recorder_file_bytes.h"
#include "support/view_harness.h"

namespace faithful_rewrite_tests {

using testsupport::ReadFileBytes;

// A recorder's file: its own file strings, and per channel (in the order
// the file holds them) the channel number, the receiver position and
// strings of its own; samples as integers of the format (or floats).
struct RecorderFile {
  const char* recorder;
  int format;  // 1 int16, 2 int32, 4 float32
  bool bigEndian;
  const char* descaling;  // the DESCALING_FACTOR string's value (integers)
  std::vector<int> channels;
  std::vector<double> receivers;  // metres
};

const std::vector<RecorderFile>& Recorders() {
  static const std::vector<RecorderFile> files = {
      {"float samples, channels in receiver order", 4, false, "1", {1, 2, 3, 4}, {0, 2, 4, 6}},
      {"32-bit integers, channels out of receiver order", 2, false, "2.5E-07", {1, 2, 3, 4}, {6, 0, 4, 2}},
      {"16-bit integers, channels numbered by the cable", 1, false, "0.001", {12, 9, 11, 10}, {4, 0, 6, 2}},
      {"big-endian floats out of order", 4, true, "1", {3, 1, 4, 2}, {4, 0, 6, 2}},
  };
  return files;
}

constexpr int kSamples = 32;

// ---- The test's own SEG-2 bytes -------------------------------------------

void Put16(std::string& out, unsigned v, bool be) {
  if (be) {
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
    out.push_back(static_cast<char>(v & 0xFF));
  } else {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
  }
}
void Put32(std::string& out, std::uint32_t v, bool be) {
  if (be) {
    Put16(out, v >> 16, be);
    Put16(out, v & 0xFFFF, be);
  } else {
    Put16(out, v & 0xFFFF, be);
    Put16(out, v >> 16, be);
  }
}
std::uint32_t Get32(const std::string& b, std::size_t at, bool be) {
  const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
  return be ? (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3]
            : std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}
unsigned Get16(const std::string& b, std::size_t at, bool be) {
  const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
  return be ? (unsigned(p[0]) << 8) | p[1] : unsigned(p[0]) | (unsigned(p[1]) << 8);
}

std::int32_t SampleOf(int channel, int j, int shot) { return (channel * 1000 + j * 37 - 500) * (shot + 1); }

std::string RecorderBytes(const RecorderFile& f, int shot) {
  const bool be = f.bigEndian;
  const int n = static_cast<int>(f.channels.size());
  std::string out;
  Put16(out, 0x3A55, be);
  Put16(out, 1, be);
  const unsigned pointerBlock = 4 * n + 16;  // room for more channels, as recorders keep
  Put16(out, pointerBlock, be);
  Put16(out, static_cast<unsigned>(n), be);
  out += std::string("\x01\x00\x00\x01\x0A\x00", 6);
  out.resize(32, '\0');
  const std::size_t pointersAt = out.size();
  out.resize(pointersAt + pointerBlock, '\0');
  testsupport::AppendSeg2Strings(out,
             {"ACQUISITION_DATE 14/MAR/2023", "ACQUISITION_TIME 10:21:07", "CLIENT Harbour Authority",
              "COMPANY Eastfield Geophysics", "INSTRUMENT TERRAMON 48 SN 0413", std::string("JOB_ID J-") + char('7' + shot),
              "OBSERVER K. Adachi", "TRACE_SORT AS_ACQUIRED", "UNITS METERS",
              "NOTE\nLINE A3 WEST\nSHOT POINT 101\nWEATHER CLEAR, WIND 3 M/S"},
             be);
  std::vector<std::uint32_t> pointers;
  for (int c = 0; c < n; ++c) {
    pointers.push_back(static_cast<std::uint32_t>(out.size()));
    std::string block;
    const int width = f.format == 1 ? 2 : 4;
    Put16(block, 0x4422, be);
    Put16(block, 0, be);
    Put32(block, static_cast<std::uint32_t>(width * kSamples), be);
    Put32(block, kSamples, be);
    block.push_back(static_cast<char>(f.format));
    block.resize(32, '\0');
    char receiver[32];
    std::snprintf(receiver, sizeof receiver, "RECEIVER_LOCATION %.1f", f.receivers[c]);
    testsupport::AppendSeg2Strings(block,
               {"CHANNEL_NUMBER " + std::to_string(f.channels[c]), "DELAY 0.000",
                std::string("DESCALING_FACTOR ") + f.descaling, "LINE_ID A3", "LOW_CUT_FILTER 10 12",
                "NOTCH_FREQUENCY 50", "RAW_RECORD " + std::to_string(4100 + shot), receiver,
                "SAMPLE_INTERVAL 0.000500", "SHOT_SEQUENCE_NUMBER " + std::to_string(101 + shot), "SKEW 0.000012",
                "SOURCE_LOCATION -1.0", "STACK 3", "NOTE\nGEOPHONE GS-20DX\nSERIAL " + std::to_string(700 + c)},
               be);
    const unsigned size = static_cast<unsigned>(block.size());
    block[2] = static_cast<char>(be ? size >> 8 : size & 0xFF);
    block[3] = static_cast<char>(be ? size & 0xFF : size >> 8);
    out += block;
    for (int j = 0; j < kSamples; ++j) {
      const std::int32_t v = SampleOf(f.channels[c], j, shot);
      if (f.format == 1) {
        Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)), be);
      } else if (f.format == 2) {
        Put32(out, static_cast<std::uint32_t>(v), be);
      } else {
        const float x = 0.001f * static_cast<float>(v);
        std::uint32_t w;
        std::memcpy(&w, &x, 4);
        Put32(out, w, be);
      }
    }
  }
  for (int c = 0; c < n; ++c) {
    std::string p;
    Put32(p, pointers[c], be);
    out.replace(pointersAt + 4 * c, 4, p);
  }
  return out;
}

// ---- The test's own reading of any SEG-2 file -----------------------------

struct Channel {
  std::vector<std::string> strings;
  std::vector<double> samples;  // as numbers (integers times their factor)
};
struct Parsed {
  std::vector<std::string> strings;
  std::vector<Channel> channels;  // in the file's order
};

std::vector<std::string> StringsAt(const std::string& b, std::size_t at, std::size_t end, bool be) {
  std::vector<std::string> strings;
  while (at + 2 <= end) {
    const unsigned length = Get16(b, at, be);
    if (length < 3) break;
    std::string s = b.substr(at + 2, length - 2);
    s = s.substr(0, s.find('\0'));
    strings.push_back(s);
    at += length;
  }
  return strings;
}

double FactorOf(const std::vector<std::string>& strings) {
  for (const std::string& s : strings)
    if (s.rfind("DESCALING_FACTOR ", 0) == 0) return std::stod(s.substr(17));
  return 1.0;
}

Parsed Parse(const std::string& b) {
  Parsed p;
  const bool be = Get16(b, 0, false) != 0x3A55;
  const unsigned pointerBlock = Get16(b, 4, be), n = Get16(b, 6, be);
  std::size_t first = b.size();
  for (unsigned c = 0; c < n; ++c) first = std::min<std::size_t>(first, Get32(b, 32 + 4 * c, be));
  p.strings = StringsAt(b, 32 + pointerBlock, first, be);
  for (unsigned c = 0; c < n; ++c) {
    const std::size_t at = Get32(b, 32 + 4 * c, be);
    const unsigned size = Get16(b, at + 2, be);
    const std::uint32_t samples = Get32(b, at + 8, be);
    const int format = static_cast<unsigned char>(b[at + 12]);
    Channel ch;
    ch.strings = StringsAt(b, at + 32, at + size, be);
    const double factor = format == 4 ? 1.0 : FactorOf(ch.strings);
    for (std::uint32_t j = 0; j < samples; ++j) {
      const std::size_t s = at + size + (format == 1 ? 2 : 4) * j;
      double v = 0;
      if (format == 1) v = static_cast<std::int16_t>(Get16(b, s, be));
      else if (format == 2) v = static_cast<std::int32_t>(Get32(b, s, be));
      else {
        const std::uint32_t w = Get32(b, s, be);
        float x;
        std::memcpy(&x, &w, 4);
        v = x;
      }
      ch.samples.push_back(v * factor);
    }
    p.channels.push_back(ch);
  }
  return p;
}

// `after` holds what `before` held, string by string and channel by
// channel, but the samples of the channel at file place `reversed`, which
// changed sign (none: -1).
void ExpectKeptButReversed(const Parsed& before, const Parsed& after, int reversed) {
  EXPECT_EQ(after.strings, before.strings) << "the file's own strings";
  ASSERT_EQ(after.channels.size(), before.channels.size());
  for (std::size_t c = 0; c < before.channels.size(); ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(after.channels[c].strings, before.channels[c].strings) << "the channel's strings, in the file's order";
    ASSERT_EQ(after.channels[c].samples.size(), before.channels[c].samples.size());
    for (std::size_t j = 0; j < before.channels[c].samples.size(); ++j) {
      const double want = static_cast<int>(c) == reversed ? -before.channels[c].samples[j] : before.channels[c].samples[j];
      EXPECT_NEAR(after.channels[c].samples[j], want, 1e-6 * (1.0 + std::abs(want))) << j;
    }
  }
}

// ---- The user ---------------------------------------------------------------

class FaithfulRewriteTest : public testsupport::ViewHarness {
 public:
  void SetUp() override {
    filelist_test::ResetGroup(g_FileList);
    OpenView(16, 256);
  }
  void TearDown() override {
    DestroyView();
    filelist_test::ResetGroup(g_FileList);
  }
  std::string Shot(int k) const { return platform::JoinPath(folder, "shot" + std::to_string(k) + ".sg2"); }
  // Two shots of the recorder in a list of a folder of its own, shot 0
  // shown by a program started anew.
  void ListShots(const RecorderFile& f) {
    if (!folder.empty()) {
      DestroyView();
      filelist_test::ResetGroup(g_FileList);
      OpenView(16, 256);
    }
    folder = File("line" + std::to_string(++lines));
    platform::MakeFolders(folder);
    for (int k = 0; k < 2; ++k) WriteBytes(Shot(k), RecorderBytes(f, k));
    CFileList g;
    filelist_test::ListLine(g, {"shot0.sg2", "shot1.sg2"}, folder);
    ASSERT_EQ(CXmlFileList().Write(&g, platform::JoinPath(folder, "line.xml"), nullptr, nullptr), 1);
    ui().QueueFile(platform::JoinPath(folder, "line.xml"));
    ui().QueueDialog(CDlgFileList::IDD);
    ASSERT_EQ(ThroughLeaveStep(*view, [&] { return view->OpenFileList(1); }), 1);
    ASSERT_EQ(Count(), static_cast<int>(f.channels.size()));
  }
  static void WriteBytes(const std::string& path, const std::string& bytes) {
    std::FILE* fp = std::fopen(path.c_str(), "wb");
    ASSERT_NE(fp, nullptr);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), fp), bytes.size());
    std::fclose(fp);
  }
  // The place in the file of the channel shown at screen position i (the
  // screen sorts by receiver).
  static int PlaceOfShown(const RecorderFile& f, int i) {
    std::vector<int> order(f.receivers.size());
    for (std::size_t c = 0; c < order.size(); ++c) order[c] = static_cast<int>(c);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return f.receivers[a] < f.receivers[b]; });
    return order[static_cast<std::size_t>(i)];
  }
  void Select(int i) {
    for (int t = 0; t < Count(); ++t) parameter.pi_selected[t] = t == i ? 1 : 0;
  }
  std::string folder;
  int lines = 0;
};

TEST_F(FaithfulRewriteTest, OverwriteCurrentFileKeepsEveryStringAndTheFilesChannelOrder) {
  for (const RecorderFile& f : Recorders()) {
    SCOPED_TRACE(f.recorder);
    ListShots(f);
    const Parsed before = Parse(ReadFileBytes(Shot(0)));
    const std::string shot1 = ReadFileBytes(Shot(1));
    Select(1);
    ASSERT_TRUE(Run(ID_REVERSE_POLARITY));
    ui().QueueAnswer(platform::IDYES);
    Run(ID_SHOW_NEXT_WAVEFORM_FILE);
    EXPECT_TRUE(MessageShown("Overwrite current file"));
    ExpectKeptButReversed(before, Parse(ReadFileBytes(Shot(0))), PlaceOfShown(f, 1));
    EXPECT_EQ(ReadFileBytes(Shot(1)), shot1) << "the shot not shown stays";
    ui().messages.clear();
  }
}

TEST_F(FaithfulRewriteTest, ReverseGroupFilesFindsTheSelectedChannelByItsNumberInEveryFile) {
  for (const RecorderFile& f : Recorders()) {
    SCOPED_TRACE(f.recorder);
    ListShots(f);
    const Parsed before[2] = {Parse(ReadFileBytes(Shot(0))), Parse(ReadFileBytes(Shot(1)))};
    // The first trace shown deleted: the second shown is now the first.
    Select(0);
    ASSERT_TRUE(Run(ID_DELETE_TRACES));
    ASSERT_EQ(Count(), static_cast<int>(f.channels.size()) - 1);
    Select(0);
    ui().QueueAnswer(platform::IDYES);  // over the files themselves
    ASSERT_TRUE(Run(ID_REVERSE_GROUP_FILES));
    for (int k = 0; k < 2; ++k) {
      SCOPED_TRACE(k);
      ExpectKeptButReversed(before[k], Parse(ReadFileBytes(Shot(k))), PlaceOfShown(f, 1));
    }
    ui().messages.clear();
  }
}

// Another program writes the file after it was read (in place, or a new
// file put in its place by rename): Yes to "Overwrite current file ?"
// says so, leaves the file as the other program left it and keeps the
// changed traces on the screen.
TEST_F(FaithfulRewriteTest, AFileChangedSinceItWasReadIsNotOverwritten) {
  const RecorderFile& f = Recorders()[1];
  struct Change {
    const char* how;
    void (*change)(const std::string& path, const std::string& bytes);
  };
  const Change changes[] = {
      {"written in place",
       [](const std::string& path, const std::string& bytes) {
         std::FILE* fp = std::fopen(path.c_str(), "r+b");
         ASSERT_NE(fp, nullptr);
         std::fseek(fp, static_cast<long>(bytes.size()) - 4, SEEK_SET);
         std::fwrite("\x01\x02\x03\x04", 1, 4, fp);
         std::fclose(fp);
       }},
      {"replaced by rename",
       [](const std::string& path, const std::string& bytes) {
         WriteBytes(path + ".new", bytes);
         ASSERT_EQ(std::rename((path + ".new").c_str(), path.c_str()), 0);
       }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.how);
    ListShots(f);
    Select(1);
    ASSERT_TRUE(Run(ID_REVERSE_POLARITY));
    c.change(Shot(0), RecorderBytes(f, 1));
    const std::string theirs = ReadFileBytes(Shot(0));
    ui().QueueAnswer(platform::IDYES);
    Run(ID_SHOW_NEXT_WAVEFORM_FILE);
    EXPECT_TRUE(MessageShown("changed or replaced since it was read"));
    EXPECT_EQ(ReadFileBytes(Shot(0)), theirs);
    EXPECT_EQ(g_TraceStore.bDataModified, 1) << "the changed traces stay on the screen";
    EXPECT_EQ(g_FileList.iCurrentFile, 0);
    ui().messages.clear();
  }
}

}  // namespace faithful_rewrite_tests
