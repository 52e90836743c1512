/*
 * Edits the trigger level in percent, typed or stepped: an arrow key reads the field, moves the
 * level by a step that grows with its size, keeps it within 0 to 100 and writes it back.
 */
#include "acquisition/backend/acquisition_dialogs.h"

#include <algorithm>

#include "acquisition/acquisition.h"
#include "platform/text.h"

using namespace platform;

CDlgSignalTriggerLevel::CDlgSignalTriggerLevel() : CDialog(IDD, "Signal trigger level") {
  BindEdit(IDC_LEVEL, "Trigger level (%)", m_fLevel, 0.0f, 100.0f);
  AddControl(IDOK, ControlKind::Button, "OK");
  AddControl(IDCANCEL, ControlKind::Button, "Cancel");
}

float CDlgSignalTriggerLevel::StepUp(float level) {
  float next = level < 0.1f ? level + 0.01f : level < 1.0f ? level + 0.1f : level < 10.0f ? level + 1.0f : level + 5.0f;
  return std::min(next, 100.0f);
}

// The limits are inclusive here but not in StepUp(), so steps reverse: 9 goes up to 10 and 10 down
// to 9.
float CDlgSignalTriggerLevel::StepDown(float level) {
  if (level <= 0.011f) return 0.0f;
  float next = level <= 0.1f ? level - 0.01f : level <= 1.0f ? level - 0.1f : level <= 10.0f ? level - 1.0f : level - 5.0f;
  return std::max(next, 0.0f);
}

bool CDlgSignalTriggerLevel::OnKeyDown(int vk) {
  if (vk != VK_UP && vk != VK_DOWN) return false;
  if (!UpdateData(true)) return true;
  m_fLevel = vk == VK_UP ? StepUp(m_fLevel) : StepDown(m_fLevel);
  UpdateData(false);
  RefreshWindow();
  return true;
}
