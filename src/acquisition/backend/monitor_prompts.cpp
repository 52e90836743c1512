/*
 * Maps each monitor prompt to its English and Japanese wording and leaves it to Tr to supply the
 * text.
 */
#include "acquisition/backend/monitor_prompts.h"

#include "core/globals.h"

std::string MonitorPromptText(MonitorPrompt prompt) {
  switch (prompt) {
    case MonitorPrompt::kSettingForTrigger: return Tr("Now setting for Trigger !", "トリガー待ちの準備中です！");
    case MonitorPrompt::kSettingForNoise: return Tr("Now setting for Noise monitor !", "ノイズモニターの準備中です！");
    case MonitorPrompt::kReadyForTrigger:
      return Tr("Ready for trigger:No(Cancel) Yes(Enter)", "トリガー待ち：中止(Esc) トリガー(Enter)");
    case MonitorPrompt::kPressF3: return Tr("Press F3 to trigger", "F3キーでトリガー待ちになります");
    // (The spaces after the English text are the prompt's own.)
    case MonitorPrompt::kRecording: return Tr("Recording waveform data          ", "波形データを収録しています");
    case MonitorPrompt::kTriggerReceived: return Tr("Trigger received", "トリガーを受けました");
  }
  // There is no default label, so a value without a case ends here and gives an empty prompt.
  return std::string();
}
