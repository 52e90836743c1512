#pragma once
// Time stepping of the two-dimensional acoustic wave equation, shared by the
// finite-difference modelling and the reverse-time migration: four schemes
// ("2nd order", "4th order", "Pseudo spectral", "Staggered grid"; the three
// stencils are stepped by a team in column_bands.h, all four through
// CWavePropagator), the sponge edge and the smoothing of model grids.
// `CReverseTimeMigration` is also the "Reverse time migration" dialog.
//
// A step reads the current and old levels of a wavefield (wave_field.h) and
// writes its new level; the callers rotate the levels (at step s: old
// s mod 3, current (s + 1) mod 3, new (s + 2) mod 3), inject their source
// and read their receivers. The velocity grid (m/s, model_grids.h) must have
// at least nx columns and nz rows; c = v dt / h is a cell's Courant number.
// Interior cells are spread over the cores; every scheme gives the same
// result on any number of cores.
#include <vector>

#include "core/parallel/parallel_for.h"
#include "platform/dialog.h"

class CWaveField;
struct CModelGrid;

// Transform sizes and wavenumber steps of the pseudo-spectral scheme, and
// the scratch grid of its horizontal derivatives.
struct CSpectralGrid {
  int nNz = 0, nNx = 0;        // transform lengths (powers of two)
  int log2Nz = 0, log2Nx = 0;
  double dkz = 0.0, dkx = 0.0;  // rad/m
  std::vector<float> dxx;       // d2p/dx2 of every cell
};

class CReverseTimeMigration : public platform::CDialog {
 public:
  enum {
    IDD = 191,
    IDC_START_SAMPLING = 1000,
    IDC_NY = 1005,
    IDC_VELOCITY = 1006,
    IDC_NX = 1020,
    IDC_DX = 1021,
    IDC_STOP_TIME = 1120,
    IDC_IMPLICIT_INTERPOLATION = 1136,
    IDC_TIME_FACTOR = 1141,
    IDC_SPACE_FACTOR = 1142,
    IDC_SOURCE_X = 1148,
    IDC_SOURCE_Y = 1149,
    IDC_METHOD = 1151,  // 1151..1154
    IDC_CREATE_VELOCITY_MODEL = 1155,
    IDC_PRE_STACK_IMAGING = 1156,  // "Traveltime"; "Max amplitude" is 1158
    IDC_TRAVELTIME_WEIGHTING = 1157,
    IDC_NON_REFLECTING = 1164,
    IDC_MAX_AMPLITUDE_IMAGING = 1158,
  };
  // Calculation methods (radio order).
  enum { kSecondOrder = 0, kFourthOrder = 1, kPseudoSpectral = 2, kStaggeredGrid = 3 };
  CReverseTimeMigration();

  int m_nStartSampling = 0;
  int m_nNX = 0;
  int m_nNY = 0;
  float m_fVelocity = 0.0f;  // km/s
  float m_fStopTime = 0.0f;  // ms
  float m_fDX = 0.0f;        // m
  int m_nTimeFactor = 1;     // 1..10
  int m_nSpaceFactor = 1;    // 1..20
  int m_bImplicitInterpolation = 0;
  float m_fSourceX = 0.0f;  // m
  float m_fSourceY = 0.0f;  // m
  int m_iMethod = -1;
  int m_bCreateVelocityModel = 0;
  int m_iPreStackImaging = -1;
  int m_bTraveltimeWeighting = 0;
  int m_bNonReflecting = 0;

  // Transform lengths (the smallest power of two of at least 32 that is not
  // below each grid size) and wavenumber steps 2 pi / (h N).
  static void PrepareSpectralGrid(int nz, int nx, CSpectralGrid& grid, float h);
  // p_new = 2 p - p_old + (v dt)^2 (d2p/dx2 + d2p/dz2) in every cell, the
  // derivatives by transforms of each row and column, then the sponge on the
  // four sides of the new and the current level.
  // Runs on `threads` threads (every core by default).
  static void StepPseudoSpectral(CWaveField& p, int nz, int nx, CSpectralGrid& grid, float dt,
                                 const CModelGrid& velocity, int newLevel, int current, int old,
                                 int threads = kEveryCore);
  // Multiplies the 20 lines nearest one side (1 top, 2 left, 3 bottom,
  // 4 right) of two levels
  // by exp(-(0.015 (20 - d))^2), d the distance from the edge.
  static void ApplySpongeEdge(CWaveField& field, int side, int one, int nx, int nz, int levelA, int levelB);
  // One three-point smoothing pass over a model grid (nx columns, nz rows).
  static void SmoothModel(int nx, int nz, CModelGrid& grid);
};
