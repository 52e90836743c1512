/*
 * Builds three modal dialogs that collect times in milliseconds: one shift for all traces, the
 * pre-trigger time, and one shift per component. Each constructor creates the controls, and
 * DoDataExchange ties the same ids to public members, which a caller may preset before DoModal and
 * reads after IDOK. The time fields share one helper, so they all accept the same range.
 */
#include "picking/alignment/time_shift_dialogs.h"

#include <string>

using namespace platform;

namespace time_shift_dialogs_detail {

constexpr const char* kPositiveShiftNote = "If the shift is positive(+), waveforms go to left direction.";

void DDX_Shift(CDataExchange* pDX, int id, float& ms) {
  DDX_Text(pDX, id, ms);
  // The check follows the transfer because it tests the value that the transfer has just placed in
  // ms. The limits are symmetric, so shifts in both directions are accepted.
  DDV_MinMaxFloat(pDX, ms, -kMaxTimeShiftMs, kMaxTimeShiftMs);
}

}  // namespace time_shift_dialogs_detail

CTimeShift::CTimeShift() : CDialog(IDD, "Shift all traces") {
  AddControl(IDC_TIME_SHIFT, ControlKind::Edit, "Time shift = ");
  AddControl(IDC_TIME_SHIFT_UNIT, ControlKind::Static, "msec");
  AddControl(IDC_POSITIVE_SHIFT_NOTE, ControlKind::Static, time_shift_dialogs_detail::kPositiveShiftNote);
  AddControl(IDC_CHANGE_DATA_LENGTH, ControlKind::Check, "Change data length");
  AddControl(IDOK, ControlKind::Button, "OK");
  AddControl(IDCANCEL, ControlKind::Button, "Cancel");
}

void CTimeShift::DoDataExchange(CDataExchange* pDX) {
  time_shift_dialogs_detail::DDX_Shift(pDX, IDC_TIME_SHIFT, m_fTimeShift);
  DDX_Check(pDX, IDC_CHANGE_DATA_LENGTH, m_bChangeDataLength);
}

CDlgPreTrigger::CDlgPreTrigger() : CDialog(IDD, "Pre-trigger") {
  AddControl(IDC_PRE_TRIGGER, ControlKind::Edit, "Pre-trigger =");
  AddControl(IDC_PRE_TRIGGER_UNIT, ControlKind::Static, "msec");
  AddControl(IDOK, ControlKind::Button, "OK");
  AddControl(IDCANCEL, ControlKind::Button, "Cancel");
}

void CDlgPreTrigger::DoDataExchange(CDataExchange* pDX) {
  time_shift_dialogs_detail::DDX_Shift(pDX, IDC_PRE_TRIGGER, m_fPreTrigger);
}

CDlgTimeShiftByComponent::CDlgTimeShiftByComponent() : CDialog(IDD, "Time-shift by component") {
  AddControl(IDC_COMPONENT_TITLE, ControlKind::Static, "Component");
  AddControl(IDC_SHIFT_TITLE, ControlKind::Static, "Shift (msec)");
  // The ids run on from IDC_SHIFT_FIRST, 1096 to 1105 for the labels 1 to 10, and DoDataExchange
  // counts the same way. Index 0 therefore belongs to component 1, which is why
  // OnTimeShiftByComponent reads m_fShift[c - 1].
  for (int c = 0; c < kComponents; ++c) AddControl(IDC_SHIFT_FIRST + c, ControlKind::Edit, std::to_string(c + 1));
  AddControl(IDC_POSITIVE_SHIFT_NOTE, ControlKind::Static, time_shift_dialogs_detail::kPositiveShiftNote);
  AddControl(IDOK, ControlKind::Button, "OK");
  AddControl(IDCANCEL, ControlKind::Button, "Cancel");
}

void CDlgTimeShiftByComponent::DoDataExchange(CDataExchange* pDX) {
  for (int c = 0; c < kComponents; ++c) time_shift_dialogs_detail::DDX_Shift(pDX, IDC_SHIFT_FIRST + c, m_fShift[c]);
}
