#pragma once
// The two shared blocks of the networked recorder's controller program and
// the tables of its parameter words. "WaveformData" carries the record
// (written by the controller) and the recording parameters (written by the
// program); "NoiseMonitor" carries the controller's state and the latest
// noise samples. Every access goes through SharedMemory's checked copies
// (ReadAt/WriteAt; ReadStrided for the record's slabs), and every count read
// from a block is kept within the block's own layout and within the rows it
// is copied into.
#include <cstddef>
#include <limits>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {
class SharedMemory;
}

namespace pellow {

inline constexpr char kWaveformBlockName[] = "WaveformData";
inline constexpr std::size_t kWaveformBlockSize = 8389144;
inline constexpr std::size_t kWaveIntervalNsOffset = 0;
inline constexpr std::size_t kWaveSamplesOffset = 8;
inline constexpr std::size_t kWaveGainFlagsOffset = 12;
inline constexpr std::size_t kWaveSlabsOffset = 524;
inline constexpr int kWaveChannels = 128;
inline constexpr int kWaveSlabSamples = 16384;
inline constexpr std::size_t kWavePreTriggerOffset = 8389132;
inline constexpr std::size_t kWaveIntervalCodeOffset = 8389136;
inline constexpr std::size_t kWaveTriggerLevelOffset = 8389140;

inline constexpr char kNoiseBlockName[] = "NoiseMonitor";
inline constexpr std::size_t kNoiseBlockSize = 20496;
inline constexpr std::size_t kNoiseStateOffset = 0;
inline constexpr std::size_t kNoiseChannelsOffset = 4;
inline constexpr std::size_t kNoiseSamplesOffset = 8;
inline constexpr std::size_t kNoiseDataOffset = 12;
inline constexpr int kNoiseBlockChannels = 128;
inline constexpr int kNoiseSamplesPerBlock = 40;
inline constexpr std::size_t kNoiseBatteryOffset = 20492;

// Rows of noise the program keeps: the most channels the recorder has.
inline constexpr int kNoiseRows = 48;
inline constexpr int kMinChannels = 8;
inline constexpr int kMaxChannels = 48;

// States of the noise block.
enum NoiseState : int { kStateNoise = 1, kStateArmedNoise = 2, kStateRecording = 3, kStateRecordComplete = 4 };

// Sample interval (µs) of an interval code 0-10; 0 outside.
float IntervalOfCode(int code);
// Trigger level (0-100) of a trigger-level byte 0-10, limited to 0-100.
int TriggerLevelOfCode(int code);
// Default pre-trigger samples of an interval code.
int DefaultPreTrigger(int code);
// Pre-trigger time word in seconds: 0 when the pre-trigger is off, else
// -(count x interval) with count = nPreTrigger with the signal trigger,
// otherwise samples / 4 and 256 when that exceeds 255.
float PreTriggerSeconds(bool preTriggerOff, bool signalTrigger, int nPreTrigger, int samples, float intervalUs);
// The recorder's channel count: the block's count limited to `maximum`,
// then to 8-48.
int ChannelCountFromBlock(int blockCount, int maximum);

// A copy of the noise block as the program keeps it.
struct NoiseCopy {
  int state = 0;
  int channels = 0;  // as the block says (0-128)
  int samples = 0;   // per channel, 0-40
  int rows = 0;      // rows copied: min(channels, kNoiseRows)
  float battery = std::numeric_limits<float>::quiet_NaN();  // none before a block
  // False when a sample copied is not a finite number (the block is then
  // neither drawn nor used).
  bool finite = true;
  float data[kNoiseRows][kNoiseSamplesPerBlock] = {};
};
// Copies the block; false when it cannot be read. Only the rows the copy
// holds are copied, whatever count the block claims.
bool ReadNoiseBlock(const platform::SharedMemory& block, NoiseCopy& out);

// The parameter words the program writes before "SetupSamplingTime".
struct SamplingWords {
  int intervalCode = 0;
  int samples = 1024;
  int intervalNs = 0;
  float preTriggerSeconds = 0.0f;
  std::vector<int> gainFlags;  // one per channel of the recorder
};
bool WriteSamplingWords(platform::SharedMemory& block, const SamplingWords& words);
bool WriteTriggerLevel(platform::SharedMemory& block, int level);

// A record taken out of "WaveformData": channels x samples floats.
struct RecordCopy {
  int intervalNs = 0;
  int samples = 0;
  int channels = 0;
  std::vector<float> data;
  const float* Row(int c) const { return data.data() + static_cast<std::size_t>(c) * static_cast<std::size_t>(samples); }
};
// Copies `channels` slabs (at most 128) of the record the block holds; the
// sample count is the block's, at most `maxSamples`. False, with the reason
// in *problem, when the block cannot be read, holds no samples or claims
// more than a slab holds (16,384), gives a sample interval outside the
// recorder's (zero, negative or absurd) or a sample that is not a finite
// number.
bool ReadRecord(const platform::SharedMemory& block, int channels, int maxSamples, RecordCopy& out,
                std::string* problem = nullptr);
// The sample intervals a record may have, nanoseconds: those of the
// recorder's interval codes, with a rounding margin.
bool RecordIntervalAcceptable(int intervalNs);

}  // namespace pellow
