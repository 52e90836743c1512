#pragma once
// "MTOska Geometry": the recorders of an import with their positions, UTM
// coordinates and the spacing of every pair, shown before the traces are
// accepted. The spacings form a triangle: row i (a recorder) and column c
// (recorder n - 1 - c, counted from the last leftwards).
#include <string>

#include "platform/dialog.h"

class CDlgShowMTOskaGeometry : public platform::CDialog {
 public:
  enum {
    IDD = 387,
    IDC_SAMPLES = 1122,
    IDC_TRACES = 1121,
    IDC_RECORDERS = 1677,
    IDC_NUMBER = 2811,
    IDC_LATITUDE = 2821,
    IDC_LONGITUDE = 2831,
    IDC_X = 2841,
    IDC_Y = 2851,
    IDC_SPACING = 2861,  // 2861 + 10 i + (n - 1 - j) for i < j
    IDC_COLUMN = 2951,   // 2951 + c: recorder n - 1 - c
    IDC_SPACINGS_TITLE = 2000,
  };
  static constexpr int kSlots = 10;
  CDlgShowMTOskaGeometry();
  bool OnInitDialog() override;

  // Keeps up to ten recorders with their UTM coordinates and spacings (m).
  void SetRecorders(int count, const int* numbers, const double* latitudes, const double* longitudes);
  // Spacing between recorders i < j.
  float Spacing(int i, int j) const { return m_fSpacing[i][j]; }

  int m_nShown = 0;  // n, at most 10
  int m_nSamples = 0;
  int m_nTraces = 0;
  int m_nRecorders = 0;
  int m_iNumber[kSlots] = {};
  double m_dLatitude[kSlots] = {};
  double m_dLongitude[kSlots] = {};
  double m_dX[kSlots] = {};
  double m_dY[kSlots] = {};
  std::string m_csNumber[kSlots], m_csLatitude[kSlots], m_csLongitude[kSlots], m_csX[kSlots], m_csY[kSlots];
  float m_fSpacing[kSlots][kSlots] = {};

 protected:
  void DoDataExchange(platform::CDataExchange* pDX) override;
};
