#pragma once
// Frequency-wavenumber beam forming of microtremor array records: per
// frequency, the normalised cross spectra of all receiver pairs are steered
// over a square grid of wavenumber vectors; the grid maximum gives the
// phase velocity and the arrival direction, a ring of samples around the
// origin gives a concentration index and an average direction. The file
// list form sums the beam power of every file before the peaks are taken.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/dialog.h"

class CHeader;
class CMarlock95View;

// One analysed frequency: frequency (Hz), search wavenumber kmax (rad/m),
// phase velocity (m/s), direction (degrees) and the peak's wavenumber
// components.
struct CFkPeak {
  float frequency = 0.0f;
  float kmax = 0.0f;
  float velocity = 0.0f;
  float direction = 0.0f;
  float kx = 0.0f;
  float ky = 0.0f;
};

// The receiver coordinates (m) of the array geometry.
struct CFkGeometry {
  std::vector<float> x, y;
};

// What a peak search found over one frequency's grid.
struct CFkRing {
  float concentration = 0.0f;  // |sum P e^(i theta)| / sum |P| over the ring
  float averageDirection = 0.0f;  // degrees
  float sumAbs = 0.0f, sumCos = 0.0f, sumSin = 0.0f;
};

class CFkSpectrum {
 public:
  // Frequency grid of the analysis: nf frequencies (i + 1) * df.
  struct Grid {
    int nfft = 0;
    float df = 0.0f;
    int nf = 0;
  };
  static Grid FrequencyGrid(int samples, float samplingUs, float maxFrequency);
  // The smallest phase velocity searched at the frequency.
  float MinimumVelocity(float frequency, float cmin) const;

  // One-dimensional F-K power of the shown traces along their receiver
  // positions into "fk1d.txt" in the folder.
  void Spectrum1D(CMarlock95View* view, int count, float** rows, const CHeader* headers, const std::string& folder);
  // Normalised cross spectra of the first R traces, frequency indices
  // 1..nf, into cubes [k][l][j] (j = frequency index - 1). A pair with a
  // silent spectrum has no cross spectrum (0).
  void ComputeCrossSpectra(CMarlock95View* view, int R, int samples, int nfft, int nf, float** rows,
                           std::vector<float>& re, std::vector<float>& im);
  // Beam power [j][a][b] (m = 2 nWaveNumber + 1 grid nodes a side) of the
  // pairs k < l, added to power.
  void BeamForm(CMarlock95View* view, int R, int nf, float df, float cmin, int nWaveNumber,
                const std::vector<float>& re, const std::vector<float>& im, const CFkGeometry& geometry,
                std::vector<float>& power);
  // Peaks and rings of every frequency; the text lines go to fp when given.
  void PickPeaks(int nf, float df, float cmin, int nWaveNumber, float minWavelength, std::vector<CFkPeak>& peaks,
                 const std::vector<float>& power, std::FILE* fp, std::vector<float>& frequencies,
                 std::vector<float>& velocities, std::vector<CFkRing>* rings = nullptr);
  // "fkspectrum2d.dat" in the folder.
  static bool WriteSpectrumFile(const std::string& folder, int m, int nf, const std::vector<float>& power,
                                const std::vector<CFkPeak>& peaks);
  // The shown record (R traces); returns 1.
  int AnalyseRecord(CMarlock95View* view, int R, float minWavelength, float** rows, const CHeader* headers,
                    const CFkGeometry& geometry, int nWaveNumber, float maxFrequency, float cmin);
  // Every file of the list; the dispersion curve comes back in nf,
  // frequencies and velocities. Returns 1, 0 when nothing was analysed.
  int AnalyseFileList(CMarlock95View* view, const CFkGeometry& geometry, int R,
                      float minWavelength, int nWaveNumber, float maxFrequency, float cmin, int* nf,
                      std::vector<float>& frequencies, std::vector<float>& velocities);

  int m_bLeanMinimum = 0;  // "Lean minimum phase-velocity"
};

class CDlgFKSpectrum : public platform::CDialog {
 public:
  enum { IDD = 348, IDC_MAX_FREQUENCY = 1121, IDC_WAVE_NUMBERS = 1122, IDC_MIN_VELOCITY = 1259, IDC_LEAN = 1422 };
  CDlgFKSpectrum();
  float m_fMaxFrequency = 10.0f;
  int m_nWaveNumber = 40;
  float m_fMinVelocity = 200.0f;
  int m_bLean = 0;
};
