#pragma once
// "Set up downhole survey geometry": the survey layout of a downhole file
// group (one record with many receivers, or one record per shot with one
// or two receivers, or a suspension logger), the receiver depths and the
// shot directions analysed together. The downhole group making fills and
// reads it; the fields shown follow the layout chosen.
#include <string>

#include "platform/dialog.h"

class CDlgDownholeGeometry : public platform::CDialog {
 public:
  enum {
    IDD = 357,
    IDC_FIRST_RECEIVER = 1269,
    IDC_RECEIVER_SPACING = 1270,
    IDC_RECEIVER_INCREMENT = 1298,
    IDC_OPPOSITE_TOGETHER = 1464,
    IDC_START_WITH_FIRST = 1465,  // "Left ", "Right ", "Vertical ": 1465 .. 1467
    IDC_BOTH_IN_ONE_FILE = 1471,
    IDC_P_WAVE_TOGETHER = 1474,
    IDC_USE_FILE_INFORMATION = 1650,
    IDC_MODE_FIRST = 1660,  // the five layouts: 1660 .. 1664
    IDC_SPACING_UNIT = 1671,
    IDC_FIRST_UNIT = 1672,
    IDC_INCREMENT_UNIT = 1673,
    kModes = 5,
    IDC_DECREMENT_NOTE = 2001,
    IDC_START_WITH_LABEL = 2002,
  };
  CDlgDownholeGeometry();

  bool OnInitDialog() override;
  void OnControlChanged(int id) override;
  // Shows the fields that belong to the current choices (and sets a
  // "Start with" choice above "Right " back when "Vertical " is hidden).
  void UpdateVisibility();

  int m_nFiles = 0;  // set by the caller
  int m_iMode = 0;   // 0 multiple receivers with single shot ... 4 suspension logger (S)
  float m_fReceiverSpacing = 0.0f;
  float m_fFirstReceiver = 0.0f;
  float m_fReceiverIncrement = 1.0f;
  int m_bUseFileInformation = 0;
  int m_bOppositeTogether = 0;
  int m_iStartWith = 0;  // 0 left, 1 right, 2 vertical
  int m_bBothInOneFile = 0;
  int m_bPWaveTogether = 0;
  std::string m_csUnit = "m";

 protected:
  void DoDataExchange(platform::CDataExchange* pDX) override;
};
