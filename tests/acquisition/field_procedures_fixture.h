#pragma once
// The field procedures as the tests drive them: a line of a procedure type
// on the started simulated recorder, shots armed, triggered and saved, and
// the analysis steps replaced by stand-ins that record their calls.
#include <string>
#include <vector>

#include "acquisition/procedures/geometry_entry_dialogs.h"
#include "acquisition/procedures/procedure_analysis.h"
#include "acquisition_fixture.h"
#include "core/dialogs/generic_dialogs.h"
#include "filelist/file_group.h"
#include "picking/geometry/dlg_receiver_interval.h"

namespace acqtest {

namespace field_procedures_test {

// Texts for a field-entry dialog, one per field.
inline DialogResponse Fields(int templateId, const std::vector<std::string>& fields, int button = IDOK) {
  DialogResponse r;
  r.templateId = templateId;
  for (std::size_t k = 0; k < fields.size(); ++k) r.texts[CFieldEntryDialog::IDC_FIELD_FIRST + static_cast<int>(k)] = fields[k];
  r.button = button;
  return r;
}

inline DialogResponse IntervalOfOneMetre() {
  DialogResponse r;
  r.templateId = CDlgReceiverInterval::IDD;
  r.values[CDlgReceiverInterval::IDC_CHOICE_FIRST + 4] = 1;  // 100 cm
  return r;
}

}  // namespace field_procedures_test

class FieldProcedures : public AcquisitionTest {
 protected:
  void SetUp() override {
    AcquisitionTest::SetUp();
    saved = ProcedureAnalysis();
    ProcedureAnalysis() = CProcedureAnalysis{};
    ProcedureAnalysis().transformToPhaseVelocity = [this](CMarlock95View&, float f) {
      calls.push_back("transform " + std::to_string(static_cast<int>(f)));
      return 1;
    };
    ProcedureAnalysis().pickPhaseVelocities = [this](CMarlock95View&) {
      calls.push_back("pick");
      return 1;
    };
    ProcedureAnalysis().showPhaseVelocityCurve = [this](CMarlock95View&, const std::string& mode) {
      calls.push_back("curve " + mode);
      return 1;
    };
    ProcedureAnalysis().calculate2DSpac = [this](CMarlock95View&) {
      calls.push_back("spac");
      return 1;
    };
    ProcedureAnalysis().setSpacDisplayDefaults = [this](CMarlock95View&) {
      calls.push_back("spac colours");
      return 1;
    };
    ProcedureAnalysis().pickFirstBreaksOfFileGroup = [this](CMarlock95View&) {
      calls.push_back("first breaks of " + std::to_string(g_FileGroup.nFiles));
      return 1;
    };
    ProcedureAnalysis().launchTraveltime = [this](CMarlock95View&, const std::string& mode) {
      calls.push_back("traveltime " + mode);
      return 1;
    };
  }
  void TearDown() override {
    ProcedureAnalysis() = saved;
    g_FileGroup.nFiles = 0;
    AcquisitionTest::TearDown();
  }

  // A new line of the procedure type on the started recorder.
  void StartLine(int type) {
    StartAcquisition();
    a().bUseModelessDialog = 0;
    g_FileGroup.nFiles = 0;
    g_pSurveyLine->m_iType = type;
    g_pSurveyLine->CreateProcedure();
    a().setPRM.stk_flg = kStackNo;
  }
  CKVDProcedure& procedure() const { return *g_pSurveyLine->m_pProcedure; }
  // Arms, triggers with Enter and saves the record.
  void Shoot() {
    ui().QueueDialog(CDlgMyMessageBox::IDD, IDOK);  // Save to HDD? Yes
    Key(VK_F3);
    ASSERT_EQ(a().bArmed, 1);
    ASSERT_TRUE(RunUntil([&] { return loop()->PassesDrawn() >= 2; }));
    Key(VK_RETURN);
    ASSERT_TRUE(RunUntil([&] { return a().bArmed == 0 && a().bRecordReady == 1; }));
  }
  std::string LastMessage() const { return ui().messages.empty() ? std::string() : ui().messages.back().text; }

  CProcedureAnalysis saved;
  std::vector<std::string> calls;
};

}  // namespace acqtest
