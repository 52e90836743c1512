// The geometry tools of a whole file list: positions carried by the files,
// the downhole survey geometry, the monitor channels and the receiver
// geometry from one dialog.
#include <gtest/gtest.h>

#include "core/globals.h"
#include "core/settings_section.h"
#include "filelist/dialogs/file_list_small_dialogs.h"
#include "filelist/geometry/downhole_geometry.h"
#include "filelist/group/file_list.h"
#include "filelist_fixture.h"

namespace filelist_test {

namespace group_geometry_tools_test {

// These tests work on the global g_FileList through the reference g, so whatever a tool writes
// outlives the test body. Both SetUp and TearDown therefore reset the group, and a test that loops
// over several cases has to call ResetGroup itself between them.
class GeometryToolsTest : public StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    ResetGroup(g);
    g.csCurrentFolder = File("line");
  }
  void TearDown() override {
    // The list is reset before the base fixture is torn down, the reverse of the order in SetUp.
    ResetGroup(g);
    StoreFixture::TearDown();
  }
  // Lists files of `receivers` (cm) shot at `sources` (cm), one per source.
  void ListShots(const std::vector<int>& sources, const std::vector<int>& receivers) {
    for (std::size_t k = 0; k < sources.size(); ++k) {
      const std::string name = platform::Format("s%d.sg2", static_cast<int>(k) + 1);
      std::vector<float> marks(receivers.size(), 0.0f);
      // A failed ASSERT here leaves only this helper, not the calling test, which would go on with
      // a shorter list. The zero marks are there because WriteShot takes one value per receiver.
      ASSERT_TRUE(WriteShot(platform::JoinPath(g.csCurrentFolder, name), sources[k], receivers, marks));
      g.AddNumberedFile(name, 0.0f, 0.0f, 1.0f);
    }
  }
  // Files without content (the downhole geometry reads none).
  void ListNames(int n) {
    // The names d1.sg2, d2.sg2 and so on are only listed; no file is written to disk. Each record
    // starts with shot distance 0, first receiver 0 and interval 1, so a changed value can be told
    // from an untouched one.
    for (int i = 0; i < n; ++i) g.AddNumberedFile(platform::Format("d%d.sg2", i + 1), 0.0f, 0.0f, 1.0f);
  }
  CFileList& g = g_FileList;
};

// Runs the downhole geometry with the dialog's values changed by `edit`.
int RunDownhole(CFileList& g, const std::function<void(CDownholeGeometryChoice&)>& edit,
                CDownholeGeometryChoice* shown = nullptr) {
  // The callback stands in for the dialog, and returning true is its OK. The copy into shown is
  // taken before edit runs, so it holds what the tool offered, not what the test entered. If the
  // tool asks again, the later offer replaces the earlier one.
  return g.SetupDownholeGeometry([&](CDownholeGeometryChoice& c) {
    if (shown) *shown = c;
    edit(c);
    return true;
  });
}

}  // namespace group_geometry_tools_test

using group_geometry_tools_test::GeometryToolsTest;
using group_geometry_tools_test::RunDownhole;

// With one file the receivers decide: three at 100 cm count as no position, 100 to 300 cm as a
// spread. With two files the sources decide: equal sources give 0 even though the receivers
// differ, and 0 and 500 cm give 1 even though they do not.
TEST_F(GeometryToolsTest, PositionsCountAsCarriedWhenTheFilesDifferInThem) {
  struct Case {
    std::vector<int> sources;
    std::vector<int> receivers;
    int carried;
  } cases[] = {
      {{0}, {100, 100, 100}, 0},        // one file, one receiver position
      {{0}, {100, 200, 300}, 1},        // one file, a spread
      {{0, 0}, {100, 200, 300}, 0},     // two files, one source position
      {{0, 500}, {100, 100, 100}, 1},   // two files, two source positions
  };
  for (const Case& c : cases) {
    ResetGroup(g);
    // Each case gets a folder of its own, since they all write s1.sg2: the numbers come out as 1,
    // 11, 2 and 12.
    g.csCurrentFolder = File(platform::Format("line%d", c.carried * 10 + static_cast<int>(c.sources.size())));
    ListShots(c.sources, c.receivers);
    g.iCurrentFileType = kFileSeg2;
    // Both flags start at the opposite of the expected result, so a detection that writes nothing
    // fails in every case.
    g.apply_source_position[0] = g.apply_receiver_position[0] = 1 - c.carried;
    g.apply_source_position[3] = 1;  // other rows stay
    g.DetectPositionsInFiles();
    EXPECT_EQ(g.apply_source_position[0], c.carried) << c.sources.size() << " " << c.receivers[1];
    EXPECT_EQ(g.apply_receiver_position[0], c.carried);
    EXPECT_EQ(g.apply_source_position[3], 1);
  }
}

// Two files share each depth, so the depth is first + increment x (i / 2) in whole numbers: file 4
// gives 2.0 + 1.5 x 2 = 5.0. The sides start with the chosen 1 and alternate with 0.
TEST_F(GeometryToolsTest, OppositeShotsShareADepthAndAlternateTheirSide) {
  ListNames(6);
  // 9 is none of the expected sides, so the check on record 0 shows that the tool really wrote it.
  g.Record(0).i_source_component = 9;
  const int n = RunDownhole(g, [](CDownholeGeometryChoice& c) {
    c.fFirstDepth = 2.0f;
    c.fIncrement = 1.5f;
    c.fSpacing = 1.5f;
    c.bOppositeTogether = 1;
    c.iStartSide = 1;  // right
    c.iLayout = 1;
    c.bBothInOneFile = 1;
  });
  EXPECT_EQ(n, 6);
  const float depths[] = {2.0f, 2.0f, 3.5f, 3.5f, 5.0f, 5.0f};
  const int sides[] = {1, 0, 1, 0, 1, 0};
  for (int i = 0; i < 6; ++i) {
    EXPECT_FLOAT_EQ(g.Record(i).shot_distance, depths[i]) << i;
    EXPECT_EQ(g.Record(i).i_source_component, sides[i]) << i;
    EXPECT_FLOAT_EQ(g.Record(i).first_receiver, 0.0f);
    EXPECT_FLOAT_EQ(g.Record(i).receiver_interval, 1.5f);
  }
  EXPECT_EQ(g.n_source_component, 2);
  EXPECT_EQ(g.b_file_include_opposite_shots, 0);  // opposite analysis on
  EXPECT_FLOAT_EQ(g.fDownholeSpacing, 1.5f);

  // The values come back the next time, both lengths as the smaller.
  CSettingsSection s;
  // -1 is neither expected value, so a key that was not stored cannot pass for a stored 1.
  int start = -1, opposite = -1;
  s.GetInt("Downhole_iStartDirection", start);
  s.GetInt("Downhole_CheckOposite", opposite);
  EXPECT_EQ(start, 1);
  EXPECT_EQ(opposite, 1);
  // This makes the stored lengths differ, 1.5 for the increment and 0.5 for the spacing, so that
  // the smaller one can be seen in both fields of the next dialog.
  s.PutFloat("Downhole_receiver_spacing", 0.5f);
  CDownholeGeometryChoice shown;
  RunDownhole(g, [](CDownholeGeometryChoice&) {}, &shown);
  EXPECT_FLOAT_EQ(shown.fFirstDepth, 2.0f);
  EXPECT_FLOAT_EQ(shown.fIncrement, 0.5f);
  EXPECT_FLOAT_EQ(shown.fSpacing, 0.5f);
  EXPECT_EQ(shown.nFiles, 6);
  EXPECT_EQ(shown.iLayout, 1);
}

// The depth moves on after one, two or three files, depending on whether opposite shots and the P
// wave are taken together. Sides begin with the start side and continue with the others in
// ascending order: start 2 with three per depth gives 2, 0, 1 and then repeats.
TEST_F(GeometryToolsTest, DepthsAndSidesByLayout) {
  struct Case {
    int opposite, pWave, start, layout;
    float increment;
    std::vector<float> depths;
    std::vector<int> sides;  // empty: unchanged (2)
  } cases[] = {
      {0, 0, 0, 1, -1.0f, {10.0f, 9.0f, 8.0f, 7.0f, 6.0f, 5.0f}, {}},         // a negative increment
      {1, 0, 0, 1, 1.0f, {10.0f, 10.0f, 11.0f, 11.0f, 12.0f, 12.0f}, {0, 1, 0, 1, 0, 1}},
      {1, 1, 0, 1, 1.0f, {10.0f, 10.0f, 10.0f, 11.0f, 11.0f, 11.0f}, {0, 1, 2, 0, 1, 2}},
      {1, 1, 1, 1, 1.0f, {10.0f, 10.0f, 10.0f, 11.0f, 11.0f, 11.0f}, {1, 0, 2, 1, 0, 2}},
      {1, 1, 2, 1, 1.0f, {10.0f, 10.0f, 10.0f, 11.0f, 11.0f, 11.0f}, {2, 0, 1, 2, 0, 1}},
      // Layout 2 analyses no P wave with the shots.
      {1, 1, 0, 2, 1.0f, {10.0f, 10.0f, 11.0f, 11.0f, 12.0f, 12.0f}, {0, 1, 0, 1, 0, 1}},
  };
  for (const Case& c : cases) {
    ResetGroup(g);
    ListNames(6);
    RunDownhole(g, [&](CDownholeGeometryChoice& d) {
      d.fFirstDepth = 10.0f;
      d.fIncrement = c.increment;
      // Layout 2 asks a question when the two lengths differ, so they are made equal there. The
      // layout 1 cases keep 0.5 against an increment of 1 or -1, which shows that they raise no
      // question.
      d.fSpacing = c.layout == 2 ? c.increment : 0.5f;
      d.bOppositeTogether = c.opposite;
      d.bPWaveTogether = c.pWave;
      d.iStartSide = c.start;
      d.iLayout = c.layout;
    });
    for (int i = 0; i < 6; ++i) {
      EXPECT_FLOAT_EQ(g.Record(i).shot_distance, c.depths[static_cast<std::size_t>(i)]) << c.start << " " << i;
      EXPECT_EQ(g.Record(i).i_source_component, c.sides.empty() ? 2 : c.sides[static_cast<std::size_t>(i)])
          << c.pWave << " " << c.start << " " << i;
    }
    EXPECT_TRUE(ui().messages.empty());  // equal lengths in layout 2: no question
  }
}

// The answers are used in order: No runs the callback a second time, Yes accepts the same
// differing lengths. Hence two runs and two messages.
TEST_F(GeometryToolsTest, DifferentLengthsInLayoutTwoAreQuestionedAndNoShowsTheDialogAgain) {
  ListNames(4);
  int runs = 0;
  ui().QueueAnswer(platform::IDNO);
  ui().QueueAnswer(platform::IDYES);
  const int n = g.SetupDownholeGeometry([&](CDownholeGeometryChoice& c) {
    ++runs;
    c.iLayout = 2;
    c.fIncrement = 2.0f;
    c.fSpacing = 1.0f;
    return true;
  });
  EXPECT_EQ(n, 4);
  EXPECT_EQ(runs, 2);
  ASSERT_EQ(ui().messages.size(), 2u);
  EXPECT_EQ(ui().messages[0].text, "Receiver spacing and receiver interval are different. Are you sure to continue?");
  // One file per depth from a first depth of 0: 0 + 3 x 2.0 = 6.0. The receiver interval follows
  // the spacing of 1.0, not the increment.
  EXPECT_FLOAT_EQ(g.Record(3).shot_distance, 6.0f);
  EXPECT_FLOAT_EQ(g.Record(3).receiver_interval, 1.0f);
}

// A callback that returns false gives -1 and leaves both records and settings alone. Layout 4
// shows a message and still sets depths, but drops the requested opposite and P wave grouping.
TEST_F(GeometryToolsTest, CancelChangesNothingAndLoggerLayoutsAreNotBuilt) {
  ListNames(2);
  g.Record(1).shot_distance = 42.0f;
  EXPECT_EQ(g.SetupDownholeGeometry([](CDownholeGeometryChoice&) { return false; }), -1);
  EXPECT_FLOAT_EQ(g.Record(1).shot_distance, 42.0f);
  float depth = -1.0f;
  CSettingsSection().GetFloat("Downhole_depth1", depth);
  EXPECT_FLOAT_EQ(depth, -1.0f);  // nothing written

  RunDownhole(g, [](CDownholeGeometryChoice& c) {
    c.iLayout = 4;
    c.bOppositeTogether = 1;
    c.bPWaveTogether = 1;
  });
  EXPECT_EQ(ui().LastMessage(), "Sorry! Under construction.");
  EXPECT_EQ(g.b_file_include_opposite_shots, 1);
  EXPECT_EQ(g.n_source_component, 1);
  EXPECT_EQ(g.bAnalyzePWaveTogether, 0);
  EXPECT_FLOAT_EQ(g.fDownholeSpacing, 1.0f);
  // Only the difference is checked, so the test does not depend on the first depth. Had the shots
  // been grouped, both files would share a depth and the difference would be 0.
  EXPECT_FLOAT_EQ(g.Record(1).shot_distance, g.Record(0).shot_distance + 1.0f);  // one shot per depth
}

TEST_F(GeometryToolsTest, ASingleFileTakesItsReceiversFromTheFirstDepth) {
  ListNames(1);
  CDownholeGeometryChoice shown;
  // A stored layout of 2 must give way to layout 0 when the list holds a single file.
  CSettingsSection().PutInt("Downhole_iDownholeMode", 2);
  RunDownhole(g, [](CDownholeGeometryChoice& c) {
    c.fFirstDepth = 3.0f;
    c.fIncrement = 0.5f;
    c.bUseInformationInFile = 1;
  }, &shown);
  EXPECT_EQ(shown.iLayout, 0);  // one file: the single-shot layout
  // For a single file the first depth and the increment describe the receivers: they start at 3.0
  // and are 0.5 apart.
  EXPECT_FLOAT_EQ(g.Record(0).first_receiver, 3.0f);
  EXPECT_FLOAT_EQ(g.Record(0).receiver_interval, 0.5f);
  EXPECT_EQ(g.Record(0).number_of_auxiliary, 0);
  // The choice to use the file's information goes to the rows of all file types, and the second
  // run must clear them all again.
  for (int r = 0; r < CFileGroup::kFileTypes; ++r) EXPECT_EQ(g.apply_receiver_position[r], 1);
  RunDownhole(g, [](CDownholeGeometryChoice& c) { c.bUseInformationInFile = 0; });
  for (int r = 0; r < CFileGroup::kFileTypes; ++r) EXPECT_EQ(g.apply_receiver_position[r], 0);
}

TEST_F(GeometryToolsTest, MonitorChannelsDefaultAndRoundTrip) {
  // The members are set to -1 first, so the values checked next can only come from
  // LoadMonitorChannels.
  g.i_monitor_channel_left = g.i_monitor_channel_Right = g.i_monitor_channel_PWave = -1;
  g.LoadMonitorChannels();
  EXPECT_EQ(g.i_monitor_channel_left, 3);
  EXPECT_EQ(g.i_monitor_channel_Right, 3);
  EXPECT_EQ(g.i_monitor_channel_PWave, 4);
  // Three different values would reveal channels stored or read under each other's keys.
  g.i_monitor_channel_left = 1;
  g.i_monitor_channel_Right = 2;
  g.i_monitor_channel_PWave = 7;
  g.SaveMonitorChannels();
  // A second list shares no members with g, so the channels can reach it only through the
  // settings.
  CFileList other;
  other.LoadMonitorChannels();
  EXPECT_EQ(other.i_monitor_channel_left, 1);
  EXPECT_EQ(other.i_monitor_channel_Right, 2);
  EXPECT_EQ(other.i_monitor_channel_PWave, 7);
}

// A fixed spread gives every record the same first receiver, whatever its source. A moving one
// adds the offset to the shot distance: record 2 at 20 with offset -1.5 gives 18.5.
TEST_F(GeometryToolsTest, ReceiverGeometryFixedOrMovingWithTheSource) {
  ListNames(3);
  for (int i = 0; i < 3; ++i) g.Record(i).shot_distance = 10.0f * i;
  platform::DialogResponse fixed;
  fixed.templateId = CDlgFileListProperty::IDD;
  fixed.values[CDlgFileListProperty::IDC_FIXED_RECEIVER] = 1;
  fixed.texts[CDlgFileListProperty::IDC_FIRST_RECEIVER] = "4";
  fixed.texts[CDlgFileListProperty::IDC_RECEIVER_INTERVAL] = "2";
  ui().QueueDialog(fixed);
  EXPECT_EQ(g.SetReceiverGeometry(), 1);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(g.Record(i).first_receiver, 4.0f);
    EXPECT_FLOAT_EQ(g.Record(i).receiver_interval, 2.0f);
  }
  float stored = 0.0f;
  CSettingsSection().GetFloat("m_receiver_inverval", stored);
  EXPECT_FLOAT_EQ(stored, 2.0f);

  // The dialog opens on the stored interval with the moving spread chosen.
  platform::DialogResponse moving;
  moving.templateId = CDlgFileListProperty::IDD;
  moving.texts[CDlgFileListProperty::IDC_OFFSET] = "-1.5";
  moving.action = [](platform::CDialog& d) {
    EXPECT_EQ(d.GetDlgItemText(CDlgFileListProperty::IDC_RECEIVER_INTERVAL), "2");
  };
  ui().QueueDialog(moving);
  EXPECT_EQ(g.SetReceiverGeometry(), 1);
  EXPECT_FLOAT_EQ(g.Record(2).first_receiver, 18.5f);

  // Cancel returns 0 and must keep the 18.5 from the run before.
  ui().QueueDialog(CDlgFileListProperty::IDD, platform::IDCANCEL);
  EXPECT_EQ(g.SetReceiverGeometry(), 0);
  EXPECT_FLOAT_EQ(g.Record(2).first_receiver, 18.5f);
}

}  // namespace filelist_test
