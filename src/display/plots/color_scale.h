#pragma once
// The range of the colour scale, the computation of the band boundaries of
// `contour`, the "Setup color scale" dialog and the stand-alone ramps of the
// map drawing.
#include <string>

#include "platform/dialog.h"

// Range of the colour scale in the units of the drawn values.
extern float g_fLevelMin;
extern float g_fLevelMax;

// Fills the band boundaries of `contour` for its number of bands: the
// default range (0 .. 10 for frequency data, -10 .. 10 otherwise, 0.5 .. 1
// for surface-wave images) unless the range was set by hand.
void ComputeContourLevels();

// Checks a colour scale entered by hand. Returns the number of bands it
// gives, or 0 with the reason in *message when it cannot be used (maximum
// not above minimum, interval not positive, more bands than the tables hold).
int ColorScaleBands(float minimum, float maximum, float interval, std::string* message);

// "Setup color scale" (dialog 347).
class CDlgContourSetup : public platform::CDialog {
 public:
  enum { IDD = 347, IDC_MINIMUM = 1416, IDC_MAXIMUM = 1417, IDC_INTERVAL = 1276 };
  CDlgContourSetup();
  float f_minimum = 0.0f;
  float f_maximum = 0.0f;
  float f_interval = 0.0f;
};

// The two ramps of the colour scale on their own, for the map drawing.
class CColorPalette {
 public:
  CColorPalette();
  // Red, green and blue of colour-ramp entry i (flag 1) or grey-ramp entry i
  // (other flags); i is limited to 0..36.
  void GetRgb(int i, int flag, int& red, int& green, int& blue) const;

 private:
  int m_color[37][3];
  int m_grey[37][3];
};
