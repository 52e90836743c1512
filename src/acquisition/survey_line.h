#pragma once
// The current survey line of acquisition and its field procedure.
#include <memory>
#include <string>

class CMarlock95View;
class CMarlock95Doc;

// A guided field procedure. The base keeps a step index and gives the
// neutral behaviour of every operation the acquisition screen, the record
// save and the stacking call; the procedures of the survey kinds replace
// them.
class CKVDProcedure {
 public:
  explicit CKVDProcedure(int type) : m_iType(type) {}
  virtual ~CKVDProcedure() = default;
  // The procedure's welcome step.
  virtual void ShowWelcome();
  // The next step on Enter; 1 when it ran.
  virtual int NextStep(CMarlock95View* view) { return 1; }
  // Moves the source on after a saved record (source += source interval,
  // the first receiver too when the receivers move); returns 1.
  virtual int AdvanceSource(CMarlock95Doc* doc);
  virtual std::string GetName() const;
  virtual int GetRecordCount() const { return m_iStep; }
  virtual int SetUp(CMarlock95View* view) { return 0; }
  virtual std::string GetStatusText() const { return std::string(); }
  // "Next ID=%d(%.1fm)" with the next record ID and the source position.
  virtual std::string GetNextIdText() const;
  // Runs when the recorder is armed before a record.
  virtual void Restart(CMarlock95View* view) {}
  virtual float GetDepth() const { return 0.0f; }
  virtual int GetComponentMode() const { return 0; }
  virtual int GetKindCode() const { return 0; }
  virtual int GetDirection() const { return 0; }
  virtual std::string GetKeyPrompt() const { return std::string(); }
  int Type() const { return m_iType; }
  float m_fLength = 0.0f;
  int m_iStep = 0;

 private:
  int m_iType;
};

class CSurveyLine {
 public:
  CSurveyLine();
  // Reloads the back-end's settings (line index and next record ID among
  // them), advances the line (index + 1, 675 wraps to 0; the new index is
  // stored at once so that a line ID is not given out twice) and creates
  // the field procedure of the current type (1 to 14), which becomes current.
  void CreateProcedure();
  // Makes the folder the survey line's folder; returns the previous one.
  std::string SetFolder(const std::string& folder);
  std::string GetDataFolder() const { return m_csFolder; }
  // The line's name when its index is negative, else two letters from the
  // index ("aa" for 0, "zz" for 675); an unnamed line's index is first
  // raised to at least 0.
  std::string LineIdText();
  // A line ID as the user typed it: two lower-case letters give the index,
  // any other text becomes the line's name (index -1); empty changes nothing.
  void SetLineIdText(const std::string& text);

  int m_iLine = -1;
  int m_iType = 0;       // procedure type code; 7 = ground water
  std::string m_csLineName;
  std::string m_csLineId;
  std::string m_csFolder;
  // The line's XML list, once one was written.
  std::string m_csLineListPath;
  std::unique_ptr<CKVDProcedure> m_pProcedure;
};

extern CSurveyLine* g_pSurveyLine;
