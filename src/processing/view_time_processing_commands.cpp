// Registration of the time-domain processing commands: median and notch
// filters, event detection, Q estimation, resampling, NMO, AGC,
// deconvolution and trace combination.
#include "app/view.h"
#include "core/trace_params.h"
#include "core/trace_store.h"
#include "processing/deconvolution/deconvolution.h"
#include "processing/processing_command_ids.h"

using platform::CCmdUI;

namespace view_time_processing_detail {

bool HaveTraces() { return parameter.i_number_of_traces > 0 && g_TraceStore.pHeaders != nullptr; }

}  // namespace view_time_processing_detail

void CMarlock95View::RegisterTimeProcessingCommands() {
  using namespace view_time_processing_detail;
  auto traces = [](CCmdUI& ui) { ui.Enable(HaveTraces()); };
  auto waveforms = [](CCmdUI& ui) { ui.Enable(HaveTraces() && parameter.i_data_domain == kDomainTime); };

  m_commands.On(ID_MEDIAN_ENHANCE_VERTICAL, [this] { OnMedianTrajectories(0); }, waveforms);
  m_commands.On(ID_MEDIAN_SUBTRACT_VERTICAL, [this] { OnMedianTrajectories(1); }, waveforms);
  m_commands.On(ID_VELOCITY_FILTER_MEDIAN, [this] { OnMedianVelocityFilter(); }, waveforms);
  m_commands.On(ID_MEDIAN_SUBTRACT_FIRST_ARRIVAL, [this] { OnSubtractFirstArrivalTime(); }, waveforms);
  m_commands.On(ID_MEDIAN_ADD_FIRST_ARRIVAL, [this] { OnAddFirstArrivalTime(); }, waveforms);

  m_commands.On(ID_DETECT_EVENTS, [this] { OnDetectEvents(); },
                [](CCmdUI& ui) { ui.Enable(HaveTraces() && parameter.i_data_kind <= kDataWaveform); });
  m_commands.On(ID_SHOW_DETECTED_EVENTS, [this] { OnShowDetectedEvents(); }, [this](CCmdUI& ui) {
    ui.Enable(m_pEventDetection != nullptr);
    ui.SetCheck(m_bShowEvents == 1 ? 1 : 0);
  });
  m_commands.On(ID_CALCULATE_Q, [this] { OnCalculateQ(); }, traces);

  m_commands.On(ID_NOTCH_FILTER, [this] { OnNotchFilterFft(); }, waveforms);
  m_commands.On(ID_NOTCH_FILTER_LSM, [this] { OnNotchFilterLsm(); }, waveforms);
  m_commands.On(ID_CUT_DOMINANT_FREQUENCY, [this] { OnCutDominantFrequency(); }, waveforms);

  m_commands.On(ID_RESAMPLE_SPLINE, [this] { OnResampleSpline(); }, waveforms);
  m_commands.On(ID_TIME_INTERPOLATION, [this] { OnTimeInterpolation(0); }, waveforms);
  m_commands.On(ID_TIME_INTERPOLATION_UNALIASED, [this] { OnTimeInterpolation(1); }, waveforms);
  m_commands.On(ID_NMO_CORRECTION, [this] { OnNmoCorrection(); }, waveforms);
  m_commands.On(ID_ZERO_OFFSET_TRANSFORM, [this] { OnZeroOffsetTransform(); }, traces);

  m_commands.On(ID_QEL_AGC, [this] { OnQelAgc(); }, waveforms);
  m_commands.On(ID_INSTANTANEOUS_AGC, [this] { OnInstantaneousAgc(); }, waveforms);
  m_commands.On(ID_BATCH_BPF_COSINE_TAPER, [this] { OnBatchProcessing(0); });
  m_commands.On(ID_BATCH_AGC_INSTANTANEOUS, [this] { OnBatchProcessing(1); });

  auto deconvolve = [this](int which) {
    CDeconvolution deconvolution;
    const int changed = which == 0   ? deconvolution.ComputeWienerOperators(this, g_TraceStore.ppData, g_TraceStore.pHeaders)
                        : which == 1 ? deconvolution.KnownWavelet(this, g_TraceStore.ppData, g_TraceStore.pHeaders)
                                     : deconvolution.UnknownWavelet(this, g_TraceStore.ppData, g_TraceStore.pHeaders);
    if (changed == 1) Invalidate();
  };
  m_commands.On(ID_WIENER_OPERATORS, [deconvolve] { deconvolve(0); }, waveforms);
  m_commands.On(ID_DECONVOLUTION_KNOWN_WAVELET, [deconvolve] { deconvolve(1); }, waveforms);
  m_commands.On(ID_DECONVOLUTION_UNKNOWN_WAVELET, [deconvolve] { deconvolve(2); }, waveforms);

  m_commands.On(ID_SORT_BY_DISTANCE, [this] { OnSortByDistance(); }, traces);
  m_commands.On(ID_CONNECT_TRACES, [this] { OnConnectTraces(); }, traces);
  m_commands.On(ID_SUBTRACT_REPEATS, [this] { OnSubtractRepeats(); }, traces);
  m_commands.On(ID_SHOW_RMSE, [this] { OnShowRmse(); }, [this](CCmdUI& ui) {
    ui.Enable(HaveTraces() && m_nMaxComponent > m_nMinComponent);
  });
  m_commands.On(ID_SUBTRACT_SELECTED_TRACE, [this] { OnSubtractSelectedTrace(); },
                [](CCmdUI& ui) { ui.Enable(parameter.i_number_of_traces > 1 && parameter.AnySelected() == 1); });
}
