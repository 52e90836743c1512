// Registration of the transform commands: F-K and tau-p transforms and
// velocity filters, trace interpolation, spectral analyses and
// frequency-domain commands.
#include "app/view.h"
#include "core/trace_params.h"
#include "core/store/store_work.h"
#include "core/store/trace_store.h"
#include "core/group/file_group.h"
#include "platform/ui.h"
#include "processing/processing_command_ids.h"
#include "processing/transforms/fk_domain.h"
#include "processing/transforms/fk_domain_rows.h"
#include "processing/transforms/fk_transform.h"
#include "processing/transforms/taup_commands.h"
#include "platform/command_rows.h"

using platform::CCmdUI;

namespace view_transform_commands_detail {

using View = CMarlock95View;

void TimeDomain(View&, CCmdUI& ui) { ui.Enable(parameter.i_data_domain == kDomainTime); }
void Octave(View&, CCmdUI& ui) {
  ui.Enable(!(parameter.i_number_of_traces <= 0 && parameter.i_data_kind != kDataWaveform));
}

const platform::CommandRow<View> kCommands[] = {
    // F-K transform and velocity filter.
    {ID_TRANSFORM_TO_FK, [](View& v) { v.OnTransformToFkDomain(); }, TimeDomain},
    {ID_INVERSE_FROM_FK, [](View& v) { v.OnInverseFromFkDomain(); },
     [](View&, CCmdUI& ui) { ui.Enable(FkDomainInMemory()); }},
    {ID_FK_SPECTRUM, [](View& v) { v.OnFkSpectrum(); }, TimeDomain},
    {ID_VELOCITY_FILTER_FK, [](View& v) { v.OnFkVelocityFilter(); }, TimeDomain},
    {ID_VELOCITY_FILTER_FK_FILE_LIST, [](View& v) { v.OnFkVelocityFilterFileList(); }, [](View&, CCmdUI& ui) {
       ui.Enable(g_FileGroup.nFiles > 0 && g_FileGroup.bTracesLoaded == 0 && g_FileGroup.processing_mode == kGeneralProcessing);
     }},
    {ID_VELOCITY_FILTER_SPATIAL, [](View&) { platform::AfxMessageBox("No service !"); }},
    {ID_TWO_DIMENSIONAL_DFT, [](View& v) { v.OnTwoDimensionalDft(); }, TimeDomain},

    // Tau-p transform and velocity filter.
    {ID_TAUP_TRANSFORM, TaupTransform, TimeDomain},
    {ID_VELOCITY_FILTER_TAUP, TaupVelocityFilter, TimeDomain},

    // Trace interpolation.
    {ID_TRACE_INTERPOLATION_FK, [](View& v) { v.OnTraceInterpolationFk(); }},
    {ID_TRACE_INTERPOLATION_FK_UNALIASED, [](View& v) { v.OnTraceInterpolationFkUnaliased(); }},
    {ID_TRACE_INTERPOLATION_FX_UNALIASED, [](View& v) { v.OnTraceInterpolationFxUnaliased(); }},

    // Spectral analyses and frequency-domain commands.
    {ID_OCTAVE_ANALYSIS, [](View& v) { v.OnOctaveAnalysis(); }, Octave},
    {ID_THIRD_OCTAVE_ANALYSIS, [](View& v) { v.OnThirdOctaveAnalysis(); }, Octave},
    {ID_FOURIER_DECOMPOSITION, [](View& v) { v.OnFourierDecomposition(); },
     [](View&, CCmdUI& ui) { ui.Enable(parameter.i_number_of_traces > 0); }},
    {ID_COHERENCE, [](View& v) { v.OnCoherence(); }, [](View&, CCmdUI& ui) { ui.Enable(parameter.AnySelected() == 1); }},
    {ID_OLD_FFT_POWER_SPECTRUM, [](View& v) { v.OnOldFftPowerSpectrum(); }},
    {ID_SPECTRUM_DIFFERENTIAL, [](View& v) { v.OnSpectrumDifferential(); }},
    {ID_WAVELET_CONVOLUTION, [](View& v) { v.OnWaveletConvolution(); }},
    {ID_REFRACTION_CONVOLUTION, [](View& v) { v.OnRefractionConvolution(0); }},
    {ID_REFRACTION_REVERSED_CONVOLUTION, [](View& v) { v.OnRefractionConvolution(1); }},
};

}  // namespace view_transform_commands_detail

void CMarlock95View::RegisterTransformCommands() {
  platform::AddCommands<CMarlock95View>(m_commands, *this, view_transform_commands_detail::kCommands);
  // After each read the F-K commands are readied for the record: the
  // filter's work arrays (about twice the record) are kept with the store
  // and readied, and the plans of the filter's transforms and of the F-K
  // domain's are made ahead.
  SetStoreWorkSizer([](int traces, int samples) {
    PlanFkDomainRowsAhead(traces, samples);
    return CFkTransform::ReadyFilterForRecord(traces, samples);
  });
}
