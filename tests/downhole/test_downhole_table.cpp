// The downhole traveltime table: depths within 0.001 m, picks by file row
// and by depth, the static and monitor shifts, and cumulative times that
// give back the interval velocities of a layered borehole.
#include <gtest/gtest.h>

#include <vector>

#include "downhole_test_env.h"
#include "support/temp_home.h"

namespace {

using downholetest::At;

// Members are built in declaration order, so the temporary home is in place before the table is
// constructed. Tests that need another capacity, mode or a fresh state for each case make a local
// table and leave this one alone.
class DownholeTableTest : public ::testing::Test {
 protected:
  testsupport::TempHome home;
  CDownholeTable table{64};
};

// The offsets lie on both sides of the tolerance: 0.0005 m above or below 10 m is a hit, 0.002 m
// is a miss. The depth list and both rotation arrays share one index, so a hit at row 0 hands back
// flag 1 and angle 33.
TEST_F(DownholeTableTest, DepthsCloserThanAMillimetreAreOne) {
  table.m_D[0][0] = 10.0f;
  table.m_nDepth = 1;
  table.m_bManualRotation[0] = 1;
  table.m_fManualRotation[0] = 33.0f;
  struct Case {
    float depth;
    int found;
  } cases[] = {{10.0f, 1}, {10.0005f, 1}, {9.9995f, 1}, {10.002f, 0}, {9.998f, 0}};
  for (const Case& c : cases) {
    int flag = 0;
    float angle = 0.0f;
    EXPECT_EQ(table.FindDepth(c.depth, flag, angle), c.found) << c.depth;
    // On a miss only the return value is checked; what flag and angle then hold is left open.
    if (c.found) {
      EXPECT_EQ(flag, 1);
      EXPECT_FLOAT_EQ(angle, 33.0f);
    }
  }
}

// Depths 3, 1, 3, 2, 1 reduce to 1, 2, 3. The cases show that the list goes to m_DSub only when
// the display mode is 3 or 4 and the group mode is 1; mode 3 with group mode 0 still fills m_D.
TEST_F(DownholeTableTest, DistinctDepthsAscendingIntoTheListOfTheMode) {
  CHeader h[5] = {At(3), At(1), At(3), At(2), At(1)};
  struct Case {
    int displayMode, groupMode;
    bool vertical;
  } cases[] = {{0, 1, false}, {2, 1, false}, {3, 1, true}, {4, 1, true}, {3, 0, false}};
  for (const Case& c : cases) {
    // A fresh table for each case, so the list that is not chosen must still count 0.
    CDownholeTable t(16);
    t.m_iMode = c.displayMode;
    EXPECT_EQ(t.CountDistinctDepths(5, h, c.groupMode), 3);
    const auto& list = c.vertical ? t.m_DSub : t.m_D;
    EXPECT_EQ(c.vertical ? t.m_nDepthSub : t.m_nDepth, 3);
    EXPECT_EQ(c.vertical ? t.m_nDepth : t.m_nDepthSub, 0);
    EXPECT_FLOAT_EQ(list[0][0], 1.0f);
    EXPECT_FLOAT_EQ(list[1][0], 2.0f);
    EXPECT_FLOAT_EQ(list[2][0], 3.0f);
  }
}

TEST_F(DownholeTableTest, FileRowKeepsItsPicksAndRestoresThemByDepth) {
  CHeader h[5] = {At(1), At(2), At(3), At(4), At(5)};
  // Both -0.001 and 0 count as no pick, so three of the five are stored.
  float picks[5] = {10.0f, -0.001f, 30.0f, 0.0f, 50.0f};
  table.StoreFilePicks(h, 5, picks, 7);
  EXPECT_EQ(table.m_nRowPicks[7], 3);
  EXPECT_EQ(table.m_iFirstRow, 7);
  EXPECT_EQ(table.m_iLastRow, 7);
  // The buffer starts with plausible times, so a depth without a stored pick must be overwritten
  // with -0.001. Depth 4 went in as 0 and comes back as -0.001.
  float back[5] = {1, 2, 3, 4, 5};
  EXPECT_EQ(table.RestoreFilePicks(h, 5, back, 7), 3);
  const float expected[5] = {10.0f, -0.001f, 30.0f, -0.001f, 50.0f};
  for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(back[i], expected[i]) << i;
  // Another row, or a row outside the table, restores nothing.
  EXPECT_EQ(table.RestoreFilePicks(h, 5, back, 8), 0);
  // Row 64 is one past the last of the table's 64 rows, and -1 is one before the first; both are
  // refused with 0.
  EXPECT_EQ(table.RestoreFilePicks(h, 5, back, 64), 0);
  EXPECT_EQ(table.StoreFilePicks(h, 5, picks, -1), 0);
}

// Picks 5 to 12 lie at depths 1 to 8. The first five in trace order are kept and the rest dropped,
// so the last slot holds time 9 at depth 5.
TEST_F(DownholeTableTest, FileRowHoldsFivePicks) {
  std::vector<CHeader> h;
  std::vector<float> picks;
  for (int i = 0; i < 8; ++i) h.push_back(At(static_cast<float>(i + 1))), picks.push_back(5.0f + i);
  table.StoreFilePicks(h.data(), 8, picks.data(), 0);
  EXPECT_EQ(table.m_nRowPicks[0], 5);
  EXPECT_FLOAT_EQ(table.m_T[0][4], 9.0f);
  EXPECT_FLOAT_EQ(table.m_D[0][4], 5.0f);
}

TEST_F(DownholeTableTest, DepthPicksGoToTheTableOfTheDisplayMode) {
  CHeader h[3] = {At(1), At(2), At(3)};
  float picks[3] = {11.0f, 0.0f, 13.0f};
  struct Case {
    int mode;
    // A pointer to member lets one loop check the left monitor for mode 4 and the right one for
    // mode 5.
    std::vector<float> CDownholeTable::*monitor;
  } cases[] = {{4, &CDownholeTable::m_fMonitorLeft}, {5, &CDownholeTable::m_fMonitorRight}};
  for (const Case& c : cases) {
    CDownholeTable t(16);
    // The mode must be 2 while the depths are counted: in mode 4 with group mode 1 the list would
    // land in m_DSub instead of m_D.
    t.m_iMode = 2;
    t.CountDistinctDepths(3, h, 1);  // the main list of the pre-processed gather
    t.m_iMode = c.mode;
    t.StoreDepthPicks(h, 3, picks, 1);
    EXPECT_FLOAT_EQ((t.*c.monitor)[0], 11.0f);
    EXPECT_FLOAT_EQ((t.*c.monitor)[2], 13.0f);
    // Monitor picks leave the row counts of the main table at 0.
    EXPECT_EQ(t.m_nRowPicks[0], 0);
  }
  // No depths are counted beforehand here, yet the picks find their rows. Row 1 belongs to depth
  // 2, whose pick is 0, so its count stays 0.
  CDownholeTable pre(16);
  pre.m_iMode = 2;
  pre.StoreDepthPicks(h, 3, picks, 1);
  EXPECT_FLOAT_EQ(pre.m_T[0][0], 11.0f);
  EXPECT_EQ(pre.m_nRowPicks[0], 1);
  EXPECT_EQ(pre.m_nRowPicks[1], 0);
  // In mode 3 a pick is marked in m_bSubPicked and not in m_nRowPicks, which stays 0 even for the
  // picked row 2.
  CDownholeTable vertical(16);
  vertical.m_iMode = 3;
  vertical.StoreDepthPicks(h, 3, picks, 1);
  EXPECT_FLOAT_EQ(vertical.m_TSub[2][0], 13.0f);
  EXPECT_EQ(vertical.m_bSubPicked[2], 1);
  EXPECT_EQ(vertical.m_nRowPicks[2], 0);
}

// Depths 1 and 2 occur twice and only their first trace receives the time. Depth 1.5 is not in the
// table, so it gets -0.001 like the repeated traces, and the count is 3.
TEST_F(DownholeTableTest, FetchedPicksGoToTheFirstTraceOfEachDepth) {
  CHeader h[6] = {At(1, 1), At(1, 2), At(2, 1), At(2, 2), At(1.5f, 1), At(3, 1)};
  table.m_iMode = 2;
  CHeader list[3] = {At(1), At(2), At(3)};
  float stored[3] = {10.0f, 20.0f, 30.0f};
  table.StoreDepthPicks(list, 3, stored, 1);
  float picks[6];
  EXPECT_EQ(table.GetDepthPicks(h, 6, picks, 0), 3);
  const float expected[6] = {10.0f, -0.001f, 20.0f, -0.001f, -0.001f, 30.0f};
  for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(picks[i], expected[i]) << i;
  // Individual files with the skip flag get no picks.
  table.m_iMode = 0;
  // The buffer still holds 10 in its first slot from the call above, so the skip has to clear the
  // picks as well as return 0.
  EXPECT_EQ(table.GetDepthPicks(h, 6, picks, 1), 0);
  EXPECT_FLOAT_EQ(picks[0], -0.001f);
}

// With four components, component 1 takes the left shift and component 4 the right one. With two,
// component 2 takes the right shift and component 3 none. The single trace in mode 3 takes the
// vertical shift.
TEST_F(DownholeTableTest, StaticShiftsByComponentAndSide) {
  struct Case {
    int components, component, mode;
    float left, right, vertical;
    int expectedLag;  // samples moved earlier
  } cases[] = {
      {4, 1, 2, 3.0f, 5.0f, 0.0f, 3}, {4, 4, 2, 3.0f, 5.0f, 0.0f, 5}, {2, 2, 2, 3.0f, 5.0f, 0.0f, 5},
      {2, 3, 2, 3.0f, 5.0f, 0.0f, 0}, {1, 1, 3, 3.0f, 5.0f, 2.0f, 2}, {4, 1, 2, 0.0f, 0.0f, 0.0f, 0},
      {4, 1, 2, 500.0f, 0.0f, 0.0f, 500},  // longer than the trace: all zero
  };
  for (const Case& c : cases) {
    CDownholeTable t(8);
    t.m_iMode = c.mode;
    t.m_fStaticLeft = c.left, t.m_fStaticRight = c.right, t.m_fStaticPWave = c.vertical;
    CHeader h = At(1, c.component, 20, 1000.0f);
    std::vector<float> row(21);
    // Values start at 1, so a zero in the result can only come from the fill at the end of the
    // trace.
    for (int k = 0; k < 20; ++k) row[k] = static_cast<float>(k + 1);
    float* rows[1] = {row.data()};
    t.ApplyStaticShifts(1, &h, rows, c.components);
    for (int k = 0; k < 20; ++k) {
      // With a lag of 3, sample 0 becomes 4, sample 16 becomes 20, and samples 17 to 19 become 0.
      const float expected = k + c.expectedLag < 20 ? static_cast<float>(k + c.expectedLag + 1) : 0.0f;
      EXPECT_FLOAT_EQ(row[k], expected) << c.components << "/" << c.component << " k " << k;
    }
  }
}

TEST_F(DownholeTableTest, MonitorShiftsAddTheMonitorPickAtTheDepth) {
  table.m_iMode = 2;
  CHeader list[2] = {At(1), At(2)};
  float none[2] = {0.0f, 0.0f};
  // Storing empty picks still enters depths 1 and 2 in the main list, which gives the monitor
  // value at index 1 its depth of 2 m.
  table.StoreDepthPicks(list, 2, none, 1);
  table.m_fMonitorLeft[1] = 4.0f;
  table.m_fStaticLeft = 1.0f;
  CHeader h[2] = {At(2, 1, 10), At(7, 1, 10)};  // the second depth is not in the list
  std::vector<float> a(11), b(11);
  for (int k = 0; k < 10; ++k) a[k] = b[k] = static_cast<float>(k);
  float* rows[2] = {a.data(), b.data()};
  // The monitor pick 4 and the static shift 1 add up to 5 samples, so a[0] takes the value 5. The
  // trace at 7 m does not even get the static part, and only one trace is counted as shifted.
  EXPECT_EQ(table.ApplyMonitorShifts(2, h, rows, 2), 1);
  EXPECT_FLOAT_EQ(a[0], 5.0f);
  EXPECT_FLOAT_EQ(b[0], 0.0f);
  EXPECT_FLOAT_EQ(b[3], 3.0f);
}

// Two receivers 1 m apart per record, pulled up the borehole one metre at a
// time: the interval times of the rows give the cumulative table, whose
// slopes are the layers' velocities.
TEST_F(DownholeTableTest, TwoReceiverIntervalsGiveBackTheLayerVelocities) {
  downholetest::LayeredBorehole model;
  for (int r = 0; r < 20; ++r) {
    const float z = 1.0f + r;
    CHeader h[2] = {At(z), At(z + 1)};
    // The same 7 ms is added to both receivers and cancels in their difference, so only the
    // interval time can reach the table. i_receiver is in hundredths of a metre, hence the
    // division by 100.
    float picks[2] = {model.Time(h[0].i_receiver / 100.0f) + 7.0f, model.Time(h[1].i_receiver / 100.0f) + 7.0f};
    table.StoreFilePicks(h, 2, picks, r);
  }
  std::vector<float> depths, times;
  // Rows start at 1 to 20 m and each reaches 1 m deeper, so 20 overlapping pairs give 21 distinct
  // depths.
  ASSERT_EQ(table.CumulativeTimes(depths, times), 21);
  EXPECT_FLOAT_EQ(depths.front(), 1.0f);
  EXPECT_FLOAT_EQ(depths.back(), 21.0f);
  // The table starts at the smallest interval time, not at 0.
  EXPECT_NEAR(times[0], 1000.0f / 800.0f, 1e-3f);
  for (std::size_t k = 1; k < depths.size(); ++k) {
    // Metres over milliseconds times 1000 gives m/s. Only differences enter, so the start value of
    // the table does not matter; the model is asked at the middle of the interval to stay off its
    // ends.
    const float v = (depths[k] - depths[k - 1]) / (times[k] - times[k - 1]) * 1000.0f;
    EXPECT_NEAR(v, model.VelocityAt(depths[k - 1] + 0.5f), 0.5f) << depths[k - 1];
  }
}

// A row with one pick has no interval. Its depth is still listed, but with time 0 and not the
// picked 12.
TEST_F(DownholeTableTest, CumulativeTimesWithoutPairsStartAtZero) {
  CHeader h[1] = {At(3)};
  float picks[1] = {12.0f};
  table.StoreFilePicks(h, 1, picks, 0);
  std::vector<float> depths, times;
  ASSERT_EQ(table.CumulativeTimes(depths, times), 1);
  EXPECT_FLOAT_EQ(times[0], 0.0f);
}

// A table without file picks has m_iFirstRow equal to its capacity, so growing from 4 to 100 must
// move that mark too, or row 4 would look like a first used row. m_T keeps one row more than the
// capacity.
TEST_F(DownholeTableTest, GrowingKeepsWhatTheTableHolds) {
  CDownholeTable t(4);
  EXPECT_EQ(t.m_iFirstRow, 4);
  t.m_fManualRotation[3] = 12.0f;
  t.EnsureCapacity(100);
  EXPECT_EQ(t.Capacity(), 100);
  EXPECT_EQ(t.m_iFirstRow, 100);
  EXPECT_FLOAT_EQ(t.m_fManualRotation[3], 12.0f);
  EXPECT_EQ(t.m_T.size(), 101u);
}

// Nothing is written to the profile first, so these are the defaults. The negative start lets the
// window begin before the pick.
TEST_F(DownholeTableTest, PolarizationSettingsComeFromTheProfileWithTheirDefaults) {
  EXPECT_EQ(table.m_bRotateCommonAngle, 1);
  EXPECT_EQ(table.m_bUseTimeWindow, 0);
  EXPECT_FLOAT_EQ(table.m_fWindowStart, -50.0f);
  EXPECT_FLOAT_EQ(table.m_fWindowEnd, 100.0f);
}

}  // namespace
