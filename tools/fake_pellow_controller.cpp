// A stand-in for the networked recorder's controller program. It speaks the
// controller's side of the protocol over the message bus and the two shared
// blocks, with a simulated recorder behind it:
//   - started (as the program starts it) with "-MARLOCK" and maybe
//     "-SHOW_MAIN_WINDOW", it opens the blocks "WaveformData" and
//     "NoiseMonitor" (behind $MARLOCK_BLOCK_PREFIX, as the program names
//     them), broadcasts "COMUNICATION" (wParam 0) and waits for the
//     greeting; then it reports its channel count ("FoundNumberOfChannels")
//     and its readiness ("ResumeAcq()");
//   - the spread: receiver r lies r metres from the first one; the cables of
//     twelve channels are laid in the directions of
//     MARLOCK_FAKE_PELLOW_REVERSED (one '0' or '1' per cable, default
//     "0101", the recorders' default directions), and the recorder writes
//     every slab, noise and record, in the order of the cables: slab s of a
//     cable laid backwards holds the receiver at the cable's other end;
//   - every 50 ms it writes 40 noise samples per channel (state 1, or 2 when
//     armed) and the battery voltage;
//   - "Arm" and "DisArm" are taken; after "SetupSamplingTime" and
//     "SetupTriggerOption" it reports its readiness again ("ResumeAcq()");
//     "ManualTrigger" while armed records a shot of first arrivals along the
//     spread into "WaveformData" with the sample count and interval the
//     program wrote, sets state 4 and sends "CopiedToSharedMemory";
//   - a close message ends it; so does the end of the program it greeted;
//   - only the program that started it greets it (the bus carries the
//     sender's process).
// It writes what it received, one line each, to $MARLOCK_FAKE_PELLOW_LOG.
// Environment:
//   MARLOCK_FAKE_PELLOW_CHANNELS  channel count it reports (default 24)
//   MARLOCK_FAKE_PELLOW_DIE       n: it ends at the n-th trigger, mid-shot,
//                                 without a word
//   MARLOCK_FAKE_PELLOW_SHOTS     shots announced per trigger (default 1)
//   MARLOCK_FAKE_PELLOW_NOISE_NAN 1: the noise of the fourth slab is not a
//                                 number (a faulty recorder)
//   MARLOCK_FAKE_PELLOW_MARKS     1: every slab carries its number + 1, in
//                                 the record and (times 1000) in the noise,
//                                 so that a trace's slab can be read off it
//   MARLOCK_FAKE_PELLOW_SHOT_VALUE v: every sample of a shot is v
//   MARLOCK_FAKE_PELLOW_SAMPLE_WORD n: after writing a shot the controller
//                                 claims n samples per channel (a faulty one)
// With "--foreign <endpoint>" it is not a controller at all: it sends the
// controller's words and a greeting to that endpoint and ends.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "acquisition/networked/controller_session.h"
#include "acquisition/networked/pellow_blocks.h"
#include "app/message_link.h"
#include "links/shared_block.h"
#include "platform/ipc/message_bus.h"
#include "platform/ipc/shared_memory.h"
#include "platform/text.h"

namespace {

void Record(const std::string& line) {
  const char* p = std::getenv("MARLOCK_FAKE_PELLOW_LOG");
  if (!p || !*p) return;
  const int fd = open(p, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return;
  const std::string text = line + "\n";
  (void)!write(fd, text.data(), text.size());
  close(fd);
}

int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

struct Recorder {
  platform::SharedMemory waveform;
  platform::SharedMemory noise;
  int channels = 24;
  std::string reversed = "0101";
  bool noiseNan = false;
  bool marks = false;
  const char* shotValue = nullptr;

  // The receiver whose signal slab s carries (cables laid backwards hold
  // their receivers in reverse).
  int ReceiverOfSlab(int s) const {
    const std::size_t cable = static_cast<std::size_t>(s / 12);
    if (cable < reversed.size() && reversed[cable] == '1') return 24 * static_cast<int>(cable) + 11 - s;
    return s;
  }
  bool armed = false;
  std::mt19937 random{12345};
  double phase = 0.0;

  void PutInt(platform::SharedMemory& b, std::size_t at, std::int32_t v) { b.WriteAt(at, &v, sizeof v); }
  std::int32_t GetInt(platform::SharedMemory& b, std::size_t at) {
    std::int32_t v = 0;
    b.ReadAt(at, &v, sizeof v);
    return v;
  }

  // Ground noise: a few microseisms and random noise, in counts.
  void WriteNoise(int state) {
    std::normal_distribution<float> n(0.0f, 3000.0f);
    std::vector<float> data(static_cast<std::size_t>(pellow::kNoiseSamplesPerBlock) * channels);
    for (int c = 0; c < channels; ++c)
      for (int k = 0; k < pellow::kNoiseSamplesPerBlock; ++k)
        data[static_cast<std::size_t>(c) * pellow::kNoiseSamplesPerBlock + k] =
            marks ? 1000.0f * static_cast<float>(c + 1)
                  : 20000.0f * static_cast<float>(std::sin(phase + 0.3 * k + 0.2 * ReceiverOfSlab(c))) + n(random);
    if (noiseNan && channels > 3) data[3 * pellow::kNoiseSamplesPerBlock + 7] = std::nanf("");
    phase += 1.0;
    noise.WriteAt(pellow::kNoiseDataOffset, data.data(), sizeof(float) * data.size());
    PutInt(noise, pellow::kNoiseSamplesOffset, pellow::kNoiseSamplesPerBlock);
    PutInt(noise, pellow::kNoiseChannelsOffset, channels);
    const float battery = 12.4f;
    noise.WriteAt(pellow::kNoiseBatteryOffset, &battery, sizeof battery);
    PutInt(noise, pellow::kNoiseStateOffset, state);
  }

  // A shot: a Ricker first arrival moving out along the spread (1 km/s,
  // 1 m receiver interval) over weak noise, each slab in cable order.
  void WriteShot(int shot) {
    const int samples = std::clamp<int>(GetInt(waveform, pellow::kWaveSamplesOffset), 1, pellow::kWaveSlabSamples);
    int intervalNs = GetInt(waveform, pellow::kWaveIntervalNsOffset);
    if (intervalNs <= 0) intervalNs = 125000;
    const double dt = intervalNs * 1e-9;
    std::normal_distribution<float> n(0.0f, 0.001f);
    std::vector<float> slab(static_cast<std::size_t>(samples));
    for (int c = 0; c < channels; ++c) {
      const double arrival = 0.01 + (ReceiverOfSlab(c) + 1) * 0.001;
      for (int k = 0; k < samples; ++k) {
        const double t = k * dt - arrival;
        const double a = M_PI * 40.0 * t;
        slab[static_cast<std::size_t>(k)] =
            shotValue ? std::strtof(shotValue, nullptr)
            : marks   ? static_cast<float>(c + 1)
                  : static_cast<float>((1.0 - 2.0 * a * a) * std::exp(-a * a) * (1.0 + 0.01 * shot)) + n(random);
      }
      waveform.WriteAt(pellow::kWaveSlabsOffset + static_cast<std::size_t>(c) * sizeof(float) * pellow::kWaveSlabSamples,
                       slab.data(), sizeof(float) * slab.size());
    }
  }
};

int Foreign(const std::string& target) {
  std::unique_ptr<platform::MessageBus> bus = platform::MessageBus::Open("Pellow");
  if (!bus) return 4;
  platform::BusMessage hello;
  hello.kind = platform::MessageKind::Registered;
  hello.name = kCommunicationMessage;
  hello.wParam = 0;
  hello.bytes = bus->Id();
  bus->Send(target, hello);
  for (const char* word : {"FoundNumberOfChannels", "CopiedToSharedMemory", "UseMarlockWithoutSeismograph", "ExitMarlock"}) {
    platform::BusMessage m;
    m.kind = platform::MessageKind::CopyData;
    m.bytes = word;
    std::int64_t result = -1;
    const bool sent = bus->Send(target, m, &result);
    Record(platform::Format("foreign %s %d %lld", word, sent ? 1 : 0, static_cast<long long>(result)));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 2 && args[0] == "--foreign") return Foreign(args[1]);
  std::string line = "started";
  for (const auto& a : args) line += " " + a;
  Record(line);

  Recorder rec;
  rec.channels = EnvInt("MARLOCK_FAKE_PELLOW_CHANNELS", 24);
  if (const char* layout = std::getenv("MARLOCK_FAKE_PELLOW_REVERSED")) rec.reversed = layout;
  rec.noiseNan = EnvInt("MARLOCK_FAKE_PELLOW_NOISE_NAN", 0) == 1;
  rec.marks = EnvInt("MARLOCK_FAKE_PELLOW_MARKS", 0) == 1;
  if (const char* v = std::getenv("MARLOCK_FAKE_PELLOW_SHOT_VALUE"); v && *v) rec.shotValue = v;
  const char* sampleWord = std::getenv("MARLOCK_FAKE_PELLOW_SAMPLE_WORD");
  const int dieAtTrigger = EnvInt("MARLOCK_FAKE_PELLOW_DIE", 0);
  int triggers = 0;
  const int shotsPerTrigger = std::max(1, EnvInt("MARLOCK_FAKE_PELLOW_SHOTS", 1));
  if (!rec.waveform.Open(CSharedBlock::SharedName(pellow::kWaveformBlockName), pellow::kWaveformBlockSize) ||
      !rec.noise.Open(CSharedBlock::SharedName(pellow::kNoiseBlockName), pellow::kNoiseBlockSize)) {
    Record("no blocks");
    return 3;
  }
  std::unique_ptr<platform::MessageBus> bus = platform::MessageBus::Open("Pellow");
  if (!bus) return 4;

  platform::EndpointId program;
  bool greeted = false, closed = false, trigger = false, setUp = false;
  bus->SetHandler([&](const platform::BusMessage& m) -> std::int64_t {
    if (m.kind == platform::MessageKind::Close) {
      closed = true;
      return 1;
    }
    // Only the program that started it is its program: other programs of
    // the user on the bus (another session, a test of its own) are not.
    const bool fromParent = m.senderPid == static_cast<std::int32_t>(getppid());
    if (m.kind == platform::MessageKind::Registered && m.name == kCommunicationMessage && program.empty() &&
        fromParent) {
      program = m.bytes.empty() ? m.sender : m.bytes;
      return 1;
    }
    if (m.kind != platform::MessageKind::CopyData) return 0;
    Record("got " + m.bytes);
    if (m.bytes == pellow::kGreeting && fromParent) greeted = true;
    else if (m.bytes == "Arm") rec.armed = true;
    else if (m.bytes == "DisArm") rec.armed = false;
    else if (m.bytes == "ManualTrigger" && rec.armed) trigger = true;
    else if (m.bytes == "SetupSamplingTime" || m.bytes == "SetupTriggerOption") setUp = true;
    return 1;
  });

  auto send = [&](const std::string& word) {
    platform::BusMessage m;
    m.kind = platform::MessageKind::CopyData;
    m.bytes = word;
    const bool ok = bus->Send(program, m, nullptr, 30000);
    Record(platform::Format("sent %s %d", word.c_str(), ok ? 1 : 0));
    return ok;
  };

  // Left behind by a program that neither closes it nor ends (a test that
  // hangs), it ends after two minutes without a message; a busy session
  // (a long table of shots on a loaded machine) keeps it alive.
  constexpr auto kIdleLimit = std::chrono::seconds(120);
  auto end = std::chrono::steady_clock::now() + kIdleLimit;
  auto lastHello = std::chrono::steady_clock::now() - std::chrono::seconds(1);
  bool resumed = false;
  int shot = 0;
  while (!closed && std::chrono::steady_clock::now() < end) {
    if (bus->Poll(50) > 0) end = std::chrono::steady_clock::now() + kIdleLimit;
    if (!greeted) {
      // The handshake: "COMUNICATION" to everyone until the program greets.
      if (std::chrono::steady_clock::now() - lastHello > std::chrono::milliseconds(500)) {
        platform::BusMessage hello;
        hello.kind = platform::MessageKind::Registered;
        hello.name = kCommunicationMessage;
        hello.wParam = 0;
        hello.bytes = bus->Id();
        bus->Broadcast(hello);
        lastHello = std::chrono::steady_clock::now();
      }
      continue;
    }
    if (!program.empty() && !bus->PeerAlive(program)) break;
    if (!resumed) {
      rec.WriteNoise(pellow::kStateNoise);
      send("FoundNumberOfChannels");
      send("ResumeAcq()");
      resumed = true;
    }
    if (setUp) {
      // The recorder has taken the new parameters: ready again.
      setUp = false;
      send("ResumeAcq()");
    }
    if (trigger) {
      trigger = false;
      rec.PutInt(rec.noise, pellow::kNoiseStateOffset, pellow::kStateRecording);
      if (++triggers == dieAtTrigger) {
        Record("dying mid-shot");
        _exit(5);
      }
      // The recorder disarms itself when the record is complete; an "Arm"
      // the program sends while it takes the record arms it again.
      rec.armed = false;
      for (int i = 0; i < shotsPerTrigger; ++i) {
        rec.WriteShot(++shot);
        if (sampleWord && *sampleWord)
          rec.PutInt(rec.waveform, pellow::kWaveSamplesOffset, static_cast<std::int32_t>(std::atoll(sampleWord)));
        rec.PutInt(rec.noise, pellow::kNoiseStateOffset, pellow::kStateRecordComplete);
        send("CopiedToSharedMemory");
      }
      continue;
    }
    rec.WriteNoise(rec.armed ? pellow::kStateArmedNoise : pellow::kStateNoise);
  }
  Record("ended");
  return 0;
}
