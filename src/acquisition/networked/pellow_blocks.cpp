/*
 * Turns the controller's shared words into bounded private copies, and the program's settings into
 * words for the controller. Both readers fetch the counts first, limit or refuse them, and only
 * then copy samples; the finite test runs on the copy, which the controller can no longer change.
 * ReadNoiseBlock may leave its output partly filled when it fails, whereas ReadRecord touches its
 * output only on success. The writers only place words, so callers send the matching command after
 * them.
 */
#include "acquisition/networked/pellow_blocks.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/ipc/shared_memory.h"

namespace pellow {

namespace pellow_blocks_detail {

// Microseconds, indexed by interval code. The order must stay ascending, because
// RecordIntervalAcceptable takes the first and last entries as its limits.
constexpr float kIntervals[11] = {20.833f, 31.25f, 62.5f, 125.0f, 250.0f, 500.0f,
                                  1000.0f, 2000.0f, 4000.0f, 8000.0f, 16000.0f};
constexpr int kTriggerLevels[11] = {0, 1, 2, 3, 4, 5, 8, 16, 32, 64, 96};
// Samples, indexed by the same code as kIntervals. Codes 4 to 6 all come to 0.45 s, for example
// 900 samples at 500 µs.
constexpr int kPreTriggers[11] = {2000, 2000, 2000, 2000, 1800, 900, 450, 450, 450, 450, 450};

// The value is left untouched when the read fails.
bool ReadInt(const platform::SharedMemory& block, std::size_t offset, int& value) {
  std::int32_t v = 0;
  if (!block.ReadAt(offset, &v, sizeof v)) return false;
  value = v;
  return true;
}

// An empty range counts as finite.
bool AllFinite(const float* values, std::size_t count) {
  for (std::size_t k = 0; k < count; ++k)
    if (!std::isfinite(values[k])) return false;
  return true;
}

void Say(std::string* problem, std::string why) {
  if (problem) *problem = std::move(why);
}

bool WriteInt(platform::SharedMemory& block, std::size_t offset, int value) {
  const std::int32_t v = value;
  return block.WriteAt(offset, &v, sizeof v);
}

}  // namespace pellow_blocks_detail

float IntervalOfCode(int code) { return code >= 0 && code < 11 ? pellow_blocks_detail::kIntervals[code] : 0.0f; }

// A code outside 0-10 takes the nearest entry, so 12 gives 96, whereas IntervalOfCode answers 0.
int TriggerLevelOfCode(int code) {
  return std::clamp(pellow_blocks_detail::kTriggerLevels[std::clamp(code, 0, 10)], 0, 100);
}

int DefaultPreTrigger(int code) { return pellow_blocks_detail::kPreTriggers[std::clamp(code, 0, 10)]; }

// Without the signal trigger 800 samples give a count of 200, which at 125 µs is -0.025 s; 1024
// samples or more give 256.
float PreTriggerSeconds(bool preTriggerOff, bool signalTrigger, int nPreTrigger, int samples, float intervalUs) {
  if (preTriggerOff) return 0.0f;
  int count = nPreTrigger;
  if (!signalTrigger) {
    count = samples / 4;
    if (count > 255) count = 256;
  }
  const double intervalNs = static_cast<double>(intervalUs) * 1000.0;
  return static_cast<float>(-(static_cast<double>(count) * intervalNs) / 1e9);
}

int ChannelCountFromBlock(int blockCount, int maximum) {
  // The lower limit wins last: a count of 0, or a maximum below 8, still gives 8.
  return std::clamp(std::min(blockCount, maximum), kMinChannels, kMaxChannels);
}

bool ReadNoiseBlock(const platform::SharedMemory& block, NoiseCopy& out) {
  using pellow_blocks_detail::ReadInt;
  int state = 0, channels = 0, samples = 0;
  if (!ReadInt(block, kNoiseStateOffset, state) || !ReadInt(block, kNoiseChannelsOffset, channels) ||
      !ReadInt(block, kNoiseSamplesOffset, samples))
    return false;
  out.state = state;
  out.channels = std::clamp(channels, 0, kNoiseBlockChannels);
  out.samples = std::clamp(samples, 0, kNoiseSamplesPerBlock);
  out.rows = std::min(out.channels, kNoiseRows);
  // The channel slabs lie one after the other: one read for the rows kept.
  if (out.rows > 0 && !block.ReadAt(kNoiseDataOffset, out.data, sizeof(float) * kNoiseSamplesPerBlock * out.rows))
    return false;
  // Only the samples the block claims are tested, although whole rows of 40 are copied.
  out.finite = true;
  for (int c = 0; c < out.rows && out.finite; ++c)
    out.finite = pellow_blocks_detail::AllFinite(out.data[c], static_cast<std::size_t>(out.samples));
  return block.ReadAt(kNoiseBatteryOffset, &out.battery, sizeof out.battery);
}

bool WriteSamplingWords(platform::SharedMemory& block, const SamplingWords& w) {
  using pellow_blocks_detail::WriteInt;
  // The chain stops at the first failed write, leaving earlier words in place and later ones, gain
  // flags included, unwritten.
  bool ok = WriteInt(block, kWaveIntervalCodeOffset, w.intervalCode) && WriteInt(block, kWaveSamplesOffset, w.samples) &&
            WriteInt(block, kWaveIntervalNsOffset, w.intervalNs) &&
            block.WriteAt(kWavePreTriggerOffset, &w.preTriggerSeconds, sizeof w.preTriggerSeconds);
  const int n = std::min(static_cast<int>(w.gainFlags.size()), kWaveChannels);
  for (int c = 0; ok && c < n; ++c)
    ok = WriteInt(block, kWaveGainFlagsOffset + 4 * static_cast<std::size_t>(c), w.gainFlags[static_cast<std::size_t>(c)]);
  return ok;
}

bool WriteTriggerLevel(platform::SharedMemory& block, int level) {
  return pellow_blocks_detail::WriteInt(block, kWaveTriggerLevelOffset, std::clamp(level, 0, 100));
}

// Accepts anything from about 20625 to 16160000 ns, including values between the table's entries
// such as 100000; zero and negative values fall below the lower limit.
bool RecordIntervalAcceptable(int intervalNs) {
  using pellow_blocks_detail::kIntervals;
  const double ns = static_cast<double>(intervalNs);
  return ns >= kIntervals[0] * 1000.0 * 0.99 && ns <= kIntervals[10] * 1000.0 * 1.01;
}

bool ReadRecord(const platform::SharedMemory& block, int channels, int maxSamples, RecordCopy& out,
                std::string* problem) {
  using pellow_blocks_detail::Say;
  // The interval and sample-count words in one read.
  std::int32_t words[3] = {};
  static_assert(kWaveIntervalNsOffset == 0 && kWaveSamplesOffset == 8, "the header words lie together");
  if (!block.ReadAt(kWaveIntervalNsOffset, words, sizeof words)) {
    Say(problem, "the record block cannot be read");
    return false;
  }
  const int intervalNs = words[0];
  if (words[2] > kWaveSlabSamples) {
    // More than a slab holds: the samples past the controller's writing
    // would be an earlier record's.
    Say(problem, "the record claims " + std::to_string(words[2]) + " samples per channel; a channel holds at most " +
                     std::to_string(kWaveSlabSamples));
    return false;
  }
  // A caller's smaller limit shortens the record, while a count beyond the slab was refused above.
  const int samples = std::min(words[2], maxSamples);
  channels = std::clamp(channels, 0, kWaveChannels);
  if (samples <= 0 || channels <= 0) {
    Say(problem, "the record holds no samples (" + std::to_string(words[2]) + ")");
    return false;
  }
  if (!RecordIntervalAcceptable(intervalNs)) {
    Say(problem, "the sample interval is " + std::to_string(intervalNs) + " ns");
    return false;
  }
  // Built aside and moved out at the end, so a refused record leaves the caller's previous one
  // intact.
  RecordCopy copy;
  copy.intervalNs = intervalNs;
  copy.samples = samples;
  copy.channels = channels;
  copy.data.resize(static_cast<std::size_t>(channels) * static_cast<std::size_t>(samples));
  // Every slab is checked against the block at once and then copied out of
  // the mapping; a block shrunk meanwhile ends the copy with false.
  const std::size_t rowBytes = sizeof(float) * static_cast<std::size_t>(samples);
  // Source slabs lie 65536 bytes apart whatever their sample count, while the copy is packed: 1024
  // samples make rows of 4096 bytes, the spacing RecordCopy::Row expects.
  if (!block.ReadStrided(kWaveSlabsOffset, sizeof(float) * kWaveSlabSamples, static_cast<std::size_t>(channels),
                         copy.data.data(), rowBytes, rowBytes)) {
    Say(problem, "the record block cannot be read");
    return false;
  }
  if (!pellow_blocks_detail::AllFinite(copy.data.data(), copy.data.size())) {
    Say(problem, "samples are not finite numbers");
    return false;
  }
  out = std::move(copy);
  return true;
}

}  // namespace pellow
