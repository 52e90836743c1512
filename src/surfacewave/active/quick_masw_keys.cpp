// The quick 1-D MASW key sequence of acquisition mode: F7 transforms the
// shown record (up to 40 Hz, with the parameter dialog), then picks the
// dispersion curve, then hands it to the dispersion program. Drawing a
// record of two or more traces starts the sequence again.
#include "app/view.h"
#include "platform/text.h"
#include "surfacewave/active/quick_masw_keys.h"

CMaswKeySteps g_MaswKeySteps;

std::string CMaswKeySteps::GetStepLabel() const {
  static const char* const kLabels[] = {"", "MASW", "Pick PV 1D", "Disp PV 1D", "Pick PV 2D", "Disp PV 2D"};
  return m_iState >= 0 && m_iState < 6 ? kLabels[m_iState] : "";
}

void CMaswKeySteps::OnF7Key(CMarlock95View& view) {
  switch (m_iState) {
    case 1:
      if (view.TransformToPhaseVelocity(1, 40.0f)) m_iState = 2;
      view.Invalidate();
      break;
    case 2:
      if (view.PickPhaseVelocities() == 1) m_iState = 3;
      view.Invalidate();
      break;
    case 3:
      view.ShowPhaseVelocityCurve(platform::Format("-MASW1D_%09d", kSulvatPeerCode));
      break;
    default:
      break;
  }
}

void CMarlock95View::OnQuickMaswKey() { g_MaswKeySteps.OnF7Key(*this); }
