/*
 * Builds a prompt for up to three labelled numbers that callers reuse for different questions. The
 * caller fills the captions, units, values and hide flags before DoModal, the exchange moves them
 * to and from the controls, and the initialisation then shows or hides whole rows to suit the
 * flags.
 */
#include "surfacewave/gathers/cmp_dialog.h"

using platform::ControlKind;

// Captions and units are read-only edits because their text comes from the caller. The method
// group starts hidden and appears when m_bShowMethod is 1.
CDlgPhaseVelocityCMP::CDlgPhaseVelocityCMP() : CDialog(IDD, "Phase velocity calculation for CMP") {
  AddControl(IDC_LABEL1, ControlKind::Edit, "").readOnly = true;
  AddControl(IDC_VALUE1, ControlKind::Edit, "");
  AddControl(IDC_UNIT1, ControlKind::Edit, "").readOnly = true;
  AddControl(IDC_LABEL2, ControlKind::Edit, "").readOnly = true;
  AddControl(IDC_VALUE2, ControlKind::Edit, "");
  AddControl(IDC_UNIT2, ControlKind::Edit, "").readOnly = true;
  AddControl(IDC_LABEL3, ControlKind::Edit, "").readOnly = true;
  AddControl(IDC_VALUE3, ControlKind::Edit, "");
  AddControl(IDC_UNIT3, ControlKind::Edit, "").readOnly = true;
  AddControl(IDC_METHOD_GROUP, ControlKind::Group, "Method").visible = false;
  AddRadio(IDC_PHASE_DIFFERENCE, IDC_PHASE_DIFFERENCE, "Phase-difference average").visible = false;
  AddRadio(IDC_CROSS_CORRELATION, IDC_PHASE_DIFFERENCE, "Cross-correlation average").visible = false;
  AddRadio(IDC_COHERENCE, IDC_PHASE_DIFFERENCE, "Coherence average").visible = false;
  AddControl(IDC_SHOW_OPTION, ControlKind::Check, "Show option menu");
  AddControl(platform::IDOK, ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, ControlKind::Button, "Cancel");
}

void CDlgPhaseVelocityCMP::DoDataExchange(platform::CDataExchange* pDX) {
  using namespace platform;
  DDX_Text(pDX, IDC_VALUE1, m_fValue1);
  // Only the first value is range checked, and 0 passes, so a caller that divides by it must
  // refuse 0 itself, as CalculateCmpccGathers does for the bin size.
  DDV_MinMaxFloat(pDX, m_fValue1, 0.0f, 10000.0f);
  DDX_Text(pDX, IDC_VALUE2, m_fValue2);
  DDX_Text(pDX, IDC_VALUE3, m_fValue3);
  DDX_Text(pDX, IDC_LABEL1, m_csLabel1);
  DDX_Text(pDX, IDC_LABEL2, m_csLabel2);
  DDX_Text(pDX, IDC_LABEL3, m_csLabel3);
  DDX_Text(pDX, IDC_UNIT1, m_csUnit1);
  DDX_Text(pDX, IDC_UNIT2, m_csUnit2);
  DDX_Text(pDX, IDC_UNIT3, m_csUnit3);
  DDX_Radio(pDX, IDC_PHASE_DIFFERENCE, m_iMethod);
  DDX_Check(pDX, IDC_SHOW_OPTION, m_bShowOption);
}

bool CDlgPhaseVelocityCMP::OnInitDialog() {
  CDialog::OnInitDialog();
  // Hiding the third row also hides the option box, as in the offset prompt that the option itself
  // opens. Hidden fields still take part in the exchange.
  if (m_bHideThird == 1)
    for (int id : {static_cast<int>(IDC_LABEL3), static_cast<int>(IDC_VALUE3), static_cast<int>(IDC_UNIT3),
                   static_cast<int>(IDC_SHOW_OPTION)})
      ShowItem(id, false);
  if (m_bHideSecond == 1)
    for (int id : {static_cast<int>(IDC_LABEL2), static_cast<int>(IDC_VALUE2), static_cast<int>(IDC_UNIT2)})
      ShowItem(id, false);
  if (m_bShowMethod == 1)
    for (int id : {static_cast<int>(IDC_METHOD_GROUP), static_cast<int>(IDC_PHASE_DIFFERENCE),
                   static_cast<int>(IDC_CROSS_CORRELATION), static_cast<int>(IDC_COHERENCE)})
      ShowItem(id, true);
  return true;
}
