/*
 * Lets the user describe a downhole survey and keeps the visible fields in line with the chosen
 * layout. The constructor creates the controls, and OnInitDialog settles the layout from the
 * number of files before filling them. From then on OnControlChanged reads the choices back into
 * the members and UpdateVisibility derives from them what is shown. The caller has to set m_nFiles
 * and m_csUnit before the dialog is initialised.
 */
#include "picking/geometry/dlg_downhole_geometry.h"

#include <algorithm>

#include "formats/common/position_limits.h"

using namespace platform;

CDlgDownholeGeometry::CDlgDownholeGeometry() : CDialog(IDD, "Set up downhole survey geometry") {
  AddControl(IDC_STATIC, ControlKind::Group, "Survey geometry");
  const char* const modes[kModes] = {"Multiple receivers with single shot", "Single receiver with multiple shots",
                                     "Double receiver with multiple shots ", "QEL suspension logger (P)",
                                     "QEL suspension logger (S)"};
  // Ids and labels run in step, so the order of the array defines the values of m_iMode: id 1662
  // is the double receiver layout, value 2.
  for (int k = 0; k < kModes; ++k) AddRadio(IDC_MODE_FIRST + k, IDC_MODE_FIRST, modes[k]);
  AddControl(IDC_RECEIVER_SPACING, ControlKind::Edit, "Receiver spacing");
  AddControl(IDC_SPACING_UNIT, ControlKind::Static, "m");
  AddControl(IDC_STATIC, ControlKind::Group, "Geometry");
  AddControl(IDC_FIRST_RECEIVER, ControlKind::Edit, "1st receiver");
  AddControl(IDC_FIRST_UNIT, ControlKind::Static, "m");
  AddControl(IDC_RECEIVER_INCREMENT, ControlKind::Edit, "Receiver increment");
  AddControl(IDC_INCREMENT_UNIT, ControlKind::Static, "m");
  AddControl(IDC_DECREMENT_NOTE, ControlKind::Static, "(enter  a negative value to decrement)");
  AddControl(IDC_USE_FILE_INFORMATION, ControlKind::Check, "Use information in file");
  AddControl(IDC_STATIC, ControlKind::Group, "Source");
  AddControl(IDC_OPPOSITE_TOGETHER, ControlKind::Check, "Analyze opposite direction shots together");
  AddControl(IDC_START_WITH_LABEL, ControlKind::Static, "Start with");
  AddRadio(IDC_START_WITH_FIRST, IDC_START_WITH_FIRST, "Left ");
  AddRadio(IDC_START_WITH_FIRST + 1, IDC_START_WITH_FIRST, "Right ");
  AddRadio(IDC_START_WITH_FIRST + 2, IDC_START_WITH_FIRST, "Vertical ");
  AddControl(IDC_BOTH_IN_ONE_FILE, ControlKind::Check,
             "Both opposite direction shots for each depth are included in one file ");
  AddControl(IDC_P_WAVE_TOGETHER, ControlKind::Check, "Analyze P-wave data together");
  AddControl(IDOK, ControlKind::Button, "OK");
  AddControl(IDCANCEL, ControlKind::Button, "Cancel");
}

// Nothing here tests visibility, so hidden fields are exchanged too. Code reading the members
// should go by the layout and ticks to decide which of them apply.
void CDlgDownholeGeometry::DoDataExchange(CDataExchange* pDX) {
  DDX_Radio(pDX, IDC_MODE_FIRST, m_iMode);
  DDX_Position(pDX, IDC_RECEIVER_SPACING, m_fReceiverSpacing);
  DDX_Position(pDX, IDC_FIRST_RECEIVER, m_fFirstReceiver);
  DDX_Position(pDX, IDC_RECEIVER_INCREMENT, m_fReceiverIncrement);
  DDX_Check(pDX, IDC_USE_FILE_INFORMATION, m_bUseFileInformation);
  DDX_Check(pDX, IDC_OPPOSITE_TOGETHER, m_bOppositeTogether);
  DDX_Radio(pDX, IDC_START_WITH_FIRST, m_iStartWith);
  DDX_Check(pDX, IDC_BOTH_IN_ONE_FILE, m_bBothInOneFile);
  DDX_Check(pDX, IDC_P_WAVE_TOGETHER, m_bPWaveTogether);
}

bool CDlgDownholeGeometry::OnInitDialog() {
  // Several files rule out the single-shot record, so layout 0 is raised to 1 while 2 to 4 are
  // kept. With one file or none, the layout is set to 0 whatever it was before.
  if (m_nFiles > 1) {
    ShowItem(IDC_MODE_FIRST, false);
    m_iMode = std::max(m_iMode, 1);
  } else {
    ShowItem(IDC_MODE_FIRST + 1, false);
    ShowItem(IDC_MODE_FIRST + 2, false);
    m_iMode = 0;
  }
  for (int id : {int(IDC_SPACING_UNIT), int(IDC_FIRST_UNIT), int(IDC_INCREMENT_UNIT)}) SetDlgItemText(id, m_csUnit);
  // The layout must be settled before this call sends the members to the controls.
  // UpdateVisibility follows because it may correct the "Start with" choice and rewrite that
  // control.
  UpdateData(false);
  UpdateVisibility();
  return true;
}

void CDlgDownholeGeometry::OnControlChanged(int id) {
  const bool mode = id >= IDC_MODE_FIRST && id < IDC_MODE_FIRST + kModes;
  // Only these controls influence visibility; a change in any other one needs no action until the
  // full exchange.
  if (!mode && id != IDC_OPPOSITE_TOGETHER && id != IDC_P_WAVE_TOGETHER && id != IDC_USE_FILE_INFORMATION) return;
  // The choices only: the number fields are read when the dialog ends.
  CDataExchange dx(this, true);
  DDX_Radio(&dx, IDC_MODE_FIRST, m_iMode);
  DDX_Check(&dx, IDC_USE_FILE_INFORMATION, m_bUseFileInformation);
  DDX_Check(&dx, IDC_OPPOSITE_TOGETHER, m_bOppositeTogether);
  // Read although it hides nothing itself: UpdateVisibility tests it and would otherwise judge an
  // outdated choice.
  DDX_Radio(&dx, IDC_START_WITH_FIRST, m_iStartWith);
  DDX_Check(&dx, IDC_P_WAVE_TOGETHER, m_bPWaveTogether);
  UpdateVisibility();
}

void CDlgDownholeGeometry::UpdateVisibility() {
  const int m = m_iMode;
  const bool shots = m == 1 || m == 2;
  ShowItem(IDC_USE_FILE_INFORMATION, m == 0);
  ShowItem(IDC_OPPOSITE_TOGETHER, shots);
  const bool startWith = shots && m_bOppositeTogether == 1;
  const bool vertical = startWith && m_bPWaveTogether == 1;
  ShowItem(IDC_START_WITH_LABEL, startWith);
  ShowItem(IDC_START_WITH_FIRST, startWith);
  ShowItem(IDC_START_WITH_FIRST + 1, startWith);
  ShowItem(IDC_START_WITH_FIRST + 2, vertical);
  // A hidden button must not stay selected, so 2 falls back to 1. Only this radio group is
  // written, because a full update would overwrite numbers typed but not yet read.
  if (!vertical && m_iStartWith > 1) {
    m_iStartWith = 1;
    CDataExchange dx(this, false);
    DDX_Radio(&dx, IDC_START_WITH_FIRST, m_iStartWith);
  }
  ShowItem(IDC_BOTH_IN_ONE_FILE, m == 1 && m_bOppositeTogether != 1);
  ShowItem(IDC_P_WAVE_TOGETHER, m == 1);
  ShowItem(IDC_RECEIVER_SPACING, m == 2);
  ShowItem(IDC_SPACING_UNIT, m == 2);
  // The depth fields disappear only if layout 0 takes them from the file. In the other layouts a
  // tick left in the hidden check box has no effect here.
  const bool depths = !(m == 0 && m_bUseFileInformation == 1);
  for (int id : {int(IDC_FIRST_RECEIVER), int(IDC_FIRST_UNIT), int(IDC_RECEIVER_INCREMENT), int(IDC_INCREMENT_UNIT),
                 int(IDC_DECREMENT_NOTE)})
    ShowItem(id, depths);
}
