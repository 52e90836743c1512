#pragma once
// Three tools on the traces in memory: the velocity-depth conversion of a
// phase velocity-frequency image (depth = a third of the wavelength), the
// group velocity of one trace by one-third-octave bands, and the
// successive cross-correlation of traces a fixed number of positions apart.
#include <string>
#include <vector>

#include "core/header.h"
#include "platform/dialog.h"

class CDlgVelocityDepthConversion : public platform::CDialog {
 public:
  enum { IDD = 241, IDC_DEPTH = 1601, IDC_DEPTH_LABEL = 1602, IDC_DEPTH_FROM_LABEL = 1603, IDC_DEPTH_UNIT = 1604 };
  CDlgVelocityDepthConversion();
  float m_fDepth = 0.0f;
};

// Maps the n image traces (rows of `samples` samples) from frequency to
// depth 0 .. depthEnd in place; headers get the depth in cm. Frequency 0
// and depth 0 take nothing from the other side (their cells stay 0 unless
// summed into). False, with nothing changed, for fewer than two traces or
// a depth end that is not positive.
bool VelocityToDepth(int n, int samples, CHeader* headers, float** rows, float depthEnd);

// The time of the largest 20 ms moving maximum of |x| (s); x is made
// absolute in place and the moving maximum goes into envelope.
float SmoothedPeakTime(int count, float dt, float* x, float* envelope);

struct CGroupVelocityBand {
  float centre = 0.0f, time = 0.0f, velocity = 0.0f;
};
// The one-third-octave bands of the trace (centres 2^(k/3) Hz, k = -8 ..
// 21, below the sampling rate): band-passed rows and their envelopes (two
// rows per band) and the group velocity separation / t of each band with
// a positive peak time.
std::vector<CGroupVelocityBand> GroupVelocityBands(const CHeader& header, const float* samples, float separation,
                                                   std::vector<std::vector<float>>& rows,
                                                   std::vector<CHeader>& headers);
