#pragma once
// The geometry of a microtremor array: the chosen shape and its size, which
// recorded channels take part, the plane coordinates of every receiver and
// the table of distinct receiver distances (the spacings) that the spatial
// autocorrelation groups its receiver pairs by. The document holds one
// (document_array.h); the shape and its parameters are settings, the
// coordinates are built again from them by every analysis.
#include <string>
#include <vector>

#include "core/header.h"
#include "core/parallel/parallel_for.h"

class CReadReport;

// Centre of the last linear array built (m).
extern float g_LinearArrayCenter;

class CMamArray {
 public:
  // Shape codes; the index is also the order of the dialog's radio buttons.
  enum Shape {
    kTriangle4 = 0, kTriangle7, kTriangle10, kTriangle13, kLShape3, kLShape5, kLShape7, kLShape9, kLShape11,
    kLShape13, kSingleCircle9, kDoubleCircle37, kCca3, kCca6, kLinearArray, kManualArray, kShapes
  };

  // Defaults, then the settings; every channel takes part.
  CMamArray();

  // The six settings "ArraySize", "iGeometry", "Angle", "nReceiver",
  // "SpacingForLinearArray", "bCCAUseCenter".
  void LoadSettings();
  void SaveSettings();

  // Every channel takes part again when none is excluded; nReceiver becomes
  // the number of channel slots (callers lower it to the trace count).
  void ResetChannelUse();

  // Places the receivers of the current shape for *count traces with the
  // given headers and builds the spacing table; the log "mam_geometry.txt"
  // goes among the program's logs. On success *count becomes the number of receivers, the settings
  // are written (unless saveSettings is false) and the result is 1; on
  // failure (message shown) 0, and the coordinates, spacings and settings
  // are as before.
  int BuildGeometry(int* count, const CHeader* headers, const std::string& folder, bool saveSettings = true);
  // The linear array of shape 14: receivers along x.
  void BuildLinearArray(int* count);
  // Distinct distances of the first n receivers, ascending (0.1 m apart at
  // least), also written to the log "mam_spacing.txt"; returns their number, or -1
  // when there are more than the table holds (the table is then as before).
  int BuildSpacingTable(int n);

  // Manual array files: "x y" per line; a line holding the letter n ends
  // the coordinates and is followed by the unused-channel list. What was
  // read, and where the coordinates ended, is said into `report`.
  int ReadArrayFile(int count, const CHeader* headers, const std::string& path, CReadReport& report);
  static bool SaveArrayFile(int count, const CHeaderXY* receivers, const std::string& path);
  // Up to 18 channel indices separated by white space: their use flags
  // become 0. Returns the number of integers read; the channels taken and
  // a word that stopped the list are said into `report`.
  int ParseUnusedChannels(const std::string& text, CReadReport& report);
  // Receivers from the geographic positions of the traces (degrees):
  // coordinateSystem < 0 scales by metres per degree, 1..19 projects into
  // that zone of the Japanese plane system. Returns count.
  int SetGeometryFromGps(int count, const CHeader* headers, CHeaderXY* positions, int coordinateSystem);

  // The 2-D spatial autocorrelation of nReceivers receivers whose traces
  // are rows of `traces` (spac/spac_2d_core.cpp): row s of traces and
  // imaginary becomes the mean normalised cross spectrum of the receiver
  // pairs at spacing s, smoothed over three bins, and headers[s] gets the
  // spacing as its receiver position. With perPair 1 every pair p also
  // adds its cross spectrum to pairReal[p] and pairImaginary[p]. A receiver
  // whose channel is not below nRows (the rows that hold traces; -1: every
  // channel slot) or whose trace is silent takes no part. Returns the FFT
  // length N = NextPowerOfTwo(nSamples, fftFactor); the log "Spac2D.txt"
  // goes among the program's logs. The spectra and the pairs are computed on
  // `threads` threads (every core by default), with the same result on one.
  int CalculateSpac2D(int nReceivers, int nSamples, float** traces, float** imaginary, CHeader* headers,
                      int fftFactor, int perPair, float** pairReal, float** pairImaginary,
                      const std::string& folder, int nRows = -1, int threads = kEveryCore);

  // Channel slots (the trace store's capacity when the array was made).
  int Slots() const { return static_cast<int>(m_use.size()); }
  // The channel that receiver j takes: from iStartChannel on, skipping
  // unused channels; Slots() when none is left.
  std::vector<int> ReceiverChannels(int nReceivers) const;

  std::vector<CHeaderXY> m_receivers;  // header words and x, y (m) per receiver
  int iGeometry = kTriangle10;
  float ArraySize = 20.0f;
  int nSpacing = 0;
  std::vector<float> m_pairDistances;  // per pair of the per-pair output
  std::vector<float> m_spacings;       // ascending, m_spacings[0] = 0
  int Reverse = 0;
  int iStartChannel = 0;
  int nReceiver = 10;
  int nLinearReceivers = 0;
  int nUnused = 0;
  std::vector<int> m_use;  // 1: the channel takes part
  float Angle = 90.0f;
  float SpacingForLinearArray = 10.0f;
  int bUseTraceHeaderDistanceInLinearArray = 0;
  int bWindowMode = 0;
  int nTracesOfRecord = 0;
  int bCCAUseCenter = 0;

 private:
  // Copies the header words of headers[0..count-1] into the receivers
  // (their x and y stay), growing the array when needed.
  void CopyHeaderWords(int count, const CHeader* headers);
  // The fixed shapes; false when count is below the shape's minimum.
  bool PlaceFixedShape(int* count);
};

// First index at or after start whose flag is not 0, or flags.size().
int FindFirstNonZero(int start, const std::vector<int>& flags);
// The receiver pairs the 2-D SPAC visits for n receivers: n(n+1)/2 - 1.
int CountSpacPairs(int n);
