#pragma once
// Partial SPAC for linear arrays: a window of neighbouring receivers slides
// along a long line; each window is a linear microtremor array whose 2-D
// SPAC is averaged over the files of the list and written as one coherence
// file named after the window's centre.
#include <string>

#include "platform/dialog.h"

class CDlgPartialSpacForLinearArray : public platform::CDialog {
 public:
  enum {
    IDD = 343,
    IDC_TRACES = 1397, IDC_MINIMUM = 1121, IDC_SPAC_SPACING = 1122, IDC_RECEIVER_SPACING = 1298,
    IDC_HEADER_DISTANCE = 1412, IDC_REVERSE = 1413, IDC_START_CHANNEL = 1414, IDC_UNUSED = 1415,
    IDC_DATA_STORAGE = 1357,
    IDC_DATA_STORAGE_END = 1358,
  };
  CDlgPartialSpacForLinearArray();

  int m_nTraces = 24;
  int m_nMinimum = 17;
  float m_fSpacSpacing = 0.0f;
  // The receiver interval (m); fractions of a metre are kept.
  float m_fReceiverSpacing = 1.0f;
  int m_bHeaderDistance = 0;
  int m_bReverse = 0;
  int m_iStartChannel = 0;
  std::string m_csUnused;
};

// The name of the coherence file of a window centred at x metres:
// "cmp_%06d.coh" with the centre in whole centimetres.
std::string PartialSpacFileName(float centre);
