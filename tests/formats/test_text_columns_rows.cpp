// The text-columns table read with its rows parsed on several threads gives
// what a plain number-by-number reading of the stream gives (values, the
// samples left alone, times, messages, refusals), for tables regular and
// not: blank lines, CRLF, commas, a row broken over two lines, a truncated
// last row, more rows than announced and a store too small. A word that is
// no number, or an extra number on a line, refuses the table naming its
// line.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/parallel/parallel_for.h"
#include "formats/text/text_columns_rows.h"
#include "formats/text/text_formats_scan.h"
#include "platform/number_scanner.h"
#include "platform/text.h"
#include "platform/files/file.h"
#include "test_eight_header_env.h"
#include "support/user_report.h"

using namespace exchtest;

namespace {

constexpr int kTraces = 4;
constexpr int kRows = 24000;  // about 1.5 MB of text: several pieces

// A table as the program writes it: " time  v1  v2 ... \n".
std::string Table(int traces, int declaredRows, int rows, const char* separator = " ") {
  std::string t = std::to_string(traces) + separator + std::to_string(declaredRows) + "\n";
  char buffer[64];
  for (int i = 0; i < rows; ++i) {
    std::snprintf(buffer, sizeof buffer, " %e ", i * 0.001);
    t += buffer;
    for (int j = 0; j < traces; ++j) {
      std::snprintf(buffer, sizeof buffer, "%s%e ", separator, 1000.0 * std::sin(0.01 * i + j));
      t += buffer;
    }
    t += "\n";
  }
  return t;
}

// The line of row i starts here.
std::size_t RowLine(const std::string& t, int i) {
  std::size_t at = t.find('\n');
  for (int k = 0; k < i; ++k) at = t.find('\n', at + 1);
  return at + 1;
}

struct Result {
  int count = 0;
  std::vector<std::vector<float>> data;
  std::vector<int> samples;
  float samplingMs = 0.0f;
  std::vector<std::string> messages;
};

class ColumnRowsTest : public StoreTest {
 protected:
  Result Read(const std::string& text, int threads, int traces, int samples) {
    Capacity(traces, samples);
    ui().messages.clear();
    testsupport::WriteFileBytes(File("t.txt"), text);
    CSeg2File f;
    Result r;
    r.count = f.ReadTextColumns(File("t.txt"), rows.data(), headers.data(), 0, 1, UserReport(), threads);
    r.data = data;
    for (const CHeader& h : headers) r.samples.push_back(h.i_samples);
    r.samplingMs = parameter.f_sampling_ms;
    for (const auto& m : ui().messages) r.messages.push_back(m.text);
    return r;
  }

  // What reading the table as one stream of numbers stores.
  std::vector<std::vector<float>> Plain(const std::string& text, int traces, int samples) {
    std::vector<std::vector<float>> d(traces, std::vector<float>(samples, kMark));
    platform::CNumberScanner scan(text);
    scan.SetCommaSeparators(true);
    int n = 0, s = 0;
    double time;
    float v;
    if (!scan.Int(n) || !scan.Int(s)) return d;
    const int kept = std::min(n, traces), keptSamples = std::min(s, samples);
    for (int i = 0; i < s; ++i) {
      if (!scan.Double(time)) break;
      int j = 0;
      if (i < keptSamples) {
        for (; j < kept && scan.Float(v); ++j) d[j][i] = v;
        if (j < kept) break;
      }
      for (; j < n && scan.Float(v); ++j) {
      }
      if (j < n) break;
    }
    return d;
  }

  void ExpectSameEveryWay(const std::string& text, int traces = 8, int samples = 30000) {
    const Result one = Read(text, 1, traces, samples);
    const std::vector<std::vector<float>> plain = Plain(text, traces, samples);
    EXPECT_TRUE(one.data == plain) << "one thread differs from the plain reading";
    for (int threads : {2, 4, 0}) {
      const Result many = Read(text, threads, traces, samples);
      EXPECT_EQ(many.count, one.count) << threads;
      EXPECT_TRUE(many.data == one.data) << threads;
      EXPECT_EQ(many.samples, one.samples) << threads;
      EXPECT_EQ(many.samplingMs, one.samplingMs) << threads;
      EXPECT_EQ(many.messages, one.messages) << threads;
    }
  }
};

TEST_F(ColumnRowsTest, WrittenTableReadsTheSameOnAnyNumberOfThreads) {
  const std::string t = Table(kTraces, kRows, kRows);
  ExpectSameEveryWay(t);
  const Result r = Read(t, 0, 8, 30000);
  EXPECT_EQ(r.count, kTraces);
  EXPECT_EQ(r.samples[0], kRows);
  EXPECT_FLOAT_EQ(r.samplingMs, 1.0f);
}

TEST_F(ColumnRowsTest, CommasBlankLinesAndCrlfReadAsTheStreamDoes) {
  std::string t = Table(kTraces, kRows, kRows, ", ");
  for (int i : {17000, 9000, 5}) t.insert(RowLine(t, i), i == 9000 ? "\r\n  \n" : "\n");
  for (std::size_t at = t.find('\n'); at != std::string::npos && at < t.size() / 2; at = t.find('\n', at + 40000)) {
    t.insert(at, "\r");
    at += 1;
  }
  ExpectSameEveryWay(t);
  EXPECT_EQ(Read(t, 0, 8, 30000).samples[0], kRows);
}

TEST_F(ColumnRowsTest, IrregularTablesReadAsTheStreamDoes) {
  const std::string base = Table(kTraces, kRows, kRows);
  struct Case {
    const char* name;
    std::string text;
  };
  std::vector<Case> cases;
  {
    std::string t = base;  // one row broken over two lines
    const std::size_t at = RowLine(t, 15000);
    t[t.find(' ', t.find_first_not_of(' ', at) + 1)] = '\n';
    cases.push_back({"broken row", t});
  }
  cases.push_back({"truncated", base.substr(0, RowLine(base, 20000) + 30)});
  cases.push_back({"fewer rows announced", Table(kTraces, 10001, kRows)});
  cases.push_back({"more rows announced", Table(kTraces, kRows + 500, kRows)});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectSameEveryWay(c.text);
  }
  // A table that ends before the rows it announces says how far it went.
  const Result cut = Read(Table(kTraces, kRows + 500, kRows), 0, 8, 30000);
  ASSERT_FALSE(cut.messages.empty());
  EXPECT_NE(cut.messages.back().find(platform::Format("ends after %d of the %d rows", kRows, kRows + 500)),
            std::string::npos)
      << cut.messages.back();
}

// A word that is no number, or a number more on a line than its row holds,
// would shift every value after it: the table is refused, naming the line,
// on any number of threads (the open reads into a set of its own, so the
// traces in memory stay as they were).
TEST_F(ColumnRowsTest, AWordOrAnExtraNumberRefusesTheTableNamingItsLine) {
  const std::string base = Table(kTraces, kRows, kRows);
  std::string word = base;
  word.insert(RowLine(word, 12000) + 3, "x");
  std::string extra = base;
  extra.insert(RowLine(extra, 8000) - 1, " 7.5");
  // Row i stands on line i + 2.
  for (const auto& [text, line] : {std::pair{word, 12002}, std::pair{extra, 8001}})
    for (int threads : {1, 4, 0}) {
      const Result r = Read(text, threads, 8, 30000);
      EXPECT_EQ(r.count, 0) << threads;
      ASSERT_FALSE(r.messages.empty());
      EXPECT_NE(r.messages.back().find(platform::Format("Line %d of t.txt: ", line)), std::string::npos)
          << r.messages.back();
    }
}

TEST_F(ColumnRowsTest, SmallStoreKeepsWhatFitsTheSameWay) {
  const std::string t = Table(kTraces, kRows, kRows);
  ExpectSameEveryWay(t, 3, 7000);
  const Result r = Read(t, 0, 3, 7000);
  EXPECT_EQ(r.count, 3);
  EXPECT_EQ(r.samples[0], 7000);
  EXPECT_EQ(r.messages.size(), 2u);
}

TEST_F(ColumnRowsTest, RefusedTableLeavesTheStoreAsItWas) {
  for (int threads : {1, 0}) {
    EXPECT_TRUE(Read("4 100\n0.0 1 2 3\n" + std::string(800000, ' '), threads, 8, 200).count == 0);
    EXPECT_TRUE(Untouched());
  }
}

}  // namespace
