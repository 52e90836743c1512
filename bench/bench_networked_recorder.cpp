// The networked recorder's hot paths: the worker's copy of the noise block
// (every 200 ms) and a received record taken out of "WaveformData" into
// trace rows, beside a plain memcpy of the same bytes out of the mapping.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "acquisition/networked/pellow_blocks.h"
#include "platform/ipc/shared_memory.h"
#include "platform/text.h"

namespace {

platform::SharedMemory& Block(const char* name, std::size_t size) {
  static platform::SharedMemory noise, waveform;
  platform::SharedMemory& b = size == pellow::kNoiseBlockSize ? noise : waveform;
  if (!b.IsMapped()) {
    const std::string unique = platform::Format("%s-bench-%d", name, static_cast<int>(getpid()));
    b.Create(unique, size);
    b.Unlink();  // the mapping stays; the name goes
    std::memset(b.Data(), 0, size);
  }
  return b;
}

void BM_NoiseBlockCopy(benchmark::State& state) {
  platform::SharedMemory& b = Block("NoiseMonitor", pellow::kNoiseBlockSize);
  const std::int32_t words[3] = {1, 48, 40};
  b.WriteAt(0, words, sizeof words);
  pellow::NoiseCopy copy;
  for (auto _ : state) {
    pellow::ReadNoiseBlock(b, copy);
    benchmark::DoNotOptimize(copy.data[0][0]);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(sizeof(float) * 48 * 40));
}
BENCHMARK(BM_NoiseBlockCopy);

// channels x 16384 samples of the block into rows (the record's copy, then
// the rows of the trace store).
void BM_RecordToTraces(benchmark::State& state) {
  const int channels = static_cast<int>(state.range(0));
  platform::SharedMemory& b = Block("WaveformData", pellow::kWaveformBlockSize);
  const std::int32_t samples = pellow::kWaveSlabSamples, interval = 125000;
  b.WriteAt(pellow::kWaveSamplesOffset, &samples, 4);
  b.WriteAt(pellow::kWaveIntervalNsOffset, &interval, 4);
  std::vector<std::vector<float>> rows(static_cast<std::size_t>(channels), std::vector<float>(16401));
  pellow::RecordCopy record;
  for (auto _ : state) {
    pellow::ReadRecord(b, channels, 16400, record);
    for (int c = 0; c < channels; ++c)
      std::memcpy(rows[static_cast<std::size_t>(c)].data(), record.Row(c), sizeof(float) * record.samples);
    benchmark::DoNotOptimize(rows[0][0]);
  }
  state.SetBytesProcessed(state.iterations() * channels * static_cast<std::int64_t>(sizeof(float)) * 16400);
}
BENCHMARK(BM_RecordToTraces)->Arg(48)->Arg(128);

// The yardstick: one memcpy of the same slabs out of the mapping.
void BM_RecordMemcpy(benchmark::State& state) {
  const int channels = static_cast<int>(state.range(0));
  platform::SharedMemory& b = Block("WaveformData", pellow::kWaveformBlockSize);
  std::vector<float> out(static_cast<std::size_t>(channels) * pellow::kWaveSlabSamples);
  const char* slabs = static_cast<const char*>(b.Data()) + pellow::kWaveSlabsOffset;
  for (auto _ : state) {
    std::memcpy(out.data(), slabs, sizeof(float) * out.size());
    benchmark::DoNotOptimize(out[0]);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(sizeof(float) * out.size()));
}
BENCHMARK(BM_RecordMemcpy)->Arg(48)->Arg(128);

}  // namespace

BENCHMARK_MAIN();
