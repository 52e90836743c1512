#include "app/view.h"
#include "modelling/synthetics/wavelet.h"

// Commands of the view kept by this subsystem.
void CMarlock95View::RegisterModellingCommands() {
  // The view's construction sets the current wavelet's frequency.
  g_fWaveletFrequency = 20.0f;
  RegisterSyntheticsCommands();
}
