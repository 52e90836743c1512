// The view's signal-processing commands: registration and update rules.
#include "app/view.h"
#include "display/display_hooks.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "display/display_state.h"
#include "core/commands/command_transaction.h"
#include "core/commands/marlock95_functions.h"
#include "processing/filters/bandpass_settings.h"
#include "processing/filters/filter_test.h"
#include "processing/spectral/spectral_bookkeeping.h"
#include "app/view_state.h"
#include "platform/ui.h"
#include "processing/filters/interactive_bpf.h"
#include "processing/processing_command_ids.h"
#include "platform/command_rows.h"

using platform::CCmdUI;

namespace view_processing_commands_detail {

using View = CMarlock95View;
using Row = platform::CommandRow<View>;

// The common test behind the Loaded rule, also used inside handlers and other rules, so that they
// agree on what counts as a loaded record.
bool TracesLoaded() { return parameter.i_number_of_traces > 0 && g_TraceStore.pHeaders != nullptr; }

// Runs a body of the command-body helper and repaints when it returns 1.
template <typename Body>
void RunBody(View* view, Body body) {
  // A new helper for each command, so nothing it holds carries over to the next one.
  CMarlock95Functions functions(view);
  // Only exactly 1 repaints; a body that changes the traces but returns another value would leave
  // the old picture on screen.
  if (body(functions) == 1) view->Invalidate();
}

// A command whose handler is one body of the command-body helper.
template <int (CMarlock95Functions::*Body)()>
void Run(View& view) {
  // Body is a template argument, so the lambda needs no capture and Run<...> is a plain function
  // that fits a table row. Bodies that take an argument, such as SpectrumDft and DivideSpectra, go
  // through RunBody with a lambda supplying it.
  RunBody(&view, [](CMarlock95Functions& f) { return (f.*Body)(); });
}

void Loaded(View&, CCmdUI& ui) { ui.Enable(TracesLoaded()); }
// Tests the domain only, not whether traces are loaded; the filter test row therefore has its own
// rule that asks for both.
void TimeDomain(View&, CCmdUI& ui) { ui.Enable(parameter.i_data_domain == kDomainTime); }
// This rule and the next compare by order, so they depend on the numeric order of the domain
// constants. Inserting or renumbering a domain changes which commands are enabled.
void FrequencyDomain(View&, CCmdUI& ui) { ui.Enable(parameter.i_data_domain > kDomainTime); }
void SpectralDomain(View&, CCmdUI& ui) { ui.Enable(parameter.i_data_domain > kDomainFrequency); }

// The domain a frequency-domain record shows its real or imaginary part in.
void ShowPart(View& view, int domain) {
  // Domains below kDomainFk are refused with a message and stay unchanged.
  if (parameter.i_data_domain < kDomainFk) {
    platform::AfxMessageBox("周波数領域の波形ではありません");
    return;
  }
  // Only the domain value changes here, no sample is touched. kDomainFk selects the real part and
  // kDomainImaginary the imaginary part, and each menu entry is enabled only while the other part
  // is shown.
  parameter.i_data_domain = domain;
  view.Invalidate();
}

// The records whose time-domain original the undo snapshot keeps.
bool ShowsTimeDomainSpectra() {
  // Both the domain and the kind must fit. The handler and the update rule of ID_SHOW_TIME_DOMAIN
  // share this test, so a change here moves both together.
  const int kind = parameter.i_data_kind;
  return parameter.i_data_domain == kDomainFrequency &&
         (kind == kDataCoherence || kind == kDataSpectrum || kind <= kDataWaveform);
}

// Each row joins a command ID, its handler and, where given, an update rule. A rule only sets the
// state of the entry, so several handlers test their own conditions again before they change the
// record.
const Row kCommands[] = {
    // Option > Under construction: "test" draws the view again, "test999" is
    // an entry that does nothing.
    {ID_UNDER_CONSTRUCTION_TEST, [](View& v) { v.Invalidate(); }},
    {ID_UNDER_CONSTRUCTION_TEST999, [](View&) {}, [](View&, CCmdUI& ui) { ui.Enable(true); }},

    // Command-body switches.
    {ID_SELECTED_TRACE_ONLY, [](View& v) { v.m_iSelectedTraceOnly = -v.m_iSelectedTraceOnly; },
     [](View& v, CCmdUI& ui) { ui.SetCheck(v.m_iSelectedTraceOnly == 1 ? 1 : 0); }},

    // Amplitude corrections and truncation.
    {ID_AMPLITUDE_DEFAULT, [](View& v) { v.OnAmplitudeDefault(); }},
    {ID_AMPLITUDE_MEMORY_PRESENT, [](View& v) { v.OnAmplitudeMemoryPresent(); }, Loaded},
    {ID_AMPLITUDE_NORMALIZE_EACH, [](View& v) {
       v.NormalizeEachTrace();
       v.Invalidate();
     }, Loaded},
    {ID_AMPLITUDE_MAXIMUM_TO_ONE, [](View& v) {
       // A record whose maximum is zero is left alone, since no factor can bring a zero peak to
       // one.
       if (TracesLoaded() && parameter.f_max_amplitude > 0.0f) {
         CCommandTransaction transaction;
         // The transaction begins before the amplitudes change, and its object goes out of scope
         // with this block, ahead of the repaint.
         transaction.Begin();
         v.SetMaximumAmplitudeToOne();
       }
       // Stands outside the test, so the view is redrawn even when nothing was scaled.
       v.Invalidate();
     }, Loaded},
    {ID_AMPLITUDE_MULTIPLY_CONSTANT, [](View& v) { v.OnAmplitudeMultiplyConstant(); }, Loaded},
    {ID_AMPLITUDE_OPEN_CORRECTION, [](View& v) { v.OnAmplitudeOpenCorrectionFile(); }},
    {ID_AMPLITUDE_SAVE_CORRECTION, [](View& v) { v.OnAmplitudeSaveCorrectionFile(); }},
    {ID_TRUNCATE_SPIKE_NOISE, [](View& v) { v.OnTruncateTraces(1); }, Loaded},
    {ID_TRUNCATE_SMALL_VALUES, [](View& v) { v.OnTruncateTraces(0); }, Loaded},

    // Band-pass commands.
    {ID_BPF, [](View& v) { v.RunBandPass(0, 0, &g_BandPassSettings.fLowCut, &g_BandPassSettings.fHighCut); }},
    {ID_BPF_COSINE_TAPER,
     [](View& v) { v.RunBandPass(1, 0, &g_BandPassSettings.fLowCut, &g_BandPassSettings.fHighCut); }, Loaded},
    {ID_BPF_PRECISE, [](View& v) { v.OnBandPassPrecise(); }},
    {ID_BPF_DFT, [](View& v) { v.OnBandPassDft(); }},
    {ID_BPF_OLD_FFT, [](View& v) { v.OnBandPassOldFft(); }, TimeDomain},
    {ID_BPF_SPECTRUM, [](View& v) { v.OnBandPassSpectrum(); }, SpectralDomain},

    // Filter test and stepped band-pass.
    {ID_FILTER_TEST, [](View& v) { v.OnFilterTest(); },
     [](View&, CCmdUI& ui) { ui.Enable(TracesLoaded() && parameter.i_data_domain == kDomainTime); }},
    {ID_FILTER_UP, [](View& v) { v.OnFilterStep(1); }, Loaded},
    {ID_FILTER_DOWN, [](View& v) { v.OnFilterStep(0); }, Loaded},
    {ID_FILTER_OFF, [](View& v) { v.OnFilterOff(); }, [](View&, CCmdUI& ui) {
       // Both calls read the same state, so the entry is checked exactly while it can be chosen,
       // and choosing it turns the filter off.
       ui.Enable(g_interactiveBpf.IsActive() != 0);
       ui.SetCheck(g_interactiveBpf.IsActive() ? 1 : 0);
     }},

    // Fourier analysis.
    {ID_FFT, Run<&CMarlock95Functions::FourierTransformFft>, TimeDomain},
    {ID_INVERSE_FFT, Run<&CMarlock95Functions::InverseFourierTransformFft>, [](View&, CCmdUI& ui) {
       // bTransformedByDft divides the two inverse commands: this one takes records that did not
       // come from the DFT, ID_INVERSE_DFT those that did. At most one of them is enabled, so a
       // record goes back by the method that made it.
       ui.Enable(parameter.i_data_domain >= kDomainFk && !g_TraceStore.bTransformedByDft);
     }},
    {ID_DFT, Run<&CMarlock95Functions::FourierTransformDft>, TimeDomain},
    {ID_INVERSE_DFT, Run<&CMarlock95Functions::InverseFourierTransformDft>, [](View&, CCmdUI& ui) {
       ui.Enable(parameter.i_data_domain >= kDomainFk && g_TraceStore.bTransformedByDft);
     }},
    {ID_SHOW_REAL_PART, [](View& v) { ShowPart(v, kDomainFk); },
     [](View&, CCmdUI& ui) { ui.Enable(parameter.i_data_domain == kDomainImaginary); }},
    {ID_SHOW_IMAGINARY_PART, [](View& v) { ShowPart(v, kDomainImaginary); },
     [](View&, CCmdUI& ui) { ui.Enable(parameter.i_data_domain == kDomainFk); }},
    {ID_SPECTRUM_DFT, [](View& v) { RunBody(&v, [](CMarlock95Functions& f) { return f.SpectrumDft(0); }); }},
    {ID_SPECTRUM_DFT_DB, [](View& v) { RunBody(&v, [](CMarlock95Functions& f) { return f.SpectrumDft(1); }); }},
    {ID_PHASE_SPECTRUM, Run<&CMarlock95Functions::PhaseSpectrumFft>},
    {ID_SHADE_SPECTRUM, [](View& v) {
       // The switch holds 1 or -1 and flips by sign. It must not be set to 0, which would never
       // flip, and must be compared with 1, because -1 also counts as true.
       g_bFillSpectra = -g_bFillSpectra;
       v.Invalidate();
     }, [](View&, CCmdUI& ui) { ui.SetCheck(g_bFillSpectra == 1 ? 1 : 0); }},
    {ID_SHOW_TIME_DOMAIN, [](View& v) {
       if (!ShowsTimeDomainSpectra()) return;
       // The filter is reset before the snapshot returns, so whatever the reset does to the
       // record, the restored traces are what remains.
       g_interactiveBpf.Reset();
       v.RestoreUndoSnapshot();
       v.Invalidate();
     }, [](View&, CCmdUI& ui) {
       // Also asks for at least one undo snapshot, as the time-domain traces come from there and
       // not from an inverse transform.
       ui.Enable(TracesLoaded() && ShowsTimeDomainSpectra() && g_TraceStore.nUndoSnapshots > 0);
     }},
    {ID_CONSIDER_FREQUENCY_DOMAIN, [](View& v) {
       if (parameter.i_data_domain != kDomainTime) return;
       // Relabels the record without a transform: the samples keep their values and are only
       // treated as a spectrum from here on.
       parameter.i_data_domain = kDomainFrequency;
       parameter.i_display_variant = 0;
       v.Invalidate();
     }, TimeDomain},
    {ID_CONSIDER_TIME_DOMAIN, [](View& v) {
       // The way back from the relabelling above, again without a transform. A record in any
       // domain other than kDomainFrequency is left as it is.
       if (parameter.i_data_domain != kDomainFrequency) return;
       parameter.i_data_domain = kDomainTime;
       v.Invalidate();
     }, [](View&, CCmdUI& ui) { ui.Enable(parameter.i_data_domain == kDomainFrequency); }},
    {ID_CONSIDER_PHASE_VELOCITY, [](View& v) {
       // A record already of this kind keeps its present display settings, because the assignments
       // below would overwrite the variant and the normalization.
       if (parameter.i_data_kind == kDataPhaseVelocity) return;
       parameter.i_data_kind = kDataPhaseVelocity;
       // Kind, domain, variant and normalization change together before the repaint, while the
       // samples stay as they are. Afterwards the update rule disables the entry, since the kind
       // now matches.
       parameter.i_data_domain = kDomainFrequency;
       parameter.i_display_variant = 2;
       parameter.i_normalize = 1;
       v.Invalidate();
     }, [](View&, CCmdUI& ui) { ui.Enable(parameter.i_data_kind != kDataPhaseVelocity); }},
    {ID_EXTRACT_SINGLE_FREQUENCY, Run<&CMarlock95Functions::ExtractSingleFrequency>, Loaded},
    {ID_SPECTRUM_TIME_SHIFT, [](View& v) { v.OnSpectrumTimeShift(); }, SpectralDomain},
    {ID_SHOW_AMPLITUDE_SPECTRUM, [](View& v) { v.OnShowAmplitudeSpectrum(); }},
    {ID_SHOW_AMPLITUDE_SPECTRA_3C, [](View& v) { v.OnShowAmplitudeSpectra3C(); }},

    // Spectral smoothing, division, power spectrum, integration, log window, WFFT.
    {ID_PARZEN_WINDOW, Run<&CMarlock95Functions::SmoothSpectraParzen>, FrequencyDomain},
    {ID_SPECTRAL_DIVISION, [](View& v) { RunBody(&v, [](CMarlock95Functions& f) { return f.DivideSpectra(0); }); },
     FrequencyDomain},
    {ID_SPECTRAL_DIVISION_SELECTED,
     [](View& v) { RunBody(&v, [](CMarlock95Functions& f) { return f.DivideSpectra(1); }); }, FrequencyDomain},
    {ID_LOG_WINDOW, Run<&CMarlock95Functions::SmoothSpectraLogWindow>, FrequencyDomain},
    {ID_POWER_SPECTRUM, Run<&CMarlock95Functions::PowerSpectrum>},
    {ID_INTEGRATION, Run<&CMarlock95Functions::Integration>},
    {ID_WFFT, Run<&CMarlock95Functions::WindowedFft>},
};

}  // namespace view_processing_commands_detail

// Adds this table first, then calls the registrations of the other processing groups, so one call
// to this method sets up all of them for the view.
void CMarlock95View::RegisterProcessingCommands() {
  platform::AddCommands<CMarlock95View>(m_commands, *this, view_processing_commands_detail::kCommands);
  // The hooks are global and their lambdas capture nothing, reading only g_interactiveBpf. They
  // therefore hold no pointer to this view, and registering another view just assigns the same
  // functions again.
  g_DisplayHooks.filterTestActive = [] { return g_interactiveBpf.IsActive() != 0; };
  g_DisplayHooks.filterTestStatusText = [] { return g_interactiveBpf.StatusText(); };
  // Time-domain processing (its own file).
  RegisterTimeProcessingCommands();
  // Correlation, convolution, stacking and time-domain operations.
  RegisterCorrelationAndTimeCommands();
  // Transforms and spectral analyses (their own file).
  RegisterTransformCommands();
}
