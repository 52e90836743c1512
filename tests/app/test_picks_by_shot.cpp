// A pick belongs to its trace's own shot. Records that hold the traces of
// several shots (a record appended to another, CMP, offset and
// common-receiver gathers of the file list) show each trace the pick of
// its own shot and register it there; a phase-velocity image files its
// picks under the shot it was made from, also after Undo brought it back
// and after it was saved and opened again. Each case builds its record by
// command ids with the program's default settings, checks the picks shown
// against the pick data set, picks every trace, registers, and compares
// the pick data set with the shot each trace really came from (written into
// its samples, so the check does not read the headers the code reads), and
// with the shots that must stay as they were.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/command_ids.h"
#include "app/view.h"
#include "app/view_state.h"
#include "batch/commands/batch_command_ids.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "display/commands/display_commands_ids.h"
#include "filelist/commands/filelist_command_ids.h"
#include "filelist/group/file_list.h"
#include "formats/seg2/seg2_commands.h"
#include "formats/seg2/seg2_file.h"
#include "picking/pick_data_set.h"
#include "picking/picking_command_ids.h"
#include "platform/paths.h"
#include "support/user_report.h"
#include "surfacewave/surfacewave_command_ids.h"
#include "app_harness.h"

namespace picks_by_shot_test {

// Samples 3 and 4 of every trace hold its shot and receiver (m) + 100.
constexpr int kShotSample = 3;
constexpr int kReceiverSample = 4;
constexpr float kTag = 100.0f;

// The pick registered before the case (round 0) and the one the case picks
// (round 1) of a shot at a receiver.
float PickOf(float shot, float receiver, int round) { return 20.0f + 10.0f * (shot + 2.0f) + receiver + 500.0f * round; }

// A shot that lies on no trace of the cases' records, with picks at every
// metre: registering a record must leave it as it was.
constexpr float kBystander = 6.0f;

// Picks of one shot of the pick data set by receiver, or none.
const CShotPicks* FindShot(float source) {
  for (const CShotPicks& s : g_PickDataSet.shots)
    if (std::fabs(s.fSource - source) < 0.011f) return &s;
  return nullptr;
}
float PickIn(const CShotPicks& shot, float receiver) {
  for (std::size_t k = 0; k < shot.fReceiver.size(); ++k)
    if (std::fabs(shot.fReceiver[k] - receiver) < 0.01f) return shot.fTime[k];
  return -1.0f;
}

class PicksByShotTest : public apptest::AppHarness {
 protected:
  PicksByShotTest() : AppHarness(64, 2048) {}
  void SetUp() override {
    AppHarness::SetUp();
    ASSERT_TRUE(Start());
    view = app->View();
    // The first file read after the start shows no picks of the pick data
    // set; the records of the cases come later.
    ASSERT_NO_FATAL_FAILURE(WriteShot(File("first.sg2"), 100.0f, 4, 100.0f));
    Open(File("first.sg2"));
  }
  bool Run(int id) {
    platform::CCmdUI cmd(id);
    view->m_commands.UpdateUi(cmd);
    EXPECT_TRUE(cmd.m_enabled) << id;
    return cmd.m_enabled && app->OnCommand(id);
  }
  int Count() const { return parameter.i_number_of_traces; }
  std::string File(const std::string& name) const { return home.Path(name); }

  // A float SEG-2 shot record: receivers first, first + 1, ... m.
  void WriteShot(const std::string& path, float shot, int traces, float first) {
    std::vector<std::vector<float>> data(static_cast<std::size_t>(traces), std::vector<float>(256, 0.0f));
    std::vector<float*> rows;
    std::vector<CHeader> headers(static_cast<std::size_t>(traces));
    for (int i = 0; i < traces; ++i) {
      const float receiver = first + static_cast<float>(i);
      std::vector<float>& row = data[static_cast<std::size_t>(i)];
      row[kShotSample] = shot + kTag;
      row[kReceiverSample] = receiver + kTag;
      // A little signal, so that every command takes the trace as alive.
      for (int j = 10; j < 256; ++j) row[static_cast<std::size_t>(j)] = std::sin(0.3f * static_cast<float>(j + i));
      rows.push_back(row.data());
      headers[i].i_channel = i + 1;
      headers[i].i_receiver = static_cast<int>(std::lround(receiver * 100.0f));
      headers[i].i_source = static_cast<int>(std::lround(shot * 100.0f));
      headers[i].i_component = 1;
      headers[i].f_sampling = 1000.0f;
      headers[i].i_samples = 256;
    }
    ASSERT_EQ(CSeg2File().WriteSeg2File(path, rows.data(), headers.data(), traces, UserReport()), 1) << path;
  }
  void Open(const std::string& path, int choice = CDlgOpenStatus::IDC_NEW_FILE) {
    ui().QueueFile(path);
    if (Count() > 0) ui().QueueDialog({CDlgOpenStatus::IDD, {}, {{choice, 1}}, nullptr, platform::IDOK});
    ASSERT_TRUE(Run(ID_FILE_OPEN_SEG2));
  }
  // A line of shots at 0, 2 and 4 m into 24 receivers at 0 .. 23 m, listed
  // and its traces read into the trace table.
  void ListLine() {
    platform::MakeFolders(File("line"));
    std::vector<std::string> files;
    for (int s = 0; s < 3; ++s) {
      files.push_back(File("line/shot" + std::to_string(s + 1) + ".sg2"));
      ASSERT_NO_FATAL_FAILURE(WriteShot(files.back(), 2.0f * static_cast<float>(s), 24, 0.0f));
    }
    ui().QueueFiles(files);
    ASSERT_TRUE(Run(ID_MAKE_FILE_LIST));
    ASSERT_TRUE(Run(ID_SET_UP_GEOMETRY));
    ASSERT_EQ(g_FileList.bTracesLoaded, 1);
  }
  // Steps with the right-side button to the gather whose traces satisfy `at`.
  void BrowseTo(const std::function<bool()>& at) {
    for (int k = 0; k < 100 && !at(); ++k) ASSERT_TRUE(Run(ID_SHOW_RIGHT_WAVEFORMS));
    ASSERT_TRUE(at());
  }
  float ShotOf(int i) const { return g_TraceStore.ppData[i][kShotSample] - kTag; }
  float ReceiverOf(int i) const { return g_TraceStore.ppData[i][kReceiverSample] - kTag; }

  // The pick data set of the survey before the case: every shot of the
  // line and the appended records, and the bystander, picked at every metre.
  void RegisterSurveyBefore() {
    g_PickDataSet.Reset();
    for (float shot : {-1.0f, 0.0f, 2.0f, 4.0f, kBystander, 7.5f}) {
      CShotPicks s;
      s.fSource = shot;
      for (int r = 0; r <= 31; ++r) {
        s.fReceiver.push_back(static_cast<float>(r));
        s.fTime.push_back(PickOf(shot, static_cast<float>(r), 0));
        s.iFlag.push_back(1);
      }
      g_PickDataSet.shots.push_back(s);
    }
    g_PickDataSet.bHasData = 1;
  }

  CMarlock95View* view = nullptr;
};

}  // namespace picks_by_shot_test

using picks_by_shot_test::PicksByShotTest;

TEST_F(PicksByShotTest, EachTraceOfAMultiShotRecordShowsAndRegistersThePicksOfItsOwnShot) {
  using namespace picks_by_shot_test;
  // The picks of the survey are registered once its list is made (a new
  // list starts a new pick data set), before the record is shown.
  const auto noList = [] {};
  const auto line = [&] { ListLine(); };
  struct Case {
    const char* what;
    std::function<void()> list;
    std::function<void()> show;
    std::vector<float> shots;  // the shots the record's traces come from
  };
  const std::vector<Case> cases = {
      {"a record appended to another", noList,
       [&] {
         WriteShot(File("a.sg2"), -1.0f, 24, 0.0f);
         WriteShot(File("b.sg2"), 7.5f, 12, 20.0f);
         Open(File("a.sg2"));
         // Appended with the shot location the file gives (the dialog's defaults).
         Open(File("b.sg2"), CDlgOpenStatus::IDC_APPEND);
         ASSERT_EQ(Count(), 36);
       },
       {-1.0f, 7.5f}},
      {"CMP gather at 6 m", line,
       [&] {
         ASSERT_TRUE(Run(ID_GROUP_CDP_GATHER));
         BrowseTo([&] { return Count() > 0 && std::fabs(ShotOf(0) + ReceiverOf(0) - 12.0f) < 0.01f; });
       },
       {0.0f, 2.0f, 4.0f}},
      {"common-offset gather", line, [&] { ASSERT_TRUE(Run(ID_GROUP_COMMON_OFFSET_GATHER)); }, {0.0f, 2.0f, 4.0f}},
      {"common-receiver gather at 12 m", line,
       [&] {
         ASSERT_TRUE(Run(ID_GROUP_COMMON_RECEIVER_GATHER));
         BrowseTo([&] { return Count() > 0 && std::fabs(ReceiverOf(0) - 12.0f) < 0.01f; });
       },
       {0.0f, 2.0f, 4.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(c.list());
    RegisterSurveyBefore();
    ASSERT_NO_FATAL_FAILURE(c.show());
    ASSERT_GT(Count(), 1);
    ASSERT_TRUE(ui().dialogErrors.empty()) << ui().dialogErrors.front();
    // The record holds every shot it should, and shows each trace the pick
    // of its own shot at its receiver.
    std::vector<float> held;
    for (int i = 0; i < Count(); ++i) {
      if (std::find(held.begin(), held.end(), ShotOf(i)) == held.end()) held.push_back(ShotOf(i));
      EXPECT_FLOAT_EQ(parameter.pf_pick[i], PickOf(ShotOf(i), ReceiverOf(i), 0)) << "trace " << i;
    }
    std::sort(held.begin(), held.end());
    ASSERT_EQ(held, c.shots);
    // Every trace picked anew, then registered.
    ASSERT_TRUE(Run(ID_PICK_FIRST_BREAKS_MANUALLY));
    ASSERT_EQ(g_nMouseMode, kMouseFirstArrivalPicking);
    for (int i = 0; i < Count(); ++i) {
      parameter.pf_pick[i] = PickOf(ShotOf(i), ReceiverOf(i), 1);
      parameter.pi_pick_flag[i] = 1;
    }
    ASSERT_TRUE(Run(ID_REGISTER_FIRST_BREAK_PICKS));
    for (int i = 0; i < Count(); ++i) {
      const CShotPicks* shot = FindShot(ShotOf(i));
      ASSERT_NE(shot, nullptr) << "trace " << i;
      EXPECT_FLOAT_EQ(PickIn(*shot, ReceiverOf(i)), PickOf(ShotOf(i), ReceiverOf(i), 1)) << "trace " << i;
    }
    // No pick of the record went under another shot: each shot's other
    // receivers keep what they had, and so does the bystander.
    for (const CShotPicks& shot : g_PickDataSet.shots)
      for (std::size_t k = 0; k < shot.fReceiver.size(); ++k) {
        bool picked = false;
        for (int i = 0; i < Count(); ++i)
          picked = picked || (std::fabs(ShotOf(i) - shot.fSource) < 0.011f &&
                              std::fabs(ReceiverOf(i) - shot.fReceiver[k]) < 0.01f);
        if (!picked) {
          EXPECT_FLOAT_EQ(shot.fTime[k], PickOf(shot.fSource, shot.fReceiver[k], 0))
              << "shot " << shot.fSource << " receiver " << shot.fReceiver[k];
        }
      }
    EXPECT_EQ(g_PickDataSet.ShotCount(), 6);
    g_nMouseMode = kMouseNone;
  }
}

// A phase-velocity image files its picks under the shot it was made from
// (the centre of its record's spread), which it carries with its traces:
// after Undo brought it back over the image of another record, and after it
// was saved and opened again once another image was made.
TEST_F(PicksByShotTest, APhaseVelocityImageRegistersUnderTheShotItWasMadeFrom) {
  using namespace picks_by_shot_test;
  // Spreads 0 .. 23 m and 30 .. 53 m: images at 11.5 m and 41.5 m.
  WriteShot(File("a.sg2"), -1.0f, 24, 0.0f);
  WriteShot(File("b.sg2"), -1.0f, 24, 30.0f);
  constexpr float kShotA = 11.5f, kShotB = 41.5f;
  auto transform = [&](const std::string& file) {
    Open(File(file));
    ASSERT_TRUE(Run(ID_PHASE_VELOCITY_TRANSFORMATION));
    ASSERT_EQ(parameter.i_data_kind, kDataPhaseVelocity);
  };
  // The image's curve: picked, then moved to a velocity at every frequency,
  // one per round.
  auto pickAndRegister = [&](int round) {
    ASSERT_TRUE(Run(ID_PICK_PHASE_VELOCITIES));
    for (int i = 0; i < Count(); ++i) {
      parameter.pf_pick[i] = 200.0f + static_cast<float>(i) + 100.0f * static_cast<float>(round);
      parameter.pi_pick_flag[i] = 1;
    }
    ASSERT_TRUE(Run(ID_REGISTER_FIRST_BREAK_PICKS));
  };
  auto expectCurve = [&](float source, int round) {
    const CShotPicks* shot = FindShot(source);
    ASSERT_NE(shot, nullptr) << source;
    ASSERT_EQ(static_cast<int>(shot->fTime.size()), Count()) << source;
    for (int i = 0; i < Count(); ++i)
      EXPECT_FLOAT_EQ(shot->fTime[static_cast<std::size_t>(i)], 200.0f + static_cast<float>(i) + 100.0f * round)
          << source << " frequency " << i;
  };
  struct Case {
    const char* what;
    std::function<void()> backToA;
  };
  const std::vector<Case> cases = {
      {"after Undo", [&] {
         ASSERT_TRUE(Run(ID_EDIT_UNDO_TRACES));
         ASSERT_TRUE(Run(ID_EDIT_UNDO_TRACES));
       }},
      {"opened again", [&] { Open(File("image_a.sg2")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_PickDataSet.Reset();
    transform("a.sg2");
    ui().QueueFile(File("image_a.sg2"));
    ASSERT_TRUE(Run(ID_FILE_SAVE_SEG2));
    transform("b.sg2");
    pickAndRegister(0);
    expectCurve(kShotB, 0);
    ASSERT_NO_FATAL_FAILURE(c.backToA());
    ASSERT_EQ(parameter.i_data_kind, kDataPhaseVelocity);
    pickAndRegister(1);
    expectCurve(kShotA, 1);
    expectCurve(kShotB, 0);
    EXPECT_EQ(g_PickDataSet.ShotCount(), 2);
    ASSERT_TRUE(ui().dialogErrors.empty()) << ui().dialogErrors.front();
  }
}
