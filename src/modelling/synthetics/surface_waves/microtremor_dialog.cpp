#include "modelling/synthetics/surface_waves/microtremor_dialog.h"

#include "modelling/synthetics/dialog_fields.h"

using platform::CDataExchange;
using platform::ControlKind;

CDlgMicrotremorArray::CDlgMicrotremorArray() : CDialog(IDD, "Micro tremor array") {
  AddSyntheticField(*this, IDC_DIRECTIONS, "# of directions");
  AddSyntheticField(*this, IDC_FILES, "# of files");
  AddSyntheticField(*this, IDC_START_ANGLE, "Start angle = ", "degree");
  AddSyntheticField(*this, IDC_ANGLE_INTERVAL, "Interval of  angle = ", "degree");
  AddControl(IDC_WAVEFORM_GROUP, ControlKind::Group, "Waveform");
  AddRadio(IDC_FIRST_WAVEFORM, IDC_FIRST_WAVEFORM, "Delta function");
  AddRadio(IDC_FIRST_WAVEFORM + 1, IDC_FIRST_WAVEFORM, "MicrotremorArrayData.dat");
  AddControl(IDC_WAVEFORM_GROUP_END, ControlKind::Group, "");
  AddSyntheticField(*this, IDC_NOISE, "Noise = ", "%");
  AddSyntheticButtons(*this);
}

void CDlgMicrotremorArray::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_DIRECTIONS, m_nDirections);
  DDV_MinMaxInt(pDX, m_nDirections, 1, 72);
  DDX_Text(pDX, IDC_FILES, m_nFiles);
  DDV_MinMaxInt(pDX, m_nFiles, 1, 100);
  DDX_Text(pDX, IDC_START_ANGLE, m_fStartAngle);
  DDV_MinMaxFloat(pDX, m_fStartAngle, 0.0f, 360.0f);
  DDX_Text(pDX, IDC_ANGLE_INTERVAL, m_fAngleInterval);
  DDV_MinMaxFloat(pDX, m_fAngleInterval, -360.0f, 360.0f);
  DDX_Radio(pDX, IDC_FIRST_WAVEFORM, m_iWaveform);
  DDX_Text(pDX, IDC_NOISE, m_fNoise);
}
