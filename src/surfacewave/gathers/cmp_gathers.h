#pragma once
// CMP cross-correlation (CMPCC) gathers of a 2-D surface-wave line: for
// every common midpoint, the receiver pairs of each source whose midpoint
// falls into the CMP bin are cross-correlated, normalised and stacked per
// receiver separation; one stacked trace per separation forms the gather.
#include <complex>
#include <string>
#include <vector>

#include "core/header.h"

class CFileGroup;

struct CCmpTrace {
  float receiver = 0.0f;  // m
  float source = 0.0f;    // m
  float samplingUs = 0.0f;
  std::vector<float> samples;
};

// The traces of one source, in gather order.
struct CCmpSource {
  std::vector<CCmpTrace> traces;
};

struct CCmpSettings {
  float binSize = 2.0f;       // m
  float minOffset = 1.5f;     // m: offsets must be strictly larger
  float maxOffset = 1e9f;     // m
  int resolution = 1;         // transform length factor
  int capacity = 16384;       // samples a gather trace may hold
  // Separation classes: with fixed spacing (empty table) class s is the
  // pair (j, j + s) of a source, s = 1 .. maxPairStep; with a table h of
  // distinct pair distances, class s holds the pairs whose distance lies in
  // [h[s-1], h[s]) (the last class up from h[S-1]) and is labelled h[s-1].
  int maxPairStep = 0;
  std::vector<float> classes;
};

struct CCmpGather {
  std::vector<std::vector<float>> rows;
  std::vector<CHeader> headers;
  int pairs = 0;
};

// The traces of the file list's trace table, one entry per source.
std::vector<CCmpSource> CollectCmpSources(CFileGroup& group);

// The distinct spacings of neighbouring receivers (within 0.1 m), ascending.
std::vector<float> NeighbourSpacings(const std::vector<CCmpSource>& sources);
// The distinct distances of all receiver pairs of each source, merged when
// they differ by less than `percent` per cent, ascending.
std::vector<float> PairDistanceClasses(const std::vector<CCmpSource>& sources, float percent);

// The gather of the CMP bin that starts at `cmp` (m; centre cmp + bin / 2).
// Spectra of the traces are computed once and kept in `cache` across CMPs.
class CCmpCorrelator {
 public:
  CCmpCorrelator(const std::vector<CCmpSource>& sources, const CCmpSettings& settings);
  int Build(float cmp, CCmpGather& out);
  int Length() const { return m_nLength; }

 private:
  const std::vector<std::complex<float>>& Spectrum(int source, int trace);
  // Adds the normalised correlation of the pair into sum; false when the
  // pair does not qualify for the CMP.
  bool AddPair(int source, int j, int k, float centre, std::vector<double>& sum, std::vector<double>& work);

  const std::vector<CCmpSource>& m_sources;
  CCmpSettings m_settings;
  int m_nLength = 0;
  std::vector<std::vector<std::vector<std::complex<float>>>> m_spectra;
};

// The file name of a gather: "cmp_%06d.sg2" with the CMP position in cm.
std::string CmpGatherFileName(float cmp);
