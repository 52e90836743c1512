#pragma once
// The surface-wave parameters kept between runs, and the tau-p settings.
#include <string>

class CSurfaceWaveParams {
 public:
  void LoadSettings();
  void SaveSettings();

  float F_END = 50.0f;
  // Phase-velocity grid of the images (km/s): start, end and step.
  float fVelocityStart = 0.0f;
  float PV_END = 0.5f;
  float PV_INTERVAL = 0.0025f;
  int PV_DIRECTION = 0;
  float fFrequencyStart = 0.0f;
  // Frequency step of the last CCA image (Hz).
  float fFrequencyStep = 0.0f;
  // Samples and traces of the last CCA image.
  int nOutputSamples = 0;
  int nOutputTraces = 0;
  // 0 phase shift, 1 SPAC, 2 a CCA image (picking then takes minima).
  int iMethod = 0;
  // Transformation options of the parameter dialog.
  int bNormalize = 1;
  int iYAxis = 1;
  int nResolution = 1;
  int nTraceSkip = 1;
  float fOffsetMin = 0.0f;
  float fOffsetMax = 100000.0f;
  int iMode = 0;  // 0 shot gather, 1 CMP
  float fWaveNumberLimit = 100.0f;
  // SPAC kind: 1 linear (1-D), 2 array (2-D).
  int iSpacDimension = 2;
  // Noise compensation of CCA and the circle count of the last CCA calculation.
  int bNoiseCompensation = 0;
  int nCcaCount = 0;
  // Units shown in the surface-wave dialogs (RefreshAxisUnits): velocity
  // and length unit texts and the kilo-unit flag (1: km or kft, km/s).
  std::string csVelocityUnit;
  std::string csLengthUnit;
  int i_km = 0;
  float ReceiverInterval = 1.0f;
  int bMoveReceivers = 0;
  float SourceInterval = 1.0f;
  float DepthMaxForDepthTravsformation = 15.0f;
  int iDepthConversion = 0;  // 2: depth
  int iImageMode = 0;        // 1 or 2 while a phase-velocity or coherence image is shown
};

class CTaupSettings {
 public:
  void LoadSettings();
  void SaveSettings();

  float TAUP_V_START = 0.05f;
  float TAUP_V_END = 0.5f;
  float TAUP_V_PITCH = 0.05f;
  int TAUP_I_STACK_MENU = 2;
  // Offsets (m) of the traces the tau-p analyses of a file list take; not stored.
  float fMinimumOffset = 0.0f;
  float fMaximumOffset = 10.0f;
};

extern CSurfaceWaveParams g_SurfaceWaveParams;
extern CTaupSettings g_TaupSettings;
extern float g_fPhaseVelocitySourceOffset;
