// NMO correction and the zero-offset transform of the view.
#include <algorithm>

#include "app/view.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "platform/ui.h"
#include "processing/core/trace_checks.h"
#include "processing/core/trace_transformation.h"
#include "processing/time/nmo.h"

void CMarlock95View::OnNmoCorrection() {
  if (!CheckTracesForProcessing(1)) return;
  CNmo dlg;
  dlg.m_fVelocity = MIGRATION_VELOCITY;
  // Cancelling leaves here, before the stored velocity or any trace is touched.
  if (dlg.DoModal() != platform::IDOK) return;
  // Kept in the shared setting, which also fills the dialog the next time it opens.
  MIGRATION_VELOCITY = dlg.m_fVelocity;
  CTraceTransformation transformation(this);
  transformation.Begin();
  CNmo::ApplyNmoCorrection(ProcessedTraceCount(), g_TraceStore.pHeaders, g_TraceStore.ppData, dlg.m_fVelocity);
  transformation.Finish();
}

void CMarlock95View::OnZeroOffsetTransform() {
  const int count = ProcessedTraceCount();
  // The code after the loop reads headers 0 and count - 1, so at least one trace is needed.
  if (count <= 0) return;
  CTraceTransformation transformation(this);
  transformation.Begin();
  for (int i = 0; i < count; ++i) {
    CHeader& h = g_TraceStore.pHeaders[i];
    h.i_channel = i + 1;
    // The midpoint has to be taken before the source is zeroed below. A source at 10 m and a
    // receiver at 30 m become a receiver at 20 m and a source at 0.
    h.i_receiver = static_cast<int>(MetresToCm((CmToMetres(h.i_source) + CmToMetres(h.i_receiver)) * 0.5f));
    h.f_receiver = static_cast<float>(h.i_receiver);
    h.i_source = 0;
  }
  parameter.f_first_receiver = CmToMetres(g_TraceStore.pHeaders[0].i_receiver);
  parameter.f_last_receiver = CmToMetres(g_TraceStore.pHeaders[count - 1].i_receiver);
  transformation.Finish();
}
