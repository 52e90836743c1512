// Whose the batch state is (core/state_lifetimes.h).
#include "app/view.h"
#include "core/state_lifetimes.h"

void CMarlock95View::DeclareBatchState(CStateRegistry& r) {
  // Automatic processing runs on the view's timer while it lasts.
  r.Declare(Lifetime::kSession, {"m_pAutomaticProcessing"});
}
