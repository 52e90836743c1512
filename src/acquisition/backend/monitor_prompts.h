#pragma once
// The prompts of the noise monitor and the trigger wait on the prompt line,
// in the language chosen: one table for the loops of every recorder (the
// measurement library's and the networked recorder's).
#include <string>

enum class MonitorPrompt {
  kSettingForTrigger,  // the first pass of an armed loop
  kSettingForNoise,    // the first pass of the noise monitor
  kReadyForTrigger,    // armed, the recorder ready
  kPressF3,            // monitoring, not armed
  kRecording,          // the networked recorder records after a trigger
  kTriggerReceived,
};

std::string MonitorPromptText(MonitorPrompt prompt);
