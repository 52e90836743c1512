#include <memory>

#include "app/view.h"
#include "processing/wavelets/wavelet.h"
#include "platform/drawing/canvas.h"
#include "processing/wavelets/wavelet.h"

// Commands of the view kept by this subsystem.
void CMarlock95View::RegisterModellingCommands() {
  // The view's construction sets the current wavelet's frequency.
  g_fWaveletFrequency = 20.0f;
  RegisterSyntheticsCommands();
  RegisterVelocityModelCommands();
  RegisterFiniteDifferenceCommands();
  RegisterMigrationCommands();
}

void CMarlock95View::DrawModellingText(int x, int y, const std::string& text) {
  if (!Host()) return;
  std::unique_ptr<platform::Canvas> dc = Host()->GetClientCanvas();
  if (dc) dc->TextOut(x, y, text);
}
