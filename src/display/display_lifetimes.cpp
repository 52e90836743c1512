// Whose the display's state is (core/state_lifetimes.h).
#include "app/view.h"
#include "core/state_lifetimes.h"
#include "display/display_commands_hooks.h"
#include "display/display_hooks.h"
#include "display/display_state.h"
#include "display/plots/color_scale.h"
#include "display/plots/model_grids.h"
#include "display/plots/model_plot.h"

// Sorts the display's members and globals into three lifetimes, so a new display variable needs an
// entry in one of these lists. The list form takes names only; the form used for the axis start
// and the tick count also takes the variable and a value. The names are plain strings that the
// compiler can't check against the declarations, so a renamed variable must be renamed here by
// hand too. The choice between session and preference is made per variable: g_nDisplayMode goes
// with the session, while the custom gain and its switch are kept as preferences.
void CMarlock95View::DeclareDisplayState(CStateRegistry& r) {
  using L = Lifetime;
  // Kept per trace: columns of the trace store.
  r.Declare(L::kCarried, {"m_pfTraceGain", "m_SecondPicks"});
  // Drawing state each paint makes, and the hooks the view fills.
  r.Declare(L::kSession, {"m_fWavefieldMin",
                          "m_fWavefieldMax",
                          "m_nMinComponent",
                          "m_nMaxComponent",
                          "m_nPlotRight",
                          "m_nPlotBottom",
                          "m_nPlotHeight",
                          "m_timeGridLines",
                          "m_bParticleMotion",
                          "m_bFirstPaintDone",
                          "m_TextFont",
                          "m_bGpsMapRectGiven",
                          "m_fSamePositionTolerance",
                          "m_densityImage",
                          "m_iReadOutRecord",
                          "m_iMadeRecordFit",
                          "m_iDrawnKind",
                          "m_iDrawnDomain",
                          "g_DisplayCommandHooks",
                          "g_DisplayHooks",
                          "g_ModelGrids",
                          "g_bExporting",
                          "g_bReverseExportText",
                          "g_nContourSource",
                          "g_nDisplayMode"});
  // What the last paint laid the axes out with: a run starts without it.
  r.Declare(L::kSession, "g_fDistanceAxisStart", g_fDistanceAxisStart, 0.0f);
  // The name and the variable are separate arguments and must be kept in step. The value 0 equals
  // the initialiser in display_state.cpp, as 0.0f does for the axis start; change both places
  // together.
  r.Declare(L::kSession, "g_nTimeTicks", g_nTimeTicks, 0);
  // The user's display choices.
  r.Declare(L::kPreference, {"m_bOverlayUndo1",      "m_bOverlayUndo2a",
                             "m_bOverlayUndo2b",     "m_bShowPicks",
                             "m_bShowEvents",        "m_bStationLabels",
                             "m_bAlignByStartTime",  "m_bUseSecondTitle",
                             "m_iWaveformNormalize", "m_pGeometryPlot",
                             "g_bCustomGain",        "g_fCustomGain",
                             "g_bDistanceDecimals",  "g_bTimeDecimals",
                             "g_bFillSpectra",       "g_bInverseTimeLabels",
                             "g_fLevelMin",          "g_fLevelMax",
                             "g_fModelAmplitude",    "g_fModelDepthStart",
                             "g_fModelDepthEnd",     "g_fVerticalExaggeration",
                             "g_iShowCurves"});
}
