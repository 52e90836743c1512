// The trace table of a synthetic line of 10 shots into 24 channels (shot k
// at 2k m, its receivers at 2k + 1 ... 2k + 24 m), and the gathers cut from
// it, checked against the geometry worked out here by hand: a CMP is the
// midpoint of source and receiver, an offset is receiver minus source.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "filelist/group/file_list.h"
#include "filelist_fixture.h"

namespace filelist_test {

namespace {

// What the table holds at one cell, as the CMP gathers read a source row.
struct CellTrace {
  CHeader header;
  std::vector<float> samples;
  // Keeps its initial 0 for a cell whose spectrum has not been computed.
  int spectrumLength = 0;
};

// The primary traces of source row `row` by receiver position (cm).
std::map<int, CellTrace> RowTraces(const CFileGroup& g, int row) {
  // Keyed by position, so a test can ask for a receiver directly and can also show that a position
  // has no trace. The samples are copied into each entry, which leaves the result independent of
  // later kills or length changes in the table.
  std::map<int, CellTrace> traces;
  g.VisitPrimaryTraces(row, [&](const CPrimaryTraceView& cell) {
    traces[cell.header.i_receiver] = {cell.header, std::vector<float>(cell.samples, cell.samples + cell.count),
                                      cell.spectrumLength};
  });
  return traces;
}

// Builds the whole line anew for each test, so a test may kill traces or change components without
// affecting the next one.
class LineTable : public StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    ListLine(g, WriteLine(File("line")), File("line"));
    // A fatal failure here ends SetUp and keeps the test body from running on a half-built table.
    // The geometry must be built before the traces are loaded into its cells.
    ASSERT_EQ(g.BuildGeometry(nullptr, 0), kShots * kChannels);
    g.LoadGatherTraces(nullptr, 0);
  }
  // (shot, channel) of a trace from its first sample.
  static std::pair<int, int> Origin(const Buffers& b, int t) {
    // Adding 0.5 rounds to the nearest integer before the cast truncates: a first sample of 304
    // gives mark 304, hence shot 3, channel 4. The split works because channel numbers stay below
    // 100.
    const int mark = static_cast<int>(b.data[t][0] + 0.5f);
    return {mark / 100, mark % 100};
  }
  CFileList g;
  // One set of buffers is reused by successive gathers; 256 rows leave room for all 240 traces of
  // the line.
  Buffers out{256, 256};
};

}  // namespace

TEST_F(LineTable, TheTableHoldsEveryTraceAtItsSourceAndReceiver) {
  EXPECT_EQ(g.n_souurce, kShots);
  // Shot 0 covers 1 to 24 m and shot 9, at 18 m, covers 19 to 42 m. The spreads overlap, so shared
  // positions become one column each.
  EXPECT_EQ(g.n_receiver, 42);  // 1 .. 42 m
  // Midpoints run from 50 cm (shot 0, channel 0) to 1800 + 1200 = 3000 cm (shot 9, channel 23),
  // which makes 60 steps of 50 cm.
  EXPECT_EQ(g.nCdp, 60);        // 0.5 .. 30 m every 0.5 m
  EXPECT_EQ(g.nTableTraces, 240);
  EXPECT_EQ(g.nLoadedTraces, 240);
  EXPECT_EQ(g.bTracesLoaded, 1);
  EXPECT_EQ(g.MaxTracesPerSource(), 24);
  // The extent spans sources and receivers together: the minimum is shot 0 itself, the maximum the
  // last receiver of shot 9.
  EXPECT_EQ(g.nGeometryMin, 0);
  EXPECT_EQ(g.nGeometryMax, 4200);
  const std::map<int, CellTrace> shot3 = RowTraces(g, 3);  // shot 3 at 6 m: receivers 7 .. 30 m
  EXPECT_EQ(shot3.size(), 24u);
  // Channels count from 0, so receiver 11 m is 600 + 100 * (4 + 1) cm.
  ASSERT_EQ(shot3.count(1100), 1u);  // receiver 11 m: channel 4
  EXPECT_EQ(shot3.at(1100).samples.size(), static_cast<std::size_t>(kSamples));
  EXPECT_FLOAT_EQ(shot3.at(1100).samples[0], Mark(3, 4));
  EXPECT_EQ(shot3.count(100), 0u);  // no trace at 1 m
  EXPECT_TRUE(RowTraces(g, kShots).empty());  // outside the table
}

TEST_F(LineTable, ShotGathersHoldTheShotsTracesInReceiverOrder) {
  for (int k = 0; k < kShots; ++k) {
    ASSERT_EQ(g.GetShotGather(out.rows.data(), out.headers.data(), k), kChannels);
    for (int j = 0; j < kChannels; ++j) {
      EXPECT_EQ(Origin(out, j), std::make_pair(k, j));
      EXPECT_EQ(out.headers[j].i_source, SourceCm(k));
      EXPECT_EQ(out.headers[j].i_receiver, ReceiverCm(k, j));
      // The last sample shows that the trace was copied to its end. Values near 900 are about 6e-5
      // apart in float, hence the tolerance.
      EXPECT_NEAR(out.data[j][kSamples - 1], Mark(k, j) + (kSamples - 1) / 1000.0f, 1e-4);
    }
  }
  // A shot index outside the table is clamped to the nearest end: -3 gives shot 0 and 99 gives
  // shot 9.
  g.GetShotGather(out.rows.data(), out.headers.data(), -3);
  EXPECT_EQ(Origin(out, 0).first, 0);
  g.GetShotGather(out.rows.data(), out.headers.data(), 99);
  EXPECT_EQ(Origin(out, 0).first, kShots - 1);
}

TEST_F(LineTable, ReceiverGathersHoldEveryShotOfTheReceiverWithPositionsExchanged) {
  for (int col = 0; col < 42; ++col) {
    // Column 0 lies at 1 m and the columns follow in steps of 1 m, so the position comes straight
    // from the index.
    const int position = 100 * (col + 1);
    // Filled shot by shot, which also fixes the order the gather must have. Receiver 5 m, for
    // example, expects (0, 4), (1, 2) and (2, 0).
    std::vector<std::pair<int, int>> expected;
    for (int k = 0; k < kShots; ++k)
      for (int j = 0; j < kChannels; ++j)
        if (ReceiverCm(k, j) == position) expected.emplace_back(k, j);
    ASSERT_EQ(g.GetReceiverGather(out.rows.data(), out.headers.data(), col, 0), static_cast<int>(expected.size()));
    for (std::size_t t = 0; t < expected.size(); ++t) {
      EXPECT_EQ(Origin(out, static_cast<int>(t)), expected[t]);
      EXPECT_EQ(out.headers[t].i_receiver, SourceCm(expected[t].first));
      EXPECT_EQ(out.headers[t].i_source, position);
    }
  }
}

TEST_F(LineTable, CmpGathersHoldTheTracesWhoseMidpointIsTheCmp) {
  // By hand: the CMP of (k, j) is (2k + 2k + j + 1) / 2 m = 200k + 50(j + 1) cm.
  std::map<int, std::vector<std::pair<int, int>>> byCmp;
  // Several shots share a midpoint: 250 cm collects (0, 4) and (1, 0). Looping over shots first
  // puts the traces of each CMP in shot order, as the gather must return them.
  for (int k = 0; k < kShots; ++k)
    for (int j = 0; j < kChannels; ++j) byCmp[200 * k + 50 * (j + 1)].emplace_back(k, j);
  // With equal counts, the loop below visits every expected midpoint; a table position that was
  // not expected would make at() throw.
  ASSERT_EQ(static_cast<int>(byCmp.size()), g.nCdp);
  int total = 0;
  for (int c = 0; c < g.nCdp; ++c) {
    const int cmp = g.cdpPositions[c];
    const auto& expected = byCmp.at(cmp);
    ASSERT_EQ(g.GetCdpGather(out.rows.data(), out.headers.data(), c), static_cast<int>(expected.size())) << cmp;
    for (std::size_t t = 0; t < expected.size(); ++t) {
      const auto [k, j] = expected[t];
      EXPECT_EQ(Origin(out, static_cast<int>(t)), expected[t]);
      const CHeader& h = out.headers[t];
      // Source and receiver keep their own places here, unlike in receiver gathers. Their sum is a
      // multiple of 100, so the halving loses nothing.
      EXPECT_EQ((h.i_source + h.i_receiver) / 2, cmp);
      EXPECT_EQ(h.i_receiver - h.i_source, 100 * (j + 1));  // offset = receiver - source
    }
    total += static_cast<int>(expected.size());
  }
  // The gathers together account for the 240 traces of the line, so none is lost or taken twice.
  EXPECT_EQ(total, 240);
  EXPECT_EQ(g.GetCdpGather(out.rows.data(), out.headers.data(), g.nCdp), 0);
}

TEST_F(LineTable, GathersMarkTheirCellsAndClearTheMarksOfTheGatherBefore) {
  // CMP 20 lies at 1050 cm and gathers six traces, one from each of shots 0 to 5.
  const int n = g.GetCdpGather(out.rows.data(), out.headers.data(), 20);
  int marked = 0;
  for (int s = 0; s < g.n_souurce; ++s)
    for (int col = 0; col < g.n_receiver; ++col)
      if (const CGroupTrace* c = g.Cell(s, col)) marked += c->bUsed;
  EXPECT_EQ(marked, n);
  // Cell (0, 0) has its midpoint at 50 cm, outside this gather, so it shows the colour of an
  // unmarked trace.
  EXPECT_EQ(g.GetTraceColor(0, 0, 1), platform::Rgb(100, 255, 0));
  g.GetShotGather(out.rows.data(), out.headers.data(), 9);
  marked = 0;
  for (int s = 0; s < g.n_souurce; ++s)
    for (int col = 0; col < g.n_receiver; ++col)
      if (const CGroupTrace* c = g.Cell(s, col)) marked += c->bUsed * (s == 9 ? 1 : 100);
  EXPECT_EQ(marked, kChannels);
  // Column 30 is receiver 31 m, which is channel 12 of shot 9 and therefore marked. The last
  // argument alone turns its colour from blue to black.
  EXPECT_EQ(g.GetTraceColor(9, 30, 1), platform::Rgb(0, 0, 255));
  EXPECT_EQ(g.GetTraceColor(9, 30, 0), platform::Rgb(0, 0, 0));
}

TEST_F(LineTable, OffsetRangesIncludeBothEnds) {
  // The limits are in metres while headers hold centimetres. Offsets 5 and 10 m both count, so
  // channels 4 to 9 give six traces.
  ASSERT_EQ(g.GetSourceGatherInOffsetRange(out.rows.data(), out.headers.data(), 3, 5.0f, 10.0f), 6);
  for (int t = 0; t < 6; ++t) EXPECT_EQ(out.headers[t].i_receiver - out.headers[t].i_source, 100 * (t + 5));
  // The smallest offset of this line is 1 m, so a range of exactly zero finds nothing here.
  EXPECT_EQ(g.GetSourceGatherInOffsetRange(out.rows.data(), out.headers.data(), 3, 0.0f, 0.0f), 0);
}

TEST_F(LineTable, AllTracesStopAtTheCapacityWithTheMessage) {
  EXPECT_EQ(g.GetAllTraces(out.rows.data(), out.headers.data()), 240);
  // A smaller capacity cuts the gather short and returns the number delivered, here 100 of the
  // 240.
  EXPECT_EQ(g.GetAllTraces(out.rows.data(), out.headers.data(), 100), 100);
  EXPECT_TRUE(MessageShown("Number of traces is larger than dimension size !"));
}

TEST_F(LineTable, KillsCountEveryMatchAndLengthsAndSpectraCoverTheTable) {
  // The position is listed twice on purpose: three traces match each entry, so the count is 6
  // although only three traces are silenced.
  const int positions[2] = {500, 500};
  EXPECT_EQ(g.KillTracesAtReceivers(2, positions), 6);  // shots 0, 1 and 2 reach 5 m
  // A killed trace stays in its cell with its length unchanged and its samples set to zero, so it
  // is still visited.
  const CellTrace killed = RowTraces(g, 1).at(500);
  EXPECT_EQ(killed.samples[0], 0.0f);
  EXPECT_EQ(killed.header.i_samples, kSamples);
  g.EqualizeTraceLengths(80);
  const CellTrace cut = RowTraces(g, 1).at(600);
  EXPECT_EQ(cut.header.i_samples, 80);
  ASSERT_EQ(cut.samples.size(), 80u);
  // The recorded samples of this trace lie near 103, so a zero at index 79 is fill added to reach
  // the requested length.
  EXPECT_EQ(cut.samples[79], 0.0f);
  // The three killed traces are counted too. With 80 samples and a factor of 2, the 160 points
  // round up to a spectrum of 256.
  EXPECT_EQ(g.ComputeTraceSpectra(2), 240);
  EXPECT_EQ(RowTraces(g, 1).at(600).spectrumLength, 256);
}

TEST_F(LineTable, ComponentCodesChooseTheMonitorTraces) {
  // Valid columns end at n_receiver - 1; the call is refused and leaves no receiver coded.
  EXPECT_EQ(g.SetReceiverComponent(1, g.n_receiver), 0);
  EXPECT_EQ(g.CountComponentReceivers(), 0);
  ASSERT_EQ(g.SetReceiverComponent(1, 2), 1);
  ASSERT_EQ(g.SetReceiverComponent(2, 4), 1);
  EXPECT_EQ(g.FindReceiverByComponent(2), 4);
  g.fDownholeSpacing = 1.0f;
  EXPECT_EQ(g.GetMonitorTracesOfSource(out.rows.data(), out.headers.data(), 0), 2);
  // Column 2 is the receiver at 3 m.
  EXPECT_EQ(out.headers[0].i_source, 300);  // exchanged: the receiver position
  EXPECT_EQ(out.headers[1].i_component, 2);
  // Each monitor trace keeps its trace number in the recorded-channel word.
  EXPECT_EQ(out.headers[0].i_recorded_channel, 2);
  EXPECT_EQ(out.headers[1].i_recorded_channel, 4);
  EXPECT_EQ(g.csTraceSetLabel[0], "X Component");
  // The return value is 4 while five receivers end up coded, so it must not be taken as their
  // count.
  EXPECT_EQ(g.SetComponentLayoutMode4(), 4);
  EXPECT_EQ(g.CountComponentReceivers(), 5);
  g.ClearReceiverComponents();
  EXPECT_EQ(g.CountComponentReceivers(), 0);
}

TEST_F(StoreFixture, MidpointsTruncateTheHalfCentimetreAndZeroOffsetsAreTaken) {
  CFileList g;
  // The midpoints are (100 + 301) / 2 = 200.5, truncated to 200, and exactly 100. The receivers
  // are written in descending order, yet the positions come out ascending.
  ASSERT_TRUE(WriteShot(File("c1.sg2"), 100, {301, 100}, {1, 2}));
  ListLine(g, {"c1.sg2"}, home.Home());
  ASSERT_EQ(g.BuildGeometry(nullptr, 0), 2);
  g.LoadGatherTraces(nullptr, 0);
  EXPECT_EQ(g.cdpPositions, (std::vector<int>{100, 200}));
  Buffers out(256, 256);
  ASSERT_EQ(g.GetSourceGatherInOffsetRange(out.rows.data(), out.headers.data(), 0, 0.0f, 0.0f), 1);
  EXPECT_EQ(out.headers[0].i_receiver, 100);
}

TEST_F(StoreFixture, ExtrapolationFillsGapsFromTheNearestSourceWithinTheLimit) {
  CFileList g;
  ASSERT_TRUE(WriteShot(File("e1.sg2"), 0, {0, 2000, 4000}, {1, 2, 3}));
  ASSERT_TRUE(WriteShot(File("e2.sg2"), 100, {0, 4000}, {4, 6}));  // no trace at 20 m
  ASSERT_TRUE(WriteShot(File("e3.sg2"), 5000, {0, 2000, 4000}, {7, 8, 9}));
  ListLine(g, {"e1.sg2", "e2.sg2", "e3.sg2"}, home.Home());
  // Three sources by three receivers make nine cells, of which one stays empty.
  ASSERT_EQ(g.BuildGeometry(nullptr, 0), 8);
  g.LoadGatherTraces(nullptr, 0);
  EXPECT_EQ(g.ExtrapolateCmpccGathers(), 1);  // limit 40 m / 4: shot 1 m takes shot 0 m's trace
  EXPECT_TRUE(MessageShown("1 traces were extrapolated !"));
  const std::map<int, CellTrace> shot1 = RowTraces(g, 1);
  ASSERT_EQ(shot1.count(2000), 1u);
  ASSERT_EQ(shot1.at(2000).samples.size(), static_cast<std::size_t>(kSamples));
  // The samples are those of the 0 m shot, but the header carries the source position of the row
  // that was filled.
  EXPECT_FLOAT_EQ(shot1.at(2000).samples[0], 2.0f);
  EXPECT_EQ(shot1.at(2000).header.i_source, 100);
  // A filled cell counts as present, so a second pass finds no gap left.
  EXPECT_EQ(g.ExtrapolateCmpccGathers(), 0);
  EXPECT_TRUE(MessageShown("0 traces were extrapolated !"));
}

TEST_F(StoreFixture, AGeometryBeyondTheGroupsListsStopsWithAMessage) {
  CFileList g;
  std::vector<std::string> names;
  std::vector<int> receivers(200);
  std::vector<float> marks(200, 0.0f);
  for (int f = 0; f < 21; ++f) {
    // No position repeats between files: 20 files would give 4000 distinct receivers, and the last
    // one raises the total to 4200.
    for (int t = 0; t < 200; ++t) receivers[t] = 100 * (f * 200 + t);
    names.push_back(platform::Format("w%d.sg2", f));
    ASSERT_TRUE(WriteShot(File(names.back()), 0, receivers, marks, 4));
  }
  ListLine(g, names, home.Home());
  EXPECT_EQ(g.BuildGeometry(nullptr, 0), 0);
  EXPECT_TRUE(MessageShown("4000"));
  // The refused geometry leaves no table allocated.
  EXPECT_EQ(g.bTableAllocated, 0);
}

}  // namespace filelist_test
