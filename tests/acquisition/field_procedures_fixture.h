#pragma once
// The field procedures as the tests drive them: a line of a procedure type
// on the started simulated recorder, shots armed, triggered and saved, and
// the program's own analysis steps, each noting that it ran.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "acquisition/procedures/geometry_entry_dialogs.h"
#include "acquisition/procedures/procedure_analysis.h"
#include "acquisition_fixture.h"
#include "core/dialogs/generic_dialogs.h"
#include "links/links_test_env.h"
#include "filelist/group/file_list.h"
#include "picking/geometry/dlg_receiver_interval.h"
#include "picking/pick_data_set.h"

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
  // Each test starts from an empty pick data set (a program-wide object
  // that an earlier test, or a test that stopped half-way, may have filled)
  // and leaves it empty.
  void SetUp() override {
    AcquisitionTest::SetUp();
    g_PickDataSet.Clear();
    m_siblingLog = home.Path("sibling.log");
    setenv("MARLOCK_FAKE_SIBLING_LOG", m_siblingLog.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("MARLOCK_FAKE_SIBLING_LOG");
    g_FileList.nFiles = 0;
    g_PickDataSet.Clear();
    AcquisitionTest::TearDown();
  }

  // The procedures run the program's own analysis entries of the line; each
  // of these notes in `calls` that it ran. Tests that need another outcome
  // put a stand-in in one entry's place on the line.
  virtual void WatchAnalysis(CProcedureAnalysis& a) {
    a.transformToPhaseVelocity = [this, real = a.transformToPhaseVelocity](CMarlock95View& v, float f) {
      calls.push_back("transform " + std::to_string(static_cast<int>(f)));
      return real(v, f);
    };
    a.pickPhaseVelocities = [this, real = a.pickPhaseVelocities](CMarlock95View& v) {
      calls.push_back("pick");
      return real(v);
    };
    a.showPhaseVelocityCurve = [this, real = a.showPhaseVelocityCurve](CMarlock95View& v, const std::string& mode) {
      calls.push_back("curve " + mode);
      return real(v, mode);
    };
    a.calculate2DSpac = [this, real = a.calculate2DSpac](CMarlock95View& v) {
      calls.push_back("spac");
      return real(v);
    };
    a.setSpacDisplayDefaults = [this, real = a.setSpacDisplayDefaults](CMarlock95View& v) {
      calls.push_back("spac colours");
      return real(v);
    };
    a.pickFirstBreaksOfFileGroup = [this, real = a.pickFirstBreaksOfFileGroup](CMarlock95View& v) {
      calls.push_back("first breaks of " + std::to_string(g_FileList.nFiles));
      return real(v);
    };
    a.launchTraveltime = [this, real = a.launchTraveltime](CMarlock95View& v, const std::string& mode) {
      calls.push_back("traveltime " + mode);
      return real(v, mode);
    };
  }
  // The line's analysis entries, where a test puts a stand-in.
  CProcedureAnalysis& analysis() const { return g_pSurveyLine->m_Analysis; }

  // A new line of the procedure type on the started recorder; the
  // dispersion, traveltime and plotting programs are the stand-in sibling.
  void StartLine(int type) {
    StartAcquisition();
    WatchAnalysis(analysis());
    view->m_csSulvatPath = view->m_csDremlinPath = view->m_csQuintarPath = linkstest::Tool("fake_sibling");
    a().bUseModelessDialog = 0;
    g_FileList.nFiles = 0;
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

  // The words the sibling program started last was given (waits for its
  // record, which goes, so that the next start writes a new one).
  std::vector<std::string> TakeSiblingArguments() const {
    const std::vector<std::string> words = linkstest::RecordedArgs(linkstest::WaitForFile(m_siblingLog));
    std::remove(m_siblingLog.c_str());
    return words;
  }

  std::vector<std::string> calls;
  std::string m_siblingLog;
};

}  // namespace acqtest
