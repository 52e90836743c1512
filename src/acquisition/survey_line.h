#pragma once
// The current survey line of acquisition and its field procedure.
#include <memory>
#include <string>

class CKVDProcedure {
 public:
  explicit CKVDProcedure(int type) : m_iType(type) {}
  virtual ~CKVDProcedure() = default;
  // The procedure's welcome step.
  virtual void ShowWelcome();
  int Type() const { return m_iType; }
  float m_fLength = 0.0f;

 private:
  int m_iType;
};

class CSurveyLine {
 public:
  CSurveyLine();
  // Creates the field procedure of the current type (1 to 14) and makes it current.
  void CreateProcedure();
  // Makes the folder the survey line's folder; returns the previous one.
  std::string SetFolder(const std::string& folder);

  int m_iLine = -1;
  int m_iType = 0;       // procedure type code; 7 = ground water
  std::string m_csLineId;
  std::string m_csFolder;
  std::unique_ptr<CKVDProcedure> m_pProcedure;
};

extern CSurveyLine* g_pSurveyLine;
