/*
 * Runs the dialog that sets the conditions of a measurement, by mouse or by arrow keys that walk a
 * list of rows. DoDataExchange moves the codes, positions and IDs between the controls and the
 * members, and CodesChanged keeps the values that depend on them in step. The buttons of the rows
 * open further dialogs; those for gains, holds, spread, trigger level and automatic shift change
 * the back-end at once, so OnInitDialog takes a snapshot of it that OnCancel gives back. A chosen
 * line ID is kept in members until ApplyLineChoice carries it out.
 */
#include "acquisition/backend/measuring_conditions_dialog.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "acquisition/acquisition.h"
#include "acquisition/procedures/geometry_entry_dialogs.h"
#include "acquisition/survey_line.h"
#include "core/globals.h"
#include "core/header.h"
#include "filelist/group/file_list.h"
#include "core/group/file_group.h"
#include "filelist/lists/xml_file_list.h"
#include "picking/geometry/dlg_header_read.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"

using platform::ControlKind;
using platform::Format;

namespace measuring_conditions_detail {

constexpr int kLengthIds[5] = {CDlgDataAcquisition::IDC_LENGTH_FIRST, 1133, 1134, 1135,
                               CDlgDataAcquisition::IDC_LENGTH_16384};
constexpr int kStackIds[4] = {CDlgDataAcquisition::IDC_STACK_FIRST, 1139, 1140, 1144};
constexpr const char* kStackLabels[4] = {"Preview", "Off", "Auto", "Manual re-arm"};
// Captions of the rows' frames (ids 9100 + row).
constexpr int kRowFrameFirst = 9100;
// Indexed by row number, so the order here must follow the kRow constants; a caption moved alone
// would head the wrong controls.
constexpr const char* kRowCaptions[CDlgDataAcquisition::kRowCount] = {
    "ID",          "Channels",          "Sample interval (micro sec.)", "Record length (samples)",
    "Pre-trigger", "Stack",             "Trigger level (mV)",           "Gain",
    "Hold",        "Spread",            "Source location (m)",          "First receiver (m)",
    "Receiver interval (m)", "Line ID", "Signal trigger level (%)",     "Automatic shift stack",
    "Automatic re-arm", "Auxiliary"};

// The trigger levels 100 ... 1000 mV (1144 is the stack's "Manual re-arm").
constexpr int kTriggerLevelIds[10] = {1142, 1143, 1145, 1146, 1147, 1148, 1149, 1150, 1151, 1152};

// "%s already exists. Append to this file ?": true on Yes; false (and no
// question) when the list does not exist.
bool AskAppendToLineList(const std::string& path, const std::string& name) {
  if (!platform::FileExists(path)) return false;
  const std::string text =
      g_iLanguage == 1
          ? Format("%sは既に存在します。追記しますか？\n\n（追記しない場合、%sは上書きされます）", name.c_str(), name.c_str())
          : Format("%s already exists. Append to this file ? \n\n(If no, the file will be overwritten.)", name.c_str());
  return platform::AfxMessageBox(text, platform::MB_YESNO) == platform::IDYES;
}

}  // namespace measuring_conditions_detail

CDlgDataAcquisition::CDlgDataAcquisition(CAcquisitionOptionDialogs optionDialogs)
    : CDialog(IDD, "Measuring conditions"), m_optionDialogs(std::move(optionDialogs)) {
  using namespace measuring_conditions_detail;
  // Opens a row: its frame, then its marker. The markers share one radio group, which
  // DoDataExchange ties to m_iRow. The controls added after this call, up to the next frame, count
  // as the row's own in RowOfControl, so the order of the calls below carries meaning.
  auto row = [this](int r) {
    AddControl(kRowFrameFirst + r, ControlKind::Group, kRowCaptions[r]);
    AddRadio(RowMarkerId(r), IDC_ROW_FIRST, "");
  };
  row(kRowID);
  AddControl(IDC_ID, ControlKind::Edit, "ID");
  AddControl(IDC_SETUP_ID, ControlKind::Button, "Setup ID");
  row(kRowChannels);
  for (int i = 0; i < 8; ++i)
    AddRadio(IDC_CHANNELS_FIRST + i, IDC_CHANNELS_FIRST, Format("%d", kChannelCountOfCode[i]));
  row(kRowRate);
  for (int i = 0; i < 11; ++i) AddRadio(IDC_RATE_FIRST + i, IDC_RATE_FIRST, "");
  row(kRowLength);
  for (int i = 0; i < 5; ++i) AddRadio(kLengthIds[i], kLengthIds[0], Format("%d", kSamplesOfLengthCode[i]));
  AddControl(IDC_RECORD_LENGTH, ControlKind::Edit, "sec").readOnly = true;
  row(kRowPreTrigger);
  AddRadio(IDC_PRETRIGGER_ON, IDC_PRETRIGGER_ON, "On");
  AddRadio(IDC_PRETRIGGER_OFF, IDC_PRETRIGGER_ON, "Off");
  row(kRowStackMode);
  for (int i = 0; i < 4; ++i) AddRadio(kStackIds[i], kStackIds[0], kStackLabels[i]);
  row(kRowTrigger);
  AddRadio(IDC_TRIGGER_FIRST, IDC_TRIGGER_FIRST, "Off");
  // The position in the group is the trigger mode: Off is 0, i = 1 gives 100 mV and mode 1, i = 10
  // gives 1000 mV and mode 10, and Signal follows as 11.
  for (int i = 1; i <= 10; ++i) AddRadio(kTriggerLevelIds[i - 1], IDC_TRIGGER_FIRST, Format("%d", 100 * i));
  AddRadio(IDC_TRIGGER_SIGNAL, IDC_TRIGGER_FIRST, "Signal");
  row(kRowGain);
  AddControl(IDC_GAIN1, ControlKind::Button, "Gain1 (Individual)");
  AddControl(IDC_GAIN2, ControlKind::Button, "Gain2 (All)");
  row(kRowHold);
  AddControl(IDC_HOLD, ControlKind::Button, "Hold");
  row(kRowSpread);
  AddControl(IDC_SPREAD, ControlKind::Button, "Spread");
  AddControl(IDC_SPREAD_NOTE, ControlKind::Static, "");
  row(kRowSource);
  AddControl(IDC_SOURCE_LABEL, ControlKind::Static, m_csPositionLabel);
  AddControl(IDC_SOURCE, ControlKind::Edit, "(m)");
  AddControl(IDC_SETUP_SOURCE, ControlKind::Button, "Setup source location");
  row(kRowFirstReceiver);
  AddControl(IDC_FIRST_RECEIVER, ControlKind::Edit, "(m)");
  AddControl(IDC_SETUP_FIRST_RECEIVER, ControlKind::Button, "Setup first receiver");
  row(kRowInterval);
  AddControl(IDC_INTERVAL, ControlKind::Edit, "(m)");
  AddControl(IDC_IRREGULAR, ControlKind::Check, "Irregular receiver interval");
  AddControl(IDC_SETUP_INTERVAL, ControlKind::Button, "Setup receiver interval");
  row(kRowLineID);
  AddControl(IDC_LINE_ID, ControlKind::Edit, "Line ID");
  AddControl(IDC_SETUP_LINE_ID, ControlKind::Button, "Setup line ID");
  row(kRowSignalLevel);
  AddControl(IDC_SIGNAL_LEVEL, ControlKind::Edit, "(%)");
  AddControl(IDC_SETUP_SIGNAL_LEVEL, ControlKind::Button, "Setup signal trigger level");
  row(kRowAutomaticShift);
  AddControl(IDC_AUTOMATIC_SHIFT, ControlKind::Button, "Setup automatic shift stack");
  row(kRowAutomaticRearm);
  AddRadio(IDC_REARM_OFF, IDC_REARM_OFF, "Off");
  AddRadio(IDC_REARM_ON, IDC_REARM_OFF, "On");
  row(kRowAuxiliary);
  AddRadio(IDC_AUX_ON, IDC_AUX_ON, "On");
  AddRadio(IDC_AUX_OFF, IDC_AUX_ON, "Off");
  // This frame belongs to no row. It ends the last one, so that RowOfControl gives -1 for OK and
  // Cancel.
  AddControl(kRowFrameFirst + kRowCount, ControlKind::Group, "");
  AddControl(platform::IDOK, ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, ControlKind::Button, "Cancel");
}

// ---------------------------------------------------------------------------
// The keyboard algorithm
// ---------------------------------------------------------------------------

int CDlgDataAcquisition::RowButton(int row) {
  // Gives the button that gets the focus when the row is reached, and 0 for a row that has none.
  // The gain row has two buttons and starts on the first.
  switch (row) {
    case kRowID: return IDC_SETUP_ID;
    case kRowGain: return IDC_GAIN1;
    case kRowHold: return IDC_HOLD;
    case kRowSpread: return IDC_SPREAD;
    case kRowSource: return IDC_SETUP_SOURCE;
    case kRowFirstReceiver: return IDC_SETUP_FIRST_RECEIVER;
    case kRowInterval: return IDC_SETUP_INTERVAL;
    case kRowLineID: return IDC_SETUP_LINE_ID;
    case kRowSignalLevel: return IDC_SETUP_SIGNAL_LEVEL;
    case kRowAutomaticShift: return IDC_AUTOMATIC_SHIFT;
    default: return 0;
  }
}

int CDlgDataAcquisition::RowOfControl(int id) const {
  using measuring_conditions_detail::kRowFrameFirst;
  if (id == 0) return -1;
  // Each row's controls follow its frame.
  int row = -1;
  // Keeps the row of the last frame passed and returns it when the id turns up, so the result
  // rests on the order in which the constructor added the controls. A control before the first
  // frame or after the closing one gives -1, and so does a frame's own id.
  for (const platform::Control& c : Controls()) {
    if (c.kind == ControlKind::Group && c.id >= kRowFrameFirst && c.id <= kRowFrameFirst + kRowCount)
      row = c.id < kRowFrameFirst + kRowCount ? c.id - kRowFrameFirst : -1;
    else if (c.id == id)
      return row;
  }
  return -1;
}

int CDlgDataAcquisition::RowEdit(int row) {
  switch (row) {
    case kRowID: return IDC_ID;
    case kRowSource: return IDC_SOURCE;
    case kRowFirstReceiver: return IDC_FIRST_RECEIVER;
    case kRowInterval: return IDC_INTERVAL;
    default: return 0;
  }
}

int CDlgDataAcquisition::MaxChannelCode() const {
  // The networked recorder offers no more channels than it has; the
  // measurement library's recorders have 24 inputs.
  if (!m_bNetworked) return CAcquisition::ChannelCodeFor(kLibraryChannels);
  // The result is held to the eight codes 0 to 7. A networked recorder whose channel count is not
  // set gets the whole range.
  if (m_nRecorderChannels > 0) return std::clamp(CAcquisition::ChannelCodeFor(m_nRecorderChannels), 0, 7);
  return 7;
}

int CDlgDataAcquisition::MaxRateCode() const {
  // The size is made signed before 1 is taken off: with no rate texts, listed - 1 is -1 and the
  // result 0, where an unsigned size would wrap. With 11 texts the result is 10 for a networked
  // recorder and 6 for the others.
  const int listed = static_cast<int>(m_csRateTexts.size());
  const int limit = m_bNetworked ? 10 : 6;
  return std::max(0, std::min(limit, listed - 1));
}

int CDlgDataAcquisition::MaxLengthCode() const { return m_bXP24 && m_iRateCode == 0 ? 3 : 4; }

int CDlgDataAcquisition::RecordedChannels() const {
  // The code stands for a fixed count that may exceed what the networked recorder has; the smaller
  // of the two is what gets recorded.
  int n = kChannelCountOfCode[std::clamp(m_iChannelCode, 0, 7)];
  if (m_bNetworked && m_nRecorderChannels > 0) n = std::min(n, m_nRecorderChannels);
  return n;
}

std::string CDlgDataAcquisition::RecordLengthText() const {
  const int samples = kSamplesOfLengthCode[std::clamp(m_iLengthCode, 0, 4)];
  // The interval is in microseconds: 2048 samples at 500 give 2048 * 500 / 1.0e6 = 1.024 seconds.
  // A rate code without a value counts as 0 and shows 0.000.
  const float interval = m_iRateCode >= 0 && m_iRateCode < static_cast<int>(m_fRateValues.size())
                             ? m_fRateValues[static_cast<std::size_t>(m_iRateCode)]
                             : 0.0f;
  return Format("%.3f", static_cast<double>(samples) * interval / 1.0e6);
}

void CDlgDataAcquisition::MoveRow(int step) {
  // Goes on from the current row until a marker that is visible and enabled is found, so rows the
  // recorder lacks are passed over. If there is none before the end, the row stays as it was.
  int row = m_iRow;
  for (int next = m_iRow + step; next >= 0 && next <= LastRow(); next += step) {
    const platform::Control* marker = FindControl(RowMarkerId(next));
    if (marker && marker->enabled && marker->visible) {
      row = next;
      break;
    }
  }
  m_iRow = row;
  const int button = RowButton(m_iRow);
  const platform::Control* b = button ? FindControl(button) : nullptr;
  // A row without a usable button sends the focus to OK. OK belongs to no row, so the next arrow
  // key still starts from m_iRow.
  SetFocusItem(b && b->enabled && b->visible ? button : platform::IDOK);
}

void CDlgDataAcquisition::ChangeRow(int step) {
  auto change = [step](int& value, int high) { value = std::clamp(value + step, 0, std::max(high, 0)); };
  switch (m_iRow) {
    case kRowChannels: change(m_iChannelCode, MaxChannelCode()); break;
    case kRowRate: change(m_iRateCode, MaxRateCode()); break;
    case kRowLength: change(m_iLengthCode, MaxLengthCode()); break;
    case kRowPreTrigger: change(m_iPreTrigger, 1); break;
    case kRowStackMode: change(m_iStackMode, 3); break;
    case kRowTrigger: change(m_iTriggerMode, kSignalTriggerMode); break;
    case kRowAutomaticRearm: change(m_iAutomaticRearm, 1); break;
    case kRowAuxiliary: change(m_iAuxRadio, 1); break;
    case kRowGain: SetFocusItem(step < 0 ? IDC_GAIN1 : IDC_GAIN2); return;
    case kRowID:
    case kRowSource:
    case kRowFirstReceiver:
    case kRowInterval: {
      // Left goes to the row's edit box and Right to its setup button; a hidden or disabled target
      // leaves the focus where it is.
      const int target = step < 0 ? RowEdit(m_iRow) : RowButton(m_iRow);
      const platform::Control* c = FindControl(target);
      if (c && c->enabled && c->visible) SetFocusItem(target);
      return;
    }
    default: return;
  }
  CodesChanged();
}

void CDlgDataAcquisition::CodesChanged() {
  // The length code is corrected first, because the record length text below is worked out from
  // it. With rate code 0 a length code of 4 becomes 3 and its button is hidden; a slower rate
  // shows the button again, but the code stays 3.
  if (m_bXP24) {
    // The 24-bit recorder cannot take 16384 samples at its fastest rate.
    if (m_iRateCode == 0) m_iLengthCode = std::min(m_iLengthCode, 3);
    ShowItem(IDC_LENGTH_16384, m_iRateCode != 0);
  }
  SetDlgItemText(IDC_RECORD_LENGTH, RecordLengthText());
  ShowSpreadNote();
}

void CDlgDataAcquisition::ShowSpreadNote() {
  const CSpreadSettings spread = m_pAcquisition ? m_pAcquisition->Spread() : CSpreadSettings{};
  const std::string note = CChannelLayout(RecordedChannels(), spread).UnrecordedNote();
  Item(IDC_SPREAD_NOTE).label = note;
  ShowItem(IDC_SPREAD_NOTE, !note.empty());
}

// ---------------------------------------------------------------------------
// The window
// ---------------------------------------------------------------------------

void CDlgDataAcquisition::ApplyRecorderLayout() {
  Item(IDC_SOURCE_LABEL).label = m_csPositionLabel;
  for (int i = 0; i < 11; ++i) {
    // A rate button needs a text and must lie within the recorder's limit. MaxRateCode gives 0
    // even for an empty list, so on its own it would leave one blank button showing.
    const bool present = i < static_cast<int>(m_csRateTexts.size()) && i <= MaxRateCode();
    Item(IDC_RATE_FIRST + i).label = i < static_cast<int>(m_csRateTexts.size()) ? m_csRateTexts[static_cast<std::size_t>(i)] : "";
    ShowItem(IDC_RATE_FIRST + i, present);
  }
  m_iRateCode = std::clamp(m_iRateCode, 0, MaxRateCode());
  for (int i = 0; i < 8; ++i) ShowItem(IDC_CHANNELS_FIRST + i, i <= MaxChannelCode());
  m_iChannelCode = std::clamp(m_iChannelCode, 0, MaxChannelCode());
  // A spread is offered from 12 channels, the size of the smaller cable type. A networked recorder
  // whose count is still 0 does not get one.
  const bool spread = !m_bNetworked || m_nRecorderChannels > 11;
  EnableItem(IDC_SPREAD, spread && m_optionDialogs.editSpread != nullptr);
  // The marker is disabled along with the button, because MoveRow looks at the marker to decide
  // whether to stop at a row.
  EnableItem(RowMarkerId(kRowSpread), spread);
  if (m_bNetworked) {
    for (int id : {RowMarkerId(kRowAuxiliary), static_cast<int>(IDC_AUX_ON), static_cast<int>(IDC_AUX_OFF)})
      ShowItem(id, false);
  }
  EnableItem(IDC_GAIN1, m_optionDialogs.editGains != nullptr);
  EnableItem(IDC_GAIN2, m_optionDialogs.editAllGains != nullptr);
  EnableItem(IDC_HOLD, m_optionDialogs.editHolds != nullptr);
  EnableItem(IDC_AUTOMATIC_SHIFT, m_optionDialogs.editAutomaticShift != nullptr);
  EnableItem(IDC_SETUP_SIGNAL_LEVEL, m_pAcquisition != nullptr);
  if (m_iProcedureKind == 6) {
    // A downhole line: the position is the receiver's depth; the surface
    // receivers are not set here.
    Item(IDC_SETUP_SOURCE).label = Tr("Setup receiver location", "受振点位置の設定");
    for (int r : {kRowFirstReceiver, kRowInterval}) {
      EnableItem(RowMarkerId(r), false);
      EnableItem(RowButton(r), false);
    }
    for (int id : {static_cast<int>(IDC_FIRST_RECEIVER), static_cast<int>(IDC_INTERVAL)}) ShowItem(id, false);
  }
  if (m_bXP24) {
    if (m_iRateCode == 0) m_iLengthCode = std::min(m_iLengthCode, 3);
    ShowItem(IDC_LENGTH_16384, m_iRateCode != 0);
  }
}

bool CDlgDataAcquisition::OnInitDialog() {
  ApplyRecorderLayout();
  // On is the first button of its group, so the radio index is the reverse of the stored flag: a
  // nonzero m_iSaveAux gives 0.
  m_iAuxRadio = m_iSaveAux != 0 ? 0 : 1;
  m_iRow = 0;
  // Taken before a row dialog can change the back-end; OnCancel compares against it.
  m_initialState = TakeBackEndState();
  const bool ok = CDialog::OnInitDialog();
  // The record length and the spread note are not part of DoDataExchange and have to be set
  // separately.
  SetDlgItemText(IDC_RECORD_LENGTH, RecordLengthText());
  ShowSpreadNote();
  SetFocusItem(platform::IDOK);
  return ok;
}

void CDlgDataAcquisition::Refresh() {
  UpdateData(false);
  SetDlgItemText(IDC_RECORD_LENGTH, RecordLengthText());
  RefreshWindow();
}

void CDlgDataAcquisition::OnControlChanged(int id) {
  using namespace measuring_conditions_detail;
  const bool rate = id >= IDC_RATE_FIRST && id < IDC_RATE_FIRST + 11;
  const bool length = std::find(std::begin(kLengthIds), std::end(kLengthIds), id) != std::end(kLengthIds);
  const bool channels = id >= IDC_CHANNELS_FIRST && id < IDC_CHANNELS_FIRST + 8;
  if (!rate && !length && !channels) return;
  // Reads just the three radio groups. A full UpdateData(true) would also check the edit boxes and
  // could refuse a number the user is still typing.
  platform::CDataExchange dx(this, true);
  platform::DDX_Radio(&dx, IDC_RATE_FIRST, m_iRateCode);
  platform::DDX_Radio(&dx, kLengthIds[0], m_iLengthCode);
  platform::DDX_Radio(&dx, IDC_CHANNELS_FIRST, m_iChannelCode);
  CodesChanged();
  platform::CDataExchange show(this, false);
  platform::DDX_Radio(&show, kLengthIds[0], m_iLengthCode);
}

bool CDlgDataAcquisition::OnKeyDown(int vk) {
  switch (vk) {
    case platform::VK_ESCAPE:
      OnCancel();
      return true;
    case platform::VK_RETURN: {
      // Enter presses a row button that has the focus; from an edit box or a radio button it
      // accepts the dialog.
      const platform::Control* focus = FindControl(FocusItem());
      if (focus && focus->kind == ControlKind::Button && focus->id != platform::IDOK &&
          focus->id != platform::IDCANCEL && focus->enabled && focus->visible)
        PressButton(focus->id);
      else
        OnOK();
      return true;
    }
    case platform::VK_UP:
    case platform::VK_DOWN:
    case platform::VK_LEFT:
    case platform::VK_RIGHT:
      if (!UpdateData(true)) return true;  // the box's fault is shown; nothing moves
      // The keys act on the row whose control has the focus, wherever the
      // user put it (a click, Tab); OK and Cancel belong to no row.
      if (const int row = RowOfControl(FocusItem()); row >= 0) m_iRow = row;
      if (vk == platform::VK_UP || vk == platform::VK_DOWN) MoveRow(vk == platform::VK_UP ? -1 : 1);
      else ChangeRow(vk == platform::VK_LEFT ? -1 : 1);
      // Puts the stepped code or the new row back into the controls. This loses no typing, because
      // UpdateData(true) has already taken the controls into the members.
      Refresh();
      return true;
    default:
      return false;
  }
}

bool CDlgDataAcquisition::OnCommand(int id) {
  if (id != IDC_SETUP_ID && id != IDC_GAIN1 && id != IDC_GAIN2 && id != IDC_HOLD && id != IDC_SPREAD &&
      id != IDC_SETUP_SOURCE && id != IDC_SETUP_FIRST_RECEIVER && id != IDC_SETUP_INTERVAL &&
      id != IDC_SETUP_LINE_ID && id != IDC_SETUP_SIGNAL_LEVEL && id != IDC_AUTOMATIC_SHIFT)
    return false;
  const platform::Control* button = FindControl(id);
  if (!button || !button->enabled) return true;
  // Typed values are taken before a row dialog opens, because Refresh afterwards rewrites the
  // controls from the members. If a box fails its check, the row dialog does not open.
  if (!UpdateData(true)) return true;
  switch (id) {
    case IDC_SETUP_ID: SetupID(); break;
    case IDC_GAIN1:
    case IDC_GAIN2:
    case IDC_HOLD: EditGainsOrHolds(id); break;
    case IDC_SPREAD: SetupSpread(); break;
    case IDC_SETUP_LINE_ID: SetupLineID(); break;
    case IDC_SETUP_SIGNAL_LEVEL: SetupSignalTriggerLevel(); break;
    case IDC_AUTOMATIC_SHIFT: SetupAutomaticShift(); break;
    default: SetupPosition(id); break;
  }
  Refresh();
  return true;
}

void CDlgDataAcquisition::OnCancel() {
  // What the row dialogs changed in the back-end goes back.
  if (m_pAcquisition && TakeBackEndState() != m_initialState) GiveBackEndState(m_initialState);
  CDialog::OnCancel();
}

void CDlgDataAcquisition::DoDataExchange(platform::CDataExchange* pDX) {
  using namespace measuring_conditions_detail;
  using namespace platform;
  // Runs in both directions: from the members into the controls, or back with checks when
  // m_bSaveAndValidate is set. Each range check follows the exchange of its own value, since it
  // judges the member just read.
  DDX_Radio(pDX, IDC_ROW_FIRST, m_iRow);
  DDX_Text(pDX, IDC_ID, m_nID);
  DDV_MinMaxInt(pDX, m_nID, 0, 9999);
  DDX_Text(pDX, IDC_LINE_ID, m_csLineId);
  if (pDX->m_bSaveAndValidate) {
    if (const std::string refusal = CSurveyLine::LineIdRefusal(m_csLineId); !refusal.empty())
      pDX->Fail(IDC_LINE_ID, refusal);
  }
  DDX_Text(pDX, IDC_SOURCE, m_fSourcePosition);
  DDX_Text(pDX, IDC_FIRST_RECEIVER, m_fFirstReceiver);
  DDX_Text(pDX, IDC_INTERVAL, m_fReceiverInterval);
  DDX_Check(pDX, IDC_IRREGULAR, m_bIrregularInterval);
  DDX_Radio(pDX, IDC_CHANNELS_FIRST, m_iChannelCode);
  DDX_Radio(pDX, IDC_RATE_FIRST, m_iRateCode);
  DDX_Radio(pDX, kLengthIds[0], m_iLengthCode);
  DDX_Radio(pDX, IDC_PRETRIGGER_ON, m_iPreTrigger);
  DDX_Radio(pDX, kStackIds[0], m_iStackMode);
  DDX_Radio(pDX, IDC_TRIGGER_FIRST, m_iTriggerMode);
  DDX_Text(pDX, IDC_SIGNAL_LEVEL, m_fSignalTriggerLevel);
  DDV_MinMaxFloat(pDX, m_fSignalTriggerLevel, 0.0f, 100.0f);
  DDX_Radio(pDX, IDC_REARM_OFF, m_iAutomaticRearm);
  DDX_Radio(pDX, IDC_AUX_ON, m_iAuxRadio);
  // Button 0 is On, so 0 is stored as 1. A failed check leaves the stored flag as it was.
  if (pDX->m_bSaveAndValidate && !pDX->m_bFailed) m_iSaveAux = m_iAuxRadio == 0 ? 1 : 0;
}

// ---------------------------------------------------------------------------
// The rows' dialogs
// ---------------------------------------------------------------------------

void CDlgDataAcquisition::SetupID() {
  CDlgSetID dialog(m_nID);
  if (dialog.DoModal() == platform::IDOK) m_nID = dialog.Value();
}

void CDlgDataAcquisition::EditGainsOrHolds(int button) {
  const auto& edit = button == IDC_GAIN1   ? m_optionDialogs.editGains
                     : button == IDC_GAIN2 ? m_optionDialogs.editAllGains
                                           : m_optionDialogs.editHolds;
  if (!m_pAcquisition || !edit) return;
  // The dialogs write straight into the back-end, so a change is found by comparing its state
  // before and after. Codes that end up as they began raise no flag, and a flag raised earlier
  // stays.
  const CBackEndState before = TakeBackEndState();
  edit(*m_pAcquisition, RecordedChannels());
  const CBackEndState after = TakeBackEndState();
  if (after.gains != before.gains || after.holds != before.holds) m_bSubDialogChanged = 1;
}

void CDlgDataAcquisition::SetupSpread() {
  if (!m_pAcquisition || RecordedChannels() <= 11 || !m_optionDialogs.editSpread) return;
  CSpreadSettings spread = TakeBackEndState().spread;
  if (!m_optionDialogs.editSpread(spread, RecordedChannels())) return;
  // The whole state is taken again and its spread replaced, so GiveBackEndState writes the other
  // values back as they are and finds no trigger change to save.
  CBackEndState state = TakeBackEndState();
  state.spread = spread;
  GiveBackEndState(state);
  ShowSpreadNote();
}

void CDlgDataAcquisition::SetupPosition(int button) {
  const bool downhole = m_iProcedureKind == 6;
  if (button == IDC_SETUP_INTERVAL && m_bIrregularInterval) {
    // One receiver distance per channel in the header table.
    const int n = static_cast<int>(m_nReceiverDistances.size());
    if (n < 1) return;
    // The table shows the channels as the record will have them.
    const float interval = m_iRateCode >= 0 && m_iRateCode < static_cast<int>(m_fRateValues.size())
                               ? m_fRateValues[static_cast<std::size_t>(m_iRateCode)]
                               : 1000.0f;
    // Temporary headers, one per receiver distance, filled so that the table has something to show
    // and edit. Channels count from 1, the distance goes in as both integer and float, and the
    // source position in metres is rounded to whole centimetres: 1.5 becomes 150.
    std::vector<CHeader> headers(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      CHeader& h = headers[static_cast<std::size_t>(i)];
      h.i_channel = i + 1;
      h.i_receiver = m_nReceiverDistances[static_cast<std::size_t>(i)];
      h.f_receiver = static_cast<float>(h.i_receiver);
      h.i_source = static_cast<int>(std::lround(MetresToCm<double>(m_fSourcePosition)));
      h.f_sampling = interval;
      h.i_samples = kSamplesOfLengthCode[std::clamp(m_iLengthCode, 0, 4)];
    }
    CDlgHeaderRead table(n, 16384);
    table.SetColumns(n, headers.data(), 0, nullptr, nullptr, nullptr);
    table.DoModal();
    // Any other result discards the edits. Of the columns read back below, the receiver distance
    // alone is kept.
    if (table.m_bResult != 1) return;
    table.GetColumns(n, headers.data(), 0, nullptr, nullptr, nullptr);
    for (int i = 0; i < n; ++i)
      m_nReceiverDistances[static_cast<std::size_t>(i)] = headers[static_cast<std::size_t>(i)].i_receiver;
    return;
  }
  if (downhole && button != IDC_SETUP_SOURCE) return;
  float* value = button == IDC_SETUP_SOURCE         ? &m_fSourcePosition
                 : button == IDC_SETUP_FIRST_RECEIVER ? &m_fFirstReceiver
                                                      : &m_fReceiverInterval;
  CDlgSetPosition dialog(*value);
  dialog.m_csPrompt = button == IDC_SETUP_SOURCE           ? Tr("Set source position", "起振点位置")
                      : button == IDC_SETUP_FIRST_RECEIVER ? Tr("Set first receiver position", "最初の受振点位置")
                                                           : Tr("Set receiver interval", "受振点間隔");
  // Cancel leaves the value alone. An interval is stored without its sign, -2 becoming 2, while
  // the two positions may be negative.
  if (dialog.DoModal() != platform::IDOK) return;
  *value = button == IDC_SETUP_INTERVAL ? std::fabs(dialog.Value()) : dialog.Value();
}

void CDlgDataAcquisition::SetupLineID() {
  if (!g_pSurveyLine) return;
  // A line without a name starts from the two-letter IDs.
  const int current = m_bLineIndexChosen ? m_iLineIndex
                      : g_pSurveyLine->m_csLineName.empty() ? std::max(0, g_pSurveyLine->m_iLine)
                                                            : g_pSurveyLine->m_iLine;
  // An ID chosen earlier in this dialog comes before the survey line's own, and a negative index
  // is raised to 0.
  CDlgSetLineID dialog(std::max(0, current));
  if (dialog.DoModal() != platform::IDOK) return;
  const int index = dialog.Value();
  const bool changed = index != g_pSurveyLine->m_iLine;
  m_bLineIndexChosen = 1;
  m_iLineIndex = index;
  // Two letters, the first counting steps of 26: index 28 gives 28 / 26 = 1 and 28 % 26 = 2, so
  // "bc". The letters cover the indexes 0 to 675, "aa" to "zz".
  m_csLineId = Format("%c%c", 'a' + index / 26, 'a' + index % 26);
  // Cleared so that a yes given to an earlier choice does not carry over to this one.
  m_bEmptyFileGroup = 0;
  if (changed && g_FileGroup.nFiles > 0)
    m_bEmptyFileGroup = platform::AfxMessageBox(Tr("Line ID was changed. Make new file list?",
                                                   "測線IDが変更されました。新しいファイルリストを作成しますか？"),
                                                platform::MB_YESNO) == platform::IDYES;
  // With "bc" the list is rlbc.xml in the data folder. The answer about appending is just noted
  // here; the file group and the survey line change in ApplyLineChoice.
  const std::string name = "rl" + m_csLineId + ".xml";
  m_csLineListPath = platform::JoinPath(CAcquisition::DataFolder(), name);
  m_bAppendLineList = measuring_conditions_detail::AskAppendToLineList(m_csLineListPath, name) ? 1 : 0;
}

void CDlgDataAcquisition::ApplyLineChoice() {
  if (!m_bLineIndexChosen || !g_pSurveyLine) return;
  g_pSurveyLine->m_iLine = m_iLineIndex;
  g_pSurveyLine->m_csLineName.clear();
  // The new list is started before the line's existing list is read, so that the files read go
  // into the new one.
  if (m_bEmptyFileGroup) g_FileGroup.StartNewList(CAcquisition::DataFolder());
  if (m_bAppendLineList) {
    CXmlFileList list;
    list.Read(&g_FileGroup, m_csLineListPath, nullptr, 0, 0, nullptr);  // a list it cannot read is refused with a message
  }
}

void CDlgDataAcquisition::SetupSignalTriggerLevel() {
  if (!m_pAcquisition || !m_pAcquisition->EditTriggerLevel()) return;
  // The trigger dialog changed the back-end, not this member; without the copy Refresh would show
  // the old level.
  m_fSignalTriggerLevel = m_pAcquisition->SignalTriggerLevel;
}

void CDlgDataAcquisition::SetupAutomaticShift() {
  if (!m_pAcquisition || !m_optionDialogs.editAutomaticShift) return;
  // Works on copies that are stored if the dialog is accepted. The flag is reduced to 0 or 1, and
  // the reference channel is held to 0 to 24.
  int shift = m_pAcquisition->bAutomaticShift;
  int reference = m_pAcquisition->iReferenceChannel;
  if (!m_optionDialogs.editAutomaticShift(shift, reference, RecordedChannels())) return;
  m_pAcquisition->bAutomaticShift = shift != 0 ? 1 : 0;
  m_pAcquisition->iReferenceChannel = std::clamp(reference, 0, 24);
}

// ---------------------------------------------------------------------------
// The back-end's values
// ---------------------------------------------------------------------------

CDlgDataAcquisition::CBackEndState CDlgDataAcquisition::TakeBackEndState() const {
  CBackEndState s;
  const CAcquisition* a = m_pAcquisition;
  if (!a) return s;
  s.gains.assign(std::begin(a->gain_bf), std::end(a->gain_bf));
  s.holds.assign(std::begin(a->hold_bf), std::end(a->hold_bf));
  s.spread = a->Spread();
  s.automaticShift = a->bAutomaticShift;
  s.referenceChannel = a->iReferenceChannel;
  s.signalTriggerLevel = a->SignalTriggerLevel;
  s.signalTriggerActive.assign(std::begin(a->bSignalTriggerActive), std::end(a->bSignalTriggerActive));
  // The pre-trigger count is read from this back-end class; for another one the state keeps its
  // default.
  if (const auto* p = dynamic_cast<const CAcquisitionPellow*>(a)) s.preTrigger = p->n_pre_trigger;
  return s;
}

void CDlgDataAcquisition::GiveBackEndState(const CBackEndState& s) {
  CAcquisition* a = m_pAcquisition;
  if (!a) return;
  // Compared before the copies below, after which the two sides would be equal and the change
  // would go unsaved.
  const bool triggerChanged = s.signalTriggerLevel != a->SignalTriggerLevel ||
                              !std::equal(s.signalTriggerActive.begin(), s.signalTriggerActive.end(),
                                          std::begin(a->bSignalTriggerActive));
  // The state has to come from TakeBackEndState: its vectors then have the length of the arrays
  // they are copied into.
  std::copy(s.gains.begin(), s.gains.end(), std::begin(a->gain_bf));
  std::copy(s.holds.begin(), s.holds.end(), std::begin(a->hold_bf));
  a->SetSpread(s.spread);
  a->bAutomaticShift = s.automaticShift;
  a->iReferenceChannel = s.referenceChannel;
  a->SignalTriggerLevel = s.signalTriggerLevel;
  std::copy(s.signalTriggerActive.begin(), s.signalTriggerActive.end(), std::begin(a->bSignalTriggerActive));
  bool preTriggerChanged = false;
  if (auto* p = dynamic_cast<CAcquisitionPellow*>(a)) {
    preTriggerChanged = p->n_pre_trigger != s.preTrigger;
    p->n_pre_trigger = s.preTrigger;
  }
  // The trigger dialogs store their values at once: the stored ones go back too.
  if (triggerChanged || preTriggerChanged) a->SaveSettings();
}
