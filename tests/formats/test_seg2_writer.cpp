// Writing SEG-2 files: round trips of every header member the format
// carries, integer scaling, the layout written, safe replacement of an
// existing file, and the robust numbered-file writer.
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "core/read_report.h"
#include "formats/seg2/seg2_file.h"
#include "formats/seg2/seg2_layout.h"
#include "formats/text/import_export_reads.h"
#include "platform/files/file.h"
#include "test_seg2_support.h"
#include "support/user_report.h"

using seg2test::Seg2Test;

namespace {

// The strings of a written string sub-block.
std::vector<std::string_view> StringsOf(const unsigned char* block, std::size_t begin, std::size_t end, bool bigEndian) {
  // The views point into block and copy nothing, so the caller's bytes have to outlive the
  // returned list.
  std::vector<std::string_view> strings;
  seg2::ForEachString(block, begin, end, bigEndian, [&](std::string_view s) { strings.push_back(s); });
  return strings;
}

// rows holds pointers into the vectors of data. Moving a Traces keeps them valid because the
// buffers move along, but a copy would still point at the buffers of the original.
struct Traces {
  std::vector<std::vector<float>> data;
  std::vector<float*> rows;
  std::vector<CHeader> headers;
  std::vector<CHeaderXY> xy;
};

// Traces with every member set to something distinct.
Traces MakeTraces(int n, bool zeros = false) {
  Traces t;
  t.data.resize(n);
  t.headers.resize(n);
  t.xy.resize(n);
  for (int i = 0; i < n; ++i) {
    // Lengths of 100, 137, 174 and so on make each trace end elsewhere, so a size or offset taken
    // from the wrong trace shows up.
    int samples = 100 + 37 * i;
    t.data[i].resize(samples);
    for (int k = 0; k < samples; ++k) t.data[i][k] = zeros ? 0.0f : std::sin(0.1f * k + i) * (i + 1) * 0.75f;
    CHeader& h = t.headers[i];
    h.i_channel = i;
    h.i_receiver = -250 + 133 * i;
    h.i_source = -1234 + i;
    h.i_gain = 6 * i;
    h.i_component = 1 + i % 3;
    // Delays start at -2500 and rise by 1500, so five traces cover negative and positive values,
    // including 500, which is not a whole millisecond.
    h.f_delay = -2500.0f + 1500.0f * i;
    h.f_sampling = 125.0f;
    h.i_samples = samples;
    h.f_receiver = static_cast<float>(h.i_receiver);
    h.i_recorded_channel = 40 + i;
    // Odd traces keep the default position, so one set covers both a trace with coordinates and
    // one without.
    if (i % 2 == 0) {
      t.xy[i].f_latitude = 35.123456f + i;
      t.xy[i].f_longitude = -139.654321f - i;
    }
  }
  // The pointers are taken once every row has its final size, since a later resize could move a
  // buffer.
  for (auto& r : t.data) t.rows.push_back(r.data());
  return t;
}

// One case of the round trip: format 4 stores 32-bit floats and 2 stores scaled 32-bit integers.
// An empty note is a case of its own, because it reads back as a fixed text.
struct RoundTrip {
  int format;
  bool coordinates;
  const char* note;
};

// Joins the fixture with the parameter, so each case gets its own folder and an empty message
// list.
class Seg2RoundTripTest : public Seg2Test, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(Seg2RoundTripTest, EveryMemberSurvives) {
  const RoundTrip c = GetParam();
  Traces t = MakeTraces(5);
  CRecordInfo info;
  info.t_acquisition = 1700000000;
  info.i_acquisition_ms = 321;
  CSeg2File writer;
  // A full scale of 0 names no scale, so in the integer cases the writer has to find one that fits
  // the samples.
  ASSERT_EQ(writer.WriteSeg2File(File("rt.sg2"), t.rows.data(), t.headers.data(), 5, UserReport(),
                                 {.format = c.format,
                                  .fullScale = 0.0f,
                                  .coordinates = c.coordinates ? t.xy.data() : nullptr,
                                  .note = c.note,
                                  .info = &info}),
            1);
  ASSERT_TRUE(ui.messages.empty());

  // Fills rows, headers and coordinates with fresh marks before reading. 400 samples leave room
  // for the longest trace, 100 + 37 * 4 = 248.
  Capacity(8, 400);
  platform::CFile file;
  ASSERT_TRUE(file.Open(File("rt.sg2"), platform::CFile::modeRead));
  CSeg2File reader;
  std::string note;
  CRecordInfo back;
  ASSERT_EQ(reader.ReadSeg2(file, rows.data(), headers.data(), {.coordinates = xy.data(), .note = &note, .info = &back},
                            UserReport()),
            5);
  ASSERT_TRUE(ui.messages.empty()) << ui.messages[0];
  // The largest magnitude of the whole set, from which the error allowed for integer samples is
  // taken. It stays below 5 * 0.75 = 3.75, so the allowance is under 0.00000375.
  float peak = 0;
  for (auto& r : t.data)
    for (float v : r) peak = std::max(peak, std::fabs(v));
  for (int i = 0; i < 5; ++i) {
    const CHeader& a = t.headers[i];
    const CHeader& b = headers[i];
    EXPECT_EQ(b.i_receiver, a.i_receiver);
    EXPECT_FLOAT_EQ(b.f_receiver, static_cast<float>(a.i_receiver));
    EXPECT_EQ(b.i_source, a.i_source);
    EXPECT_EQ(b.i_gain, a.i_gain);
    EXPECT_EQ(b.i_component, a.i_component);
    EXPECT_FLOAT_EQ(b.f_delay, a.f_delay);
    EXPECT_FLOAT_EQ(b.f_sampling, a.f_sampling);
    EXPECT_EQ(b.i_samples, a.i_samples);
    EXPECT_EQ(b.i_recorded_channel, a.i_recorded_channel);
    // Floats near 140 lie about 0.000015 apart, so this tolerance makes the longitude come back as
    // the very same float. Near 35 the steps are about 0.000004, which leaves the latitude a step
    // or two.
    if (c.coordinates && i % 2 == 0) {
      EXPECT_NEAR(xy[i].f_latitude, t.xy[i].f_latitude, 1e-5);
      EXPECT_NEAR(xy[i].f_longitude, t.xy[i].f_longitude, 1e-5);
    } else {
      // Reached when the writer was given no coordinates and also for odd traces, which had none
      // to write.
      EXPECT_EQ(xy[i].f_latitude, kNoGeographicPosition);
    }
    for (int k = 0; k < a.i_samples; ++k) {
      // Integers pass through a scale and back, so they may be off by rounding; floats have to
      // return exactly.
      if (c.format == 2)
        ASSERT_NEAR(data[i][k], t.data[i][k], peak * 1e-6) << i << " " << k;
      else
        ASSERT_EQ(data[i][k], t.data[i][k]) << i << " " << k;
    }
  }
  // A file saved with an empty note hands back DISPLAY_SCALE, not an empty string.
  EXPECT_EQ(note, c.note[0] ? std::string(c.note) : std::string("DISPLAY_SCALE"));
  EXPECT_EQ(back.t_acquisition, 1700000000);
  EXPECT_EQ(back.i_acquisition_ms, 321);
}

INSTANTIATE_TEST_SUITE_P(Table, Seg2RoundTripTest,
                         ::testing::Values(RoundTrip{4, true, "PHASEVELOCITY"}, RoundTrip{4, false, ""},
                                           RoundTrip{2, true, "TIMEDOMAIN"}, RoundTrip{2, false, ""}));

// The layout as other SEG-2 readers expect it.
TEST_F(Seg2Test, LayoutFollowsTheStandard) {
  Traces t = MakeTraces(3);
  CSeg2File writer;
  // A long note checks that nothing cuts it short: the size expected of the file NOTE below is its
  // fixed text plus these 3000 characters.
  writer.cs_note = std::string(3000, 'n');
  ASSERT_EQ(writer.WriteSeg2File(File("l.sg2"), t.rows.data(), t.headers.data(), 3, UserReport(), {.coordinates = t.xy.data()}),
            1);
  std::vector<unsigned char> b = ReadBytes(File("l.sg2"));
  ASSERT_GT(b.size(), 64u);
  EXPECT_EQ(seg2::LoadU16(&b[0], false), seg2::kFileBlockId);
  EXPECT_EQ(seg2::LoadU16(&b[2], false), 1);
  // M is the size of the pointer sub-block in bytes and n the number of traces; three pointers of
  // 4 bytes make 12.
  const unsigned m = seg2::LoadU16(&b[4], false), n = seg2::LoadU16(&b[6], false);
  EXPECT_EQ(n, 3u);
  EXPECT_EQ(m, 12u);  // sized from the traces written
  // The file descriptor strings start at 32 + M.
  auto strings = StringsOf(b.data(), 32 + m, seg2::LoadU32(&b[32], false), false);
  ASSERT_EQ(strings.size(), 9u);
  EXPECT_EQ(strings[0].substr(0, 16), "ACQUISITION_DATE");
  EXPECT_EQ(strings[7], "UNITS METERS");
  EXPECT_EQ(strings[8].substr(0, 4), "NOTE");
  EXPECT_EQ(strings[8].size(), std::string_view("NOTE \n BASE_INTERVAL 1.33 \n SHOT_INCREMENT 0.00 \n "
                                                 "PHONE_INCREMENT 0.00 \n AGC_WINDOW 0 \n DISPLAY_FILTERS 0 0 \n\n")
                                        .size() + 3000);
  for (unsigned i = 0; i < n; ++i) {
    // Pointer i is a 32-bit offset from the start of the file, kept at byte 32 + 4 * i.
    std::uint32_t p = seg2::LoadU32(&b[32 + 4 * i], false);
    ASSERT_EQ(seg2::LoadU16(&b[p], false), seg2::kTraceBlockId);
    unsigned x = seg2::LoadU16(&b[p + 2], false);
    // The descriptor size counts its 32 fixed bytes and the strings, padded so that the samples
    // begin on a multiple of 4 from the descriptor's start.
    EXPECT_EQ(x % 4, 0u);
    // Size in bytes at offset 4 and sample count at offset 8 have to agree: trace 1 has 137
    // samples and so 548 bytes.
    EXPECT_EQ(seg2::LoadU32(&b[p + 4], false), 4u * t.headers[i].i_samples);
    EXPECT_EQ(seg2::LoadU32(&b[p + 8], false), static_cast<unsigned>(t.headers[i].i_samples));
    EXPECT_EQ(b[p + 12], 4);
    auto s = StringsOf(b.data(), p + 32, p + x, false);
    // A trace with a position keeps all its strings, the NOTE last.
    ASSERT_EQ(s.size(), i % 2 == 0 ? 23u : 21u);
    // With no filter set the descriptor still carries a low cut and a notch entry, both zero.
    EXPECT_EQ(s[9], "LOW_CUT_FILTER 0 0");
    EXPECT_EQ(s[10], "NOTCH_FREQUENCY 0");
    EXPECT_EQ(s.back().substr(0, 4), "NOTE");
    if (i + 1 < n) {
      // Traces follow each other without a gap: the next descriptor starts right after this one's
      // x bytes and its samples.
      EXPECT_EQ(seg2::LoadU32(&b[32 + 4 * (i + 1)], false), p + x + 4u * t.headers[i].i_samples);
    }
  }
}

// The save with default options writes the samples as 32-bit floats at factor 1: the same
// bytes as a save given format 4 and factor 1, with or without
// coordinates.
TEST_F(Seg2Test, FloatSaveIsFormatFourAtFactorOne) {
  Traces t = MakeTraces(3);
  for (const bool withCoordinates : {false, true}) {
    const CHeaderXY* coordinates = withCoordinates ? t.xy.data() : nullptr;
    // One acquisition time for both files, so that they cannot differ by a
    // second that ticked between them.
    CRecordInfo info;
    CSeg2File writer;
    ASSERT_EQ(writer.WriteSeg2File(File("f.sg2"), t.rows.data(), t.headers.data(), 3, UserReport(),
                                   {.coordinates = coordinates, .info = &info}),
              1);
    ASSERT_EQ(writer.WriteSeg2File(File("g.sg2"), t.rows.data(), t.headers.data(), 3, UserReport(),
                                   {.format = 4, .fullScale = 1.0f, .coordinates = coordinates, .info = &info}),
              1);
    const std::vector<unsigned char> b = ReadBytes(File("f.sg2"));
    EXPECT_EQ(b, ReadBytes(File("g.sg2"))) << withCoordinates;
    // The first pointer leads to the first trace descriptor, whose byte 12 is the sample format.
    EXPECT_EQ(b[seg2::LoadU32(&b[32], false) + 12], 4);
  }
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Seg2Test, IntegerSaveScalesWithoutWrapping) {
  // Full scale 2.0: 1.0 is 2^30, -0.5 is -2^29, the full scale itself the
  // largest integer (no wrap), and the scale goes into DESCALING_FACTOR.
  std::vector<float> v = {1.0f, -0.5f, 2.0f, -2.0f, 0.0f};
  // The writer takes a table of row pointers, so the address of this one pointer serves as a table
  // with a single row.
  float* r = v.data();
  CHeader h;
  h.i_samples = 5;
  h.f_sampling = 1000.0f;
  CSeg2File writer;
  ASSERT_EQ(writer.WriteSeg2File(File("i.sg2"), &r, &h, 1, UserReport(), {.format = 2, .fullScale = 2.0f}), 1);
  std::vector<unsigned char> b = ReadBytes(File("i.sg2"));
  std::uint32_t p = seg2::LoadU32(&b[32], false);
  unsigned x = seg2::LoadU16(&b[p + 2], false);
  EXPECT_EQ(b[p + 12], 2);
  // Samples start x bytes after the descriptor's start. The cast reads the stored 32 bits as a
  // signed value, without which -0.5 would show as a large positive number.
  auto sample = [&](int k) { return static_cast<std::int32_t>(seg2::LoadU32(&b[p + x + 4 * k], false)); };
  EXPECT_EQ(sample(0), 1073741824);
  EXPECT_EQ(sample(1), -536870912);
  EXPECT_EQ(sample(2), 2147483647);
  // The negative full scale reaches the lowest integer exactly, while the positive one has to stop
  // one short. It is spelled as a difference because 2147483648 does not fit an int.
  EXPECT_EQ(sample(3), -2147483647 - 1);
  seg2::CSeg2Keywords keys(b.data(), p + 32, p + x, false);
  // Reading multiplies by this factor: 2^30 times 2 / 2^31 gives 1.0 again.
  EXPECT_NEAR(*seg2::KeywordNumber(*keys.Find("DESCALING_FACTOR")), 2.0 / 2147483648.0, 1e-15);

  // All-zero traces with no full scale: written, read back as zeros.
  std::vector<float> z(4, 0.0f);
  float* zr = z.data();
  h.i_samples = 4;
  // Silent traces offer no peak to scale by, so the writer must not divide by zero here.
  ASSERT_EQ(writer.WriteSeg2File(File("z.sg2"), &zr, &h, 1, UserReport(), {.format = 2, .fullScale = 0.0f}), 1);
  CSeg2File reader;
  ASSERT_EQ(reader.ReadSeg2(File("z.sg2"), rows.data(), headers.data(), {.coordinates = xy.data()}, UserReport()), 1);
  // The row was filled with 42 beforehand, so a zero shows that the sample was really read.
  EXPECT_EQ(data[0][3], 0.0f);
}

TEST_F(Seg2Test, FailedSaveLeavesTheExistingFile) {
  // Three known bytes stand for the user's earlier file; after each refused save they have to be
  // there unchanged.
  WriteBytes(File("keep.sg2"), {'o', 'l', 'd'});
  Traces t = MakeTraces(2);
  t.headers[1].i_samples = -5;  // cannot be written
  CSeg2File writer;
  EXPECT_EQ(writer.WriteSeg2File(File("keep.sg2"), t.rows.data(), t.headers.data(), 2, UserReport()), 0);
  EXPECT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ReadBytes(File("keep.sg2")), (std::vector<unsigned char>{'o', 'l', 'd'}));
  // Too many traces for the 16-bit pointer sub-block: refused before any file exists.
  std::vector<CHeader> many(seg2::kMaxTraces + 1);
  // The row pointers may be null because the count alone has to be refused, before a sample is
  // looked at.
  std::vector<float*> manyRows(many.size(), nullptr);
  EXPECT_EQ(writer.WriteSeg2File(File("many.sg2"), manyRows.data(), many.data(), int(many.size()), UserReport()), 0);
  EXPECT_FALSE(std::filesystem::exists(File("many.sg2")));
  // A sample that is not a finite number, in either format and either
  // writer: refused naming it, the file as it was.
  t.headers[1].i_samples = 3;
  for (const float bad :
       {std::nanf(""), std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()}) {
    const float kept = t.rows[1][2];
    t.rows[1][2] = bad;
    for (const int format : {2, 4}) {
      const std::size_t before = ui.messages.size();
      EXPECT_EQ(writer.WriteSeg2File(File("keep.sg2"), t.rows.data(), t.headers.data(), 2, UserReport(), {.format = format}), 0)
          << bad;
      ASSERT_EQ(ui.messages.size(), before + 1) << bad;
      // The message counts from 1, so t.rows[1][2] is sample 3 of trace 2.
      EXPECT_NE(ui.messages.back().find(std::string("Sample 3 of trace 2 is ") +
                                             (std::isnan(bad) ? "not a number" : "infinite")),
                std::string::npos)
          << ui.messages.back();
      EXPECT_EQ(ReadBytes(File("keep.sg2")), (std::vector<unsigned char>{'o', 'l', 'd'})) << bad;
    }
    EXPECT_EQ(writer.SaveRobustSeg2(File("robust.sg2"), t.rows.data(), t.headers.data(), 2, UserReport()), 0) << bad;
    EXPECT_NE(ui.messages.back().find("Sample 3 of trace 2 is "), std::string::npos) << ui.messages.back();
    ui.messages.clear();
    // The good value goes back in, or the save that is meant to succeed further down would be
    // refused too.
    t.rows[1][2] = kept;
  }
  const std::size_t messagesBefore = ui.messages.size();
  // A folder that does not exist: a message, nothing written.
  EXPECT_EQ(writer.WriteSeg2File(File("no/such/x.sg2"), t.rows.data(), t.headers.data(), 2, UserReport()), 0);
  EXPECT_EQ(ui.messages.size(), messagesBefore + 1);
  // A good save replaces the file and leaves no temporary file behind.
  ::chmod(File("keep.sg2").c_str(), 0640);
  EXPECT_EQ(writer.WriteSeg2File(File("keep.sg2"), t.rows.data(), t.headers.data(), 2, UserReport()), 1);
  EXPECT_GT(ReadBytes(File("keep.sg2")).size(), 100u);
  struct stat st {};
  ASSERT_EQ(::stat(File("keep.sg2").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // Counts regular files directly in the folder, without descending. A leftover temporary file, or
  // one from a refused save, would make it more than one.
  int entries = 0;
  for (auto& e : std::filesystem::directory_iterator(dir)) entries += e.is_regular_file();
  EXPECT_EQ(entries, 1);
}

// The writers of the document's save (and of the frequency-domain file) say
// why a save failed into the report they are given and show nothing; the
// command shows it. The file that was
// there stays as it was.
TEST_F(Seg2Test, WritersSayWhyASaveFailedAndShowNothingThemselves) {
  using Writer = int (*)(const std::string&, Traces&, CReadReport&);
  // Puts three writers behind one signature, so that the same checks run on each. The lambdas
  // capture nothing, which lets them convert to plain function pointers.
  const struct {
    const char* name;
    Writer write;
  } writers[] = {
      {"x.sg2",
       [](const std::string& path, Traces& t, CReadReport& report) {
         return CSeg2File().WriteSeg2File(path, t.rows.data(), t.headers.data(), 2, report);
       }},
      {"x.ORG",
       [](const std::string& path, Traces& t, CReadReport& report) {
         return CSeg2File().WriteOrgFile(path, t.rows.data(), t.headers.data(), 2, report);
       }},
      {"x.txt",
       [](const std::string& path, Traces& t, CReadReport& report) {
         // The bool result becomes 1 or 0 to compare like the other two, and the same rows serve
         // as both inputs.
         return WriteFrequencyDomainFile(path, t.rows.data(), t.rows.data(), 2, 100, 0.5, 1.0, report) ? 1 : 0;
       }},
  };
  // Two ways to fail: the folder is missing, or the file exists and may not be written. An empty
  // folder text selects the second.
  const struct {
    const char* folder;
    const char* reason;
  } targets[] = {{"no/such/", "No such file or directory"}, {"", "the file is read-only"}};
  Traces t = MakeTraces(2);
  for (const auto& w : writers) {
    for (const auto& target : targets) {
      const std::string path = File(std::string(target.folder) + w.name);
      const bool there = *target.folder == 0;
      if (there) {
        WriteBytes(path, {'o', 'l', 'd'});
        // In a writable folder a rename can replace even a file of mode 0444, so a writer that
        // replaces files that way has to look at the file's own mode to refuse.
        ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
      }
      // Showing the report in the previous pass left a message, which would break the check that
      // the writer itself shows none.
      ui.messages.clear();
      CReadReport report;
      EXPECT_EQ(w.write(path, t, report), 0) << path;
      EXPECT_TRUE(report.Refused()) << path;
      EXPECT_NE(report.Text().find(path), std::string::npos) << report.Text();
      EXPECT_NE(report.Text().find(target.reason), std::string::npos) << report.Text();
      EXPECT_TRUE(ui.messages.empty()) << path;
      if (there)
        EXPECT_EQ(ReadBytes(path), (std::vector<unsigned char>{'o', 'l', 'd'})) << path;
      else
        EXPECT_FALSE(std::filesystem::exists(path)) << path;
      // Showing is a separate step: the box appears now, once, with the reason the writer had put
      // into the report.
      report.Show();
      ASSERT_EQ(ui.messages.size(), 1u) << path;
      EXPECT_NE(ui.messages[0].find(target.reason), std::string::npos) << ui.messages[0];
    }
  }
}

TEST(Seg2Text, IntervalsFiltersAndDelays) {
  // Nanoseconds in, seconds as text out. Trailing zeros go but one decimal stays, as in 2.0. 20833
  // keeps its nanoseconds, while 312501 is rounded to 313 microseconds.
  struct {
    std::int64_t ns;
    const char* text;
  } intervals[] = {{125000, "0.000125"}, {20833, "0.000020833"}, {1000000, "0.001"},  {0, "0.0"},
                   {-625, "-0.000000625"}, {312501, "0.000313"},  {2000000000, "2.0"}, {1500000000, "1.5"}};
  for (auto& c : intervals) EXPECT_EQ(CSeg2File::FormatSampleInterval(c.ns), c.text) << c.ns;
  EXPECT_FLOAT_EQ(CSeg2File::AliasFilterFrequency(125000), 3333.33f);
  EXPECT_FLOAT_EQ(CSeg2File::AliasFilterFrequency(20833), 20000.0f);
  // An interval for which the function has no frequency gives exactly 0.
  EXPECT_EQ(CSeg2File::AliasFilterFrequency(100000), 0.0f);

  CFilt f;
  EXPECT_EQ(f.GetText(), "OUT");
  // A type outside the known ones yields a text of its own instead of failing.
  f.i_type = 5;
  EXPECT_EQ(f.GetText(), "INVALID FILTER");
  f.i_type = 3;
  f.i_frequency = 50;
  f.i_slope = 7;
  // The notch text carries the frequency alone; the slope of 7 is left out.
  EXPECT_EQ(f.GetText(), "NOTCH_FREQUENCY 50");

  CSeg2File seg2;
  std::string a, b;
  std::vector<std::string> list;
  seg2.BuildFilterStrings(a, b, list);
  // Without a filter the list holds two zero entries and the closing zzzzz. The lists expected
  // here are in alphabetical order, so that entry comes last.
  EXPECT_EQ(list, (std::vector<std::string>{"LOW_CUT_FILTER 0 0", "NOTCH_FREQUENCY 0", "zzzzz"}));
  seg2.filter1 = {CFilt::kLowCut, 10, 12, ""};
  seg2.BuildFilterStrings(a, b, list);
  EXPECT_EQ(list, (std::vector<std::string>{"LOW_CUT_FILTER 10 12", "NOTCH_FREQUENCY 0", "zzzzz"}));
  seg2.filter1 = {CFilt::kOut, 0, 0, ""};
  seg2.filter2 = {CFilt::kHighCut, 250, 24, ""};
  seg2.BuildFilterStrings(a, b, list);
  // The high cut comes first although it sits in filter2, and the low cut entry stays as a zero
  // one; the notch entry gives way, so the list still has three.
  EXPECT_EQ(list, (std::vector<std::string>{"HIGH_CUT_FILTER 250 24", "LOW_CUT_FILTER 0 0", "zzzzz"}));

  // Delays: whole milliseconds as before, finer delays to the microsecond.
  CHeader h;
  h.i_samples = 0;
  // Microseconds in, seconds out: 1500.6 is rounded to 1501 and gives 0.001501, while whole
  // milliseconds keep three decimals, even for zero.
  std::vector<std::pair<float, std::string>> delays = {{-2500.0f, "-0.0025"}, {1000.0f, "0.001"},
                                                       {0.0f, "0.000"}, {-2000.0f, "-0.002"}, {1500.6f, "0.001501"}};
  seg2.filter2 = {};
  for (auto& [us, text] : delays) {
    seg2.SetDefaultChannelDescriptors(1, &h);
    std::vector<unsigned char> d;
    seg2.BuildFilterStrings(a, b, list);
    seg2.BuildTraceDescriptor(0, 0, 0, d, "test", list, 1, 125000, us, 1, 0, -1000, -1000, 4);
    // The strings of a trace descriptor begin after its 32 fixed bytes.
    seg2::CSeg2Keywords keys(d.data(), 32, d.size(), false);
    EXPECT_EQ(std::string(*keys.Find("DELAY")), text);
  }
}

// The robust writer: numbered files that never overwrite, created with the
// user's umask, read back by the reader.
TEST_F(Seg2Test, RobustSaveNumbersFilesAndReadsBack) {
  Traces t = MakeTraces(4);
  // Equal lengths make every data block 400 bytes, the number the pointer check below relies on.
  for (auto& h : t.headers) h.i_samples = 100;
  // Under this mask a file created with mode 0666 ends up as 0640, the mode checked below.
  mode_t old = ::umask(027);
  CSeg2File a, b;
  ASSERT_EQ(a.SaveRobustSeg2("test.sg2", t.rows.data(), t.headers.data(), 4, UserReport()), 1);
  ASSERT_EQ(b.SaveRobustSeg2("test.sg2", t.rows.data(), t.headers.data(), 4, UserReport()), 1);
  ::umask(old);
  // The name passed in does not show in the result: the file goes into Data under the home folder,
  // and the second save adds a letter because 0.dat is taken.
  EXPECT_EQ(a.cs_robust_path, dir + "/Data/0.dat");
  EXPECT_EQ(b.cs_robust_path, dir + "/Data/0a.dat");
  struct stat st {};
  ASSERT_EQ(::stat(a.cs_robust_path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);

  std::vector<unsigned char> bytes = ReadBytes(b.cs_robust_path);
  // This writer reserves a pointer table of fixed size, 4224 / 4 = 1056 slots, where the plain
  // save sizes it by the traces.
  EXPECT_EQ(seg2::LoadU16(&bytes[4], false), 4224);
  std::uint32_t p = seg2::LoadU32(&bytes[32], false);
  unsigned x = seg2::LoadU16(&bytes[p + 2], false);
  EXPECT_EQ(seg2::LoadU32(&bytes[32 + 4 * 1], false), p + x + 400);
  // Four traces fill slots 0 to 3, and the first unused slot has to be zero.
  EXPECT_EQ(seg2::LoadU32(&bytes[32 + 4 * 4], false), 0u);
  CSeg2File reader;
  ASSERT_EQ(reader.ReadSeg2(b.cs_robust_path, rows.data(), headers.data(), {.coordinates = xy.data()}, UserReport()),
            4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(headers[i].i_receiver, t.headers[i].i_receiver);
    EXPECT_EQ(headers[i].i_source, t.headers[i].i_source);
    EXPECT_EQ(data[i][99], t.data[i][99]);
  }
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Seg2Test, RobustSaveReportsFailure) {
  Traces t = MakeTraces(2);
  CSeg2File busy;
  float* row = t.rows[0];
  // A writer whose pp_channel_data is already set has to refuse the save and create no file.
  busy.pp_channel_data = &row;
  EXPECT_EQ(busy.SaveRobustSeg2("x", t.rows.data(), t.headers.data(), 2, UserReport()), 0);
  // The pointer leads to a local variable, so it is taken back before the writer is destroyed.
  busy.pp_channel_data = nullptr;
  EXPECT_FALSE(std::filesystem::exists(dir + "/Data/0.dat"));

  std::filesystem::create_directories(dir + "/Data");
  WriteBytes(dir + "/Data/0.dat", {1});
  // Takes every name the writer may try: 0.dat and the 24 names 0a.dat to 0x.dat.
  for (char c = 'a'; c <= 'x'; ++c) WriteBytes(dir + "/Data/0" + std::string(1, c) + ".dat", {1});
  CSeg2File full;
  EXPECT_EQ(full.SaveRobustSeg2("x", t.rows.data(), t.headers.data(), 2, UserReport()), 0);
  ASSERT_EQ(ui.messages.size(), 1u);
  // The last candidate still has its single byte, so running out of names did not end in
  // overwriting it.
  EXPECT_EQ(ReadBytes(dir + "/Data/0x.dat").size(), 1u);
}

}  // namespace
