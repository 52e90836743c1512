// The folder walk and the time table of recorder folders. The windows of the
// three-recorder folder below are worked out by hand:
//
//   A 000100  10:00-10:10, 10:10-10:20 (one span), 10:30-10:40
//   B 000200  10:05-10:15, 10:15-10:35 (one span)
//   C 000300  09:55-10:25, 10:32-10:45
//
// All three: 10:05-10:20 (A ends first), then A 10:30 and C 10:25 give no
// window, then 10:32-10:35 (B ends first, and has no further span): 2 rows.
// Samples are 0.5 s apart; raw sample values count half-seconds from 09:00
// plus 100000 x the recorder, so a read shows where each sample came from.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "filelist/recorders/mt_file_find.h"
#include "filelist/recorders/oska_time_table.h"
#include "recorder_fixture.h"
#include "support/temp_home.h"

namespace {

using recorder_test::Local;
using recorder_test::Raw;

// Half-seconds from 09:00:00.
int HalfSeconds(int hour, int minute) { return ((hour - 9) * 3600 + minute * 60) * 2; }

class TimeTableTest : public ::testing::Test {
 protected:
  // A one-channel file of recorder r (1, 2, 3) at hh:mm lasting `minutes`, at 500 ms.
  void Add(const std::string& name, int r, int hour, int minute, int minutes) {
    const COskaFileSpec s = recorder_test::Recording(platform::Format("000%d00", r), hour, minute, 0, minutes * 120,
                                                     500, 1, 100000 * r + HalfSeconds(hour, minute));
    ASSERT_TRUE(WriteOskaFile(platform::JoinPath(folder, name), s));
  }
  void HandCheckedFolder() {
    Add("A/a1.mtn", 1, 10, 0, 10);
    Add("A/a2.mtn", 1, 10, 10, 10);
    Add("A/a3.mtn", 1, 10, 30, 10);
    Add("B/sub/b1.mtn", 2, 10, 5, 10);
    Add("B/sub/b2.mtn", 2, 10, 15, 20);
    Add("c1.mtn", 3, 9, 55, 30);
    Add("C/c2.mtn", 3, 10, 32, 13);
  }
  std::int64_t At(int hour, int minute) { return Local(2024, 5, 1, hour, minute, 0); }

  recorder_test::UtcZone zone;
  testsupport::TempHome home;
  std::string folder = home.Path("survey");
  CMTOskaTimeTable table;
};

TEST_F(TimeTableTest, HandCheckedWindowsOfThreeRecorders) {
  HandCheckedFolder();
  ASSERT_EQ(table.Build(folder), 3);
  EXPECT_EQ(table.NumberOfSpans(0), 2);
  EXPECT_EQ(table.NumberOfSpans(1), 1);
  EXPECT_EQ(table.NumberOfSpans(2), 2);
  const int all[] = {0, 1, 2};
  ASSERT_EQ(table.BuildTable(all, 3), 2);
  const struct { int row, hour, minute, length; } rows[] = {{0, 10, 5, 1800}, {1, 10, 32, 360}};
  for (const auto& r : rows)
    for (int rec = 0; rec < 3; ++rec) {
      EXPECT_EQ(table.GetCellStartTime(r.row, rec), At(r.hour, r.minute)) << r.row << " " << rec;
      EXPECT_EQ(table.GetCellLength(r.row, rec), r.length) << r.row << " " << rec;
      EXPECT_FLOAT_EQ(table.GetCellSamplingTimeUs(r.row, rec), 500000.0f);
    }
  // Each cell reads without a gap, across file boundaries (A and B in row 0,
  // B in row 1) and only within its own recorder's files.
  for (const auto& r : rows)
    for (int rec = 0; rec < 3; ++rec) {
      std::vector<float> out(static_cast<std::size_t>(r.length) + 1, -1.0f);
      COskaInfoHeader h;
      ASSERT_TRUE(table.ReadCell1(r.row, rec, 3, h, out.data(), r.length + 1, 0, 0, 0, 0)) << r.row << " " << rec;
      EXPECT_EQ(h.m_nDataLength, r.length);
      EXPECT_EQ(h.m_tStartTime, At(r.hour, r.minute));
      const long long first = 100000LL * (rec + 1) + HalfSeconds(r.hour, r.minute);
      for (int k = 0; k < r.length; ++k) ASSERT_EQ(Raw(out[static_cast<std::size_t>(k)]), first + k) << k;
      EXPECT_EQ(out[static_cast<std::size_t>(r.length)], -1.0f);  // the read stops at the window's end
    }
  // Rows and recorders that do not exist.
  EXPECT_EQ(table.GetCellStartTime(2, 0), 0);
  EXPECT_EQ(table.GetCellLength(0, 3), 0);
  EXPECT_FLOAT_EQ(table.GetCellSamplingTimeUs(-1, 0), 0.0f);
}

TEST_F(TimeTableTest, ChosenRecordersOnly) {
  HandCheckedFolder();
  ASSERT_EQ(table.Build(folder), 3);
  // A and C alone: 10:00-10:20 with C, then 10:32-10:40.
  const int ac[] = {0, 2};
  ASSERT_EQ(table.BuildTable(ac, 2), 2);
  EXPECT_EQ(table.GetCellStartTime(0, 0), At(10, 0));
  EXPECT_EQ(table.GetCellLength(0, 2), 2400);
  EXPECT_EQ(table.GetCellStartTime(1, 2), At(10, 32));
  EXPECT_EQ(table.GetCellLength(1, 0), 960);
  EXPECT_EQ(table.GetCellLength(0, 1), 0);  // B was not chosen
  // One recorder: its spans are the rows.
  const int b[] = {1};
  ASSERT_EQ(table.BuildTable(b, 1), 1);
  EXPECT_EQ(table.GetCellLength(0, 1), 3600);
  // Bad choices.
  const int bad[] = {0, 3};
  EXPECT_EQ(table.BuildTable(bad, 2), -1);
  EXPECT_EQ(table.BuildTable(ac, 0), -1);
  EXPECT_EQ(table.BuildTable(nullptr, 1), -1);
  EXPECT_EQ(table.NumberOfRows(), 0);
}

// Reading a cell from a later start, with extra milliseconds, a duration
// limit and a skip count.
TEST_F(TimeTableTest, CellReadOptions) {
  HandCheckedFolder();
  ASSERT_EQ(table.Build(folder), 3);
  const int all[] = {0, 1, 2};
  ASSERT_EQ(table.BuildTable(all, 3), 2);
  std::vector<float> out(4000);
  COskaInfoHeader h;
  // One minute later plus 750 ms: sample 121 (60.75 s / 0.5 s), 250 ms left over.
  ASSERT_TRUE(table.ReadCell1(0, 0, 3, h, out.data(), 100, At(10, 6), 750, 0, 0));
  EXPECT_EQ(Raw(out[0]), 100000 + HalfSeconds(10, 5) + 121);
  EXPECT_EQ(h.m_tStartTime, At(10, 6));
  EXPECT_EQ(h.m_iStartMilliseconds, 750 + 250);
  // A duration limit of 60 s asks for exactly 120 samples.
  EXPECT_FALSE(table.ReadCell1(0, 1, 3, h, out.data(), 119, 0, 0, 60, 0));
  ASSERT_TRUE(table.ReadCell1(0, 1, 3, h, out.data(), 4000, 0, 0, 60, 0));
  EXPECT_EQ(h.m_nDataLength, 120);
  // Skip 2 across the boundary of B's files (after 1200 samples).
  ASSERT_TRUE(table.ReadCell1(0, 1, 3, h, out.data(), 500, 0, 0, 0, 2));
  for (int k = 0; k < 500; ++k) ASSERT_EQ(Raw(out[static_cast<std::size_t>(k)]), 200000 + HalfSeconds(10, 5) + 3 * k);
  // A start before the cell fails.
  EXPECT_FALSE(table.ReadCell1(0, 0, 3, h, out.data(), 100, At(10, 4), 0, 0, 0));
}

TEST_F(TimeTableTest, OverlappingAndSeparateRecordings) {
  // A 10:00-11:00 and B 10:30-12:00: one row 10:30-11:00, A's cell 1800 s into its span.
  Add("a.mtn", 1, 10, 0, 60);
  Add("b.mtn", 2, 10, 30, 90);
  ASSERT_EQ(table.Build(folder), 2);
  const int both[] = {0, 1};
  ASSERT_EQ(table.BuildTable(both, 2), 1);
  EXPECT_EQ(table.GetCellStartTime(0, 0), At(10, 30));
  EXPECT_EQ(table.GetCellLength(0, 0), 3600);
  COskaInfoHeaderEx h;
  ASSERT_TRUE(table.GetCellHeader(0, 0, h));
  EXPECT_EQ(h.m_tStartTime - At(10, 0), 1800);
  // Recordings that never overlap give no row.
  Add("c.mtn", 3, 13, 0, 10);
  ASSERT_EQ(table.Build(folder), 3);
  const int ac[] = {0, 2};
  EXPECT_EQ(table.BuildTable(ac, 2), 0);
}

// Files that follow without a gap (and with the same settings) make one span.
TEST_F(TimeTableTest, SpansOfContinuousFiles) {
  const struct {
    int secondsApart, code, gainOfSecond, spans;
  } cases[] = {{60, 10, 1, 1}, {61, 10, 1, 2}, {59, 10, 1, 2}, {60, 10, 2, 2}, {60, 5, 1, 2}};
  for (const auto& c : cases) {
    folder = home.Path(platform::Format("case%d-%d-%d", c.secondsApart, c.code, c.gainOfSecond));
    COskaFileSpec first = recorder_test::Recording("000100", 10, 0, 0, 6000, 10);
    COskaFileSpec second = recorder_test::Recording("000100", 10, c.secondsApart / 60, c.secondsApart % 60,
                                                    c.code == 10 ? 6000 : 12000, c.code);
    second.gainZ = c.gainOfSecond;
    ASSERT_TRUE(WriteOskaFile(platform::JoinPath(folder, "1.mtn"), first));
    ASSERT_TRUE(WriteOskaFile(platform::JoinPath(folder, "2.mtn"), second));
    ASSERT_EQ(table.Build(folder), 1);
    EXPECT_EQ(table.NumberOfSpans(0), c.spans) << c.secondsApart << " " << c.code << " " << c.gainOfSecond;
    COskaInfoHeaderEx h;
    ASSERT_TRUE(table.GetSpanHeader(0, 0, h));
    EXPECT_EQ(h.m_nDataLength, c.spans == 1 ? 12000 : 6000);
  }
}

// Recorders in ascending order of their identifiers whatever the walk
// finds first; of two files of one recorder that start together the first
// found stays.
TEST_F(TimeTableTest, RecorderOrderAndDuplicateStarts) {
  Add("a.mtn", 3, 10, 0, 10);
  Add("b.mtn", 1, 10, 0, 10);
  Add("c.mtn", 2, 10, 0, 10);
  Add("d.mtn", 2, 10, 0, 5);  // same start as c.mtn
  ASSERT_EQ(table.Build(folder), 3);
  for (int r = 0; r < 3; ++r) {
    COskaInfoHeaderEx h;
    ASSERT_TRUE(table.GetSpanHeader(0, r, h));
    EXPECT_EQ(std::string(h.m_szDeviceName), platform::Format("000%d00", r + 1));
  }
  EXPECT_EQ(table.NumberOfFiles(1), 1);
  COskaInfoHeaderEx h;
  table.GetSpanHeader(0, 1, h);
  EXPECT_EQ(h.m_nDataLength, 1200);
}

// The walk goes four folder levels down, takes "mtn" exactly, enters only
// real folders and passes over what is not a recorder file.
TEST_F(TimeTableTest, FolderWalk) {
  Add("1/2/3/4/deep.mtn", 1, 10, 0, 1);
  Add("1/2/3/4/5/deeper.mtn", 2, 10, 0, 1);
  Add("upper.MTN", 3, 10, 0, 1);
  testsupport::WriteFileBytes(platform::JoinPath(folder, "text.mtn"), "not a recorder file");
  Add("x.mtnx", 3, 10, 0, 1);
  std::vector<std::string> paths;
  CMTFileFindEx find("mtn");
  ASSERT_TRUE(find.FindAll(folder, paths));
  ASSERT_EQ(paths.size(), 2u);
  EXPECT_EQ(paths[0], platform::JoinPath(folder, "1/2/3/4/deep.mtn"));
  ASSERT_EQ(table.Build(folder), 1);  // text.mtn is passed over
  EXPECT_EQ(table.Build(home.Path("missing")), 0);
  EXPECT_FALSE(find.FindAll(home.Path("missing"), paths));
  EXPECT_TRUE(paths.empty());
}

// Damaged folders: a file that cannot be placed in time is passed over and
// listed; overlapping files of one recorder (a clock set back) give spans
// of their own; a file cut after the scan ends its cell read early.
TEST_F(TimeTableTest, DamagedRecordings) {
  Add("a1.mtn", 1, 10, 0, 10);
  Add("a2.mtn", 1, 10, 5, 10);  // starts before a1.mtn ended
  Add("b.mtn", 2, 10, 0, 20);
  COskaFileSpec zero = recorder_test::Recording("000300", 10, 0, 0, 100, 0);
  ASSERT_TRUE(WriteOskaFile(platform::JoinPath(folder, "zero.mtn"), zero));
  ASSERT_EQ(table.Build(folder), 2);
  ASSERT_EQ(table.SkippedFiles().size(), 1u);
  EXPECT_NE(table.SkippedFiles()[0].find("zero.mtn"), std::string::npos);
  EXPECT_EQ(table.NumberOfSpans(0), 2);
  const int both[] = {0, 1};
  ASSERT_EQ(table.BuildTable(both, 2), 2);
  EXPECT_EQ(table.GetCellStartTime(1, 1), At(10, 5));
  EXPECT_EQ(table.GetCellLength(1, 1), 1200);

  // b.mtn loses its second half after the scan: row 1 needs its samples 600 to 1799.
  COskaFileSpec cut = recorder_test::Recording("000200", 10, 0, 0, 1200, 500, 1, 200000 + HalfSeconds(10, 0));
  ASSERT_TRUE(WriteOskaFile(platform::JoinPath(folder, "b.mtn"), cut));
  std::vector<float> out(2400);
  COskaInfoHeader h;
  EXPECT_TRUE(table.ReadCell1(0, 1, 3, h, out.data(), 2400, 0, 0, 0, 0));  // within what is left
  EXPECT_FALSE(table.ReadCell1(1, 1, 3, h, out.data(), 2400, 0, 0, 0, 0));
  EXPECT_EQ(h.m_nDataLength, 600);  // what the file still held
}

// A folder of thousands of files: one recorder recording without a break.
TEST_F(TimeTableTest, ThousandsOfFiles) {
  constexpr int kFiles = 1500;  // one file of two records (1 s) per second
  int written = 0;
  for (int f = 0; f < kFiles; ++f) {
    COskaFileSpec s = recorder_test::Recording("000100", 10 + f / 3600, f / 60 % 60, f % 60, 2, 500, 1, 2 * f);
    written += WriteOskaFile(platform::JoinPath(folder, platform::Format("d%02d/f%05d.mtn", f / 100, f)), s) ? 1 : 0;
  }
  ASSERT_EQ(written, kFiles);
  ASSERT_EQ(table.Build(folder), 1);
  EXPECT_EQ(table.NumberOfFiles(), kFiles);
  EXPECT_EQ(table.NumberOfSpans(0), 1);
  const int one[] = {0};
  ASSERT_EQ(table.BuildTable(one, 1), 1);
  std::vector<float> out(2 * kFiles);
  COskaInfoHeader h;
  ASSERT_TRUE(table.ReadCell1(0, 0, 3, h, out.data(), 2 * kFiles, 0, 0, 0, 0));
  for (int k = 0; k < 2 * kFiles; ++k) ASSERT_EQ(Raw(out[static_cast<std::size_t>(k)]), k);
}

}  // namespace
