#pragma once
// The noise monitor and the wait for a trigger of the measurement-library
// recorders: a state machine on the interface thread. Starting a loop
// prepares it (pens at the left edge, monitor values cleared, the start
// command written into FLAG, the gain map rebuilt) and sets a poll timer;
// each tick is one pass: one poll of the library, the drawing of new monitor
// values into the view's backing image, the software signal trigger, and
// the end of the loop on a trigger (unless stacking is Auto), a stop
// request or an error state. Keys, timers and paints are handled by the
// event loop between the passes; nothing pumps messages re-entrantly.
#include <cstdint>

#include "acquisition/backend/monitor_prompts.h"
#include "acquisition/backend/channel_layout.h"
#include "acquisition/library/measurement_library_abi.h"
#include "platform/types.h"

class CAcquisition;
class CMarlock95View;
namespace platform {
class Canvas;
}

class CMonitorLoop {
 public:
  explicit CMonitorLoop(CAcquisition& owner) : m_owner(owner) {}
  ~CMonitorLoop();
  CMonitorLoop(const CMonitorLoop&) = delete;
  CMonitorLoop& operator=(const CMonitorLoop&) = delete;

  // Identifier and period of the poll timer (owner: this object).
  static constexpr int kPollTimerId = 1;
  static constexpr int kPollIntervalMs = 4;
  // Monitor values per sweep of the screen.
  static constexpr int kPassesPerSweep = 80;

  // Prepares a loop and starts the poll timer; passes 0 means no limit.
  void Start(CMarlock95View* view, int passes);
  // Prepares a loop without starting the timer (pens, values, FLAG
  // command, gain map).
  void Prepare();
  // Stops the poll timer; the library is not told.
  void End();
  bool Running() const { return m_bRunning; }

  // One pass, as the poll timer runs it; false when the loop has ended.
  bool RunPass();
  // One poll step; 1 to continue, 0 when the loop ends.
  int PollStep();
  // Draws the monitor values of the last poll one step further (the work of
  // a frame with new values); also clears the band ahead of the pens.
  void DrawNewValues(platform::Canvas& dc);
  // Monitor values of the last poll, sign-extended, by row of the screen:
  // each recorded channel on its receiver's row (the channel layout the
  // record is converted by), the auxiliary channel on the row after the
  // last; rows of receivers nobody records hold 0.
  const std::int32_t* Values() const { return m_values; }
  int Rows() const { return m_nRows; }
  int PassesDrawn() const { return m_nPasses; }
  // Counts a monitor value must reach to fire the software signal trigger:
  // the level (percent) of the full scale, at most the full scale.
  static double SignalTriggerThreshold(int fullScaleCounts, float levelPercent);
  int ExpectedStatus() const { return m_iExpectedStatus; }
  const platform::Point& Pen(int channel) const { return m_pens[channel]; }
  CMarlock95View* View() const { return m_pView; }

 private:
  void ResetPens();
  // Redraws the screen; pens still at the left edge follow its layout.
  void RedrawScreen();
  // Takes the library's values: signed counts and gain factors in receiver order.
  void TakeValues();
  void ShowPrompt(MonitorPrompt prompt);

  CAcquisition& m_owner;
  CMarlock95View* m_pView = nullptr;
  bool m_bRunning = false;
  int m_nPassLimit = 0;
  int m_nPassNumber = 0;
  int m_nPasses = 0;               // monitor values drawn in this sweep
  std::uint32_t m_dwStartTick = 0;
  int m_iExpectedStatus = kFlagMonitoring;
  int m_bPromptReady = 0;          // the ready prompt is on the screen
  int m_bTriggerShown = 0;         // "Trigger received" is on the screen
  platform::Point m_pens[kMonitorValueCount];
  std::int32_t m_values[kMonitorValueCount] = {};
  float m_fGainFactor[kMonitorValueCount] = {};
  // The layout of the last values and the rows of the screen.
  CChannelLayout m_layout{0, CSpreadSettings{}};
  int m_nRows = 0;
};
