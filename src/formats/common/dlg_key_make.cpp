/*
 * Edits a regular receiver spread while showing the data length, trace count and input file
 * read-only. OnInitDialog fills the controls from the members the caller set, and DoDataExchange
 * carries values both ways.
 */
#include "formats/common/dlg_key_make.h"

#include <algorithm>
#include <cmath>

#include "formats/common/position_limits.h"

using namespace platform;

CDlgKeyMake::CDlgKeyMake() : CDialog(IDD, "Make trace header key") {
  AddControl(IDC_SOURCE_POSITION, ControlKind::Edit, "Source");
  AddControl(IDC_DATA_LENGTH, ControlKind::Edit, "Data length").readOnly = true;
  AddControl(IDC_TRACES, ControlKind::Edit, "# of traces").readOnly = true;
  AddControl(IDC_STATIC, ControlKind::Group, "Receivers");
  AddControl(IDC_FIRST_RECEIVER, ControlKind::Edit, "First trace");
  AddControl(IDC_RECEIVER_INTERVAL, ControlKind::Edit, "Intervals");
  AddControl(IDC_INPUT_FILE, ControlKind::Edit, "Input file name").readOnly = true;
  AddControl(IDC_OUTPUT_FILE, ControlKind::Edit, "Output file name");
  AddControl(IDOK, ControlKind::Button, "OK");
  AddControl(IDCANCEL, ControlKind::Button, "Cancel");
}

// The spread check comes last because it needs the transferred values, and it runs only on saving
// with no earlier failure. A first receiver at 10 m, interval 2 m and 24 traces put the last at 10
// + 2 x 23 = 56 m.
void CDlgKeyMake::DoDataExchange(CDataExchange* pDX) {
  DDX_Position(pDX, IDC_SOURCE_POSITION, m_fSourcePosition);
  DDX_Text(pDX, IDC_DATA_LENGTH, m_nDataLength);
  DDV_MinMaxInt(pDX, m_nDataLength, 0, 5000000);
  DDX_Text(pDX, IDC_TRACES, m_nTraces);
  DDX_Position(pDX, IDC_FIRST_RECEIVER, m_fFirstReceiver);
  DDX_Position(pDX, IDC_RECEIVER_INTERVAL, m_fReceiverInterval);
  DDX_Text(pDX, IDC_INPUT_FILE, m_csInputFile);
  DDX_Text(pDX, IDC_OUTPUT_FILE, m_csOutputFile);
  // The last receiver of the spread must fit a header too.
  if (pDX->m_bSaveAndValidate && !pDX->m_bFailed &&
      std::fabs(m_fFirstReceiver + static_cast<double>(m_fReceiverInterval) * std::max(m_nTraces - 1, 0)) > kMaxPositionMetres)
    pDX->Fail(IDC_RECEIVER_INTERVAL, "The last receiver lies beyond the range of positions.");
}

bool CDlgKeyMake::OnInitDialog() {
  UpdateData(false);
  // Focus is set here, so false is returned, which by the MFC convention keeps the framework from
  // moving it.
  SetFocusItem(IDC_RECEIVER_INTERVAL);
  return false;
}
