// The values a file gives, at the edges of what the program takes, opened
// as the user opens the file: one table per reader of a value just inside
// and just outside its range, NaN, infinity, -0, a denormal, a huge value
// and the value missing. Each file is either kept exactly (the value as the
// file holds it) or refused with a message that names the value, the traces
// in memory and both undo levels as they were.
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "support/store_state.h"
#include "test_eight_header_env.h"
#include "test_seg2_support.h"
#include "test_segy_support.h"
#include "test_strong_motion_support.h"

namespace entry_values {

using exchtest::ExchangeViewTest;
using seg2test::StandardFile;

// What the table expects of one file: kept, or refused with these parts of
// the message.
struct Expect {
  bool kept = false;
  std::vector<std::string> message;
};

class EntryValuesTest : public ExchangeViewTest {
 protected:
  // A record in memory with two undo levels behind it: what a refusal must
  // leave as it was.
  void SetUp() override {
    ExchangeViewTest::SetUp();
    Load(5, 16, 1000.0f, [](int t, int k) { return static_cast<float>(t * 100 + k); });
    SaveUndoSnapshot();
    g_TraceStore.ppData[0][0] = 99.0f;
    SaveUndoSnapshot();
    g_TraceStore.ppData[0][0] = 77.0f;
  }
  // Opens the file through File > Open as new data. True when it was kept;
  // a refusal must leave memory as it was and name what it refuses.
  bool OpenChecked(const std::string& name, const std::string& bytes, const Expect& expect, const std::string& what) {
    testsupport::WriteFileBytes(File(name), bytes);
    const testsupport::StoreState before = testsupport::StoreState::Take();
    ui().messages.clear();
    ui().QueueDialog({174, {}, {{1119, 1}}, nullptr, platform::IDOK});  // as new data
    const bool kept = doc->OnOpenDocument(File(name));
    EXPECT_EQ(kept, expect.kept) << what << ": " << ui().LastMessage();
    for (const std::string& part : expect.message) EXPECT_TRUE(MessageShown(part)) << what << ": " << ui().LastMessage();
    if (!kept) {
      EXPECT_TRUE(testsupport::StoreState::Take() == before) << what;
      // The next case starts from the same memory.
    } else {
      EXPECT_EQ(ui().PendingDialogs(), 0u) << what;
    }
    return kept;
  }
  // The row whose first sample is `mark` (the sort may move it).
  int RowMarked(float mark) const {
    for (int i = 0; i < Count(); ++i)
      if (S(i, 0) == mark) return i;
    return -1;
  }
  void Restore() {
    // Back to the record the table starts from, for the next case.
    TearDown();
    SetUp();
  }
};

std::vector<unsigned char> Floats(const StandardFile& f, const std::vector<float>& v) {
  std::vector<unsigned char> b;
  for (float x : v) f.PutFloat(b, x);
  return b;
}

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kDenormal = 1.0e-42f;

}  // namespace entry_values

using entry_values::EntryValuesTest;
using entry_values::Expect;
using seg2test::StandardFile;

// SEG-2: the keyword values of a trace descriptor and the samples. The
// third of three traces carries the value; its samples start with the
// mark 7.
TEST_F(EntryValuesTest, Seg2KeywordsAndSamples) {
  using entry_values::Floats;
  using entry_values::SameBits;
  struct Case {
    std::vector<std::string> keywords;  // of the third trace (no SAMPLE_INTERVAL: missing)
    float sample;                       // its third sample
    Expect expect;
    // Kept: the interval (us), delay (us) and receiver (cm) the trace has.
    float interval = 0.0f, delay = 0.0f;
    int receiver = 0;
  };
  const auto interval = [](const std::string& v) { return "SAMPLE_INTERVAL " + v; };
  const std::string refusedInterval = " is not a number of seconds between 1e-12 and 1000.";
  const std::vector<Case> cases = {
      {{interval("1000"), "RECEIVER_LOCATION 30"}, 1.0f, {true, {}}, 1.0e9f, 0.0f, 3000},
      {{interval("1000.001")}, 1.0f, {false, {"Trace 3: SAMPLE_INTERVAL 1000.001" + refusedInterval}}},
      {{interval("1e-12"), "RECEIVER_LOCATION 30"}, 1.0f, {true, {}}, 1.0e-6f, 0.0f, 3000},
      {{interval("9e-13")}, 1.0f, {false, {"Trace 3: SAMPLE_INTERVAL 9e-13" + refusedInterval}}},
      {{interval("3e38")}, 1.0f, {false, {"SAMPLE_INTERVAL 3e38" + refusedInterval}}},
      {{interval("inf")}, 1.0f, {false, {"SAMPLE_INTERVAL inf" + refusedInterval}}},
      {{interval("nan")}, 1.0f, {false, {"SAMPLE_INTERVAL nan" + refusedInterval}}},
      {{interval("-0.001")}, 1.0f, {false, {"SAMPLE_INTERVAL -0.001" + refusedInterval}}},
      {{interval("-0")}, 1.0f, {false, {"SAMPLE_INTERVAL -0" + refusedInterval}}},
      {{interval("4e-320")}, 1.0f, {false, {"SAMPLE_INTERVAL 4e-320" + refusedInterval}}},
      // The whole value is the number: no hexadecimal (16 s), no second point
      // (1 s), no text after it, no second value.
      {{interval("0x10")}, 1.0f, {false, {"Trace 3: SAMPLE_INTERVAL 0x10" + refusedInterval}}},
      {{interval("1.0.0")}, 1.0f, {false, {"Trace 3: SAMPLE_INTERVAL 1.0.0" + refusedInterval}}},
      {{interval("0.001s")}, 1.0f, {false, {"Trace 3: SAMPLE_INTERVAL 0.001s" + refusedInterval}}},
      {{interval("0.001 0.002")}, 1.0f, {false, {"Trace 3: SAMPLE_INTERVAL 0.001 0.002" + refusedInterval}}},
      {{interval("0.001"), "DELAY 1,5"}, 1.0f, {false, {"Trace 3: DELAY 1,5 is not"}}},
      {{interval("0.001"), "FIXED_GAIN 0x18 DB"}, 1.0f, {false, {"Trace 3: FIXED_GAIN 0x18 DB is not a whole number"}}},
      // A location may give x, y and z: x is taken.
      {{interval("0.001"), "RECEIVER_LOCATION 30 4 5"}, 1.0f, {true, {}}, 1000.0f, 0.0f, 3000},
      {{interval("0.001"), "RECEIVER_LOCATION 30 4 x"}, 1.0f, {false, {"Trace 3: RECEIVER_LOCATION 30 4 x is not"}}},
      {{}, 1.0f, {false, {"Trace 3 gives no SAMPLE_INTERVAL (a number of seconds between 1e-12 and 1000)."}}},
      {{interval("0.001"), "DELAY 1e6", "RECEIVER_LOCATION 30"}, 1.0f, {true, {}}, 1000.0f, 1.0e12f, 3000},
      {{interval("0.001"), "DELAY -0", "RECEIVER_LOCATION 30"}, 1.0f, {true, {}}, 1000.0f, 0.0f, 3000},
      {{interval("0.001"), "DELAY 1.001e6"}, 1.0f,
       {false, {"Trace 3: DELAY 1.001e6 is not a number of seconds between -1e+06 and 1e+06."}}},
      {{interval("0.001"), "DELAY 1e9"}, 1.0f, {false, {"DELAY 1e9 is not a number of seconds"}}},
      {{interval("0.001"), "DELAY 3e38"}, 1.0f, {false, {"DELAY 3e38 is not a number of seconds"}}},
      {{interval("0.001"), "DELAY nan"}, 1.0f, {false, {"Trace 3: DELAY nan is not"}}},
      {{interval("0.001"), "DELAY -inf"}, 1.0f, {false, {"Trace 3: DELAY -inf is not"}}},
      {{interval("0.001"), "RECEIVER_LOCATION 2e7"}, 1.0f, {true, {}}, 1000.0f, 0.0f, 2000000000},
      {{interval("0.001"), "RECEIVER_LOCATION -0"}, 1.0f, {true, {}}, 1000.0f, 0.0f, 0},
      {{interval("0.001"), "RECEIVER_LOCATION 1e-310"}, 1.0f, {true, {}}, 1000.0f, 0.0f, 0},
      {{interval("0.001"), "RECEIVER_LOCATION 2.0001e7"}, 1.0f,
       {false, {"Trace 3: RECEIVER_LOCATION 2.0001e7 is not a number of metres between -2e+07 and 2e+07."}}},
      {{interval("0.001"), "RECEIVER_LOCATION nan"}, 1.0f, {false, {"Trace 3: RECEIVER_LOCATION nan is not"}}},
      {{interval("0.001"), "RECEIVER_LOCATION inf"}, 1.0f, {false, {"Trace 3: RECEIVER_LOCATION inf is not"}}},
      {{interval("0.001"), "SOURCE_LOCATION nan"}, 1.0f, {false, {"Trace 3: SOURCE_LOCATION nan is not"}}},
      {{interval("0.001"), "SOURCE_LOCATION -1e39"}, 1.0f, {false, {"Trace 3: SOURCE_LOCATION -1e39 is not"}}},
      {{interval("0.001"), "RECEIVER_LOCATION 30"}, entry_values::kDenormal, {true, {}}, 1000.0f, 0.0f, 3000},
      {{interval("0.001"), "RECEIVER_LOCATION 30"}, -0.0f, {true, {}}, 1000.0f, 0.0f, 3000},
      {{interval("0.001"), "RECEIVER_LOCATION 30"}, 3.0e38f, {true, {}}, 1000.0f, 0.0f, 3000},
      {{interval("0.001")}, entry_values::kNaN, {false, {"Trace 3: sample 3 is nan, not a finite number."}}},
      {{interval("0.001")}, -entry_values::kInf, {false, {"Trace 3: sample 3 is -inf, not a finite number."}}},
  };
  for (const Case& c : cases) {
    const std::string what = c.keywords.empty() ? "no keyword" : c.keywords.back();
    StandardFile f;
    for (int t = 0; t < 3; ++t) {
      auto& trace = f.AddTrace();
      if (t < 2) {
        trace.strings = {"SAMPLE_INTERVAL 0.001", "RECEIVER_LOCATION " + std::to_string(10 * (t + 1))};
      } else {
        trace.strings = c.keywords;
        trace.intervalGiven = false;
      }
      trace.samples = 4;
      trace.data = Floats(f, {7.0f + static_cast<float>(t), 0.5f, t == 2 ? c.sample : 2.0f, -1.0f});
    }
    const std::vector<unsigned char> bytes = f.Bytes();
    if (!OpenChecked("values.sg2", std::string(bytes.begin(), bytes.end()), c.expect, what)) continue;
    const int row = RowMarked(9.0f);
    ASSERT_GE(row, 0) << what;
    EXPECT_EQ(H(row).f_sampling, c.interval) << what;
    EXPECT_EQ(H(row).f_delay, c.delay) << what;
    EXPECT_EQ(H(row).i_receiver, c.receiver) << what;
    EXPECT_TRUE(SameBits(S(row, 2), c.sample)) << what;
    Restore();
  }
}

// K-NET and the short text form of strong-motion records: every data word
// is a number of its form, and the file holds every sample its header
// states. The K-NET file states 200 samples (100 Hz for 2 s); its word on
// line 18 is the one in question.
TEST_F(EntryValuesTest, StrongMotionTextWords) {
  smtest::KNetFile knet;
  const std::string text = knet.Text();
  std::size_t dataStart = 0;
  for (int line = 0; line < 17; ++line) dataStart = text.find('\n', dataStart) + 1;
  const std::string header = text.substr(0, dataStart);
  const std::string firstLineRest = "       1       2       3       4       5       6       7\n";
  std::string otherLines;  // lines 19 to 42: the other 192 samples
  for (int i = 8; i < 200; ++i) otherLines += platform::Format("%8d", i % 5) + (i % 8 == 7 ? "\n" : "");
  const auto knetWith = [&](const std::string& word) { return header + word + firstLineRest + otherLines; };
  struct Case {
    const char* what;
    std::string bytes;
    Expect expect;
  };
  const std::string notCount = "\" is not a whole count.";
  const std::vector<Case> cases = {
      {"largest count", knetWith("2147483647"), {true, {}}},
      {"count -0", knetWith("-0"), {true, {}}},
      {"count beyond 32 bits", knetWith("2147483648"), {false, {"Line 18 of station.NS: \"2147483648" + notCount}}},
      {"huge count", knetWith("99999999999"), {false, {"Line 18 of station.NS: \"99999999999" + notCount}}},
      {"letter", knetWith("x1"), {false, {"Line 18 of station.NS: \"x1" + notCount}}},
      {"nan", knetWith("nan"), {false, {"Line 18 of station.NS: \"nan" + notCount}}},
      {"inf", knetWith("inf"), {false, {"Line 18 of station.NS: \"inf" + notCount}}},
      {"exponent", knetWith("1e39"), {false, {"Line 18 of station.NS: \"1e39" + notCount}}},
      {"fraction", knetWith("1.5"), {false, {"Line 18 of station.NS: \"1.5" + notCount}}},
      {"cut short", knetWith("1").substr(0, dataStart + 58 + 65),
       {false, {"station.NS", "the file ends at line 19 with 16 of its 200 samples"}}},
      {"header alone", header, {false, {"the file ends at line 17 with 0 of its 200 samples"}}},
  };
  for (const Case& c : cases) {
    if (OpenChecked("station.NS", c.bytes, c.expect, c.what)) {
      EXPECT_EQ(Count(), 1) << c.what;
      EXPECT_EQ(H(0).i_samples, 200) << c.what;
      Restore();
    }
  }
  // The short form: values as numbers a float holds.
  struct Short {
    const char* word;
    Expect expect;
  };
  const std::vector<Short> shorts = {
      {"1e-42", {true, {}}},
      {"-0", {true, {}}},
      {"3.4e38", {true, {}}},
      {"3.5e38", {false, {"Line 2 of short.NS: \"3.5e38\" is not a number."}}},
      {"nan", {false, {"Line 2 of short.NS: \"nan\" is not a number."}}},
      {"-inf", {false, {"Line 2 of short.NS: \"-inf\" is not a number."}}},
      {"x1", {false, {"Line 2 of short.NS: \"x1\" is not a number."}}},
  };
  for (const Short& c : shorts) {
    const std::string bytes = std::string("NDATA=    3 dT= 0.010\n") + c.word + " 0.5\n-0.25\n";
    if (OpenChecked("short.NS", bytes, c.expect, c.word)) {
      EXPECT_EQ(H(0).i_samples, 3) << c.word;
      EXPECT_EQ(H(0).f_sampling, 10000.0f) << c.word;
      Restore();
    }
  }
}

// SEG-Y through the document's open: the samples of every format as the
// file holds them, within a float, the interval and the sample count of
// the headers. The file's second trace carries the value, as its third
// sample (of four).
TEST_F(EntryValuesTest, SegySamplesAndCounts) {
  using entry_values::SameBits;
  using segytest::Put;
  using segytest::SegyBytes;
  using segytest::SegySpec;
  struct Case {
    const char* what;
    int code;          // 5 IEEE float, 6 double, 1 IBM float
    std::uint64_t word;  // the sample's bits (of its format)
    Expect expect;
    float kept = 0.0f;  // the sample as kept
    int interval = 1000, samples = 4;
  };
  const auto bits = [](float v) {
    std::uint32_t w;
    std::memcpy(&w, &v, 4);
    return std::uint64_t(w);
  };
  const auto doubleBits = [](double v) {
    std::uint64_t w;
    std::memcpy(&w, &v, 8);
    return w;
  };
  const std::vector<Case> cases = {
      {"-0", 5, bits(-0.0f), {true, {}}, -0.0f},
      {"denormal", 5, bits(entry_values::kDenormal), {true, {}}, entry_values::kDenormal},
      {"largest float", 5, bits(3.4e38f), {true, {}}, 3.4e38f},
      {"nan", 5, bits(entry_values::kNaN), {false, {"Trace 2: sample 3 is nan, not a finite number."}}},
      {"inf", 5, bits(entry_values::kInf), {false, {"Trace 2: sample 3 is inf, not a finite number."}}},
      {"-inf", 5, bits(-entry_values::kInf), {false, {"Trace 2: sample 3 is -inf, not a finite number."}}},
      {"double within a float", 6, doubleBits(-2.5e-40), {true, {}}, -2.5e-40f},
      {"double beyond a float", 6, doubleBits(1e39), {false, {"Trace 2: sample 3 is inf, not a finite number."}}},
      {"IBM beyond a float", 1, 0xFF100000u, {false, {"Trace 2: sample 3 is -inf, not a finite number."}}},
      {"longest interval", 5, bits(1.0f), {true, {}}, 1.0f, 65535},
      {"no interval", 5, bits(1.0f), {false, {"the sampling interval is 0 microseconds"}}, 0.0f, 0},
      {"no sample count", 5, bits(1.0f), {false, {"give no number of samples per trace"}}, 0.0f, 1000, 0},
  };
  for (const Case& c : cases) {
    SegySpec spec;
    spec.code = c.code;
    spec.interval = c.interval;
    spec.samples = c.samples;
    std::string bytes = SegyBytes(spec);
    const int size = c.code == 6 ? 8 : 4;
    if (c.samples > 0) Put(bytes, 3600 + (240 + size * 4) + 240 + size * 2, c.word, size, false);
    // The questions of the format (IBM: keep the code), the three notes, no
    // gather files: asked of a file whose headers describe its traces.
    if (c.samples > 0) {
      if (c.code == 5) ui().QueueAnswer(platform::IDYES);
      if (c.code == 1) ui().QueueAnswer(platform::IDNO);
      for (int a : {platform::IDOK, platform::IDOK, platform::IDOK, platform::IDNO}) ui().QueueAnswer(a);
    }
    const bool kept = OpenChecked("values.sgy", bytes, c.expect, c.what);
    EXPECT_FALSE(MessageShown("8 header")) << c.what;
    EXPECT_EQ(ui().PendingAnswers(), 0u) << c.what;
    if (!kept) continue;
    ASSERT_EQ(Count(), 3) << c.what;
    EXPECT_TRUE(SameBits(S(1, 2), c.kept)) << c.what << ": " << S(1, 2);
    EXPECT_EQ(H(1).f_sampling, static_cast<float>(c.interval)) << c.what;
    Restore();
  }
}
