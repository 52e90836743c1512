#pragma once
// What the trace display draws or reads on behalf of the subsystems that
// come after it (acquisition, picking, processing, surface waves, file
// lists, downhole). Each of them fills its
// entries when the view registers its commands (the filling file is named
// at each group); an empty entry means "nothing to draw" or the neutral
// answer, so the display works on its own.
#include <functional>
#include <span>
#include <string>
#include <vector>

class CMarlock95View;
namespace platform {
class Canvas;
}

// Arrays owned by the subsystem that fills them; valid during one paint.
struct CVelocityLineSet {
  int count = 0;
  const float* t1 = nullptr;  // ms
  const float* x1 = nullptr;  // m
  const float* t2 = nullptr;
  const float* x2 = nullptr;
};

// One shot's curve of the pick data set: its source, receivers (m) and
// times (ms, or amplitudes with amplitude picks; -1000 or less: deleted).
struct CShotCurve {
  float source = 0.0f;  // m
  std::span<const float> receivers;
  std::span<const float> times;
};

struct CMuteClicks {
  int count = 0;  // clicks made; line 1 needs 2, line 2 needs 4
  float velocity1 = 0.0f, intercept1 = 0.0f;
  float velocity2 = 0.0f, intercept2 = 0.0f;
};

struct CDisplayHooks {
  using Draw = std::function<void(CMarlock95View&, platform::Canvas&)>;
  using DrawAt = std::function<void(CMarlock95View&, platform::Canvas&, int, int)>;

  // Acquisition (first paint, the acquisition screen, texts beside it).
  // Filled by acquisition/commands/acquisition_commands.cpp, except
  // openFileListOnFirstPaint: filelist/commands/view_filelist_commands.cpp.
  std::function<int(CMarlock95View&)> openFileListOnFirstPaint;  // 0: failed or cancelled
  Draw initAcquisitionOnFirstPaint;                               // client canvas
  Draw drawAcquisitionScreen;
  DrawAt drawLineIdTexts;
  std::function<void(CMarlock95View&)> startGpsStatusTimer;
  Draw drawControllerWaitingText;
  Draw drawEmptyAcquisitionScreen;  // measurement-library recorder, no traces
  Draw drawAcquisitionPrompt;       // the prompt line again, after a paint of acquisition mode
  // The acquisition screen's status panes with the values in force, while
  // a record is shown.
  std::function<void(CMarlock95View&)> showAcquisitionStatus;
  std::function<bool()> usesMeasurementLibrary;
  // The back-end's state the paint reads: its noise monitor runs (the
  // acquisition screen is drawn instead of the traces, and nothing but it
  // repaints); the networked recorder's controller is not ready yet.
  std::function<bool()> acquisitionMonitoring;
  std::function<bool()> acquisitionControllerNotReady;
  // When the back-end asks for its record's time scale: sets *hscale to it,
  // clears the request and returns true; false, *hscale unchanged, otherwise.
  std::function<bool(float* hscale)> takeRequestedTimeScale;
  // The room a record shown in acquisition mode has in the view (logical
  // units, x to the right and y down from the top): its time axis ends left
  // of *right and its distance axis above *bottom, clear of the prompt line.
  // False, nothing set, without a back-end or a view of known size.
  std::function<bool(int* right, int* bottom)> acquisitionRecordRoom;

  // Picking and editing. Filled by picking: mouse/mouse_modes.cpp (velocity
  // lines, manual mute), commands/pick_commands.cpp (amplitude picks),
  // traveltime/traveltime_commands.cpp (the theoretical model).
  std::function<CVelocityLineSet(const CMarlock95View&)> velocityLines;
  std::function<int(const CMarlock95View&)> velocityLineStep;  // 0 left end, 1 right end, 2 finished
  std::function<int(const CMarlock95View&)> manualMuteStep;    // 0 left side, 2 right side
  std::function<CMuteClicks(const CMarlock95View&)> muteClicks;
  std::function<int()> amplitudePicksInDataSet;  // g_bAmplitudePicks
  std::function<bool(const CMarlock95View&, int trace, float& timeMs, float& value)> amplitudePick;
  std::function<int(const CMarlock95View&)> theoreticalCurveCount;  // 0 while the model is hidden
  std::function<float(const CMarlock95View&, int curve, int trace)> theoreticalTime;
  DrawAt drawTwoLayerModel;
  // The curves of the pick data set's shots that traces of the record shown
  // belong to (core/store/trace_shots.h; empty while it holds no picks; the arrays
  // stay valid during one paint).
  std::function<std::vector<CShotCurve>()> pickCurves;

  // Processing. Filled by processing: view_processing_commands.cpp (the
  // filter test's status), filters/filter_test.cpp (its overlay, when the
  // test starts), analysis/analysis_commands.cpp (event times).
  std::function<bool()> filterTestActive;
  std::function<std::string()> filterTestStatusText;
  DrawAt drawFilterTest;
  std::function<bool(int trace, int index, float& seconds)> eventTime;  // per trace
  std::function<bool(int index, float& seconds)> commonEventTime;

  // Surface waves. Filled by surfacewave/active/active_commands.cpp.
  // The phase-velocity image shown: its mode (1 or 2 while a phase-velocity
  // or coherence image is shown, else 0) and kind (0 plain, 1 SPAC coherence
  // colouring, 2 a depth image after the velocity-depth transformation).
  std::function<int()> phaseVelocityImageMode;
  std::function<int()> phaseVelocityImageKind;
  std::function<void()> resetQuickMaswKeys;
  std::function<std::string()> quickMaswStepName;
  DrawAt drawWavelengthLines;

  // File lists and downhole. componentName: filled by
  // filelist/commands/view_filelist_commands.cpp; drawParticleMotion: by
  // downhole/view_downhole_commands.cpp.
  std::function<std::string(int component)> componentName;  // empty: none
  // Particle-motion box of the component group that starts at `trace`;
  // `available` traces (at least 2) from `trace` on are in memory. Returns
  // the right edge of the box.
  std::function<int(CMarlock95View&, platform::Canvas&, int trace, int available, int centreX, int centreY,
                    int half)>
      drawParticleMotion;

  // GPS map of the file group (display mode 5). Filled by
  // filelist/gps/view_gps_commands.cpp.
  std::function<void(CMarlock95View&, platform::Canvas&, bool withClientRect)> drawGpsMap;  // mode 5
};

extern CDisplayHooks g_DisplayHooks;
