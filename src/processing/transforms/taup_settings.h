#pragma once
// The tau-p settings kept between runs: the slowness range and step and the
// stacking method of the tau-p transform, and the offsets of the traces the
// tau-p analyses of a file list take.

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

extern CTaupSettings g_TaupSettings;
