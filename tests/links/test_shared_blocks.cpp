// Shared blocks handed to the sibling programs: sizes, byte layouts,
// refusal of a block of another size.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include "links/family_data.h"
#include "links/lumisk_link.h"
#include "links/quintar_data.h"
#include "links/shared_block.h"
#include "links_test_env.h"
#include "support/scripted_ui.h"
#include "platform/ipc/shared_memory.h"
#include "support/temp_home.h"

namespace {

using namespace linkstest;

// Fills the shared blocks through the link classes and reads them back through Peek, the way a
// sibling program would, by name and byte offset. Shared memory can outlive the objects that
// mapped it, so the blocks are removed both before and after each test; a leftover of another size
// would be refused. Messages go to a scripted user interface, which lets a test check that a
// refusal was reported. The tests cover the layouts first, then writing and clipping, then blocks
// of the wrong size or with odd contents.
class SharedBlockTest : public testsupport::TempHomeTest {
 protected:
  void SetUp() override {
    UsePrivateBlockNames();
    RemoveBlocks({"MyData", kFamilyBlockName, "Small", kQuintarBlockName});
  }
  void TearDown() override { RemoveBlocks({"MyData", kFamilyBlockName, "Small", kQuintarBlockName}); }
  // The block as another program sees it.
  std::string Peek(const std::string& name) {
    // Returns a copy of the bytes as they are now, so a later write needs a new Peek. If the block
    // can't be opened the result is empty, which is why callers check the size before using
    // offsets.
    platform::SharedMemory m;
    if (!m.Open(CSharedBlock::SharedName(name))) return std::string();
    return std::string(static_cast<const char*>(m.Data()), m.Size());
  }
  platform::ScopedScriptedUi scripted;
};

std::int32_t IntAt(const std::string& b, std::size_t off) {
  std::int32_t v;
  // Copied rather than read through a cast pointer, as the bytes of a string need not be aligned
  // for the value. The caller must make sure that off + 4 lies within the string.
  std::memcpy(&v, b.data() + off, 4);
  return v;
}
float FloatAt(const std::string& b, std::size_t off) {
  float v;
  std::memcpy(&v, b.data() + off, 4);
  return v;
}

TEST(SharedBlockLayout, SizesAndOffsets) {
  // The offsets follow from 4-byte values and 80-byte labels. For 1024 points: count at 0, x at 4,
  // y at 4 + 4096 = 4100, labels at 8196 and 8276, end at 8356. The 8192 and three-curve layouts
  // both start at that end, so they leave the 1024 layout alone but overlap each other.
  struct Row {
    const char* what;
    std::size_t value, expected;
  } rows[] = {
      {"family block", kFamilyBlockSize, 1400},
      {"family value 1", kFamilyHvValue1Offset, 80},
      {"family value 2", kFamilyHvValue2Offset, 88},
      {"1024 size", lumisk::kSize1024, 8356},
      {"1024 x", lumisk::kX1024, 4},
      {"1024 y", lumisk::kY1024, 4100},
      {"1024 x label", lumisk::kXLabel1024, 8196},
      {"1024 y label", lumisk::kYLabel1024, 8276},
      {"8192 size", lumisk::kSize8192, 74056},
      {"8192 count", lumisk::kCount8192, 8356},
      {"8192 x", lumisk::kX8192, 8360},
      {"8192 y", lumisk::kY8192, 41128},
      {"8192 x label", lumisk::kXLabel8192, 73896},
      {"8192 y label", lumisk::kYLabel8192, 73976},
      {"three size", lumisk::kSizeThree, 205152},
      {"three count", lumisk::kCurveCount, 8356},
      {"three points", lumisk::kCurvePoints, 8360},
      {"three styles", lumisk::kCurveStyle, 8372},
      {"three x", lumisk::kCurveX, 8384},
      {"three y", lumisk::kCurveY, 106688},
      {"three x label", lumisk::kXLabelThree, 204992},
      {"three y label", lumisk::kYLabelThree, 205072},
      {"MyData is made at", lumisk::kBlockSize, 205152},
      {"QuintarData", kQuintarBlockSize, 2756432},
  };
  for (const Row& r : rows) EXPECT_EQ(r.value, r.expected) << r.what;
  // Each layout ends with its two labels.
  EXPECT_EQ(lumisk::kYLabel1024 + 80, lumisk::kSize1024);
  EXPECT_EQ(lumisk::kYLabel8192 + 80, lumisk::kSize8192);
  EXPECT_EQ(lumisk::kYLabelThree + 80, lumisk::kSizeThree);
}

TEST_F(SharedBlockTest, BlockOfAnotherSizeIsRefusedWithAMessage) {
  // Stays mapped for the whole test, so the later requests meet an existing block of 100 bytes.
  CSharedBlock first;
  ASSERT_NE(first.MapSharedMemory("Small", 100), nullptr);
  CSharedBlock second;
  EXPECT_EQ(second.MapSharedMemory("Small", 200), nullptr);
  EXPECT_FALSE(second.IsMapped());
  ASSERT_EQ(scripted.ui.messages.size(), 1u);
  EXPECT_NE(scripted.ui.messages[0].text.find("Small"), std::string::npos);
  // The same size opens the same bytes.
  CSharedBlock third;
  auto* p = static_cast<char*>(third.MapSharedMemory("Small", 100));
  ASSERT_NE(p, nullptr);
  // Byte 99 is the last of the 100: written through one mapping and read through the other, it
  // shows that both see the same memory to the end.
  static_cast<char*>(first.View())[99] = 'Z';
  EXPECT_EQ(p[99], 'Z');
}

TEST_F(SharedBlockTest, FamilyBlockTakesTheTwoHvValues) {
  CFamilyData family;
  ASSERT_NE(family.m_pData, nullptr);
  // Both values can be held exactly in binary, so they are compared for equality after the trip
  // through the block.
  ASSERT_TRUE(family.PutHvValues(1.25, -3.5));
  std::string b = Peek(kFamilyBlockName);
  ASSERT_EQ(b.size(), 1400u);
  double a, c;
  std::memcpy(&a, b.data() + 80, 8);
  std::memcpy(&c, b.data() + 88, 8);
  EXPECT_EQ(a, 1.25);
  EXPECT_EQ(c, -3.5);
  // Nothing before offset 80 may be written, so these bytes keep the zeros of a newly made block.
  EXPECT_EQ(std::count(b.begin(), b.begin() + 80, '\0'), 80);
}

// 1500 points are cut to 1024. The last x sits at 4 + 4 x 1023 = 4096; one more would land at 4100
// and overwrite the first y.
TEST_F(SharedBlockTest, Curve1024KeepsAtMost1024Points) {
  std::vector<float> x(1500), y(1500);
  for (int i = 0; i < 1500; ++i) x[i] = static_cast<float>(i), y[i] = static_cast<float>(-i);
  CLumiskLink link;
  ASSERT_TRUE(link.PutCurve1024(1500, x.data(), y.data(), "Frequency (Hz)", "Phase"));
  std::string b = Peek("MyData");
  // The block has its full size even for the smallest layout, so a later, larger layout fits
  // without making it again.
  ASSERT_EQ(b.size(), lumisk::kBlockSize);
  EXPECT_EQ(IntAt(b, 0), 1024);
  EXPECT_EQ(FloatAt(b, 4 + 4 * 1023), 1023.0f);
  EXPECT_EQ(FloatAt(b, 4100 + 4 * 1023), -1023.0f);
  EXPECT_STREQ(b.data() + 8196, "Frequency (Hz)");
  EXPECT_STREQ(b.data() + 8276, "Phase");
  // Nothing of the 8192 layout was touched.
  EXPECT_EQ(IntAt(b, 8356), 0);
}

TEST_F(SharedBlockTest, LargerLayoutAfterASmallerOneStaysInsideTheBlock) {
  // A 1024-point curve first, then the larger layouts: each fits, because
  // the block is always made at its largest size.
  float x[3] = {1, 2, 3}, y[3] = {4, 5, 6};
  CLumiskLink link;
  ASSERT_TRUE(link.PutCurve1024(3, x, y, "a", "b"));
  ASSERT_TRUE(link.PutCurve8192(3, x, y, "Frequency", "Amplitude"));
  ASSERT_TRUE(link.BeginCurves("f", "A"));
  for (int c = 0; c < 3; ++c) EXPECT_TRUE(link.AddCurve(c, 10 + c, 3, x, y));
  // There is room for curves 0 to 2 only, so index 3 is refused, and the count checked below stays
  // at 3.
  EXPECT_FALSE(link.AddCurve(3, 99, 3, x, y));
  std::string b = Peek("MyData");
  EXPECT_EQ(IntAt(b, 0), 3);            // 1024 layout kept
  EXPECT_EQ(IntAt(b, 8356), 3);         // curve count (over the 8192 count)
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(IntAt(b, 8360 + 4 * c), 3);
    EXPECT_EQ(IntAt(b, 8372 + 4 * c), 10 + c);
    // Each curve has 8192 x 4 = 32768 bytes of its own, and the added 8 bytes lead to the third
    // point.
    EXPECT_EQ(FloatAt(b, 8384 + 32768 * c + 8), 3.0f);
    EXPECT_EQ(FloatAt(b, 106688 + 32768 * c), 4.0f);
  }
  EXPECT_STREQ(b.data() + 204992, "f");
  EXPECT_STREQ(b.data() + 205072, "A");
  // This label of the 8192 layout lies inside the x area of curve 1, which runs from 41152 to
  // 73920. It survives because AddCurve writes only the points it is given, here three, and not
  // the whole area.
  EXPECT_STREQ(b.data() + 73896, "Frequency");
}

TEST_F(SharedBlockTest, SmallerMyDataLeftByAnotherProgramIsRefusedNotOverrun) {
  platform::SharedMemory old;
  ASSERT_TRUE(old.Create(CSharedBlock::SharedName("MyData"), lumisk::kSize1024));
  // Filled with one known value so that the count at the end reveals a change to any single byte.
  std::memset(old.Data(), 0x5A, old.Size());
  CLumiskLink link;
  float x[1] = {1}, y[1] = {2};
  EXPECT_FALSE(link.BeginCurves("x", "y"));
  // Called although BeginCurves failed: each call must refuse by itself and not rely on the one
  // before it.
  EXPECT_FALSE(link.AddCurve(0, 1, 1, x, y));
  EXPECT_FALSE(link.PutCurve1024(1, x, y, "x", "y"));
  EXPECT_FALSE(scripted.ui.messages.empty());
  const auto* bytes = static_cast<const unsigned char*>(old.Data());
  EXPECT_EQ(std::count(bytes, bytes + old.Size(), 0x5A), static_cast<long>(old.Size()));
}

// Another program shrinks a block after it was mapped: every write into the
// lost part is refused with a message (it would otherwise kill the program).
TEST_F(SharedBlockTest, ABlockShrunkByAnotherProgramIsRefusedNotFatal) {
  float x[2] = {1, 2}, y[2] = {3, 4};
  CLumiskLink link;
  ASSERT_TRUE(link.BeginCurves("x", "y"));
  CFamilyData family;
  ASSERT_NE(family.m_pData, nullptr);
  for (const char* name : {"MyData", kFamilyBlockName}) {
    // Opened by its system name, because cutting the block needs a file descriptor. The link and
    // the family object keep their mappings meanwhile.
    const int fd = shm_open(platform::SharedMemory::SystemName(CSharedBlock::SharedName(name)).c_str(), O_RDWR, 0);
    ASSERT_GE(fd, 0) << name;
    // The mappings keep their old length while the memory behind them is now 64 bytes, so a write
    // has to compare with the current size and not with the one seen when mapping. Even the first
    // family value, at offset 80, is now outside.
    ASSERT_EQ(ftruncate(fd, 64), 0);
    close(fd);
  }
  scripted.ui.messages.clear();
  EXPECT_FALSE(link.AddCurve(0, 1, 2, x, y));
  EXPECT_FALSE(link.PutCurve8192(2, x, y, "f", "A"));
  EXPECT_FALSE(family.PutHvValues(1.0, 2.0));
  // One message for each refused call, in call order: the first two name MyData and the third the
  // family block.
  ASSERT_EQ(scripted.ui.messages.size(), 3u);
  EXPECT_NE(scripted.ui.messages[0].text.find("\"MyData\""), std::string::npos) << scripted.ui.messages[0].text;
  EXPECT_NE(scripted.ui.messages[0].text.find("64 bytes"), std::string::npos) << scripted.ui.messages[0].text;
  EXPECT_NE(scripted.ui.messages[2].text.find(kFamilyBlockName), std::string::npos);
  // What still lies inside is written as before.
  EXPECT_TRUE(link.m_SharedBlock.Write(0, x, sizeof x));
  EXPECT_EQ(FloatAt(Peek("MyData"), 4), 2.0f);
}

// The curve count in the block may have been written by anyone: a count of
// INT_MAX is bounded before it is raised.
TEST_F(SharedBlockTest, AnAbsurdCurveCountInTheBlockIsBounded) {
  float x[1] = {1}, y[1] = {2};
  CLumiskLink link;
  ASSERT_TRUE(link.BeginCurves("x", "y"));
  // The stored count is first brought into range, then raised by one and kept to at most 3: 2
  // becomes 3, 3 stays 3, and a negative count is taken as 0 and becomes 1. The index passed to
  // AddCurve, 1 here, does not decide the count.
  struct Case {
    std::int32_t stored, after;
  } cases[] = {{INT32_MAX, 3}, {INT32_MIN, 1}, {-1, 1}, {0, 1}, {2, 3}, {3, 3}};
  for (const Case& c : cases) {
    // Written afresh in each round, since AddCurve itself changes the count.
    ASSERT_TRUE(link.m_SharedBlock.Write(lumisk::kCurveCount, &c.stored, 4));
    ASSERT_TRUE(link.AddCurve(1, 0, 1, x, y)) << c.stored;
    EXPECT_EQ(IntAt(Peek("MyData"), lumisk::kCurveCount), c.after) << c.stored;
  }
}

}  // namespace
