#pragma once
// The theoretical traveltime curves laid over the traces while picking: the
// direct wave, head wave and reflection of a horizontal two-layer model (or
// its ground-water-table form), or the direct wave and reflection of a
// tilted VSP reflector. The model's values come from a dialog, a
// least-squares fit of the picks or the mouse (mouse mode 7).
#include <string>
#include <vector>

#include "core/store/trace_columns.h"
#include "platform/types.h"

class CTheoreticalTraveltime {
 public:
  explicit CTheoreticalTraveltime(int nTraces = 0);
  void SaveSettings();
  // Two curves, V1 0.3 and V2 1.5 km/s (mode and D kept).
  void SetGroundWaterPreset();
  // Single precision: x = |source - receiver| (m); direct x / V1;
  // reflection over sqrt(4 D^2 + x^2); head wave x / V2 + 2 D cos(ic) / V1,
  // the reflection's before the critical distance or when V2 is not above V1.
  void ComputeTraveltimes(float* direct, float* headWave, float* reflection, float* offset, float* headWavePath,
                          float* reflectionPath, float sourcePosition, float receiverPosition) const;
  // The three times of count traces from their header positions.
  void ComputeAll(int count);
  std::string FormatStatusText(int language) const;
  std::string GetEditItemText(int language) const;

  int nTraces = 0;
  int mode = 0;      // 0 two-layer model, 1 ground-water table
  int computed = 0;  // 1: the display draws the curves
  int nCurves = 3;
  int nDrawnPoints = 0;
  int editItem = -1;  // -1 none, 0 V1, 1 V2 (the ground-water depth in mode 1), 2 D
  // Per trace: the direct wave, head wave and reflection times (ms).
  CTraceValues<float> times[3] = {CTraceValues<float>("theoretical direct-wave time"),
                                  CTraceValues<float>("theoretical head-wave time"),
                                  CTraceValues<float>("theoretical reflection time")};
  std::vector<platform::Point> points[3];
  std::vector<platform::Point> drawnPoints[3];
  int bDrawn = 0;  // 1 while drawnPoints are on the backing image
  float V1 = 0.3f;  // km/s
  float V2 = 1.5f;  // km/s
  float D = 5.0f;   // m
};

