#pragma once
// The dialogs of Edit > Time shift traces.
#include "picking/alignment/time_shift_services.h"
#include "platform/dialog.h"

// "Pre-trigger": the pre-trigger time (ms) of the record.
class CDlgPreTrigger : public platform::CDialog {
 public:
  enum { IDD = 240, IDC_PRE_TRIGGER = 1258, IDC_PRE_TRIGGER_UNIT = 2001 };
  CDlgPreTrigger();
  float m_fPreTrigger = 0.0f;  // ms

 protected:
  void DoDataExchange(platform::CDataExchange* pDX) override;
};

// "Time-shift by component": one shift (ms) for each of the components 1 to 10.
class CDlgTimeShiftByComponent : public platform::CDialog {
 public:
  enum { IDD = 328, IDC_SHIFT_FIRST = 1096, kComponents = 10, IDC_COMPONENT_TITLE = 2001, IDC_SHIFT_TITLE = 2002,
         IDC_POSITIVE_SHIFT_NOTE = 2003 };
  CDlgTimeShiftByComponent();
  float m_fShift[kComponents] = {};  // ms

 protected:
  void DoDataExchange(platform::CDataExchange* pDX) override;
};
