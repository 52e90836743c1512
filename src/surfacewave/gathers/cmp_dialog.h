#pragma once
// The dialog "Phase velocity calculation for CMP": three values with their
// labels and units (bin size, first and last CMP; or the offset range),
// the hidden method choice and "Show option menu".
#include <string>

#include "platform/dialog.h"

class CDlgPhaseVelocityCMP : public platform::CDialog {
 public:
  enum {
    IDD = 225,
    IDC_VALUE1 = 1501, IDC_VALUE2 = 1502, IDC_VALUE3 = 1503,
    IDC_LABEL1 = 1504, IDC_LABEL2 = 1505, IDC_LABEL3 = 1506,
    IDC_UNIT1 = 1507, IDC_UNIT2 = 1508, IDC_UNIT3 = 1509,
    IDC_PHASE_DIFFERENCE = 1510, IDC_CROSS_CORRELATION = 1511, IDC_COHERENCE = 1512,
    IDC_SHOW_OPTION = 1513,
    IDC_METHOD_GROUP = 1514,
  };
  CDlgPhaseVelocityCMP();
  bool OnInitDialog() override;

  float m_fValue1 = 0.0f, m_fValue2 = 0.0f, m_fValue3 = 0.0f;
  std::string m_csLabel1, m_csLabel2, m_csLabel3, m_csUnit1, m_csUnit2, m_csUnit3;
  int m_iMethod = 1;
  int m_bShowOption = 0;
  // 1: the third row and the check box are hidden.
  int m_bHideThird = 0;
  // 1: the second row is hidden as well (one value asked).
  int m_bHideSecond = 0;
  // 1: the method choice is shown (the commands that build gathers of one
  // method of their own leave it hidden).
  int m_bShowMethod = 0;

 protected:
  void DoDataExchange(platform::CDataExchange* pDX) override;
};
