#include "modelling/finite_difference/reverse_time_migration.h"

#include "display/plots/model_grids.h"
#include "modelling/grid/grid_smoothing.h"

CReverseTimeMigration::CReverseTimeMigration() : CDialog(IDD, "Reverse time migration") {
  using platform::ControlKind;
  AddControl(IDC_START_SAMPLING, ControlKind::Edit, "Start sampling");
  AddControl(IDC_NX, ControlKind::Edit, "NX");
  AddControl(IDC_NY, ControlKind::Edit, "NY");
  AddControl(IDC_VELOCITY, ControlKind::Edit, "Velocity (km/sec)");
  AddControl(IDC_STOP_TIME, ControlKind::Edit, "Stop time (msec)");
  AddControl(IDC_DX, ControlKind::Edit, "DX (m)");
  AddControl(IDC_TIME_FACTOR, ControlKind::Edit, "Time direction by");
  AddControl(IDC_SPACE_FACTOR, ControlKind::Edit, "Space direction by");
  AddControl(IDC_IMPLICIT_INTERPOLATION, ControlKind::Check, "Implicit interpolation");
  AddControl(IDC_SOURCE_X, ControlKind::Edit, "Source X (m)");
  AddControl(IDC_SOURCE_Y, ControlKind::Edit, "Source Y (m)");
  AddRadio(IDC_METHOD, IDC_METHOD, "2nd order");
  AddRadio(IDC_METHOD + 1, IDC_METHOD, "4th order");
  AddRadio(IDC_METHOD + 2, IDC_METHOD, "Pseudo spectral");
  AddRadio(IDC_METHOD + 3, IDC_METHOD, "Staggered grid");
  AddControl(IDC_CREATE_VELOCITY_MODEL, ControlKind::Check, "Create velocity model");
  AddRadio(IDC_PRE_STACK_IMAGING, IDC_PRE_STACK_IMAGING, "Traveltime");
  AddRadio(IDC_MAX_AMPLITUDE_IMAGING, IDC_PRE_STACK_IMAGING, "Max amplitude");
  AddControl(IDC_TRAVELTIME_WEIGHTING, ControlKind::Check, "Traveltime weighting");
  AddControl(IDC_NON_REFLECTING, ControlKind::Check, "Non-reflecting condition");
  AddControl(platform::IDOK, ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, ControlKind::Button, "Cancel");
}

void CReverseTimeMigration::DoDataExchange(platform::CDataExchange* pDX) {
  using namespace platform;
  DDX_Text(pDX, IDC_START_SAMPLING, m_nStartSampling);
  DDX_Text(pDX, IDC_NX, m_nNX);
  DDX_Text(pDX, IDC_NY, m_nNY);
  DDX_Text(pDX, IDC_VELOCITY, m_fVelocity);
  DDX_Text(pDX, IDC_STOP_TIME, m_fStopTime);
  DDX_Text(pDX, IDC_DX, m_fDX);
  DDX_Text(pDX, IDC_TIME_FACTOR, m_nTimeFactor);
  DDV_MinMaxInt(pDX, m_nTimeFactor, 1, 10);
  DDX_Text(pDX, IDC_SPACE_FACTOR, m_nSpaceFactor);
  DDV_MinMaxInt(pDX, m_nSpaceFactor, 1, 20);
  DDX_Check(pDX, IDC_IMPLICIT_INTERPOLATION, m_bImplicitInterpolation);
  DDX_Text(pDX, IDC_SOURCE_X, m_fSourceX);
  DDX_Text(pDX, IDC_SOURCE_Y, m_fSourceY);
  DDX_Radio(pDX, IDC_METHOD, m_iMethod);
  DDX_Check(pDX, IDC_CREATE_VELOCITY_MODEL, m_bCreateVelocityModel);
  DDX_Radio(pDX, IDC_PRE_STACK_IMAGING, m_iPreStackImaging);
  DDX_Check(pDX, IDC_TRAVELTIME_WEIGHTING, m_bTraveltimeWeighting);
  DDX_Check(pDX, IDC_NON_REFLECTING, m_bNonReflecting);
}

void CReverseTimeMigration::SmoothModel(int nx, int nz, CModelGrid& grid) {
  if (grid.nx < nx || grid.nz != nz) return;
  SmoothGridThreePoint(grid.values.data(), nx, nz);
}
