#pragma once
// The GPS map of a file list: the GPS point of every file in UTM metres on
// map axes (west-east, south-north), and the polyline the user clicks on
// it along the survey line, whose length gives each file its distance
// along the line. The view keeps one map for its whole life; the map keeps
// the scaling of the drawing that last received the window's rectangle.
#include "display/axes/plot_kit.h"
#include "platform/drawing/canvas.h"
#include "platform/types.h"

class CFileGroup;

class CGpsMapPlot {
 public:
  static constexpr float kTickStep = 50.0f;  // metres

  // The map axis titles in the current language, unit "m".
  CGpsMapPlot();

  // Draws the map of the group's GPS points and picked polyline. With a
  // client rectangle (window pixels; frame.f_factor drawing units per
  // pixel) the axes are first scaled to fill it at one scale in both
  // directions. right and bottom (when given) receive the plot's right
  // edge and its bottom (a negative drawing y).
  void Draw(platform::Canvas& dc, const CFileGroup& group, const CPlotFrame& frame, const platform::Rect* client,
            int* right = nullptr, int* bottom = nullptr);
  // Adds the clicked position (drawing units) to the picked polyline: 1
  // when added, 0 when the polyline already holds its 1000 points.
  int AddPickedPoint(CFileGroup& group, const CPlotFrame& frame, int x, int y) const;

  // Drawing position of a point in metres.
  platform::Point ToDrawing(const CPlotFrame& frame, double X, double Y) const;
  const CPlotAxes& Axes() const { return m_axes; }

 private:
  void Scale(const CFileGroup& group, const CPlotFrame& frame, const platform::Rect& client);
  // True when (X, Y) lies strictly inside the axis limits.
  bool Inside(double X, double Y) const;
  CPlotAxes m_axes;
};
