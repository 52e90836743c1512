#pragma once
// "Measuring conditions": the recording parameters of the back-end with the
// survey geometry, in one dialog built to be driven from the keyboard and
// the key panel. A row marker moves with Up and Down; Left and Right change
// the marked row's value (or move between the row's edit box and button);
// Enter on a row with a button opens that row's dialog, Enter elsewhere
// accepts, Esc cancels. EditSettings fills it and takes the values back.
//
// Cancel changes nothing: what the row dialogs changed in the back-end
// (gains, holds, spread, automatic shift, the signal trigger) is given back,
// and a new line ID with its list questions takes effect only on OK.
#include <functional>
#include <string>
#include <vector>

#include "acquisition/backend/channel_layout.h"
#include "platform/dialog.h"

class CAcquisition;
class CMarlock95View;

// The option dialogs the rows open, each for the channel count: the
// back-end's own (BackEndOptionDialogs) or, in tests, others put in their
// place. The gain and hold dialogs write the back-end's codes themselves;
// the spread and automatic shift dialogs edit the values they are given and
// return true on OK. A row whose entry is empty has its button disabled.
struct CAcquisitionOptionDialogs {
  std::function<void(CAcquisition&, int channels)> editGains;     // "Gain1 (Individual)"
  std::function<void(CAcquisition&, int channels)> editAllGains;  // "Gain2 (All)"
  std::function<void(CAcquisition&, int channels)> editHolds;     // "Hold"
  std::function<bool(CSpreadSettings&, int channels)> editSpread;
  std::function<bool(int& automaticShift, int& referenceChannel, int channels)> editAutomaticShift;
};
// The back-end's own option dialogs (CAcquisition::EditGains and the others;
// the spread and automatic shift dialogs over the values given,
// backend/option_dialog_runs.cpp); the view repaints the channel boxes while
// the gain and hold dialogs change the codes.
CAcquisitionOptionDialogs BackEndOptionDialogs(CMarlock95View* view);

class CDlgDataAcquisition : public platform::CDialog {
 public:
  enum {
    IDD = 244,
    IDC_ID = 1262,
    IDC_SETUP_ID = 1289,
    IDC_CHANNELS_FIRST = 1701,   // 1701-1708: 1 ... 48 channels
    IDC_RATE_FIRST = 1519,       // 1519-1529: sample intervals
    IDC_LENGTH_FIRST = 1530,     // then 1133, 1134, 1135, 1154
    IDC_LENGTH_16384 = 1154,
    IDC_PRETRIGGER_ON = 1136,
    IDC_PRETRIGGER_OFF = 1137,
    IDC_STACK_FIRST = 1138,      // 1138, 1139, 1140, 1144
    IDC_TRIGGER_FIRST = 1141,    // 1141 Off, 1142-1152 (not 1144) 100 ... 1000 mV, 1153 Signal
    IDC_SOURCE = 1268,
    IDC_SETUP_SOURCE = 1303,
    IDC_SOURCE_LABEL = 1666,
    IDC_FIRST_RECEIVER = 1269,
    IDC_SETUP_FIRST_RECEIVER = 1304,
    IDC_INTERVAL = 1251,
    IDC_SETUP_INTERVAL = 1305,
    IDC_IRREGULAR = 1700,
    IDC_LINE_ID = 1301,
    IDC_SETUP_LINE_ID = 1302,
    IDC_SIGNAL_LEVEL = 1310,
    IDC_SETUP_SIGNAL_LEVEL = 1270,
    IDC_REARM_OFF = 1372,
    IDC_REARM_ON = 1373,
    IDC_AUX_ON = 1370,
    IDC_AUX_OFF = 1371,
    IDC_RECORD_LENGTH = 1518,
    IDC_GAIN1 = 1264,
    IDC_GAIN2 = 1265,
    IDC_HOLD = 1266,
    IDC_SPREAD = 1267,
    IDC_SPREAD_NOTE = 1376,      // receivers the channel count and the cables leave unrecorded
    IDC_AUTOMATIC_SHIFT = 1271,
    IDC_ROW_FIRST = 1375,        // the marker of row 0; rows 1-17: 2202-2218
    IDC_ROW_SECOND = 2202,
    IDC_TRIGGER_SIGNAL = 1153,
  };
  // The rows of the marker, top to bottom.
  enum Row {
    kRowID, kRowChannels, kRowRate, kRowLength, kRowPreTrigger, kRowStackMode, kRowTrigger, kRowGain, kRowHold,
    kRowSpread, kRowSource, kRowFirstReceiver, kRowInterval, kRowLineID, kRowSignalLevel, kRowAutomaticShift,
    kRowAutomaticRearm, kRowAuxiliary, kRowCount
  };
  static int RowMarkerId(int row) { return row == 0 ? IDC_ROW_FIRST : IDC_ROW_SECOND + row - 1; }

  explicit CDlgDataAcquisition(CAcquisitionOptionDialogs optionDialogs = {});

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
  // Set when a gain or hold dialog changed something.
  int m_bSubDialogChanged = 0;
  std::string m_csPositionLabel = "Source location";

  // What the dialog is opened for (set by EditSettings): the back-end and
  // the view, the networked recorder with its channel count, the 24-bit
  // recorder, the procedure kind (6: downhole) and the view's channel count.
  CAcquisition* m_pAcquisition = nullptr;
  CMarlock95View* m_pView = nullptr;
  int m_bNetworked = 0;
  int m_nRecorderChannels = 0;
  int m_bXP24 = 0;
  int m_iProcedureKind = 0;
  int m_nViewChannels = 48;

  // The row marker.
  int m_iRow = 0;
  // "Setup line ID": the chosen line index and the answers to its list
  // questions, carried out by ApplyLineChoice on OK.
  int m_bLineIndexChosen = 0;
  int m_iLineIndex = 0;
  int m_bEmptyFileGroup = 0;
  int m_bAppendLineList = 0;
  std::string m_csLineListPath;

  // ---- The keyboard algorithm (no window needed) ----
  // The last row (17; 16 with the networked recorder, which has no auxiliary row).
  int LastRow() const { return m_bNetworked ? kRowAutomaticRearm : kRowAuxiliary; }
  // Up and Down: the marker moves over the rows that are enabled, staying
  // within 0 and LastRow; the focus goes to the row's button (or to OK).
  void MoveRow(int step);
  // Left and Right (step -1 / +1) on the marked row: a value row changes
  // its value within its limits; rows with an edit box focus the box (Left)
  // or the button (Right); the gain row focuses one of its two buttons.
  void ChangeRow(int step);
  // Highest codes the keys reach now.
  int MaxChannelCode() const;
  int MaxRateCode() const;
  int MaxLengthCode() const;
  // The button of a row (the first one of the gain row); 0 for value rows.
  static int RowButton(int row);
  // The edit box of a row; 0 when it has none.
  static int RowEdit(int row);
  // The row a control belongs to (its marker, values, box and buttons); -1
  // for OK, Cancel and controls of no row.
  int RowOfControl(int id) const;
  // Record length shown: samples of the length code x interval of the rate
  // code / 10^6 seconds.
  std::string RecordLengthText() const;
  // The channels the row dialogs work on: the recorded channels of the
  // channel code (at most the recorder's count with the networked recorder).
  int RecordedChannels() const;
  // On OK (EditSettings): the chosen line index, the emptied file group and
  // the appended line list.
  void ApplyLineChoice();

  bool OnInitDialog() override;
  void OnControlChanged(int id) override;
  bool OnKeyDown(int vk) override;
  bool OnCommand(int id) override;
  void OnCancel() override;

 protected:
  void DoDataExchange(platform::CDataExchange* pDX) override;

 private:
  // The rows' dialogs.
  void SetupID();
  void EditGainsOrHolds(int button);
  void SetupSpread();
  void SetupPosition(int button);
  void SetupLineID();
  void SetupSignalTriggerLevel();
  void SetupAutomaticShift();
  // After a code changed: the 24-bit recorder's length rule, the record
  // length and the spread's note.
  void CodesChanged();
  // The note under "Spread" when the channel count and the cable directions
  // leave receivers unrecorded (hidden when they do not).
  void ShowSpreadNote();
  void ApplyRecorderLayout();
  void Refresh();
  // The back-end's values the row dialogs may change, kept at the start and
  // given back by Cancel.
  struct CBackEndState {
    std::vector<unsigned char> gains, holds;
    CSpreadSettings spread;
    int automaticShift = 0, referenceChannel = 0;
    float signalTriggerLevel = 0.0f;
    int preTrigger = 0;
    std::vector<int> signalTriggerActive;
    bool operator==(const CBackEndState&) const = default;
  };
  CBackEndState TakeBackEndState() const;
  void GiveBackEndState(const CBackEndState& state);
  CBackEndState m_initialState;
  CAcquisitionOptionDialogs m_optionDialogs;
  int m_iAuxRadio = 0;  // 0 "On" (stored), 1 "Off"
};
