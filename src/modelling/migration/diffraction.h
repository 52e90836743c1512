#pragma once
// Diffraction stacking of a pre-stack shot record: every point of a depth
// section is taken as a diffractor and the samples of all traces at the
// source-to-point-to-receiver traveltime are summed into it, as a plain
// stack, as a semblance or as a semblance-weighted stack. `CDiffraction` is
// the "Diffraction Stacking" dialog and holds the two stacking routines:
// straight rays in a constant velocity, and grid traveltimes through a
// velocity model.
//
// The image is float[nx * nz], point (column i, depth row j) at i * nz + j.
// Image points are spread over the cores; the result is the same on one.
#include <functional>

#include "core/parallel/parallel_for.h"
#include "platform/dialog.h"

class CDiffraction : public platform::CDialog {
 public:
  enum {
    IDD = 176,
    IDC_METHOD = 1119,  // 1119..1121 in this dialog
    IDC_VELOCITY = 1124,
    IDC_X_INTERVAL = 1127,
    IDC_Y_INTERVAL = 1130,
    IDC_SOURCE_X = 1148,
    IDC_SOURCE_Y = 1149,
    IDC_TRAVELTIME_WEIGHTING = 1157,
    IDC_CREATE_VELOCITY_MODEL = 1158,
    IDC_X_FROM = 2841,
    IDC_X_TO = 2842,
    IDC_Y_FROM = 2851,
    IDC_Y_TO = 2852,
  };
  // Stacking methods (radio order).
  enum { kNormal = 0, kSemblance = 1, kSemblanceWeighted = 2 };
  CDiffraction();

  float m_fVelocity = 0.0f;  // km/s
  float m_fXFrom = 0.0f, m_fXTo = 0.0f, m_fXInterval = 0.0f;  // m
  float m_fYFrom = 0.0f, m_fYTo = 0.0f, m_fYInterval = 0.0f;  // m
  int m_iMethod = -1;
  float m_fSourceX = 0.0f, m_fSourceY = 0.0f;  // m
  int m_bCreateVelocityModel = 0;
  int m_bTraveltimeWeighting = 0;

  // Straight rays: t = (|receiver - point| + |source - point|) / v with v in
  // km/s, positions in m and dt in ms (receivers on the surface). With
  // weightByTime 1 each sample is summed times its traveltime (ms).
  // proceed is asked now and then; false stops the stack (the image is then
  // incomplete) and the routine returns false. Both stacks run on `threads`
  // threads (every core by default), with the same image on one.
  static bool StackStraightRay(const float* const* traces, float* image, float x0, float dx, float z0, float dz, int nx,
                               int nz, float v, float srcX, float srcZ, const float* receiverX, int nTraces,
                               int nSamples, float dt, int mode, int weightByTime,
                               const std::function<bool()>& proceed = nullptr, int threads = kEveryCore);
  // Grid traveltimes: the image grid is the velocity grid (nx columns, nz
  // rows of cell h, velocities in m/s, column after column); the source in
  // cell (ixs, izs), each receiver in the cell of its position on row 1.
  static bool StackRaytraced(const float* const* traces, float* image, float h, int nx, int nz, const float* velocity,
                             int ixs, int izs, const float* receiverX, int nTraces, int nSamples, float dt, int mode,
                             const std::function<bool()>& proceed = nullptr, int threads = kEveryCore);
};
