// The networked recorder's noise block and its worker thread. These tests
// use only the block and worker code, so that scripts/tsan-monitor.sh can
// build and run them under ThreadSanitizer as well.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "acquisition/networked/noise_worker.h"
#include "acquisition/networked/pellow_blocks.h"
#include "platform/ipc/shared_memory.h"

namespace noise_worker_test {

using namespace std::chrono_literals;

// Waits until the worker has made `copies` copies; false when it has not
// within a minute.
bool WaitForCopies(const pellow::NoiseWorker& worker, std::uint64_t copies) {
  const auto end = std::chrono::steady_clock::now() + 60s;
  while (worker.Copies() < copies) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::yield();
  }
  return true;
}

// A block that claims 128 channels and more samples than it has room for
// gives the rows the program keeps, no more.
TEST(NoiseBlock, CopiesOnlyTheRowsKept) {
  platform::SharedMemory block;
  ASSERT_TRUE(block.Create("NoiseTest", pellow::kNoiseBlockSize));
  std::vector<float> all(static_cast<std::size_t>(pellow::kNoiseBlockChannels) * pellow::kNoiseSamplesPerBlock);
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<float>(i);
  ASSERT_TRUE(block.WriteAt(pellow::kNoiseDataOffset, all.data(), sizeof(float) * all.size()));
  const std::int32_t words[3] = {2, 128, 999};
  ASSERT_TRUE(block.WriteAt(0, words, sizeof words));
  pellow::NoiseCopy copy;
  ASSERT_TRUE(pellow::ReadNoiseBlock(block, copy));
  EXPECT_EQ(copy.state, 2);
  EXPECT_EQ(copy.channels, 128);
  EXPECT_EQ(copy.samples, 40);
  EXPECT_EQ(copy.rows, 48);
  EXPECT_EQ(copy.data[47][39], static_cast<float>(47 * 40 + 39));
  block.Unlink();
}

// A received record: the block's sample word within the slab (refused
// beyond it) and kept within the rows, the channels within the block, each
// row taken from its own slab.
TEST(WaveformBlock, RecordCopiedOutSlabBySlab) {
  platform::SharedMemory block;
  ASSERT_TRUE(block.Create("RecordTest", pellow::kWaveformBlockSize));
  auto* slabs = reinterpret_cast<float*>(static_cast<char*>(block.Data()) + pellow::kWaveSlabsOffset);
  for (int c = 0; c < pellow::kWaveChannels; ++c)
    for (int k = 0; k < pellow::kWaveSlabSamples; k += 97) slabs[c * pellow::kWaveSlabSamples + k] = c * 100000.0f + k;
  struct Case {
    int samplesWord, channels, maxSamples;
    bool ok;
    int samples, copiedChannels;
  } cases[] = {
      {16384, 48, 16400, true, 16384, 48},  {1000, 24, 16400, true, 1000, 24}, {1000, 200, 16400, true, 1000, 128},
      {16384, 12, 5000, true, 5000, 12},    {0, 24, 16400, false, 0, 0},       {-5, 24, 16400, false, 0, 0},
      {1000, 0, 16400, false, 0, 0},
      // More than a slab holds: the samples past the controller's would be stale.
      {16385, 24, 16400, false, 0, 0},      {20000, 200, 16400, false, 0, 0},  {0x7fffffff, 24, 16400, false, 0, 0},
  };
  for (const Case& c : cases) {
    const std::int32_t words[3] = {125000, 0, c.samplesWord};
    ASSERT_TRUE(block.WriteAt(0, words, sizeof words));
    pellow::RecordCopy r;
    ASSERT_EQ(pellow::ReadRecord(block, c.channels, c.maxSamples, r), c.ok) << c.samplesWord;
    if (!c.ok) continue;
    EXPECT_EQ(r.intervalNs, 125000);
    ASSERT_EQ(r.samples, c.samples);
    ASSERT_EQ(r.channels, c.copiedChannels);
    for (int ch : {0, c.copiedChannels - 1})
      for (int k : {0, 97 * ((c.samples - 1) / 97)}) EXPECT_EQ(r.Row(ch)[k], ch * 100000.0f + k) << ch << " " << k;
  }
  block.Unlink();
}

TEST(NoiseWorker, OneWorkerCopiesUntilStoppedAndJoined) {
  std::atomic<int> reads{0};
  std::atomic<int> inside{0};
  std::atomic<int> most{0};
  auto reader = [&](pellow::NoiseCopy& c) {
    const int now = ++inside;
    int seen = most.load();
    while (now > seen && !most.compare_exchange_weak(seen, now)) {
    }
    c.state = 1;
    c.rows = 1;
    c.data[0][0] = static_cast<float>(++reads);
    --inside;
    return true;
  };
  pellow::NoiseWorker worker;
  ASSERT_TRUE(worker.Start(reader, 1ms));
  EXPECT_FALSE(worker.Start(reader, 1ms));  // a second start leaves the one worker
  ASSERT_TRUE(WaitForCopies(worker, 5));
  pellow::NoiseCopy taken;
  ASSERT_TRUE(worker.TakeNewest(taken));
  EXPECT_GE(taken.data[0][0], 1.0f);
  worker.Stop();
  EXPECT_FALSE(worker.Running());
  EXPECT_EQ(most.load(), 1);  // never two readers at once
  // Started again after a stop, it copies again.
  ASSERT_TRUE(worker.Start(reader, 1ms));
  EXPECT_TRUE(WaitForCopies(worker, 1));
  worker.Stop();
}

// The worker reads a real block while another thread (the controller's
// side) writes it and this thread takes the copies: every copy taken is
// whole rows of what the block claimed, never past the rows kept.
TEST(NoiseWorker, CopiesABlockBeingWrittenAndHandsThemOver) {
  platform::SharedMemory block;
  ASSERT_TRUE(block.Create("NoiseWorkerTest", pellow::kNoiseBlockSize));
  std::atomic<bool> writing{true};
  std::thread writer([&] {
    std::vector<float> data(static_cast<std::size_t>(pellow::kNoiseBlockChannels) * pellow::kNoiseSamplesPerBlock);
    for (int round = 0; writing.load(); ++round) {
      const std::int32_t words[3] = {1 + round % 2, 8 + round % 121, 40};
      std::fill(data.begin(), data.end(), static_cast<float>(round));
      block.WriteAt(pellow::kNoiseDataOffset, data.data(), sizeof(float) * data.size());
      block.WriteAt(0, words, sizeof words);
      std::this_thread::yield();
    }
  });
  pellow::NoiseWorker worker;
  ASSERT_TRUE(worker.Start([&](pellow::NoiseCopy& c) { return pellow::ReadNoiseBlock(block, c); }, 1ms));
  int taken = 0;
  pellow::NoiseCopy copy;
  const auto end = std::chrono::steady_clock::now() + 60s;
  while (taken < 20 && std::chrono::steady_clock::now() < end) {
    if (!WaitForCopies(worker, worker.Copies() + 1)) break;
    if (!worker.TakeNewest(copy)) continue;
    ++taken;
    EXPECT_LE(copy.rows, pellow::kNoiseRows);
    EXPECT_EQ(copy.rows, std::min(copy.channels, pellow::kNoiseRows));
  }
  worker.Stop();
  writing.store(false);
  writer.join();
  EXPECT_EQ(taken, 20);
  block.Unlink();
}

}  // namespace noise_worker_test
