#include "modelling/synthetics/domains/domain_dialogs.h"

#include <algorithm>

#include "modelling/synthetics/dialog_fields.h"

using platform::CDataExchange;
using platform::ControlKind;

CDlgTimeDomain::CDlgTimeDomain(int maxSamples)
    : CDialog(IDD, "Generate waveforms in time domain"), m_nMaxSamples(std::max(maxSamples, 16)) {
  AddSyntheticField(*this, IDC_SAMPLING_TIME, "Sampling time", "msec");
  AddSyntheticField(*this, IDC_DATA_LENGTH, "Data length");
  AddSyntheticField(*this, IDC_TRACES, "# of traces");
  AddSyntheticField(*this, IDC_FREQUENCY, "Frequency", "Hz");
  AddSyntheticField(*this, IDC_VELOCITY, "App. velocity", "km/sec");
  AddSyntheticField(*this, IDC_INTERVAL, "Trace intervals", "m");
  AddControl(IDC_WAVEFORMS_GROUP, ControlKind::Group, "Waveforms");
  const char* const labels[kWaveformCount] = {"Sin waves",
                                              "Ricker wavelet",
                                              "Show Wavelets",
                                              "Noise",
                                              "Noise(for correlation)",
                                              "Gobor wavelet",
                                              "For velocity filter test",
                                              "Chan and Tsan  source",
                                              "Tsang and Rader source",
                                              "Delta function"};
  for (int i = 0; i < kWaveformCount; ++i) AddRadio(IDC_FIRST_WAVEFORM + i, IDC_FIRST_WAVEFORM, labels[i]);
  AddSyntheticButtons(*this);
}

void CDlgTimeDomain::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_SAMPLING_TIME, m_fSamplingTime);
  DDX_Text(pDX, IDC_DATA_LENGTH, m_nSamples);
  DDV_MinMaxInt(pDX, m_nSamples, 16, m_nMaxSamples);
  DDX_Text(pDX, IDC_TRACES, m_nTraces);
  DDV_MinMaxInt(pDX, m_nTraces, 1, kMaxTraces);
  DDX_Text(pDX, IDC_FREQUENCY, m_fFrequency);
  DDX_Text(pDX, IDC_VELOCITY, m_fVelocity);
  DDX_Text(pDX, IDC_INTERVAL, m_fInterval);
  DDV_MinMaxFloat(pDX, m_fInterval, 0.01f, 10000.0f);
  DDX_Radio(pDX, IDC_FIRST_WAVEFORM, m_iWaveform);
}

CDlgFreqDomain::CDlgFreqDomain(int maxTraces)
    : CDialog(IDD, "Generate waveforms in frequency domain"), m_nMaxTraces(std::max(maxTraces, 1)) {
  AddSyntheticField(*this, IDC_SAMPLING_TIME, "Sampling time", "msec");
  AddSyntheticField(*this, IDC_DATA_LENGTH, "Data length");
  AddSyntheticField(*this, IDC_TRACES, "# of traces");
  AddSyntheticField(*this, IDC_FREQUENCY, "Frequency", "Hz");
  AddSyntheticField(*this, IDC_BAND_LOW, "Frequency");
  AddSyntheticField(*this, IDC_BAND_HIGH, "to", "Hz");
  AddSyntheticField(*this, IDC_VELOCITY, "App. velocity", "km/sec");
  AddSyntheticField(*this, IDC_EVENTS, "Number of event =");
  AddControl(IDC_WAVEFORMS_GROUP, ControlKind::Group, "Waveforms");
  const char* const labels[kWaveformCount] = {"sin waves", "Ricker wavelet", "Noise", "Linear event",
                                              "Random linear events"};
  for (int i = 0; i < kWaveformCount; ++i) AddRadio(IDC_FIRST_WAVEFORM + i, IDC_FIRST_WAVEFORM, labels[i]);
  AddSyntheticButtons(*this);
}

void CDlgFreqDomain::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_SAMPLING_TIME, m_fSamplingTime);
  DDX_Text(pDX, IDC_DATA_LENGTH, m_nSamples);
  DDV_MinMaxInt(pDX, m_nSamples, 128, 2048);
  DDX_Text(pDX, IDC_TRACES, m_nTraces);
  DDV_MinMaxInt(pDX, m_nTraces, 1, m_nMaxTraces);
  DDX_Text(pDX, IDC_FREQUENCY, m_fFrequency);
  DDX_Text(pDX, IDC_BAND_LOW, m_fBandLow);
  DDX_Text(pDX, IDC_BAND_HIGH, m_fBandHigh);
  DDX_Text(pDX, IDC_VELOCITY, m_fVelocity);
  DDX_Text(pDX, IDC_EVENTS, m_nEvents);
  DDV_MinMaxInt(pDX, m_nEvents, 0, 1000);
  DDX_Radio(pDX, IDC_FIRST_WAVEFORM, m_iWaveform);
}
