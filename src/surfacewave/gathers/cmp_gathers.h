#pragma once
// CMP cross-correlation (CMPCC) gathers of a 2-D surface-wave line: for
// every common midpoint, the receiver pairs of each source whose midpoint
// falls into the CMP bin are cross-correlated, normalised and stacked per
// receiver separation; one stacked trace per separation forms the gather.
#include <complex>
#include <string>
#include <vector>

#include "core/header.h"

namespace platform {
class OutputRun;
}

struct CCmpTrace {
  float receiver = 0.0f;  // m
  float source = 0.0f;    // m
  float samplingUs = 0.0f;
  std::vector<float> samples;
  // The spectrum the trace table holds for the trace (forward transform
  // scaled by 1/n, all n bins); empty when the table holds none.
  std::vector<float> spectrumRe, spectrumIm;
};

// The traces of one source, in gather order.
struct CCmpSource {
  std::vector<CCmpTrace> traces;
};

struct CCmpSettings {
  float binSize = 2.0f;       // m
  float minOffset = 1.5f;     // m: offsets must be strictly larger
  float maxOffset = 1e9f;     // m
  int resolution = 1;         // transform length factor when the traces carry no spectra
  int capacity = 16384;       // samples a gather trace may hold
  // Separation classes: with fixed spacing (empty table) class s is the
  // pair (j, j + s) of a source, s = 1 .. maxPairStep; with a table h of
  // distinct pair distances, class s holds the pairs whose distance lies in
  // [h[s-1], h[s]) (the last class up from h[S-1]) and is labelled h[s-1].
  int maxPairStep = 0;
  std::vector<float> classes;
  // What a pair gives: 0 the phase of its cross spectrum (the first
  // min(length / 8, 256) bins, radians), 1 its cross-correlation, 2 its
  // coherence (cosine of the phase difference per bin).
  int method = 1;
  // The classes built: firstClass .. lastClass (0: up to the last one).
  int firstClass = 1, lastClass = 0;
  // The phase list of every stacked class and the phase-velocity estimate
  // of the gather (phase-difference and cross-correlation methods).
  bool phaseLists = false;
  // When not empty, the pair traces of every class are also written into
  // this folder as "cmp%f_separation%d.8hd" (".coh" for coherences), as
  // outputs of `pairFiles` (a run of the output gate the caller commits).
  std::string pairFolder;
  platform::OutputRun* pairFiles = nullptr;
  // When not empty (variable spacing only), the classes and pairs taken are
  // appended to the logs "PhaseVelocityCMPCalVariableSpacing.txt" and the
  // classes to "PhaseVelocityCMPCalMultiSeparationVariableSpacing" in this
  // folder (the program's log folder, platform::LogFolder).
  std::string logFolder;
};

// The phase of one stacked class at the frequencies of its list.
struct CCmpPhaseList {
  float separation = 0.0f;  // m
  std::vector<float> frequency, phase;
};

struct CCmpGather {
  std::vector<std::vector<float>> rows;
  std::vector<CHeader> headers;
  int pairs = 0;
  int method = 1;  // the settings' method the gather was built with
  // With phase lists: one per class that received pairs, and the gather's
  // phase-velocity estimate (frequency Hz, velocity m/s).
  std::vector<CCmpPhaseList> phases;
  std::vector<float> frequency, velocity;
};

// The phase velocity of a CMP from the phase lists of its classes (all of
// one frequency list; the first list is the reference class s0): at each
// frequency the mean of phase x s0 / s over the classes not yet rejected
// gives |2 pi f s0 / mean|. A class is rejected from the first frequency
// above 5 Hz where its phase exceeds 0.9 pi in size (its wavelength is then
// too short for its separation) for every higher frequency. Frequencies
// where no class remains, or the mean is 0, give no point. At most 1024
// points; returns their number.
int CmpPhaseVelocityEstimate(const std::vector<CCmpPhaseList>& classes, std::vector<float>& frequency,
                             std::vector<float>& velocity);

// The traces of the file list's trace table, one entry per source, with
// the spectra the table holds.
std::vector<CCmpSource> CollectCmpSources();

// The gather of the CMP bin that starts at `cmp` (m; centre cmp + bin / 2).
// When every trace carries a spectrum of one length, the correlations have
// that length and use those spectra; otherwise the length is
// NextPowerOfTwo(longest trace, resolution) and each trace's spectrum is
// computed once, when a pair first needs it, and kept across CMPs.
class CCmpCorrelator {
 public:
  CCmpCorrelator(const std::vector<CCmpSource>& sources, const CCmpSettings& settings);
  int Build(float cmp, CCmpGather& out);
  int Length() const { return m_nLength; }

 private:
  const std::vector<std::complex<float>>& Spectrum(int source, int trace);
  // The pair's trace by the method, divided by its largest value (phases
  // as they are), into work; false when the pair does not qualify for the
  // CMP.
  bool PairTrace(int source, int j, int k, float centre, std::vector<double>& work);
  // The phase list of a stacked class trace of the given sampling (us).
  CCmpPhaseList PhaseList(const std::vector<float>& row, float samplingUs, float separation) const;
  void WritePairFile(float cmp, int cls, const std::vector<std::vector<float>>& pairRows, float separation,
                     float samplingUs) const;

  const std::vector<CCmpSource>& m_sources;
  CCmpSettings m_settings;
  int m_nLength = 0;
  std::vector<std::vector<std::vector<std::complex<float>>>> m_spectra;
};

// The file name of a gather: "cmp_%06d.sg2" with the CMP position in cm
// (".coh" for a gather of coherences, method 2).
std::string CmpGatherFileName(float cmp, int method = 1);
