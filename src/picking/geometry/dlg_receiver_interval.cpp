/*
 * Lets the user choose a receiver spacing and lays the receivers out from zero at that spacing.
 * Apply selects the matching radio button, runs the dialog and writes the headers after OK, while
 * DoDataExchange refuses a spacing that would push the last receiver out of range. That check uses
 * m_nTraces, so Apply sets it before the dialog runs.
 */
#include "picking/geometry/dlg_receiver_interval.h"

#include <algorithm>
#include <cmath>

#include "core/header.h"

using namespace platform;

namespace dlg_receiver_interval_detail {

const char* const kLabels[CDlgReceiverInterval::kChoices] = {"20cm", "25cm", "50cm", "75cm", "1m", "1.5m",
                                                             "2m",   "2.5m", "4m",   "5m",   "10m", "Option"};
// The largest receiver position of a header, in centimetres.
constexpr double kLimitCm = 2.0e9;

}  // namespace dlg_receiver_interval_detail

CDlgReceiverInterval::CDlgReceiverInterval() : CDialog(IDD, "Receiver interval") {
  using namespace dlg_receiver_interval_detail;
  for (int k = 0; k < kChoices; ++k) AddRadio(IDC_CHOICE_FIRST + k, IDC_CHOICE_FIRST, kLabels[k]);
  AddControl(IDC_OPTION_VALUE, ControlKind::Edit, "");
  AddControl(IDC_OPTION_UNIT, ControlKind::Static, "m");
  AddControl(IDOK, ControlKind::Button, "OK");
  AddControl(IDCANCEL, ControlKind::Button, "Cancel");
}

void CDlgReceiverInterval::DoDataExchange(CDataExchange* pDX) {
  using namespace dlg_receiver_interval_detail;
  DDX_Radio(pDX, IDC_CHOICE_FIRST, m_iChoice);
  DDX_Text(pDX, IDC_OPTION_VALUE, m_fOption);
  // The option value is checked even when a preset is chosen.
  DDV_MinMaxFloat(pDX, m_fOption, 0.00001f, 1000000.0f);
  if (!pDX->m_bSaveAndValidate || pDX->m_bFailed) return;
  if (m_iChoice < 0 || m_iChoice >= kChoices) return pDX->Fail(IDC_CHOICE_FIRST, "Please choose an interval.");
  const double interval = m_iChoice == kOption ? MetresToCm<double>(m_fOption) : kPresetsCm[m_iChoice];
  // The last of n receivers lies n - 1 intervals out. An option of 1000000 m is 1.0e8 cm, so 24
  // traces would reach 2.3e9 and are refused.
  if (interval * std::max(m_nTraces - 1, 0) > kLimitCm)
    pDX->Fail(IDC_OPTION_VALUE, "The last receiver lies beyond the range of positions.");
}

bool CDlgReceiverInterval::OnInitDialog() {
  UpdateData(false);
  SetFocusItem(m_iChoice == kOption ? IDC_OPTION_VALUE : IDC_CHOICE_FIRST + std::clamp(m_iChoice, 0, static_cast<int>(kOption)));
  return false;
}

int CDlgReceiverInterval::Apply(int count, CHeader* headers, float* intervalCm) {
  m_nTraces = count;
  m_iChoice = kOption;
  for (int k = 0; k < kChoices - 1; ++k)
    if (std::fabs(*intervalCm - kPresetsCm[k]) < 0.1f) {
      m_iChoice = k;
      break;
    }
  // Without a matching preset, the option field starts from the gap between the first two
  // receivers; a single trace leaves it as it was.
  if (m_iChoice == kOption && count > 1)
    m_fOption = CmToMetres(std::abs(headers[1].i_receiver - headers[0].i_receiver));
  if (DoModal() != IDOK) return 1;
  *intervalCm = m_iChoice == kOption ? MetresToCm(m_fOption) : kPresetsCm[m_iChoice];
  for (int i = 0; i < count; ++i) {
    // Each position is multiplied out from the index, so the cut fractions do not add up: 33.3 cm
    // gives 0, 33, 66, 99.
    headers[i].i_receiver = static_cast<int>(static_cast<float>(i) * *intervalCm);
    headers[i].f_receiver = static_cast<float>(headers[i].i_receiver);
  }
  return 1;
}
