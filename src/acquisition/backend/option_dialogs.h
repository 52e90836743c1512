#pragma once
// The small option dialogs of acquisition mode: per-channel gains and holds,
// all gains at once, the cable spread, the automatic shift stack, the
// networked recorder's signal-trigger set-up and the display. Each is run
// from the keyboard (Enter accepts, Esc cancels, the arrow keys do the rest)
// so that the key panel can drive it. The gain and hold dialogs write their
// codes into the back-end at once, so that the channel boxes of the screen
// follow while the dialog is open; Cancel gives the codes back as they were.
#include <functional>
#include <string>
#include <vector>

#include "platform/dialog.h"

class CAcquisition;

// Rows of per-channel codes (0 .. m_iMaxCode) with a row marker, written
// through into a code array of the back-end.
class CChannelCodeDialog : public platform::CDialog {
 public:
  static constexpr int kMaxRows = 48;
  // `columnIds`: the first radio id of each code column (row i adds i);
  // `markerId`: the first row-marker radio (0: no rows, no marker).
  CChannelCodeDialog(int templateId, std::string caption, std::vector<int> columnIds, int markerId);

  // Filled by the caller before the run.
  unsigned char* m_pCodes = nullptr;  // the back-end's array (at least m_nChannels entries)
  int m_nChannels = 12;
  int m_iMaxCode = 3;
  // Called after each change (the view repaints its channel boxes).
  std::function<void()> m_onChange;

  int m_iRow = 0;                // the marked channel
  int m_iCode[kMaxRows] = {};    // the codes shown
  // True when the accepted codes differ from the ones at the start.
  bool Changed() const;
  // The marked channel's code one step down or up; every code one step.
  void StepRow(int delta);
  void StepAll(int delta);

  bool OnInitDialog() override;
  bool OnKeyDown(int vk) override;
  void OnControlChanged(int id) override;
  void OnOK() override;
  void OnCancel() override;
  // The channel of a code radio or a row marker; -1 for other controls.
  int RowOfControl(int id) const;

 protected:
  void DoDataExchange(platform::CDataExchange* pDX) override;
  // Writes the shown codes into m_pCodes and tells m_onChange.
  void WriteCodes();
  // The control values into the members and then into the back-end.
  void TakeControls();
  int Rows() const;
  std::vector<int> m_columnIds;
  int m_markerId;

 private:
  unsigned char m_initial[kMaxRows] = {};
};

class CDlgGain : public CChannelCodeDialog {
 public:
  enum { IDD = 245, IDC_CODE0 = 1801, IDC_CODE1 = 1901, IDC_CODE2 = 2001, IDC_CODE3 = 2101, IDC_MARKER = 2201 };
  CDlgGain();
  // Recorder kind: the XP24 switch gives "*4", "*32", "*256" and no fourth
  // column; the networked recorder has the two columns "*16" and "*64".
  int m_bXP24 = 0;
  int m_bNetworked = 0;
  bool OnInitDialog() override;
};

class CDlgGain2 : public CChannelCodeDialog {
 public:
  enum { IDD = 257, IDC_UP_ALL = 1415, IDC_DOWN_ALL = 1416 };
  CDlgGain2();
  bool OnKeyDown(int vk) override;
  bool OnCommand(int id) override;
};

class CDlgHold : public CChannelCodeDialog {
 public:
  enum { IDD = 259, IDC_OFF = 2401, IDC_ON = 2501, IDC_MARKER = 2301 };
  CDlgHold();
};

// Cable type and the order of the receivers on each cable.
class CDlgSpread : public platform::CDialog {
 public:
  enum {
    IDD = 258,
    IDC_CABLE12 = 1380,
    IDC_CABLE24 = 1381,
    IDC_SECTION_FIRST = 1382,  // two radios per 12-channel row: normal, reversed
    IDC_MODULE_FIRST = 1390,   // two radios per 24-channel row
    IDC_SECTION_LABEL = 1394,  // "First" ... "Fourth"
  };
  CDlgSpread();
  int m_nChannels = 24;
  int m_iCableChannel = 0;
  int m_iDirection[4] = {0, 1, 0, 1};  // iDirectionFirst ... iDirectionFourth
  int m_iDirection24[2] = {0, 0};      // iDirectionFirst24, iDirectionSecond24
  int m_iRow = 0;                      // within the rows of the cable type
  // Visible rows of each cable type for the channel count.
  static int SectionRows(int channels);
  static int ModuleRows(int channels);

  bool OnInitDialog() override;
  bool OnKeyDown(int vk) override;

 protected:
  void DoDataExchange(platform::CDataExchange* pDX) override;

 private:
  void ShowGroups();
};

class CDlgAutomaticShiftStack : public platform::CDialog {
 public:
  enum { IDD = 289, IDC_OFF = 1319, IDC_ON = 1320, IDC_CHANNEL = 1318, IDC_AUTOMATIC_SHIFT_LABEL = 1321,
         IDC_REFERENCE_CHANNEL_LABEL = 1322 };
  CDlgAutomaticShiftStack();
  int m_bAutomaticShift = 1;
  int m_iReferenceChannel = 11;
  int m_nChannels = 24;
  int m_iRow = 0;  // 0 the switch, 1 the reference channel
  bool OnKeyDown(int vk) override;
  bool OnInitDialog() override;

 protected:
  void DoDataExchange(platform::CDataExchange* pDX) override;
};

// The networked recorder's signal trigger: level, pre-trigger samples and
// the traces that may fire it.
class CDlgSignalTriggerLevelPellow : public platform::CDialog {
 public:
  enum { IDD = 344, IDC_LEVEL = 1310, IDC_PRE_TRIGGER = 1400, IDC_TRACE_FIRST = 1703, IDC_LEVEL_LABEL = 1401,
         IDC_PRE_TRIGGER_LABEL = 1402, IDC_TRACES_GROUP = 1403, IDC_ROW_KEYS_NOTE = 1404, IDC_VALUE_KEYS_NOTE = 1405 };
  static constexpr int kTraces = 48;
  static constexpr int kPreTriggerStep = 50;
  static constexpr int kPreTriggerMax = 2000;
  CDlgSignalTriggerLevelPellow();
  float m_fLevel = 10.0f;
  int m_nPreTrigger = 450;
  int m_nChannels = 12;
  int m_bActive[kTraces] = {};
  int m_iRow = 0;  // 0 the level, 1 the pre-trigger
  bool OnInitDialog() override;
  bool OnKeyDown(int vk) override;

 protected:
  void DoDataExchange(platform::CDataExchange* pDX) override;
};

// Normalisation and shading of the traces.
class CDlgDisplay : public platform::CDialog {
 public:
  enum { IDD = 260, IDC_NORMALIZE_ON = 1410, IDC_NORMALIZE_OFF = 1411, IDC_WIGGLE = 1412, IDC_PLUS = 1413,
         IDC_MINUS = 1414, IDC_NORMALIZE_LABEL = 1417, IDC_WAVEFORM_LABEL = 1418 };
  CDlgDisplay();
  int m_iNormalize = 0;  // 0 "On", 1 "Off"
  int m_iPlotMode = 0;   // 0 wiggle, 1 positive side shaded, -1 negative side shaded
  int m_iRow = 0;        // 0 normalisation, 1 waveform
  bool OnInitDialog() override;
  bool OnKeyDown(int vk) override;

 protected:
  void DoDataExchange(platform::CDataExchange* pDX) override;

 private:
  int m_iWaveform = 0;  // 0 "Wiggle", 1 "Plus", 2 "Minus"
};
