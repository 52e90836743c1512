// The back-end classes: their constants by recorder kind, channel codes,
// receiver ranges, trace spacing, gain maps and monitor words.
#include "acquisition_fixture.h"


namespace acqtest {

namespace backend_test {

struct ClassCase {
  Kind kind;
  float firstInterval;
  int gainCount;
  float gain0;
  int fullScaleCounts;
  float fullScaleVolts;
  float timeScale;
  float spacingBase;
  float traceOffset;
  int monitorBottom;
  int width, height;
  int maxTraces;
  const char* name;
};

std::unique_ptr<CAcquisition> Make(Kind kind) {
  if (kind == Kind::XP24) return std::make_unique<CAcquisitionXP24>();
  if (kind == Kind::XP) return std::make_unique<CAcquisitionXP>();
  return std::make_unique<CAcquisition>();
}

}  // namespace backend_test


TEST_F(AcquisitionTest, ClassesCarryTheConstantsOfTheirRecorderKind) {
  const backend_test::ClassCase cases[] = {
      {Kind::Plain, 25.0f, 4, 16.0f, 32768, 1.6f, 0.85f, 34.0f, 2.0f, 950, 810, 580, 64, "CAcquisition"},
      {Kind::XP, 25.0f, 4, 16.0f, 32768, 1.6f, 1.2f, 55.0f, 1.0f, 1430, 1030, 744, 128, "CAcquisitionXP"},
      {Kind::XP24, 33.333f, 3, 4.0f, 8388608, 2.5f, 1.2f, 55.0f, 1.0f, 1430, 1030, 744, 128, "CAcquisitionXP24"},
  };
  for (const backend_test::ClassCase& c : cases) {
    auto a = backend_test::Make(c.kind);
    SCOPED_TRACE(c.name);
    EXPECT_STREQ(a->BackEndName(), c.name);
    EXPECT_FLOAT_EQ(a->fSampleIntervals[0], c.firstInterval);
    EXPECT_FLOAT_EQ(a->fSampleIntervals[6], 2000.0f);
    EXPECT_EQ(a->nGainCount, c.gainCount);
    EXPECT_FLOAT_EQ(a->fGainList[0], c.gain0);
    EXPECT_FLOAT_EQ(a->fGainList[3], 1024.0f);
    EXPECT_EQ(a->nFullScaleCounts, c.fullScaleCounts);
    EXPECT_FLOAT_EQ(a->fFullScaleVolts, c.fullScaleVolts);
    EXPECT_FLOAT_EQ(a->fTimeScale, c.timeScale);
    EXPECT_FLOAT_EQ(a->fTraceSpacingBase, c.spacingBase);
    EXPECT_FLOAT_EQ(a->fTraceOffset, c.traceOffset);
    EXPECT_EQ(a->nMonitorBottom, c.monitorBottom);
    EXPECT_EQ(a->m_nScreenWidth, c.width);
    EXPECT_EQ(a->m_nScreenHeight, c.height);
    int samples = 0, traces = 0;
    a->GetMaxDimensions(samples, traces);
    EXPECT_EQ(samples, 16400);
    EXPECT_EQ(traces, c.maxTraces);
    // The common defaults.
    EXPECT_EQ(a->NextID, 1);
    EXPECT_EQ(a->TriggerMode, kSignalTriggerMode);
    EXPECT_EQ(a->setPRM.disp_ch, 4);
    EXPECT_EQ(a->setPRM.rate, 5);
    EXPECT_EQ(a->setPRM.constant3, 49);
    EXPECT_EQ(a->setPRM.constant4, 48);
    EXPECT_EQ(a->setPRM.stk_flg, 1);
    EXPECT_EQ(a->iReceiverDistance[7], 700);
    EXPECT_EQ(a->gain_bf[23], 1);
    EXPECT_EQ(a->iDirectionSecond, 1);
    EXPECT_FLOAT_EQ(a->fSourcePosition, -0.5f);
  }
  CAcquisitionPellow pellow;
  int samples = 100, traces = 300;
  pellow.GetMaxDimensions(samples, traces);
  EXPECT_EQ(samples, 16400);
  EXPECT_EQ(traces, 300);  // raised to at least 256, never lowered
  EXPECT_FLOAT_EQ(pellow.fSampleIntervals[10], 16000.0f);
  // With the XP switch set the plain class takes up to 256 traces.
  g_bKVDXP = 1;
  CAcquisition plain;
  plain.GetMaxDimensions(samples, traces);
  EXPECT_EQ(traces, 256);
}

TEST_F(AcquisitionTest, ChannelCountsMapToTheFirstCodeThatReachesThem) {
  const std::pair<int, int> cases[] = {{1, 0}, {2, 1}, {10, 4}, {12, 4}, {13, 5}, {24, 6}, {25, 7}, {48, 7}, {49, 9}};
  for (auto [channels, code] : cases) EXPECT_EQ(CAcquisition::ChannelCodeFor(channels), code) << channels;
  CAcquisition a;
  a.setPRM.disp_ch = static_cast<std::uint8_t>(CAcquisition::ChannelCodeFor(14));
  EXPECT_EQ(a.ChannelCount(), 16);
}

TEST_F(AcquisitionTest, TraceSpacingFollowsTheChannelCount) {
  CAcquisition a;
  a.setPRM.disp_ch = 7;  // 48 channels
  a.SetTraceSpacing(1);
  EXPECT_FLOAT_EQ(a.fTraceSpacing, 34.0f * 24.0f);
  a.SetTraceSpacing(48);
  EXPECT_FLOAT_EQ(a.fTraceSpacing, 17.0f);
  // Never more channels than the recorder takes.
  a.setPRM.disp_ch = 4;
  a.SetTraceSpacing(48);
  EXPECT_FLOAT_EQ(a.fTraceSpacing, 68.0f);
}

TEST_F(AcquisitionTest, ReceiverRangesAndPositions) {
  CAcquisitionXP a;
  g_SurfaceWaveParams.ReceiverInterval = 2.0f;
  a.fFirstReceiver = 10.0f;
  float first = 0.0f, last = 0.0f;
  a.GetReceiverRange(first, last, 24);  // 12 channels recorded
  EXPECT_FLOAT_EQ(first, 10.0f);
  EXPECT_FLOAT_EQ(last, 32.0f);
  a.GetReceiverRangeExtended(first, last);
  EXPECT_FLOAT_EQ(last, 36.0f);
  EXPECT_EQ(a.ReceiverPositionCm(3), 1600);
  a.bManualReceiverInterval = 1;
  a.iReceiverDistance[3] = 1234;
  EXPECT_EQ(a.ReceiverPositionCm(3), 1234);
  a.fSourcePosition = -1.25f;
  EXPECT_EQ(a.SourcePositionCm(), -125);
}

// The code of each trace (receiver order) goes to the input that records
// it; a partly recorded reversed cable gives its far receivers' codes to
// its first inputs.
TEST_F(AcquisitionTest, GainMapReversesTheSectionsLaidBackwards) {
  CAcquisition a;
  for (int i = 0; i < kAcquisitionChannels; ++i) a.gain_bf[i] = static_cast<unsigned char>(i % 4);
  a.gain_bf[0] = 3;
  a.gain_bf[11] = 0;
  a.setPRM.disp_ch = 6;  // 24 channels
  a.iDirectionFirst = 1;
  a.iDirectionSecond = 0;
  a.BuildGainMap();
  EXPECT_EQ(a.gain_map[0], 0);   // channel 11's code
  EXPECT_EQ(a.gain_map[11], 3);  // channel 0's code
  EXPECT_EQ(a.gain_map[12], a.gain_bf[12]);
  a.iDirectionSecond = 1;
  a.BuildGainMap();
  EXPECT_EQ(a.gain_map[12], a.gain_bf[23]);
  a.setPRM.disp_ch = 5;  // 16 channels: inputs 12-15 lie at receivers 23-20, traces 15-12
  a.BuildGainMap();
  EXPECT_EQ(a.gain_map[12], a.gain_bf[15]);
  EXPECT_EQ(a.gain_map[15], a.gain_bf[12]);
}

TEST_F(AcquisitionTest, MonitorWordsAreSignExtendedFromTheRecordersWidth) {
  CAcquisition plain;
  plain.monitor_data[0] = 0xFFFF;
  plain.monitor_data[1] = 0x7FFF;
  EXPECT_EQ(plain.MonitorCount(0), -1);
  EXPECT_EQ(plain.MonitorCount(1), 32767);
  CAcquisitionXP24 xp24;
  // A quarter of the 24-bit full scale, above the 10 % signal level: taken
  // as 16 bits it would be 0 and the software trigger could never fire.
  xp24.monitor_data[0] = 0x200000;
  xp24.monitor_data[1] = 0xF00000;
  EXPECT_EQ(xp24.MonitorCount(0), 2097152);
  EXPECT_EQ(xp24.MonitorCount(1), -1048576);
  EXPECT_EQ(static_cast<std::int16_t>(xp24.monitor_data[0] & 0xFFFF), 0);
}

TEST_F(AcquisitionTest, NextIdWrapsAfter9999) {
  StartAcquisition();
  a().NextID = 9999;
  parameter.i_number_of_traces = 0;
  std::vector<float> row(1024, 0.5f);
  float* rows[1] = {row.data()};
  CHeader h;
  h.i_samples = 1024;
  h.f_sampling = 500.0f;
  const std::string path = a().SaveShotRecord(1, rows, &h, CHeaderXY());
  EXPECT_EQ(platform::FileNameOf(path), "rlaa9999.sg2");
  EXPECT_EQ(a().NextID, 0);
  EXPECT_EQ(platform::FileNameOf(a().SaveShotRecord(1, rows, &h, CHeaderXY())), "rlaa0000.sg2");
  EXPECT_EQ(a().NextID, 1);
}

}  // namespace acqtest
