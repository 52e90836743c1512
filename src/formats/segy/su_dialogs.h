#pragma once
// The two dialogs of the SU and InterPacific open commands.
#include <string>

#include "platform/dialog.h"

// "Enter integer": a prompt and two labelled integer values with units.
class CDlgIntegerInput2 : public platform::CDialog {
 public:
  enum {
    IDD = 389,
    IDC_PROMPT = 1319,
    IDC_LABEL1 = 1255,
    IDC_LABEL2 = 1256,
    IDC_UNIT1 = 1381,
    IDC_UNIT2 = 1122,
    IDC_VALUE1 = 1698,
    IDC_VALUE2 = 1699
  };
  CDlgIntegerInput2();

  std::string m_csPrompt;
  std::string m_csLabel1;
  std::string m_csLabel2;
  std::string m_csUnit1;
  std::string m_csUnit2;
  int m_nValue1 = 0;
  int m_nValue2 = 0;

 protected:
  void DoDataExchange(platform::CDataExchange* pDX) override;
};

// "Receiver component": X(N-S), Y(E-W), Z(U-D) or All (choice 0-3).
class CDlgSelectReceiverComponent : public platform::CDialog {
 public:
  enum { IDD = 391, IDC_NS = 1193, IDC_EW = 1194, IDC_UD = 1195, IDC_ALL = 1196 };
  CDlgSelectReceiverComponent();

  int m_iChoice = 0;
};
