#pragma once
// The analysis wizard of the RK9000 recorder: procedures that work on files
// the recorder wrote (one SEG-2 record, a list of microtremor records, a
// 2-D line's file list, three-component records for H/V spectra, or the
// MT-Oska recorders' files) and end in the dispersion program. Each Enter
// runs the next step; the wizard type tells the view which display it
// starts with.
#include "acquisition/procedures/surface_wave_procedures.h"

// "Press Enter key to start ..." before the first step, "... continue ..."
// afterwards.
std::string WizardKeyPrompt(int step);

class CKVDProcedureRK9000MASW1D : public CKVDProcedure {
 public:
  explicit CKVDProcedureRK9000MASW1D(const CProcedureAnalysis& analysis, int type = 8);
  int NextStep(CMarlock95View* view) override;
  std::string GetName() const override;
  void Restart(CMarlock95View* view) override;
  std::string GetKeyPrompt() const override { return WizardKeyPrompt(m_iStep); }
};

class CKVDProcedureRK9000MAM : public CKVDProcedureRK9000MASW1D {
 public:
  explicit CKVDProcedureRK9000MAM(const CProcedureAnalysis& analysis, int type = 9);
  int NextStep(CMarlock95View* view) override;
  std::string GetName() const override;

 protected:
  // Steps 1 (2-D SPAC of the list, transformation up to 15 Hz and picking)
  // and 2 (the dispersion program with the picks).
  void RunAnalysisStep(CMarlock95View* view);
};

class CKVDProcedureMTOskaMAM : public CKVDProcedureRK9000MAM {
 public:
  explicit CKVDProcedureMTOskaMAM(const CProcedureAnalysis& analysis, int type = 13);
  int ShowWelcome() override;
  int NextStep(CMarlock95View* view) override;
  std::string GetName() const override;

  // 1 once the recorders were contacted (or their folder opened): a later
  // Enter with data loaded goes on with the analysis.
  int m_bRecorderContacted = 0;
};

class CKVDProcedureRK9000HPV : public CKVDProcedureRK9000MASW1D {
 public:
  explicit CKVDProcedureRK9000HPV(const CProcedureAnalysis& analysis, int type = 12);
  int NextStep(CMarlock95View* view) override;
  std::string GetName() const override;
};

class CKVDProcedureRK9000MASW2D : public CKVDProcedureMASW2D {
 public:
  explicit CKVDProcedureRK9000MASW2D(const CProcedureAnalysis& analysis, int type = 11);
  int ShowWelcome() override { return 1; }
  int NextStep(CMarlock95View* view) override;
  std::string GetName() const override;
  std::string GetKeyPrompt() const override { return WizardKeyPrompt(m_iStep); }
};
