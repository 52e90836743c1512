#pragma once
// The plane-coordinate origin of the earthquake records (zone, manual
// origin, sample-alignment flag) and the dialog that changes it. The time
// correction and coordinate operations themselves are members of
// CStrongMotionDataSet (earthquake_time_correction.cpp).
#include <cstdint>

#include "platform/dialog.h"

class CCorollaryOrigin {
 public:
  // Settings "iCorollary", "LatitudeOrigin", "LongitudeOrigin" of the section "General".
  void Load();
  void Save();

  std::int32_t iCorollary = 7;
  float LatitudeOrigin = 36.0f;
  float LongitudeOrigin = 137.16667f;
  // 1 when the reload of the earthquake traces shifts the samples by their start times.
  std::int32_t b_align = 0;
};

// The origin object the document creates (and loads); may be null.
extern CCorollaryOrigin* g_pCorollaryOrigin;
// *g_pCorollaryOrigin, or a program-wide default object while there is none.
CCorollaryOrigin& CorollaryOrigin();

// "XY coordinate": zone and manual origin of the station coordinates.
class CDlgSetXYCoordinate : public platform::CDialog {
 public:
  enum {
    IDD = 309,
    IDC_MANUAL_ORIGIN = 1339,
    IDC_COROLLARY = 1340,
    IDC_LATITUDE = 1341,
    IDC_LONGITUDE = 1342,
  };
  CDlgSetXYCoordinate();

  int m_bManualOrigin = 0;
  int m_iCorollary = 7;
  float m_fLatitude = 36.0f;
  float m_fLongitude = 137.16667f;
};
