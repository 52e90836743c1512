#pragma once
// The surface-wave parameters kept between runs (the tau-p settings are
// processing/transforms/taup_settings.h).
#include <string>
#include <vector>

#include "core/header.h"
#include "processing/transforms/taup_settings.h"

class CSettingsExchange;

// The phase velocity-frequency image: grids, transformation options,
// dispersion-picking limits and the wavelength lines drawn over the image.
class CPhaseVelocityParams {
 public:
  // Reads the image settings kept between runs (grid end and step in the
  // unit's defaults first: 2.0 and 0.01 km/s when the length unit is feet).
  void LoadImageSettings();
  // Writes the image settings kept between runs.
  void SaveImageSettings();
  // Writes the number of wavelength lines and the ten wavelengths.
  void SaveWavelengthLines();
  // The image's velocity axis ("PV_END", "PV_INTERVAL", "PV_DIRECTION"):
  // read with the image settings, written as the program ends.
  void ExchangeVelocityAxis(CSettingsExchange& x);

  // Times the picking-limits dialog was cancelled; while 0 the picking
  // defaults are applied before it is shown.
  int nPickDialogCancels = 0;
  // 1: one image trace per frequency (samples along velocity); 0 the reverse.
  int iYAxis = 1;
  int nShift = 0;
  float fFrequencyStart = 0.0f;
  float F_END = 40.0f;
  // Frequency step of the last CCA image (Hz).
  float fFrequencyStep = 0.0f;
  // Phase-velocity grid of the images (km/s): start, end and step.
  float fVelocityStart = 0.0f;
  float PV_END = 0.5f;
  float PV_INTERVAL = 0.0025f;
  // 0 forward (distances from the first trace), 1 backward (from the last).
  int PV_DIRECTION = 0;
  // Frequency resolution factor 1..10 of the transform length.
  int nResolution = 1;
  int nTraceSkip = 1;
  // Samples and traces of the last CCA image.
  int nOutputSamples = 0;
  int nOutputTraces = 0;
  // Source-receiver offsets taken into the transformation (m).
  float fOffsetMin = 0.0f;
  float fOffsetMax = 100000.0f;
  int iMode = 0;  // 0 shot gather, 1 CMP
  int bNormalize = 1;
  // Automatic dispersion picking: velocity window (km/s), lowest frequency
  // (Hz), wavelength factors of the largest distance and smallest spacing.
  float fPickVelocityMin = 0.035f;
  float fPickVelocityMax = 0.5f;
  float fPickFrequencyMin = 3.5f;
  float fWavelengthMaxFactor = 2.0f;
  float fWavelengthMinFactor = 2.0f;
  // Smallest receiver spacing and largest receiver distance of the last
  // transformed record (m).
  float fSpacingMin = 0.0f;
  float fDistanceMax = 100000.0f;
  // 1: picks outside the two limiting wavelengths are rejected and the
  // limiting lines are drawn.
  int MinMaxPlot = 1;
  // 0 phase shift, 1 SPAC, 2 a CCA image (picking then takes minima).
  int iMethod = 0;
  // What the shown image is: 0 plain, 1 coherence colouring set for SPAC
  // images, 2 depth image after the velocity-depth transformation.
  int iImageKind = 0;
  // SPAC kind: 1 linear (1-D), 2 array (2-D).
  int iSpacDimension = 2;
  int bMedianFilter = 1;
  int nMedianLength = 5;
  // CMP bin of the CMP cross-correlation and the CMP being computed (m).
  float fBinSize = 2.0f;
  float fCmpPosition = 0.0f;
  float fWaveNumberLimit = 100.0f;
  // Noise compensation of CCA and the circle count of the last CCA calculation.
  int bNoiseCompensation = 0;
  int nCcaCount = 0;
  // Constant-wavelength lines drawn over the image (m).
  int nConstantVelocityLines = 0;
  float fWavelength[10] = {20.0f, 40.0f, 60.0f, 80.0f, 100.0f, 120.0f, 140.0f, 160.0f, 180.0f, 200.0f};
  // Picking searches only upward from the current pick, within this width (m/s).
  int bPhaseVelocityArea = 0;
  float PhaseVelocityArea = 100.0f;
  // Units shown in the surface-wave dialogs (RefreshAxisUnits): velocity
  // and length unit texts.
  std::string csVelocityUnit;
  std::string csLengthUnit;
};

class CSurfaceWaveParams : public CPhaseVelocityParams {
 public:
  void LoadSettings();
  void SaveSettings();

  // The kilo-unit flag (1: km or kft, km/s).
  int i_km = 0;
  // The apparent-velocity mute (of the record, of every file of the list and
  // of the CMP gathers): the slowest and fastest velocity (km/s) and the
  // taper (ms). Kept while the program runs.
  float fMuteVelocityMin = 0.0f;
  float fMuteVelocityMax = 10000.0f;
  float fMuteThird = 30.0f;
  float ReceiverInterval = 1.0f;
  int bMoveReceivers = 0;
  float SourceInterval = 2.0f;
  float DepthMaxForDepthTravsformation = 15.0f;
  int iImageMode = 0;        // 1 or 2 while a phase-velocity or coherence image is shown
};

extern CSurfaceWaveParams g_SurfaceWaveParams;
