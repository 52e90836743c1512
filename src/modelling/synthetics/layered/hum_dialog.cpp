#include "modelling/synthetics/layered/hum_dialog.h"

#include "modelling/synthetics/dialog_fields.h"

using platform::CDataExchange;

CDlgCreateHum::CDlgCreateHum() : CDialog(IDD, "Hum frequency") {
  AddRadio(IDC_FIRST_FREQUENCY, IDC_FIRST_FREQUENCY, "50Hz");
  AddRadio(IDC_FIRST_FREQUENCY + 1, IDC_FIRST_FREQUENCY, "60Hz");
  AddSyntheticField(*this, IDC_AMPLITUDE, "Amplitude =");
  AddSyntheticField(*this, IDC_HARMONICS, "Number of harmonics =");
  AddSyntheticButtons(*this);
}

void CDlgCreateHum::DoDataExchange(CDataExchange* pDX) {
  DDX_Radio(pDX, IDC_FIRST_FREQUENCY, m_iFrequency);
  DDX_Text(pDX, IDC_AMPLITUDE, m_fAmplitude);
  DDV_MinMaxFloat(pDX, m_fAmplitude, 0.0001f, 100000.0f);
  DDX_Text(pDX, IDC_HARMONICS, m_nHarmonics);
  DDV_MinMaxInt(pDX, m_nHarmonics, 1, 100);
}
