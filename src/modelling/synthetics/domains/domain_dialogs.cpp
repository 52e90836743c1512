/*
 * Builds the two generator dialogs by binding each edit and radio group to a member, which the
 * generators read once DoModal returns IDOK. Ranges are given only where the limits are fixed or
 * come from the store's capacity; the generators check the other values afterwards.
 */
#include "modelling/synthetics/domains/domain_dialogs.h"

#include <algorithm>

#include "modelling/synthetics/dialog_fields.h"

using platform::ControlKind;

// The floor of 16 keeps the data length range from inverting: a capacity of 10 gives 16 to 16.
CDlgTimeDomain::CDlgTimeDomain(int maxSamples)
    : CDialog(IDD, "Generate waveforms in time domain"), m_nMaxSamples(std::max(maxSamples, 16)) {
  BindSyntheticField(*this, IDC_SAMPLING_TIME, "Sampling time", "msec", m_fSamplingTime);
  BindSyntheticField(*this, IDC_DATA_LENGTH, "Data length", nullptr, m_nSamples, 16, m_nMaxSamples);
  BindSyntheticField(*this, IDC_TRACES, "# of traces", nullptr, m_nTraces, 1, kMaxTraces);
  BindSyntheticField(*this, IDC_FREQUENCY, "Frequency", "Hz", m_fFrequency);
  // No range, since a negative velocity is valid; the generator refuses 0.
  BindSyntheticField(*this, IDC_VELOCITY, "App. velocity", "km/sec", m_fVelocity);
  BindSyntheticField(*this, IDC_INTERVAL, "Trace intervals", "m", m_fInterval, 0.01f, 10000.0f);
  AddControl(IDC_WAVEFORMS_GROUP, ControlKind::Group, "Waveforms");
  // The labels must keep the order of Waveform, because the generator compares m_iWaveform with
  // its values.
  BindRadio(IDC_FIRST_WAVEFORM,
            {"Sin waves", "Ricker wavelet", "Show Wavelets", "Noise", "Noise(for correlation)", "Gobor wavelet",
             "For velocity filter test", "Chan and Tsan  source", "Tsang and Rader source", "Delta function"},
            m_iWaveform);
  AddSyntheticButtons(*this);
}

CDlgFreqDomain::CDlgFreqDomain(int maxTraces)
    : CDialog(IDD, "Generate waveforms in frequency domain"), m_nMaxTraces(std::max(maxTraces, 1)) {
  BindSyntheticField(*this, IDC_SAMPLING_TIME, "Sampling time", "msec", m_fSamplingTime);
  // The length only selects the bins: 1023 gives 512, 1024 gives 1024.
  BindSyntheticField(*this, IDC_DATA_LENGTH, "Data length", nullptr, m_nSamples, 128, 2048);
  BindSyntheticField(*this, IDC_TRACES, "# of traces", nullptr, m_nTraces, 1, m_nMaxTraces);
  BindSyntheticField(*this, IDC_FREQUENCY, "Frequency", "Hz", m_fFrequency);
  BindSyntheticField(*this, IDC_BAND_LOW, "Frequency", nullptr, m_fBandLow);
  BindSyntheticField(*this, IDC_BAND_HIGH, "to", "Hz", m_fBandHigh);
  BindSyntheticField(*this, IDC_VELOCITY, "App. velocity", "km/sec", m_fVelocity);
  BindSyntheticField(*this, IDC_EVENTS, "Number of event =", nullptr, m_nEvents, 0, 1000);
  AddControl(IDC_WAVEFORMS_GROUP, ControlKind::Group, "Waveforms");
  // The F-K generator shares this dialog but returns 0 for the last two choices.
  BindRadio(IDC_FIRST_WAVEFORM, {"sin waves", "Ricker wavelet", "Noise", "Linear event", "Random linear events"},
            m_iWaveform);
  AddSyntheticButtons(*this);
}
