/*
 * Lets the user try band-pass cuts on one trace before filtering, and steps a filter through the
 * real traces. OnFilterTest stores the spectrum of the first selected trace in the view's test
 * state, switches the mouse mode and installs a paint hook; from then on the paint calls
 * DrawOverlay, which also records where the markers lie. Picking reads those positions, and
 * dragging turns the mouse position into a cut in g_BandPassSettings, refilters the stored
 * spectrum and asks for a repaint. OnFilterStep and OnFilterOff do not use the test state: they
 * change the stored samples through g_interactiveBpf.
 */
#include "processing/filters/filter_test.h"

#include <algorithm>
#include <cmath>

#include "core/arrays.h"
#include "core/globals.h"
#include "app/view.h"
#include "app/view_state.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "display/display_hooks.h"
#include "display/display_state.h"
#include "display/display_gain.h"
#include "display/axes/plot_font.h"
#include "display/plots/plot_geometry.h"
#include "display/plots/trace_curve.h"
#include "display/plots/trace_drawing.h"
#include "core/status_text.h"
#include "platform/drawing/canvas.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "core/commands/marlock95_functions.h"
#include "processing/filters/bandpass_settings.h"
#include "processing/filters/bpf.h"
#include "processing/filters/interactive_bpf.h"
#include "processing/spectral/spectral_bookkeeping.h"
#include "processing/spectral/spectral_toolbox.h"
#include "core/commands/command_transaction.h"

namespace filter_test_detail {

const platform::Color kOverlayColour = platform::Rgb(255, 0, 255);

// marker is the dragged index of the test state; -1 adds no ending.
std::string StatusText(int marker) {
  std::string text = platform::Format("Status : filter test Low cut=%fHz High cut=%fHz", g_BandPassSettings.fLowCut,
                                      g_BandPassSettings.fHighCut);
  if (marker == 0) text += " modify：Low cut frequency";
  if (marker == 1) text += " modify：High cut frequency";
  return text;
}

// The distance coordinate of the tested trace: where the display draws its
// baseline (at y = -baseline).
int TestedTraceBaseline(int trace, int Z) {
  // The header array and the index are used unchecked here; DrawOverlay tests both before it
  // calls.
  const CHeader& h = g_TraceStore.pHeaders[trace];
  return PlotCoordinate((TracePositionMetres(h, parameter.i_data_kind) - g_fDistanceAxisStart) * parameter.plotscale) +
         Z;
}

// The filtered waveform as a wiggle on the tested trace, with the scales,
// gain, clip and shading the display gives that trace, from the first shown
// sample on.
void DrawFilteredWaveform(CMarlock95View& view, platform::Canvas& dc, int T, int baseline) {
  const CFilterTestState& s = *view.m_FilterTest;
  const CHeader& h = g_TraceStore.pHeaders[s.trace];
  const int firstSample = std::max(g_iFirstSample, 0);
  // The shown window may run past the end of the trace: with 1000 samples, a first sample of 900
  // and 512 shown, 100 are drawn. Scrolled beyond the end, the count drops to zero or below and
  // nothing is drawn.
  const int count = std::min(parameter.i_samples_shown, s.samples - firstSample);
  if (count <= 0) return;
  const int shading = parameter.i_data_domain == kDomainFrequency ? 0 : parameter.i_plot_mode;
  const float deflection = 0.45f * parameter.plotscale * AverageReceiverSpacing();
  const float factor = TraceDisplayGain(s.trace) * parameter.vscale * static_cast<float>(view.I_SENSE);
  const CTraceTimeAxis axis = CTraceTimeAxis::Of(dc, false, T, h.f_sampling, parameter.hscale);
  const CTraceAmplitude amplitude{baseline, factor, deflection, g_iClip == -1, shading,
                                  ShadesByColumns(dc, shading, false)};
  // Room and Build must get the same axis, range and amplitude, because the buffer is sized by the
  // one and filled by the other.
  std::vector<platform::Point> points(static_cast<std::size_t>(CTraceCurveBuilder::Room(axis, 0, count, amplitude)));
  CTraceCurveBuilder curve;
  const int stored = curve.Build(axis, s.filtered.data() + firstSample, 0, count, amplitude, points.data());
  DrawPolylineChunks(points.data(), stored, kMaxPolylineChunk, dc);
}

// The power spectrum of the drawn bins, 100 to 300 units below the tested
// trace, filled when spectra are shaded.
void DrawPowerSpectrum(const CFilterTestState& s, platform::Canvas& dc, int X, int baseline) {
  std::vector<platform::Point> points;
  // The strongest bin rises 4000 * vscale units above the base line, so 200 units at a vscale of
  // 0.05. A spectrum of zeros gets scale 0 and is drawn as a flat line instead of dividing by
  // zero.
  const float scale = s.maxPower > 0.0f ? 4.0f * (1000.0f / s.maxPower) * parameter.vscale : 0.0f;
  for (int k = 0; k < s.binsDrawn; ++k) {
    const int x = X + PlotCoordinate(static_cast<double>(k) * s.df * parameter.hscale * s.pixelFactor);
    // The stored power is zero or negative, so subtracting it raises the curve from the base line
    // at -300 - baseline.
    const int y = -300 - baseline - PlotCoordinate(scale * s.negatedPower[static_cast<std::size_t>(k)]);
    points.push_back({x, y});
  }
  if (points.empty()) return;
  if (g_bFillSpectra == 1) {
    // Closes the outline along the base line, last x first, so that the polygon's edges do not
    // cross.
    points.push_back({points.back().x, -300 - baseline});
    points.push_back({points.front().x, -300 - baseline});
    const platform::Brush oldBrush = dc.SelectBrush(platform::Brush{platform::BS_SOLID, kOverlayColour});
    dc.Polygon(points.data(), static_cast<int>(points.size()));
    dc.SelectBrush(oldBrush);
  } else {
    dc.Polyline(points.data(), static_cast<int>(points.size()));
  }
}

// The overlay, drawn by the display's paint in mouse mode 8 over the traces
// (time origin X, distance origin Y): the filtered waveform on the tested
// trace, its power spectrum below it, the two cut-frequency markers beside
// the spectrum and the filter test's status in the status line's place.
void DrawOverlay(CMarlock95View& view, platform::Canvas& dc, int X, int Y) {
  CFilterTestState& s = *view.m_FilterTest;
  const int traces = std::min(parameter.i_number_of_traces, g_TraceStore.nMaxTraces);
  // The traces can change while the test is on, so the index kept in the state is compared with
  // the present trace count at each paint.
  if (s.trace < 0 || s.trace >= traces || s.filtered.empty() || !g_TraceStore.pHeaders) return;
  const int baseline = TestedTraceBaseline(s.trace, Y);
  const platform::Pen oldPen = dc.SelectPen(platform::Pen{platform::PS_SOLID, 4, kOverlayColour});
  DrawFilteredWaveform(view, dc, X, baseline);
  DrawPowerSpectrum(s, dc, X, baseline);
  // The pen returned here is the thin overlay pen and is dropped on purpose; oldPen still holds
  // the one to restore.
  dc.SelectPen(platform::Pen{platform::PS_SOLID, 6, kOverlayColour});
  const float cuts[2] = {g_BandPassSettings.fLowCut, g_BandPassSettings.fHighCut};
  // These ends and markerX are what FilterTestPickMarker compares the mouse with, so they must
  // follow the lines really drawn.
  s.markerTop = -baseline - 100;
  s.markerBottom = -baseline - 300;
  for (int m = 0; m < 2; ++m) {
    // The same mapping as in DrawPowerSpectrum, so a marker stands at its frequency on the curve.
    // With hscale 1 and pixelFactor 4.096, a cut of 50 Hz lies about 205 units right of X.
    s.markerX[m] = X + PlotCoordinate(static_cast<double>(parameter.hscale) * cuts[m] * s.pixelFactor);
    dc.MoveTo(s.markerX[m], s.markerBottom);
    dc.LineTo(s.markerX[m], s.markerTop);
  }
  dc.SelectPen(oldPen);
  CPlotFont plotFont;
  platform::Font font;
  plotFont.CreateNormalFont(font, g_iLanguage);
  const platform::Font oldFont = dc.SelectFont(font);
  dc.TextOut(kStatusTextOrigin.x, kStatusTextOrigin.y, StatusText(s.dragged));
  dc.SelectFont(oldFont);
}

}  // namespace filter_test_detail

void RecomputeFilterTest(CFilterTestState& s) {
  // A length of 0 means that no test has been started yet, and there is no spectrum to filter.
  if (s.n < 2) return;
  // Filters copies, because the stored spectrum must stay unfiltered; otherwise each drag would
  // add its filter to the earlier ones.
  std::vector<double> re = s.spectrumRe, im = s.spectrumIm;
  // Recovers the sampling interval from the bin width: 1.953125 Hz and n = 1024 give 0.5 ms.
  const float dtMs = 1000.0f / (s.df * static_cast<float>(s.n));
  std::vector<double> response(static_cast<std::size_t>(s.n / 2 + 1));
  MakeBandPassResponse(s.n / 2 + 1, dtMs, g_BandPassSettings.fLowCut, g_BandPassSettings.fHighCut,
                       g_BandPassSettings.fLowSlope, g_BandPassSettings.fHighSlope, response.data());
  CBpf::ApplyResponse(response.data(), re.data(), im.data(), s.n, s.n / 2);
  CBpf::Fft(re.data(), im.data(), s.n, 0, 1);
  // The zero padding beyond the trace's own samples is cut off again.
  s.filtered.assign(re.begin(), re.begin() + s.samples);
}

void CMarlock95View::OnFilterTest() {
  CFilterTestState& s = *m_FilterTest;
  const CTraceStore& store = g_TraceStore;
  const int count = std::min(parameter.i_number_of_traces, store.nMaxTraces);
  if (count <= 0 || !store.pHeaders) return;
  int trace = -1;
  for (int i = 0; i < count && trace < 0; ++i)
    if (parameter.pi_selected[i] == 1) trace = i;
  if (trace < 0) {
    platform::AfxMessageBox("Select a trace");
    return;
  }
  const CHeader& h = store.pHeaders[trace];
  const int n = std::clamp(parameter.i_max_samples, 0, store.nMaxSamples);
  const float dtMs = h.f_sampling / 1000.0f;
  // Written as a negated comparison so that an interval that is not a number is refused as well.
  if (n < 2 || !(dtMs > 0.0f)) {
    platform::AfxMessageBox(Tr("The selected trace has no usable samples !", "選択したトレースに使えるサンプルがありません！"));
    return;
  }
  // A single NaN or infinity would spread through the transform into every bin.
  for (int j = 0; j < n; ++j)
    if (!std::isfinite(store.ppData[trace][j])) {
      platform::AfxMessageBox(Tr("The selected trace holds samples that are not numbers !",
                                 "選択したトレースに数値でないサンプルがあります！"));
      return;
    }
  // The trace is transformed zero-padded to the next power of two.
  const int N = NextPowerOfTwo(n, 1);
  // Up to here nothing has been changed, so a refused trace leaves headers, test state and mouse
  // mode as they were. From here on the headers of all counted traces carry the common length n,
  // though their sample rows stay untouched.
  for (int i = 0; i < count; ++i) store.pHeaders[i].i_samples = n;
  LowerShownSamples(N);
  s.n = N;
  s.samples = n;
  s.trace = trace;
  s.df = 1000.0f / (static_cast<float>(N) * dtMs);
  // Short transforms show all bins below Nyquist, longer ones only the lowest eighth of that
  // range: N = 256 draws 128 bins, N = 512 draws 32.
  s.binsDrawn = N < 257 ? N / 2 : N / 16;
  const float topFrequency = static_cast<float>(s.binsDrawn) * s.df;
  // Brings the high-cut marker into the drawn range. With N = 1024 and 0.5 ms the top is 64 *
  // 1.953125 = 125 Hz, so the default 5000 Hz becomes 125 Hz, also for the other users of these
  // shared settings.
  if (g_BandPassSettings.fHighCut > topFrequency) g_BandPassSettings.fHighCut = topFrequency;
  s.spectrumRe.assign(static_cast<std::size_t>(N), 0.0);
  s.spectrumIm.assign(static_cast<std::size_t>(N), 0.0);
  TraceToComplex(trace, n, N, store.ppData, s.spectrumRe.data(), s.spectrumIm.data());
  CBpf::Fft(s.spectrumRe.data(), s.spectrumIm.data(), N, 0, 0);
  s.negatedPower.assign(static_cast<std::size_t>(N), 0.0f);
  for (int k = 0; k < N; ++k)
    s.negatedPower[k] = static_cast<float>(-(s.spectrumRe[k] * s.spectrumRe[k] + s.spectrumIm[k] * s.spectrumIm[k]));
  s.maxPower = PeakAbsolute(s.negatedPower.data(), N);
  // Stretches the drawn bins over the length of the padded trace: 1024 * 0.5 ms = 512 over 125 Hz
  // gives 4.096 per Hz. It needs binsDrawn and df from above.
  s.pixelFactor = (static_cast<float>(N) * dtMs) / (static_cast<float>(s.binsDrawn) * s.df);
  RecomputeFilterTest(*m_FilterTest);
  s.dragged = -1;
  g_nMouseMode = kMouseFilterTest;
  // The lambda captures nothing and finds the test state through the view it is handed, so the
  // hook keeps no pointer to this view.
  g_DisplayHooks.drawFilterTest = [](CMarlock95View& view, platform::Canvas& dc, int x, int y) {
    filter_test_detail::DrawOverlay(view, dc, x, y);
  };
  Invalidate();
}

// Draws nothing itself: it refilters with the current settings, and the repaint it asks for
// reaches DrawOverlay through the hook.
void CMarlock95View::DrawFilterTestOverlay() {
  RecomputeFilterTest(*m_FilterTest);
  Invalidate();
}

int CMarlock95View::FilterTestPickMarker(platform::Point logical, int tolerance) {
  CFilterTestState& s = *m_FilterTest;
  s.dragged = -1;
  if (g_nMouseMode != kMouseFilterTest || s.trace < 0) return -1;
  const int top = std::max(s.markerTop, s.markerBottom), bottom = std::min(s.markerTop, s.markerBottom);
  // Both limits are strict, so a tolerance of 0 catches nothing. Where both markers are within
  // reach, the low cut wins because it is tested first.
  for (int m = 0; m < 2; ++m)
    if (std::abs(logical.x - s.markerX[m]) < tolerance && logical.y < top && logical.y > bottom) {
      s.dragged = m;
      break;
    }
  // The repaint makes the status text name the marker just picked.
  if (s.dragged >= 0) Invalidate();
  return s.dragged;
}

void CMarlock95View::FilterTestDragMarker(platform::Point logical) {
  CFilterTestState& s = *m_FilterTest;
  if (g_nMouseMode != kMouseFilterTest || s.dragged < 0 || !(parameter.hscale > 0.0f) || !(s.pixelFactor > 0.0f)) return;
  // Inverts the marker mapping of DrawOverlay: 400 units right of the origin with hscale 0.5 and
  // pixelFactor 4 is 200 Hz. The test above keeps both divisors positive.
  const float f = static_cast<float>(logical.x - XORG_0) / parameter.hscale / s.pixelFactor;
  // The cuts keep 1 Hz apart and cannot cross: with a high cut of 50 Hz, dragging the low cut to
  // 80 Hz stops at 49 Hz. The floor of 1 Hz is applied last and so takes precedence.
  if (s.dragged == 0)
    g_BandPassSettings.fLowCut = std::max(1.0f, std::min(f, g_BandPassSettings.fHighCut - 1.0f));
  else
    g_BandPassSettings.fHighCut = std::max(f, g_BandPassSettings.fLowCut + 1.0f);
  DrawFilterTestOverlay();
}

// The cuts reached by the drag stay in g_BandPassSettings.
void CMarlock95View::FilterTestReleaseMarker() { m_FilterTest->dragged = -1; }

void CMarlock95View::OnFilterStep(int up) {
  const int count = std::min(parameter.i_number_of_traces, g_TraceStore.nMaxTraces);
  if (count <= 0 || !g_TraceStore.pHeaders) return;
  if (!(g_TraceStore.pHeaders[0].f_sampling > 0.0f)) {
    platform::AfxMessageBox(Tr("The first trace has no valid sampling interval !", "最初のトレースのサンプリング間隔が不正です！"));
    return;
  }
  // Each step filters the unfiltered traces the test keeps; the first one
  // is an edit Undo takes back.
  const bool first = !g_interactiveBpf.IsActive();
  // Begun only for the first step, so on later steps the Rollback below is reached without a
  // Begin.
  CCommandTransaction transaction;
  if (first) transaction.Begin();
  if (!g_interactiveBpf.BeginStep(count, g_TraceStore.ppData, g_TraceStore.pHeaders)) {
    transaction.Rollback();
    return;
  }
  if (up)
    g_interactiveBpf.StepUp(count, g_TraceStore.ppData, g_TraceStore.pHeaders);
  else
    g_interactiveBpf.StepDown(count, g_TraceStore.ppData, g_TraceStore.pHeaders);
  g_interactiveBpf.EndStep();
  // The maxima are derived from the samples just refiltered and have to be renewed before the
  // repaint.
  CMarlock95Functions(this).UpdateMaxAmplitudes();
  Invalidate();
}

void CMarlock95View::OnFilterOff() {
  // The unfiltered samples come back; whatever else was done to the traces
  // since (picks, selection) stays.
  if (!g_interactiveBpf.GiveBackUnfiltered(g_TraceStore.ppData)) return;
  // Reached only when samples were really given back; otherwise maxima and display are left alone.
  CMarlock95Functions(this).UpdateMaxAmplitudes();
  Invalidate();
}
