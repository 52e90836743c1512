// The view's paint handler and the display dispatcher: everything in the
// main window is drawn anew on every paint from the trace store, the
// per-trace parameters and the display state.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/globals.h"
#include "app/main_frame.h"
#include "app/time_window.h"
#include "app/view.h"
#include "app/view_state.h"
#include "core/status_text.h"
#include "core/store/trace_store.h"
#include "display/display_gain.h"
#include "display/display_hooks.h"
#include "display/display_state.h"
#include "display/axes/plot_font.h"
#include "platform/drawing/canvas.h"

using namespace platform;

namespace paint_detail {

// How far the view scrolls: as far as the picture of the display reaches,
// the plot and its margins, as the exported image holds them. The
// acquisition screen is laid out within the view: margins past the view's
// edge are no reason to scroll there (the bars would take the rows its
// prompt line was placed in); a plot enlarged past it still scrolls.
Size ScrollExtent(const CMarlock95View& view, const ViewHost& host) {
  Size extent = view.ExportExtent();
  int right = 0, bottom = 0;
  if (!g_bAcquisitionMode || !g_DisplayHooks.acquisitionRecordRoom ||
      !g_DisplayHooks.acquisitionRecordRoom(&right, &bottom))
    return extent;
  const Rect client = host.GetClientRect();
  const int width = DeviceToLogical(client.Width(), std::max(1, host.LogPixelsX()));
  const int height = DeviceToLogical(client.Height(), std::max(1, host.LogPixelsY()));
  if (view.m_nPlotRight <= width) extent.cx = std::min(extent.cx, width);
  if (view.m_nPlotBottom <= height) extent.cy = std::min(extent.cy, height);
  return extent;
}

}  // namespace paint_detail

void CMarlock95View::OnDraw(Canvas& canvas) {
  // The acquisition texts go into a client canvas of the view, the display
  // into the paint canvas.
  std::unique_ptr<Canvas> client;
  auto clientCanvas = [&]() -> Canvas& {
    if (!client && m_pViewHost) client = m_pViewHost->GetClientCanvas();
    return client ? *client : canvas;
  };

  bool skipAcquisitionStart = false;
  if (g_bOpenFileListAtStart && g_DisplayHooks.openFileListOnFirstPaint) {
    if (g_DisplayHooks.openFileListOnFirstPaint(*this) == 0) {
      g_bAcquisitionMode = 0;
      skipAcquisitionStart = true;
    }
    g_bOpenFileListAtStart = 0;
  }
  if (!skipAcquisitionStart && ((g_bAcquisitionMode && g_bNetworkedRecorder) || g_bRK9000MenuMode) &&
      g_DisplayHooks.initAcquisitionOnFirstPaint)
    g_DisplayHooks.initAcquisitionOnFirstPaint(*this, clientCanvas());

  if (g_DisplayHooks.acquisitionMonitoring && g_DisplayHooks.acquisitionMonitoring()) {
    if (g_DisplayHooks.drawAcquisitionScreen) g_DisplayHooks.drawAcquisitionScreen(*this, canvas);
  } else {
    DrawCurrentDisplay(canvas);
    if (m_pViewHost && m_bPrinting == 0) m_pViewHost->SetScrollSizes(paint_detail::ScrollExtent(*this, *m_pViewHost));
  }

  if (g_bAcquisitionMode) {
    const bool measurementLibrary = g_DisplayHooks.usesMeasurementLibrary && g_DisplayHooks.usesMeasurementLibrary();
    if (!measurementLibrary && g_DisplayHooks.drawLineIdTexts)
      g_DisplayHooks.drawLineIdTexts(*this, clientCanvas(), std::max(m_nPlotRight - 700, 1250), kStatusTextOrigin.y);
    if (m_bFirstPaintDone == 0 && g_DisplayHooks.startGpsStatusTimer) g_DisplayHooks.startGpsStatusTimer(*this);
    if (g_DisplayHooks.drawAcquisitionPrompt) g_DisplayHooks.drawAcquisitionPrompt(*this, clientCanvas());
  }
  if (g_bNetworkedRecorder && g_DisplayHooks.acquisitionControllerNotReady &&
      g_DisplayHooks.acquisitionControllerNotReady() && g_DisplayHooks.drawControllerWaitingText)
    g_DisplayHooks.drawControllerWaitingText(*this, clientCanvas());

  // The title pane follows the data: empty for data that no file holds.
  if (!g_bAcquisitionMode && m_pFrame && m_pFrame->Host()) {
    m_pFrame->Host()->SetStatusPaneWidth(5, kTitlePaneWidth);
    m_pFrame->Host()->SetStatusText(5, parameter.cs_data_title);
  }
  m_bFirstPaintDone = 1;
}

// The closest rows (pixels apart) whose wiggles a screen still shows apart.
constexpr float kLeastWigglePitch = 3.0f;

// The colour tables of the colour plots, reversed when the colours are.
static void BuildColourTables() {
  contour.BuildColorTable();
  if (contour.i_reverse == 1) contour.ReverseColorTable();
}

bool CMarlock95View::RowsMergeOnScreen() const {
  const int n = parameter.i_number_of_traces;
  if (n < 2) return false;
  const int dpi = m_pViewHost ? std::max(m_pViewHost->LogPixelsY(), 1) : 96;
  const float span = std::fabs(parameter.f_last_receiver - parameter.f_first_receiver);
  const float pitch = span / static_cast<float>(n - 1) * std::fabs(parameter.plotscale) * static_cast<float>(dpi) / kLogicalUnitsPerInch;
  return pitch < kLeastWigglePitch;
}

void CMarlock95View::DrawCurrentDisplay(Canvas& dc) {
  ResetTextFont();
  UpdateLengthUnit();
  parameter.SelectDisplaySet(parameter.DisplaySetForData());

  const bool loaded = parameter.i_number_of_traces > 0 && g_TraceStore.pHeaders != nullptr;
  int B = 0;
  switch (g_nDisplayMode) {
    case kDisplayTraces: {
      if (parameter.i_data_domain == kDomainTime && parameter.i_number_of_traces >= 2 && g_DisplayHooks.resetQuickMaswKeys)
        g_DisplayHooks.resetQuickMaswKeys();
      contour.i_reverse = bColoring == 1 ? 1 : -1;
      if (parameter.i_data_kind == kDataPhaseVelocity) parameter.i_data_domain = kDomainFrequency;
      g_fTriggerOffset = ITriggerPlot == 1 && loaded ? g_TraceStore.pHeaders[0].f_delay / 1000.0f : 0.0f;
      parameter.i_traces_shown = std::min(parameter.i_traces_shown, parameter.i_number_of_traces);
      // Readers and commands that set a new window set its start; the first
      // shown sample and the time the labels count from follow it.
      if (loaded) SyncFirstShownSample();

      bool madeImage = false;
      if (m_iMadeRecordFit != 0 && loaded) {
        const bool newKind = parameter.i_data_kind != m_iDrawnKind || parameter.i_data_domain != m_iDrawnDomain;
        if (m_iMadeRecordFit == 2 || newKind) m_bFitRequest = 1;
        madeImage = newKind && parameter.i_data_domain != kDomainTime && m_iMadeRecordFit != 3;
        m_iMadeRecordFit = 0;
      }
      if (loaded) {
        m_iDrawnKind = parameter.i_data_kind;
        m_iDrawnDomain = parameter.i_data_domain;
      }
      if (parameter.i_plot_direction == kPlotDirectionHorizontal && m_bFitRequest == 1 && loaded) {
        FitInWindow();
        m_bFitRequest = 0;
      }
      // A result made in place of traces (an F-K plane or spectrum, a
      // phase-velocity image) whose rows lie closer on the screen than
      // wiggles can be told apart (they merge into black) opens as a
      // variable-density image.
      if (madeImage && (contour.i_plot_kind == -3 || contour.i_plot_kind == -2) && RowsMergeOnScreen())
        contour.i_plot_kind = -1;
      const bool wiggle = contour.i_plot_kind == -3 || contour.i_plot_kind == -2;
      if (!wiggle) BuildColourTables();
      int X = XORG_0, Y = YORG_0;
      if (parameter.i_plot_direction == kPlotDirectionHorizontal) {
        B = wiggle ? DrawWiggleTraces(dc, XORG_0, YORG_0) : DrawColourTraces(dc, XORG_0, YORG_0);
      } else {
        X = YORG_0;
        Y = XORG_0;
        B = wiggle ? DrawWiggleTracesTransposed(dc, YORG_0, XORG_0) : DrawColourTracesTransposed(dc, YORG_0, XORG_0);
      }

      if (loaded) {
        if ((g_nMouseMode == kMouseFirstArrivalPicking || g_nMouseMode == kMouseAmplitudeReading || g_nMouseMode == kMouseVelocityLine) && m_bShowPicks == 1) {
          if (m_iPickDomain == parameter.i_data_domain) DrawPickOverlay(dc, X, Y);
          else if (parameter.i_data_domain == kDomainFrequency && (m_iPickDomain == kDomainFk || m_iPickDomain == kDomainImaginary))
            DrawPickOverlay(dc, XORG_0, YORG_0);
        }
        DrawTheoreticalTraveltimes(dc, X, Y);
      }
      if (parameter.i_data_kind == kDataPhaseVelocity && parameter.i_plot_direction == kPlotDirectionHorizontal && g_DisplayHooks.drawWavelengthLines)
        g_DisplayHooks.drawWavelengthLines(*this, dc, XORG_0, YORG_0);
      if (g_nMouseMode == kMouseTwoLayerModel && g_DisplayHooks.drawTwoLayerModel) g_DisplayHooks.drawTwoLayerModel(*this, dc, X, Y);
      // The filter test is a tool on the screen: printouts and images leave it out.
      if (g_nMouseMode == kMouseFilterTest && parameter.i_plot_direction == kPlotDirectionHorizontal && g_bOnScreen && g_DisplayHooks.drawFilterTest)
        g_DisplayHooks.drawFilterTest(*this, dc, XORG_0, YORG_0);
      break;
    }
    case kDisplayVelocityModel:
      BuildColourTables();
      B = DrawVelocityModel(dc, 0, YORG_0, 0);
      break;
    case kDisplayGeometry:
    case kDisplayArrayGeometry:
      DrawGeometryDisplay(dc, g_nDisplayMode);
      break;
    case kDisplayGpsMap:
      if (g_DisplayHooks.drawGpsMap) {
        const bool giveRect = g_bExporting == 0 && m_bGpsMapRectGiven == 0;
        g_DisplayHooks.drawGpsMap(*this, dc, giveRect);
        if (giveRect) m_bGpsMapRectGiven = 1;
      }
      DrawSurveyLinePrompt(dc);
      break;
    default:
      break;
  }

  // Data title below the plot.
  if (!parameter.cs_data_title.empty() && loaded && (g_nDisplayMode == kDisplayTraces || g_nDisplayMode == kDisplayVelocityModel)) {
    CPlotFont plotFont;
    Font font;
    plotFont.CreateNormalFont(font, g_iLanguage);
    const Font old = dc.SelectFont(font);
    const int kind = parameter.i_data_kind;
    char line[1024];
    std::string second;
    if (g_iLanguage == 1) {
      if (kind == kDataPhaseVelocity) std::snprintf(line, sizeof line, "分散曲線 : %s", parameter.cs_data_title.c_str());
      else if (kind == kDataCoherence) std::snprintf(line, sizeof line, "コヒーレンス : %s", parameter.cs_data_title.c_str());
      else std::snprintf(line, sizeof line, "%s", (parameter.cs_data_title2.empty() ? parameter.cs_data_title : parameter.cs_data_title2).c_str());
    } else {
      const std::string& title = m_bUseSecondTitle == 1 ? parameter.cs_data_title2 : parameter.cs_data_title;
      if (kind == kDataPhaseVelocity) std::snprintf(line, sizeof line, "Dispersion curve : %s", title.c_str());
      else if (kind == kDataCoherence) std::snprintf(line, sizeof line, "Coherence : %s", title.c_str());
      else {
        std::snprintf(line, sizeof line, "%s", parameter.cs_data_title.c_str());
        second = parameter.cs_data_title2;
      }
    }
    dc.TextOut(XORG_0, -(B + 40), line);
    if (!second.empty()) dc.TextOut(XORG_0, -(B + 100), second);
    dc.SelectFont(old);
  }
}
