#pragma once
// Automatic picking of a dispersion curve on a phase velocity-frequency
// image: per frequency trace the phase velocity of the largest value (the
// smallest on a CCA misfit image) inside the frequency, velocity and
// wavelength limits; -0.1 where nothing is picked. The limits dialog
// "Min. and Max. frequency" edits those limits.
#include <string>

#include "platform/dialog.h"

class CHeader;
class CSurfaceWaveParams;

// A velocity that was not picked.
inline constexpr float kNoPhaseVelocity = -0.1f;

class CDlgMinMaxFrequency : public platform::CDialog {
 public:
  enum {
    IDD = 236,
    IDC_MIN_FREQUENCY = 1401, IDC_MAX_FREQUENCY = 1402, IDC_MEDIAN = 1403, IDC_MEDIAN_LENGTH = 1404,
    IDC_WAVELENGTH_LIMIT = 1405, IDC_WAVELENGTH_MAX = 1406, IDC_WAVELENGTH_MIN = 1407,
    IDC_VELOCITY_MIN = 1408, IDC_VELOCITY_MAX = 1409, IDC_AREA = 1410, IDC_AREA_WIDTH = 1411,
    IDC_UNIT1 = 1412, IDC_UNIT2 = 1413, IDC_UNIT3 = 1414, IDC_ADVANCED = 3,
    IDC_WAVELENGTH_GROUP = 1420,
    IDC_PHASE_VELOCITY_GROUP = 1421,
    IDC_PICKING_AREA_GROUP = 1422,
  };
  CDlgMinMaxFrequency();
  bool OnInitDialog() override;
  bool OnCommand(int id) override;
  bool OnKeyDown(int vk) override;
  // Right and Left arrows: the minimum frequency one step up or down.
  void StepMinimumFrequency(int up);

  float m_fMinFrequency = 0.0f, m_fMaxFrequency = 0.0f;
  int m_bMedian = 0;
  unsigned m_nMedianLength = 0;
  int m_bWavelengthLimit = 0;
  float m_fWavelengthMax = 0.0f, m_fWavelengthMin = 0.0f;
  float m_fVelocityMin = 0.0f, m_fVelocityMax = 0.0f;
  int m_bArea = 0;
  float m_fArea = 100.0f;
  std::string m_csUnit1, m_csUnit2, m_csUnit3;
  int m_bAdvancedShown = 0;

 protected:
  void DoDataExchange(platform::CDataExchange* pDX) override;

 private:
  void ShowAdvanced(bool shown);
};

// Picks one curve from `count` image traces (rows, headers: frequency =
// receiver position / 100). picks, flags, values and frequencies receive
// one entry per trace. With showDialog 1 the limits dialog is shown first
// (its defaults applied until it was once cancelled); clearArea 1 turns
// the search upward from the current pick off; arraySize is the size of
// the last array SPAC (m); maximum 1 picks maxima, 0 minima. Returns the
// trace count (1 for at most one trace), 0 after Cancel (the picks are
// then only median-smoothed when that is on).
int PickPhaseVelocityCurve(float** rows, const CHeader* headers, int count, float* picks, int* flags, float* values,
                           float* frequencies, CSurfaceWaveParams& p, int showDialog, int clearArea, float arraySize,
                           int maximum);

// Applies the picking defaults of the method (before the dialog, until it
// was cancelled once).
void ApplyPickingDefaults(CSurfaceWaveParams& p, float arraySize);
