// Spike traces from a traveltime file.
#include <gtest/gtest.h>

#include <fstream>

#include "modelling/synthetics/traveltimes/delta_traces.h"
#include "modelling_test_env.h"

using modellingtest::ModellingTest;
using modellingtest::StoreState;

namespace {

class DeltaTracesTest : public ModellingTest {
 protected:
  std::string WriteTimes(const std::string& text) {
    const std::string path = File("times.txt");
    std::ofstream(path) << text;
    return path;
  }
  void AnswerSampling(float dtMs, int samples, int button = platform::IDOK) {
    using G = CDlgGetSamplingAndDataLength;
    Answer(G::IDD, {{G::IDC_SAMPLING_TIME, dtMs}, {G::IDC_SAMPLES, static_cast<float>(samples)}}, {}, button);
  }
};

}  // namespace

TEST_F(DeltaTracesTest, EveryRecordBecomesATraceWithSpikesAtItsTimes) {
  Load(2, 16, 1000.0f, [](int, int j) { return static_cast<float>(j); });
  // Records: 12.5 m without times; 3 m with two times on one sample and one
  // beyond the record; 5 m whose third time is cut by the end of the file.
  ui().QueueFile(WriteTimes("12.5 0\n3.0 3\n10.0 10.4 900\n5.0\n3 1 2"));
  AnswerSampling(1.0f, 64);
  ASSERT_TRUE(Run(ID_DELTA_TRACES_FROM_TRAVELTIMES));
  ASSERT_EQ(Count(), 3);
  EXPECT_EQ(ui().fileDialogs.back().filter, "Traveltime file(*.*)|*.*||");
  EXPECT_EQ(Row(0), std::vector<float>(64, 0.0f));
  EXPECT_EQ(H(0).i_receiver, 1250);
  for (int j = 0; j < 64; ++j) {
    EXPECT_EQ(S(1, j), j == 10 ? -1.0f : 0.0f) << j;
    EXPECT_EQ(S(2, j), j == 1 || j == 2 ? -1.0f : 0.0f) << j;
  }
  EXPECT_EQ(H(1).i_channel, 2);
  EXPECT_EQ(H(1).i_receiver, 300);
  EXPECT_EQ(H(1).i_source, 0);
  EXPECT_FLOAT_EQ(H(1).f_delay, 1.0f);
  EXPECT_FLOAT_EQ(H(1).f_sampling, 1000.0f);
  EXPECT_FLOAT_EQ(parameter.f_first_receiver, 3.0f);
  EXPECT_FLOAT_EQ(parameter.f_last_receiver, 12.5f);
  EXPECT_FLOAT_EQ(parameter.f_time_end, 64.0f);
  EXPECT_FLOAT_EQ(parameter.f_max_amplitude, 1.0f);
  // The command took an undo snapshot.
  ASSERT_TRUE(Run(ID_EDIT_UNDO_TRACES));
  EXPECT_EQ(Count(), 2);
  EXPECT_EQ(S(1, 7), 7.0f);
}

TEST_F(DeltaTracesTest, RecordsCutByTheEndOfTheFile) {
  // A position without its count adds no trace.
  CTraveltimeFile file = ReadTraveltimeFile(WriteTimes("1.0 1 5\n7.0"), 100);
  ASSERT_EQ(file.records.size(), 1u);
  // A position and count without times is a trace without spikes.
  file = ReadTraveltimeFile(WriteTimes("1.0 1 5\n7.0 2"), 100);
  ASSERT_EQ(file.records.size(), 2u);
  EXPECT_TRUE(file.records[1].times.empty());
  EXPECT_NE(file.cutShort.find("ends within record 2: 0 of its 2 times are read"), std::string::npos) << file.cutShort;
  // An item that is not a number refuses the file, naming its line.
  file = ReadTraveltimeFile(WriteTimes("1.0 1 5\n2.0 1 x 3.0 1 7"), 100);
  EXPECT_TRUE(file.records.empty());
  EXPECT_NE(file.refusal.find("Line 2 of times.txt: \"x\" is not a number"), std::string::npos) << file.refusal;
  // One record more than asked for tells that there are more.
  file = ReadTraveltimeFile(WriteTimes("1 0 2 0 3 0 4 0"), 2);
  EXPECT_EQ(file.records.size(), 3u);
  file = ReadTraveltimeFile(File("missing.txt"), 10);
  EXPECT_FALSE(file.opened);
}

TEST_F(DeltaTracesTest, BadFilesAndCancelChangeNothing) {
  Load(2, 16, 1000.0f, [](int, int j) { return static_cast<float>(j); });
  ui().messages.clear();
  const StoreState before = StoreState::Take();
  ui().QueueCancelFile();
  Run(ID_DELTA_TRACES_FROM_TRAVELTIMES);
  EXPECT_TRUE(MessageShown("error in opening file"));
  ui().QueueFile(File("missing.txt"));
  Run(ID_DELTA_TRACES_FROM_TRAVELTIMES);
  EXPECT_EQ(ui().messages.size(), 2u);
  std::string many;
  for (int i = 0; i < 129; ++i) many += std::to_string(i) + " 1 5\n";
  ui().QueueFile(WriteTimes(many));
  Run(ID_DELTA_TRACES_FROM_TRAVELTIMES);
  EXPECT_TRUE(MessageShown("more than 128 records"));
  ui().QueueFile(WriteTimes("1e30 1 5\n"));
  Run(ID_DELTA_TRACES_FROM_TRAVELTIMES);
  EXPECT_TRUE(MessageShown("\"1e30\" is not a number from -20000000 to 20000000.")) << ui().LastMessage();
  ui().QueueFile(WriteTimes("1 1 5\n"));
  AnswerSampling(1.0f, 64, platform::IDCANCEL);
  Run(ID_DELTA_TRACES_FROM_TRAVELTIMES);
  ui().QueueFile(WriteTimes("1 1 5\n"));
  AnswerSampling(0.0f, 64);
  Run(ID_DELTA_TRACES_FROM_TRAVELTIMES);
  EXPECT_TRUE(MessageShown("Sampling time"));
  ui().QueueFile(WriteTimes("1 1 5\n"));
  AnswerSampling(1.0f, 9000);
  Run(ID_DELTA_TRACES_FROM_TRAVELTIMES);
  EXPECT_TRUE(MessageShown("data length"));
  EXPECT_TRUE(StoreState::Take() == before);
}
