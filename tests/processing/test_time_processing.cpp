// The time-domain processing commands and routines: median and notch
// filters, event detection, Q estimation, resampling, NMO, AGC,
// deconvolution and trace combination, against numpy/scipy references and
// synthetic records with known answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_ids.h"
#include "core/globals.h"
#include "core/header.h"
#include "assembly/menus.h"
#include "core/settings_section.h"
#include "app/view_state.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "platform/paths.h"
#include "support/scripted_ui.h"
#include "platform/text.h"
#include "processing/analysis/event_detection.h"
#include "processing/analysis/q_estimation.h"
#include "processing/core/integer_list.h"
#include "processing/deconvolution/deconvolution.h"
#include "processing/deconvolution/wiener_filter.h"
#include "processing/filters/hum_fits.h"
#include "processing/filters/median_filter.h"
#include "processing/filters/notch_filter.h"
#include "processing/gain/agc.h"
#include "processing/processing_command_ids.h"
#include "processing/time/nmo.h"
#include "processing/time/resample.h"
#include "test_processing_env.h"
#include "time_references.inc"

namespace time_processing_test {

namespace tref = time_references;
using processingtest::ProcessingTest;
using processingtest::StoreSnapshot;

// A file that cannot be opened yields an empty string, not a failure, so a caller that expects ""
// cannot tell an empty file from a missing one by this result alone.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// rfind with position 0 can match only at the start of a line, so text further along does not
// count. An empty start matches every line, which turns this into a plain line count; a last line
// without a newline is counted too.
int CountLines(const std::string& text, const std::string& start) {
  int n = 0;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(start, 0) == 0) ++n;
  return n;
}

class TimeProcessingTest : public ProcessingTest {
 protected:
  // Creates the folder under the test's home and points the global data folder at it, so logs and
  // result files land where the test can read them back. A test that reopens the store afterwards
  // assigns the global again from the returned path.
  std::string DataFolder() {
    const std::string folder = home.Path("data");
    platform::MakeFolders(folder);
    g_csDataFolder = folder;
    return folder;
  }
};

// ---------------------------------------------------------------- median

// The instantaneous AGC's median by its definition, for the references
// below: the ((n - 1)/2 + 1)-th largest of values[0..n-1] (n <= 201), the
// median for odd n, the upper median for even n.
float MedianOfWindow(const float* values, int n) {
  // The cap comes before the copy, so only the first kMaxWindow values take part. Nothing to rank
  // gives -100000, the value the median code treats as marked.
  n = std::min(n, CAgc::kMaxWindow);
  if (n <= 0) return -100000.0f;
  std::vector<float> work(values, values + n);
  const int rank = (n - 1) / 2;  // zero-based rank from the largest
  // nth_element sorts ascending, so a rank counted from the largest becomes index n - 1 - rank.
  // For {4, 1, 3, 2}, n = 4 gives rank 1 and index 2, which is 3 in 1, 2, 3, 4. Only that one
  // position is guaranteed to be in order afterwards, and only that one is read.
  std::nth_element(work.begin(), work.begin() + (n - 1 - rank), work.end());
  return work[static_cast<std::size_t>(n - 1 - rank)];
}

// The marked case fixes where the rank comes from: it is taken from all three values, (3 - 1) / 2
// = 1, and the marked one sorts last, so 7, 2 gives 2. A rank taken from the two usable values
// alone would be 0 and give 7.
TEST(TimeMedian, RankRuleTakesTheUpperMiddleAndSkipsMarkedValues) {
  const float odd[] = {1, 5, 3}, even[] = {4, 1, 3, 2}, marked[] = {-100000.0f, 7, 2};
  EXPECT_EQ(CMedian::Median(odd, 3), 3.0f);
  EXPECT_EQ(CMedian::Median(even, 4), 3.0f);
  EXPECT_EQ(CMedian::Median(marked, 3), 2.0f);  // rank 1 of 3: the second of the two usable values
  EXPECT_EQ(MedianOfWindow(odd, 3), 3.0f);
  EXPECT_EQ(MedianOfWindow(even, 4), 3.0f);
}

// The median across traces (four samples at a time for windows of up to 9
// traces) takes at every sample what CMedian::Median takes of the window's
// traces that exist: ties, marked values (-100000 or less), values that are
// not numbers and infinities included, every window width and edge, one
// thread or several.
TEST(TimeMedian, AcrossTracesTakesEveryWindowsRankOnAnyNumberOfThreads) {
  // 37 is nine groups of four samples and one left over, so the remainder after the last full
  // group is tested as well.
  constexpr int kSamples = 37;
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  for (const int traces : {1, 2, 4, 9, 12}) {
    std::vector<std::vector<float>> in(static_cast<std::size_t>(traces), std::vector<float>(kSamples));
    // The seed depends only on the trace count, so a failure comes back with the same data on
    // every run.
    unsigned state = 86u + static_cast<unsigned>(traces);
    for (auto& row : in)
      for (int s = 0; s < kSamples; ++s) {
        // Unsigned arithmetic wraps modulo 2^32, which this generator relies on; a signed state
        // would overflow. The draw below uses the upper bits because the low bits of such a
        // generator repeat after short periods.
        state = state * 1103515245u + 12345u;
        const int draw = static_cast<int>((state >> 16) % 23);
        const float special[] = {-100000.0f, -250000.0f, nan, inf, -inf, -0.0f, 0.0f};
        // Special values fall only on samples 0, 3, 6 and so on, so ordinary and special samples
        // sit next to each other in a group of four. The rest are whole numbers from -4 to 4,
        // which makes ties frequent: a draw of 22 gives 22 % 9 - 4 = 0.
        row[static_cast<std::size_t>(s)] = draw < 7 && s % 3 == 0 ? special[draw] : static_cast<float>(draw % 9) - 4.0f;
      }
    std::vector<float*> input;
    for (auto& row : in) input.push_back(row.data());
    for (const int m : {1, 2, 3, 5, 7, 9, 11}) {
      for (const int threads : {1, 3}) {
        // 99 is a value the input cannot contain, so an output sample that was never written fails
        // the comparison instead of passing by luck.
        std::vector<std::vector<float>> out(static_cast<std::size_t>(traces), std::vector<float>(kSamples, 99.0f));
        std::vector<float*> output;
        for (auto& row : out) output.push_back(row.data());
        CMedian::MedianAcrossTraces(traces, m, input.data(), output.data(), kSamples, threads);
        for (int c = 0; c < traces; ++c) {
          // The window starts (M - 1) / 2 traces before c and is cut at the first and last trace.
          // M = 3 covers c - 1 to c + 1; M = 2 covers c and c + 1, so an even width leans towards
          // higher traces. With one trace every width shrinks to that trace itself.
          const int first = std::max(c - (m - 1) / 2, 0), last = std::min(c - (m - 1) / 2 + m - 1, traces - 1);
          for (int s = 0; s < kSamples; ++s) {
            std::vector<float> window;
            for (int k = first; k <= last; ++k)
              window.push_back(in[static_cast<std::size_t>(k)][static_cast<std::size_t>(s)]);
            // The comparison is exact, and NaN never equals NaN, so both routines have to return a
            // number even for a window that contains NaN. Zeros of either sign compare equal.
            ASSERT_EQ(out[static_cast<std::size_t>(c)][static_cast<std::size_t>(s)],
                      CMedian::Median(window.data(), static_cast<int>(window.size())))
                << traces << " traces, M " << m << ", trace " << c << ", sample " << s << ", " << threads << " threads";
          }
        }
      }
    }
  }
}

TEST_F(TimeProcessingTest, EnhanceVerticalTrajectoriesMatchesScipyMedfiltAndSubtractLeavesTheRest) {
  Load(5, 64, 1000.0f, [](int i, int j) {
    return static_cast<float>(std::sin(0.3 * j + 1.7 * i) + (j == 20 ? 1.0 : 0.0) + 0.1 * ((i * 37 + j * 11) % 7));
  });
  // Taken before the first command, because the edge, subtraction and M = 1 checks all need the
  // input after the store has been overwritten.
  const StoreSnapshot before = StoreSnapshot::Take();
  // The dialog's answer has to be queued before Run, since the command asks for it while it runs.
  Answer(CMedian::IDD, {{CMedian::IDC_TRACES, "3"}});
  Run(ID_MEDIAN_ENHANCE_VERTICAL);
  // The reference table holds only the interior traces 1 to 3, 64 samples each, hence the offset
  // (i - 1) * 64. scipy's medfilt pads the edges with zeros while the command shortens the window
  // there, so traces 0 and 4 cannot be compared with it.
  for (int i = 1; i < 4; ++i)
    for (int j = 0; j < 64; ++j) ASSERT_NEAR(S(i, j), tref::kMedian3Interior[(i - 1) * 64 + j], 1e-6) << i << " " << j;
  // The edge traces have a window of two: the upper median is the larger.
  EXPECT_EQ(S(0, 5), std::max(before.rows[0][5], before.rows[1][5]));
  EXPECT_EQ(g_TraceStore.nUndoSnapshots, 1);
  Run(ID_EDIT_UNDO_TRACES);
  Answer(CMedian::IDD, {{CMedian::IDC_TRACES, "3"}});
  Run(ID_MEDIAN_SUBTRACT_VERTICAL);
  // Index 64 + 30 is the table's second row, trace 2 at sample 30. The undo before this run
  // matters: the subtraction must start from the loaded traces, not from the enhanced ones.
  EXPECT_NEAR(S(2, 30), before.rows[2][30] - tref::kMedian3Interior[64 + 30], 1e-6);
  Run(ID_EDIT_UNDO_TRACES);
  Answer(CMedian::IDD, {{CMedian::IDC_TRACES, "1"}});
  Run(ID_MEDIAN_ENHANCE_VERTICAL);
  EXPECT_EQ(Row(3, 64), before.rows[3]) << "M = 1 copies the traces";
}

TEST_F(TimeProcessingTest, MedianVelocityFilterFollowsTheDipAndRefusesBadInput) {
  // An event with moveout 1 ms per metre (1 km/s) on 7 traces 1 m apart.
  Load(7, 100, 1000.0f, [](int i, int j) { return j == 30 + i ? 1.0f : 0.0f; });
  // The velocity range 0.5 to 2 km/s encloses the event's 1 km/s, so one of the steers can follow
  // its dip of one sample per trace.
  Answer(CDlgMedianFilter::IDD, {{CDlgMedianFilter::IDC_MIN_VELOCITY, "0.5"},
                                 {CDlgMedianFilter::IDC_MAX_VELOCITY, "2"},
                                 {CDlgMedianFilter::IDC_TRACES, "5"},
                                 {CDlgMedianFilter::IDC_STEERS, "7"}},
         {{CDlgMedianFilter::IDC_WEIGHTING, 0}});
  Run(ID_VELOCITY_FILTER_MEDIAN);
  // Along the dip every trace in the window holds 1 at sample 30 + i, so the median stays 1.
  // Across any other dip the single spikes are outvoted by zeros, as the quiet sample 40 of trace
  // 3 shows. The outermost traces are left out of the check.
  for (int i = 1; i < 6; ++i) EXPECT_EQ(S(i, 30 + i), 1.0f) << i;
  EXPECT_EQ(S(3, 40), 0.0f);
  // From here each answer spoils one field, and the fragment expected in the message names that
  // field, so a refusal for another reason does not pass.
  Answer(CDlgMedianFilter::IDD, {{CDlgMedianFilter::IDC_MIN_VELOCITY, "0"}});
  ExpectRefused(ID_VELOCITY_FILTER_MEDIAN, "above 0");
  Answer(CDlgMedianFilter::IDD, {{CDlgMedianFilter::IDC_STEERS, "1"}});
  ExpectRefused(ID_VELOCITY_FILTER_MEDIAN, "steers");
  Answer(CMedian::IDD, {{CMedian::IDC_TRACES, "0"}});
  ExpectRefused(ID_MEDIAN_ENHANCE_VERTICAL, "(M)");
}

TEST_F(TimeProcessingTest, FlatteningOnPicksAndBack) {
  Load(3, 50, 1000.0f, [](int i, int j) { return static_cast<float>(j + 100 * i); });
  g_TraceStore.pHeaders[2].i_receiver = g_TraceStore.pHeaders[1].i_receiver;  // two traces at one position
  // Picks are in ms and the step is 1 ms, so they equal shifts of 5, 2 and 3 samples. The ramp j +
  // 100 i lets each value tell which trace and sample it came from.
  parameter.pf_pick[0] = 5.0f;
  parameter.pf_pick[1] = 2.0f;
  parameter.pf_pick[2] = 3.0f;
  Run(ID_MEDIAN_SUBTRACT_FIRST_ARRIVAL);
  // Sample 5 of trace 0 moves to the front. Index 45 would need input sample 50, which is past the
  // 50 samples of the trace, so it is zero.
  EXPECT_EQ(S(0, 0), 5.0f);
  EXPECT_EQ(S(0, 45), 0.0f);
  // Traces 1 and 2 share a position: each is moved by both picks.
  EXPECT_EQ(S(1, 0), 105.0f);
  // The shared position shifts traces 1 and 2 by 2 + 3 = 5 samples each: 100 + 5 = 105 and 200 + 5
  // = 205. Their own picks alone would have given 102 and 203.
  EXPECT_EQ(S(2, 0), 205.0f);
  // Adding the arrival back moves the samples 5 to the right. The first five were pushed out by
  // the flattening and cannot come back, so zeros stand there, while sample 44 is again at its own
  // index.
  Run(ID_MEDIAN_ADD_FIRST_ARRIVAL);
  EXPECT_EQ(S(0, 4), 0.0f);
  EXPECT_EQ(S(0, 5), 5.0f);
  EXPECT_EQ(S(0, 44), 44.0f);
}

// ---------------------------------------------------------------- events

TEST_F(TimeProcessingTest, EventDetectionFindsAStepOnEnoughChannelsAndAppendsItsLog) {
  const std::string folder = DataFolder();
  // 1 s windows at 1 ms; amplitude 1 until 3 s, then 4, on 6 channels.
  Reopen(8, 8192);
  // The sign alternates so the trace has no offset and only its size changes at the step. Channels
  // 0 to 4 carry the signal and channel 5 is silent, so at most five channels can trigger
  // together.
  Load(6, 6000, 1000.0f, [](int i, int j) { return (j % 2 ? 1.0f : -1.0f) * (j >= 3000 ? 4.0f : 1.0f) * (i < 5 ? 1 : 0.0f); });
  // Assigned again after the store was reopened and loaded, so that the log goes to this test's
  // folder.
  g_csDataFolder = folder;
  parameter.cs_data_title = "shot.sg2";
  // Queues one set of dialog answers per run: method 1 takes the AND button, any other value the
  // OR button. Both channel lists are filled each time, so the button alone decides which list
  // applies.
  auto answer = [&](int method, const char* minimum) {
    Answer(CDlgEventDetectionParameters::IDD,
           {{CDlgEventDetectionParameters::IDC_AND_LIST, "0-4"}, {CDlgEventDetectionParameters::IDC_OR_LIST, "0-7"},
            {CDlgEventDetectionParameters::IDC_MINIMUM, minimum}, {CDlgEventDetectionParameters::IDC_WINDOW1, "1000"},
            {CDlgEventDetectionParameters::IDC_WINDOW2, "1000"}, {CDlgEventDetectionParameters::IDC_RATIO, "3"}},
           {{method == 1 ? CDlgEventDetectionParameters::IDC_AND : CDlgEventDetectionParameters::IDC_OR, 1}});
  };
  // All five channels of the AND list trigger, which is just the minimum of 5. The next run asks
  // for 6 from the same five and must find nothing.
  answer(1, "5");
  Run(ID_DETECT_EVENTS);
  ASSERT_TRUE(view->m_pEventDetection);
  EXPECT_EQ(view->m_pEventDetection->m_nEvents, 1);
  EXPECT_TRUE(MessageShown("1 events are detected"));
  EXPECT_EQ(view->m_pEventDetection->m_piEventChannels[0], 5);
  // The ratio first exceeds 3 a little after the step.
  EXPECT_GT(view->m_pEventDetection->m_pfEventTime[0], 2.5f);
  // The accepted range, 2.5 to 3.0 s, lies before the step at sample 3000: the reported time comes
  // ahead of the step by less than half of the 1 s window.
  EXPECT_LT(view->m_pEventDetection->m_pfEventTime[0], 3.0f);
  EXPECT_EQ(view->m_bShowEvents, 1);
  answer(1, "6");
  Run(ID_DETECT_EVENTS);
  EXPECT_EQ(view->m_pEventDetection->m_nEvents, 0);
  // Under OR the minimum of 6 plays no part, so the same five triggering channels make an event
  // again.
  answer(0, "6");
  Run(ID_DETECT_EVENTS);
  EXPECT_EQ(view->m_pEventDetection->m_nEvents, 1) << "OR: any channel";
  const std::string log = ReadFile(platform::JoinPath(folder, "EventDetection.txt"));
  // Three runs leave two entries, one from the first AND run and one from the OR run. The run
  // without events adds none, and the second entry is appended without replacing the first.
  EXPECT_EQ(CountLines(log, "Event: shot.sg2 "), 2) << log;
  EXPECT_FALSE(platform::FileExists(platform::JoinPath(platform::ProgramFolder(), "EventDetection.txt")));
  // The selection was written back normalised and saved.
  std::string saved;
  GetFamilyString("EVENT_DETECTION_CHANNEL_OR", saved);
  EXPECT_EQ(saved, "0-7");
  // Detection had switched the display of events on, so the command acts as a toggle and switches
  // it off.
  Run(ID_SHOW_DETECTED_EVENTS);
  EXPECT_EQ(view->m_bShowEvents, 0);
}

// Windows of one sample at 1 ms: channel 0 rises tenfold at every even
// sample, channel 1 at every odd one, channel 2 never. An event is kept at
// most every other sample (the events must be more than 1.5 ms apart), so
// the 10,000th is the one at sample 19,999 (19.999 s), many blocks of
// samples into the scan: the scan ends there, and the channels' own
// triggers end with it (channel 1's 10,000 at the odd samples, channel 0's
// 9,999 at the even ones from 2), on one thread or several.
TEST_F(TimeProcessingTest, EventDetectionEndsAtTheLastEventThereIsRoomFor) {
  const std::string folder = DataFolder();
  constexpr int kSamples = 30000;
  std::vector<std::vector<float>> rows(3, std::vector<float>(kSamples, 1.0f));
  // The row index j % 2 sends even samples to channel 0 and odd ones to channel 1. Channel 2 stays
  // at 1 and keeps a ratio of 1.
  for (int j = 0; j < kSamples; ++j) rows[static_cast<std::size_t>(j % 2)][static_cast<std::size_t>(j)] = 10.0f;
  std::vector<CHeader> headers(3);
  for (CHeader& h : headers) {
    h.i_samples = kSamples;
    h.f_sampling = 1000.0f;
  }
  // These pointers look into the vectors in rows, which therefore must not be resized while a
  // detector uses them.
  float* traces[] = {rows[0].data(), rows[1].data(), rows[2].data()};
  for (const int threads : {1, 3}) {
    CEventDetection detector(3);
    detector.m_iMethod = 0;
    detector.m_csChannelOr = "0-2";
    // The selection is built from the method and the list text, so both are set before this call,
    // and the call comes before Detect.
    detector.SelectChannels();
    detector.m_fWindow1 = detector.m_fWindow2 = 1.5f;  // one sample; events more than 1.5 ms apart
    detector.m_fRatio = 3.0f;
    ASSERT_EQ(detector.Detect(3, headers.data(), traces, folder, "EventDetection.txt", "cap", threads),
              CEventDetection::kMaxEvents);
    // Sample 0 has no earlier window to compare with, so the first event is channel 1's rise at
    // sample 1. Events then follow at 1, 3, 5 and so on, and number 10,000 is at 1 + 2 * 9,999 =
    // 19,999.
    EXPECT_FLOAT_EQ(detector.m_pfEventTime.front(), 0.001f);
    EXPECT_FLOAT_EQ(detector.m_pfEventTime.back(), 19.999f);
    // Channel 0's rises at even samples come only 1 ms after an event, too close to become events,
    // yet they still count as triggers of the channel: samples 2 to 19,998 make 9,999.
    EXPECT_EQ(detector.m_piChannelEvents[0], 9999);
    EXPECT_EQ(detector.m_piChannelEvents[1], 10000);
    EXPECT_EQ(detector.m_piChannelEvents[2], 0);
    // Checked with ASSERT because front and back of an empty list would be undefined.
    ASSERT_EQ(detector.m_ppfChannelTimes[0].size(), 9999u);
    EXPECT_FLOAT_EQ(detector.m_ppfChannelTimes[0].front(), 0.002f);
    EXPECT_FLOAT_EQ(detector.m_ppfChannelTimes[0].back(), 19.998f);
    EXPECT_FLOAT_EQ(detector.m_ppfChannelTimes[1].back(), 19.999f);
  }
}

TEST_F(TimeProcessingTest, EventDetectionOfBurstsAtKnownTimes) {
  DataFolder();
  Reopen(4, 16384);
  // Bursts at 2.0 s, 2.05 s (closer than the windows: one event) and 6.0 s; 10 ms sampling... at 1 ms.
  auto burst = [](int j) { return (j >= 2000 && j < 2100) || (j >= 6000 && j < 6100); };
  // The signal is 0.1 in size except for two runs of 100 samples at 10, starting at samples 2000
  // and 6000. All three channels carry the same data, so differences between channels come from
  // the selection alone.
  Load(3, 9000, 1000.0f, [&](int, int j) { return (j % 2 ? 1.0f : -1.0f) * (burst(j) ? 10.0f : 0.1f); });
  Answer(CDlgEventDetectionParameters::IDD,
         {{CDlgEventDetectionParameters::IDC_OR_LIST, "1, 99, 1"}, {CDlgEventDetectionParameters::IDC_WINDOW1, "500"},
          {CDlgEventDetectionParameters::IDC_WINDOW2, "100"}, {CDlgEventDetectionParameters::IDC_RATIO, "3"}},
         {{CDlgEventDetectionParameters::IDC_OR, 1}});
  Run(ID_DETECT_EVENTS);
  // The reference stays good only until the next detection, which may replace the view's object;
  // no command runs after this.
  const CEventDetection& d = *view->m_pEventDetection;
  ASSERT_EQ(d.m_nEvents, 2);
  EXPECT_NEAR(d.m_pfEventTime[0], 2.0, 0.1);
  EXPECT_NEAR(d.m_pfEventTime[1], 6.0, 0.1);
  EXPECT_EQ(d.m_nSelected, 1) << "channel 99 is beyond the capacity, 1 counts once";
  EXPECT_GT(d.m_piChannelEvents[1], 0);
  // Channel 0 has the same bursts as channel 1 but is not in the list, so its trigger count must
  // stay zero.
  EXPECT_EQ(d.m_piChannelEvents[0], 0);
}

TEST_F(TimeProcessingTest, EventDetectionRefusesBadWindowsAndReportsAnUnwritableLog) {
  Load(2, 1000, 1000.0f, [](int, int j) { return j > 500 ? 5.0f : 1.0f; });
  Answer(CDlgEventDetectionParameters::IDD, {{CDlgEventDetectionParameters::IDC_WINDOW1, "0"}});
  ExpectRefused(ID_DETECT_EVENTS, "time window");
  // Each window of 600 ms fits the 1000 ms record, but the two side by side need 1200 ms, so the
  // pair is refused.
  Answer(CDlgEventDetectionParameters::IDD,
         {{CDlgEventDetectionParameters::IDC_WINDOW1, "600"}, {CDlgEventDetectionParameters::IDC_WINDOW2, "600"}});
  ExpectRefused(ID_DETECT_EVENTS, "time window");
  // The list is valid up to its last field. The message has to quote the offending field, so the
  // user can find it.
  Answer(CDlgEventDetectionParameters::IDD, {{CDlgEventDetectionParameters::IDC_OR_LIST, "0-3,x"}},
         {{CDlgEventDetectionParameters::IDC_OR, 1}});
  ExpectRefused(ID_DETECT_EVENTS, "\"x\"");
  g_csDataFolder = home.Path("no/such/folder");
  // Earlier refusals have left messages behind; without clearing them a check below could be met
  // by an old one.
  ui().messages.clear();
  Answer(CDlgEventDetectionParameters::IDD,
         {{CDlgEventDetectionParameters::IDC_OR_LIST, "0-1"}, {CDlgEventDetectionParameters::IDC_WINDOW1, "100"},
          {CDlgEventDetectionParameters::IDC_WINDOW2, "100"}},
         {{CDlgEventDetectionParameters::IDC_OR, 1}});
  Run(ID_DETECT_EVENTS);
  // A log that cannot be written is reported but does not throw the result away: the event found
  // at the step is still announced.
  EXPECT_TRUE(MessageShown("Could not write")) << ui().LastMessage();
  EXPECT_TRUE(MessageShown("1 events are detected"));
}

TEST(TimeIntegerList, HugeRangesAndManyFieldsStayWithinTheCapacity) {
  // The array has 8 more places than the limit of 40 passed below. They hold -7 as a guard, so a
  // write past the limit shows up as a changed value and stays inside the vector.
  std::vector<int> out(48, -7);
  // The range ends at the largest int and would hold 2^31 numbers. Parsing has to stop at the
  // limit; it can neither count the range in an int nor walk through it.
  EXPECT_EQ(ParseIntegerList("0-2147483647", 40, out.data()), 40);
  EXPECT_EQ(out[40], -7) << "nothing stored past maxItems";
  std::string many;
  // Gives 500 fields with the values 0 to 39 repeated, so the full 40 is reached whether or not
  // repeats are kept. The trailing comma leaves an empty last field, which must not make the list
  // fail.
  for (int i = 0; i < 500; ++i) many += std::to_string(i % 40) + ",";
  EXPECT_EQ(ParseIntegerList(many, 40, out.data()), 40);
  EXPECT_EQ(out[41], -7);
}

// ---------------------------------------------------------------- Q

TEST_F(TimeProcessingTest, QFromAmplitudesDecayingOverDistance) {
  const std::string folder = DataFolder();
  // Spectra with a 10 Hz step (interval field 10000): amplitude exp(-0.01 x f / 10) at bin f/10.
  Load(6, 16, 10000.0f, [](int i, int j) { return static_cast<float>(std::exp(-0.01 * (10.0 * i) * j)); });
  for (int i = 0; i < 6; ++i) g_TraceStore.pHeaders[i].i_receiver = 1000 * i;  // 10 m apart
  // Bins are 10 Hz apart, so a maximum of 30 Hz takes in bins 1 to 3 and the result file has three
  // lines.
  Answer(CDlgQCalculation::IDD, {{CDlgQCalculation::IDC_MAXIMUM_FREQUENCY, "30"}, {CDlgQCalculation::IDC_VELOCITY, "500"}});
  Run(ID_CALCULATE_Q);
  const std::string q = ReadFile(platform::JoinPath(folder, "Q_value.txt"));
  // An empty prefix counts every line of the file.
  ASSERT_EQ(CountLines(q, ""), 3) << q;
  std::istringstream in(q);
  int bin = 0;
  double f = 0, slope = 0, value = 0;
  in >> bin >> f >> slope >> value;
  EXPECT_EQ(bin, 1);
  // ln(amplitude) falls by 0.01 per metre in bin 1 at 10 Hz, and Q = pi * f / (slope * velocity) =
  // 31.416 / (0.01 * 500) = 6.283. In bin j both slope and frequency are j times larger, so Q is
  // the same there.
  EXPECT_NEAR(value, 10.0 * M_PI / (0.01 * 500.0), 1e-3);  // 6.283
  EXPECT_TRUE(MessageShown("Q value has been saved into Q_value.txt"));
  const std::string logs = ReadFile(platform::JoinPath(folder, "LogNAmplitude.txt"));
  EXPECT_EQ(logs.substr(0, logs.find('\n')), " 10.000000Hz  20.000000Hz  30.000000Hz ");
  // A maximum of 5 Hz lies below the first bin at 10 Hz, so this run has no bin to report and its
  // result file is empty. The velocity is unchanged.
  Answer(CDlgQCalculation::IDD, {{CDlgQCalculation::IDC_MAXIMUM_FREQUENCY, "5"}, {CDlgQCalculation::IDC_VELOCITY, "500"}});
  const std::string first = ReadFile(platform::JoinPath(folder, "Q_value.txt"));
  ui().messages.clear();
  Run(ID_CALCULATE_Q);
  // A second run keeps the first one's results: its own take the next free
  // names, all named in one message with their folder.
  EXPECT_EQ(ReadFile(platform::JoinPath(folder, "Q_value.txt")), first);
  EXPECT_EQ(ReadFile(platform::JoinPath(folder, "Q_value_1.txt")), "");
  ASSERT_EQ(ui().messages.size(), 1u) << ui().LastMessage();
  const std::string box = ui().LastMessage();
  EXPECT_NE(box.find("Q value has been saved into Q_value_1.txt"), std::string::npos) << box;
  EXPECT_NE(box.find("has been saved into LogNAmplitude_1.txt"), std::string::npos) << box;
  EXPECT_NE(box.find(folder), std::string::npos) << box;
  // The message also lists the earlier files that were left in place, besides the two new names.
  EXPECT_NE(box.find("Q_value.txt, LogNAmplitude.txt"), std::string::npos) << box;
  // In Japanese the one message is Japanese.
  g_iLanguage = 1;
  ui().messages.clear();
  Answer(CDlgQCalculation::IDD, {{CDlgQCalculation::IDC_MAXIMUM_FREQUENCY, "5"}, {CDlgQCalculation::IDC_VELOCITY, "500"}});
  Run(ID_CALCULATE_Q);
  // Reset straight after the run and before the next ASSERT. A failing ASSERT leaves the test at
  // once, and the global language would stay Japanese for the tests after it.
  g_iLanguage = 0;
  ASSERT_EQ(ui().messages.size(), 1u) << ui().LastMessage();
  // Two earlier runs have taken the plain name and _1, so the third gets _2.
  EXPECT_NE(ui().LastMessage().find("Q値を Q_value_2.txt に保存しました"), std::string::npos) << ui().LastMessage();
  EXPECT_EQ(ui().LastMessage().find("has been saved"), std::string::npos) << ui().LastMessage();
}

// ---------------------------------------------------------------- notch

TEST(TimeNotch, BinsOfTheHumAndItsHarmonics) {
  // The step is 1000 / 512 = 1.953125 Hz, and bin 512 is the Nyquist frequency of 1000 Hz.
  const float df = 500.0f / 0.5f / 512.0f;  // 1000 samples at 0.5 ms: N = 1024
  const std::vector<int> bins = NotchBins(50.0f, df, 1024, true);
  // A frequency between two bins takes both neighbours: 50 / 1.953 = 25.6 gives 25 and 26, and 100
  // / 1.953 = 51.2 gives 51 and 52. The 20th harmonic, 1000 Hz, falls exactly on bin 512, so the
  // list must reach its upper end.
  for (int b : {25, 26, 51, 52, 512}) EXPECT_NE(std::find(bins.begin(), bins.end(), b), bins.end()) << b;
  EXPECT_EQ(NotchBins(50.0f, df, 1024, false), (std::vector<int>{25, 26}));
  EXPECT_TRUE(NotchBins(1.0f, df, 1024, false).empty()) << "below one frequency step";
  // 1000 Hz is exactly bin 512 here. As the base frequency it yields no bins, although the
  // harmonics of 50 Hz above do include that bin.
  EXPECT_TRUE(NotchBins(1000.0f, df, 1024, false).empty()) << "above the Nyquist frequency";
}

TEST_F(TimeProcessingTest, FrequencyNotchRemovesTheHumLikeScipyIirNotch) {
  // A step of 1/1024 s makes the record exactly one second, so the 5 Hz and 50 Hz sines both
  // complete whole cycles in it.
  const float dtUs = 1000000.0f / 1024.0f;
  Load(1, 1024, dtUs, [](int, int j) {
    const double t = j / 1024.0;
    return static_cast<float>(std::sin(2 * M_PI * 5 * t) + 0.8 * std::sin(2 * M_PI * 50 * t));
  });
  Answer(CDlgNotchFilter2::IDD, {}, {{CDlgNotchFilter2::IDC_CHOICE, 1}, {CDlgNotchFilter2::IDC_HARMONICS, 0}});
  Run(ID_NOTCH_FILTER);
  // The first and last 150 samples are left out, because a recursive filter's response at the ends
  // depends on how it is started. The tolerance of 0.01 is small against the hum's amplitude of
  // 0.8.
  for (int j = 150; j < 874; ++j) ASSERT_NEAR(S(0, j), tref::kNotch50[j], 0.01) << j;
  EXPECT_EQ(g_TraceStore.nUndoSnapshots, 1);
}

TEST_F(TimeProcessingTest, NotchesReadNothingPastTheEndOfTheTrace) {
  // The same 100-sample trace with zeros and with garbage behind its end.
  auto run = [&](int command, float garbage, int dialog) {
    Load(1, 100, 500.0f, [](int, int j) { return static_cast<float>(std::sin(2 * M_PI * 50 * j * 0.0005) + 0.01 * j); });
    // The bound is inclusive, so index nMaxSamples is written as well: a row must hold at least
    // nMaxSamples + 1 values for this loop.
    for (int j = 100; j <= g_TraceStore.nMaxSamples; ++j) g_TraceStore.ppData[0][j] = garbage;
    // The dialog number selects which answer to queue. 0 matches neither case, for the command
    // that runs without a queued answer.
    if (dialog == 214) Answer(214, {}, {{CDlgNotchFilter2::IDC_CHOICE, 1}});
    if (dialog == 194)
      Answer(194, {{CDlgNotchFilter::IDC_HARMONICS, "2"}}, {{CDlgNotchFilter::IDC_MODE_50, 1}});
    Run(command);
    return Row(0, 100);
  };
  for (auto [command, dialog] : {std::pair{ID_NOTCH_FILTER, 214}, {ID_NOTCH_FILTER_LSM, 194},
                                 {ID_CUT_DOMINANT_FREQUENCY, 0}}) {
    // Both runs start from the same reload, so the fill behind the trace is the only difference.
    // The comparison is exact: 1e6 taken into any sum would change the result.
    const std::vector<float> clean = run(command, 0.0f, dialog);
    const std::vector<float> dirty = run(command, 1e6f, dialog);
    EXPECT_EQ(clean, dirty) << command;
    // The second run filled the tail with 1e6, so sample 100, the first one after the trace, must
    // still hold it.
    EXPECT_EQ(g_TraceStore.ppData[0][100], 1e6f) << "nothing written past the trace";
  }
}

TEST_F(TimeProcessingTest, LeastSquaresNotchSubtractsTheFittedHum) {
  DataFolder();
  Load(2, 400, 250.0f, [](int i, int j) {
    const double t = j * 0.25;
    return static_cast<float>((i + 1) * 0.5 * std::sin(2 * M_PI * 50 * t / 1000.0 + 0.7) + (j >= 200 ? std::sin(0.05 * j) : 0.0));
  });
  // At 0.25 ms per sample, 20 ms is 80 samples, one full cycle of 50 Hz. The fit sees pure hum,
  // because the added signal starts only at sample 200.
  parameter.pf_pick[0] = parameter.pf_pick[1] = 20.0f;  // 80 samples before the arrival
  Answer(CDlgNotchFilter::IDD, {{CDlgNotchFilter::IDC_HARMONICS, "1"}},
         {{CDlgNotchFilter::IDC_MODE_50, 1}, {CDlgNotchFilter::IDC_USE_FIRST_ARRIVAL, 1}});
  Run(ID_NOTCH_FILTER_LSM);
  // The hum fitted on 80 samples is subtracted over the whole trace: samples 80 to 199 must vanish
  // too, and at sample 300 only the added sine may remain.
  for (int j = 0; j < 200; ++j) ASSERT_NEAR(S(1, j), 0.0f, 2e-3) << j;
  EXPECT_NEAR(S(1, 300), std::sin(0.05 * 300), 2e-3);
  const std::string log = ReadFile(platform::LogPath("notch_lsm.txt"));
  EXPECT_NE(log.find("Trace=0 n=80 "), std::string::npos) << log;
  // Without picks nothing can be fitted: the request to pick, nothing changed.
  parameter.pf_pick[0] = parameter.pf_pick[1] = kNoPick;
  Answer(CDlgNotchFilter::IDD, {}, {{CDlgNotchFilter::IDC_MODE_50, 1}, {CDlgNotchFilter::IDC_USE_FIRST_ARRIVAL, 1}});
  ExpectRefused(ID_NOTCH_FILTER_LSM, "初動を読み取って下さい");
}

// The harmonic fit leaves the trace of its iterations in "lsm.txt": one line
// of iteration number and RMS per iteration, the RMS falling.
TEST_F(TimeProcessingTest, TheHarmonicNotchWritesTheIterationsOfItsFitIntoLsmTxt) {
  const std::string folder = DataFolder();
  Load(1, 400, 500.0f, [](int, int j) {
    const double t = j * 0.5;
    return static_cast<float>(std::sin(2 * M_PI * 50 * t / 1000.0 + 0.3) + 0.4 * std::sin(2 * M_PI * 100 * t / 1000.0));
  });
  Answer(CDlgNotchFilter::IDD, {{CDlgNotchFilter::IDC_HARMONICS, "2"}}, {{CDlgNotchFilter::IDC_MODE_50, 1}});
  Run(ID_NOTCH_FILTER_LSM);
  std::istringstream lines(ReadFile(platform::LogPath("lsm.txt")));
  std::vector<double> rms;
  std::string line;
  while (std::getline(lines, line)) {
    int iteration = -1;
    double value = 0.0;
    // %7s stores at most seven characters and the terminator, which just fills this buffer. A
    // result of 2 from sscanf then proves that nothing follows the two numbers on the line.
    char tail[8] = {};
    ASSERT_EQ(std::sscanf(line.c_str(), " %d %lf %7s", &iteration, &value, tail), 2) << line;
    // Formatting the parsed values again must give the same line, which fixes the spaces and the
    // number of decimals as well as the values.
    EXPECT_EQ(line, platform::Format(" %d %f ", iteration, value));
    // Iterations are numbered from 0 without gaps, so each number equals the count of lines read
    // before it.
    EXPECT_EQ(iteration, static_cast<int>(rms.size()));
    rms.push_back(value);
  }
  // The fit writes exactly 50 iterations. The ASSERT also protects the next line, since front and
  // back need a list that is not empty.
  ASSERT_EQ(rms.size(), 50u);
  EXPECT_LT(rms.back(), 0.01 * rms.front());
}

TEST(TimeHumFits, FreeFrequencyFitStaysInItsBoundAndHarmonicsFit) {
  std::vector<float> y(200);
  for (int i = 0; i < 200; ++i) y[i] = static_cast<float>(2.0 * std::sin(0.4 + 2 * M_PI * 53.0 * i * 0.5 / 1000.0));
  float a = 0, phi = 0, f = 0, first = 0, last = 0;
  // The start values 1.5, 0.3 and 52.5 Hz are near the true 2.0, 0.4 and 53 Hz. The results go to
  // separate variables, and success is the return value 0.
  ASSERT_EQ(HumFitSinusoid(&a, &phi, &f, 1.5f, 0.3f, 52.5f, y.data(), 200, 0.5f, &first, &last, 100, 0.1, 1.2, 1), 0);
  EXPECT_NEAR(f, 53.0f, 0.01f);
  EXPECT_NEAR(a, 2.0f, 1e-3f);
  EXPECT_LT(last, first);
  // The start of 40 Hz is far from the true 53 Hz and outside the range checked below, so the
  // result must be brought into 48 to 62 Hz. Convergence to 53 Hz is not asked for here.
  ASSERT_EQ(HumFitSinusoid(&a, &phi, &f, 1.5f, 0.3f, 40.0f, y.data(), 200, 0.5f, &first, &last, 20, 1.0, 1.0, 1), 0);
  EXPECT_GE(f, 48.0f);
  EXPECT_LE(f, 62.0f);
  for (int i = 0; i < 200; ++i)
    y[i] = static_cast<float>(std::sin(0.2 + 2 * M_PI * 50 * i * 0.5 / 1000) + 0.4 * std::sin(1.0 + 2 * M_PI * 100 * i * 0.5 / 1000));
  // Both arrays carry start values in and the fitted values out, one element per harmonic: 50 Hz
  // first, then 100 Hz.
  float amplitudes[2] = {0.5f, 0.1f}, phases[2] = {0.0f, 0.5f}, rms = 0;
  ASSERT_EQ(HumFitHarmonics(amplitudes, phases, 50.0f, y.data(), 200, 0.5f, &rms, 2), 0);
  EXPECT_NEAR(amplitudes[1], 0.4f, 1e-3f);
  EXPECT_LT(rms, 1e-3f);
  // Two harmonics have four unknowns, an amplitude and a phase each, so three samples cannot
  // determine them and the call returns 1.
  EXPECT_EQ(HumFitHarmonics(amplitudes, phases, 50.0f, y.data(), 3, 0.5f, &rms, 2), 1) << "fewer samples than 2n";
}

// ---------------------------------------------------------------- resampling

TEST(TimeSpline, ConstantStaysAndParabolaIsExact) {
  std::vector<double> x(10), y(10), c(10, 3.0), t(40), out(40);
  for (int i = 0; i < 10; ++i) {
    x[i] = i;
    y[i] = i * i;
  }
  // Output runs from 0 in steps of 0.25, so 37 points end at 36 * 0.25 = 9, exactly the last knot.
  ASSERT_TRUE(CResample::Resample(x.data(), c.data(), 10, t.data(), out.data(), 37, 0.25f));
  for (int i = 0; i < 37; ++i) EXPECT_NEAR(out[i], 3.0, 1e-6);
  ASSERT_TRUE(CResample::Resample(x.data(), y.data(), 10, t.data(), out.data(), 37, 0.25f));
  // The tolerance holds right up to both ends. A spline with zero curvature at its ends would fail
  // there, because the parabola's second derivative is 2 everywhere.
  for (int i = 0; i < 37; ++i) EXPECT_NEAR(out[i], t[i] * t[i], 1e-6 * (1 + t[i] * t[i])) << i;
  x[5] = x[4];
  EXPECT_FALSE(CResample::Resample(x.data(), y.data(), 10, t.data(), out.data(), 37, 0.25f)) << "knots not increasing";
}

TEST_F(TimeProcessingTest, SplineResamplingMatchesScipyCubicSplineAndGivesTheLengths) {
  Load(1, 200, 1000.0f, [](int, int j) {
    const double t = j / 1000.0;
    return static_cast<float>(std::sin(2 * M_PI * 7 * t) + 0.3 * std::cos(2 * M_PI * 19 * t));
  });
  Answer(CResample::IDD, {{CResample::IDC_INTERVAL, "0.3"}});
  Run(ID_RESAMPLE_SPLINE);
  // 200 samples at 1 ms last 200 ms, and 200 / 0.3 = 666.7 is cut to 666. The header keeps the
  // step in microseconds, 300, while the parameter keeps it in milliseconds, 0.3.
  ASSERT_EQ(H(0).i_samples, 666);
  EXPECT_FLOAT_EQ(H(0).f_sampling, 300.0f);
  EXPECT_FLOAT_EQ(parameter.f_sampling_ms, 0.3f);
  // Samples near both ends are left out, where the result depends on how the ends are treated.
  for (int j = 40; j < 620; ++j) ASSERT_NEAR(S(0, j), tref::kSpline03[j], 1e-4) << j;
  struct Case {
    float to;
    int samples;
  } cases[] = {{0.5f, 2000}, {2.0f, 500}, {0.3f, 3333}};
  // The lengths follow the same rule for 1000 ms: 1000 / 0.5 = 2000, 1000 / 2 = 500, and 1000 /
  // 0.3 = 3333.3 cut to 3333.
  for (const Case& c : cases) {
    Load(2, 1000, 1000.0f, [](int, int) { return 2.5f; });
    Answer(CResample::IDD, {{CResample::IDC_INTERVAL, Text(c.to)}});
    Run(ID_RESAMPLE_SPLINE);
    EXPECT_EQ(H(1).i_samples, c.samples);
    EXPECT_EQ(parameter.i_max_samples, c.samples);
    EXPECT_NEAR(S(1, c.samples / 2), 2.5f, 1e-6f) << "a constant trace stays constant";
  }
  Load(2, 1000, 1000.0f, [](int, int j) { return static_cast<float>(j); });
  Answer(CResample::IDD, {{CResample::IDC_INTERVAL, "0"}});
  ExpectRefused(ID_RESAMPLE_SPLINE, "above 0");
  // The length limit is checked against the result, not the input: 1000 samples fit the store, but
  // 1000 / 0.1 = 10,000 do not.
  Answer(CResample::IDD, {{CResample::IDC_INTERVAL, "0.1"}});  // 10,000 samples, capacity 4096
  ExpectRefused(ID_RESAMPLE_SPLINE, "at most 4096");
}

TEST_F(TimeProcessingTest, RateDoublingIsScipysFourierResamplingOfTheWholeTrace) {
  Load(1, 100, 1000.0f, [](int, int j) {
    const double t = j / 1000.0;
    return static_cast<float>(std::sin(2 * M_PI * 7 * t) + 0.3 * std::cos(2 * M_PI * 19 * t));
  });
  Run(ID_TIME_INTERPOLATION);
  ASSERT_EQ(H(0).i_samples, 200);
  EXPECT_FLOAT_EQ(parameter.f_sampling_ms, 0.5f);
  for (int j = 0; j < 200; ++j) ASSERT_NEAR(S(0, j), tref::kDoubled200[j], 1e-5) << j;
  // 1,000 samples at 1 ms: 2,000 at 0.5 ms over the same 1,000 ms, every
  // input sample at its own time with its own amplitude (both methods; the
  // midpoint method without its Nyquist component).
  auto x = [](int j) { return static_cast<float>(std::sin(0.05 * j) + 0.5 * std::cos(0.013 * j)); };
  for (int command : {ID_TIME_INTERPOLATION, ID_TIME_INTERPOLATION_UNALIASED}) {
    SCOPED_TRACE(command);
    Load(1, 1000, 1000.0f, [&](int, int j) { return x(j); });
    Run(command);
    ASSERT_EQ(H(0).i_samples, 2000);
    EXPECT_EQ(parameter.i_max_samples, 2000);
    EXPECT_FLOAT_EQ(H(0).f_sampling, 500.0f);
    // The midpoint method drops the Nyquist component, so it returns the input samples less
    // exactly and gets the wider tolerance.
    const float tolerance = command == ID_TIME_INTERPOLATION ? 1e-5f : 0.02f;
    // Doubling puts input sample j at output index 2j; the new samples in between are not checked
    // here.
    for (int j = 0; j < 1000; ++j) ASSERT_NEAR(S(0, 2 * j), x(j), tolerance) << j;
    Run(ID_EDIT_UNDO_TRACES);
  }
  // Doubling 1,600 samples would need 3,200 places in rows of 3,000, so the command has to refuse
  // before writing.
  Reopen(4, 3000);
  Load(1, 1600, 1000.0f, [](int, int j) { return static_cast<float>(j % 5); });
  ExpectRefused(ID_TIME_INTERPOLATION, "at most 3000");
}

TEST_F(TimeProcessingTest, ResamplingToACoarserIntervalLowPassesFirst) {
  // 1,000 samples of a sine at 1 ms re-sampled to 4 ms (Nyquist 125 Hz):
  // 200 Hz is taken out (no 50 Hz alias at full amplitude), at least as
  // well as scipy's polyphase re-sampling does; 50 Hz stays.
  const double frequencies[2] = {200.0, 50.0};
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(frequencies[k]);
    Load(1, 1000, 1000.0f, [&](int, int j) { return static_cast<float>(std::sin(2 * M_PI * frequencies[k] * j / 1000.0)); });
    Answer(CResample::IDD, {{CResample::IDC_INTERVAL, "4"}});
    Run(ID_RESAMPLE_SPLINE);
    ASSERT_EQ(H(0).i_samples, 250);
    double sum = 0.0;
    // The squares are summed in double. A full sine of amplitude 1 has an RMS of about 0.707, so
    // an alias that came through unfiltered would be plain to see.
    for (int j = 0; j < 250; ++j) sum += static_cast<double>(S(0, j)) * S(0, j);
    const double rms = std::sqrt(sum / 250);
    if (k == 0)
      EXPECT_LE(rms, tref::kResamplePolyRms[0]);
    else
      EXPECT_NEAR(rms, tref::kResamplePolyRms[1], 0.005);
  }
}

// ---------------------------------------------------------------- NMO

TEST(TimeNmo, CorrectsAHyperbolicReflectionToItsZeroOffsetTime) {
  const float v = 1.5f, dt = 0.5f, t0 = 0.1f;  // km/s, ms, s
  for (float x : {0.0f, 20.0f, 60.0f, 120.0f}) {
    std::vector<float> trace(600, 0.0f);
    // The reflection time for velocity 1500 m/s. At 120 m, sqrt(0.1^2 + 0.08^2) = 0.128 s, which
    // is sample 256 at 0.5 ms and index 255, as index 0 stands for one step. The correction must
    // bring the spike back near index 199.
    const double tx = std::sqrt(t0 * t0 + (x / 1500.0) * (x / 1500.0));
    trace[static_cast<int>(std::lround(tx * 1000.0 / dt)) - 1] = 1.0f;  // sample i is at (i + 1) dt
    CNmo::NmoCorrectTrace(600, v, x, trace.data(), dt);
    const int peak = static_cast<int>(std::max_element(trace.begin(), trace.end()) - trace.begin());
    // Two steps of slack allow for rounding the spike to a sample and for rounding in the
    // correction.
    EXPECT_NEAR((peak + 1) * dt / 1000.0, t0, 2 * dt / 1000.0) << x;
  }
  std::vector<float> ramp(20);
  for (int i = 0; i < 20; ++i) ramp[i] = static_cast<float>(i);
  CNmo::NmoCorrectTrace(20, 1.0f, 10.0f, ramp.data(), 1.0f);
  // Index 9 is at 10 ms, and 10 m at 1 km/s adds another 10 ms: sqrt(100 + 100) = 14.14 ms,
  // nearest sample 14, index 13. Index 19 would need 22.4 ms, past the 20 ms of the record.
  EXPECT_EQ(ramp[9], 13.0f);
  EXPECT_EQ(ramp[19], 0.0f) << "beyond the record";
}

TEST_F(TimeProcessingTest, NmoCommandUsesOffsetsAndZeroOffsetRelabels) {
  Load(2, 50, 1000.0f, [](int, int j) { return static_cast<float>(j); });
  g_TraceStore.pHeaders[0].i_source = 0;
  g_TraceStore.pHeaders[0].i_receiver = 0;
  g_TraceStore.pHeaders[1].i_source = 0;
  // Positions are in centimetres, so 1000 is an offset of 10 m. With 1 km/s and a 1 ms step this
  // is the ramp case of the routine's own test, and it gives the same 13.
  g_TraceStore.pHeaders[1].i_receiver = 1000;
  Answer(CNmo::IDD, {{CNmo::IDC_VELOCITY, "1"}});
  Run(ID_NMO_CORRECTION);
  EXPECT_EQ(S(0, 9), 9.0f) << "zero offset unchanged";
  EXPECT_EQ(S(1, 9), 13.0f);
  EXPECT_FLOAT_EQ(view->MIGRATION_VELOCITY, 1.0f);
  Run(ID_ZERO_OFFSET_TRANSFORM);
  // The receiver moves to the midpoint of source and receiver, (0 + 1000) / 2 = 500. The second
  // trace gets channel 2, so channels count from 1 here.
  EXPECT_EQ(H(1).i_receiver, 500);
  EXPECT_EQ(H(1).i_source, 0);
  EXPECT_EQ(H(1).i_channel, 2);
  Answer(CNmo::IDD, {{CNmo::IDC_VELOCITY, "0"}});
  // Taken after the relabelling, so the comparison shows that the refused command itself changes
  // nothing.
  const StoreSnapshot before = StoreSnapshot::Take();
  Run(ID_NMO_CORRECTION);
  EXPECT_FALSE(ui().dialogErrors.empty()) << "the range check refuses a velocity of 0";
  EXPECT_TRUE(StoreSnapshot::Take() == before);
}

TEST(TimeNmo, StacksAGatherWithNormalisation) {
  std::vector<float> a = {1, 2, 0}, b = {0, 4, 2}, out(3);
  float* rows[] = {a.data(), b.data()};
  CHeader first, result;
  first.i_samples = 3;
  first.i_source = 100;
  first.i_receiver = 301;
  CNmo::StackCdpGather(&result, 2, &first, rows, out.data(), 1);
  // Each trace is divided by its own peak and the results are added: {0.5, 1, 0} + {0, 1, 0.5} =
  // {0.5, 2, 0.5}. The sum is not divided by the number of traces.
  EXPECT_EQ(out, (std::vector<float>{0.5f, 2.0f, 0.5f}));
  // The midpoint (100 + 301) / 2 is cut to a whole number, 200.
  EXPECT_EQ(result.i_receiver, 200);
}

// ---------------------------------------------------------------- AGC

std::vector<float> BruteInstantaneousAgc(const std::vector<float>& x, int w, float db) {
  const int n = static_cast<int>(x.size());
  // Must match the cap inside MedianOfWindow, and has to be applied before the window's start is
  // worked out from w / 2, or the window would sit off centre.
  w = std::min(w, 201);
  // Turns decibels into an amplitude ratio: 10 dB is 10^0.5 = 3.162.
  const float c = static_cast<float>(std::pow(10.0, db / 20.0));
  float e = 0;
  for (float v : x) e = std::max(e, std::fabs(v));
  std::vector<float> g(x.size()), out(x.size());
  for (int k = 0; k < n; ++k) {
    std::vector<float> win;
    // The window holds w samples starting at k - w / 2: w = 7 covers k - 3 to k + 3, w = 50 covers
    // k - 25 to k + 24. Near the ends it shrinks to the samples that exist.
    for (int j = k - w / 2; j < k - w / 2 + w; ++j)
      if (j >= 0 && j < n) win.push_back(std::fabs(x[j]));
    const float h = e / MedianOfWindow(win.data(), static_cast<int>(win.size()));
    // A gain at or above the critical one falls back to 1 instead of being held at the limit. A
    // median of zero gives an infinite ratio and so also ends as 1.
    g[k] = h < c ? h : 1.0f;
  }
  // Gains are smoothed with weights 1/4, 1/2, 1/4, from the finished g. The first and last sample
  // lack a neighbour and use their own gain.
  for (int k = 0; k < n; ++k)
    out[k] = x[k] * (k > 0 && k < n - 1 ? (g[k - 1] + 2 * g[k] + g[k + 1]) / 4 : g[k]);
  return out;
}

TEST(TimeAgc, InstantaneousAgcFollowsItsDefinition) {
  std::vector<float> x(500);
  // The amplitude jumps from 1 to 4 after sample 250, so gains both below and above the critical
  // value occur.
  for (int i = 0; i < 500; ++i) x[i] = static_cast<float>(std::sin(0.37 * i) * (1.0 + 3.0 * (i > 250)) + 0.01 * (i % 13));
  for (int w : {1, 2, 7, 50, 201}) {
    std::vector<float> y = x;
    CAgc::ApplyInstantaneousAgc(y.data(), w, 500, 10.0f);
    const std::vector<float> expected = BruteInstantaneousAgc(x, w, 10.0f);
    for (int i = 0; i < 500; ++i) ASSERT_NEAR(y[i], expected[i], 1e-5) << w << " " << i;
  }
  std::vector<float> y500 = x, y201 = x;
  CAgc::ApplyInstantaneousAgc(y500.data(), 500, 500, 10.0f);
  CAgc::ApplyInstantaneousAgc(y201.data(), 201, 500, 10.0f);
  EXPECT_EQ(y500, y201) << "windows of 201 samples or more use 201";
  std::vector<float> constant(100, 2.0f);
  CAgc::ApplyInstantaneousAgc(constant.data(), 11, 100, 10.0f);
  // With equal samples the peak equals every median, so each gain is exactly 1 and the data come
  // back bit for bit.
  EXPECT_EQ(constant, std::vector<float>(100, 2.0f));
  double curve[] = {1.0, 0.5, 0.1, 0.0};
  // The envelope is replaced by its gains in place. Against the peak of 1, 0.5 gives 2; 0.1 gives
  // 10, above 10 dB = 3.162, and 0 has no finite gain, so both become 1.
  CAgc::GainCurve(curve, 10.0f, 4);
  EXPECT_EQ(curve[0], 1.0);
  EXPECT_EQ(curve[1], 2.0);
  EXPECT_EQ(curve[2], 1.0) << "beyond the critical gain";
  EXPECT_EQ(curve[3], 1.0);
}

TEST_F(TimeProcessingTest, QelAgcKeepsAConstantEnvelopeAndPadsToAPowerOfTwo) {
  // |x| = 1 everywhere: the smoothed envelope keeps its mean, the gain is 1.
  Load(2, 1024, 1000.0f, [](int i, int j) { return (j % 2 ? 1.0f : -1.0f) * (i + 1); });
  Answer(CAgc::IDD, {{CAgc::IDC_GAIN, "10"}, {CAgc::IDC_HIGH_CUT, "50"}, {CAgc::IDC_SLOPE, "20"}},
         {{CAgc::IDC_NORMALIZE, 0}});
  Run(ID_QEL_AGC);
  // The odd step of 37 visits even and odd samples in turn, so both signs are checked. Trace 1
  // keeps its amplitude of 2 because normalising is off.
  for (int j = 0; j < 1024; j += 37) ASSERT_NEAR(S(1, j), (j % 2 ? 2.0f : -2.0f), 1e-5) << j;
  Load(1, 1000, 1000.0f, [](int, int j) { return std::sin(0.5f * j); });
  Answer(CAgc::IDD, {{CAgc::IDC_GAIN, "10"}, {CAgc::IDC_HIGH_CUT, "50"}, {CAgc::IDC_SLOPE, "20"}});
  Run(ID_QEL_AGC);
  // 1,000 samples grow to 1,024, the next power of two, and the header and the common sample count
  // must both follow.
  ASSERT_EQ(H(0).i_samples, 1024);
  EXPECT_EQ(parameter.i_max_samples, 1024);
  EXPECT_EQ(S(0, 1010), 0.0f) << "beyond the trace the samples are zero";
  // A decaying trace is equalised: late samples gain up to the critical gain.
  Load(1, 1000, 1000.0f, [](int, int j) { return static_cast<float>(std::sin(0.9 * j) * std::exp(-j / 400.0)); });
  Answer(CAgc::IDD, {{CAgc::IDC_GAIN, "10"}, {CAgc::IDC_HIGH_CUT, "20"}, {CAgc::IDC_SLOPE, "20"}},
         {{CAgc::IDC_NORMALIZE, 1}});
  Run(ID_QEL_AGC);
  float early = 0, late = 0;
  for (int j = 100; j < 200; ++j) early = std::max(early, std::fabs(S(0, j)));
  // Within the critical gain (10 dB) the late samples are raised to the early level.
  for (int j = 300; j < 380; ++j) late = std::max(late, std::fabs(S(0, j)));
  // Without gain the envelope at sample 300 is exp(-200 / 400) = 0.61 of that at sample 100, so a
  // ratio above 0.8 shows that the late part was raised.
  EXPECT_GT(late / early, 0.8f);
  EXPECT_LE(parameter.f_max_amplitude, 1.0f + 1e-6f);
}

TEST_F(TimeProcessingTest, InstantaneousAgcCommandRefusesBadWindowsAndKeepsSettingsOnCancel) {
  Load(2, 400, 1000.0f, [](int i, int j) { return static_cast<float>(std::sin(0.3 * j) * (j + 1) * (i + 1)); });
  // 0.5 ms is less than one 1 ms sample, and the 500 ms tried next is longer than the 400 ms
  // trace.
  Answer(CDlgInstantaneousAgc::IDD, {{CDlgInstantaneousAgc::IDC_WINDOW, "0.5"}});
  ExpectRefused(ID_INSTANTANEOUS_AGC, "window");
  Answer(CDlgInstantaneousAgc::IDD, {{CDlgInstantaneousAgc::IDC_WINDOW, "500"}});
  ExpectRefused(ID_INSTANTANEOUS_AGC, "window");
  // The last argument, 2, closes the dialog with Cancel.
  Answer(CDlgInstantaneousAgc::IDD, {{CDlgInstantaneousAgc::IDC_WINDOW, "33"}}, {}, 2);
  Run(ID_INSTANTANEOUS_AGC);
  // GetFloat leaves the variable alone when the setting does not exist, so -1 surviving shows that
  // neither the refused runs nor the cancelled one saved a window.
  float window = -1.0f;
  CSettingsSection().GetFloat("agc_window", window);
  EXPECT_EQ(window, -1.0f) << "Cancel writes no setting";
  // Read before the command runs, because the command overwrites the row. At 1 ms per sample the
  // window of 21 ms is 21 samples.
  std::vector<float> expected = Row(1, 400);
  CAgc::ApplyInstantaneousAgc(expected.data(), 21, 400, 10.0f);
  Answer(CDlgInstantaneousAgc::IDD, {{CDlgInstantaneousAgc::IDC_WINDOW, "21"}}, {{CDlgInstantaneousAgc::IDC_NORMALIZE, 0}});
  Run(ID_INSTANTANEOUS_AGC);
  EXPECT_EQ(Row(1, 400), expected);
  CSettingsSection().GetFloat("agc_window", window);
  EXPECT_EQ(window, 21.0f);
}

TEST_F(TimeProcessingTest, BatchCommandsKeepTheirDimensionsAndEndWhenNoFileIsChosen) {
  Answer(CDlgSetupDimensionSize::IDD, {{CDlgSetupDimensionSize::IDC_SAMPLES, "2048"}});
  Run(ID_BATCH_AGC_INSTANTANEOUS);  // the file dialog is cancelled
  EXPECT_TRUE(MessageShown("Instantaneous AGC has been finished !"));
  int samples = 0;
  // The dimension is saved once its dialog is accepted, even though no file was processed
  // afterwards.
  CSettingsSection().GetInt("batch_agc_max_sample", samples);
  EXPECT_EQ(samples, 2048);
}

// ---------------------------------------------------------------- deconvolution

TEST(TimeWiener, EachSolverMatchesScipySolveToeplitz) {
  for (int method : {0, 1, 2}) {
    std::vector<double> lags(20);
    // The lags go in and the filter comes out in the same array, so they are built afresh for
    // every solver.
    for (int k = 0; k < 20; ++k) lags[k] = std::pow(0.9, k) * std::cos(0.3 * k);
    const int result = DesignWienerFilter(lags.data(), 20, method, 1.0f);
    EXPECT_NE(result, kWienerSingular);
    // The conjugate gradient stops after a limited number of iterations and gets 5 percent; the
    // two direct solvers have to agree almost to rounding.
    const double tolerance = method == 1 ? 0.05 : 1e-9;
    for (int k = 0; k < 20; ++k) ASSERT_NEAR(lags[k], tref::kWiener20[k], tolerance * (1 + std::fabs(tref::kWiener20[k]))) << method << " " << k;
  }
}

TEST(TimeWiener, EdgeCasesOfTheDesign) {
  double one[] = {4.0};
  // One coefficient by Gauss elimination is a special case: the call returns 999 and leaves the
  // spike 1 in place of the lag.
  EXPECT_EQ(DesignWienerFilter(one, 1, 0, 1.0f), 999);
  EXPECT_EQ(one[0], 1.0) << "Gauss keeps the spike for one coefficient";
  for (int method : {1, 2}) {
    double c[] = {4.0};
    DesignWienerFilter(c, 1, method, 1.0f);
    // Prewhitening of 1 percent raises the zero lag to 4 * 1.01 = 4.04, and the single coefficient
    // is its inverse.
    EXPECT_NEAR(c[0], 1.0 / 4.04, 1e-12) << method;
  }
  double zero[8] = {};
  // With no energy and no prewhitening the system has nothing on its diagonal, and each solver
  // must report that instead of dividing by zero.
  for (int method : {0, 1, 2}) EXPECT_EQ(DesignWienerFilter(zero, 8, method, 0.0f), kWienerSingular) << method;
  std::vector<double> lags(300, 0.0);
  lags[0] = 1.0;
  lags[1] = 0.5;
  std::vector<double> copy = lags;
  DesignWienerFilter(copy.data(), 300, 2, 0.0f);
  EXPECT_EQ(copy[299], lags[299]) << "Levinson solves for 256 coefficients at most";
  double r[] = {2.0, 0.5, 0.1}, y[] = {1.0, 2.0, 3.0}, x[3];
  ASSERT_EQ(SolveToeplitzLevinson(r, y, x, 3), 0);
  // The solution is put back into the three rows of the symmetric matrix whose first row is r, so
  // the check needs no reference values.
  EXPECT_NEAR(2.0 * x[0] + 0.5 * x[1] + 0.1 * x[2], 1.0, 1e-12);
  EXPECT_NEAR(0.5 * x[0] + 2.0 * x[1] + 0.5 * x[2], 2.0, 1e-12);
  EXPECT_NEAR(0.1 * x[0] + 0.5 * x[1] + 2.0 * x[2], 3.0, 1e-12);
}

TEST(TimeWiener, ConjugateGradientNeverPassesFiftyIterations) {
  const int n = 40;
  std::vector<std::vector<double>> a(n, std::vector<double>(n));
  std::vector<double*> rows(n);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) a[i][j] = 1.0 / (1 + i + j);  // Hilbert: slow to converge
    rows[i] = a[i].data();
  }
  // 60 places are given for a limit of 50. Those beyond keep -1, so norms[50] shows that no norm
  // was stored past the fiftieth.
  std::vector<double> b(n, 1.0), x0(n, 0.0), norms(60, -1.0);
  CConjugateGradient solver;
  const int result = solver.Solve(rows.data(), b.data(), x0.data(), norms.data(), n, 50);
  EXPECT_LE(result, 50);
  EXPECT_EQ(norms[50], -1.0);
}

TEST_F(TimeProcessingTest, UnknownWaveletDeconvolutionMatchesNumpyAndScipy) {
  // r[k] is the spike that lies k samples back, so the wavelet 1, -0.9, 0.3 follows each spike:
  // the one at 10 gives 1, -0.9 and 0.3 at samples 10, 11 and 12. Spikes are far enough apart not
  // to overlap.
  Load(2, 256, 1000.0f, [](int i, int j) {
    // The reference trace: spikes through lfilter([1, -0.9, 0.3]).
    static const int at[] = {10, 47, 90, 150, 200};
    static const double amp[] = {1.0, -0.6, 0.8, 0.5, -0.9};
    double r[3] = {0, 0, 0};
    for (int s = 0; s < 5; ++s)
      for (int k = 0; k < 3; ++k)
        if (j - k == at[s]) r[k] = amp[s];
    return i == 1 ? 0.0f : static_cast<float>(r[0] - 0.9 * r[1] + 0.3 * r[2]);
  });
  Answer(CDeconvolution::IDD, {{CDeconvolution::IDC_PREWHITENING, "1"}, {CDeconvolution::IDC_LENGTH, "30"}},
         {{CDeconvolution::IDC_LEVINSON, 1}});
  Run(ID_DECONVOLUTION_UNKNOWN_WAVELET);
  for (int j = 0; j < 256; ++j) ASSERT_NEAR(S(0, j), tref::kDeconvolved256[j], 1e-6) << j;
  EXPECT_EQ(Row(1, 256), std::vector<float>(256, 0.0f)) << "a dead trace stays silent";
  EXPECT_EQ(view->m_DeconvolutionSettings.iMethod, 2);
  EXPECT_FLOAT_EQ(view->m_DeconvolutionSettings.fOperatorLength, 30.0f);
  for (int method : {CDeconvolution::IDC_GAUSS, CDeconvolution::IDC_CONJUGATE}) {
    // Every solver has to start from the loaded traces, so the previous deconvolution is undone
    // first.
    Run(ID_EDIT_UNDO_TRACES);
    Answer(CDeconvolution::IDD, {{CDeconvolution::IDC_PREWHITENING, "1"}, {CDeconvolution::IDC_LENGTH, "30"}},
           {{method, 1}});
    Run(ID_DECONVOLUTION_UNKNOWN_WAVELET);
    for (int j = 0; j < 256; ++j) ASSERT_NEAR(S(0, j), tref::kDeconvolved256[j], method == CDeconvolution::IDC_GAUSS ? 1e-6 : 2e-3) << j;
  }
}

TEST_F(TimeProcessingTest, KnownWaveletAndOperatorsFollowTheirLengths) {
  Load(3, 1000, 1000.0f, [](int i, int j) { return static_cast<float>(std::sin(0.21 * j + i) * std::exp(-j / 300.0)); });
  const std::vector<float> second = Row(1, 1000);
  ExpectRefused(ID_DECONVOLUTION_KNOWN_WAVELET, "No trace is selected for wavelet.");  // no dialog answer needed? Cancel first
  parameter.pi_selected[1] = 1;
  parameter.pi_selected[2] = 1;
  // A one-sample operator by Gauss elimination keeps the spike: every trace divided by N.
  Answer(CDeconvolution::IDD, {{CDeconvolution::IDC_LENGTH, "1"}}, {{CDeconvolution::IDC_GAUSS, 1}});
  Run(ID_DECONVOLUTION_KNOWN_WAVELET);
  // The result has the transform's length, 1,024, the next power of two above 1,000 samples.
  ASSERT_EQ(H(1).i_samples, 1024);
  EXPECT_NEAR(S(1, 100), second[100] / 1024.0f, 1e-9);
  EXPECT_EQ(parameter.i_data_domain, kDomainTime);
  Run(ID_EDIT_UNDO_TRACES);
  Answer(CDeconvolution::IDD, {{CDeconvolution::IDC_LENGTH, "300"}}, {{CDeconvolution::IDC_GAUSS, 1}});
  Run(ID_WIENER_OPERATORS);
  // 300 coefficients are asked for and the row becomes 512 samples, the next power of two. The
  // solver's own limit then decides where the zeros begin.
  ASSERT_EQ(H(0).i_samples, 512);
  EXPECT_NE(S(0, 254), 0.0f);
  EXPECT_EQ(S(0, 255), 0.0f) << "Gauss elimination: 255 coefficients";
  Run(ID_EDIT_UNDO_TRACES);
  Answer(CDeconvolution::IDD, {{CDeconvolution::IDC_LENGTH, "300"}}, {{CDeconvolution::IDC_LEVINSON, 1}});
  Run(ID_WIENER_OPERATORS);
  EXPECT_NE(S(0, 255), 0.0f);
  EXPECT_EQ(S(0, 256), 0.0f) << "Levinson: 256 coefficients";
  Run(ID_EDIT_UNDO_TRACES);
  // 0.2 ms is shorter than one 1 ms sample, so the operator would have no coefficient.
  Answer(CDeconvolution::IDD, {{CDeconvolution::IDC_LENGTH, "0.2"}});
  ExpectRefused(ID_DECONVOLUTION_UNKNOWN_WAVELET, "operator length");
}

TEST_F(TimeProcessingTest, SingularDeconvolutionSystemsChangeNothing) {
  Load(2, 200, 1000.0f, [](int i, int j) { return i == 0 ? 0.0f : static_cast<float>(std::sin(0.1 * j)); });
  parameter.pi_selected[0] = 1;  // a silent wavelet
  for (int method : {CDeconvolution::IDC_GAUSS, CDeconvolution::IDC_CONJUGATE, CDeconvolution::IDC_LEVINSON}) {
    // Prewhitening is a share of the zero lag, which is 0 for a silent wavelet. As a refusal
    // leaves the store unchanged, the loop needs no undo between the solvers.
    Answer(CDeconvolution::IDD, {{CDeconvolution::IDC_PREWHITENING, "0"}, {CDeconvolution::IDC_LENGTH, "20"}},
           {{method, 1}});
    ExpectRefused(ID_DECONVOLUTION_KNOWN_WAVELET, "singular");
  }
}

// ---------------------------------------------------------------- trace combination

TEST_F(TimeProcessingTest, ConnectJoinsEachPositionAndHandlesLargeGroups) {
  Reopen(130, 4096);
  // 120 traces of 10 samples at one position, then 2 traces at another.
  Load(122, 10, 1000.0f, [](int i, int j) { return static_cast<float>(i * 10 + j); });
  // The value 10 i + j numbers all samples in sequence, so after joining 120 traces of 10 the
  // value at each index equals the index, and the second group starts at 1200.
  for (int i = 0; i < 122; ++i) g_TraceStore.pHeaders[i].i_receiver = i < 120 ? 500 : 900;
  Run(ID_CONNECT_TRACES);
  ASSERT_EQ(Count(), 2);
  EXPECT_EQ(H(0).i_samples, 1200);
  EXPECT_EQ(S(0, 1199), 1199.0f);
  EXPECT_EQ(H(1).i_samples, 20);
  EXPECT_EQ(S(1, 0), 1200.0f);
  // Output channels are renumbered from 0, so the second joined trace is channel 1.
  EXPECT_EQ(H(1).i_channel, 1);
  Run(ID_EDIT_UNDO_TRACES);
  EXPECT_EQ(Count(), 122);
  // 24 distinct positions stay 24 traces, renumbered from 0.
  Load(24, 50, 1000.0f, [](int i, int j) { return static_cast<float>(i + j); });
  Run(ID_CONNECT_TRACES);
  EXPECT_EQ(Count(), 24);
  EXPECT_EQ(H(5).i_channel, 5);
  EXPECT_EQ(S(5, 3), 8.0f);
  // A group longer than a row is cut at the row's length.
  Reopen(130, 1000);
  Load(122, 10, 1000.0f, [](int i, int j) { return static_cast<float>(i * 10 + j); });
  for (int i = 0; i < 122; ++i) g_TraceStore.pHeaders[i].i_receiver = i < 120 ? 500 : 900;
  Run(ID_CONNECT_TRACES);
  ASSERT_EQ(Count(), 2);
  // 1,200 joined samples are cut to the row length of 1,000. The second group, 20 samples, must
  // come through whole.
  EXPECT_EQ(H(0).i_samples, 1000);
  EXPECT_EQ(S(0, 999), 999.0f);
  EXPECT_EQ(H(1).i_samples, 20);
}

TEST_F(TimeProcessingTest, SubtractAndRmseOfRepeatedRecords) {
  Reopen(130, 4096);
  // Two identical records of 24 positions, the second 2.5 times louder.
  Load(48, 100, 1000.0f, [](int i, int j) { return static_cast<float>(std::sin(0.1 * j + i % 24)) * (i < 24 ? 1.0f : 2.5f); });
  // Traces i and i + 24 get the same position, which makes them a pair of repeats.
  for (int i = 0; i < 48; ++i) g_TraceStore.pHeaders[i].i_receiver = 100 * (i % 24);
  Run(ID_SHOW_RMSE);
  // The second record is 2.5 times louder and the error is still zero, so the measure has to
  // ignore a constant factor between the records.
  EXPECT_TRUE(MessageShown("RMSE=0.000000")) << ui().LastMessage();
  Load(48, 100, 1000.0f, [](int i, int j) { return static_cast<float>(std::sin(0.1 * j + i % 24)); });
  for (int i = 0; i < 48; ++i) g_TraceStore.pHeaders[i].i_receiver = 100 * (i % 24);
  Run(ID_SUBTRACT_REPEATS);
  ASSERT_EQ(Count(), 24);
  float peak = 0;
  for (int i = 0; i < 24; ++i)
    for (int j = 0; j < 100; ++j) peak = std::max(peak, std::fabs(S(i, j)));
  // Both records are now equally loud, so every pair cancels and 24 nearly silent traces remain.
  EXPECT_LT(peak, 1e-6f);
  // A group of 120 traces at one position is no overrun.
  Load(120, 30, 1000.0f, [](int i, int j) { return static_cast<float>(i + j); });
  for (int i = 0; i < 120; ++i) g_TraceStore.pHeaders[i].i_receiver = 0;
  Run(ID_SUBTRACT_REPEATS);
  ASSERT_EQ(Count(), 1);
  // The value is trace 1 minus trace 0 at sample 7: (1 + 7) - (0 + 7) = 1.
  EXPECT_EQ(S(0, 7), 1.0f);
}

TEST_F(TimeProcessingTest, SortKeepsTiesAndSubtractSelectedTraceCanBeUndone) {
  Load(4, 10, 1000.0f, [](int i, int j) { return static_cast<float>(10 * i + j); });
  const int positions[] = {300, 100, 300, 200};
  for (int i = 0; i < 4; ++i) g_TraceStore.pHeaders[i].i_receiver = positions[i];
  Run(ID_SORT_BY_DISTANCE);
  // Sorted by 100, 200, 300, 300 the input traces come out as 1, 3, 0, 2. Traces 0 and 2 share
  // 300, and trace 0 must stay ahead.
  EXPECT_EQ(S(0, 0), 10.0f);
  EXPECT_EQ(S(2, 0), 0.0f);
  EXPECT_EQ(S(3, 0), 20.0f) << "ties keep their order";
  // The command is offered only while a trace is selected.
  EXPECT_FALSE(Enabled(ID_SUBTRACT_SELECTED_TRACE));
  parameter.pi_selected[1] = 1;
  EXPECT_TRUE(Enabled(ID_SUBTRACT_SELECTED_TRACE));
  Run(ID_SUBTRACT_SELECTED_TRACE);
  EXPECT_EQ(S(1, 4), 0.0f);
  // After sorting, row 1 is input trace 3. At sample 4 row 0 holds 14 and row 1 holds 34, so the
  // difference is -20, and the selected trace itself becomes zero.
  EXPECT_EQ(S(0, 4), 10.0f - 30.0f);
  Run(ID_EDIT_UNDO_TRACES);
  EXPECT_EQ(S(1, 4), 34.0f);
}

// ---------------------------------------------------------------- Cancel

// Presses Cancel in the progress window as soon as it shows; the clock
// runs a second per look.
class TimeCancellingUi : public platform::ScriptedUi {
 public:
  // Time moves a full second at each look, so a progress window that waits for some time to pass
  // shows without any real delay.
  std::uint32_t TickCount() override { return m_now += 1000; }
  void PumpMessages() override {
    platform::ScriptedUi::PumpMessages();
    // Goes over a copy of the list, because pressing Cancel may close the dialog and change the
    // list during the loop.
    for (platform::CDialog* d : std::vector<platform::CDialog*>(modeless))
      if (d->TemplateId() == 267 && d->HasWindow()) d->PressButton(platform::IDCANCEL);
  }
  std::uint32_t m_now = 0;
};

TEST_F(TimeProcessingTest, CancelInTheProgressWindowRestoresEverything) {
  Load(4, 1000, 1000.0f, [](int i, int j) { return static_cast<float>(std::sin(0.2 * j + i) * (j % 17)); });
  Run(ID_MEDIAN_SUBTRACT_FIRST_ARRIVAL);  // one snapshot to keep at undo level 2
  const StoreSnapshot before = StoreSnapshot::Take();
  TimeCancellingUi cancelling;
  // The commands now talk to the cancelling UI. It is a local object, so the previous one has to
  // be set again before the test ends; no ASSERT stands in between that could leave early.
  platform::Ui* previous = platform::SetUi(&cancelling);
  // Queues the answer on the cancelling UI itself, since that is the one the commands ask while it
  // is installed.
  auto answer = [&](int templateId, std::map<int, std::string> texts) {
    platform::DialogResponse r;
    r.templateId = templateId;
    r.texts = std::move(texts);
    cancelling.QueueDialog(r);
  };
  answer(CDeconvolution::IDD, {{CDeconvolution::IDC_LENGTH, "20"}});
  Run(ID_DECONVOLUTION_UNKNOWN_WAVELET);
  answer(CAgc::IDD, {{CAgc::IDC_GAIN, "10"}, {CAgc::IDC_HIGH_CUT, "50"}, {CAgc::IDC_SLOPE, "20"}});
  Run(ID_QEL_AGC);
  answer(CResample::IDD, {{CResample::IDC_INTERVAL, "0.5"}});
  Run(ID_RESAMPLE_SPLINE);
  Run(ID_TIME_INTERPOLATION);
  platform::SetUi(previous);
  // One comparison covers all four cancelled commands, and a change left by any of them would
  // show. The resampling commands also set the common sampling interval, so that is checked
  // separately.
  EXPECT_TRUE(StoreSnapshot::Take() == before);
  EXPECT_FLOAT_EQ(parameter.f_sampling_ms, 1.0f);
}

// ---------------------------------------------------------------- menus

TEST_F(TimeProcessingTest, MenusOfferEveryCommand) {
  platform::MenuResource menu = LoadMenuResource(IDR_MAINFRAME, 0);
  for (int id : {ID_MEDIAN_ENHANCE_VERTICAL, ID_VELOCITY_FILTER_MEDIAN, ID_DETECT_EVENTS, ID_CALCULATE_Q, ID_NOTCH_FILTER,
                 ID_NOTCH_FILTER_LSM, ID_RESAMPLE_SPLINE, ID_TIME_INTERPOLATION_UNALIASED, ID_NMO_CORRECTION, ID_QEL_AGC,
                 ID_INSTANTANEOUS_AGC, ID_BATCH_AGC_INSTANTANEOUS, ID_DECONVOLUTION_UNKNOWN_WAVELET, ID_CONNECT_TRACES,
                 ID_SHOW_RMSE, ID_SUBTRACT_SELECTED_TRACE})
  {
    // A command needs both a handler in the view and a place in some popup of the main menu; with
    // only one of them the user could not run it from there.
    EXPECT_TRUE(view->m_commands.Has(id)) << id;
    EXPECT_NE(menu.FindPopupOf(id), nullptr) << id;
  }
}

}  // namespace time_processing_test
