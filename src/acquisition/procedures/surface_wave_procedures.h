#pragma once
// The surface-wave field procedures of the instrument: 1D MASW (one shot
// gather into a dispersion curve), 2D MASW (a roll-along line analysed by
// CMP cross-correlation into many curves) and MAM (microtremor array
// records analysed by spatial autocorrelation).
#include "acquisition/procedures/kvd_procedure.h"

class CKVDProcedureMASW1D : public CKVDProcedure {
 public:
  explicit CKVDProcedureMASW1D(int type = 2);
  int ShowWelcome() override;
  int NextStep(CMarlock95View* view) override;
  std::string GetName() const override;
  void Restart(CMarlock95View* view) override;
  void ResetToDefaults() override;
};

class CKVDProcedureMASW2D : public CKVDProcedure {
 public:
  explicit CKVDProcedureMASW2D(int type = 3);
  int ShowWelcome() override;
  int NextStep(CMarlock95View* view) override;
  int ConfirmStep(CMarlock95View* view) override;
  int AdvanceSource(CMarlock95Doc* doc) override;
  std::string GetName() const override;
  std::string GetStatusText() const override;
  void Restart(CMarlock95View* view) override;
  void ResetToDefaults() override;
  int RestoreState(CSurveyLine* line, const CXmlFileList& state) override;

  int m_bAnalysisStarted = 0;
};

class CKVDProcedureMAM : public CKVDProcedure {
 public:
  explicit CKVDProcedureMAM(int type = 5);
  int PromptNextRecord(CMarlock95Doc* doc) override;
  int ShowWelcome() override;
  int NextStep(CMarlock95View* view) override;
  std::string GetName() const override;
  std::string GetNextIdText() const override;
  void ResetToDefaults() override;
};

// "Source=%d/%d finished" with the records taken and planned.
std::string SourcesFinishedText(int taken, int planned);
