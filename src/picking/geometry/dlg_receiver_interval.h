#pragma once
// "Receiver interval": a regular receiver spacing chosen from eleven
// presets (20 cm to 10 m) or given as "Option" in metres; the first trace
// lies at 0.
#include "platform/dialog.h"

class CHeader;

class CDlgReceiverInterval : public platform::CDialog {
 public:
  enum { IDD = 253, IDC_OPTION_VALUE = 1276, IDC_CHOICE_FIRST = 1280, kChoices = 12, kOption = 11,
         IDC_OPTION_UNIT = 2001 };
  static constexpr float kPresetsCm[kChoices - 1] = {20, 25, 50, 75, 100, 150, 200, 250, 400, 500, 1000};

  CDlgReceiverInterval();

  // Chooses the radio button of the interval (cm), runs the dialog and,
  // after OK, sets *intervalCm and the receivers of the count headers to
  // 0, interval, 2 x interval, ... Returns 1 after OK and after Cancel
  // (after Cancel nothing changes); the result of the run is in Result().
  int Apply(int count, CHeader* headers, float* intervalCm);

  bool OnInitDialog() override;

  int m_iChoice = kOption;
  float m_fOption = 20.0f;  // m
  int m_nTraces = 0;        // the spread the interval is for (range check)

 protected:
  void DoDataExchange(platform::CDataExchange* pDX) override;
};
