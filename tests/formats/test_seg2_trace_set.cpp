// Trace-set utilities: the receiver sort moves every member with its
// samples, duplicates, maxima, smoothing, lags and the key file.
#include <cmath>
#include <cstdio>
#include <fstream>

#include "core/arrays.h"
#include "core/trace_params.h"
#include "core/store/trace_maxima.h"
#include "formats/seg2/seg2_file.h"
#include "test_seg2_support.h"

using seg2test::Seg2Test;

namespace {

// Three traces at 30, 10, 20 m with every member distinct.
void FillThree(std::vector<CHeader>& h, std::vector<std::vector<float>>& d, std::vector<CHeaderXY>& xy) {
  // In ascending order these receivers are index 1, 2, 0, so no trace keeps its place and the sort
  // has to carry them through a three-way cycle.
  const int receivers[3] = {3000, 1000, 2000};
  for (int i = 0; i < 3; ++i) {
    h[i].i_channel = i + 1;
    h[i].i_receiver = receivers[i];
    h[i].i_source = 100 * i;
    h[i].i_gain = 10 + i;
    h[i].i_component = 1 + i;
    h[i].f_delay = 5.0f * i;
    h[i].f_sampling = 100.0f + i;
    // The lengths 3, 4 and 5 differ, so a sort that moved a row by the wrong header's length would
    // lose samples.
    h[i].i_samples = 3 + i;
    h[i].f_receiver = receivers[i] + 0.5f;
    h[i].i_recorded_channel = 20 + i;
    for (int k = 0; k < h[i].i_samples; ++k) d[i][k] = 10.0f * i + k;
    xy[i].f_x = float(i);
    xy[i].f_latitude = 30.0f + i;
  }
}

TEST_F(Seg2Test, SortMovesEveryMemberWithItsSamples) {
  FillThree(headers, data, xy);
  // The sort works in place, so the old headers are copied first to have something to compare
  // against.
  std::vector<CHeader> before(headers.begin(), headers.begin() + 3);
  float maxima[3] = {0.5f, 1.5f, 2.5f};
  CSeg2File::SortTracesByReceiver(3, headers.data(), rows.data(), maxima, xy.data());
  const int from[3] = {1, 2, 0};
  for (int j = 0; j < 3; ++j) {
    const CHeader& a = before[from[j]];
    const CHeader& b = headers[j];
    EXPECT_EQ(b.i_channel, a.i_channel);
    EXPECT_EQ(b.i_receiver, a.i_receiver);
    EXPECT_EQ(b.i_source, a.i_source);
    EXPECT_EQ(b.i_gain, a.i_gain);
    EXPECT_EQ(b.i_component, a.i_component);
    EXPECT_EQ(b.f_delay, a.f_delay);
    EXPECT_EQ(b.f_sampling, a.f_sampling);
    EXPECT_EQ(b.i_samples, a.i_samples);
    EXPECT_EQ(b.f_receiver, a.f_receiver);
    EXPECT_EQ(b.i_recorded_channel, a.i_recorded_channel);
    EXPECT_EQ(maxima[j], 0.5f + from[j]);
    EXPECT_EQ(xy[j].f_x, float(from[j]));
    EXPECT_EQ(xy[j].f_latitude, 30.0f + from[j]);
    // This reads the buffers in data, not the pointers in rows, so swapping row pointers alone
    // would fail: data[0][0] has to change from 0 to 10.
    for (int k = 0; k < b.i_samples; ++k) EXPECT_EQ(data[j][k], 10.0f * from[j] + k);
  }
}

TEST_F(Seg2Test, SortIsStableAndMovesTheStoreCoordinates) {
  // The store's own headers carry the store's coordinates along.
  ASSERT_TRUE(AllocateTraceStore(4, 16));
  CHeader* h = g_TraceStore.pHeaders;
  // Traces 1 and 3 share receiver 100, and 0 and 2 share 500. Each pair has to keep its old order,
  // which gives 1, 3, 0, 2.
  const int receivers[4] = {500, 100, 500, 100};
  for (int i = 0; i < 4; ++i) {
    h[i].i_receiver = receivers[i];
    h[i].i_channel = i;
    h[i].i_samples = 1;
    g_TraceStore.ppData[i][0] = float(i);
    g_TraceStore.pHeadersXY[i].f_y = float(i);
  }
  // The maxima may be null, and f_y has to follow although no coordinates are passed.
  CSeg2File::SortTracesByReceiver(4, h, g_TraceStore.ppData, static_cast<float*>(nullptr));
  const int expected[4] = {1, 3, 0, 2};
  for (int j = 0; j < 4; ++j) {
    EXPECT_EQ(h[j].i_channel, expected[j]);
    EXPECT_EQ(g_TraceStore.ppData[j][0], float(expected[j]));
    EXPECT_EQ(g_TraceStore.pHeadersXY[j].f_y, float(expected[j]));
  }
  // The store is global and TearDown puts back just its two capacities, so the test frees the rows
  // itself.
  FreeTraceStore();
}

TEST(Seg2TraceSet, SmallOperations) {
  std::vector<CHeader> h(2);
  h[0].i_receiver = h[1].i_receiver = 100;
  h[0].i_source = 0;
  h[1].i_source = 50;
  // An equal receiver alone is no duplicate; the source has to match as well.
  EXPECT_EQ(CSeg2File::HasDuplicatePositions(2, h.data()), 0);
  h[1].i_source = 0;
  EXPECT_EQ(CSeg2File::HasDuplicatePositions(2, h.data()), 1);

  std::vector<float> curve = {5, 1, 1, 9, 1};
  CSeg2File::MedianSmoothCurve(5, curve.data(), 3);
  EXPECT_EQ(curve, (std::vector<float>{5, 1, 5, 5, 5}));
  // The middle value of 2, -1 and 4 is 2, yet the negative entry is expected to stay -1 and its
  // neighbours to stay as they are.
  std::vector<float> gaps = {2, -1, 4};
  CSeg2File::MedianSmoothCurve(3, gaps.data(), 3);
  EXPECT_EQ(gaps, (std::vector<float>{2, -1, 4}));

  std::vector<float> constant(6, 3.25f);
  CSeg2File::RemoveMean(constant.data(), 6);
  for (float v : constant) EXPECT_EQ(v, 0.0f);
  std::vector<float> keep = {1, 2};
  // A count of zero has to leave the data alone rather than divide by it.
  CSeg2File::RemoveMean(keep.data(), 0);
  EXPECT_EQ(keep[1], 2.0f);

  // Lags of the largest magnitude; maxima; peak normalisation.
  std::vector<std::vector<float>> d(3, std::vector<float>(10, 0.0f));
  // With 10 samples, a peak at index 7 lies past the middle and is written as 7 - 10 = -3. Index 5
  // is still written as 5, and the silent third trace gives 0.
  d[0][7] = -4;
  d[1][5] = 2;
  std::vector<float*> r = {d[0].data(), d[1].data(), d[2].data()};
  std::vector<CHeader> t(3);
  for (auto& x : t) x.i_samples = 10;
  std::FILE* f = std::tmpfile();
  CSeg2File::WriteMaxAmplitudeLags(r.data(), t.data(), 3, f);
  // A stream that was written to has to be repositioned before it can be read.
  std::rewind(f);
  char line[64] = {};
  ASSERT_NE(std::fgets(line, sizeof line, f), nullptr);
  std::fclose(f);
  EXPECT_STREQ(line, " -3 5 0\n");
  float maxima[3];
  EXPECT_EQ(MaxAbsAmplitudes(3, maxima, r.data(), t.data()), 4.0f);
  EXPECT_EQ(maxima[0], 4.0f);
  EXPECT_EQ(maxima[2], 0.0f);
  EXPECT_EQ(CSeg2File::MaxSampleCount(3, t.data()), 10);
  for (int i = 0; i < 3; ++i) NormalizeByPeakAbsolute(r[i], t[i].i_samples);
  EXPECT_EQ(d[1][5], 1.0f);
  EXPECT_EQ(d[0][7], -1.0f);  // divided by its largest magnitude, a trough
  EXPECT_EQ(d[2][0], 0.0f);   // a silent trace stays silent
}

TEST_F(Seg2Test, KeyFileKeepsNamedTraces) {
  for (int i = 0; i < 4; ++i) {
    headers[i].i_samples = 5;
    headers[i].f_sampling = 250.0f;
    headers[i].i_receiver = 100 * i;
    headers[i].i_gain = 7;
    for (int k = 0; k < 5; ++k) data[i][k] = float(10 * i + k);
  }
  {
    std::ofstream key(File("key.txt"));
    // The third field counts traces from 1: the 3 picks index 2, whose last sample is 10 * 2 + 4 =
    // 24, and the trace lands in row 0. The next three fields become its receiver, source and
    // component, while the gain goes from 7 to 1.
    key << "0 0 3 1500 -200 2\n";
  }
  EXPECT_EQ(CSeg2File::ApplyKeyFile(rows.data(), nullptr, headers.data(), 4, File("key.txt")), 1);
  EXPECT_EQ(headers[0].i_channel, 0);
  EXPECT_EQ(headers[0].i_receiver, 1500);
  EXPECT_EQ(headers[0].i_source, -200);
  EXPECT_EQ(headers[0].i_component, 2);
  EXPECT_EQ(headers[0].i_gain, 1);
  EXPECT_EQ(data[0][4], 24.0f);
  EXPECT_EQ(CSeg2File::ApplyKeyFile(rows.data(), nullptr, headers.data(), 4, File("missing.txt")), 0);
}

}  // namespace
