// Cells of the trace table and the trace-table document (".m95").
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

#include "filelist/table/trace_table_document.h"
#include "filelist/group/file_list.h"
#include "core/group/group_trace.h"
#include "filelist_fixture.h"
#include "platform/files/file.h"

namespace filelist_test {

namespace {

// The cell receives a bare sample pointer and learns the length from this header, so `samples`
// must not exceed the array passed with it.
CHeader HeaderOf(int samples, int receiver = 0) {
  CHeader h;
  h.i_samples = samples;
  h.i_receiver = receiver;
  h.f_sampling = 500.0f;
  return h;
}

}  // namespace

TEST(GroupTrace, StoresItsTracesAndMarks) {
  CGroupTrace c;
  const float a[3] = {1.0f, -4.0f, 2.0f}, b[2] = {0.5f, -0.25f};
  c.SetPrimary(a, HeaderOf(3));
  // A second primary trace replaces the first: the peak falls from 4 to 0.5 instead of keeping the
  // larger value.
  c.SetPrimary(b, HeaderOf(2));
  EXPECT_EQ(c.nStored, 2);
  EXPECT_FLOAT_EQ(c.fPeak, 0.5f);
  EXPECT_EQ(c.pSamples.size(), 2u);
  c.SetSecondary(a, HeaderOf(3));
  EXPECT_FLOAT_EQ(c.fPeak, 0.5f);
  // The peak is an absolute value, taken here from the sample -4. Storing a secondary trace leaves
  // the primary peak alone.
  EXPECT_FLOAT_EQ(c.fSecondaryPeak, 4.0f);
  EXPECT_EQ(c.GetSecondaryHeader().i_component, 2);
  c.Resize(5);
  // Filled with nines so that the zero expected at index 4 must come from the copy. Resizing keeps
  // the two stored samples and pads the rest with zeros.
  float out[5] = {9, 9, 9, 9, 9};
  EXPECT_EQ(c.CopySamples(out, 5), 5);
  EXPECT_FLOAT_EQ(out[1], -0.25f);
  EXPECT_FLOAT_EQ(out[4], 0.0f);
  const float nine[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  EXPECT_EQ(c.SetSamples(nine, 9), 5);  // never beyond the buffer
  // Killing clears the samples but keeps the length of 5, so readers still get a full trace of
  // zeros.
  c.Kill();
  EXPECT_EQ(c.bAlive, 0);
  EXPECT_EQ(c.GetHeader().i_samples, 5);
  EXPECT_EQ(c.CopySamples(out, 5), 5);
  EXPECT_FLOAT_EQ(out[0], 0.0f);
}

TEST(GroupTrace, SpectrumIsTheScaledForwardTransformOfThePaddedTrace) {
  CGroupTrace empty;
  // A cell without a trace has nothing to transform and reports length 0.
  EXPECT_EQ(empty.ComputeSpectrum(1, 100), 0);
  CGroupTrace c;
  std::vector<float> x(1000);
  for (int i = 0; i < 1000; ++i) x[i] = static_cast<float>(std::sin(0.05 * i) + 0.1 * (i % 7));
  c.SetPrimary(x.data(), HeaderOf(1000));
  // The first argument multiplies the length before it is rounded up to a power of two: 2 * 1000
  // gives 2048. A factor of 0 acts like 1, and 9 is limited, since 9000 points would need 16384.
  EXPECT_EQ(c.ComputeSpectrum(2, 1000), 2048);
  EXPECT_EQ(c.ComputeSpectrum(0, 1000), 1024);
  EXPECT_EQ(c.ComputeSpectrum(9, 1000), 4096);
  const int n = c.ComputeSpectrum(1, 1000);
  ASSERT_EQ(c.bHoldsSpectrum, 1);
  ASSERT_EQ(c.nSpectrum, n);
  const std::vector<float>& re = c.pSpectrumRe;
  const std::vector<float>& im = c.pSpectrumIm;
  ASSERT_EQ(re.size(), static_cast<std::size_t>(n));
  ASSERT_EQ(im.size(), static_cast<std::size_t>(n));
  // Each bin is compared with the sum written out directly, with a negative exponent and division
  // by n. The padding is zero, so summing the 1000 real samples is enough. Bin 1023 mirrors bin 1
  // and checks the upper half.
  for (int k : {0, 1, 17, 300, 1023}) {
    std::complex<double> sum = 0.0;
    for (int i = 0; i < 1000; ++i) sum += static_cast<double>(x[i]) * std::polar(1.0, -2.0 * std::numbers::pi * k * i / n);
    EXPECT_NEAR(re[k], sum.real() / n, 1e-5) << k;
    EXPECT_NEAR(im[k], sum.imag() / n, 1e-5) << k;
  }
}

TEST_F(StoreFixture, AnEmptyTableWritesHeadersAndFlagsAndReadsBackEmpty) {
  CFileList g;
  g.n_souurce = 2;
  g.n_receiver = 3;
  g.sourcePositions = {0, 100};
  g.receiverPositions = {0, 50, 100};
  {
    platform::CFile f;
    ASSERT_TRUE(f.Open(File("t.m95"), platform::CFile::modeCreate | platform::CFile::modeWrite));
    EXPECT_EQ(g.WriteTraceTable(f), 0);
    f.Close();
  }
  // 22 bytes of header, 4 for each of the 2 + 3 positions, and 40 for each of the 6 cells, which
  // are written even when empty: 22 + 20 + 240 = 282.
  EXPECT_EQ(testsupport::ReadFileBytes(File("t.m95")).size(), 282u);
  CFileList h;
  platform::CFile f;
  ASSERT_TRUE(f.Open(File("t.m95"), platform::CFile::modeRead));
  // Zero is also what a rejected document returns, so the message and the positions are what prove
  // that the reading succeeded.
  EXPECT_EQ(h.ReadTraceTable(f), 0);
  EXPECT_TRUE(MessageShown("# of sources=2 # of receivers=3 # of traces=0"));
  EXPECT_EQ(h.receiverPositions, (std::vector<int>{0, 50, 100}));
}

namespace {

// Works on the global g_FileList because saving and opening a document take no group argument. The
// saved bytes serve as the intact original from which tests make damaged copies.
class LineDocument : public StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    ListLine(g_FileList, WriteLine(File("line")), File("line"));
    ASSERT_EQ(g_FileList.BuildGeometry(nullptr, 0), 240);
    g_FileList.LoadGatherTraces(nullptr, 0);
    ASSERT_TRUE(SaveTraceTableDocument(File("line.m95")));
    bytes = testsupport::ReadFileBytes(File("line.m95"));
  }
  // Reads a document into a fresh group; returns the cells read.
  int ReadInto(CFileList& g, const std::string& content) {
    testsupport::WriteFileBytes(File("in.m95"), content);
    platform::CFile f;
    // A fatal assertion cannot be used in a function that returns a value, so a failed open is
    // only recorded here.
    EXPECT_TRUE(f.Open(File("in.m95"), platform::CFile::modeRead));
    return g.ReadTraceTable(f);
  }
  std::string bytes;
};

}  // namespace

TEST_F(LineDocument, TheTableComesBackWithEveryTrace) {
  // All 10 * 42 = 420 cells have a 40-byte record, but only the 240 filled ones add samples, at 4
  // bytes each.
  EXPECT_EQ(bytes.size(), 22u + 4 * 10 + 4 * 42 + 420 * 40 + 240 * kSamples * 4);
  CFileList g;
  ASSERT_EQ(ReadInto(g, bytes), 240);
  EXPECT_EQ(g.sourcePositions, g_FileList.sourcePositions);
  Buffers a(256, 256), b(256, 256);
  for (int k = 0; k < kShots; ++k) {
    ASSERT_EQ(g.GetShotGather(a.rows.data(), a.headers.data(), k), kChannels);
    g_FileList.GetShotGather(b.rows.data(), b.headers.data(), k);
    for (int j = 0; j < kChannels; ++j) {
      EXPECT_EQ(a.headers[j].i_receiver, b.headers[j].i_receiver);
      // Exact equality is meant: the samples pass through the file as floats without any rounding.
      EXPECT_EQ(a.data[j], b.data[j]);
    }
  }
}

TEST_F(LineDocument, DamagedDocumentsLeaveTheTableAsItWas) {
  CFileList g;
  ASSERT_EQ(ReadInto(g, bytes), 240);
  std::string tenth = bytes;
  // Index 9 is the first character after the compared part, so the document is still accepted.
  tenth[9] = 'x';
  EXPECT_EQ(ReadInto(g, tenth), 240);  // nine characters are compared
  // The source count occupies bytes 14 to 17 and the receiver count bytes 18 to 21, low byte
  // first. The cut at 16 splits the first count, D1 07 00 00 reads as 2001 sources, and four FF
  // bytes read as -1 receivers.
  struct Case {
    const char* what;
    std::string content;
  } cases[] = {
      {"signature", "MARLOCK96" + bytes.substr(9)},
      {"cut inside the cells", bytes.substr(0, bytes.size() - 100)},
      {"cut inside the counts", bytes.substr(0, 16)},
      {"too many sources", bytes.substr(0, 14) + testsupport::Bytes({0xD1, 0x07, 0, 0}) + bytes.substr(18)},
      {"negative receivers", bytes.substr(0, 18) + testsupport::Bytes({0xFF, 0xFF, 0xFF, 0xFF}) + bytes.substr(22)},
  };
  // The cases share one group that already holds a good table, so a failed read must return 0
  // without disturbing it, even when the damage appears only after many cells.
  for (const Case& c : cases) {
    EXPECT_EQ(ReadInto(g, c.content), 0) << c.what;
    EXPECT_EQ(g.n_souurce, kShots) << c.what;
    Buffers a(256, 256);
    EXPECT_EQ(g.GetShotGather(a.rows.data(), a.headers.data(), 2), kChannels) << c.what;
  }
  // A cell claiming more samples than a row holds.
  std::string longCell = bytes;
  // The cell records follow the header and both position lists, so the first begins at byte 22 +
  // 40 + 168 = 230.
  const std::size_t firstCell = 22 + 4 * 10 + 4 * 42;
  longCell[firstCell + 28] = '\xFF';
  longCell[firstCell + 29] = '\xFF';
  longCell[firstCell + 36] = 1;  // bPrimary of the first (empty) cell
  EXPECT_EQ(ReadInto(g, longCell), 0);
  // The message names the refused cell by its row and column.
  EXPECT_TRUE(MessageShown("(0, 0)"));
}

TEST_F(LineDocument, SavingWithoutLoadedTracesLeavesTheFileAsItWas) {
  // Saving must refuse before it touches the existing file, which is why the bytes are compared
  // afterwards.
  g_FileList.bTracesLoaded = 0;
  EXPECT_FALSE(SaveTraceTableDocument(File("line.m95")));
  EXPECT_EQ(testsupport::ReadFileBytes(File("line.m95")), bytes);
}

TEST_F(LineDocument, OpeningTheDocumentShowsTheFirstShotAndBrowsesTheTable) {
  // Emptying the global group first ensures that what appears below was read from the document.
  ResetGroup(g_FileList);
  platform::CFile f;
  ASSERT_TRUE(f.Open(File("line.m95"), platform::CFile::modeRead));
  Buffers a(256, 256);
  EXPECT_EQ(OpenTraceTableDocument(f, a.rows.data(), a.headers.data(), 256), kChannels);
  EXPECT_EQ(g_FileList.bTracesLoaded, 1);
  EXPECT_EQ(g_FileList.bGroupBrowsing, 1);
  // The fifth index of shot 0 carries mark 5, which shows that the samples reached the caller's
  // rows along with the count.
  EXPECT_FLOAT_EQ(a.data[5][0], Mark(0, 5));
}

}  // namespace filelist_test
