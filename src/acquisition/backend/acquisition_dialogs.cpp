#include "acquisition/backend/acquisition_dialogs.h"

#include <algorithm>

#include "acquisition/acquisition.h"
#include "platform/text.h"

using namespace platform;

namespace acquisition_dialogs_detail {

constexpr int kLengthIds[5] = {CDlgDataAcquisition::IDC_LENGTH_FIRST, 1133, 1134, 1135, 1154};
constexpr int kStackIds[4] = {CDlgDataAcquisition::IDC_STACK_FIRST, 1139, 1140, 1144};
constexpr const char* kStackLabels[4] = {"Preview", "Off", "Auto", "Manual re-arm"};

}  // namespace acquisition_dialogs_detail

CDlgDataAcquisition::CDlgDataAcquisition() : CDialog(IDD, "Measuring conditions") {
  using namespace acquisition_dialogs_detail;
  AddControl(IDC_ID, ControlKind::Edit, "ID");
  AddControl(IDC_LINE_ID, ControlKind::Edit, "Line ID");
  AddControl(IDC_SOURCE_LABEL, ControlKind::Static, m_csPositionLabel);
  AddControl(IDC_SOURCE, ControlKind::Edit, "(m)");
  AddControl(IDC_FIRST_RECEIVER, ControlKind::Edit, "First receiver (m)");
  AddControl(IDC_INTERVAL, ControlKind::Edit, "Receiver interval (m)");
  AddControl(IDC_IRREGULAR, ControlKind::Check, "Irregular receiver interval");
  for (int i = 0; i < 8; ++i)
    AddRadio(IDC_CHANNELS_FIRST + i, IDC_CHANNELS_FIRST, Format("%d", kChannelCountOfCode[i]));
  for (int i = 0; i < 11; ++i) AddRadio(IDC_RATE_FIRST + i, IDC_RATE_FIRST, "");
  for (int i = 0; i < 5; ++i) AddRadio(kLengthIds[i], kLengthIds[0], Format("%d", kSamplesOfLengthCode[i]));
  AddControl(IDC_RECORD_LENGTH, ControlKind::Edit, "sec").readOnly = true;
  AddRadio(IDC_PRETRIGGER_ON, IDC_PRETRIGGER_ON, "On");
  AddRadio(IDC_PRETRIGGER_OFF, IDC_PRETRIGGER_ON, "Off");
  for (int i = 0; i < 4; ++i) AddRadio(kStackIds[i], kStackIds[0], kStackLabels[i]);
  AddRadio(IDC_TRIGGER_FIRST, IDC_TRIGGER_FIRST, "Off");
  for (int i = 1; i <= 10; ++i) AddRadio(IDC_TRIGGER_FIRST + i, IDC_TRIGGER_FIRST, Format("%d", 100 * i));
  AddRadio(1153, IDC_TRIGGER_FIRST, "Signal");
  AddControl(IDC_SIGNAL_LEVEL, ControlKind::Edit, "Signal trigger level (%)");
  AddRadio(IDC_REARM_OFF, IDC_REARM_OFF, "Off");
  AddRadio(IDC_REARM_ON, IDC_REARM_OFF, "On");
  AddRadio(IDC_AUX_ON, IDC_AUX_ON, "On");
  AddRadio(IDC_AUX_OFF, IDC_AUX_ON, "Off");
  AddControl(IDOK, ControlKind::Button, "OK");
  AddControl(IDCANCEL, ControlKind::Button, "Cancel");
}

std::string CDlgDataAcquisition::RecordLengthText() const {
  const int samples = kSamplesOfLengthCode[std::clamp(m_iLengthCode, 0, 4)];
  const float interval = m_iRateCode >= 0 && m_iRateCode < static_cast<int>(m_fRateValues.size())
                             ? m_fRateValues[static_cast<std::size_t>(m_iRateCode)]
                             : 0.0f;
  return Format("%.3f", static_cast<double>(samples) * interval / 1.0e6);
}

bool CDlgDataAcquisition::OnInitDialog() {
  Item(IDC_SOURCE_LABEL).label = m_csPositionLabel;
  for (int i = 0; i < 11; ++i) {
    const bool present = i < static_cast<int>(m_csRateTexts.size());
    Item(IDC_RATE_FIRST + i).label = present ? m_csRateTexts[static_cast<std::size_t>(i)] : "";
    ShowItem(IDC_RATE_FIRST + i, present);
  }
  m_iChannelCode = std::clamp(m_iChannelCode, 0, 7);
  m_iAuxRadio = m_iSaveAux != 0 ? 0 : 1;
  const bool ok = CDialog::OnInitDialog();
  SetDlgItemText(IDC_RECORD_LENGTH, RecordLengthText());
  SetFocusItem(IDOK);
  return ok;
}

void CDlgDataAcquisition::OnControlChanged(int id) {
  using namespace acquisition_dialogs_detail;
  const bool rate = id >= IDC_RATE_FIRST && id < IDC_RATE_FIRST + 11;
  const bool length = std::find(std::begin(kLengthIds), std::end(kLengthIds), id) != std::end(kLengthIds);
  if (!rate && !length) return;
  CDataExchange dx(this, true);
  DDX_Radio(&dx, IDC_RATE_FIRST, m_iRateCode);
  DDX_Radio(&dx, kLengthIds[0], m_iLengthCode);
  SetDlgItemText(IDC_RECORD_LENGTH, RecordLengthText());
}

void CDlgDataAcquisition::DoDataExchange(CDataExchange* pDX) {
  using namespace acquisition_dialogs_detail;
  DDX_Text(pDX, IDC_ID, m_nID);
  DDV_MinMaxInt(pDX, m_nID, 0, 9999);
  DDX_Text(pDX, IDC_LINE_ID, m_csLineId);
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
  if (pDX->m_bSaveAndValidate && !pDX->m_bFailed) m_iSaveAux = m_iAuxRadio == 0 ? 1 : 0;
}

CDlgSignalTriggerLevel::CDlgSignalTriggerLevel() : CDialog(IDD, "Signal trigger level") {
  AddControl(IDC_LEVEL, ControlKind::Edit, "Trigger level (%)");
  AddControl(IDOK, ControlKind::Button, "OK");
  AddControl(IDCANCEL, ControlKind::Button, "Cancel");
}

void CDlgSignalTriggerLevel::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_LEVEL, m_fLevel);
  DDV_MinMaxFloat(pDX, m_fLevel, 0.0f, 100.0f);
}

float CDlgSignalTriggerLevel::StepUp(float level) {
  float next = level < 0.1f ? level + 0.01f : level < 1.0f ? level + 0.1f : level < 10.0f ? level + 1.0f : level + 5.0f;
  return std::min(next, 100.0f);
}

float CDlgSignalTriggerLevel::StepDown(float level) {
  if (level <= 0.011f) return 0.0f;
  float next = level <= 0.1f ? level - 0.01f : level <= 1.0f ? level - 0.1f : level <= 10.0f ? level - 1.0f : level - 5.0f;
  return std::max(next, 0.0f);
}

bool CDlgSignalTriggerLevel::OnKeyDown(int vk) {
  if (vk != VK_UP && vk != VK_DOWN) return false;
  if (!UpdateData(true)) return true;
  m_fLevel = vk == VK_UP ? StepUp(m_fLevel) : StepDown(m_fLevel);
  UpdateData(false);
  RefreshWindow();
  return true;
}
