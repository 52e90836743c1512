#pragma once
// Lines of constant wavelength over a phase velocity-frequency image
// (velocity = wavelength x frequency), from the image's zero point to the
// border of the plot, and the dialog "Setup phase velocity-frequency view".
#include <vector>

#include "platform/dialog.h"

class CPhaseVelocityParams;

struct CWavelengthLine {
  float wavelength = 0.0f;  // m
  float frequency = 0.0f;   // Hz of the end point
  float velocity = 0.0f;    // m/s of the end point
  int limit = 0;            // 1 for the two limiting lines (drawn in blue)
};

// The limiting lines (when MinMaxPlot is 1) and the first
// nConstantVelocityLines wavelengths, ending at the maximum frequency or
// at the maximum velocity, whichever the line reaches first.
std::vector<CWavelengthLine> WavelengthLines(const CPhaseVelocityParams& p, float maxFrequency, float maxVelocity);

class CDlgSetupPVView : public platform::CDialog {
 public:
  enum { IDD = 354, IDC_SHOW_LIMITS = 1701, IDC_COUNT = 1702, IDC_UP = 1703, IDC_DOWN = 1704, IDC_LINE0 = 1710,
         IDC_WAVELENGTH_GROUP = 1705 };
  CDlgSetupPVView();
  bool OnInitDialog() override;
  bool OnCommand(int id) override;

  int m_bShowLimits = 0;
  int m_nLines = 0;
  float m_fWavelength[10] = {10.0f, 20.0f, 40.0f, 60.0f, 80.0f, 100.0f, 120.0f, 140.0f, 160.0f, 180.0f};

 protected:
  void DoDataExchange(platform::CDataExchange* pDX) override;

 private:
  void ShowLines();
};
