#pragma once
// The dialogs of the acquisition settings: the measuring conditions (the
// recording parameters with the survey geometry) and the signal trigger
// level. Both take their values from the back-end through EditSettings and
// EditTriggerLevel and are operated with the keyboard as well.
#include <string>
#include <vector>

#include "platform/dialog.h"

class CDlgDataAcquisition : public platform::CDialog {
 public:
  enum {
    IDD = 244,
    IDC_ID = 1262,
    IDC_CHANNELS_FIRST = 1701,   // 1701-1708: 1 ... 48 channels
    IDC_RATE_FIRST = 1519,       // 1519-1529: sample intervals
    IDC_LENGTH_FIRST = 1530,     // then 1133, 1134, 1135, 1154
    IDC_PRETRIGGER_ON = 1136,
    IDC_PRETRIGGER_OFF = 1137,
    IDC_STACK_FIRST = 1138,      // 1138, 1139, 1140, 1144
    IDC_TRIGGER_FIRST = 1141,    // 1141 Off, 1142-1151 100 ... 1000 mV, 1153 Signal
    IDC_SOURCE = 1268,
    IDC_SOURCE_LABEL = 1666,
    IDC_FIRST_RECEIVER = 1269,
    IDC_INTERVAL = 1251,
    IDC_IRREGULAR = 1700,
    IDC_LINE_ID = 1301,
    IDC_SIGNAL_LEVEL = 1310,
    IDC_REARM_OFF = 1372,
    IDC_REARM_ON = 1373,
    IDC_AUX_ON = 1370,
    IDC_AUX_OFF = 1371,
    IDC_RECORD_LENGTH = 1518,
  };
  CDlgDataAcquisition();

  // Lists filled by the back-end (FillLengthList, FillRateList).
  std::vector<std::string> m_csLengthTexts;
  std::vector<std::string> m_csRateTexts;
  std::vector<float> m_fRateValues;

  int m_nID = 1;
  int m_iChannelCode = 4;
  int m_iRateCode = 5;
  int m_iLengthCode = 0;
  int m_iPreTrigger = 1;
  int m_iStackMode = 1;
  int m_iTriggerMode = 11;
  float m_fSourcePosition = 0.0f;
  float m_fFirstReceiver = 0.0f;
  float m_fReceiverInterval = 1.0f;
  std::string m_csLineId;
  int m_iAutomaticRearm = 0;
  int m_iSaveAux = 1;
  float m_fSignalTriggerLevel = 10.0f;
  int m_bIrregularInterval = 0;
  // One receiver distance (cm) per recorded channel.
  std::vector<int> m_nReceiverDistances;
  // Set when a gain or hold sub-dialog changed something.
  int m_bSubDialogChanged = 0;
  std::string m_csPositionLabel = "Source location";
  // Record length in seconds for the current rate and length codes.
  std::string RecordLengthText() const;

  bool OnInitDialog() override;
  void OnControlChanged(int id) override;

 protected:
  void DoDataExchange(platform::CDataExchange* pDX) override;

 private:
  int m_iAuxRadio = 0;  // 0 "On" (stored), 1 "Off"
};

class CDlgSignalTriggerLevel : public platform::CDialog {
 public:
  enum { IDD = 282, IDC_LEVEL = 1310 };
  CDlgSignalTriggerLevel();
  float m_fLevel = 10.0f;
  // Up and Down change the level by steps that follow its size.
  bool OnKeyDown(int vk) override;
  static float StepUp(float level);
  static float StepDown(float level);

 protected:
  void DoDataExchange(platform::CDataExchange* pDX) override;
};
