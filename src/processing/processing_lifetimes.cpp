// Whose the processing state is (core/state_lifetimes.h).
#include "app/view.h"
#include "core/state_lifetimes.h"
#include "processing/filters/bandpass_settings.h"
#include "processing/filters/bpf.h"
#include "processing/filters/interactive_bpf.h"
#include "processing/filters/notch_commands.h"
#include "processing/gain/agc_commands.h"
#include "processing/spectral/spectral_bookkeeping.h"
#include "processing/stacking/stack.h"
#include "processing/transforms/taup_commands.h"
#include "processing/transforms/taup_settings.h"
#include "processing/wavelets/wavelet.h"

void CMarlock95View::DeclareProcessingState(CStateRegistry& r) {
  using L = Lifetime;
  // The stepped band-pass of the record shown ends with it.
  r.Declare(
      L::kRecord, {"g_interactiveBpf"}, [] { g_interactiveBpf.ResetForNewData(); },
      [] { return g_interactiveBpf.IsActive() == 0; });
  // Kept per trace (columns), and the F-K domain's bookkeeping, which
  // follows the record through Undo and Redo (FkDomainAfterUndoOrRedo).
  r.Declare(L::kCarried, {"m_pfFlattenPosition", "m_pfFlattenPick", "m_pEventDetection", "m_FkDomainStamp",
                          "g_nTracesBeforeFk", "m_fFkReceiverInterval", "m_fFkFirstReceiver"});
  // The filter test's overlay, and the answers of the last dialogs.
  r.Declare(L::kSession, {"m_FilterTest", "g_bpfDialogResult", "g_stackDialogResult"});
  // A loop thread's mark while it readies itself ahead of a command (set and
  // cleared around that work alone).
  r.Declare(L::kSession, {"t_readyingAhead"});
  r.Declare(L::kPreference, {"m_iSelectedTraceOnly",
                             "m_fSpectrumTimeShiftMs",
                             "m_fSingleFrequency",
                             "m_DeconvolutionSettings",
                             "m_MedianSettings",
                             "g_BandPassSettings",
                             "g_TaupSettings",
                             "g_iWavelet",
                             "g_fWaveletFrequency",
                             "g_sourceWaveletFrequency",
                             "g_sourceWaveletType"});
  // The values the command families' dialogs last took, held while the
  // program runs.
  r.Declare(L::kPreference, "g_HumRemoval", g_HumRemoval, CHumRemovalSettings{});
  r.Declare(L::kPreference, "g_Agc", g_Agc, CAgcSettings{});
  r.Declare(L::kPreference, "g_TaupFilter", g_TaupFilter, CTaupFilterSettings{});
}
