// The simulated recorder: a measurement library with the calls and answers
// of the partner maker's library (see measurement_library_abi.h) over a
// synthetic spread of geophones, so that acquisition runs end to end without
// a seismograph. It is built three times, once per recorder kind
// (SIMREC_MODEL 0: 16-bit recorder, 1: 16-bit XP recorder, 2: 24-bit XP24
// recorder), with the gains, count widths and full-scale voltages of that
// kind.
//
// The spread: receiver p lies p metres from the first receiver, the source
// half a metre before it. The second cable of twelve channels is laid
// backwards (the recorders' default direction settings), so raw channel c
// of 12-23 lies at receiver 35 - c. Every
// channel carries ground noise (a narrow band around 15 Hz plus a little
// white noise); a shot sends a P wave (500 m/s, 40 Hz) and a surface wave
// (150 m/s, 12 Hz) along the spread. The recorder has 24 inputs: a channel
// code of more channels records those 24. The auxiliary row 24 carries the
// hammer switch: a 10 ms pulse at the shot.
//
// Time: a new set of monitor values every 24 ms of the recorder's clock.
// Normally the clock is the wall clock and, once armed, the simulated crew
// hits the plate after hammer_delay_ms; in stepped mode (tests) every poll
// that finds the previous values taken advances the clock by one frame,
// records are complete after record_polls polls, and shots come only from
// SimRec_Hit or the software trigger.
//
// Marks (SimRec_Set "input_marks" 1, for tests): every input then carries
// 100 x (input + 1) counts, in its record row and its monitor values, so
// that the row a trace came from can be read off the saved file.
//
// SimRec_Set / SimRec_Get / SimRec_Hit are extra calls of this library only;
// the program never needs them. Marlock_SimulatedRecorder names the
// recorder: by it the program knows that its recorder is simulated.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "acquisition/library/measurement_library_abi.h"

#ifndef SIMREC_MODEL
#define SIMREC_MODEL 0
#endif

#define SIMREC_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct RecorderKind {
  bool bits24;
  double fullScaleVolts;
  double fullScaleCounts;
  int gainCount;
  double gains[4];
  double intervalsUs[7];
  std::uint8_t doneStatus;
};

constexpr RecorderKind kKinds[3] = {
    {false, 1.6, 32768.0, 4, {16, 64, 256, 1024}, {25, 50, 100, 200, 500, 1000, 2000}, kFlagRecordDone},
    {false, 1.6, 32768.0, 4, {16, 64, 256, 1024}, {25, 50, 100, 200, 500, 1000, 2000}, kFlagRecordDoneAlt},
    {true, 2.5, 8388608.0, 3, {4, 32, 256, 1024}, {33.333, 50, 100, 200, 500, 1000, 2000}, kFlagRecordDoneAlt},
};
constexpr const RecorderKind& kKind = kKinds[SIMREC_MODEL];
constexpr const char* kNames[3] = {"simulated 16-bit recorder", "simulated 16-bit XP recorder",
                                   "simulated 24-bit XP24 recorder"};

constexpr int kChannelCounts[8] = {1, 3, 6, 8, 12, 16, 24, 48};
constexpr double kFrameMs = 24.0;
constexpr double kMonitorRateHz = 1000.0;  // the monitor's own sampling inside a frame
constexpr double kPi = 3.14159265358979323846;

double Ricker(double t, double f) {
  const double a = kPi * f * t;
  const double a2 = a * a;
  return (1.0 - 2.0 * a2) * std::exp(-a2);
}

// Distance of raw channel c from the source, metres.
double OffsetOf(int c) {
  const int p = (c >= 12 && c < 24) ? 35 - c : c;
  return p + 0.5;
}

// Two-pole resonator of ground noise at one sampling interval.
struct NoiseFilter {
  double a1 = 0.0, a2 = 0.0, y1 = 0.0, y2 = 0.0, scale = 1.0;
  void Design(double dtSeconds) {
    const double f0 = 15.0, bandwidth = 8.0;
    const double r = std::exp(-kPi * bandwidth * dtSeconds);
    a1 = 2.0 * r * std::cos(2.0 * kPi * f0 * dtSeconds);
    a2 = -r * r;
    // Output variance of unit white input: the resonator's power gain.
    const double g = (1.0 + r * r) / ((1.0 - r * r) * ((1.0 + r * r) * (1.0 + r * r) - a1 * a1));
    scale = 1.0 / std::sqrt(g);
    y1 = y2 = 0.0;
  }
  double Next(double white) {
    const double y = a1 * y1 + a2 * y2 + white;
    y2 = y1;
    y1 = y;
    return y * scale;
  }
};

class SimulatedRecorder {
 public:
  SimulatedRecorder() { m_gainMap.fill(1); }

  unsigned short Init() {
    m_start = std::chrono::steady_clock::now();
    return static_cast<unsigned short>(m_initAnswer);
  }

  void Clear(std::int32_t* rows) {
    if (rows) std::memset(rows, 0, sizeof(std::int32_t) * kRawRowCount * kRawRowSamples);
  }

  void Poll(FLAG* flag, PARM* parm, const unsigned char* gainMap, std::int32_t* monitor) {
    if (!flag || !parm) return;
    if (gainMap) std::memcpy(m_gainMap.data(), gainMap, m_gainMap.size());
    switch (flag->status) {
      case kFlagStartMonitor:
        Begin(Mode::Monitoring, *parm);
        break;
      case kFlagStartArmed:
        Begin(Mode::Armed, *parm);
        break;
      case kFlagStop:
        m_mode = Mode::Idle;
        return;
      default:
        break;
    }
    ++m_polls;
    const double wall = WallMs();
    if (!m_stepped && m_mode == Mode::Armed && m_hammerDelayMs > 0.0 && !m_hitSinceArm &&
        wall - m_armedWallMs >= m_hammerDelayMs)
      Hit();

    // Monitor values: one frame when the previous one was taken.
    if (m_mode != Mode::Idle && flag->newValues == 0 && monitor) {
      bool due = m_stepped;
      if (!m_stepped) {
        if (wall - m_nextFrameWallMs > 5 * kFrameMs) m_nextFrameWallMs = wall;
        due = wall >= m_nextFrameWallMs;
      }
      if (due) {
        m_nextFrameWallMs += kFrameMs;
        FillMonitorFrame(monitor);
        flag->newValues = 1;
      }
    }

    switch (m_mode) {
      case Mode::Monitoring:
        flag->status = kFlagMonitoring;
        break;
      case Mode::Armed:
        flag->status = kFlagArmed;
        break;
      case Mode::Recording:
        flag->status = kFlagArmed;
        if ((m_stepped && ++m_recordingPolls >= m_recordPolls) ||
            (!m_stepped && wall - m_triggerWallMs >= std::max(50.0, RecordMs()))) {
          m_mode = Mode::Ready;
          ++m_recordsMade;
        }
        if (m_mode == Mode::Ready) {
          flag->status = DoneStatus();
          flag->trigger = 1;
        }
        break;
      case Mode::Ready:
        // The record stays ready until the program has taken it (trigger
        // flag cleared); then the recorder waits armed for the next shot.
        if (flag->trigger == 0) {
          m_mode = Mode::Armed;
          m_hitSinceArm = false;
          m_armedWallMs = wall;
          flag->status = kFlagArmed;
        } else {
          flag->status = DoneStatus();
        }
        break;
      case Mode::Idle:
        break;
    }
  }

  void Trigger() {
    ++m_triggerCalls;
    if (m_mode != Mode::Armed) return;
    MakeRecord();
    m_mode = Mode::Recording;
    m_recordingPolls = 0;
    m_triggerWallMs = WallMs();
  }

  void Read(std::int32_t* rows) {
    if (!rows) return;
    std::memcpy(rows, m_record.data(), sizeof(std::int32_t) * m_record.size());
    ++m_reads;
  }

  unsigned short Battery() const { return static_cast<unsigned short>(m_batteryTenths); }
  void Tick() { ++m_ticks; }

  // A hammer hit: the wave runs along the spread; an armed recorder with its
  // own trigger level (code 1-10) triggers on the hammer switch.
  void Hit() {
    m_hitMs = m_clockMs;
    m_hitSinceArm = true;
    if (m_mode == Mode::Armed && m_parm.trig_level != 0) Trigger();
  }

  int Set(const std::string& name, double value) {
    if (name == "stepped") m_stepped = value != 0.0;
    else if (name == "hammer_delay_ms") m_hammerDelayMs = value;
    else if (name == "noise_volts") m_noiseVolts = value;
    else if (name == "shot_volts") m_shotVolts = value;
    else if (name == "init_answer") m_initAnswer = static_cast<int>(value);
    else if (name == "battery_tenths") m_batteryTenths = static_cast<int>(value);
    else if (name == "record_polls") m_recordPolls = std::max(1, static_cast<int>(value));
    else if (name == "seed") m_seed = static_cast<unsigned>(value);
    else if (name == "shot_delay_ms") m_shotDelayMs = value;
    else if (name == "done_status") m_doneStatus = static_cast<int>(value);
    else if (name == "input_marks") m_marks = value != 0.0;
    // A faulty library's record: a word wider than the recorder's converter.
    else if (name == "wide_counts") m_wideCounts = value != 0.0;
    else if (name == "reset") Reset();
    else return 0;
    return 1;
  }

  int Get(const std::string& name, double* value) const {
    double v = 0.0;
    if (name == "records_made") v = m_recordsMade;
    else if (name == "reads") v = m_reads;
    else if (name == "trigger_calls") v = m_triggerCalls;
    else if (name == "polls") v = static_cast<double>(m_polls);
    else if (name == "ticks") v = static_cast<double>(m_ticks);
    else if (name == "mode") v = static_cast<int>(m_mode);
    else if (name == "bits") v = kKind.bits24 ? 24 : 16;
    else return 0;
    if (value) *value = v;
    return 1;
  }

 private:
  enum class Mode { Idle = 0, Monitoring = 1, Armed = 2, Recording = 3, Ready = 4 };

  // Back to the state after loading, with the current settings.
  void Reset() {
    m_mode = Mode::Idle;
    m_clockMs = 0.0;
    m_hitMs = -1.0;
    m_hitSinceArm = false;
    m_recordsMade = m_reads = m_triggerCalls = 0;
    m_polls = m_ticks = 0;
    m_monitorRng.seed(12345u);
    m_monitorNoise.clear();
    m_shotDelayMs = 0.0;
    m_doneStatus = -1;
    m_marks = false;
    std::fill(m_record.begin(), m_record.end(), 0);
  }

  double WallMs() const {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_start).count();
  }

  void Begin(Mode mode, const PARM& parm) {
    m_mode = mode;
    m_parm = parm;
    m_hitSinceArm = false;
    m_armedWallMs = WallMs();
    m_nextFrameWallMs = m_armedWallMs;
    if (m_monitorNoise.empty()) {
      m_monitorNoise.resize(kMonitorValueCount);
      for (auto& f : m_monitorNoise) f.Design(1.0 / kMonitorRateHz);
    }
  }

  int ChannelCount() const { return std::min(kChannelCounts[std::min<int>(m_parm.disp_ch, 7)], kLibraryChannels); }
  static constexpr int AuxRow() { return kLibraryAuxRow; }
  // The status of a complete record (a faulty recorder may answer another).
  std::uint8_t DoneStatus() const {
    return m_doneStatus >= 0 ? static_cast<std::uint8_t>(m_doneStatus) : kKind.doneStatus;
  }
  int Samples() const { return 1024 << std::min<int>(m_parm.m_size, 4); }
  double IntervalUs() const { return kKind.intervalsUs[std::min<int>(m_parm.rate, 6)]; }
  double RecordMs() const { return Samples() * IntervalUs() / 1000.0; }

  double Gain(int channel) const {
    int code = m_gainMap[static_cast<std::size_t>(std::clamp(channel, 0, kMonitorValueCount - 1))];
    code = std::clamp(code, 0, kKind.gainCount - 1);
    return kKind.gains[code];
  }

  // Direct DC offset of a channel's converter, counts (24-bit recorder only).
  static int Offset(int channel) { return kKind.bits24 ? ((channel * 7919) % 401) - 200 : 0; }

  std::int32_t Counts(double volts, int channel) const {
    const double limit = kKind.fullScaleCounts - 1.0;
    double counts = volts * Gain(channel) / kKind.fullScaleVolts * kKind.fullScaleCounts + Offset(channel);
    counts = std::clamp(counts, -limit, limit);
    return static_cast<std::int32_t>(std::lround(counts));
  }

  // Ground motion of the shot at raw channel c, t seconds after the hit, volts.
  double Wavefield(int c, double t) const {
    if (t < -0.05) return 0.0;
    const double x = OffsetOf(c);
    const double p = m_shotVolts * 0.7 / x * Ricker(t - x / 500.0 - 0.02, 40.0);
    const double s = m_shotVolts * 0.5 / std::sqrt(x) * Ricker(t - x / 150.0 - 0.06, 12.0);
    return p + s;
  }

  // The hammer switch closes for ten milliseconds.
  double Hammer(double t) const { return t >= 0.0 && t < 0.01 ? 0.005 : 0.0; }

  // The largest deflection of each channel during the last frame.
  void FillMonitorFrame(std::int32_t* monitor) {
    const double frameStart = m_clockMs;
    m_clockMs += kFrameMs;
    const int steps = static_cast<int>(kFrameMs * kMonitorRateHz / 1000.0);
    std::normal_distribution<double> white(0.0, 1.0);
    const int aux = AuxRow();
    for (int c = 0; c < kMonitorValueCount; ++c) {
      double peak = 0.0;
      for (int k = 1; k <= steps; ++k) {
        const double tMs = frameStart + k * 1000.0 / kMonitorRateHz;
        double v = m_noiseVolts * m_monitorNoise[static_cast<std::size_t>(c)].Next(white(m_monitorRng));
        if (m_hitMs >= 0.0) {
          const double t = (tMs - m_hitMs) / 1000.0;
          v = c == aux ? Hammer(t) : v + Wavefield(c, t);
        } else if (c == aux) {
          v = 0.0;
        }
        if (std::fabs(v) > std::fabs(peak)) peak = v;
      }
      const std::int32_t counts = m_marks ? Mark(c) : Counts(peak, c);
      // The recorder delivers the converter's word: 16 or 24 bits.
      const std::uint32_t mask = kKind.bits24 ? 0xFFFFFFu : 0xFFFFu;
      monitor[c] = static_cast<std::int32_t>(static_cast<std::uint32_t>(counts) & mask);
    }
  }

  static std::int32_t Mark(int input) { return 100 * (input + 1); }

  void MakeRecord() {
    MakeCounts();
    // Sample 6 of the first input as a 32-bit word no converter gives.
    if (m_wideCounts) m_record[5] = 0x40000000;
  }

  void MakeCounts() {
    m_record.assign(static_cast<std::size_t>(kRawRowCount) * kRawRowSamples, 0);
    const int n = ChannelCount();
    if (m_marks) {
      // Each recorded input and the auxiliary one carry their mark.
      for (int c = 0; c < kRawRowCount; ++c)
        if (c < n || c == AuxRow())
          std::fill_n(&m_record[static_cast<std::size_t>(c) * kRawRowSamples], Samples(), Mark(c));
      return;
    }
    const int ns = Samples();
    const double dt = IntervalUs() * 1e-6;
    // The shot lies t0 after the record's start: the pre-trigger part, and
    // the hit's lateness against the trigger (a crew that hits late).
    const double t0 = (m_parm.pre_trig == 0 ? 0.1 * ns * dt : 0.0) + m_shotDelayMs / 1000.0;
    std::mt19937 rng(m_seed + 7919u * static_cast<unsigned>(m_recordsMade + m_triggerCalls));
    std::normal_distribution<double> white(0.0, 1.0);
    const int aux = AuxRow();
    std::vector<double> noise(static_cast<std::size_t>(ns));
    for (int c = 0; c < kRawRowCount; ++c) {
      const bool seismic = c < n && c != aux;
      if (!seismic && c != aux) continue;
      std::int32_t* row = &m_record[static_cast<std::size_t>(c) * kRawRowSamples];
      if (c == aux) {
        for (int j = 0; j < ns; ++j) row[j] = Counts(Hammer(j * dt - t0), c);
        continue;
      }
      NoiseFilter filter;
      filter.Design(dt);
      for (int j = 0; j < 200; ++j) filter.Next(white(rng));  // settle
      for (int j = 0; j < ns; ++j) {
        const double v = m_noiseVolts * (0.95 * filter.Next(white(rng)) + 0.3 * white(rng));
        row[j] = Counts(v + Wavefield(c, j * dt - t0), c);
      }
    }
  }

  Mode m_mode = Mode::Idle;
  PARM m_parm;
  std::array<unsigned char, kMonitorValueCount> m_gainMap{};
  std::vector<std::int32_t> m_record = std::vector<std::int32_t>(static_cast<std::size_t>(kRawRowCount) * kRawRowSamples, 0);
  std::vector<NoiseFilter> m_monitorNoise;
  std::mt19937 m_monitorRng{12345u};
  std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
  double m_clockMs = 0.0;        // the recorder's clock (monitor frames)
  double m_hitMs = -1.0;         // clock time of the last hit, -1 none
  double m_nextFrameWallMs = 0.0;
  double m_armedWallMs = 0.0;
  double m_triggerWallMs = 0.0;
  bool m_hitSinceArm = false;
  bool m_stepped = false;
  double m_hammerDelayMs = 2500.0;
  double m_noiseVolts = 200e-6;
  double m_shotVolts = 0.03;
  double m_shotDelayMs = 0.0;
  int m_doneStatus = -1;
  bool m_marks = false;
  bool m_wideCounts = false;
  int m_initAnswer = 0;
  int m_batteryTenths = 124;
  int m_recordPolls = 1;
  int m_recordingPolls = 0;
  unsigned m_seed = 1u;
  int m_recordsMade = 0;
  int m_reads = 0;
  int m_triggerCalls = 0;
  long m_polls = 0;
  long m_ticks = 0;
};

SimulatedRecorder& Recorder() {
  static SimulatedRecorder recorder;
  return recorder;
}

}  // namespace

SIMREC_EXPORT unsigned short Init_DSP() { return Recorder().Init(); }

SIMREC_EXPORT void Clear_ADC_Buf(unsigned char* gains, std::int32_t* rows, PARM* parm) { Recorder().Clear(rows); }

SIMREC_EXPORT void chk_meas_flg(FLAG* flag, PARM* parm, unsigned char* gainMap, void* reserved,
                                std::int32_t* monitor) {
  Recorder().Poll(flag, parm, gainMap, monitor);
}

SIMREC_EXPORT void DSP_MEAS_trigger() { Recorder().Trigger(); }

SIMREC_EXPORT void read_meas_data(PARM* parm, unsigned char* gains, std::int32_t* rows) { Recorder().Read(rows); }

SIMREC_EXPORT unsigned short Read_Batt() { return Recorder().Battery(); }

SIMREC_EXPORT void Timer_Count() { Recorder().Tick(); }

SIMREC_EXPORT int SimRec_Set(const char* name, double value) { return name ? Recorder().Set(name, value) : 0; }

SIMREC_EXPORT int SimRec_Get(const char* name, double* value) { return name ? Recorder().Get(name, value) : 0; }

SIMREC_EXPORT void SimRec_Hit() { Recorder().Hit(); }

SIMREC_EXPORT const char* Marlock_SimulatedRecorder() { return kNames[SIMREC_MODEL]; }
