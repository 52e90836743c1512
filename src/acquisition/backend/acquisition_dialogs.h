#pragma once
// The dialogs of the acquisition settings: the measuring conditions (the
// recording parameters with the survey geometry) and the signal trigger
// level. Both take their values from the back-end through EditSettings and
// EditTriggerLevel and are operated with the keyboard as well.
#include <string>
#include <vector>

#include "acquisition/backend/measuring_conditions_dialog.h"
#include "platform/dialog.h"

class CDlgSignalTriggerLevel : public platform::CDialog {
 public:
  enum { IDD = 282, IDC_LEVEL = 1310 };
  CDlgSignalTriggerLevel();
  float m_fLevel = 10.0f;
  // Up and Down change the level by steps that follow its size.
  bool OnKeyDown(int vk) override;
  static float StepUp(float level);
  static float StepDown(float level);
};
