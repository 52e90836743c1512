/*
 * Sets up three small dialogs that collect model values for traveltimes: two layers, a VSP
 * reflector and a single velocity. The constructors add controls in display order with the buttons
 * last. The VSP and velocity dialogs bind fields to members as they add them, whereas the 2-layer
 * dialog moves its values in DoDataExchange.
 */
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

// A field added with AddSyntheticField needs its line here, or its member and the control never
// exchange values.
void CDlgTTHorizontal2Layer::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_VELOCITY1, m_fVelocity1);
  DDX_Text(pDX, IDC_VELOCITY2, m_fVelocity2);
  DDX_Text(pDX, IDC_DEPTH, m_fDepth);
}

CDlgTtVsp::CDlgTtVsp() : CDialog(IDD, "VSP") {
  AddControl(IDC_REFLECTOR_GROUP, ControlKind::Group, "Reflector");
  BindSyntheticField(*this, IDC_DISTANCE, "Distance(x)", "m", m_fDistance);
  BindSyntheticField(*this, IDC_ANGLE, "Angle(a)", "degree", m_fAngle);
  AddControl(IDC_NOTE, ControlKind::Static, "a != 0 ");
  AddControl(IDC_REFLECTOR_GROUP_END, ControlKind::Group, "");
  BindSyntheticField(*this, IDC_VELOCITY, "Velocity", "km/sec", m_fVelocity);
  AddSyntheticButtons(*this);
}

// The lower limit is above zero, which puts zero and negative velocities outside the range.
CDlgInputVelocity1::CDlgInputVelocity1() : CDialog(IDD, "Set velocity") {
  BindSyntheticField(*this, IDC_VELOCITY, "Velocity", "km/sec", m_fVelocity, 0.00001f, 10000.0f);
  AddSyntheticButtons(*this);
}
