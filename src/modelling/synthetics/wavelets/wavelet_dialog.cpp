/*
 * Asks the user for a wavelet type and frequency and hands them back only on OK. AskWavelet
 * presets a dialog object, the modal run moves its values through DoDataExchange, and the accepted
 * members are copied to the caller. Radio buttons are added in type order, so a button's index is
 * the wavelet type.
 */
#include "modelling/synthetics/wavelets/wavelet_dialog.h"

#include <cmath>

#include "modelling/synthetics/dialog_fields.h"
#include "processing/wavelets/wavelet.h"
#include "processing/wavelets/wavelet.h"

using platform::CDataExchange;

namespace wavelet_dialog_detail {

const char* const kWaveletLabels[kWaveletTypes] = {
    "0:Gobor wavelet",          "1:Gobor wavelet(Derivative)",       "2:Kelly source wavelet",
    "3:Tsang and Rader source", "4:Chan and Tsan  source",           "5:Ricker wavelet",
    "6:Hanning windowed Ricker wavlet", "7:Tormel wavlet", "8:Delta function",
    "9:Windowed wavelet",       "10:Sin waves"};

}  // namespace wavelet_dialog_detail

CDlgWavelet::CDlgWavelet() : CDialog(IDD, "Wavelet") {
  for (int i = 0; i < kWaveletTypes; ++i)
    AddRadio(IDC_FIRST_TYPE + i, IDC_FIRST_TYPE, wavelet_dialog_detail::kWaveletLabels[i]);
  AddSyntheticField(*this, IDC_FREQUENCY, "Frequency", "Hz");
  AddSyntheticButtons(*this);
}

void CDlgWavelet::DoDataExchange(CDataExchange* pDX) {
  DDX_Radio(pDX, IDC_FIRST_TYPE, m_iWavelet);
  DDX_Text(pDX, IDC_FREQUENCY, m_fFrequency);
  // Applies only when the controls are read back and the transfers succeeded, so presetting the
  // dialog raises no message here.
  if (pDX->m_bSaveAndValidate && !pDX->m_bFailed) {
    if (m_iWavelet < 0 || m_iWavelet >= kWaveletTypes) pDX->Fail(IDC_FIRST_TYPE, "Choose a wavelet !");
    // The negated comparison also refuses NaN, which compares false; isfinite stops infinity.
    if (!(m_fFrequency > 0.0f) || !std::isfinite(m_fFrequency))
      pDX->Fail(IDC_FREQUENCY, "The frequency must be larger than 0 !");
  }
}

bool AskWavelet(int* type, float* frequency) {
  CDlgWavelet dlg;
  // A wavelet not chosen yet (no type, frequency 0) is offered as the
  // current wavelet, so that the dialog opens with a wavelet it accepts.
  dlg.m_iWavelet = *type >= 0 && *type < kWaveletTypes ? *type : g_iWavelet;
  dlg.m_fFrequency = *frequency > 0.0f && std::isfinite(*frequency) ? *frequency : g_fWaveletFrequency;
  if (dlg.DoModal() != platform::IDOK) return false;
  *type = dlg.m_iWavelet;
  *frequency = dlg.m_fFrequency;
  return true;
}
