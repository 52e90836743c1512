#pragma once
// The base of the guided field procedures: a small step machine advanced by
// Enter on the acquisition screen. The base fixes the operations the screen,
// the record save, the file group and the menu commands call, gives the
// neutral behaviour of each and implements what every procedure shares: the
// record prompt, the next-shot prompt, the source advance after a record,
// the step confirmation, the geometry completion and the geometry edit.
#include <memory>
#include <string>

class CMarlock95View;
class CMarlock95Doc;
class CSurveyLine;
class CXmlFileList;
struct CProcedureAnalysis;

class CKVDProcedure {
 public:
  // The analysis steps are the line's (they outlive the procedure).
  CKVDProcedure(const CProcedureAnalysis& analysis, int type) : m_Analysis(analysis), m_iType(type) {}
  virtual ~CKVDProcedure() = default;
  CKVDProcedure(const CKVDProcedure&) = delete;
  CKVDProcedure& operator=(const CKVDProcedure&) = delete;

  // While the line holds fewer records than planned: "Do the data
  // acquisition" with the source position, 1. Then the line's list is
  // written and the completion is shown, 0.
  virtual int PromptNextRecord(CMarlock95Doc* doc);
  // "Ready to proceed?": Yes 1, Cancel 0, Back lowers the step and gives 1.
  virtual int ConfirmStep(CMarlock95View* view);
  virtual int ShowWelcome() { return 1; }
  // The next step on Enter.
  virtual int NextStep(CMarlock95View*) { return 1; }
  // After each saved record: source += source interval (the first receiver
  // too when the receivers move); returns 1.
  virtual int AdvanceSource(CMarlock95Doc* doc);
  // "Next shot location is %fm" while records are missing (1), else the
  // line's list and the completion message (0).
  virtual int ShowNextShotLocation(CMarlock95Doc* doc);
  virtual std::string GetName() const;
  virtual int GetRecordCount() const { return m_iStep; }
  virtual int SetUp(CMarlock95View*) { return 0; }
  virtual std::string GetStatusText() const { return std::string(); }
  // "Next ID=%d(%.1fm)" with the next record ID and the source position.
  virtual std::string GetNextIdText() const;
  // Runs when the recorder is armed before a record.
  virtual void Restart(CMarlock95View*) {}
  virtual int AfterDepthRecord(float) { return 0; }
  virtual float AskNextDepth() { return 0.0f; }
  virtual float GetDepth() const { return 0.0f; }
  virtual void SetDepth(float) {}
  virtual int GetComponentMode() const { return 0; }
  virtual int GetKindCode() const { return 0; }
  virtual int GetDirection() const { return 0; }
  virtual void SetDirection(int) {}
  virtual void ResetToDefaults() {}
  // A line restored from its file list; 1 when the procedure goes on.
  virtual int RestoreState(CSurveyLine*, const CXmlFileList&) { return 1; }
  // The geometry edit dialog; 1 after OK.
  virtual int EditStep(CMarlock95View* view);
  virtual std::string GetKeyPrompt() const { return std::string(); }
  virtual void StoreLeftShotFile(const std::string&, float) {}
  virtual void StoreRightShotFile(const std::string&, float) {}
  virtual void StoreVerticalShotFile(const std::string&, float) {}

  // The file group rebuilds its geometry from its files, the line's list is
  // written and "Source-receiver geometry is completed" is shown.
  int CompleteGeometry(CMarlock95View* view);

  int Type() const { return m_iType; }

  // Recording defaults of a procedure: gains of channels 0..gainChannels-1,
  // the parameter record's rate, length, pre-trigger, trigger byte and
  // stacking, the trigger mode and, when channelCode >= 0, the channel code.
  struct RecordingDefaults {
    int gain = 0;
    int gainChannels = 0;
    bool clearHolds = false;
    int rate = 6, length = 0, preTrigger = 0, trigger = 11, triggerMode = 11, stack = 1;
    int channelCode = -1;
  };

  int m_nReceivers = 0;       // receivers chosen in the set-up
  int m_nPlannedRecords = 0;  // records the procedure expects
  int m_bFirstUse = 1;
  int m_iWizardType = 0;
  int m_iStep = 0;
  float m_fLength = 0.0f;  // spread length in metres (receivers x interval)

 protected:
  // The analysis and hand-over operations the procedure's steps run.
  const CProcedureAnalysis& m_Analysis;
  // The number of records taken on the line (the file group's count).
  static int FileCount();
  static void SetFileCount(int n);
  // Repaints the view when there is one.
  static void Repaint(CMarlock95View* view);
  // The line's list written now; its path.
  static std::string WriteLineList(CMarlock95Doc* doc);
  // A fixed spread planned: its length from the receivers and the interval,
  // no records yet, the first source position.
  void StartSpread(float interval, float firstSource);
  // Steps 1 and 2 of a spread (records prompted until all are taken, then
  // the geometry completed); false for other steps.
  bool RunSpreadStep(CMarlock95View* view);
  // The pick data set written as the line's pick file ("rl<line>.pvs" in the
  // line's folder); its path, empty after a message when it failed.
  static std::string WriteLinePickFile(int phaseVelocity);
  void ShowCompletion(const std::string& listPath) const;
  // The receiver-interval dialog preset with the surface-wave parameters'
  // interval; true after OK (the interval then set).
  static bool AskReceiverInterval();
  // Wiggles with the positive side shaded (1) or plain (0).
  static void SetShading(int on);
  static void SetNormalize();
  // Asks the question and applies the defaults on OK; true after OK.
  static bool ApplyRecordingDefaults(const std::string& question, const RecordingDefaults& d);

 private:
  int m_iType;
};

// Instrument mode: the program drives a seismograph itself.
bool ProcedureInstrumentMode();
