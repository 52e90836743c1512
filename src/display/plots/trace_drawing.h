#pragma once
// Drawing helpers of the trace plots: component pens, long polylines and
// filled trace polygons in chunks the device accepts, and the mean spacing
// of the receivers in memory.
#include "platform/drawing/canvas.h"

// Pen style and colour of a component code; colorFlag 1 selects colours,
// other values black with dash styles; highlight 1 gives solid red.
void GetComponentPen(int& style, platform::Color& color, int component, int highlight, int colorFlag);

// The most segments one polyline call draws, and the most points a filled
// chunk holds before its two closing points: what every device accepts.
inline constexpr int kMaxPolylineChunk = 8210;
inline constexpr int kMaxFillChunk = 8200;

// Polylines of at most chunk + 1 points (chunk limited to kMaxPolylineChunk),
// each starting at the last point of the previous one.
void DrawPolylineChunks(const platform::Point* points, int count, int chunk, platform::Canvas& dc);

// Each chunk of at most chunk + 1 points (chunk limited to kMaxFillChunk) closed on
// the baseline and filled with the current brush. Plot direction 0 closes
// with (last x, baseline), (first x, baseline); the transposed form with
// (baseline, last y), (baseline, first y).
void FillTracePolygons(const platform::Point* points, int count, int chunk, platform::Canvas& dc, int baseline);
void FillTracePolygonsTransposed(const platform::Point* points, int count, int chunk, platform::Canvas& dc,
                                 int baseline);

// True when a shaded wiggle goes to this canvas with a stroke in every
// device pixel column of its lobes (CTraceAmplitude::byColumns): raster canvases
// (screens and images) whose pixels are no smaller than a logical unit
// along the time axis. Printers and canvases that want every point keep
// the stroke at each shaded sample.
bool ShadesByColumns(const platform::Canvas& dc, int shading, bool alongY);

// Mean spacing (m) of the distinct receiver positions of the traces in
// memory (positions closer than 0.01 m count as one). With fewer than two
// distinct positions there is no spacing: 1.0 is returned.
float AverageReceiverSpacing();
