#pragma once
// The surface-wave parameters kept between runs, and the tau-p settings.

class CSurfaceWaveParams {
 public:
  void LoadSettings();
  void SaveSettings();

  float F_END = 50.0f;
  float PV_END = 1000.0f;
  float PV_INTERVAL = 5.0f;
  int PV_DIRECTION = 0;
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
};

extern CSurfaceWaveParams g_SurfaceWaveParams;
extern CTaupSettings g_TaupSettings;
extern float g_fPhaseVelocitySourceOffset;
