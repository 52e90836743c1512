#pragma once
// Program-wide option flags without a stored setting, and the dimension
// dialog of the trace store. The option commands are defined in the
// program's assembly (assembly/option_commands.cpp).
#include "platform/dialog.h"

// Show the mouse position while moving: 1 on, -1 off (1 at start).
extern int g_iShowMouseLocation;
// Pick traveltimes continuously while the button is held: 1 on, -1 off (1 at start).
extern int g_iContinuousPicking;

// "Dimension size": the trace store's capacity.
class CDlgProperty : public platform::CDialog {
 public:
  enum {
    IDD = 201,
    IDC_MAX_SAMPLES = 1159,
    IDC_MAX_TRACES = 1121,
    IDC_MAX_FILES = 1123,
    IDC_CHANGE = 1179,
    IDC_WARNING = 1180,
    IDC_SHIFT_NOTE = 1181
  };
  CDlgProperty();

  int m_nMaxSamples = 0;
  int m_nMaxTraces = 0;
  int m_nMaxFiles = 0;
  int m_bChange = 0;
};

// Total samples above which the dimension dialog asks before changing.
inline constexpr long long kDimensionWarningSamples = 16777216;
