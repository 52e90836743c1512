#include "modelling/synthetics/zero_offset/zero_offset_dialogs.h"

#include "modelling/synthetics/dialog_fields.h"

using platform::CDataExchange;
using platform::ControlKind;

CDlg0OffsetDiffraction::CDlg0OffsetDiffraction() : CDialog(IDD, "0 Offset profile(Diffraction)") {
  AddSyntheticField(*this, IDC_SAMPLING_TIME, "Sampling time", "msec");
  AddSyntheticField(*this, IDC_DATA_LENGTH, "Data length");
  AddSyntheticField(*this, IDC_TRACES, "# of traces");
  AddSyntheticField(*this, IDC_FREQUENCY, "Frequency", "Hz");
  AddSyntheticField(*this, IDC_VELOCITY, "Velocity", "km/sec");
  AddSyntheticField(*this, IDC_INTERVAL, "Trace intervals", "m");
  AddControl(IDC_DIFFRACTOR1_GROUP, ControlKind::Group, "Diffractor 1");
  AddSyntheticField(*this, IDC_DISTANCE1, "Distance(x)", "m");
  AddSyntheticField(*this, IDC_DEPTH1, "Depth(y)", "m");
  AddControl(IDC_DIFFRACTOR2_GROUP, ControlKind::Group, "Diffractor 2");
  AddSyntheticField(*this, IDC_DISTANCE2, "Distance(x)", "m");
  AddSyntheticField(*this, IDC_DEPTH2, "Depth(y)", "m");
  AddSyntheticButtons(*this);
}

void CDlg0OffsetDiffraction::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_SAMPLING_TIME, m_fSamplingTime);
  DDX_Text(pDX, IDC_DATA_LENGTH, m_nSamples);
  DDX_Text(pDX, IDC_TRACES, m_nTraces);
  DDX_Text(pDX, IDC_FREQUENCY, m_fFrequency);
  DDX_Text(pDX, IDC_VELOCITY, m_fVelocity);
  DDX_Text(pDX, IDC_INTERVAL, m_fInterval);
  DDX_Text(pDX, IDC_DISTANCE1, m_fDistance1);
  DDX_Text(pDX, IDC_DEPTH1, m_fDepth1);
  DDX_Text(pDX, IDC_DISTANCE2, m_fDistance2);
  DDX_Text(pDX, IDC_DEPTH2, m_fDepth2);
}

CDlgImpulse::CDlgImpulse() : CDialog(IDD, "Impulse") {
  AddSyntheticField(*this, IDC_SAMPLING_TIME, "Sampling time", "msec");
  AddSyntheticField(*this, IDC_DATA_LENGTH, "Data length");
  AddSyntheticField(*this, IDC_TRACES, "# of traces");
  AddSyntheticField(*this, IDC_FREQUENCY, "Frequency", "Hz");
  AddSyntheticField(*this, IDC_INTERVAL, "Trace intervals", "m");
  AddSyntheticButtons(*this);
}

void CDlgImpulse::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_SAMPLING_TIME, m_fSamplingTime);
  DDX_Text(pDX, IDC_DATA_LENGTH, m_nSamples);
  DDX_Text(pDX, IDC_TRACES, m_nTraces);
  DDX_Text(pDX, IDC_FREQUENCY, m_fFrequency);
  DDX_Text(pDX, IDC_INTERVAL, m_fInterval);
}
