/*
 * Builds the dialog by tying its edit fields, check boxes and radio groups to the members that
 * hold their values, and forwards the smoothing of a model grid to the shared three-point routine
 * once the sizes agree.
 */
#include "modelling/finite_difference/reverse_time_migration.h"

#include "display/plots/model_grids.h"
#include "modelling/grid/grid_smoothing.h"

CReverseTimeMigration::CReverseTimeMigration() : CDialog(IDD, "Reverse time migration") {
  using platform::ControlKind;
  BindEdit(IDC_START_SAMPLING, "Start sampling", m_nStartSampling);
  BindEdit(IDC_NX, "NX", m_nNX);
  BindEdit(IDC_NY, "NY", m_nNY);
  BindEdit(IDC_VELOCITY, "Velocity (km/sec)", m_fVelocity);
  BindEdit(IDC_STOP_TIME, "Stop time (msec)", m_fStopTime);
  BindEdit(IDC_DX, "DX (m)", m_fDX);
  BindEdit(IDC_TIME_FACTOR, "Time direction by", m_nTimeFactor, 1, 10);
  BindEdit(IDC_SPACE_FACTOR, "Space direction by", m_nSpaceFactor, 1, 20);
  BindCheck(IDC_IMPLICIT_INTERPOLATION, "Implicit interpolation", m_bImplicitInterpolation);
  BindEdit(IDC_SOURCE_X, "Source X (m)", m_fSourceX);
  BindEdit(IDC_SOURCE_Y, "Source Y (m)", m_fSourceY);
  // The labels must stay in the order of kSecondOrder to kStaggeredGrid, the numbers m_iMethod is
  // compared with.
  BindRadio(IDC_METHOD, {"2nd order", "4th order", "Pseudo spectral", "Staggered grid"}, m_iMethod);
  BindCheck(IDC_CREATE_VELOCITY_MODEL, "Create velocity model", m_bCreateVelocityModel);
  BindRadio({{IDC_PRE_STACK_IMAGING, "Traveltime"}, {IDC_MAX_AMPLITUDE_IMAGING, "Max amplitude"}}, m_iPreStackImaging);
  BindCheck(IDC_TRAVELTIME_WEIGHTING, "Traveltime weighting", m_bTraveltimeWeighting);
  BindCheck(IDC_NON_REFLECTING, "Non-reflecting condition", m_bNonReflecting);
  AddControl(platform::IDOK, ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, ControlKind::Button, "Cancel");
}

void CReverseTimeMigration::SmoothModel(int nx, int nz, CModelGrid& grid) {
  // The smoothing takes nz as the distance between columns, so the row count must match exactly;
  // spare columns past nx are harmless and stay unsmoothed.
  if (grid.nx < nx || grid.nz != nz) return;
  SmoothGridThreePoint(grid.values.data(), nx, nz);
}
