// The filter and correlation batches over chosen files: a folder of 20
// files of mixed formats with one damaged file, the outputs of one run
// against runs file by file, the filters' effect, the correlations against
// their sums, Cancel after the current file.
#include <cmath>
#include <cstdint>
#include <map>

#include "batch/frame/batch_processing.h"
#include "core/settings_section.h"
#include "batch_fixture.h"
#include "processing/filters/bandpass_settings.h"
#include "processing/gain/agc.h"

using batchtest::BatchTest;
using batchtest::MakeRecord;
using batchtest::ReadRecord;
using batchtest::Record;
using batchtest::WriteRecord;

namespace {

constexpr double kPi = 3.141592653589793;

// Queued answers stand in for the user: each helper hands the test Ui one dialog response, and the
// batch call that follows consumes it, so a test must queue the files and the answers before it
// starts the batch.
class BatchFilterTest : public BatchTest {
 protected:
  void SetUp() override {
    BatchTest::SetUp();
    // The batch leaves the dialog's cut-offs in this global, as the check of fHighCut below shows,
    // so each test starts from the defaults and not from the values of the test before it.
    g_BandPassSettings = CBandPassSettings{};
  }
  void AnswerBandPass(float low, float high) {
    platform::DialogResponse r;
    r.templateId = 151;
    r.texts = {{1006, platform::Format("%g", low)}, {1008, platform::Format("%g", high)}};
    ui().QueueDialog(r);
  }
  // Answers the pilot prompt. If proposed is given, it receives the number the dialog offered,
  // read before the answer overwrites it. The action keeps the bare pointer and runs only when the
  // dialog opens, so the variable must live until the batch call returns.
  void AnswerPilot(int pilot, int* proposed = nullptr) {
    platform::DialogResponse r;
    r.templateId = 296;
    r.action = [proposed, pilot](platform::CDialog& d) {
      if (proposed) *proposed = std::atoi(d.GetDlgItemText(1326).c_str());
      d.SetDlgItemText(1326, std::to_string(pilot));
    };
    ui().QueueDialog(r);
  }
  // The mixed folder: SEG-2, 8-header and .org files of different trace
  // counts, lengths and intervals, and one damaged SEG-2 file.
  std::vector<std::string> WriteMixedFolder(const std::string& folder) {
    std::vector<std::string> paths;
    const float intervals[3] = {250.0f, 500.0f, 1000.0f};
    // Format and interval both follow k % 3, so SEG-2 comes at 250, 8-header at 500 and .org at
    // 1000 microseconds. The 19 trace counts all differ (k = 0 gives 1, k = 1 gives 6, k = 5 gives
    // 2), and lengths grow from 300 to 3360 samples, so state kept from the previous file would
    // change the next output.
    for (int k = 0; k < 19; ++k) {
      const char* ext = k % 3 == 0 ? "sg2" : (k % 3 == 1 ? "8hd" : "ORG");
      const int traces = 1 + (k * 5) % 24;
      const int samples = 300 + 170 * k;
      const float dt = intervals[k % 3];
      // Trace t carries 20 + 3t Hz at amplitude 100, which is at most 86 Hz for the 23 traces of
      // the largest file, plus 400 Hz at amplitude 40. A band of 10 to 100 Hz therefore separates
      // the two parts in every trace, and 400 Hz is still below the 500 Hz limit of the 1000
      // microsecond files.
      Record r = MakeRecord(traces, samples, dt, [k, dt](int t, int j) {
        const double s = j * dt / 1e6;
        return static_cast<float>(100.0 * std::sin(2 * kPi * (20 + 3 * t) * s) + 40.0 * std::sin(2 * kPi * 400 * s + k));
      });
      const std::string path = platform::Format("%s/f%02d.%s", folder.c_str(), k, ext);
      EXPECT_TRUE(WriteRecord(path, r)) << path;
      paths.push_back(path);
    }
    const std::string broken = folder + "/f19.sg2";
    // The two opening bytes are those of a SEG-2 file, the sixty after them are only filler, so
    // the type is recognised but the reading fails.
    testsupport::WriteFileBytes(broken, std::string("\x55\x3a") + std::string(60, '\x01'));
    // The damaged file goes in eighth place, not last, so good files follow it and the test sees
    // whether the run carries on after a failure.
    paths.insert(paths.begin() + 7, broken);
    return paths;
  }
  std::map<std::string, std::string> Outputs(const std::string& folder, const std::string& prefix) {
    std::map<std::string, std::string> bytes;
    // rfind with position 0 matches only at the start of a name. The result maps names to whole
    // contents, so one comparison of two maps covers missing, extra and differing files.
    for (const std::string& name : batchtest::FolderNames(folder))
      if (name.rfind(prefix, 0) == 0) bytes[name] = testsupport::ReadFileBytes(folder + "/" + name);
    return bytes;
  }
  // The largest |sample| of samples [from, to) of a trace.
  static float Peak(const std::vector<float>& row, int from, int to) {
    float p = 0.0f;
    for (int j = from; j < to; ++j) p = std::max(p, std::fabs(row[static_cast<std::size_t>(j)]));
    return p;
  }
};

}  // namespace

// Runs all twenty files in one batch, keeps the output bytes, deletes the outputs and repeats the
// work with one batch per file. Equal bytes mean that no file's result depends on the files
// processed before it.
TEST_F(BatchFilterTest, BandPassOverAMixedFolderEqualsTheFilesOneByOne) {
  const std::string folder = File("mixed");
  const std::vector<std::string> paths = WriteMixedFolder(folder);
  ui().QueueFiles(paths);
  AnswerBandPass(10.0f, 100.0f);
  CBatchProcessing().BatchBandPassFiles(16, 1024, nullptr);
  const auto together = Outputs(folder, "BPF_");
  EXPECT_EQ(together.size(), 19u);
  EXPECT_EQ(together.count("BPF_f19.8hd"), 0u) << "the damaged file is not written";
  EXPECT_TRUE(MessageShown("BPF has been finished !"));
  EXPECT_TRUE(MessageShown("f19.sg2: could not be read"));
  // The value typed in the dialog stays in the global settings after the run.
  EXPECT_FLOAT_EQ(g_BandPassSettings.fHighCut, 100.0f);
  // Outputs of the first run must go before the second: they would occupy the names the second run
  // needs, and any left behind would be compared with themselves.
  for (const auto& [name, bytes] : together) std::filesystem::remove(folder + "/" + name);
  // The damaged file gets its own run too. It writes nothing there either, so the two maps still
  // hold the same 19 names.
  for (const std::string& path : paths) {
    ui().QueueFiles({path});
    AnswerBandPass(10.0f, 100.0f);
    CBatchProcessing().BatchBandPassFiles(16, 1024, nullptr);
  }
  EXPECT_EQ(Outputs(folder, "BPF_"), together);
  // The filter: 20-90 Hz pass, 400 Hz goes.
  const Record in = ReadRecord(folder + "/f03.sg2");
  const Record out = ReadRecord(folder + "/BPF_f03.8hd");
  ASSERT_EQ(out.Count(), in.Count());
  const int n = in.headers[0].i_samples;
  ASSERT_EQ(out.headers[0].i_samples, n);
  // Only the middle half is measured, away from the filter's effects at the ends. f03 has 810
  // samples at 0.25 ms, so samples 202 to 606 span about 101 ms, two periods of the 20 Hz wave.
  // With the 400 Hz part still present the peak would come near 140 and miss the 95 to 105
  // allowed.
  const float pass = Peak(out.rows[0], n / 4, 3 * n / 4);
  EXPECT_NEAR(pass, 100.0f, 5.0f);
}

TEST_F(BatchFilterTest, BandPassWithoutPassBandWritesNothing) {
  WriteRecord(File("s.sg2"), MakeRecord(2, 100, 1000.0f, [](int, int j) { return static_cast<float>(j); }));
  ui().QueueFiles({File("s.sg2")});
  AnswerBandPass(100.0f, 200.0f);  // 0.6 x 200 < 1.4 x 100
  CBatchProcessing().BatchBandPassFiles(0, 0, nullptr);
  EXPECT_TRUE(MessageShown("Wrong filter parameters !"));
  // The closing message comes even when the parameters are refused, so it does not prove that a
  // file was written; the missing output below is what shows the refusal.
  EXPECT_TRUE(MessageShown("BPF has been finished !"));
  EXPECT_FALSE(platform::FileExists(File("BPF_s.8hd")));
}

TEST_F(BatchFilterTest, PilotCorrelationPeaksAtTheDelayAndEqualsTheCircularSum) {
  const int n = 200;
  // A sine under a bell-shaped envelope centred on sample 60. It has almost died out at sample 0
  // (factor exp(-7.2)), and with the longest delay, 30 samples, it still ends well inside the 200
  // samples, so no delayed copy is cut off.
  auto pilot = [](int j) { return static_cast<float>(std::sin(0.3 * j) * std::exp(-0.002 * (j - 60) * (j - 60))); };
  // Trace k repeats the pilot delayed by 10 k samples.
  const Record r = MakeRecord(4, n, 1000.0f, [&](int t, int j) { return j - 10 * t >= 0 ? pilot(j - 10 * t) : 0.0f; });
  WriteRecord(File("shot.sg2"), r);
  WriteRecord(File("short.sg2"), MakeRecord(2, n, 1000.0f, [](int, int j) { return static_cast<float>(j % 7); }));
  ui().QueueFiles({File("shot.sg2"), File("short.sg2")});
  AnswerPilot(0);
  // The result is the trace count of the last file, 2, not the 4 of the first file or the sum of
  // both.
  EXPECT_EQ(CBatchProcessing().BatchCrossCorrelateWithPilot(0, 0, nullptr), 2) << "the last file's traces";
  const Record out = ReadRecord(File("CC_shot.sg2"));
  ASSERT_EQ(out.Count(), 4);
  // 200 samples are extended with zeros to the next power of two. That is shorter than 2 x 200 -
  // 1, so the correlation still wraps: from lag 57 on, b + m can reach 256 while b is inside the
  // pilot.
  const int N = 256;
  for (int t = 0; t < 4; ++t) {
    int peak = 0;
    // The largest absolute value marks the delay, and the strict comparison keeps the earliest lag
    // on a tie. Trace 3 must peak at lag 30.
    for (int m = 0; m < n; ++m)
      if (std::fabs(out.rows[t][m]) > std::fabs(out.rows[t][peak])) peak = m;
    EXPECT_EQ(peak, 10 * t) << t;
    for (int m : {0, 7, 33, 199}) {
      double sum = 0.0;
      for (int b = 0; b < N; ++b) {
        const int i = (b + m) % N;
        // The trace is read m samples after the pilot, so a trace that arrives later peaks at a
        // positive lag. At m = 199, b = 57 gives index 256 % 256 = 0, the wrapped part. Both
        // factors count as zero from sample n on.
        sum += (i < n ? r.rows[t][i] : 0.0) * (b < n ? r.rows[0][b] : 0.0);
      }
      // The batch's result is scaled by 1 / N, with the extended length 256 and not the 200
      // samples of the trace.
      EXPECT_NEAR(out.rows[t][m], sum / N, 1e-6) << t << " " << m;
    }
  }
  EXPECT_TRUE(MessageShown("Cross-correlation has been finished !"));
  // Starts at -1 so that the stored 0 can be told from a setting that was not written.
  int stored = -1;
  CSettingsSection().GetInt("PilotTraceOfCrossCorrelationBatch", stored);
  EXPECT_EQ(stored, 0);
}

// The prompt counts channels from 0: a trace selected in memory proposes its
// own channel, also on a spread laid out the other way round (channel 8 at
// the first receiver); a file without the pilot's channel is passed over.
TEST_F(BatchFilterTest, PilotBeyondTheChannelsPassesTheFileOverAndProposesTheSelectedTracesChannel) {
  // Twelve channels are numbered 0 to 11 in the prompt, which makes 12 the first number without a
  // channel.
  WriteRecord(File("twelve.sg2"), MakeRecord(12, 64, 1000.0f, [](int t, int j) { return static_cast<float>(t + j); }));
  parameter.i_number_of_traces = 8;
  // Headers count channels from 1 and run backwards here: trace 5 has channel 8 - 5 = 3, which the
  // prompt, counting from 0, must show as 2. A proposal taken from the trace index would show 5.
  for (int i = 0; i < 8; ++i) g_TraceStore.pHeaders[i].i_channel = 8 - i;
  parameter.pi_selected[5] = 1;
  ui().QueueFiles({File("twelve.sg2")});
  int proposed = -1;
  AnswerPilot(12, &proposed);
  EXPECT_EQ(CBatchProcessing().BatchCrossCorrelateWithPilot(0, 0, nullptr), 0);
  EXPECT_EQ(proposed, 2) << "trace 5 records channel 3";
  EXPECT_FALSE(platform::FileExists(File("CC_twelve.sg2")));
  // With no file correlated there is no closing message, only the line that names the file and the
  // absent channel.
  EXPECT_FALSE(MessageShown("Cross-correlation has been finished !"));
  EXPECT_TRUE(MessageShown("twelve.sg2: it has no channel 12"));
  // parameter is a global, so the selection is taken back before other tests run.
  parameter.pi_selected[5] = 0;
}

TEST_F(BatchFilterTest, AutoCorrelationIsTheCircularSumOfEachTrace) {
  // 8 samples: a power of two, correlated circularly with no zero extension;
  // 5 samples: zero-extended to 8.
  Record r = MakeRecord(2, 8, 1000.0f, [](int t, int j) { return static_cast<float>((j * 7 + t * 3) % 5) - 2.0f; });
  // Only the header is shortened; the row keeps 8 values, and the sum below has to treat the last
  // three as zeros.
  r.headers[1].i_samples = 5;
  WriteRecord(File("Shot.dat"), r);
  ui().QueueFiles({File("Shot.dat")});
  CBatchProcessing().BatchAutoCorrelateFiles(0, 0, nullptr);
  const Record out = ReadRecord(File("Shot_AC.sg2"));
  ASSERT_EQ(out.Count(), 2);
  for (int t = 0; t < 2; ++t) {
    const int n = r.headers[t].i_samples;
    // The output keeps the trace's own length: the zero-extended trace comes back with 5 samples,
    // not 8.
    ASSERT_EQ(out.headers[t].i_samples, n);
    for (int m = 0; m < n; ++m) {
      double sum = 0.0;
      // For trace 0 the samples are -2, 0, 2, -1, 1, -2, 0, 2, so lag 0 sums to 18 and the output
      // is 18 / 8 = 2.25. Trace 1 has 1, -2, 0, 2, -1 and then zeros: 10 / 8 = 1.25, divided by
      // the extended length and not by 5.
      for (int b = 0; b < 8; ++b) sum += (b < n ? r.rows[t][b] : 0.0) * ((b + m) % 8 < n ? r.rows[t][(b + m) % 8] : 0.0);
      EXPECT_NEAR(out.rows[t][m], sum / 8, 1e-5) << t << " " << m;
    }
  }
  EXPECT_TRUE(MessageShown("Auto-correlation has been finished !"));
}

TEST_F(BatchFilterTest, InstantaneousAgcTakesTheWindowFromEachFile) {
  // Nothing in memory: the window comes from the file's own interval.
  parameter.i_number_of_traces = 0;
  parameter.f_sampling_ms = 0.0f;
  const Record r = MakeRecord(2, 400, 2000.0f, [](int t, int j) {
    return static_cast<float>(std::sin(0.7 * j) * std::exp(-j / 150.0) * (t + 1));
  });
  WriteRecord(File("decay.sg2"), r);
  ui().QueueFiles({File("decay.sg2")});
  platform::DialogResponse agc;
  agc.templateId = CDlgInstantaneousAgc::IDD;
  agc.texts = {{CDlgInstantaneousAgc::IDC_WINDOW, "40"}, {CDlgInstantaneousAgc::IDC_GAIN, "10"}};
  agc.values = {{CDlgInstantaneousAgc::IDC_NORMALIZE, 0}};
  ui().QueueDialog(agc);
  EXPECT_EQ(CBatchProcessing().BatchInstantaneousAgcFiles(0, 0, nullptr, 10.0f, 1, 10.0f), 2);
  const Record out = ReadRecord(File("IAGC_decay.8hd"));
  ASSERT_EQ(out.Count(), 2);
  for (int t = 0; t < 2; ++t) {
    // The gain control works in place, so it is given a copy and the record that was written stays
    // as it is. Normalising is switched off in the dialog, so the output must equal the plain
    // result.
    std::vector<float> expected = r.rows[t];
    CAgc::ApplyInstantaneousAgc(expected.data(), 20, 400, 10.0f);  // 40 ms at 2 ms
    for (int j = 0; j < 400; ++j) ASSERT_FLOAT_EQ(out.rows[t][j], expected[j]) << t << " " << j;
  }
  EXPECT_TRUE(MessageShown("Instantaneous AGC has been finished !"));
}

TEST_F(BatchFilterTest, CancelStopsAfterTheCurrentFileAndWritesNothing) {
  std::vector<std::string> paths;
  for (int k = 0; k < 3; ++k) {
    paths.push_back(File(platform::Format("c%d.sg2", k)));
    WriteRecord(paths.back(), MakeRecord(2, 64, 1000.0f, [k](int t, int j) { return static_cast<float>(k + t + j); }));
  }
  batchtest::CancellingUi cancelling(1);
  // SetUi swaps the global Ui and returns the old one. It must be put back before cancelling goes
  // out of scope, or the global would point to a destroyed object.
  platform::Ui* previous = platform::SetUi(&cancelling);
  // The files are queued on the cancelling Ui, not on the fixture's, because the batch asks
  // whichever Ui is installed.
  cancelling.QueueFiles(paths);
  CBatchProcessing().BatchAutoCorrelateFiles(0, 0, nullptr);
  platform::SetUi(previous);
  // Only the inputs are left: the output of the one file already finished is dropped too, and no
  // temporary file remains.
  EXPECT_EQ(batchtest::FolderNames(home.Home()), (std::vector<std::string>{"c0.sg2", "c1.sg2", "c2.sg2"}));
  ASSERT_FALSE(cancelling.messages.empty());
  EXPECT_NE(cancelling.LastMessage().find("Stopped by Cancel after 1 of 3 files: nothing was written."),
            std::string::npos);
}
