/*
 * Binds the controls of the microtremor dialog to its members with their ranges;
 * MakeMicrotremorArrayData reads those members once the dialog is confirmed.
 */
#include "modelling/synthetics/surface_waves/microtremor_dialog.h"

#include "modelling/synthetics/dialog_fields.h"

using platform::ControlKind;

CDlgMicrotremorArray::CDlgMicrotremorArray() : CDialog(IDD, "Micro tremor array") {
  BindSyntheticField(*this, IDC_DIRECTIONS, "# of directions", nullptr, m_nDirections, 1, 72);
  BindSyntheticField(*this, IDC_FILES, "# of files", nullptr, m_nFiles, 1, 100);
  BindSyntheticField(*this, IDC_START_ANGLE, "Start angle = ", "degree", m_fStartAngle, 0.0f, 360.0f);
  // A negative interval turns the fan the other way: start 30 with interval -10 gives 30, 20, 10.
  BindSyntheticField(*this, IDC_ANGLE_INTERVAL, "Interval of  angle = ", "degree", m_fAngleInterval, -360.0f, 360.0f);
  AddControl(IDC_WAVEFORM_GROUP, ControlKind::Group, "Waveform");
  // The labels must keep the order of the Waveform enum.
  BindRadio(IDC_FIRST_WAVEFORM, {"Delta function", "MicrotremorArrayData.dat"}, m_iWaveform);
  AddControl(IDC_WAVEFORM_GROUP_END, ControlKind::Group, "");
  BindSyntheticField(*this, IDC_NOISE, "Noise = ", "%", m_fNoise);
  AddSyntheticButtons(*this);
}
