#pragma once
// The H/V hand-over: the two horizontal and the vertical channel of a
// three-component record are chosen, their amplitude spectra up to the
// H/V maximum frequency go to the graph block of the graph viewer, and the
// dispersion program is started in its H/V mode.
#include <string>

#include "platform/dialog.h"

// A text of the same length made of "_" (data names with blanks).
std::string BlankedText(const std::string& text);

class CDlgHPV : public platform::CDialog {
 public:
  enum {
    IDD = 352,
    IDC_H1 = 1434, IDC_H2 = 1435, IDC_V = 1436,
    IDC_H1_UP = 1501, IDC_H1_DOWN = 1502, IDC_H2_UP = 1411, IDC_H2_DOWN = 1412, IDC_V_UP = 1413, IDC_V_DOWN = 1414,
    IDC_CHANNEL_TITLE = 1440,
    IDC_COMPONENT_TITLE = 1441,
  };
  CDlgHPV();
  bool OnCommand(int id) override;

  int m_iH1 = 0;
  int m_iH2 = 1;
  int m_iV = 2;
  int m_nTraces = 0;

 private:
  void Step(int& field, int delta);
};
