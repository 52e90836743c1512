// Registration of the time-domain processing commands: median and notch
// filters, event detection, Q estimation, resampling, NMO, AGC,
// deconvolution and trace combination.
#include "app/view.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "processing/deconvolution/deconvolution.h"
#include "processing/filters/notch_commands.h"
#include "processing/gain/agc_commands.h"
#include "processing/processing_command_ids.h"
#include "platform/command_rows.h"

using platform::CCmdUI;

namespace view_time_processing_detail {

// Both tests are needed: the count comes from the parameters and the header array from the trace
// store, and the deconvolutions below are handed the store's arrays directly.
bool HaveTraces() { return parameter.i_number_of_traces > 0 && g_TraceStore.pHeaders != nullptr; }

using View = CMarlock95View;

void Traces(View&, CCmdUI& ui) { ui.Enable(HaveTraces()); }
// Stricter than Traces: a record in another domain, such as a phase-velocity image with its
// frequency axis, has traces too, but its samples are not a time series.
void Waveforms(View&, CCmdUI& ui) { ui.Enable(HaveTraces() && parameter.i_data_domain == kDomainTime); }

// Deconvolution: 0 the Wiener operators, 1 by a known wavelet, 2 by an
// unknown one.
template <int Which>
void Deconvolve(View& view) {
  // The object lives for this one command, so nothing is carried in it from one deconvolution to
  // the next. Which is fixed at compile time, giving each menu row its own plain function.
  CDeconvolution deconvolution;
  const int changed = Which == 0   ? deconvolution.ComputeWienerOperators(&view, g_TraceStore.ppData, g_TraceStore.pHeaders)
                      : Which == 1 ? deconvolution.KnownWavelet(&view, g_TraceStore.ppData, g_TraceStore.pHeaders)
                                   : deconvolution.UnknownWavelet(&view, g_TraceStore.ppData, g_TraceStore.pHeaders);
  // The view is redrawn for a result of exactly 1. Any other result leaves the picture as it is.
  if (changed == 1) view.Invalidate();
}

// Each row holds a command id, its handler and, where present, the function that sets the menu
// item's state. The two batch rows have no such function, so no condition is set for them here.
// Where one view method serves two rows, the number passed tells them apart, as 0 and 1 do for
// OnMedianTrajectories.
const platform::CommandRow<View> kCommands[] = {
    {ID_MEDIAN_ENHANCE_VERTICAL, [](View& v) { v.OnMedianTrajectories(0); }, Waveforms},
    {ID_MEDIAN_SUBTRACT_VERTICAL, [](View& v) { v.OnMedianTrajectories(1); }, Waveforms},
    {ID_VELOCITY_FILTER_MEDIAN, [](View& v) { v.OnMedianVelocityFilter(); }, Waveforms},
    {ID_MEDIAN_SUBTRACT_FIRST_ARRIVAL, [](View& v) { v.OnSubtractFirstArrivalTime(); }, Waveforms},
    {ID_MEDIAN_ADD_FIRST_ARRIVAL, [](View& v) { v.OnAddFirstArrivalTime(); }, Waveforms},

    {ID_DETECT_EVENTS, [](View& v) { v.OnDetectEvents(); },
     [](View&, CCmdUI& ui) { ui.Enable(HaveTraces() && parameter.i_data_kind <= kDataWaveform); }},
    {ID_SHOW_DETECTED_EVENTS, [](View& v) { v.OnShowDetectedEvents(); }, [](View& v, CCmdUI& ui) {
       // The item depends on the detection object and not on the traces: until that object exists
       // there is nothing to show or hide.
       ui.Enable(v.m_pEventDetection != nullptr);
       ui.SetCheck(v.m_bShowEvents == 1 ? 1 : 0);
     }},
    {ID_CALCULATE_Q, [](View& v) { v.OnCalculateQ(); }, Traces},

    {ID_NOTCH_FILTER, NotchFilterFft, Waveforms},
    {ID_NOTCH_FILTER_LSM, NotchFilterLsm, Waveforms},
    {ID_CUT_DOMINANT_FREQUENCY, CutDominantFrequency, Waveforms},

    {ID_RESAMPLE_SPLINE, [](View& v) { v.OnResampleSpline(); }, Waveforms},
    {ID_TIME_INTERPOLATION, [](View& v) { v.OnTimeInterpolation(0); }, Waveforms},
    {ID_TIME_INTERPOLATION_UNALIASED, [](View& v) { v.OnTimeInterpolation(1); }, Waveforms},
    {ID_NMO_CORRECTION, [](View& v) { v.OnNmoCorrection(); }, Waveforms},
    {ID_ZERO_OFFSET_TRANSFORM, [](View& v) { v.OnZeroOffsetTransform(); }, Traces},

    {ID_QEL_AGC, QelAgc, Waveforms},
    {ID_INSTANTANEOUS_AGC, InstantaneousAgc, Waveforms},
    {ID_BATCH_BPF_COSINE_TAPER, [](View& v) { BatchProcessing(v, 0); }},
    {ID_BATCH_AGC_INSTANTANEOUS, [](View& v) { BatchProcessing(v, 1); }},

    {ID_WIENER_OPERATORS, Deconvolve<0>, Waveforms},
    {ID_DECONVOLUTION_KNOWN_WAVELET, Deconvolve<1>, Waveforms},
    {ID_DECONVOLUTION_UNKNOWN_WAVELET, Deconvolve<2>, Waveforms},

    {ID_SORT_BY_DISTANCE, [](View& v) { v.OnSortByDistance(); }, Traces},
    {ID_CONNECT_TRACES, [](View& v) { v.OnConnectTraces(); }, Traces},
    {ID_SUBTRACT_REPEATS, [](View& v) { v.OnSubtractRepeats(); }, Traces},
    {ID_SHOW_RMSE, [](View& v) { v.OnShowRmse(); }, [](View& v, CCmdUI& ui) {
       // Needs at least two components: a range of 1 to 3 enables the item, a range of 1 to 1 does
       // not.
       ui.Enable(HaveTraces() && v.m_nMaxComponent > v.m_nMinComponent);
     }},
    {ID_SUBTRACT_SELECTED_TRACE, [](View& v) { v.OnSubtractSelectedTrace(); },
     [](View&, CCmdUI& ui) { ui.Enable(parameter.i_number_of_traces > 1 && parameter.AnySelected() == 1); }},
};

}  // namespace view_time_processing_detail

void CMarlock95View::RegisterTimeProcessingCommands() {
  // The table is bound to this view object, which the handlers then receive as their argument.
  platform::AddCommands<CMarlock95View>(m_commands, *this, view_time_processing_detail::kCommands);
}
