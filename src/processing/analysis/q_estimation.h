#pragma once
// Q estimation from amplitude spectra over distance: for each frequency the
// natural logarithm of the amplitude is fitted by a straight line over the
// receiver positions; with A(x, f) ~ exp(-pi f x / (Q V)) the slope gives
// Q = pi f / (|slope| V). Results go to "Q_value.txt" and
// "LogNAmplitude.txt" in the data folder; the traces are not changed.
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "core/result_file.h"

class CHeader;

// "Q calculation" (IDD 353).
class CDlgQCalculation : public platform::CDialog {
 public:
  enum { IDD = 353, IDC_MAXIMUM_FREQUENCY = 1435, IDC_VELOCITY = 1006 };
  CDlgQCalculation();
  float m_fMaxFrequency = 0.0f;  // Hz
  float m_fVelocity = 0.0f;      // m/s
};

struct CQEstimate {
  int bin = 0;
  float frequency = 0.0f;  // Hz
  float slope = 0.0f;      // |d ln A / dx|, 1/m
  double q = 0.0;
};

// The files a Q estimate was written to: the names the output gate chose
// (a taken name gives the next free one).
struct CQFiles {
  bool written = false;  // false when a file could not be written (then neither is)
  std::string qPath;
  std::string amplitudePath;
  std::vector<CResultText> asked;  // the names asked for, with what was written
};

// Writes both files and returns the estimate of every bin used (bins
// 1 .. n/2 - 1 of the first trace's n samples, up to the maximum
// frequency). files (may be null) receives where they went.
std::vector<CQEstimate> CalculateQ(int count, const CHeader* headers, float** spectra, float maxFrequency,
                                   float velocity, CQFiles* files = nullptr);
