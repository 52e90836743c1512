/*
 * Lays out the parameter dialogs of the diffraction and impulse sections. Member defaults are set
 * before a constructor body runs, so the fields are bound to members that already hold their
 * starting values. Neither class has its own DoDataExchange, so a new parameter needs both a
 * member and a binding call here.
 */
#include "modelling/synthetics/zero_offset/zero_offset_dialogs.h"

#include "modelling/synthetics/dialog_fields.h"

using platform::ControlKind;

CDlg0OffsetDiffraction::CDlg0OffsetDiffraction() : CDialog(IDD, "0 Offset profile(Diffraction)") {
  BindSyntheticField(*this, IDC_SAMPLING_TIME, "Sampling time", "msec", m_fSamplingTime);
  // Counts have no unit, hence the null unit text.
  BindSyntheticField(*this, IDC_DATA_LENGTH, "Data length", nullptr, m_nSamples);
  BindSyntheticField(*this, IDC_TRACES, "# of traces", nullptr, m_nTraces);
  BindSyntheticField(*this, IDC_FREQUENCY, "Frequency", "Hz", m_fFrequency);
  BindSyntheticField(*this, IDC_VELOCITY, "Velocity", "km/sec", m_fVelocity);
  BindSyntheticField(*this, IDC_INTERVAL, "Trace intervals", "m", m_fInterval);
  // Both diffractors use the same field captions, so the group headings are what tells them apart.
  AddControl(IDC_DIFFRACTOR1_GROUP, ControlKind::Group, "Diffractor 1");
  BindSyntheticField(*this, IDC_DISTANCE1, "Distance(x)", "m", m_fDistance1);
  BindSyntheticField(*this, IDC_DEPTH1, "Depth(y)", "m", m_fDepth1);
  AddControl(IDC_DIFFRACTOR2_GROUP, ControlKind::Group, "Diffractor 2");
  BindSyntheticField(*this, IDC_DISTANCE2, "Distance(x)", "m", m_fDistance2);
  BindSyntheticField(*this, IDC_DEPTH2, "Depth(y)", "m", m_fDepth2);
  AddSyntheticButtons(*this);
}

CDlgImpulse::CDlgImpulse() : CDialog(IDD, "Impulse") {
  BindSyntheticField(*this, IDC_SAMPLING_TIME, "Sampling time", "msec", m_fSamplingTime);
  BindSyntheticField(*this, IDC_DATA_LENGTH, "Data length", nullptr, m_nSamples);
  BindSyntheticField(*this, IDC_TRACES, "# of traces", nullptr, m_nTraces);
  BindSyntheticField(*this, IDC_FREQUENCY, "Frequency", "Hz", m_fFrequency);
  BindSyntheticField(*this, IDC_INTERVAL, "Trace intervals", "m", m_fInterval);
  AddSyntheticButtons(*this);
}
