#include "modelling/synthetics/traveltimes/traveltime_dialogs.h"

#include "modelling/synthetics/dialog_fields.h"

using platform::CDataExchange;
using platform::ControlKind;

CDlgTTHorizontal2Layer::CDlgTTHorizontal2Layer() : CDialog(IDD, "Horizontal 2-layer model") {
  AddControl(IDC_FIRST_LAYER_GROUP, ControlKind::Group, "1st Layer");
  AddSyntheticField(*this, IDC_VELOCITY1, "Velocity(v1)", "km/sec");
  AddSyntheticField(*this, IDC_DEPTH, "Depth(y)", "m");
  AddControl(IDC_SECOND_LAYER_GROUP, ControlKind::Group, "2nd Layer");
  AddSyntheticField(*this, IDC_VELOCITY2, "Velocity(v2)", "km/sec");
  AddSyntheticButtons(*this);
}

void CDlgTTHorizontal2Layer::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_VELOCITY1, m_fVelocity1);
  DDX_Text(pDX, IDC_VELOCITY2, m_fVelocity2);
  DDX_Text(pDX, IDC_DEPTH, m_fDepth);
}

CDlgTtVsp::CDlgTtVsp() : CDialog(IDD, "VSP") {
  AddControl(IDC_REFLECTOR_GROUP, ControlKind::Group, "Reflector");
  AddSyntheticField(*this, IDC_DISTANCE, "Distance(x)", "m");
  AddSyntheticField(*this, IDC_ANGLE, "Angle(a)", "degree");
  AddControl(IDC_NOTE, ControlKind::Static, "a != 0 ");
  AddControl(IDC_REFLECTOR_GROUP_END, ControlKind::Group, "");
  AddSyntheticField(*this, IDC_VELOCITY, "Velocity", "km/sec");
  AddSyntheticButtons(*this);
}

void CDlgTtVsp::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_DISTANCE, m_fDistance);
  DDX_Text(pDX, IDC_ANGLE, m_fAngle);
  DDX_Text(pDX, IDC_VELOCITY, m_fVelocity);
}

CDlgInputVelocity1::CDlgInputVelocity1() : CDialog(IDD, "Set velocity") {
  AddSyntheticField(*this, IDC_VELOCITY, "Velocity", "km/sec");
  AddSyntheticButtons(*this);
}

void CDlgInputVelocity1::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_VELOCITY, m_fVelocity);
  DDV_MinMaxFloat(pDX, m_fVelocity, 0.00001f, 10000.0f);
}
