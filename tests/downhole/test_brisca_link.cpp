// The logging-program link: the byte layouts of "Data1024" and
// "WaveformDataSharedMemoryPS" (and their "Sub" twins), the bounds of what
// they take, the start of the program (the fake sibling reads the blocks
// back), and text commands over the bus to this user's Brisca only.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "app/message_link.h"
#include "app/test_view_env.h"
#include "core/trace_params.h"
#include "links/links_command_ids.h"
#include "app/command_ids.h"
#include "filelist/commands/filelist_command_ids.h"
#include "filelist/group/file_list.h"
#include "downhole_test_env.h"
#include "links/links_test_env.h"
#include "platform/ipc/message_bus.h"
#include "support/scripted_ui.h"
#include "platform/ipc/shared_memory.h"
#include "support/temp_home.h"

namespace {

using downholetest::At;
using namespace linkstest;

// Both fixtures clear these four names before and after a test, so that a block filled by one test
// is not read by the next.
const std::vector<std::string> kBlocks = {brisca::kDataBlock, brisca::kWaveBlock, brisca::kDataBlockSub,
                                          brisca::kWaveBlockSub};

// Copies four bytes with memcpy, so the offset needs no alignment. There is no bounds check: off +
// 4 must not pass b.size(), which is why tests assert the block size first.
std::int32_t IntAt(const std::string& b, std::size_t off) {
  std::int32_t v = 0;
  std::memcpy(&v, b.data() + off, 4);
  return v;
}
float FloatAt(const std::string& b, std::size_t off) {
  float v = 0;
  std::memcpy(&v, b.data() + off, 4);
  return v;
}
// The bytes of a shared block as another program sees them ("" when none).
std::string PeekBlock(const std::string& name) {
  platform::SharedMemory m;
  if (!m.Open(CSharedBlock::SharedName(name))) return std::string();
  // The size is passed along because a block holds zero bytes that would end a C string. The copy
  // stays valid after m goes out of scope.
  return std::string(static_cast<const char*>(m.Data()), m.Size());
}

// Calls the table's fill functions directly, without a view. Gather prepares the headers, rows and
// picks that a fill takes, and Peek then reads back what another program would find.
class BriscaLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UsePrivateBlockNames();
    // VerticalShotsGoToTheSubBlocks relies on this: it expects the main data block not to exist at
    // all.
    RemoveBlocks(kBlocks);
  }
  void TearDown() override { RemoveBlocks(kBlocks); }
  std::string Peek(const std::string& name) { return PeekBlock(name); }
  // n traces of `samples` samples at depths 1, 2, ... with picks from the
  // layered borehole, stored as the pre-processed gather's depth picks.
  void Gather(int n, int samples) {
    headers.clear();
    // Every row gets its final length here, before rows takes pointers into it. Resizing a row
    // later would leave its pointer dangling. A second call builds headers, data and rows anew.
    data.assign(static_cast<std::size_t>(n), std::vector<float>(static_cast<std::size_t>(samples)));
    rows.clear();
    std::vector<float> picks;
    for (int i = 0; i < n; ++i) {
      headers.push_back(At(1.0f + i, 1 + i % 2, samples, 250.0f));
      // Each value names its trace and sample: trace 3, sample 7 is 30007. Values stay distinct up
      // to 10000 samples per trace, and a float holds the largest used here exactly.
      for (int k = 0; k < samples; ++k) data[i][k] = static_cast<float>(i * 10000 + k);
      rows.push_back(data[i].data());
      picks.push_back(model.Time(1.0f + i));
    }
    info.i_number_of_traces = n;
    info.i_plot_mode = 3;
    table.m_iMode = 2;
    table.StoreDepthPicks(headers.data(), n, picks.data(), 1);
  }
  testsupport::TempHome home;
  platform::ScopedScriptedUi scripted;
  downholetest::LayeredBorehole model;
  // More than the 600 traces of the largest gather, so that the limit of 512 seen in the bounds
  // test is the waveform block's and not the table's.
  CDownholeTable table{1200};
  CTraceParams info;
  std::vector<CHeader> headers;
  std::vector<std::vector<float>> data;
  std::vector<float*> rows;
};

TEST_F(BriscaLinkTest, DepthTableAndWaveformsInTheirLayouts) {
  Gather(20, 100);
  ASSERT_EQ(table.FillBriscaSharedMemory(info, headers.data(), rows.data(), "m", 1, 0.0f), 1);
  const std::string d = Peek(brisca::kDataBlock);
  // 4 bytes of count, 1024 depths from 4, 1024 times from 4100 and 160 bytes of label from 8196: 4
  // + 4096 + 4096 + 160 = 8356.
  ASSERT_EQ(d.size(), 8356u);
  EXPECT_EQ(IntAt(d, 0), 20);
  EXPECT_STREQ(d.data() + 8196, "Depth (m)");
  // The table of the layered borehole gives back its interval velocities.
  for (int i = 1; i < 20; ++i) {
    // Entry i is at depth i + 1, so 0.5 + i is the middle of the interval and never on a layer
    // boundary. For i = 5 the depths 5 and 6 m have the times 25 and 27.5 ms: 1 / 2.5 x 1000 = 400
    // m/s.
    const float dz = FloatAt(d, 4 + 4 * i) - FloatAt(d, 4 + 4 * (i - 1));
    const float dt = FloatAt(d, 4100 + 4 * i) - FloatAt(d, 4100 + 4 * (i - 1));
    EXPECT_NEAR(dz / dt * 1000.0f, model.VelocityAt(0.5f + i), 0.5f) << i;
  }
  const std::string w = Peek(brisca::kWaveBlock);
  // Five fields come first: the count, then 512 entries each for depth (4), interval in ms (2052),
  // sample count (4100) and component (6148), then the plot mode (8196). From 8200 each trace
  // takes 4096 floats, 16384 bytes: 8200 + 512 x 16384 = 8396808.
  ASSERT_EQ(w.size(), 8396808u);
  EXPECT_EQ(IntAt(w, 0), 20);
  EXPECT_FLOAT_EQ(FloatAt(w, 4 + 4 * 3), 4.0f);
  EXPECT_FLOAT_EQ(FloatAt(w, 2052 + 4 * 3), 0.25f);
  EXPECT_EQ(IntAt(w, 4100 + 4 * 3), 100);
  // Gather alternates the components 1 and 2, so trace 3 has 1 + 3 % 2 = 2.
  EXPECT_EQ(IntAt(w, 6148 + 4 * 3), 2);
  EXPECT_EQ(IntAt(w, 8196), 3);
  EXPECT_FLOAT_EQ(FloatAt(w, 8200 + 16384 * 3 + 4 * 7), 30007.0f);
  // Sample 100 is the first past the end of the 100-sample trace; the rest of its row reads as
  // zero.
  EXPECT_FLOAT_EQ(FloatAt(w, 8200 + 16384 * 3 + 4 * 100), 0.0f);
}

TEST_F(BriscaLinkTest, BoundsOfTracesSamplesAndShift) {
  struct Case {
    const char* what;
    int traces, samples;
    float shiftMs;
    int expectTraces, expectSamples;
    float sample0;  // of trace 1
  } cases[] = {{"600 traces give 512", 600, 10, 0.0f, 512, 10, 10000.0f},
               {"8000 samples give 4096", 3, 8000, 0.0f, 3, 4096, 10000.0f},
               {"pre-trigger shift moves the samples", 3, 50, -1.0f, 3, 50, 10004.0f}};
  for (const Case& c : cases) {
    Gather(c.traces, c.samples);
    ASSERT_EQ(table.FillBriscaSharedMemory(info, headers.data(), rows.data(), "m", 0, c.shiftMs), 1) << c.what;
    const std::string w = Peek(brisca::kWaveBlock);
    EXPECT_EQ(IntAt(w, 0), c.expectTraces) << c.what;
    // Trace 1 is checked because the first sample of trace 0 is 0, which could not be told from
    // memory that was never written.
    EXPECT_EQ(IntAt(w, 4100 + 4), c.expectSamples) << c.what;
    EXPECT_FLOAT_EQ(FloatAt(w, 8200 + 16384), c.sample0) << c.what;
  }
}

TEST_F(BriscaLinkTest, TwoReceiverDataHandOverCumulativeTimesWithoutWaveforms) {
  Gather(3, 10);
  // The four records pair the depths 1/2, 2/3, 3/4 and 4/5 m. The shared depths merge, so the
  // table handed over has five entries, not eight.
  for (int r = 0; r < 4; ++r) {
    CHeader h[2] = {At(1.0f + r), At(2.0f + r)};
    float picks[2] = {model.Time(1.0f + r), model.Time(2.0f + r)};
    table.StoreFilePicks(h, 2, picks, r);
  }
  ASSERT_EQ(table.FillBriscaSharedMemory(info, headers.data(), rows.data(), "ft", 3, 0.0f), 1);
  // The waveform block is still created, with a count of zero, although Gather supplied three
  // traces.
  EXPECT_EQ(IntAt(Peek(brisca::kWaveBlock), 0), 0);
  const std::string d = Peek(brisca::kDataBlock);
  EXPECT_EQ(IntAt(d, 0), 5);
  EXPECT_STREQ(d.data() + 8196, "Depth (ft)");
}

TEST_F(BriscaLinkTest, NothingPickedLeavesTheCountAndLabelUnwritten) {
  // The result is 0, yet the data block has been created at its full size, so a reader can open it
  // and finds no entries.
  EXPECT_EQ(table.FillBriscaSharedMemory(info, nullptr, nullptr, "m", 1, 0.0f), 0);
  const std::string d = Peek(brisca::kDataBlock);
  ASSERT_EQ(d.size(), 8356u);
  EXPECT_EQ(IntAt(d, 0), 0);
  EXPECT_EQ(d[8196], '\0');
}

TEST_F(BriscaLinkTest, VerticalShotsGoToTheSubBlocks) {
  CHeader h[2] = {At(4, 1, 10), At(6, 1, 10)};
  float picks[2] = {8.0f, 9.0f};
  table.m_iMode = 3;
  table.StoreDepthPicks(h, 2, picks, 1);
  std::vector<float> a(10, 1.0f), b(10, 2.0f);
  float* r[2] = {a.data(), b.data()};
  info.i_number_of_traces = 2;
  ASSERT_EQ(table.FillBriscaSharedMemorySub(info, h, r, "m", 1, 5.0f), 1);
  const std::string d = Peek(brisca::kDataBlockSub);
  EXPECT_EQ(IntAt(d, 0), 2);
  EXPECT_FLOAT_EQ(FloatAt(d, 8), 6.0f);
  // Entry 1 of the times is at 4100 + 4. The pick of 9 ms arrives unchanged: the 5.0f given to the
  // call does not move it.
  EXPECT_FLOAT_EQ(FloatAt(d, 4104), 9.0f);
  // The label here has no space before the bracket, unlike the "Depth (m)" of the main block.
  EXPECT_STREQ(d.data() + 8196, "Depth(m)");
  EXPECT_EQ(IntAt(Peek(brisca::kWaveBlockSub), 0), 2);
  EXPECT_TRUE(Peek(brisca::kDataBlock).empty());
}

TEST_F(BriscaLinkTest, ABlockOfAnotherSizeIsRefusedNotOverrun) {
  platform::SharedMemory old;
  ASSERT_TRUE(old.Create(CSharedBlock::SharedName(brisca::kDataBlock), 100));
  // The pattern makes any write into the 100 bytes visible. The block stays open through old, so
  // the fill meets the wrong size under its own name.
  std::memset(old.Data(), 0x5A, old.Size());
  Gather(3, 10);
  EXPECT_EQ(table.FillBriscaSharedMemory(info, headers.data(), rows.data(), "m", 1, 0.0f), 0);
  const auto* bytes = static_cast<const unsigned char*>(old.Data());
  EXPECT_EQ(std::count(bytes, bytes + 100, 0x5A), 100);
  EXPECT_FALSE(scripted.ui.messages.empty());
}

TEST_F(BriscaLinkTest, TheLoggingProgramStartsWithItsWordsAndReadsTheBlocks) {
  Gather(4, 10);
  ASSERT_EQ(table.FillBriscaSharedMemory(info, headers.data(), rows.data(), "m", 1, 0.0f), 1);
  const std::string log = home.Path("brisca.log");
  // The variables must be set before the launch, because the started program takes them from the
  // environment it inherits.
  setenv("MARLOCK_FAKE_SIBLING_LOG", log.c_str(), 1);
  setenv("MARLOCK_FAKE_SIBLING_BLOCKS", "Data1024,WaveformDataSharedMemoryPS", 1);
  table.m_csBriscaPath = Tool("fake_sibling");
  EXPECT_EQ(table.LaunchBrisca("DownholeSeismic", "1024", 2, 0), 1);
  // The program runs as a process of its own, so its log is waited for and not read at once.
  const std::string record = WaitForFile(log);
  unsetenv("MARLOCK_FAKE_SIBLING_BLOCKS");
  EXPECT_EQ(RecordedArgs(record), (std::vector<std::string>{"-Marlock95", "-DownholeSeismic", "-1024", "-2", "-0"}));
  EXPECT_NE(record.find("block Data1024 8356"), std::string::npos) << record;
  EXPECT_NE(record.find("block WaveformDataSharedMemoryPS 8396808"), std::string::npos) << record;
  const std::string copy = WaitForFile(log + ".Data1024.bin");
  ASSERT_EQ(copy.size(), 8356u);
  EXPECT_EQ(IntAt(copy, 0), 4);
}

TEST_F(BriscaLinkTest, TextsGoToTheLoggingProgramOnTheBus) {
  auto own = platform::MessageBus::Open("Marlock");
  ASSERT_TRUE(own);
  platform::MessageBus* saved = g_pMessageBus;
  // The global only borrows the bus that own holds, so it has to be put back before own is
  // destroyed at the end of the test.
  g_pMessageBus = own.get();
  EXPECT_EQ(table.SendToBrisca("Hello from Marlock"), 0);  // not running
  auto brisca = platform::MessageBus::Open("Brisca");
  ASSERT_TRUE(brisca);
  std::vector<platform::BusMessage> received;
  brisca->SetHandler([&](const platform::BusMessage& m) {
    received.push_back(m);
    return std::int64_t{1};
  });
  std::atomic<bool> done{false};
  // This thread is busy inside SendToBrisca, so the receiving end is polled from another one.
  // Until the join only EXPECT checks are used: an ASSERT would return with the thread still
  // joinable, which ends the process.
  std::thread poller([&] {
    while (!done) brisca->Poll(20);
  });
  EXPECT_EQ(table.SendToBrisca("TRAVELTIME_REFRESH"), 1);
  EXPECT_EQ(table.m_bWindowFound, 1);
  done = true;
  // The handler fills received on the poller's thread without a lock, so the vector is read only
  // after the join.
  poller.join();
  g_pMessageBus = saved;
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].kind, platform::MessageKind::CopyData);
  EXPECT_EQ(received[0].dwData, 0u);
  // The comparison covers the whole length, so a terminating zero sent along with the text would
  // fail it.
  EXPECT_EQ(received[0].bytes, "TRAVELTIME_REFRESH");
  EXPECT_EQ(received[0].senderUid, static_cast<std::uint32_t>(getuid()));
}

}  // namespace

namespace {

// Runs the hand-over through the view's commands. These work on the global table, picks and file
// list, so SetUp and TearDown reset the globals that the tests change.
class DownholeHandOverFlowTest : public viewtest::ViewTest {
 protected:
  void SetUp() override {
    UsePrivateBlockNames();
    RemoveBlocks(kBlocks);
    viewtest::ViewTest::SetUp();
    // A new table drops the picks that earlier tests stored in the global one.
    delete g_pDownholeTable;
    g_pDownholeTable = new CDownholeTable();
  }
  void TearDown() override {
    unsetenv("MARLOCK_FAKE_SIBLING_BLOCKS");
    unsetenv("MARLOCK_FAKE_SIBLING_ENDPOINT");
    // The file list and trigger offset are globals that outlive the view; left as they are, they
    // would change what the next test hands over.
    g_FileList.processing_mode = kGeneralProcessing;
    g_FileList.i_downhole_mode = 1;
    g_FileList.bAnalyzePWaveTogether = 0;
    g_fTriggerOffset = 0.0f;
    viewtest::ViewTest::TearDown();
    RemoveBlocks(kBlocks);
  }
  // Six traces at depths 1 .. 6 m picked on the layered borehole.
  void LoadPickedGather(int samples = 100) {
    Load(6, samples, 500.0f, [](int i, int k) { return static_cast<float>(i * 100000 + k); });
    for (int i = 0; i < 6; ++i) parameter.pf_pick[i] = model.Time(i * 1.0f + 1.0f);
    // Receiver positions are in centimetres: 100 is 1 m. They are set after Load, which supplies
    // the headers.
    for (int i = 0; i < 6; ++i) g_TraceStore.pHeaders[i].i_receiver = 100 * (i + 1);
  }
  downholetest::LayeredBorehole model;
};

// A picked downhole gather in memory: the command stores its picks by depth,
// fills the blocks and starts the logging program, which finds them.
TEST_F(DownholeHandOverFlowTest, PickedGatherIsHandedToTheLoggingProgram) {
  downholetest::LayeredBorehole model;
  Load(6, 100, 500.0f, [](int i, int k) { return static_cast<float>(i + k); });
  for (int i = 0; i < 6; ++i) parameter.pf_pick[i] = model.Time(i * 1.0f + 1.0f);
  for (int i = 0; i < 6; ++i) g_TraceStore.pHeaders[i].i_receiver = 100 * (i + 1);
  const std::string log = File("brisca.log");
  setenv("MARLOCK_FAKE_SIBLING_LOG", log.c_str(), 1);
  setenv("MARLOCK_FAKE_SIBLING_BLOCKS", "Data1024,WaveformDataSharedMemoryPS", 1);
  g_pDownholeTable->m_csBriscaPath = Tool("fake_sibling");
  // The program is told the group's layout and that the P-wave shots are
  // analysed together.
  g_FileList.i_downhole_mode = 1;
  g_FileList.bAnalyzePWaveTogether = 1;
  Run(ID_DOWNHOLE_SEISMIC_ANALYSIS);
  EXPECT_EQ(g_pDownholeTable->m_bLaunched, 1);
  const std::string record = WaitForFile(log);
  EXPECT_EQ(RecordedArgs(record), (std::vector<std::string>{"-Marlock95", "-DownholeSeismic", "-1024", "-1", "-1"}));
  const std::string copy = WaitForFile(log + ".Data1024.bin");
  ASSERT_EQ(copy.size(), 8356u);
  EXPECT_EQ(IntAt(copy, 0), 6);
  // Entry 5 is the depth 6 m: 5 m at 200 m/s and 1 m at 400 m/s give 25 + 2.5 = 27.5 ms.
  EXPECT_FLOAT_EQ(FloatAt(copy, 4100 + 4 * 5), model.Time(6.0f));
  const std::string waves = WaitForFile(log + ".WaveformDataSharedMemoryPS.bin");
  ASSERT_EQ(waves.size(), 8396808u);
  EXPECT_EQ(IntAt(waves, 0), 6);
  // Samples are i + k here, so trace 2, sample 3 is 5.
  EXPECT_FLOAT_EQ(FloatAt(waves, 8200 + 16384 * 2 + 4 * 3), 5.0f);
}

// In a downhole group, Register first break picks after Downhole seismic
// analysis hands the changed picks to the running logging program and
// tells it "TRAVELTIME_REFRESH".
TEST_F(DownholeHandOverFlowTest, RegisteredPicksRefreshTheRunningLoggingProgram) {
  auto bus = platform::MessageBus::Open("Marlock");
  ASSERT_TRUE(bus);
  platform::MessageBus* saved = g_pMessageBus;
  g_pMessageBus = bus.get();
  Run(ID_PROCESSING_MODE_DOWNHOLE);
  LoadPickedGather();
  const std::string log = File("brisca.log");
  setenv("MARLOCK_FAKE_SIBLING_LOG", log.c_str(), 1);
  setenv("MARLOCK_FAKE_SIBLING_BLOCKS", "Data1024", 1);
  // Makes the fake program open the endpoint that the refresh text is sent to.
  setenv("MARLOCK_FAKE_SIBLING_ENDPOINT", "Brisca", 1);
  g_pDownholeTable->m_csBriscaPath = Tool("fake_sibling");
  Run(ID_DOWNHOLE_SEISMIC_ANALYSIS);
  ASSERT_EQ(g_pDownholeTable->m_bLaunched, 1);
  ASSERT_FALSE(WaitForFile(log).empty());  // running, its endpoint open
  // Only the deepest pick changes after the first hand-over, so the refreshed block must differ in
  // entry 5 and keep entry 4 at 25 ms.
  parameter.pf_pick[5] = 99.0f;
  Run(ID_REGISTER_FIRST_BREAK_PICKS);
  const std::string texts = WaitForFile(log + ".texts");
  g_pMessageBus = saved;
  EXPECT_NE(texts.find("text TRAVELTIME_REFRESH\n"), std::string::npos) << texts;
  const std::string refreshed = WaitForFile(log + ".Data1024.after.bin");
  ASSERT_EQ(refreshed.size(), 8356u);
  EXPECT_EQ(IntAt(refreshed, 0), 6);
  EXPECT_FLOAT_EQ(FloatAt(refreshed, 4100 + 4 * 4), model.Time(5.0f));
  EXPECT_FLOAT_EQ(FloatAt(refreshed, 4100 + 4 * 5), 99.0f);
}

// A pre-trigger shift takes the waveform block's samples from the whole
// trace: a trace longer than the block fills all 4096 samples.
TEST_F(DownholeHandOverFlowTest, AShiftedLongTraceFillsTheWaveformBlock) {
  DestroyView();
  OpenView(8, 6000);
  delete g_pDownholeTable;
  g_pDownholeTable = new CDownholeTable();
  LoadPickedGather(5000);  // 2.5 s at 0.5 ms
  g_fTriggerOffset = -10.0f;  // 10 ms pre-trigger: samples from 20 on
  // The command asks while it runs, so the answers are queued before it, in the order in which
  // they are needed.
  ui().QueueAnswer(platform::IDYES);  // "Do you apply pre-trigger for waveform data?"
  ui().QueueCancelFile();             // the logging program is not there: not located
  Run(ID_DOWNHOLE_SEISMIC_ANALYSIS);
  EXPECT_TRUE(MessageShown("Do you apply pre-trigger for waveform data?"));
  // The block is filled even though the program was not located.
  const std::string waves = PeekBlock(brisca::kWaveBlock);
  ASSERT_EQ(waves.size(), 8396808u);
  EXPECT_EQ(IntAt(waves, 4100 + 4 * 2), 4096);
  // The last of the 4096 samples is 4095 + 20 = 4115 of the trace. Had the trace been cut to 4096
  // samples before the shift, the last 20 places would have no data.
  EXPECT_FLOAT_EQ(FloatAt(waves, 8200 + 16384 * 2 + 4 * 4095), 2.0f * 100000 + 4115);
  EXPECT_FLOAT_EQ(FloatAt(waves, 8200 + 16384 * 2), 2.0f * 100000 + 20);
}

}  // namespace
