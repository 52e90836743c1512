#pragma once
// Synthetic microtremor array records: the receivers of an array record
// plane waves arriving from given directions, each with a random start
// time, optional random spectral noise and a fixed phase velocity.
#include <memory>
#include <string>
#include <vector>

namespace platform {
class CNumberScanner;
}

class CHeader;
class CHeaderXY;

// The waveform file of the "MicrotremorArrayData.dat" choice.
inline constexpr const char* kMicrotremorWaveformFile = "MicrotremorArrayData.dat";

class CMicrotremorSynthesizer {
 public:
  // Reads the waveform file of the folder (none when missing).
  explicit CMicrotremorSynthesizer(const std::string& folder);
  ~CMicrotremorSynthesizer();
  CMicrotremorSynthesizer(const CMicrotremorSynthesizer&) = delete;
  CMicrotremorSynthesizer& operator=(const CMicrotremorSynthesizer&) = delete;

  int nSamples = 8192;                 // samples per trace
  float fSamplingTime = 4.0f;          // ms
  std::vector<float> pPhaseVelocity;   // m/s per frequency bin 0..nSamples/2, all 200.0
  bool bHasWaveformFile = false;       // the waveform file was read
  int nLastRead = 0;                   // values the last ReadWaveform read

  // Record length (s) and frequency step (Hz).
  double RecordSeconds() const { return nSamples * static_cast<double>(fSamplingTime) / 1000.0; }
  float FrequencyStep() const;

  // The next nSamples values of the waveform file (whitespace-separated
  // numbers, each a whole token) into out; values the file no longer holds
  // are 0. Returns the number of values read. Without a file nSamples
  // becomes 0 and nothing is read. A token that is not a number stops the
  // reading for good: WaveformRefusal() names its line and text.
  int ReadWaveform(float* out);
  // The refusal of a token of the waveform file that is not a number ("").
  std::string WaveformRefusal() const;

  // Adds (accumulate not 0) or writes one plane wave from angleDeg into
  // traces 0..count-1, the receivers being receivers[0..count-1] (x, y in
  // metres), and fills their headers: channel j + 1, receiver position
  // 100 j cm, gain 10, delay 0. waveformMode 0: a delta function at time 0;
  // 1: the next block of the waveform file. The wave starts at a random
  // time within the record drawn from `seed`; noisePercent adds random
  // noise to its spectrum. Rewrites the log "mam.txt" among the program's logs (skipped
  // when it cannot be made). Returns count.
  int SynthesizeDirection(const CHeaderXY* receivers, CHeader* headers, float** traces, int count, float angleDeg,
                          int waveformMode, int accumulate, unsigned seed, float noisePercent,
                          const std::string& diagnosticFolder);
 private:
  std::string m_waveformText;
  std::unique_ptr<platform::CNumberScanner> m_waveform;
};
