#pragma once
// "Number of FFT samples": eight block lengths of a recording with their
// durations, the recording's length, and the choice between dividing the
// recording into blocks and taking it whole.
#include <string>

#include "platform/dialog.h"

class CDlgNumberOfFFTSample : public platform::CDialog {
 public:
  enum {
    IDD = 331,
    IDC_DATA_LENGTH = 1108,
    IDC_SAMPLES = 1381,
    IDC_GROUP = 1690,
    IDC_DIVIDING = 1680,  // "Block dividing"; 1681 "No block dividing"
    IDC_NO_DIVIDING = 1681,
    IDC_SECONDS = 2001,         // "sec" after the data length
    IDC_CHOICE_SECONDS = 2010,  // "sec" after the eight durations (2010 .. 2017)
  };
  static constexpr int kChoices = 8;
  static constexpr int kDurationIds[kChoices] = {1394, 1384, 1386, 1388, 1390, 1392, 1396, 1405};
  static constexpr int kChoiceIds[kChoices] = {1382, 1385, 1387, 1389, 1391, 1393, 1395, 1397};
  static constexpr int kCountIds[kChoices] = {1398, 1399, 1400, 1401, 1402, 1403, 1404, 1406};

  CDlgNumberOfFFTSample();
  bool OnInitDialog() override;
  void OnControlChanged(int id) override;
  // Shows the eight rows in block-dividing mode and hides them otherwise.
  void UpdateBlockControls();

  int m_bShowLength = 0;       // 0 hides the two length lines
  float m_fDataLength = 0.0f;  // s
  int m_nSamplesPerTrace = 0;
  float m_fDurations[kChoices] = {};  // s
  int m_iChoice = 2;
  std::string m_csCounts[kChoices];
  int m_iBlockMode = 0;      // 0 block dividing, 1 no block dividing
  int m_bShowBlockMode = 1;  // 0 hides the block-mode choice

 protected:
  void DoDataExchange(platform::CDataExchange* pDX) override;
};
