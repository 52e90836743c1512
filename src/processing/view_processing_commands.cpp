// The view's signal-processing commands: registration and update rules.
#include "app/view.h"
#include "display/display_hooks.h"
#include "core/trace_params.h"
#include "core/trace_store.h"
#include "display/display_state.h"
#include "core/commands/marlock95_functions.h"
#include "processing/filters/bandpass_settings.h"
#include "processing/filters/filter_test.h"
#include "processing/spectral/spectral_bookkeeping.h"
#include "app/view_state.h"
#include "platform/ui.h"
#include "processing/filters/interactive_bpf.h"
#include "processing/processing_command_ids.h"

using platform::CCmdUI;

namespace view_processing_commands_detail {

bool TracesLoaded() { return parameter.i_number_of_traces > 0 && g_TraceStore.pHeaders != nullptr; }

// Runs a body of the command-body helper and repaints when it returns 1.
template <typename Body>
void RunBody(CMarlock95View* view, Body body) {
  CMarlock95Functions functions(view);
  if (body(functions) == 1) view->Invalidate();
}

}  // namespace view_processing_commands_detail

void CMarlock95View::RegisterProcessingCommands() {
  using namespace view_processing_commands_detail;
  auto loaded = [](CCmdUI& ui) { ui.Enable(TracesLoaded()); };
  auto timeDomain = [](CCmdUI& ui) { ui.Enable(parameter.i_data_domain == kDomainTime); };

  // Option > Under construction: "test" draws the view again, "test999" is
  // an entry that does nothing.
  m_commands.On(ID_UNDER_CONSTRUCTION_TEST, [this] { Invalidate(); });
  m_commands.On(ID_UNDER_CONSTRUCTION_TEST999, [] {}, [](CCmdUI& ui) { ui.Enable(true); });

  // Command-body switches.
  m_commands.On(ID_SELECTED_TRACE_ONLY, [this] { m_iSelectedTraceOnly = -m_iSelectedTraceOnly; },
                [this](CCmdUI& ui) { ui.SetCheck(m_iSelectedTraceOnly == 1 ? 1 : 0); });

  // Amplitude corrections and truncation.
  m_commands.On(ID_AMPLITUDE_DEFAULT, [this] { OnAmplitudeDefault(); });
  m_commands.On(ID_AMPLITUDE_MEMORY_PRESENT, [this] { OnAmplitudeMemoryPresent(); }, loaded);
  m_commands.On(ID_AMPLITUDE_NORMALIZE_EACH, [this] {
    NormalizeEachTrace();
    Invalidate();
  }, loaded);
  m_commands.On(ID_AMPLITUDE_MAXIMUM_TO_ONE, [this] {
    if (TracesLoaded() && parameter.f_max_amplitude > 0.0f) {
      SaveUndoSnapshot();
      SetMaximumAmplitudeToOne();
    }
    Invalidate();
  }, loaded);
  m_commands.On(ID_AMPLITUDE_MULTIPLY_CONSTANT, [this] { OnAmplitudeMultiplyConstant(); }, loaded);
  m_commands.On(ID_AMPLITUDE_OPEN_CORRECTION, [this] { OnAmplitudeOpenCorrectionFile(); });
  m_commands.On(ID_AMPLITUDE_SAVE_CORRECTION, [this] { OnAmplitudeSaveCorrectionFile(); });
  m_commands.On(ID_TRUNCATE_SPIKE_NOISE, [this] { OnTruncateTraces(1); }, loaded);
  m_commands.On(ID_TRUNCATE_SMALL_VALUES, [this] { OnTruncateTraces(0); }, loaded);

  // Band-pass commands.
  m_commands.On(ID_BPF, [this] { RunBandPass(0, 0, &g_BandPassSettings.fLowCut, &g_BandPassSettings.fHighCut); });
  m_commands.On(ID_BPF_COSINE_TAPER,
                [this] { RunBandPass(1, 0, &g_BandPassSettings.fLowCut, &g_BandPassSettings.fHighCut); }, loaded);
  m_commands.On(ID_BPF_PRECISE, [this] { OnBandPassPrecise(); });
  m_commands.On(ID_BPF_DFT, [this] { OnBandPassDft(); });
  m_commands.On(ID_BPF_OLD_FFT, [this] { OnBandPassOldFft(); }, timeDomain);
  m_commands.On(ID_BPF_SPECTRUM, [this] { OnBandPassSpectrum(); },
                [](CCmdUI& ui) { ui.Enable(parameter.i_data_domain > kDomainFrequency); });

  // Filter test and stepped band-pass.
  m_commands.On(ID_FILTER_TEST, [this] { OnFilterTest(); },
                [](CCmdUI& ui) { ui.Enable(TracesLoaded() && parameter.i_data_domain == kDomainTime); });
  m_commands.On(ID_FILTER_UP, [this] { OnFilterStep(1); }, loaded);
  m_commands.On(ID_FILTER_DOWN, [this] { OnFilterStep(0); }, loaded);
  m_commands.On(ID_FILTER_OFF, [this] { OnFilterOff(); }, [](CCmdUI& ui) {
    ui.Enable(g_interactiveBpf.IsActive() != 0);
    ui.SetCheck(g_interactiveBpf.IsActive() ? 1 : 0);
  });
  g_DisplayHooks.filterTestActive = [] { return g_interactiveBpf.IsActive() != 0; };
  g_DisplayHooks.filterTestStatusText = [] { return g_interactiveBpf.StatusText(); };

  // Fourier analysis.
  m_commands.On(ID_FFT, [this] { RunBody(this, [](CMarlock95Functions& f) { return f.FourierTransformFft(); }); },
                timeDomain);
  m_commands.On(ID_INVERSE_FFT,
                [this] { RunBody(this, [](CMarlock95Functions& f) { return f.InverseFourierTransformFft(); }); },
                [](CCmdUI& ui) { ui.Enable(parameter.i_data_domain >= kDomainFk && !g_TraceStore.bTransformedByDft); });
  m_commands.On(ID_DFT, [this] { RunBody(this, [](CMarlock95Functions& f) { return f.FourierTransformDft(); }); },
                timeDomain);
  m_commands.On(ID_INVERSE_DFT,
                [this] { RunBody(this, [](CMarlock95Functions& f) { return f.InverseFourierTransformDft(); }); },
                [](CCmdUI& ui) { ui.Enable(parameter.i_data_domain >= kDomainFk && g_TraceStore.bTransformedByDft); });
  m_commands.On(ID_SHOW_REAL_PART, [this] {
    if (parameter.i_data_domain < kDomainFk) {
      platform::AfxMessageBox("周波数領域の波形ではありません");
      return;
    }
    parameter.i_data_domain = kDomainFk;
    Invalidate();
  }, [](CCmdUI& ui) { ui.Enable(parameter.i_data_domain == kDomainImaginary); });
  m_commands.On(ID_SHOW_IMAGINARY_PART, [this] {
    if (parameter.i_data_domain < kDomainFk) {
      platform::AfxMessageBox("周波数領域の波形ではありません");
      return;
    }
    parameter.i_data_domain = kDomainImaginary;
    Invalidate();
  }, [](CCmdUI& ui) { ui.Enable(parameter.i_data_domain == kDomainFk); });
  m_commands.On(ID_SPECTRUM_DFT, [this] { RunBody(this, [](CMarlock95Functions& f) { return f.SpectrumDft(0); }); });
  m_commands.On(ID_SPECTRUM_DFT_DB,
                [this] { RunBody(this, [](CMarlock95Functions& f) { return f.SpectrumDft(1); }); });
  m_commands.On(ID_PHASE_SPECTRUM,
                [this] { RunBody(this, [](CMarlock95Functions& f) { return f.PhaseSpectrumFft(); }); });
  m_commands.On(ID_SHADE_SPECTRUM, [this] {
    g_bFillSpectra = -g_bFillSpectra;
    Invalidate();
  }, [](CCmdUI& ui) { ui.SetCheck(g_bFillSpectra == 1 ? 1 : 0); });
  m_commands.On(ID_SHOW_TIME_DOMAIN, [this] {
    const int kind = parameter.i_data_kind;
    if (parameter.i_data_domain != kDomainFrequency || !(kind == kDataCoherence || kind == kDataSpectrum || kind <= kDataWaveform)) return;
    g_interactiveBpf.Reset();
    RestoreUndoSnapshot();
    Invalidate();
  }, [](CCmdUI& ui) {
    const int kind = parameter.i_data_kind;
    ui.Enable(TracesLoaded() && parameter.i_data_domain == kDomainFrequency && (kind == kDataCoherence || kind == kDataSpectrum || kind <= kDataWaveform) &&
              g_TraceStore.nUndoSnapshots > 0);
  });
  m_commands.On(ID_CONSIDER_FREQUENCY_DOMAIN, [this] {
    if (parameter.i_data_domain != kDomainTime) return;
    parameter.i_data_domain = kDomainFrequency;
    parameter.i_display_variant = 0;
    Invalidate();
  }, timeDomain);
  m_commands.On(ID_CONSIDER_TIME_DOMAIN, [this] {
    if (parameter.i_data_domain != kDomainFrequency) return;
    parameter.i_data_domain = kDomainTime;
    Invalidate();
  }, [](CCmdUI& ui) { ui.Enable(parameter.i_data_domain == kDomainFrequency); });
  m_commands.On(ID_CONSIDER_PHASE_VELOCITY, [this] {
    if (parameter.i_data_kind == kDataPhaseVelocity) return;
    parameter.i_data_kind = kDataPhaseVelocity;
    parameter.i_data_domain = kDomainFrequency;
    parameter.i_display_variant = 2;
    parameter.i_normalize = 1;
    Invalidate();
  }, [](CCmdUI& ui) { ui.Enable(parameter.i_data_kind != kDataPhaseVelocity); });
  m_commands.On(ID_EXTRACT_SINGLE_FREQUENCY,
                [this] { RunBody(this, [](CMarlock95Functions& f) { return f.ExtractSingleFrequency(); }); }, loaded);
  m_commands.On(ID_SPECTRUM_TIME_SHIFT, [this] { OnSpectrumTimeShift(); },
                [](CCmdUI& ui) { ui.Enable(parameter.i_data_domain > kDomainFrequency); });
  m_commands.On(ID_SHOW_AMPLITUDE_SPECTRUM, [this] { OnShowAmplitudeSpectrum(); });
  m_commands.On(ID_SHOW_AMPLITUDE_SPECTRA_3C, [this] { OnShowAmplitudeSpectra3C(); });

  // Spectral smoothing, division, power spectrum, integration, log window, WFFT.
  auto frequencyDomain = [](CCmdUI& ui) { ui.Enable(parameter.i_data_domain > kDomainTime); };
  m_commands.On(ID_PARZEN_WINDOW,
                [this] { RunBody(this, [](CMarlock95Functions& f) { return f.SmoothSpectraParzen(); }); },
                frequencyDomain);
  m_commands.On(ID_SPECTRAL_DIVISION,
                [this] { RunBody(this, [](CMarlock95Functions& f) { return f.DivideSpectra(0); }); }, frequencyDomain);
  m_commands.On(ID_SPECTRAL_DIVISION_SELECTED,
                [this] { RunBody(this, [](CMarlock95Functions& f) { return f.DivideSpectra(1); }); }, frequencyDomain);
  m_commands.On(ID_LOG_WINDOW,
                [this] { RunBody(this, [](CMarlock95Functions& f) { return f.SmoothSpectraLogWindow(); }); },
                frequencyDomain);
  m_commands.On(ID_POWER_SPECTRUM,
                [this] { RunBody(this, [](CMarlock95Functions& f) { return f.PowerSpectrum(); }); });
  m_commands.On(ID_INTEGRATION, [this] { RunBody(this, [](CMarlock95Functions& f) { return f.Integration(); }); });
  m_commands.On(ID_WFFT, [this] { RunBody(this, [](CMarlock95Functions& f) { return f.WindowedFft(); }); });

  // Time-domain processing (its own file).
  RegisterTimeProcessingCommands();

  // Correlation, convolution, stacking and time-domain operations.
  RegisterCorrelationAndTimeCommands();
  // Transforms and spectral analyses (their own file).
  RegisterTransformCommands();
}
