// Registration of the transform commands: F-K and tau-p transforms and
// velocity filters, trace interpolation, spectral analyses and
// frequency-domain commands.
#include "app/view.h"
#include "core/trace_params.h"
#include "core/store_work.h"
#include "core/trace_store.h"
#include "core/group/file_group.h"
#include "platform/ui.h"
#include "processing/processing_command_ids.h"
#include "processing/transforms/fk_domain.h"
#include "processing/transforms/fk_domain_rows.h"
#include "processing/transforms/fk_transform.h"

using platform::CCmdUI;

void CMarlock95View::RegisterTransformCommands() {
  auto timeDomain = [](CCmdUI& ui) { ui.Enable(parameter.i_data_domain == kDomainTime); };

  // F-K transform and velocity filter.
  m_commands.On(ID_TRANSFORM_TO_FK, [this] { OnTransformToFkDomain(); }, timeDomain);
  m_commands.On(ID_INVERSE_FROM_FK, [this] { OnInverseFromFkDomain(); },
                [](CCmdUI& ui) { ui.Enable(FkDomainInMemory()); });
  m_commands.On(ID_FK_SPECTRUM, [this] { OnFkSpectrum(); }, timeDomain);
  m_commands.On(ID_VELOCITY_FILTER_FK, [this] { OnFkVelocityFilter(); }, timeDomain);
  // After each read the F-K commands are readied for the record: the
  // filter's work arrays (about twice the record) are kept with the store
  // and readied, and the plans of the filter's transforms and of the F-K
  // domain's are made ahead.
  SetStoreWorkSizer([](int traces, int samples) {
    PlanFkDomainRowsAhead(traces, samples);
    return CFkTransform::ReadyFilterForRecord(traces, samples);
  });
  m_commands.On(ID_VELOCITY_FILTER_FK_FILE_LIST, [this] { OnFkVelocityFilterFileList(); }, [](CCmdUI& ui) {
    ui.Enable(g_FileGroup.nFiles > 0 && g_FileGroup.bTracesLoaded == 0 &&
              g_FileGroup.processing_mode == 0);
  });
  m_commands.On(ID_VELOCITY_FILTER_SPATIAL, [] { platform::AfxMessageBox("No service !"); });
  m_commands.On(ID_TWO_DIMENSIONAL_DFT, [this] { OnTwoDimensionalDft(); }, timeDomain);

  // Tau-p transform and velocity filter.
  m_commands.On(ID_TAUP_TRANSFORM, [this] { OnTaupTransform(); }, timeDomain);
  m_commands.On(ID_VELOCITY_FILTER_TAUP, [this] { OnTaupVelocityFilter(); }, timeDomain);

  // Trace interpolation.
  m_commands.On(ID_TRACE_INTERPOLATION_FK, [this] { OnTraceInterpolationFk(); });
  m_commands.On(ID_TRACE_INTERPOLATION_FK_UNALIASED, [this] { OnTraceInterpolationFkUnaliased(); });
  m_commands.On(ID_TRACE_INTERPOLATION_FX_UNALIASED, [this] { OnTraceInterpolationFxUnaliased(); });

  // Spectral analyses and frequency-domain commands.
  auto octave = [](CCmdUI& ui) {
    ui.Enable(!(parameter.i_number_of_traces <= 0 && parameter.i_data_kind != kDataWaveform));
  };
  m_commands.On(ID_OCTAVE_ANALYSIS, [this] { OnOctaveAnalysis(); }, octave);
  m_commands.On(ID_THIRD_OCTAVE_ANALYSIS, [this] { OnThirdOctaveAnalysis(); }, octave);
  m_commands.On(ID_FOURIER_DECOMPOSITION, [this] { OnFourierDecomposition(); },
                [](CCmdUI& ui) { ui.Enable(parameter.i_number_of_traces > 0); });
  m_commands.On(ID_COHERENCE, [this] { OnCoherence(); }, [](CCmdUI& ui) { ui.Enable(parameter.AnySelected() == 1); });
  m_commands.On(ID_OLD_FFT_POWER_SPECTRUM, [this] { OnOldFftPowerSpectrum(); });
  m_commands.On(ID_SPECTRUM_DIFFERENTIAL, [this] { OnSpectrumDifferential(); });
  m_commands.On(ID_WAVELET_CONVOLUTION, [this] { OnWaveletConvolution(); });
  m_commands.On(ID_REFRACTION_CONVOLUTION, [this] { OnRefractionConvolution(0); });
  m_commands.On(ID_REFRACTION_REVERSED_CONVOLUTION, [this] { OnRefractionConvolution(1); });
}
