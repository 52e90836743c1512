// Phone accelerometer logs: record parsing, the bounded list, resampling to
// 100 Hz and the refusals.
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>

#include "app/test_view_env.h"
#include "platform/paths.h"
#include "formats/recorders/data_loggers/accelerometer_log.h"
#include "support/user_report.h"

using namespace viewtest;

namespace {

CLogRecord Parse(const std::string& line) {
  CLogRecord r;
  r.ParseText(line.data(), line.size());
  return r;
}

// One log line: the date as yy-mm-dd, the time down to milliseconds, the two extra fields as 0,
// then the three accelerations. The line break at the end lets lines be joined into a log.
std::string Line(const char* date, int h, int m, int s, int ms, float x, float y, float z) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "%s %d %d %d %d 0 0 %f %f %f\n", date, h, m, s, ms, x, y, z);
  return buf;
}

}  // namespace

TEST(LogRecordTest, FieldsDateClampsAndFieldsThatDoNotParse) {
  // Year 13 becomes 2013, month 13 is lowered to 12 and day 0 raised to 1.
  const CLogRecord r = Parse("13-13-00 10 20 30 456 7 8 1.5 -2.5 9.75");
  EXPECT_EQ(r.nYear, 2013);
  EXPECT_EQ(r.nMonth, 12);
  EXPECT_EQ(r.nDay, 1);
  EXPECT_EQ(r.nHour, 10);
  EXPECT_EQ(r.nMinute, 20);
  EXPECT_EQ(r.nSecond, 30);
  EXPECT_EQ(r.nMillisecond, 456);
  EXPECT_EQ(r.nExtra1, 7);
  EXPECT_EQ(r.nExtra2, 8);
  EXPECT_FLOAT_EQ(r.fAx, 1.5f);
  EXPECT_FLOAT_EQ(r.fAz, 9.75f);
  // The stored text keeps the month and day as they were typed, without the clamping.
  EXPECT_STREQ(r.szLine, "13-13-00 10 20 30 456 7 8 1.5 -2.5 9.75");

  CLogRecord kept = r;
  // The x stands where the minute belongs: the date and hour 11 are taken, and the 1s behind it
  // are not.
  const std::string cut = "13-05-21 11 x 1 1 1 1 1 1 1";
  kept.ParseText(cut.data(), cut.size());
  EXPECT_EQ(kept.nHour, 11);
  EXPECT_EQ(kept.nMinute, 20);  // the field that did not parse and those after it keep their values
  EXPECT_FLOAT_EQ(kept.fAx, 1.5f);
  // The time is worked out anew from the new date and hour with the old minute and second.
  // Comparing differences cancels any fixed offset between tTime and the calendar seconds.
  EXPECT_EQ(kept.tTime - r.tTime, LogCalendarSeconds(2013, 5, 21, 11, 20, 30) - LogCalendarSeconds(2013, 12, 1, 10, 20, 30));

  const std::string longLine(400, '7');
  const CLogRecord l = Parse(longLine);
  // The copy is cut to 255 characters, and as the string is built up to the terminating zero, this
  // also shows that the cut text has one.
  EXPECT_EQ(std::string(l.szLine).size(), 255u);
}

TEST(LogRecordTest, ListKeepsTheNewestRecordsInOrder) {
  CLogRecordList list(2);
  for (int k = 1; k <= 3; ++k) {
    CLogRecord r;
    r.nExtra1 = k;
    // Append returns the count afterwards: 1, 2, and 2 again when the third record pushes out the
    // first.
    EXPECT_EQ(list.Append(r), std::min(k, 2));
  }
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.At(0).nExtra1, 2);
  EXPECT_EQ(list.At(1).nExtra1, 3);

  // Twenty times the capacity goes through the list; the newest 1000 records are 19000 to 19999,
  // with the oldest of them at index 0.
  CLogRecordList big(1000);
  for (int k = 0; k < 20000; ++k) {
    CLogRecord r;
    r.nExtra1 = k;
    big.Append(r);
  }
  ASSERT_EQ(big.Count(), 1000);
  EXPECT_EQ(big.At(0).nExtra1, 19000);
  EXPECT_EQ(big.At(999).nExtra1, 19999);
}

class AccelerometerTest : public ViewTest {
 protected:
  // At 100 Hz this holds 20.48 seconds: the 12.7-second log fits, the longer ones below are cut.
  static constexpr int kSamples = 2048;
  void SetUp() override {
    ViewTest::SetUp();
    // Room for the 1200 samples of a 12-second log.
    DestroyView();
    // The setting has to be in place before BuildView, which makes the trace memory.
    CSettingsSection().PutInt("MAX_SAMPLE", kSamples);
    BuildView();
  }
  int Read(const std::string& text) {
    testsupport::WriteFileBytes(File("phone.gaa"), text);
    return ReadAccelerometerLogFile(File("phone.gaa"), g_TraceStore.ppData, g_TraceStore.pHeaders, UserReport());
  }
};

TEST_F(AccelerometerTest, LogOfTwelvePointSevenSecondsGivesTwelveHundredSamplesAt100Hz) {
  // x rises by 1 per second: after resampling (and removal of mean and
  // trend) the traces are 0; y is a step in the middle.
  std::string text;
  // 128 records 100 ms apart span 12.7 s, of which the 12 whole seconds give 1200 samples.
  for (int k = 0; k <= 127; ++k) {
    const int ms = k * 100;
    text += Line("13-05-21", 10, 0, ms / 1000, ms % 1000, ms / 1000.0f, k < 64 ? 0.0f : 1.0f, 3.0f);
  }
  ASSERT_EQ(Read(text), 3);
  EXPECT_TRUE(MessageShown("Number of re-sampled (Hz) data =1200"));
  EXPECT_EQ(parameter.i_max_samples, 1200);
  EXPECT_FLOAT_EQ(parameter.f_sampling_ms, 10.0f);
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(H(c).i_channel, c + 1);
    EXPECT_EQ(H(c).i_receiver, c * 100);
    EXPECT_EQ(H(c).i_component, c + 1);
    EXPECT_EQ(H(c).f_delay, 1.0f);
    // Microseconds, the same interval as the 10 ms above.
    EXPECT_EQ(H(c).f_sampling, 10000.0f);
    EXPECT_EQ(H(c).i_samples, 1200);
  }
  for (int j = 0; j < 1200; ++j) {
    EXPECT_NEAR(S(0, j), 0.0f, 1e-3f) << j;
    EXPECT_NEAR(S(2, j), 0.0f, 1e-4f) << j;
  }
  // A straight line cannot remove a step: about 0.5 remains on either side of the jump, so y was
  // not flattened like x and z.
  EXPECT_GT(parameter.pf_max_amplitude[1], 0.4f);
  EXPECT_TRUE(platform::FileExists(platform::LogPath("AndroidAccelerometer_Read.txt")));
}

TEST_F(AccelerometerTest, EqualTimesAndBlankLinesGiveFiniteSamples) {
  std::string text = Line("13-05-21", 10, 0, 0, 0, 0, 0, 0);
  text += "\n";
  text += Line("13-05-21", 10, 0, 0, 500, 1, 1, 1);
  // The two records leave an interval of length zero, where a plain interpolation would divide by
  // zero.
  text += Line("13-05-21", 10, 0, 0, 500, 5, 5, 5);  // same time as the line before
  text += Line("13-05-21", 10, 0, 2, 0, 2, 2, 2);
  ASSERT_EQ(Read(text), 3);
  EXPECT_EQ(H(0).i_samples, 200);
  for (int j = 0; j < 200; ++j) ASSERT_TRUE(std::isfinite(S(0, j))) << j;
}

TEST_F(AccelerometerTest, DaylightSavingChangeInsideALogAddsNoHour) {
  const char* oldTz = std::getenv("TZ");
  // Copied because the setenv below may invalidate the text that getenv points to.
  const std::string saved = oldTz ? oldTz : "";
  setenv("TZ", "Europe/Berlin", 1);
  tzset();
  // The clocks went back at 03:00 summer time on 27 October 2013.
  std::string text = Line("13-10-27", 1, 59, 58, 0, 0, 0, 0) + Line("13-10-27", 2, 30, 0, 0, 1, 1, 1) +
                     Line("13-10-27", 3, 0, 2, 0, 2, 2, 2);
  const int n = Read(text);
  // The zone is restored before the first assertion: a failed ASSERT leaves the test at once and
  // would pass Berlin time on to later tests.
  if (oldTz) setenv("TZ", saved.c_str(), 1); else unsetenv("TZ");
  tzset();
  ASSERT_EQ(n, 3);
  EXPECT_EQ(H(0).i_samples, kSamples);  // 360,400 samples at 100 Hz, cut at the capacity
  // From 1:59:58 to 3:00:02 the clock shows 3604 s; local time conversion would count the repeated
  // hour too and give 7204.
  EXPECT_TRUE(MessageShown("Data length = 3604.000000(sec)"));
}

TEST_F(AccelerometerTest, RefusedLogsLeaveTheTracesInMemory) {
  Shot shot;
  shot.Write(File("in.sg2"));
  OpenNew(File("in.sg2"));
  ASSERT_EQ(Count(), 12);
  // Sample and header are kept from the loaded shot, so each refusal can be checked to have come
  // before the traces were overwritten.
  const float s00 = S(0, 0);
  const CHeader h0 = H(0);
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {{"empty", ""},
                        {"one record", Line("13-05-21", 10, 0, 0, 0, 1, 1, 1)},
                        {"under a second", Line("13-05-21", 10, 0, 0, 0, 1, 1, 1) + Line("13-05-21", 10, 0, 0, 900, 1, 1, 1)},
                        {"backwards", Line("13-05-21", 10, 0, 5, 0, 1, 1, 1) + Line("13-05-21", 10, 0, 0, 0, 1, 1, 1)}};
  for (const Case& c : cases) {
    EXPECT_EQ(Read(c.text), 0) << c.what;
    EXPECT_EQ(S(0, 0), s00) << c.what;
    EXPECT_EQ(H(0).i_samples, h0.i_samples) << c.what;
  }
  EXPECT_EQ(ReadAccelerometerLogFile(File("missing.gaa"), g_TraceStore.ppData, g_TraceStore.pHeaders, UserReport()), 0);
  EXPECT_TRUE(MessageShown("error in opening file"));
}

TEST_F(AccelerometerTest, LongLogIsCutAtTheCapacity) {
  // Two records 30 s apart ask for 3000 samples, more than the 2048 there is room for.
  const std::string text = Line("13-05-21", 10, 0, 0, 0, 1, 1, 1) + Line("13-05-21", 10, 0, 30, 0, 2, 2, 2);
  ASSERT_EQ(Read(text), 3);
  EXPECT_EQ(H(0).i_samples, kSamples);
  EXPECT_EQ(parameter.i_max_samples, kSamples);
  EXPECT_TRUE(MessageShown("the first 2048 are read"));
}
