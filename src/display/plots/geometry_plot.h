#pragma once
// The geometry pictures of the view: every trace of the file group at its
// receiver position and source row (display mode 3), and the station layout
// of a microtremor array (display mode 4), with the two scales they share.
#include <functional>
#include <string>
#include <vector>

#include "core/header.h"
#include "platform/drawing/canvas.h"

// What the group plot reads of one record of the file group's trace table.
struct CGroupTraceRecord {
  int present = 0;          // 1 when the record holds a trace
  int hasData = 0;          // 1 when samples are present
  int secondComponent = 0;  // component flag of the second trace
  int enabled = 1;
  int marked = 0;
  CHeader header;           // the primary trace header
};

// What the group plot reads of the file group.
struct CGroupGeometry {
  int downhole = 0;       // downhole-group flag
  int twoComponents = 0;  // 2: two components per trace
  int sources = 0;        // rows of the trace table
  int receivers = 0;      // columns
  std::vector<int> receiverPositions;  // cm
  std::vector<int> sourcePositions;    // cm
  int reference = 0;                   // cm, subtracted from both
  // Record (row s, column j).
  std::function<CGroupTraceRecord(int s, int j)> record;
  // The group's colour rule of a record (CFileGroup::GetTraceColor).
  std::function<platform::Color(int s, int j, int flag)> traceColor;
};

// What the array plot reads of a microtremor array.
struct CArrayGeometry {
  const CHeaderXY* stations = nullptr;
  int count = 0;
  int firstStation = 0;
  const int* useFlags = nullptr;
  int useFlagCount = 0;
};

class CGeometryPlot {
 public:
  // Scales 20, then the settings GEOMETRY_XSCALE and GEOMETRY_YSCALE.
  CGeometryPlot();
  // Writes both scales back.
  ~CGeometryPlot();
  CGeometryPlot(const CGeometryPlot&) = delete;
  CGeometryPlot& operator=(const CGeometryPlot&) = delete;

  void DrawGroupGeometry(platform::Canvas& dc, const CGroupGeometry& group, int x0, int y0, const std::string& unit,
                         int cmpCrossCorrelation);
  void DrawArrayGeometry(platform::Canvas& dc, const CHeaderXY* stations, int count, int x0, int y0, int firstStation,
                         const int* useFlags, int useFlagCount);
  void DrawShotAxes(platform::Canvas& dc, int x0, int y0, float xmin, float xmax, int rmin, int rmax,
                    const std::string& unit, int flag);
  void DrawDownholeAxes(platform::Canvas& dc, int x0, int y0, float dmin, float dmax, int c0, int c1,
                        const std::string& unit);

  // Logical units per metre along x, per row (or metre of depth) along y.
  float f_xscale = 20.0f;
  float f_yscale = 20.0f;
  // Right and bottom edges (logical units, bottom as a downward offset) of
  // the last drawing, for the export sizes.
  int m_nRight = 0;
  int m_nBottom = 0;

 private:
  void Extend(int x, int yDown);
};
