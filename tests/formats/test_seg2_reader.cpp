// Reading SEG-2 files laid out by hand as the published standard describes
// them: keywords, data formats in both byte orders, 20-bit decoding,
// capacity, decimation, acquisition time, and refusal of damaged files.
#include <cmath>
#include <cstring>
#include <ctime>

#include "core/arrays.h"
#include "core/read_report.h"
#include "formats/seg2/seg2_file.h"
#include "formats/seg2/seg2_layout.h"
#include "platform/files/file.h"
#include "support/user_report.h"
#include "test_seg2_support.h"

using seg2test::Seg2Test;
using seg2test::StandardFile;

namespace {

// Fixture for tests that lay out a file in memory, write it to disk and read it back into the base
// class's rows, headers and coordinates. The note starts as a known word, so a test can tell
// whether a refused read has written to it.
class Seg2ReaderTest : public Seg2Test {
 protected:
  // Reads the bytes as a file, as a command does: what the reader said is
  // shown once the read is over.
  int Read(const std::vector<unsigned char>& bytes, int first = 0, int step = 1) {
    // The report is local and shown after the read, so what the reader had to say reaches
    // ui.messages before this returns. Tests that count messages depend on that.
    CReadReport report;
    const int n = Read(bytes, report, first, step);
    report.Show();
    return n;
  }
  // Leaves showing the report to the caller, so a test can look at the state between a refusal and
  // its message. The file name is the same for both overloads and the next call overwrites it; the
  // damage test looks for this name in the report text.
  int Read(const std::vector<unsigned char>& bytes, CReadReport& report, int first = 0, int step = 1) {
    WriteBytes(File("read.sg2"), bytes);
    return CSeg2File().ReadSeg2(File("read.sg2"), rows.data(), headers.data(),
                                {.first = first, .step = step, .coordinates = xy.data(), .note = &note, .info = &info},
                                report);
  }
  std::string note = "unchanged";
  CRecordInfo info;
};

// Encodes through the file object, so the samples take the same byte order as the headers around
// them.
std::vector<unsigned char> FloatData(const StandardFile& f, const std::vector<float>& v) {
  std::vector<unsigned char> b;
  for (float x : v) f.PutFloat(b, x);
  return b;
}

TEST_F(Seg2ReaderTest, StandardLayoutKeywordsTimeAndNote) {
  StandardFile f;
  f.AddFileString("ACQUISITION_DATE 05/MAR/2007");
  f.AddFileString("ACQUISITION_TIME 10:36:06.123");
  f.AddFileString("UNITS METERS");
  // Locations are in metres in the file and whole centimetres in i_receiver: 12.34 becomes 1234.
  const double receivers[3] = {12.34, -1.0, -0.016};
  for (int i = 0; i < 3; ++i) {
    auto& t = f.AddTrace();
    char rl[64];
    std::snprintf(rl, sizeof rl, "RECEIVER_LOCATION %.3f", receivers[i]);
    // All three traces claim channel 1, yet headers[2].i_channel must be 2: the channel is the
    // zero-based place in the file, not this keyword. Seconds become microseconds, so -0.0025
    // gives -2500 and 0.000125 gives 125. The note kept is the first word after the line break.
    t.strings = {"CHANNEL_NUMBER 1", "DELAY -0.0025", "FIXED_GAIN 24 DB", rl, "SAMPLE_INTERVAL 0.000125",
                 "SOURCE_LOCATION -3.5", "TRACE_TYPE SEISMIC_DATA", "NOTE\nSPECTRUM of a test"};
    t.samples = 4;
    // The last sample is the trace's own index, so a trace stored in the wrong row would show.
    t.data = FloatData(f, {1.0f, -2.0f, 3.5f, float(i)});
  }
  ASSERT_EQ(Read(f.Bytes(400)), 3);  // a pointer sub-block larger than the pointers
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(headers[0].i_receiver, 1234);
  EXPECT_NEAR(headers[0].f_receiver, 1234.0f, 1e-3);
  EXPECT_EQ(headers[1].i_receiver, -100);
  EXPECT_EQ(headers[2].i_receiver, -2);  // -1.6 cm: to the nearest centimetre, not toward zero
  EXPECT_EQ(headers[0].i_source, -350);
  EXPECT_EQ(headers[0].i_gain, 24);
  EXPECT_EQ(headers[0].i_component, 1);
  EXPECT_FLOAT_EQ(headers[0].f_delay, -2500.0f);
  EXPECT_FLOAT_EQ(headers[0].f_sampling, 125.0f);
  EXPECT_EQ(headers[2].i_samples, 4);
  EXPECT_EQ(headers[2].i_channel, 2);
  EXPECT_EQ(data[0][2], 3.5f);
  EXPECT_EQ(data[2][3], 2.0f);
  EXPECT_EQ(data[2][4], seg2test::kMark);  // beyond the samples: untouched
  EXPECT_EQ(note, "SPECTRUM");
  // The file gives the day first, the text the month first: 05/MAR/2007 turns into 03/05/2007.
  EXPECT_EQ(info.cs_time_text, "10:36:06.123 03/05/2007");
  EXPECT_EQ(info.i_acquisition_ms, 123);
  EXPECT_EQ(info.i_time_source, kTimeNoGps);
  // The reader takes the recorded time as local time. Converting back with localtime_r makes the
  // check independent of the machine's time zone; tm_year counts from 1900 and tm_mon from 0,
  // hence 107 and 2 for March 2007.
  std::time_t t = static_cast<std::time_t>(info.t_acquisition);
  std::tm tm{};
  localtime_r(&t, &tm);
  EXPECT_EQ(tm.tm_year, 107);
  EXPECT_EQ(tm.tm_mon, 2);
  EXPECT_EQ(tm.tm_mday, 5);
  EXPECT_EQ(tm.tm_hour, 10);
  EXPECT_EQ(info.t_acquisition2, info.t_acquisition);
}

// Every data format code in both byte orders.
struct FormatCase {
  // Code in the trace descriptor: 1 is 16-bit integer, 2 is 32-bit integer, 3 is packed 20-bit, 4
  // is float and 5 is double.
  int format;
  bool bigEndian;
};

// Adds the format and byte order as a parameter and keeps the Read helpers of the reader fixture.
class Seg2FormatTest : public Seg2ReaderTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(Seg2FormatTest, SamplesDecode) {
  const FormatCase c = GetParam();
  StandardFile f(c.bigEndian);
  const std::vector<double> values = {0, 1, -1, 1000, -32767, 12345, -20000, 7};
  // Starts as the plain values; a format that stores something else changes this list to match
  // what it wrote. Code 1 stores them as they are.
  std::vector<double> expected = values;
  auto& t = f.AddTrace();
  t.strings = {"SAMPLE_INTERVAL 0.001"};
  t.format = c.format;
  // Holds for format 3 too, though it brings its own numbers: two groups of four are also eight
  // samples.
  t.samples = static_cast<std::uint32_t>(values.size());
  switch (c.format) {
    case 1:
      // The step through int16_t keeps the sign bits, so -1 is written as 0xFFFF. Converting a
      // negative double straight to an unsigned type is undefined.
      for (double v : values) f.PutU16(t.data, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
      break;
    case 2:
      // Scaling by 65536 moves the value into the upper half of the word, so a reader taking just
      // the low 16 bits would get zeros. The largest magnitude, 32767 x 65536, still fits in 32
      // bits.
      for (double v : values) f.PutU32(t.data, static_cast<std::uint32_t>(static_cast<std::int32_t>(v * 65536)));
      for (double& v : expected) v *= 65536;
      break;
    case 3:
      // Two groups; exponents 0,1,2,3 and 4,0,15,1 (lowest nibble first).
      {
        // The mantissas include the awkward ones: -1, which is negative zero in ones' complement,
        // and both ends of the 16-bit range.
        const std::int16_t m[8] = {5, -1, -3, 100, -32768, 32767, 2, -2};
        const std::uint16_t e[2] = {0x3210, 0x1F04};
        for (int g = 0; g < 2; ++g) {
          f.PutU16(t.data, e[g]);
          for (int k = 0; k < 4; ++k) f.PutU16(t.data, static_cast<std::uint16_t>(m[4 * g + k]));
        }
        // A negative mantissa is one higher than its two's complement reading. So -3 with exponent
        // 2 is (-3 + 1) x 4 = -8, -1 is 0, and -2 with exponent 1 is (-2 + 1) x 2 = -2. Positive
        // ones are just shifted: 100 x 2^3 = 800.
        expected = {5, 0, -8, 800, -32767.0 * 16, 32767, 2.0 * 32768, -2};
      }
      break;
    case 4:
      // Eighths are exact in binary, so fractions are tested without rounding.
      for (double v : values) f.PutFloat(t.data, static_cast<float>(v / 8));
      for (double& v : expected) v /= 8;
      break;
    case 5:
      // Thirds are not exact, so here the double has to be rounded to the float that is stored.
      for (double v : values) f.PutDouble(t.data, v / 3);
      for (double& v : expected) v /= 3;
      break;
  }
  ASSERT_EQ(Read(f.Bytes()), 1) << (ui.messages.empty() ? "" : ui.messages.back());
  ASSERT_EQ(headers[0].i_samples, static_cast<int>(expected.size()));
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_FLOAT_EQ(data[0][i], static_cast<float>(expected[i])) << "sample " << i;
  EXPECT_FLOAT_EQ(headers[0].f_sampling, 1000.0f);
}

INSTANTIATE_TEST_SUITE_P(AllFormats, Seg2FormatTest,
                         ::testing::Values(FormatCase{1, false}, FormatCase{2, false}, FormatCase{3, false},
                                           FormatCase{4, false}, FormatCase{5, false}, FormatCase{1, true},
                                           FormatCase{2, true}, FormatCase{3, true}, FormatCase{4, true},
                                           FormatCase{5, true}));

TEST(Seg2Packed20, OnesComplementMantissas) {
  // The value is the mantissa, plus one if negative, times two to the exponent: -101 with exponent
  // 1 gives -100 x 2 = -200. The extremes, 32767 x 32768 either way, stay within 32 bits.
  struct Case {
    std::int16_t mantissa;
    unsigned exponent;
    std::int32_t value;
  } cases[] = {{0, 0, 0},          {1, 0, 1},           {-1, 0, 0},   {-2, 3, -8},
               {32767, 15, 32767 * 32768}, {-32768, 15, -32767 * 32768}, {100, 4, 1600}, {-101, 1, -200}};
  for (const Case& c : cases) EXPECT_EQ(seg2::Packed20Value(c.mantissa, c.exponent), c.value) << c.mantissa;

  // Whole groups, exponent nibbles from the lowest up.
  const unsigned char packed[10] = {0x21, 0x43, 1, 0, 0xFE, 0xFF, 3, 0, 0xFC, 0xFF};
  std::int32_t out[4];
  // Ten bytes make one group of four samples: the exponent word 0x4321 in little-endian order,
  // then the mantissas 1, -2, 3 and -4. The last argument counts samples, not bytes.
  DecodeSeg2Format3(packed, out, 4);
  EXPECT_EQ(out[0], 2);     // 1 x 2^1
  EXPECT_EQ(out[1], -4);    // (-2 + 1) x 2^2
  EXPECT_EQ(out[2], 24);    // 3 x 2^3
  EXPECT_EQ(out[3], -48);   // (-4 + 1) x 2^4
}

// Damaged and cut files are refused, read with no user interface: the
// report holds the reason, no message box is shown until the command shows
// the report, and nothing in memory changes.
struct Damage {
  const char* name;
  // Edits a well-formed file in place; it may also shorten it.
  std::function<void(std::vector<unsigned char>&)> apply;
  const char* reason;  // a part of the report's text
};

// The parameter is an index into Damages(), so the range given at instantiation has to follow the
// length of that list.
class Seg2DamageTest : public Seg2ReaderTest, public ::testing::WithParamInterface<int> {};

// The list is built on the first call and lives until the program ends, so references to its
// entries stay valid. The offsets suit the little-endian file of two traces that the test builds:
// trace pointers at bytes 32 and 36, and in a descriptor its size at 2, its sample count at 8 and
// its format code at 12.
const std::vector<Damage>& Damages() {
  static const std::vector<Damage> d = {
      {"truncated header", [](auto& b) { b.resize(20); }, "too short for a SEG-2 file"},
      {"empty file", [](auto& b) { b.clear(); }, "too short for a SEG-2 file"},
      {"not SEG-2", [](auto& b) { b[0] = 'M'; b[1] = 'Z'; }, "identifier 3A55"},
      {"bad trace id", [](auto& b) {
         // Puts the four little-endian bytes of the first trace's pointer together to find its
         // descriptor.
         std::uint32_t p = b[32] | (b[33] << 8) | (b[34] << 16) | (b[35] << 24);
         // Changes the low byte of the descriptor's identifier 0x4422, which makes it 0x4423.
         b[p] = 0x23;
       }, "Trace 1 does not begin with a trace descriptor block"},
      {"absurd N", [](auto& b) { b[6] = 0xFF; b[7] = 0x7F; }, "32767 traces do not fit"},
      {"N past pointer block", [](auto& b) { b[6] = 3; }, "3 traces do not fit"},
      {"pointer past end", [](auto& b) { b[36] = 0xF0; b[37] = 0xFF; b[38] = 0xFF; b[39] = 0x00; },
       "The pointer of trace 2"},
      {"pointer into header", [](auto& b) { b[36] = 4; b[37] = 0; b[38] = 0; b[39] = 0; },
       "The pointer of trace 2 (4)"},
      {"huge sample count", [](auto& b) {
         std::uint32_t p = b[36] | (b[37] << 8) | (b[38] << 16) | (b[39] << 24);
         // Writes 0x7FFFFFFF, the largest signed 32-bit number. Multiplied by the sample size it
         // no longer fits in 32 bits, so a size check in that width could be fooled.
         b[p + 8] = 0xFF; b[p + 9] = 0xFF; b[p + 10] = 0xFF; b[p + 11] = 0x7F;
       }, "Trace 2 has 2147483647 samples"},
      {"truncated data", [](auto& b) { b.resize(b.size() - 3); }, "Trace 2 has 16 samples"},
      {"descriptor past end", [](auto& b) {
         std::uint32_t p = b[36] | (b[37] << 8) | (b[38] << 16) | (b[39] << 24);
         // A size of 65535 bytes, far more than this small file has left.
         b[p + 2] = 0xFF; b[p + 3] = 0xFF;
       }, "The descriptor size of trace 2"},
      {"descriptor too small", [](auto& b) {
         std::uint32_t p = b[32] | (b[33] << 8) | (b[34] << 16) | (b[35] << 24);
         // Less than the 32 bytes that come before a descriptor's strings.
         b[p + 2] = 8; b[p + 3] = 0;
       }, "The descriptor size of trace 1 (8 bytes)"},
      {"unknown format", [](auto& b) {
         std::uint32_t p = b[36] | (b[37] << 8) | (b[38] << 16) | (b[39] << 24);
         b[p + 12] = 9;
       }, "Trace 2 has the data format code 9"},
  };
  return d;
}

TEST_P(Seg2DamageTest, RefusedAndMemoryUnchanged) {
  const Damage& d = Damages()[GetParam()];
  StandardFile f;
  f.AddFileString("ACQUISITION_DATE 05/MAR/2007");
  // Two traces, because many of the damages sit in the second. The first is then sound, and it too
  // must not be stored.
  for (int i = 0; i < 2; ++i) {
    auto& t = f.AddTrace();
    // Positions here and a date in the file strings give the reader something to write to the
    // coordinates and the record info, so a refusal that comes too late would be noticed.
    t.strings = {"RECEIVER_LOCATION 1.0", "LATITUDE 35.0", "LONGITUDE 139.0"};
    t.samples = 16;
    t.data = FloatData(f, std::vector<float>(16, 1.5f));
  }
  std::vector<unsigned char> bytes = f.Bytes();
  d.apply(bytes);
  CRecordInfo before = info;
  CReadReport report;
  EXPECT_EQ(Read(bytes, report), 0) << d.name;
  // The streamed text is evaluated only when the check fails, that is when there is a message, so
  // front() is not called on an empty list.
  EXPECT_TRUE(ui.messages.empty()) << d.name << ": " << ui.messages.front();
  EXPECT_TRUE(report.Refused()) << d.name;
  EXPECT_NE(report.Text().find(d.reason), std::string::npos) << d.name << ": " << report.Text();
  EXPECT_NE(report.Text().find("read.sg2"), std::string::npos) << d.name << ": " << report.Text();
  EXPECT_TRUE(Untouched()) << d.name;
  EXPECT_EQ(note, "unchanged") << d.name;
  EXPECT_EQ(info.cs_time_text, before.cs_time_text) << d.name;
  // Up to here the reason was only in the report; showing it must give exactly one message.
  report.Show();
  ASSERT_EQ(ui.messages.size(), 1u) << d.name;
  EXPECT_NE(ui.messages[0].find(d.reason), std::string::npos) << d.name;
}

// The range is half open: indices 0 to 12 for the 13 entries. An entry added to the list is not
// run until the end is raised.
INSTANTIATE_TEST_SUITE_P(Table, Seg2DamageTest, ::testing::Range(0, 13));

// Files of earlier versions of the program: the pointers, a zero area of
// the size field, then the strings; trace descriptors of 512 bytes whose
// last strings may be cut off.
TEST_F(Seg2ReaderTest, EarlierProgramLayout) {
  // Used only for its little-endian PutFloat; the file itself is put together by hand below.
  StandardFile le;
  // Writes in place, low byte first; the vector must already reach past the position.
  auto put16 = [](std::vector<unsigned char>& b, std::size_t at, unsigned v) {
    b[at] = static_cast<unsigned char>(v);
    b[at + 1] = static_cast<unsigned char>(v >> 8);
  };
  auto put32 = [](std::vector<unsigned char>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
  };
  // A string is stored as a 16-bit length, the text and a zero byte, and the length counts all of
  // them, hence size + 3. The zero byte is not written: it is there because the buffer was filled
  // with zeros. Returns the position after the last string.
  auto strings = [&](std::vector<unsigned char>& b, std::size_t at, const std::vector<std::string>& list) {
    for (const std::string& s : list) {
      put16(b, at, static_cast<unsigned>(s.size() + 3));
      std::memcpy(&b[at + 2], s.data(), s.size());
      at += s.size() + 3;
    }
    return at;
  };
  // The size field holds 4224, but the area follows the two pointers instead of including them.
  // The strings so begin at 32 + 8 + 4224 = 4264, not at 32 + 4224 = 4256, where the standard
  // places them and where this file has zeros.
  const unsigned n = 2, zeroArea = 4224;
  std::vector<unsigned char> b(32 + 4 * n + zeroArea + 512, 0);
  put16(b, 0, 0x3A55);
  put16(b, 2, 1);
  put16(b, 4, zeroArea);
  put16(b, 6, n);
  std::size_t end = strings(b, 32 + 4 * n + zeroArea, {"ACQUISITION_DATE 05/Mar/2007", "ACQUISITION_TIME 10:36:06.123"});
  // Leaves a gap of at least eight zero bytes and rounds up to a multiple of 4. The strings end at
  // 4327, so the first descriptor is at 4336.
  std::size_t p = (end + 8 + 3) / 4 * 4;
  for (unsigned i = 0; i < n; ++i) {
    // Room for the whole NOTE, which is longer than the descriptor, so that it can be written
    // first and cut afterwards.
    b.resize(p + 1024, 0);
    put32(b, 32 + 4 * i, static_cast<std::uint32_t>(p));
    put16(b, p, 0x4422);
    put16(b, p + 2, 512);
    // Size of the data block: four floats of 4 bytes.
    put32(b, p + 4, 16);
    put32(b, p + 8, 4);
    b[p + 12] = 4;
    // The length stored with the NOTE still covers all of its text after the cut, so it points
    // past the descriptor. The reader must stop at the 512 bytes and still use what is there.
    std::vector<std::string> list = {"RECEIVER_LOCATION " + std::to_string(5 + i), "SAMPLE_INTERVAL 0.00025",
                                     "NOTE \n DISPLAY_SCALE 1  \n" + std::string(600, 'x')};
    strings(b, p + 32, list);
    b.resize(p + 512);  // the NOTE runs past the 512 bytes and is cut there
    // The samples start right after the cut descriptor. Sample k of trace i is k + i, so
    // data[1][3] is 4.
    for (int k = 0; k < 4; ++k) le.PutFloat(b, float(k + i));
    p = b.size();
  }
  ASSERT_EQ(Read(b), 2);
  EXPECT_EQ(headers[1].i_receiver, 600);
  EXPECT_FLOAT_EQ(headers[1].f_sampling, 250.0f);
  EXPECT_EQ(data[1][3], 4.0f);
  EXPECT_EQ(note, "DISPLAY_SCALE");
  EXPECT_EQ(info.i_acquisition_ms, 123);
}

TEST_F(Seg2ReaderTest, BigEndianFileIdentifier) {
  // Passing true lays the file out high byte first. The reader has to learn that from the first
  // two bytes, before it can read any count or pointer.
  StandardFile f(true);
  auto& t = f.AddTrace();
  t.strings = {"RECEIVER_LOCATION 2.5"};
  t.samples = 2;
  t.data = FloatData(f, {0.25f, -4.0f});
  std::vector<unsigned char> bytes = f.Bytes();
  EXPECT_EQ(bytes[0], 0x3A);  // read little-endian the block id is 0x553A
  ASSERT_EQ(Read(bytes), 1);
  EXPECT_EQ(headers[0].i_receiver, 250);
  EXPECT_EQ(data[0][1], -4.0f);
}

TEST_F(Seg2ReaderTest, CapacityDecimationAndDefaults) {
  // 30 traces appended at 10 into a store of 32: 22 read, with the message.
  Capacity(32, 1000);
  StandardFile f;
  for (int i = 0; i < 30; ++i) {
    auto& t = f.AddTrace();
    t.strings = {"SAMPLE_INTERVAL 0.0005", "TRACE_TYPE 3", "RECEIVER_COMPONENT 25"};
    t.samples = 10;
    t.data = FloatData(f, std::vector<float>(10, float(i)));
  }
  // Row 10 is the first used, so 32 - 10 = 22 rows are left for the 30 traces.
  ASSERT_EQ(Read(f.Bytes(), 10), 22);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].find("Only 22 traces"), std::string::npos);
  // Row 9 lies just before the first one asked for and must keep its mark, while row 31 takes
  // trace 31 - 10 = 21 of the file.
  EXPECT_EQ(data[9][0], seg2test::kMark);
  EXPECT_EQ(data[31][0], 21.0f);
  // No RECEIVER_LOCATION: 0, 1, 2 ... m from the first trace of the file.
  EXPECT_EQ(headers[10].i_receiver, 0);
  EXPECT_EQ(headers[12].i_receiver, 200);
  // A RECEIVER_COMPONENT of 25 is not accepted, so the TRACE_TYPE decides.
  EXPECT_EQ(headers[10].i_component, 3);
  EXPECT_EQ(note, "TIMEDOMAIN");

  // Step 2 keeps every other sample at twice the interval; more samples
  // than the capacity are cut with one message.
  Capacity(4, 300);
  // Messages add up over reads; the one from the first part would spoil the count below.
  ui.messages.clear();
  StandardFile g;
  for (int i = 0; i < 2; ++i) {
    auto& t = g.AddTrace();
    t.strings = {"SAMPLE_INTERVAL 0.001"};
    t.samples = 1000;
    std::vector<float> v(1000);
    for (int k = 0; k < 1000; ++k) v[k] = float(k);
    t.data = FloatData(g, v);
  }
  // Of 1000 samples, step 2 leaves 500 and the capacity cuts them to 300. The last one kept, index
  // 299, is sample 598 of the file, and the interval doubles from 1000 to 2000 microseconds. Both
  // traces are cut, yet there is one message.
  ASSERT_EQ(Read(g.Bytes(), 0, 2), 2);
  EXPECT_EQ(headers[1].i_samples, 300);
  EXPECT_FLOAT_EQ(headers[1].f_sampling, 2000.0f);
  EXPECT_EQ(data[1][299], 598.0f);
  EXPECT_EQ(ui.messages.size(), 1u);
}

TEST_F(Seg2ReaderTest, ComponentRules) {
  // A usable RECEIVER_COMPONENT wins over TRACE_TYPE, as 7 does over 3. Otherwise a usable number
  // in TRACE_TYPE counts, and without one the component is 1, as for the word SEISMIC_DATA or the
  // number 101.
  struct Case {
    std::vector<std::string> strings;
    int component;
  } cases[] = {{{"RECEIVER_COMPONENT 25", "TRACE_TYPE 3"}, 3},
               {{"RECEIVER_COMPONENT 0"}, 1},
               {{"RECEIVER_COMPONENT 7", "TRACE_TYPE 3"}, 7},
               {{"TRACE_TYPE SEISMIC_DATA"}, 1},
               {{"TRACE_TYPE 101"}, 1}};
  for (const Case& c : cases) {
    StandardFile f;
    auto& t = f.AddTrace();
    t.strings = c.strings;
    t.samples = 1;
    t.data = FloatData(f, {1.0f});
    ASSERT_EQ(Read(f.Bytes()), 1);
    EXPECT_EQ(headers[0].i_component, c.component) << c.strings[0];
  }
}

TEST_F(Seg2ReaderTest, ThroughAnOpenFile) {
  StandardFile f;
  auto& t = f.AddTrace();
  t.strings = {"RECEIVER_LOCATION 3", "LATITUDE 35.5", "LONGITUDE 139.25", "MANUAL_CHANNEL_NUMBER 17"};
  t.samples = 3;
  t.data = FloatData(f, {1, 2, 3});
  WriteBytes(File("a.sg2"), f.Bytes());
  platform::CFile file;
  ASSERT_TRUE(file.Open(File("a.sg2"), platform::CFile::modeRead));
  CSeg2File seg2;
  // The overload for a file the caller has opened. First row and step are left at their defaults.
  ASSERT_EQ(seg2.ReadSeg2(file, rows.data(), headers.data(), {.coordinates = xy.data(), .note = &note, .info = &info},
                          UserReport()),
            1);
  EXPECT_EQ(headers[0].i_receiver, 300);
  // The manual number goes to a field of its own, apart from i_channel, which follows the place in
  // the file.
  EXPECT_EQ(headers[0].i_recorded_channel, 17);
  EXPECT_FLOAT_EQ(xy[0].f_latitude, 35.5f);
  EXPECT_FLOAT_EQ(xy[0].f_longitude, 139.25f);
  EXPECT_EQ(data[0][2], 3.0f);
}

TEST_F(Seg2ReaderTest, DescriptorScanGivesWhatOpeningGives) {
  // The component in TRACE_TYPE (as this program writes it), gain, delay,
  // positions to the nearest centimetre, and keywords after the first 1024
  // bytes of a long descriptor; coordinates and a recorded channel on some
  // traces only.
  StandardFile f;
  for (int i = 0; i < 4; ++i) {
    auto& t = f.AddTrace();
    char rl[64];
    std::snprintf(rl, sizeof rl, "RECEIVER_LOCATION %.3f", -0.016 + i);
    t.strings = {"DELAY -0.0025", "FIXED_GAIN 24 DB", rl, "SAMPLE_INTERVAL 0.000125", "SOURCE_LOCATION -3.5",
                 "TRACE_TYPE 3"};
    // Replaces the strings of trace 1. The NOTE of 1200 characters comes first, so the other
    // keywords lie beyond the first 1024 bytes.
    if (i == 1) t.strings = {"NOTE " + std::string(1200, 'x'), "LATITUDE 35.5", "LONGITUDE 139.25",
                             "MANUAL_CHANNEL_NUMBER 17", "SAMPLE_INTERVAL 0.00025", "TRACE_TYPE 2"};
    if (i == 2) t.strings.push_back("MANUAL_CHANNEL_NUMBER 5");
    t.samples = 3;
    t.data = FloatData(f, {1, 2, float(i)});
  }
  WriteBytes(File("a.sg2"), f.Bytes());
  CSeg2File seg2;
  ASSERT_EQ(seg2.ReadSeg2(File("a.sg2"), rows.data(), headers.data(), {.coordinates = xy.data()}, UserReport()), 4);
  // What an earlier scan left in the arrays does not stay.
  std::vector<CHeader> scanned(8);
  std::vector<CHeaderXY> scannedXY(8);
  // Values no trace in the file has. Where a trace lacks the keyword, the scan must overwrite them
  // with its defaults: channel 0 and kNoGeographicPosition.
  for (CHeader& h : scanned) h.i_recorded_channel = 99;
  for (CHeaderXY& c : scannedXY) c.f_latitude = c.f_longitude = 12.0f;
  CRecordInfo record;
  // With headersOnly no samples are stored, so there need be no rows.
  ASSERT_EQ(seg2.ReadSeg2(File("a.sg2"), nullptr, scanned.data(),
                          {.headersOnly = true, .coordinates = scannedXY.data(), .info = &record}, UserReport()),
            4);
  for (int i = 0; i < 4; ++i) {
    // Floats are compared exactly: both ways of reading must reach the same value, not just a
    // close one.
    const CHeader& a = headers[i];
    const CHeader& b = scanned[i];
    EXPECT_EQ(b.i_channel, a.i_channel) << i;
    EXPECT_EQ(b.i_receiver, a.i_receiver) << i;
    EXPECT_EQ(b.f_receiver, a.f_receiver) << i;
    EXPECT_EQ(b.i_source, a.i_source) << i;
    EXPECT_EQ(b.i_gain, a.i_gain) << i;
    EXPECT_EQ(b.i_component, a.i_component) << i;
    EXPECT_EQ(b.f_delay, a.f_delay) << i;
    EXPECT_EQ(b.f_sampling, a.f_sampling) << i;
    EXPECT_EQ(b.i_samples, a.i_samples) << i;
    EXPECT_EQ(b.i_recorded_channel, a.i_recorded_channel) << i;
    EXPECT_EQ(scannedXY[i].f_latitude, xy[i].f_latitude) << i;
    EXPECT_EQ(scannedXY[i].f_longitude, xy[i].f_longitude) << i;
  }
  // Fixed values as well, since the comparison above would also hold if both reads were wrong in
  // the same way.
  EXPECT_EQ(scanned[0].i_component, 3);
  EXPECT_EQ(scanned[0].i_gain, 24);
  EXPECT_FLOAT_EQ(scanned[0].f_delay, -2500.0f);
  EXPECT_EQ(scanned[0].i_receiver, -2);
  EXPECT_FLOAT_EQ(scanned[1].f_sampling, 250.0f);
  EXPECT_EQ(scanned[1].i_recorded_channel, 17);
  EXPECT_EQ(scanned[3].i_recorded_channel, 0);
  EXPECT_FLOAT_EQ(scannedXY[1].f_latitude, 35.5f);
  EXPECT_EQ(scannedXY[2].f_latitude, kNoGeographicPosition);
}

TEST(Seg2Time, GpsSentenceAndMissingTime) {
  std::string text, none = "nothing";
  std::int64_t t = 0;
  std::int32_t ms = 0, source = -1;
  // The sentence gives the time as hhmmss.ss, then day, month and year. The text keeps the two
  // decimals as sent, while the milliseconds are 780, not 78.
  ASSERT_EQ(CSeg2File::ParseAcquisitionTime("NOTE $GPZDA,123456.78,05,03,2007,00,00*6A", text, t, ms, source), 1);
  EXPECT_EQ(text, "12:34:56.78 03/05/2007");
  EXPECT_EQ(ms, 780);
  EXPECT_EQ(source, kTimeFromGps);
  // Without a time the function returns 0 and sets the source to kTimeNone, but leaves the text
  // alone.
  EXPECT_EQ(CSeg2File::ParseAcquisitionTime("COMPANY x", none, t, ms, source), 0);
  EXPECT_EQ(source, kTimeNone);
  EXPECT_EQ(none, "nothing");
}

// A date or time is a whole number in every field's range, or the record
// has no time: a calendar never turns it into another day.
TEST(Seg2Time, DatesAndTimesAreReadWholeWithinTheirRanges) {
  struct Case {
    const char* strings;
    const char* text;  // nullptr: no time
  };
  // Numeric dates are day first and a year of 07 is 2007. Second 60 is accepted, as in a leap
  // second, and stays as written instead of rolling over to the next day. Decimals are filled up
  // to three digits. 29 February passes in 2024 and fails in 2023.
  const Case cases[] = {
      {"ACQUISITION_DATE 14/MAR/2023 ACQUISITION_TIME 10:21:07", "10:21:07.000 03/14/2023"},
      {"ACQUISITION_DATE 05/03/07 ACQUISITION_TIME 23:59:60.25", "23:59:60.250 03/05/2007"},
      {"ACQUISITION_DATE 29/Feb/2024 ACQUISITION_TIME 00:00:00", "00:00:00.000 02/29/2024"},
      {"ACQUISITION_DATE 99/May/2024 ACQUISITION_TIME 10:00:00", nullptr},
      {"ACQUISITION_DATE -5/13/2024 ACQUISITION_TIME 10:00:00", nullptr},
      {"ACQUISITION_DATE 01/Foo/2024 ACQUISITION_TIME 10:00:00", nullptr},
      {"ACQUISITION_DATE 29/Feb/2023 ACQUISITION_TIME 10:00:00", nullptr},
      {"ACQUISITION_DATE 31/Apr/2024 ACQUISITION_TIME 10:00:00", nullptr},
      {"ACQUISITION_DATE 14/MAR/2023 ACQUISITION_TIME 25:61:99.9", nullptr},
      {"ACQUISITION_DATE 14/MAR/2023 ACQUISITION_TIME 10:2x:07", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.strings);
    // Marks that must survive a refused date or time; the source alone is reset.
    std::string text = "as before";
    std::int64_t t = 7;
    std::int32_t ms = 0, source = -1;
    const int given = CSeg2File::ParseAcquisitionTime(c.strings, text, t, ms, source);
    if (c.text) {
      EXPECT_EQ(given, 1);
      EXPECT_EQ(text, c.text);
    } else {
      EXPECT_EQ(given, 0);
      EXPECT_EQ(source, kTimeNone);
      EXPECT_EQ(text, "as before");
      EXPECT_EQ(t, 7);
    }
  }
}

TEST(Seg2Time, GpsPositionInNote) {
  float lat = 0, lon = 0;
  // The fields sit at fixed columns, so the note starts as 100 blanks and the pieces are put in
  // place without changing its length.
  std::string note(100, ' ');
  auto put = [&](std::size_t at, const char* s) { note.replace(at, std::strlen(s), s); };
  put(0, "NOTE");
  // A first position, 35.5 north and 139.25 east. The second follows 49 columns later, and the
  // expected values are those of the second.
  put(5, "N"), put(7, "35"), put(11, "30"), put(15, "00.00");
  put(24, "E"), put(26, "139"), put(30, "15"), put(34, "00.00");
  put(54, "S"), put(56, "10"), put(60, "00"), put(64, "00.00");
  put(73, "W"), put(75, "020"), put(79, "30"), put(83, "00.00");
  ASSERT_EQ(CSeg2File::ReadGpsPositionFromNote(note, lat, lon), 1);
  // South and west are negative: 20 degrees and 30 minutes west is -(20 + 30/60) = -20.5.
  EXPECT_FLOAT_EQ(lat, -10.0f);
  EXPECT_FLOAT_EQ(lon, -20.5f);
  // Seconds beyond a minute (here beyond a float) are none.
  put(83, "1e300");
  ASSERT_EQ(CSeg2File::ReadGpsPositionFromNote(note, lat, lon), 1);
  EXPECT_FLOAT_EQ(lon, -20.5f);
  EXPECT_EQ(CSeg2File::ReadGpsPositionFromNote("NOTE nothing here", lat, lon), 0);
}

}  // namespace

namespace {

// The bundled sample shot record reads as 24 traces at 1 m spacing.
TEST_F(Seg2ReaderTest, BundledSample) {
  const char* env = std::getenv("MARLOCK_SAMPLES_DIR");
  // Without the environment variable the folder is found from this source file: three steps up
  // from tests/formats/ and its file name, then samples.
  std::string folder = env ? env : std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "samples";
  std::vector<unsigned char> bytes = ReadBytes(folder + "/sample.sg2");
  ASSERT_FALSE(bytes.empty()) << folder;
  // More rows and samples than the record has, so nothing is cut and no message is due.
  Capacity(32, 2048);
  ASSERT_EQ(Read(bytes), 24);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(note, "TIMEDOMAIN");
  for (int i = 0; i < 24; ++i) {
    EXPECT_EQ(headers[i].i_receiver, 100 * i);
    EXPECT_EQ(headers[i].i_source, -100);
    EXPECT_EQ(headers[i].i_samples, 1024);
    EXPECT_FLOAT_EQ(headers[i].f_sampling, 250.0f);
  }
  // The first arrival on the far trace comes well after time zero.
  float early = 0, peak = 0;
  for (int k = 0; k < 1024; ++k) {
    float a = std::fabs(data[23][k]);
    // The first 80 samples are 20 ms at 250 microseconds. On the trace farthest from the source
    // they must stay below a fifth of the peak.
    if (k < 80) early = std::max(early, a);
    peak = std::max(peak, a);
  }
  EXPECT_LT(early, 0.2f * peak);
}

}  // namespace

namespace {

// The peaks the reader finds on the way, and the samples, are the same
// whether the rows are already in memory (the samples go straight from the
// file into them) or newly allocated (the samples go through a buffer in
// the cache, a trace longer than that buffer in parts), and whether a
// trace's samples lie on a 4-byte boundary of the run read or not.
TEST_F(Seg2ReaderTest, PeaksAndSamplesAlikeInRowsInMemoryAndInNewRows) {
  struct Shape {
    std::uint32_t samples;
    std::size_t extraBytes;  // data block bytes beyond the samples
  };
  // 80,000 samples fill more than the buffer; the 2 extra bytes put the
  // next traces off the 4-byte boundary of their run.
  const std::vector<Shape> shapes = {{5, 0}, {80000, 0}, {300, 2}, {17, 0}, {4096, 1}, {1, 0}};
  // These follow the table above: the number of shapes and the longest trace in it.
  constexpr int kTraces = 6, kSamples = 80000;
  StandardFile f;
  std::vector<std::vector<float>> expected;
  std::vector<float> expectedPeak;
  for (std::size_t t = 0; t < shapes.size(); ++t) {
    auto& trace = f.AddTrace();
    trace.strings = {"SAMPLE_INTERVAL 0.001", "RECEIVER_LOCATION " + std::to_string(t)};
    trace.samples = shapes[t].samples;
    std::vector<float> v(shapes[t].samples);
    for (std::size_t k = 0; k < v.size(); ++k)
      v[k] = std::sin(0.001f * static_cast<float>(k * (t + 1))) * static_cast<float>(t + 1);
    // The rest of the trace is at most 6 in size, so this sample is the peak, and a search without
    // absolute values would miss it. Its size differs from trace to trace, so mixed-up peaks show
    // too.
    if (v.size() > 100) v[v.size() / 2] = -1000.0f - static_cast<float>(t);  // the peak, negative
    if (v.size() > 3) v[3] = std::nanf("");                                  // passed over
    // A comparison with NaN is false, so this loop skips it just as the reader must. The last
    // trace is the single sample sin(0), whose peak stays 0.
    float peak = 0.0f;
    for (float x : v)
      if (std::fabs(x) > peak) peak = std::fabs(x);
    trace.data = FloatData(f, v);
    // The filler belongs to the data block but not to the samples; it must reach neither the rows
    // nor the peak.
    trace.data.resize(trace.data.size() + shapes[t].extraBytes, 0xAB);
    expected.push_back(v);
    expectedPeak.push_back(peak);
  }
  const std::string path = File("peaks.sg2");
  WriteBytes(path, f.Bytes());

  Capacity(kTraces, kSamples);
  // Both bounds are inclusive. These rows are not touched before the second pass, which is what
  // makes them new there.
  float** fresh = AllocFloatMatrix(0, kTraces - 1, 0, kSamples - 1);
  for (bool newRows : {false, true}) {
    SCOPED_TRACE(newRows ? "new rows" : "rows in memory");
    platform::CFile file;
    ASSERT_TRUE(file.Open(path, platform::CFile::modeRead));
    CSeg2File seg2;
    // Must be set before the read, which then leaves one entry for each trace in m_traceScans.
    seg2.m_bFindPeaks = true;
    float** target = newRows ? fresh : rows.data();
    ASSERT_EQ(seg2.ReadSeg2(file, target, headers.data(), {.coordinates = xy.data(), .note = &note, .info = &info},
                            UserReport()),
              kTraces);
    ASSERT_EQ(seg2.m_traceScans.size(), shapes.size());
    for (std::size_t t = 0; t < shapes.size(); ++t) {
      EXPECT_EQ(seg2.m_traceScans[t].peak, expectedPeak[t]) << t;
      // Compares bytes, because a NaN is not equal to itself and the samples contain some.
      EXPECT_EQ(std::memcmp(target[t], expected[t].data(), expected[t].size() * sizeof(float)), 0) << t;
    }
  }
  FreeFloatMatrix(fresh, 0, kTraces - 1, 0, kSamples - 1);
  EXPECT_TRUE(ui.messages.empty());
}

// A record of more traces than the reader's descriptors read together, from
// an open file: every trace as the read by path gives it,
// and a damaged descriptor far into the file (in a later batch) refuses the
// whole file with its message, memory unchanged.
TEST_F(Seg2ReaderTest, ManyDescriptorsThroughAnOpenFile) {
  constexpr int kTraces = 150, kSamples = 200;
  StandardFile f;
  for (int i = 0; i < kTraces; ++i) {
    auto& t = f.AddTrace();
    t.strings = {"SAMPLE_INTERVAL 0.0005", "RECEIVER_LOCATION " + std::to_string(2 * i), "TRACE_TYPE 2",
                 "MANUAL_CHANNEL_NUMBER " + std::to_string(i + 1)};
    std::vector<float> v(kSamples);
    // With 200 samples to a trace, i * 1000 + k differs for every sample in the file, so a swapped
    // trace or a shifted sample shows. The largest, 149199, is exact in a float.
    for (int k = 0; k < kSamples; ++k) v[static_cast<std::size_t>(k)] = static_cast<float>(i * 1000 + k);
    t.samples = kSamples;
    t.data = FloatData(f, v);
  }
  const std::vector<unsigned char> bytes = f.Bytes();
  WriteBytes(File("many.sg2"), bytes);
  Capacity(kTraces, kSamples);
  ASSERT_EQ(Read(bytes), kTraces);
  // Copies, because the second read goes into the same arrays.
  const std::vector<std::vector<float>> byPath = data;
  const std::vector<CHeader> headersByPath = headers;
  Capacity(kTraces, kSamples);
  {
    platform::CFile file;
    ASSERT_TRUE(file.Open(File("many.sg2"), platform::CFile::modeRead));
    CSeg2File seg2;
    ASSERT_EQ(seg2.ReadSeg2(file, rows.data(), headers.data(), {.coordinates = xy.data(), .note = &note, .info = &info},
                            UserReport()),
              kTraces);
  }
  EXPECT_EQ(data, byPath);
  for (int i = 0; i < kTraces; ++i) {
    EXPECT_EQ(headers[i].i_receiver, 200 * i) << i;
    EXPECT_EQ(headers[i].i_receiver, headersByPath[i].i_receiver) << i;
    EXPECT_EQ(headers[i].i_recorded_channel, i + 1) << i;
    EXPECT_EQ(headers[i].i_component, 2) << i;
  }

  std::vector<unsigned char> damaged = bytes;
  // The pointers start at byte 32 with 4 bytes each, so this one, at 592, has index 140. Messages
  // count traces from 1 and call it trace 141.
  const std::size_t at = 32 + 4 * 140;
  const std::uint32_t p = damaged[at] | (damaged[at + 1] << 8) | (damaged[at + 2] << 16) | (damaged[at + 3] << 24);
  damaged[p + 12] = 9;  // a data format code SEG-2 does not define
  WriteBytes(File("damaged.sg2"), damaged);
  // Sets the arrays back to their marks; without this the samples of the good read would still be
  // there and Untouched() would fail.
  Capacity(kTraces, kSamples);
  ui.messages.clear();
  platform::CFile file;
  ASSERT_TRUE(file.Open(File("damaged.sg2"), platform::CFile::modeRead));
  CSeg2File seg2;
  EXPECT_EQ(seg2.ReadSeg2(file, rows.data(), headers.data(), {.coordinates = xy.data(), .note = &note, .info = &info},
                          UserReport()),
            0);
  EXPECT_TRUE(Untouched());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].find("Trace 141 has the data format code 9"), std::string::npos) << ui.messages[0];
}

}  // namespace
