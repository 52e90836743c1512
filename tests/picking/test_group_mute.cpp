// The apparent-velocity mute of every file of the group: the muted copies,
// the list pointing to them, the current file shown again, the velocities
// kept for the next run, and Cancel in the dialog or the progress window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_ids.h"
#include "assembly/menus.h"
#include "filelist/group/file_list.h"
#include "picking/mute/dlg_mute.h"
#include "picking/picking_command_ids.h"
#include "picking_fixture.h"
#include "platform/paths.h"
#include "processing/processing_command_ids.h"
#include "support/store_state.h"
#include "surfacewave/surface_wave_params.h"

namespace group_mute_tests {

// Runs the group mute command on small listed files and checks its effects on disk, in the file
// list, in the trace store and in the kept velocities. The tests that run it add files, load a
// record to show, queue the dialog answers and then run the command, in that order, because the
// run consumes the queued answers. The muted copies are judged by dividing their samples by the
// known originals, which gives the mute factor directly. SetUp fixes the velocity range and the
// taper, since they live in the global g_SurfaceWaveParams and a confirmed run stores its
// velocities there.
class GroupMuteTest : public pickingtest::GroupFilesTest {
 protected:
  void SetUp() override {
    GroupFilesTest::SetUp();
    g_SurfaceWaveParams.fMuteVelocityMin = 0.0f;
    g_SurfaceWaveParams.fMuteVelocityMax = 10000.0f;
    g_SurfaceWaveParams.fMuteThird = 4.0f;
  }
  void TearDown() override {
    // The global outlives the test, so the 4 ms taper must not stay behind for tests outside this
    // fixture.
    g_SurfaceWaveParams.fMuteThird = 30.0f;
    GroupFilesTest::TearDown();
  }
  void AnswerVelocities(const std::string& min, const std::string& max, int button = platform::IDOK) {
    Answer(CDlgMuteApparentVelocity::IDD,
           {{CDlgMuteApparentVelocity::IDC_MIN_VELOCITY, min}, {CDlgMuteApparentVelocity::IDC_MAX_VELOCITY, max}}, {},
           button);
  }
  // The factor sample j of trace i of a group file was muted by (the files
  // hold 10 i + j + 1).
  static std::vector<float> Factors(const std::vector<std::vector<float>>& rows, int i) {
    // The divisor is 1 for trace 0, sample 0 and grows from there, so it is never zero. Sample 5
    // of trace 1 holds 16 in the file; a muted value of 12 gives the factor 0.75.
    std::vector<float> f;
    for (int j = 0; j < static_cast<int>(rows[i].size()); ++j) f.push_back(rows[i][j] / (10.0f * i + j + 1));
    return f;
  }
};

TEST_F(GroupMuteTest, EveryFileGetsAMutedCopyThatTakesItsPlaceInTheList) {
  AddFile("f1.sg2", 3, 0.0f);
  AddFile("cmp_2.sg2", 3, 5.0f);  // a CMP gather: offsets are the receiver positions
  AddFile("f3.sg2", 2, 5.0f);
  AddFile("f4.8hd", 2);  // its copy is SEG-2, read as such through the list
  // Record 1, cmp_2.sg2, is the current file, so its copy is the one expected on display after the
  // run, not the first of the list.
  g_FileList.iCurrentFile = 1;
  // Four traces are shown while the current file has three, so the trace count tells the reloaded
  // copy from the record shown before.
  LoadMarked(4);
  ASSERT_TRUE(Enabled(ID_GROUP_MUTE_APPARENT_VELOCITY));
  const std::string original = ReadText(File("f1.sg2"));
  // The velocities act as metres per millisecond: an offset of 1 m arrives after 1 / 0.25 = 4 ms
  // at the fast one and after 1 / 0.125 = 8 ms at the slow one.
  AnswerVelocities("0.125", "0.25");
  Run(ID_GROUP_MUTE_APPARENT_VELOCITY);
  EXPECT_FLOAT_EQ(g_SurfaceWaveParams.fMuteVelocityMin, 0.125f);
  EXPECT_FLOAT_EQ(g_SurfaceWaveParams.fMuteVelocityMax, 0.25f);
  EXPECT_EQ(ReadText(File("f1.sg2")), original) << "the file itself stays";
  const char* const copies[4] = {"MUTE_f1.sg2", "MUTE_cmp_2.sg2", "MUTE_f3.sg2", "MUTE_f4.sg2"};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(g_FileList.GetRecordFileName(k), File(copies[k])) << k;
    EXPECT_TRUE(platform::FileExists(File(copies[k]))) << k;
  }
  // Offset x m: fast arrival 4x ms, slow 8x ms, taper 4 ms, 1 ms a sample.
  const std::vector<std::vector<float>> f1 = GroupRows(0), cmp = GroupRows(1), f3 = GroupRows(2);
  // The rows are indexed below, so a wrong trace count has to end the test here.
  ASSERT_EQ(f1.size(), 3u);
  // At offset 0 both arrivals fall at 0 ms and just the closing taper is left: 1 at 0 ms, down by
  // 0.25 a sample to 0 at 4 ms.
  const std::vector<float> atSource = {1.0f, 0.75f, 0.5f, 0.25f, 0.0f, 0.0f, 0.0f, 0.0f,
                                       0.0f, 0.0f,  0.0f, 0.0f,  0.0f, 0.0f, 0.0f, 0.0f};
  // The factor rises from 0 to 4 ms, is full from 4 to 8 ms and is back to 0 at 12 ms.
  const std::vector<float> oneMetre = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.0f, 1.0f, 1.0f,
                                       1.0f, 0.75f, 0.5f, 0.25f, 0.0f, 0.0f, 0.0f, 0.0f};
  // Full from 8 ms on; the closing taper would begin after 16 ms, past the last sample at 15 ms,
  // so the record ends at factor 1.
  const std::vector<float> twoMetres = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.25f, 0.5f, 0.75f,
                                        1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,  1.0f, 1.0f};
  // The fast arrival is at 20 ms, so even the opening taper begins only at 16 ms.
  const std::vector<float> fiveMetres(16, 0.0f);  // the window starts after the record ends
  const std::vector<std::vector<float>> f4 = GroupRows(3);
  ASSERT_EQ(f4.size(), 2u);
  // f3 and cmp_2 are both added with 5.0, but trace 0 of f3 is expected at 5 m and trace 1 of
  // cmp_2 at 1 m. This pair is what catches a gather muted by the ordinary offset rule.
  struct Case {
    const std::vector<std::vector<float>>* rows;
    int trace;
    const std::vector<float>* factors;
  } cases[] = {{&f1, 0, &atSource},       {&f1, 1, &oneMetre},    {&f1, 2, &twoMetres}, {&cmp, 1, &oneMetre},
               {&cmp, 2, &twoMetres},     {&f3, 0, &fiveMetres},  {&f4, 1, &oneMetre}};
  for (const Case& c : cases) {
    const std::vector<float> f = Factors(*c.rows, c.trace);
    ASSERT_EQ(f.size(), 16u);
    for (int j = 0; j < 16; ++j) EXPECT_NEAR(f[j], (*c.factors)[j], 1e-6f) << c.trace << " " << j;
  }
  // The current file is shown again, muted; Undo gives back what was shown.
  ASSERT_EQ(Count(), 3);
  EXPECT_EQ(view->GetDocument()->GetPathName(), File("MUTE_cmp_2.sg2"));
  EXPECT_FLOAT_EQ(S(1, 1), cmp[1][1]);
  // One undo level for the whole run, although four files were written.
  EXPECT_EQ(g_TraceStore.nUndoSnapshots, 1);
  Run(ID_EDIT_UNDO_TRACES);
  EXPECT_EQ(Count(), 4);
  EXPECT_EQ(S(3, 5), 3005.0f);
}

TEST_F(GroupMuteTest, TheVelocitiesAreKeptForTheNextRun) {
  AddFile("f1.sg2", 2);
  LoadMarked(2);
  AnswerVelocities("0.1", "0.2");
  Run(ID_GROUP_MUTE_APPARENT_VELOCITY);
  // -1 cannot be an expected result, so the test fails if the dialog never opens.
  float shownMin = -1.0f, shownMax = -1.0f;
  Answer(CDlgMuteApparentVelocity::IDD, {}, {}, platform::IDCANCEL, [&](platform::CDialog& d) {
    auto& dlg = static_cast<CDlgMuteApparentVelocity&>(d);
    shownMin = dlg.m_fMinVelocity;
    shownMax = dlg.m_fMaxVelocity;
  });
  // A different command, the mute of the record shown, must start from the velocities the group
  // run stored.
  Run(ID_MUTE_APPARENT_VELOCITY);
  EXPECT_FLOAT_EQ(shownMin, 0.1f);
  EXPECT_FLOAT_EQ(shownMax, 0.2f);
}

TEST_F(GroupMuteTest, CancelInTheDialogOrTheProgressWindowChangesNothing) {
  AddFile("f1.sg2", 3);
  AddFile("f2.sg2", 3);
  AddFile("f3.sg2", 3);
  LoadMarked(4);
  Select({1});
  Run(ID_REVERSE_POLARITY);  // an undo level to keep
  // Taken after the polarity reversal, so that edit is part of the state that must survive.
  const testsupport::StoreState before = testsupport::StoreState::Take();
  const std::string lastRead = g_FileList.csLastReadPath;
  AnswerVelocities("0.1", "0.2", platform::IDCANCEL);
  Run(ID_GROUP_MUTE_APPARENT_VELOCITY);
  EXPECT_FLOAT_EQ(g_SurfaceWaveParams.fMuteVelocityMin, 0.0f) << "Cancel stores nothing";

  testsupport::CancellingUi cancelling;
  platform::DialogResponse r;
  r.templateId = CDlgMuteApparentVelocity::IDD;
  r.texts = {{CDlgMuteApparentVelocity::IDC_MIN_VELOCITY, "0.1"}, {CDlgMuteApparentVelocity::IDC_MAX_VELOCITY, "0.2"}};
  // Queued on this object itself, as it is the one the command talks to once SetUi has put it in
  // place.
  cancelling.QueueDialog(r);
  platform::Ui* previous = platform::SetUi(&cancelling);
  Run(ID_GROUP_MUTE_APPARENT_VELOCITY);
  // The former Ui has to be back before cancelling goes out of scope, or the platform would be
  // left with a pointer to a dead object.
  platform::SetUi(previous);
  // Compared after both runs, so it covers the cancelled dialog as well as the cancelled progress.
  EXPECT_TRUE(testsupport::StoreState::Take() == before);
  EXPECT_EQ(g_FileList.csLastReadPath, lastRead);
  for (int k = 0; k < 3; ++k) {
    const std::string name = "f" + std::to_string(k + 1) + ".sg2";
    EXPECT_EQ(platform::FileNameOf(g_FileList.ResolveFilePath(k)), name) << k;
    EXPECT_FALSE(platform::FileExists(File("MUTE_" + name))) << "the copies made are removed";
  }
}

TEST_F(GroupMuteTest, OfferedBesideTheFileListsOtherProcessing) {
  for (int language : {0, 1}) {
    platform::MenuResource menu = LoadMenuResource(IDR_COMPLETE_MENU, language);
    // Equal pointers mean that both commands sit in the same popup. The pointer leads into menu,
    // so it must not be used beyond this pass.
    const platform::MenuItem* popup = menu.FindPopupOf(ID_GROUP_MUTE_APPARENT_VELOCITY);
    ASSERT_NE(popup, nullptr) << language;
    EXPECT_EQ(popup, menu.FindPopupOf(ID_VELOCITY_FILTER_FK_FILE_LIST)) << language;
  }
  EXPECT_FALSE(Enabled(ID_GROUP_MUTE_APPARENT_VELOCITY)) << "no file list";
}

}  // namespace group_mute_tests
