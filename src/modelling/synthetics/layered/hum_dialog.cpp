/*
 * Ties the hum dialog's controls to its members, limiting the amplitude to 0.0001 to 100000 and
 * the harmonics to 1 to 100.
 */
#include "modelling/synthetics/layered/hum_dialog.h"

#include "modelling/synthetics/dialog_fields.h"


CDlgCreateHum::CDlgCreateHum() : CDialog(IDD, "Hum frequency") {
  BindRadio(IDC_FIRST_FREQUENCY, {"50Hz", "60Hz"}, m_iFrequency);
  BindSyntheticField(*this, IDC_AMPLITUDE, "Amplitude =", nullptr, m_fAmplitude, 0.0001f, 100000.0f);
  BindSyntheticField(*this, IDC_HARMONICS, "Number of harmonics =", nullptr, m_nHarmonics, 1, 100);
  AddSyntheticButtons(*this);
}
