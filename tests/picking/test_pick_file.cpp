// The pick data set written to and read from the traveltime program's pick
// file and shared block.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/header.h"
#include "picking/pick_data_set.h"
#include "platform/ipc/shared_memory.h"
#include "platform/text.h"
#include "support/temp_home.h"
#include "support/shared_blocks.h"

namespace {

using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

// Checks that a pick data set survives the trip to a file and back, and that it lands at fixed
// byte offsets in a shared memory block. Data sets built by MakeShot and Fill go out through
// WritePickFile or FormatPickFile and are compared after ReadPickFile; hand-written texts cover
// the older form, damaged files and files that stop early. The files live in the temporary home
// folder of the fixture. The shared block test has to call MapSharedBlock before anything can be
// published, and it inspects the result through a second handle on the same block.
class PickFileTest : public testsupport::TempHomeTest {};

// Fills the remaining columns from the pick index, so a column that is dropped, shifted or swapped
// shows up in a comparison. Flags cycle 1, 2, 3, extras run 0.25, 0.5, 0.75 and fifth values -2.5,
// -1.5, -0.5. Receivers and times must be equally long, since the other columns are sized from the
// times.
CShotPicks MakeShot(float source, std::vector<float> receivers, std::vector<float> times, float base = 0.0f) {
  CShotPicks shot;
  shot.fSource = source;
  shot.fShotValue = base;
  shot.fReceiver = std::move(receivers);
  shot.fTime = std::move(times);
  for (std::size_t k = 0; k < shot.fTime.size(); ++k) {
    shot.iFlag.push_back(1 + static_cast<int>(k % 3));
    shot.fExtra.push_back(0.25f * static_cast<float>(k + 1));
    shot.fFifth.push_back(-2.5f + static_cast<float>(k));
  }
  return shot;
}

// A data set with two shots and all three carried blocks.
void Fill(CPickDataSet& d, int kind, int level) {
  d.iKind = kind;
  d.iFormatLevel = level;
  d.fSpacing = 2.0f;
  d.shots.push_back(MakeShot(-1.0f, {0.0f, 2.0f, 4.0f}, {1.5f, 3.25f, 5.0f}, 7.0f));
  d.shots.push_back(MakeShot(25.0f, {10.0f, 12.0f}, {8.0f, 6.5f}));
  d.blocks.iGridColumns = 3;
  d.blocks.grid = {{{1.0f, 2.0f, 3.0f}, {4.0f, 5.0f, 6.0f}}, {{7.0f, 8.0f, 9.0f}, {0.5f, 0.25f, 0.125f}}};
  d.blocks.curves = {{1.0f, 2.0f, 3.0f, {0.0f, 1.0f}, {10.0f, 11.0f}}, {4.0f, 5.0f, 6.0f, {}, {}}};
  d.blocks.iLayerColumns = 3;
  // The first line of a layer row is one value shorter than iLayerColumns, here 2 against 3. The
  // second leading value is non-zero from level 9 on; lower levels carry one leading value, so a
  // 2.5 there could not be read back.
  d.blocks.layers = {{1.5f, level >= 9 ? 2.5f : 0.0f, {1.0f, 2.0f}, {3.0f, 4.0f, 5.0f}}};
}

// phaseVelocity picks the version written: 0 gives 1996, 1 gives 2000 and replaces the kind with
// 20.
struct RoundTripCase {
  int phaseVelocity;
  int kind;
  int level;
};

class PickFileRoundTrip : public PickFileTest, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(PickFileRoundTrip, WrittenFileReadsBackEqual) {
  const RoundTripCase c = GetParam();
  CPickDataSet written;
  Fill(written, c.kind, c.level);
  const std::string path = home.Path("picks.vs");
  std::string error;
  ASSERT_TRUE(written.WritePickFile(path, 0, c.phaseVelocity, &error)) << error;
  CPickDataSet read;
  ASSERT_EQ(read.ReadPickFile(path, &error), 2) << error;
  EXPECT_EQ(read.bHasData, 1);
  EXPECT_EQ(read.iKind, c.phaseVelocity ? 20 : c.kind);
  // Levels under 7 come back as 7: a set written at level 0 reads as 7, while 9 and 12 are kept.
  EXPECT_EQ(read.iFormatLevel, std::max(7, c.level));
  EXPECT_FLOAT_EQ(read.fSpacing, 2.0f);
  for (std::size_t s = 0; s < 2; ++s) {
    const CShotPicks& a = written.shots[s];
    const CShotPicks& b = read.shots[s];
    // Exact equality holds for these columns because the values have at most two decimals, which
    // the six written decimals and a float both keep without loss.
    EXPECT_EQ(b.fSource, a.fSource);
    EXPECT_EQ(b.fShotValue, a.fShotValue);
    EXPECT_EQ(b.fReceiver, a.fReceiver);
    EXPECT_EQ(b.fTime, a.fTime);
    EXPECT_EQ(b.iFlag, a.iFlag);
    // The extra value is written in version 2000 only; a 1996 file gives 1.
    EXPECT_EQ(b.fExtra, c.phaseVelocity ? a.fExtra : std::vector<float>(a.fTime.size(), 1.0f));
    // The fifth value travels with kind-3 picks.
    if (c.kind == 3 && !c.phaseVelocity) { EXPECT_EQ(b.fFifth, a.fFifth); }
  }
  EXPECT_EQ(read.blocks.iGridColumns, 3);
  ASSERT_EQ(read.blocks.grid.size(), 2u);
  EXPECT_EQ(read.blocks.grid[1].fLine1, written.blocks.grid[1].fLine1);
  EXPECT_EQ(read.blocks.grid[1].fLine2, written.blocks.grid[1].fLine2);
  ASSERT_EQ(read.blocks.curves.size(), 2u);
  EXPECT_EQ(read.blocks.curves[0].fY, written.blocks.curves[0].fY);
  // The second curve has no points, so this proves that its leading values are kept even with
  // empty lines.
  EXPECT_EQ(read.blocks.curves[1].fValue3, 6.0f);
  ASSERT_EQ(read.blocks.layers.size(), 1u);
  EXPECT_EQ(read.blocks.layers[0].fValue, 1.5f);
  EXPECT_EQ(read.blocks.layers[0].fValue2, written.blocks.layers[0].fValue2);
  EXPECT_EQ(read.blocks.layers[0].fLine1, written.blocks.layers[0].fLine1);
  EXPECT_EQ(read.blocks.layers[0].fLine2, written.blocks.layers[0].fLine2);
  // Written again, the file is the same.
  const std::string again = home.Path("again.vs");
  ASSERT_TRUE(read.WritePickFile(again, 0, c.phaseVelocity, &error)) << error;
  if (c.phaseVelocity) { EXPECT_EQ(ReadFileBytes(again), ReadFileBytes(path)); }
}

// Levels 0 and 7 exercise layer rows with one leading value, 9 and 12 rows with two. The last case
// combines kind 3 with version 2000, where the kind becomes 20 and the fifth value is not
// compared.
INSTANTIATE_TEST_SUITE_P(Versions, PickFileRoundTrip,
                         ::testing::Values(RoundTripCase{0, 0, 0}, RoundTripCase{0, 3, 7}, RoundTripCase{1, 0, 9},
                                           RoundTripCase{0, 3, 9}, RoundTripCase{1, 3, 12}));

TEST_F(PickFileTest, WritesTheLinesOfBothVersions) {
  CPickDataSet d;
  d.shots.push_back(MakeShot(-1.0f, {0.0f, 2.5f}, {1.5f, 3.0f}));
  // The first argument 1 divides the times by 1000, so 1.5 is written as 0.001500; with 0, as in
  // the 2000 text below, it stays 1.500000.
  const std::string v1996 = d.FormatPickFile(1, 0);
  // The text is cut at the line of the empty grid block. Before it come the version line, then
  // kind, shot count and spacing, then source, pick count and shot value, then the picks. The
  // spacing 2.5 is the distance between the two receivers.
  EXPECT_EQ(v1996.substr(0, v1996.find("0 0 \n")),
            "1996 0 3.000000\n0 1 2.500000\n-1.000000 2 0.000000\n0.000000 0.001500 1 \n2.500000 0.003000 2 \n");
  // Empty grid, curve and layer blocks still write their count lines.
  EXPECT_NE(v1996.find("0 0 \n 0 \n 0 0 \n"), std::string::npos);
  const std::string v2000 = d.FormatPickFile(0, 1);
  EXPECT_EQ(v2000.substr(0, v2000.find("0 0 \n")),
            "2000 0 3.000000\n20 1 2.500000\n-1.000000 2 0.000000\n0.000000 1.500000 1 0.250000\n"
            "2.500000 3.000000 2 0.500000\n");
}

TEST_F(PickFileTest, SpacingComesFromTwoRealPicksOnly) {
  CPickDataSet one;
  one.shots.push_back(MakeShot(0.0f, {3.0f}, {1.0f}));
  // Formatting also stores the spacing in the data set, so the call is made for that side effect.
  // One pick has no neighbour and leaves 0; receivers 3.0 and 4.5 give 1.5.
  one.FormatPickFile(0, 0);
  EXPECT_EQ(one.fSpacing, 0.0f);
  CPickDataSet two;
  two.shots.push_back(MakeShot(0.0f, {3.0f, 4.5f}, {1.0f, 2.0f}));
  two.FormatPickFile(0, 0);
  EXPECT_FLOAT_EQ(two.fSpacing, 1.5f);
}

TEST_F(PickFileTest, OlderFormHasNoVersionLineAndOneValuePerGridRow) {
  const std::string path = home.Path("old.vs");
  // Nine shots announced: the older form's format level stays 7, so the
  // layer rows carry one leading value.
  std::string text = "0 9 1.0\n";
  for (int s = 0; s < 9; ++s) text += platform::Format("%d.0 1 0.0\n1.0 2.0 1\n", s);
  text += "1 2\n 4.0 5.0 6.0\n 0\n 1 2\n 7.0 8.0 9.0 10.0\n";
  WriteFileBytes(path, text);
  CPickDataSet d;
  std::string error;
  ASSERT_EQ(d.ReadPickFile(path, &error), 9) << error;
  EXPECT_EQ(d.iFormatLevel, 7);
  ASSERT_EQ(d.blocks.grid.size(), 1u);
  // The single leading 4.0 of the older row is spread over both columns of the first line, and the
  // two values after it form the second line.
  EXPECT_EQ(d.blocks.grid[0].fLine1, (std::vector<float>{4.0f, 4.0f}));
  EXPECT_EQ(d.blocks.grid[0].fLine2, (std::vector<float>{5.0f, 6.0f}));
  ASSERT_EQ(d.blocks.layers.size(), 1u);
  EXPECT_EQ(d.blocks.layers[0].fValue, 7.0f);
  EXPECT_EQ(d.blocks.layers[0].fLine1, (std::vector<float>{8.0f}));
  EXPECT_EQ(d.blocks.layers[0].fLine2, (std::vector<float>{9.0f, 10.0f}));
}

TEST_F(PickFileTest, ReadShotsReplaceTheOldOnesAndSurviveTheNextMerge) {
  CPickDataSet d;
  Fill(d, 0, 0);
  d.shots.push_back(MakeShot(50.0f, {1.0f, 2.0f}, {1.0f, 2.0f}));
  const std::string path = home.Path("short.vs");
  // The file ends after its shots, so the blocks that Fill put in must be gone afterwards instead
  // of lingering beside the new shots.
  WriteFileBytes(path, "1996 7 3.0\n0 2 1.0\n5.0 1 0.0\n1.0 2.0 1 \n6.0 0 0.0\n");
  std::string error;
  ASSERT_EQ(d.ReadPickFile(path, &error), 1) << error;  // the shot without picks is skipped
  ASSERT_EQ(d.ShotCount(), 1);
  EXPECT_TRUE(d.blocks.grid.empty());
  CHeader header;
  // Header positions are in hundredths: source 900 becomes 9.0. That differs from the 5.0 just
  // read, so the merge has to add a shot and leave the other in place.
  header.i_receiver = 300;
  header.i_source = 900;
  float pick = 4.0f;
  std::int32_t flag = 2;
  d.MergePicks(&header, 1, &pick, &flag, 0);
  ASSERT_EQ(d.ShotCount(), 2);
  EXPECT_EQ(d.shots[0].fSource, 5.0f);
  EXPECT_EQ(d.shots[1].fSource, 9.0f);
}

TEST_F(PickFileTest, DroppingAndSortingMovesEveryColumnOfAPick) {
  CPickDataSet d;
  // A time of -1000 marks a deleted pick. Dropping index 1 and sorting by receiver leaves the old
  // indices 2 and 0, hence flags 3 and 1 and extras 0.75 and 0.25.
  d.shots.push_back(MakeShot(0.0f, {4.0f, 1.0f, 2.0f}, {1.0f, -1000.0f, 3.0f}));
  d.DropDeletedAndSort();
  const CShotPicks& s = d.shots[0];
  EXPECT_EQ(s.fReceiver, (std::vector<float>{2.0f, 4.0f}));
  EXPECT_EQ(s.iFlag, (std::vector<int>{3, 1}));
  EXPECT_EQ(s.fExtra, (std::vector<float>{0.75f, 0.25f}));
  EXPECT_EQ(s.fFifth, (std::vector<float>{-0.5f, -2.5f}));
}

struct BadFileCase {
  const char* name;
  std::string text;
  int line;
};

TEST_F(PickFileTest, BadFilesAreRefusedNamingTheLineAndChangeNothing) {
  std::string tooManyShots = "1996 7 3.0\n0 1002 1.0\n";
  // Counts that are too large are refused on the line announcing them, before the rows they
  // promise are looked for.
  const std::vector<BadFileCase> cases = {
      {"missing column", "1996 7 3.0\n0 1 1.0\n0.0 2 0.0\n1.0 2.0 1\n2.0 3.0\n", 5},
      {"text in a number", "1996 7 3.0\n0 1 1.0\n0.0 1 0.0\n1.0 abc 1\n", 4},
      {"too many shots", tooManyShots, 2},
      {"too many picks", "1996 7 3.0\n0 1 1.0\n0.0 8002 0.0\n", 3},
      {"negative time", "1996 7 3.0\n0 1 1.0\n0.0 1 0.0\n1.0 -2.0 1\n", 4},
      {"not a number", "1996 7 3.0\n0 1 1.0\n0.0 1 0.0\n1.0 nan 1\n", 4},
      {"cut short", "2000 7 3.0\n0 2 1.0\n0.0 1 0.0\n1.0 2.0 1 1.0\n3.0 1 0.0\n", 6},
      {"kind 3 without its fifth value", "1996 7 3.0\n3 1 1.0\n0.0 1 0.0\n1.0 2.0 1 \n", 4},
      {"grid too wide", "1996 7 3.0\n0 0 1.0\n2 202\n", 3},
  };
  for (const BadFileCase& c : cases) {
    CPickDataSet d;
    // The data set is filled first so that a failed read has something to damage. Shots, a time,
    // the grid and level 9 are compared afterwards, which catches a reader that stores values
    // before the whole file is accepted.
    Fill(d, 0, 9);
    const std::string path = home.Path("bad.vs");
    WriteFileBytes(path, c.text);
    std::string error;
    EXPECT_EQ(d.ReadPickFile(path, &error), 0) << c.name;
    EXPECT_NE(error.find(platform::Format("Line %d of bad.vs", c.line)), std::string::npos) << c.name << ": " << error;
    EXPECT_EQ(d.ShotCount(), 2) << c.name;
    EXPECT_EQ(d.shots[0].fTime[1], 3.25f) << c.name;
    EXPECT_EQ(d.blocks.grid.size(), 2u) << c.name;
    EXPECT_EQ(d.iFormatLevel, 9) << c.name;
  }
  CPickDataSet d;
  std::string error;
  EXPECT_EQ(d.ReadPickFile(home.Path("missing.vs"), &error), 0);
  EXPECT_FALSE(error.empty());
}

TEST_F(PickFileTest, AFileThatEndsAfterItsShotsKeepsWhatWasRead) {
  const std::string path = home.Path("end.vs");
  // The grid announces one row of two columns, which takes two lines of two values, but the text
  // stops after the first two. Ending here is no error: the shot counts, the column count stays
  // and the partial row is dropped.
  WriteFileBytes(path, "1996 7 3.0\n0 1 1.0\n0.0 1 0.0\n1.0 2.0 1 \n1 2\n 4.0 5.0\n");
  CPickDataSet d;
  std::string error;
  ASSERT_EQ(d.ReadPickFile(path, &error), 1) << error;
  ASSERT_EQ(d.blocks.grid.size(), 0u);  // the grid row was not complete
  EXPECT_EQ(d.blocks.iGridColumns, 2);
}

class PickSharedBlockTest : public PickFileTest {
 protected:
  void SetUp() override {
    // The process id in the prefix keeps test processes that run at the same time from sharing a
    // block.
    m_prefix = platform::Format("pickstest-%d-", static_cast<int>(getpid()));
    setenv("MARLOCK_BLOCK_PREFIX", m_prefix.c_str(), 1);
  }
  void TearDown() override {
    // The block is removed while the prefix variable is still set, so a name built from it still
    // matches.
    testsupport::RemoveSharedBlock("DremlinData");
    unsetenv("MARLOCK_BLOCK_PREFIX");
  }
  std::string m_prefix;
};

TEST_F(PickSharedBlockTest, PublishesShotsPicksAndTextsWithinTheBlock) {
  CPickDataSet d;
  EXPECT_EQ(d.PublishToSharedBlock(5, "x"), 0);  // not mapped: nothing written
  EXPECT_EQ(d.SetSharedParameter(0, 1.0f), 0);
  // 260 shots and the 450 picks of shot 3 exceed what the block holds, which is 251 shots of 401
  // picks, so the clipping is exercised too.
  for (int s = 0; s < 260; ++s) {
    std::vector<float> r, t;
    for (int k = 0; k < (s == 3 ? 450 : 2); ++k) {
      r.push_back(static_cast<float>(k));
      t.push_back(static_cast<float>(s) + 0.5f * static_cast<float>(k));
    }
    d.shots.push_back(MakeShot(static_cast<float>(s), r, t));
  }
  ASSERT_EQ(d.MapSharedBlock(), 1);
  EXPECT_EQ(d.MapSharedBlock(), 0);
  EXPECT_EQ(d.SetSharedParameter(0, 12.5f), 1);
  // The ten parameters fill bytes 40 to 79; index 10 would land on the shot count at 80.
  EXPECT_EQ(d.SetSharedParameter(10, 1.0f), 0);
  // The path field is 256 bytes including the terminator, so 256 characters are refused, not
  // shortened.
  EXPECT_EQ(d.SetSharedListPath(std::string(256, 'a')), 0);
  EXPECT_EQ(d.SetSharedListPath("/data/list.txt"), 1);
  ASSERT_EQ(d.PublishToSharedBlock(7, std::string(400, 'b')), 1);

  platform::SharedMemory block;
  ASSERT_TRUE(block.Open(CSharedBlock::SharedName("DremlinData")));
  ASSERT_EQ(block.Size(), CPickDataSet::kSharedBlockSize);
  auto i32 = [&](std::size_t at) { std::int32_t v = 0; block.ReadAt(at, &v, 4); return v; };
  auto f32 = [&](std::size_t at) { float v = 0; block.ReadAt(at, &v, 4); return v; };
  EXPECT_EQ(i32(0), 7);
  EXPECT_EQ(f32(40), 12.5f);
  // The count is that of the data set, 260, although the arrays end at index 250. A reader of the
  // block has to limit its own loop.
  EXPECT_EQ(i32(80), 260);
  EXPECT_EQ(i32(84 + 4 * 3), 401);  // at most 401 picks of a shot
  EXPECT_EQ(i32(84 + 4 * 250), 2);
  EXPECT_EQ(f32(1088 + 4 * 250), 250.0f);
  EXPECT_EQ(f32(2092 + 4 * 250), 0.0f);
  // Each pick column takes 251 rows of 401 four-byte values, 1604 bytes a row. Shot 3, pick 400 is
  // therefore at 3096 + 4812 + 1600, and its time is 3 + 0.5 x 400 = 203.
  EXPECT_EQ(f32(3096 + 1604 * 3 + 4 * 400), 400.0f);
  EXPECT_EQ(f32(405700 + 1604 * 3 + 4 * 400), 203.0f);
  EXPECT_EQ(i32(808304 + 1604 * 2 + 4 * 1), 2);
  EXPECT_EQ(f32(1210908 + 1604 * 2 + 4 * 1), -1.5f);
  EXPECT_EQ(f32(1613512 + 1604 * 2 + 4 * 1), 0.5f);
  std::vector<char> text(300);
  block.ReadAt(2016116, text.data(), text.size());
  // Unlike the path, a text that is too long is cut: 299 characters and a terminator fill its 300
  // bytes.
  EXPECT_EQ(std::string(text.data()), std::string(299, 'b'));
  std::vector<char> list(256);
  block.ReadAt(2016416, list.data(), list.size());
  EXPECT_EQ(std::string(list.data()), "/data/list.txt");

  // Refreshing puts -1 in the first field and empties the text, which the second handle sees
  // without reopening.
  ASSERT_EQ(d.RefreshSharedBlock(), 1);
  EXPECT_EQ(i32(0), -1);
  block.ReadAt(2016116, text.data(), text.size());
  EXPECT_EQ(text[0], '\0');
  d.UnmapSharedBlock();
}

}  // namespace
