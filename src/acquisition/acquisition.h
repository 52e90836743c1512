#pragma once
// The acquisition back-end: the one object through which the program
// records shots. Exactly one exists in every mode, its class chosen by the
// command line: CAcquisitionXP24 (ONKVDXP24), CAcquisitionXP (ONKVDXP),
// CAcquisitionPellow (ONPELLOW, the networked recorder) or CAcquisition, the
// plain recorder of the measurement library. It holds the recording
// parameters, the two records exchanged with the measurement library, the
// raw rows of a record, the per-channel gain, hold and trigger settings,
// the state flags of monitoring, arming and triggering, and the layout of
// the full-screen acquisition display.
//
// The files of the back-end: backend/ (construction, settings, the monitor
// loop, record conversion and stacking, monitor log), screen/ (the
// acquisition display), records/ (saving shot records), commands/ (the
// view's acquisition commands, keys and timers, receiving a shot).
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "acquisition/backend/channel_layout.h"
#include "acquisition/library/measurement_library_abi.h"
#include "platform/drawing/canvas.h"

class CMarlock95View;
class CMarlock95Doc;
class CHeader;
class CHeaderXY;
class CRecordInfo;
class CDlgDataAcquisition;
struct CAcquisitionOptionDialogs;
class CMonitorLoop;
struct CLineListRecord;
namespace pellow {
class ControllerSession;
struct NoiseCopy;
}  // namespace pellow

// What an accepted measuring-conditions dialog changed.
struct CSettingsChange {
  int bChanged = 0;
  int bTriggerChanged = 0;
  int bRateChanged = 0;
};

// Channel counts of the channel-count codes 0-7 and record lengths of the
// record-length codes 0-4.
inline constexpr int kChannelCountOfCode[8] = {1, 3, 6, 8, 12, 16, 24, 48};
inline constexpr int kSamplesOfLengthCode[5] = {1024, 2048, 4096, 8192, 16384};
// Stack modes (stk_flg).
enum StackMode : int { kStackPreview = 0, kStackNo = 1, kStackAuto = 2, kStackManualRearm = 3 };
// TriggerMode value of the software signal trigger.
inline constexpr int kSignalTriggerMode = 11;

// The names of the recording settings (section "General", all read and
// written by the back-end's LoadSettings / SaveSettings) that are also
// written alone the moment they change: the modeless dialog's choice, the
// survey line's ID and the next record number.
inline constexpr const char* kModelessDialogSetting = "bUseModelessDialog";
inline constexpr const char* kLineNameSetting = "LineName";
inline constexpr const char* kNextRecordSetting = "NextID";

class CAcquisition {
 public:
  CAcquisition();
  virtual ~CAcquisition();
  CAcquisition(const CAcquisition&) = delete;
  CAcquisition& operator=(const CAcquisition&) = delete;

  // ---- Virtual operations, in the order of their slots ----
  // First and last receiver positions (metres) for n channels.
  virtual void GetReceiverRange(float& first, float& last, int n);
  virtual void RedrawKeyHelp(CMarlock95View* view);
  virtual void DrawKeyHelp(platform::Canvas& dc);
  virtual void RedrawBottomLine(CMarlock95View* view);
  virtual void DrawBottomLine(platform::Canvas& dc);
  // Initialises the recorder: loads the measurement library, Init_DSP and,
  // when ready, Clear_ADC_Buf. dc may be null.
  virtual void InitDevice(platform::Canvas* dc);
  // Starts the monitor loop (noise monitor or armed wait) on the interface
  // thread: it prepares the loop and then polls the library from a timer
  // until the loop ends (trigger, stop request, error state or `passes`
  // passes; 0 means no limit). Returns at once.
  virtual void RunMonitorLoop(platform::Canvas* dc, CMarlock95View* view, int passes);
  virtual void DrawStatus(platform::Canvas& dc);
  // Raw counts of the last record into rows and headers; returns the trace count.
  virtual int ConvertRecord(float** rows, CHeader* headers);
  // The first raw count of the recorded channels (and the auxiliary one)
  // beyond what the recorder's words hold (-nFullScaleCounts to
  // nFullScaleCounts - 1), named by channel, sample and count; empty when
  // every count is one the recorder can give. A library that hands over
  // wider words than its recorder's gives samples that were never measured.
  std::string CountBeyondWidth();
  virtual void Trigger();
  virtual int SubtractChannelOffsets();
  virtual int SubtractOffsetTable();
  virtual int MeasureChannelOffsets();
  virtual void DrawLineIdBox(platform::Canvas& dc);
  virtual void GetMaxDimensions(int& nMaxSamples, int& nMaxTraces);
  virtual void FillRateList(CDlgDataAcquisition& dialog);
  virtual void FillLengthList(CDlgDataAcquisition& dialog);
  virtual void ApplySettingsDialog(CSettingsChange& result, CDlgDataAcquisition& dialog, CMarlock95View* view);
  virtual void ReorderChannels12(int samples, float** rows);
  virtual void ReorderChannels24(int samples, float** rows);
  virtual void Arm();
  virtual void Disarm();
  virtual int CheckSignalTrigger(int samples);
  virtual int SendSamplingSetup(CMarlock95View* view);
  virtual void LoadSettings();
  virtual void SaveSettings();
  virtual int OnChannelCountFound(CMarlock95View* view, int maximum);
  // Headers of an empty screen; returns their count.
  virtual int FillChannelTable(CHeader* headers);
  virtual void DrawScreen(CMarlock95View* view, int flag, platform::Canvas& dc);
  virtual void Redraw(CMarlock95View* view, int flag);
  virtual void GetTimeScale(float* hscale);
  // The measuring-conditions dialog for `channels` channels; 1 when accepted.
  // Its rows open the back-end's own option dialogs, or the ones given.
  int EditSettings(CMarlock95View* view, int channels);
  virtual int EditSettings(CMarlock95View* view, int channels, const CAcquisitionOptionDialogs& optionDialogs);
  virtual int EditTriggerLevel();
  // Writes the signal trigger level alone (a trigger dialog's OK).
  void SaveTriggerLevel();
  virtual const char* BackEndName() const { return "CAcquisition"; }

  // ---- Non-virtual members ----
  // The option dialogs (backend/option_dialog_runs.cpp). The gain and hold
  // dialogs change gain_bf / hold_bf while they are open (the view repaints
  // the channel boxes); they return 1 when accepted with a changed code,
  // and on Cancel every code is as before.
  int EditGains(CMarlock95View* view, int channels);
  int EditAllGains(CMarlock95View* view, int channels);
  int EditHolds(CMarlock95View* view, int channels);
  // Normalisation (0 on, 1 off) and shading mode (0, 1, -1); 1 when accepted.
  int EditDisplay(int& normalize, int& plotMode);
  // The highest gain code of the recorder: 1 networked, 2 XP24, else 3.
  int MaxGainCode() const;
  // The highest channel-count code of the recorder: 48 channels for the
  // networked recorder; the measurement library's recorders have 24 inputs
  // and their hammer on row 24.
  int MaxChannelCode() const;
  // Noise rows of the monitor (kNoiseRowCount rows) into receiver order by the
  // cable type: each 12-channel section or 24-channel module whose
  // direction flag is 1 is reversed within itself.
  static constexpr int kNoiseRowCount = 48;
  // The channels a record holds: the channel count, at most the inputs the
  // recorder has (24 for the measurement library's recorders).
  virtual int RecordedChannels() const;
  // The cable type and directions, and the layout of the recorded channels
  // on them (backend/channel_layout.h): the one mapping of the monitor, the
  // record, the gain map and the screen.
  CSpreadSettings Spread() const;
  void SetSpread(const CSpreadSettings& spread);
  CChannelLayout Layout() const { return CChannelLayout(RecordedChannels(), Spread()); }
  // Rows of the acquisition screen and the monitor: one per receiver from
  // the first to the last one recorded (the auxiliary channel below them).
  int ScreenRows() const;
  void RequestStop() { bStopRequest = 1; }
  // Stops the library: clears bMonitoring and bStopRequest, writes status 9
  // and polls once without monitor values; also ends a running loop.
  void StopMeasurement();
  void SetTraceSpacing(int n);
  // Adds n traces of rows into the stacking accumulator (the first record
  // of a stack replaces it: the rest of each row up to `capacity` samples
  // and the rows of an earlier, larger stack are cleared, and its headers go
  // into accumulatorHeaders) and counts the record. A record whose sum with
  // the stack leaves the finite numbers is refused: false, the stack and
  // its count unchanged, the reason in *refusal.
  bool StackRecord(int n, float** accumulator, CHeader* accumulatorHeaders, float** rows, const CHeader* headers,
                   int capacity, std::string* refusal = nullptr);
  // Copies the stacked rows (full capacity) and their headers back; returns
  // the number of stacked traces.
  int ShowStack(float** accumulator, const CHeader* accumulatorHeaders, float** rows, CHeader* headers,
                int capacity) const;
  // Forgets the stack (after a save, or when it is dropped).
  void ResetStack();
  void ClearHolds();
  void SetHolds();
  // Channel-count code for a channel count: the first code whose count
  // reaches it, 9 when none does.
  static int ChannelCodeFor(int channels);
  // Channel count and record length of the current parameters.
  int ChannelCount() const;
  int RecordSamples() const;
  // Sample interval of the current rate code, microseconds.
  float SampleIntervalUs() const;
  // Gain-list entry of a gain code (codes beyond the list take its last entry).
  float GainOfCode(int code) const;
  // Rebuilds gain_map from gain_bf: the code of trace t (receiver order)
  // goes to the input that records it; inputs nobody records keep the
  // code of their own index.
  void BuildGainMap();
  // Receiver position of channel i (cm) and the source position (cm).
  int ReceiverPositionCm(int i) const;
  int SourcePositionCm() const;
  // The raw row of a channel (kRawRowSamples counts).
  std::int32_t* RawRow(int channel) { return raw_data.get() + static_cast<std::size_t>(channel) * kRawRowSamples; }
  // The monitor value as a signed count: the recorder's word (16 bits, or
  // 24 bits for the 24-bit recorder) sign-extended.
  std::int32_t MonitorCount(int channel) const;
  // Loads the measurement library named by the settings; false after a
  // message when it cannot be loaded.
  bool EnsureLibrary(bool showMessage);
  // While the loaded library simulates the recorder: what the notes of
  // every saved record say, in English whatever the language (empty for a
  // seismograph's library and for the networked recorder).
  std::string SimulatedRecorderText() const;
  // Its short form in the window's title; empty as above.
  std::string SimulatedTitleMark() const;
  // The window's title marked while the recorder is simulated.
  void MarkTitle();
  // At the program's start in an instrument mode: loads the library (or
  // says why not), marks the title and tells a simulated recorder, with its
  // library, in a box.
  void AnnounceRecorder();
  // The running monitor loop (nullptr when none was started).
  CMonitorLoop* MonitorLoop() const { return m_pMonitorLoop.get(); }
  // The view the back-end draws into (set when the view registers its
  // acquisition commands).
  CMarlock95View* m_pView = nullptr;

  // Screen helpers (screen/acquisition_screen.cpp).
  // Positions of the screen for the current channel count: trace spacing,
  // left and top of the monitor area (the axis frame's margins), its bottom.
  void LayoutScreen();
  // The bottom of the monitor area and the prompt line below it for n
  // channels under a frame reaching down to frameBottom: the class's own
  // rows, moved down for the channels and kept inside the view.
  void PlaceScreenRows(int frameBottom, int n);
  // The axis frame for n channels over 0 to timeEndMs, with the traces
  // brought closer where the view is too low for them; lays out the rows
  // and gives the display parameters back. Returns the frame's bottom.
  int DrawScreenFrame(CMarlock95View* view, platform::Canvas& dc, int n, float timeEndMs);
  // The key help of the screen's top line.
  virtual std::string KeyHelpText() const;
  // Where the line ID and the procedure that follow the key help must end
  // (logical units) in a view `width` wide: before its right margin, or
  // before a text the screen keeps further right on that row.
  virtual int KeyRowTextsEnd(platform::Canvas& dc, int width) const;
  // Channel numbers ("AUX" for the auxiliary one) left of the traces.
  void DrawChannelLabels(platform::Canvas& dc, int x, int y0, bool withAux, int n);
  // Gain squares (red, one per gain step) or the blue hold box of each channel.
  void DrawChannelBoxes(platform::Canvas& dc, int n);
  // "Wait a moment !" (wait 1) or "Ready for data acquisition !" (wait 0).
  void DrawWaitMessage(platform::Canvas& dc, int wait);
  // The prompt line; its text is kept (m_csPrompt) and drawn again by
  // every paint of acquisition mode and every drawing of the screen until
  // the next prompt. It is drawn inside the band it clears (m_rcPromptBand),
  // before the line ID: a long prompt in a smaller font, shortened in the
  // middle where even that is too wide.
  void DrawPromptLine(platform::Canvas& dc, const std::string& text);
  std::string m_csPrompt;
  // The file the prompt names (a record saved): once it is no longer there
  // (moved away), the prompt goes.
  std::string m_csPromptFile;
  // No prompt any more (the next paint draws none).
  void ForgetPrompt();
  // Forgets a prompt whose file is gone; true when it did.
  bool ForgetPromptOfMissingFile();
  platform::Rect m_rcPromptBand{};
  // Before the screen is laid out anew: the band of the prompt drawn last
  // is cleared (its row may move); after it the prompt is drawn again.
  void ClearPromptBand(platform::Canvas& dc);
  void DrawPromptAgain(platform::Canvas& dc);
  // The prompt line drawn on the view's backing image.
  void ShowPromptLine(CMarlock95View* view, const std::string& text);
  // A command's progress on the prompt line (where the key help is no
  // place for it); a repaint shows the prompt again.
  void ShowProgressLine(CMarlock95View* view, const std::string& text);
  void DrawAmplitudeText(platform::Canvas& dc);
  // The noise traces of the monitors. A plotted value moves its channel's
  // trace by 160 x the display amplitude x the value where the channels lie
  // at the spacing of 24 channels, and in proportion to their spacing
  // otherwise, so that each trace keeps to the room its channel has.
  double MonitorDeflection(double value) const;
  // Height (units down from the top of the view) of channel row g's trace
  // moved by a deflection, held in the row's band (half a spacing above and
  // below the trace) and in the monitor area.
  double MonitorTraceHeight(int row, double deflection) const;
  // Clears the monitor area from x0 to x1 ahead of the noise traces and
  // draws the frame's top and bottom lines again across the cleared band.
  void ClearMonitorBand(platform::Canvas& dc, int x0, int x1);
  // Draws again the lines of the view's last trace frame that lie in the
  // rectangle (logical units, y up): its top and bottom, its time grid and
  // its ends.
  void RedrawFrameIn(platform::Canvas& dc, const platform::Rect& r) const;
  // The key help at the top left in its band (the keys of the other
  // commands are named in the Data acquisition menu, which every
  // acquisition mode has).
  void WriteKeyHelp(platform::Canvas& dc, const std::string& text);
  // The key help's row with the text: the key help, or the Shift keys'
  // line; each clears what the other left.
  void WriteKeyRow(platform::Canvas& dc, const std::string& text) const;
  // The keys held with Shift ("F1:Acquisition menu F2:Geometry ...").
  static std::string ShiftKeysText();
  // Where the key help ends, by its measured width; 0 without one.
  int KeyLineEnd(platform::Canvas& dc) const;
  // "Line ID=%s" with the line ID at (x, y) (after the key help on its
  // row), the procedure's name and record count 350 units to the right
  // (further left in a narrow window, never over the line ID).
  static void DrawLineId(platform::Canvas& dc, int x, int y);
  // The recording parameters in status panes 0-7 of at least the given
  // widths (pixels) where the window has room, else as wide as their texts,
  // with the battery voltage.
  // A battery voltage that is not a number shows as "--".
  void ShowStatus(float batteryVolts, const int widths[8]);
  // The status panes of this recorder with the values in force (DrawStatus
  // shows them with the procedure's texts).
  virtual void ShowStatusPanes();
  // The procedure's next-ID and status texts in a font of the size, the
  // next ID right of the key help by its measured width, the status text
  // from rowLeft, each kept inside the view (the next ID moved only when moveNext: beside the line
  // ID of the key help's row it stays where it is). A next ID with no room
  // on its row ends the status text's row, or, with no room there either,
  // is left to its status pane.
  void DrawProcedureStatus(platform::Canvas& dc, int size, platform::Point next, platform::Point status,
                           bool moveNext = true, int rowLeft = 0);
  // The room of a record shown on the screen's view: right of the time
  // axis' end the room of its last label, below the distance axis the
  // prompt line. False while the view's size is unknown.
  bool RecordRoom(int* right, int* bottom) const;
  // GetTimeScale: the receiver range, and the time scale that shows a
  // record of the current length as the screen's time window does (factor
  // 2,000,000 for its 2 s).
  void TimeScaleOfRecord(float* hscale, float factor);
  // The font of the screen's texts in the language, of a size in tenths of
  // a point of the instrument's screen (200 the channel numbers, 350 the
  // key help, 700 the wait message).
  static platform::Font ScreenFont(int size);

  // Saving shot records (records/shot_record.cpp).
  // Saves n traces as "<data folder>/rl<line ID><NextID, four digits>.sg2"
  // (32-bit floats, each trace with the position's coordinates), adds the
  // file to the recent files and the file group, writes the line list,
  // moves the procedure on and advances NextID. An existing record file is
  // never replaced: the next free record number is taken. Returns the path;
  // empty when nothing was saved (cancelled or failed, the record then stays
  // in memory and NextID, the file group and the lists are unchanged).
  // `time`: the record's acquisition time (its shot's), written as it is
  // whenever the save happens; none: the time of the save.
  std::string SaveShotRecord(int n, float** rows, const CHeader* headers, const CHeaderXY& position,
                             const CRecordInfo* time = nullptr);
  // The position a record is saved with: the document's current GPS fix
  // (x, y, latitude, longitude); without a fix the coordinates say "no
  // geographic position".
  static CHeaderXY DocumentPosition(const CMarlock95Doc* doc);
  // The line's XML list: its path ("<folder>/<name>.xml" for a named line,
  // else "<folder>/rl<line ID>.xml"), written when lists are written (not in
  // English); returns the path of the list written, empty when none was.
  std::string WriteLineFileList(CMarlock95View* view, CMarlock95Doc* doc, const CHeaderXY* position);
  // The line's list path (as above) and its line record: procedure, record
  // count and the line's pick file once one was recorded.
  static std::string LineFileListPath();
  static CLineListRecord LineListRecord();
  // File > Save file list(XML) in acquisition mode: the file group with the
  // line record to the chosen path; 1 when written.
  int WriteLineFileListTo(CMarlock95Doc* doc, const std::string& path);
  // The line's list meant for path went to `written` (empty: not written).
  static void NoteLineListWritten(const std::string& path, const std::string& written);
  // The line's pick file (short name, in the data folder) becomes part of
  // the line: its list on disk is rewritten with it (when lists are written).
  void RecordLinePickFile(CMarlock95Doc* doc, const std::string& pickName);
  static std::string RecordFilePath(const std::string& folder, const std::string& lineId, int id);
  // The data folder of the survey line (the current folder when it has none).
  static std::string DataFolder();

  // Monitor log (backend/monitor_log.cpp).
  int OpenMonitorLog();
  // Opens "monitor_<year>_<month>_<day>_<hour>.txt" in the current folder.
  int OpenMonitorLogAt(int year, int month, int day, int hour);
  int CloseMonitorLog();
  // Rolls the log over at the full hour for the given local time.
  void CheckMonitorLogRollover(int minute, int second, int year, int month, int day, int hour);
  // Writes one line of the 24 monitor values at the given local time.
  void WriteMonitorLogLine(int day, int hour, int minute, int second, int year, int month);
  void WriteMonitorLogLineNow();

  // ---- Fields ----
  int bDeviceActive = 0;
  int bAutomaticShift = 1;
  int iReferenceChannel = 11;
  int iAuxChannel = 24;
  int NextID = 1;
  int nPromptLineY = 1160;
  float fSampleIntervals[11] = {25.0f, 50.0f, 100.0f, 200.0f, 500.0f, 1000.0f, 2000.0f};
  int nSampleIntervals = 7;
  int nGainCount = 4;
  float fGainList[4] = {16.0f, 64.0f, 256.0f, 1024.0f};
  int nFullScaleCounts = 32768;
  int nDisplayFullScale = 32768;
  float fFullScaleVolts = 1.6f;
  // Bits of a monitor value word (16; 24 for the 24-bit recorder).
  int nMonitorValueBits = 16;
  int iProcedureKind = 0;
  int bManualReceiverInterval = 0;
  int iReceiverDistance[kAcquisitionChannels] = {};
  FLAG setFLG;
  PARM setPRM;
  // Monitor log.
  int bMonitorLogRolloverArmed = 0;
  std::uint32_t dwMonitorLogStart = 0;
  std::FILE* pMonitorLogFile = nullptr;
  int bMonitorLog = 0;
  std::string m_csMonitorLogPath;
  int bShowController = 0;
  int bUseModelessDialog = 1;
  int nDrawChannels = 12;
  int bMonitoring = 0;
  int bArmed = 0;
  int bRecording = 0;
  int bStopRequest = 0;
  int bTriggerReceived = 0;
  int nStackCount = 0;
  // Traces of the records in the stacking accumulator.
  int m_nStackTraces = 0;
  int iCableChannel = 0;
  int iDirectionFirst = 0;
  int iDirectionSecond = 1;
  int iDirectionThird = 0;
  int iDirectionFourth = 1;
  int iDirectionFirst24 = 0;
  int iDirectionSecond24 = 0;
  int bAutomaticRearm = 0;
  int SaveAux = 1;
  int bContinuousMeasurement = 0;
  int iStackDialogStage = 0;
  float SignalTriggerLevel = 10.0f;
  float fSavedSignalTriggerLevel = 10.0f;
  // The trigger mode kept while continuous measurement runs on the signal
  // trigger; it comes back when the measurement stops.
  int iSavedTriggerMode = kSignalTriggerMode;
  unsigned char hold_bf[kAcquisitionChannels] = {};
  unsigned char gain_bf_lib[kAcquisitionChannels] = {};
  unsigned char gain_bf[kAcquisitionChannels] = {};
  unsigned char gain_map[kAcquisitionChannels] = {};
  // Raw rows: kRawRowCount x kRawRowSamples counts, row i = channel i.
  std::unique_ptr<std::int32_t[]> raw_data;
  // Monitor values: one per input row, then as many more cleared with them.
  std::int32_t monitor_data[kMonitorValueCount] = {};
  int nChannelOffset[kLibraryInputRows] = {};
  int bSignalTriggerActive[kAcquisitionChannels] = {};
  float fTimeScale = 0.85f;
  float fTraceSpacingBase = 34.0f;
  float fTraceSpacing = 34.0f;
  // The widest spacing and the largest time scale the view has room for
  // (0: no limit); set by the screen.
  float m_fSpacingLimit = 0.0f;
  float m_fTimeScaleLimit = 0.0f;
  // The time scale of the screen and its monitor: fTimeScale, less where
  // the view is narrower than the screen's time window.
  float ScreenTimeScale() const {
    return m_fTimeScaleLimit > 0.0f && m_fTimeScaleLimit < fTimeScale ? m_fTimeScaleLimit : fTimeScale;
  }
  int nSpacingChannels = 24;
  float fSourcePosition = -0.5f;
  float fFirstReceiver = 0.0f;
  int bRecordReady = 0;
  int TriggerMode = kSignalTriggerMode;
  float fTraceOffset = 2.0f;
  int nMonitorTop = 5;
  int m_nMonitorLeft = 300;
  // The axis frame as the screen last drew it (left, top and bottom lines,
  // right end; empty before the first screen).
  platform::Rect m_rcFrame{};
  // The class's own monitor bottom and prompt line; the screen moves both
  // down when its channels need the room.
  int m_nMonitorBottomBase = 950;
  int m_nPromptLineBase = 1160;
  int nMonitorBottom = 950;
  int nRedrawCount = 0;
  // Main window size in acquisition mode.
  int m_nScreenWidth = 810;
  int m_nScreenHeight = 580;
  // Networked recorder: the controller has not answered yet.
  int m_bControllerNotReady = 0;
  // 1 while "Wait a moment !" is on the acquisition screen.
  int m_bNotReadyForAcquisition = 0;
  // Asks the wiggle plotter to take the time scale of the record (GetTimeScale).
  int m_bTimeScaleRequest = 0;
  // The factor of the conversion (fFullScaleVolts / nFullScaleCounts),
  // computed on first use.
  float m_fConversionFactor = 0.0f;
  int m_bConversionFactorSet = 0;
  // Simulated library of the recorder kind, used when the settings name none.
  std::string m_csDefaultLibrary;
  // 1 once Init_DSP was called.
  int m_bDeviceInitialised = 0;

 protected:
  std::unique_ptr<CMonitorLoop> m_pMonitorLoop;
  friend class CMonitorLoop;
};

class CAcquisitionXP : public CAcquisition {
 public:
  CAcquisitionXP();
  void DrawStatus(platform::Canvas& dc) override;
  void DrawLineIdBox(platform::Canvas& dc) override;
  void GetMaxDimensions(int& nMaxSamples, int& nMaxTraces) override;
  // First receiver and the last one of channel count + 1 receivers.
  virtual void GetReceiverRangeExtended(float& first, float& last);
  const char* BackEndName() const override { return "CAcquisitionXP"; }
};

class CAcquisitionXP24 : public CAcquisitionXP {
 public:
  CAcquisitionXP24();
  // The calibration record's samples an offset is the mean of: from
  // kOffsetFirstSample up to the shortest record's length, kOffsetEndSample
  // (the offset log holds every sample up to it).
  static constexpr int kOffsetFirstSample = 100;
  static constexpr int kOffsetEndSample = 1024;
  int SubtractChannelOffsets() override;
  int SubtractOffsetTable() override;
  int MeasureChannelOffsets() override;
  void FillRateList(CDlgDataAcquisition& dialog) override;
  const char* BackEndName() const override { return "CAcquisitionXP24"; }
};

// The networked recorder driven through its controller program (files in
// networked/): the controller is started by the program, commands go to it
// as texts over the message bus, the record and the noise come through two
// shared blocks, and the noise is copied by a worker thread and drawn by the
// interface thread.
class CAcquisitionPellow : public CAcquisitionXP {
 public:
  CAcquisitionPellow();
  ~CAcquisitionPellow() override;
  void GetMaxDimensions(int& nMaxSamples, int& nMaxTraces) override;
  // Takes the recorder session, maps the blocks and starts the controller
  // (once); while another program holds the session it says so and stays
  // out of it.
  void InitDevice(platform::Canvas* dc) override;
  // Starts the noise worker and the interface thread's poll timer; returns
  // at once. Does nothing while the controller has not reported readiness.
  void RunMonitorLoop(platform::Canvas* dc, CMarlock95View* view, int passes) override;
  void Trigger() override;
  void Arm() override;
  void Disarm() override;
  int SendSamplingSetup(CMarlock95View* view) override;
  int OnChannelCountFound(CMarlock95View* view, int maximum) override;
  // The record taken from the controller (the oldest waiting one) into
  // rows: one trace per recorded slab at its receiver (the channel layout),
  // held channels kept.
  int ConvertRecord(float** rows, CHeader* headers) override;
  // The channel count, at most the recorder's channels (before it reported
  // them, the screen's channels).
  int RecordedChannels() const override;
  void LoadSettings() override;
  void SaveSettings() override;
  void ApplySettingsDialog(CSettingsChange& result, CDlgDataAcquisition& dialog, CMarlock95View* view) override;
  // Keeps a copy of the pre-trigger count, then the measuring conditions.
  using CAcquisition::EditSettings;
  int EditSettings(CMarlock95View* view, int channels, const CAcquisitionOptionDialogs& optionDialogs) override;
  // The recorder's 11 sample intervals ("%.3f" for 20.833, "%.2f" for 31.25,
  // "%.1f" for 62.5, whole numbers for the rest).
  void FillRateList(CDlgDataAcquisition& dialog) override;
  int FillChannelTable(CHeader* headers) override;
  // The signal-trigger set-up (level, pre-trigger, traces that may fire);
  // on OK stored with the settings; 1 when accepted.
  int EditTriggerLevel() override;
  const char* BackEndName() const override { return "CAcquisitionPellow"; }
  // Its screen (screen/networked_screen.cpp): 0-5000 ms for the recorder's
  // channels without an auxiliary one, the battery from the noise block,
  // the quick-MASW step in the key help, the logo.
  void DrawScreen(CMarlock95View* view, int flag, platform::Canvas& dc) override;
  void DrawKeyHelp(platform::Canvas& dc) override;
  std::string KeyHelpText() const override;
  int KeyRowTextsEnd(platform::Canvas& dc, int width) const override;
  void DrawStatus(platform::Canvas& dc) override;
  void ShowStatusPanes() override;
  // The status panes again when a noise block brings another battery
  // voltage than they show (the screen may be drawn before the first block).
  void ShowNoiseBattery();
  void GetTimeScale(float* hscale) override;
  // The recorder's mark at the top left once the controller is ready, else
  // its place left blank.
  void DrawLogo(platform::Canvas& dc);
  // Channels of the screen: the noise block's count (the last known one
  // before the first block), 8 to 48.
  int ScreenChannels() const;
  // A fresh noise copy into receiver order (ReorderChannels12 or 24 by the
  // cable type) before it is checked and drawn.
  void ArrangeNoiseRows(pellow::NoiseCopy& noise);
  // Pass m_nNoisePass of the noise display: the pass's band cleared and one
  // line per drawn channel (nDrawChannels), then the prompt.
  void DrawNoisePass(platform::Canvas& dc, const pellow::NoiseCopy& noise, const std::string& prompt);

  // Sends "SetupTriggerOption" with the trigger level of the settings.
  void SendTriggerOption();
  // One poll of the interface thread: takes the worker's newest copy, sets
  // the flags from its state, draws it and fires the software trigger.
  // 1 to go on, 0 when the monitor ended.
  int PollNoise(CMarlock95View* view);
  // Applies a noise block's state word to FLAG and the flags.
  void ApplyNoiseState(int state);
  // The software signal trigger on one row: 1 (and "ManualTrigger" sent)
  // when a sample reaches the level.
  int CheckSignalTriggerRow(const float* row, int samples);
  static double SignalThreshold(float levelPercent);
  // Stops the worker (joined) and the poll timer.
  void StopNoiseMonitor();
  // The controller ended: says so, stops monitoring; what is in memory stays.
  void OnControllerLost(CMarlock95View* view);
  // Before the monitor starts (F1, F3): true with the session's blocks and a
  // running controller. Otherwise the session is taken again (another
  // program may have ended) or a new controller is started, or the reason
  // why not is shown; false, since the controller greets first.
  bool ReadyToMonitor(CMarlock95View* view);
  pellow::ControllerSession* Session() const { return m_pSession.get(); }
  static constexpr int kNoisePollTimerId = 2;
  static constexpr int kNoisePollMs = 200;

  int nPellowChanneles = 24;
  int n_pre_trigger = 450;
  int n_pre_trigger_saved = 450;
  // The controller program (empty: SC_Korvane beside this program); profile
  // value "PellowControllerPath".
  std::string m_csControllerPath;
  // Noise display: passes drawn in this sweep and the pens of the channels.
  int m_nNoisePass = 0;
  int m_bNoisePollRunning = 0;
  // 1 once the refusal of a faulty noise block is on the prompt line.
  int m_bNoiseRefusalShown = 0;
  pellow::NoiseCopy* NoiseRows() const { return m_pNoise.get(); }

 private:
  // Starts the controller and gives it the channel count; false after
  // saying why it cannot be started.
  bool LaunchController();
  // The battery voltage the status panes show (below 0 before they show one).
  float m_fBatteryShown = -1.0f;
  std::unique_ptr<pellow::ControllerSession> m_pSession;
  std::unique_ptr<pellow::NoiseCopy> m_pNoise;
};

extern CAcquisition* g_pAcquisition;
