#pragma once
// The surface-wave field procedures of the instrument: 1D MASW (one shot
// gather into a dispersion curve), 2D MASW (a roll-along line analysed by
// CMP cross-correlation into many curves) and MAM (microtremor array
// records analysed by spatial autocorrelation).
#include "acquisition/procedures/kvd_procedure.h"

class CKVDProcedureMASW1D : public CKVDProcedure {
 public:
  explicit CKVDProcedureMASW1D(const CProcedureAnalysis& analysis, int type = 2);
  int ShowWelcome() override;
  int NextStep(CMarlock95View* view) override;
  std::string GetName() const override;
  void Restart(CMarlock95View* view) override;
  void ResetToDefaults() override;
};

class CKVDProcedureMASW2D : public CKVDProcedure {
 public:
  explicit CKVDProcedureMASW2D(const CProcedureAnalysis& analysis, int type = 3);
  int ShowWelcome() override;
  int NextStep(CMarlock95View* view) override;
  int ConfirmStep(CMarlock95View* view) override;
  int AdvanceSource(CMarlock95Doc* doc) override;
  std::string GetName() const override;
  std::string GetStatusText() const override;
  void Restart(CMarlock95View* view) override;
  void ResetToDefaults() override;
  // A line resumed from its list: with stored results "Show analysis
  // result" offers their display (0: the line is not resumed) or a new
  // analysis; a line with records then goes on at the geometry (step 2) or
  // at the hand-over (5).
  int RestoreState(CSurveyLine* line, const CXmlFileList& state) override;

  int m_bAnalysisStarted = 0;

 protected:
  // CMP cross-correlation gathers of the line (spacing twice the receiver
  // interval), the group's geometry and gathers rebuilt; then nextStep.
  bool MakeCmpGathers(CMarlock95View* view, int nextStep);
  // Transformation and picking of every gather up to 40 Hz, the line's pick
  // file written and named; then nextStep.
  bool TransformAndPickLine(CMarlock95View* view, int nextStep);
  // The dispersion program shows the line's curves.
  void ShowLineCurves(CMarlock95View* view) const;
  // The analysis steps after the field steps: at `gathersStep` the CMP
  // gathers, then the transformation and picking, and from then on the
  // line's curves.
  void AnalyseLine(CMarlock95View* view, int gathersStep);
};

class CKVDProcedureMAM : public CKVDProcedure {
 public:
  explicit CKVDProcedureMAM(const CProcedureAnalysis& analysis, int type = 5);
  int PromptNextRecord(CMarlock95Doc* doc) override;
  int ShowWelcome() override;
  int NextStep(CMarlock95View* view) override;
  std::string GetName() const override;
  std::string GetNextIdText() const override;
  void ResetToDefaults() override;
};

// "Source=%d/%d finished" with the records taken and planned.
std::string SourcesFinishedText(int taken, int planned);
