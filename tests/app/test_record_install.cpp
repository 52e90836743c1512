// A record is put in memory one way, whatever opened it: every open path
// and every command that builds a new trace set leaves nothing of the
// record before on the new one. Each case below starts from a record the
// user has worked on (traces selected, picks, display gains, a phase-velocity
// image shown, radar time axes, arrival times loaded for the amplitude
// reading, the shot of another record) and checks the state that belongs to
// one record after the command: the selection, the picks (the shot's from
// the pick data set, or none), the gains, the data kind and domain, the shot
// the picks are filed under, the radar flag and the arrival times.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/command_ids.h"
#include "app/view.h"
#include "core/dialogs/generic_dialogs.h"
#include "core/globals.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/trace_store.h"
#include "platform/paths.h"
#include "filelist/commands/filelist_command_ids.h"
#include "formats/common/view_exchange_commands.h"
#include "formats/recorders/recorder_command_ids.h"
#include "formats/seg2/seg2_commands.h"
#include "formats/seg2/seg2_file.h"
#include "formats/segy/su_dialogs.h"
#include "formats/test_eight_header_env.h"
#include "picking/amplitude/amp_read.h"
#include "picking/pick_data_set.h"
#include "modelling/modelling_command_ids.h"
#include "modelling/synthetics/synthetics_command_ids.h"
#include "processing/processing_command_ids.h"
#include "surfacewave/surfacewave_command_ids.h"
#include "app/view_state.h"
#include "app_harness.h"

using platform::IDNO;
using platform::IDOK;

namespace record_install_test {

constexpr int kOpenStatus = 174;
constexpr int kNewFile = 1119;
// The shot of the pick data set: at 0 m, a pick at every whole metre r
// with the time 10 + r ms.
constexpr float kShotPicked = 0.0f;
float PickAt(float receiver) { return 10.0f + receiver; }

// What the new record's traces show as picks: the shot's of the pick data
// set, none, or what the command carried over to the new traces.
enum class Picks { kOfTheShot, kNone, kCarried };

class RecordInstallTest : public apptest::AppHarness {
 protected:
  RecordInstallTest() : AppHarness(512, 1024) {}
  void SetUp() override {
    AppHarness::SetUp();
    ASSERT_TRUE(Start());
    view = app->View();
  }
  bool Run(int id) { return app->OnCommand(id); }
  int Count() const { return parameter.i_number_of_traces; }
  const CHeader& H(int i) const { return g_TraceStore.pHeaders[i]; }
  std::string File(const std::string& name) const { return home.Path(name); }

  // "New file" in the question whether to append.
  void AnswerNewFile() { ui().QueueDialog({kOpenStatus, {}, {{kNewFile, 1}}, nullptr, IDOK}); }
  // A float SEG-2 record of `traces` traces 1 m apart from `first` m, shot
  // at `source` m.
  void WriteSeg2(const std::string& path, int traces, float source = 0.0f, float first = 0.0f) {
    std::vector<std::vector<float>> data(static_cast<std::size_t>(traces), exchtest::Ramp(200));
    std::vector<float*> rows;
    std::vector<CHeader> headers(static_cast<std::size_t>(traces));
    for (int i = 0; i < traces; ++i) {
      rows.push_back(data[i].data());
      headers[i].i_channel = i + 1;
      headers[i].i_receiver = static_cast<int>(std::lround((first + i) * 100.0f));
      headers[i].i_source = static_cast<int>(std::lround(source * 100.0f));
      headers[i].i_component = 1;
      headers[i].f_sampling = 500.0f;
      headers[i].i_samples = 200;
    }
    ASSERT_EQ(CSeg2File().WriteFloatSeg2File(path, rows.data(), headers.data(), traces), 1) << path;
  }
  // An 8-header file of three traces 1 m apart (the oldest layout when asked).
  void WriteEightHeader(const std::string& path, bool oldest = false) {
    std::vector<exchtest::Record> r(3);
    for (int i = 0; i < 3; ++i) {
      r[i].channel = i + 1;
      r[i].receiver = 100 * i;
      r[i].samples = exchtest::Ramp(40);
      r[i].intTimes = oldest;
    }
    testsupport::WriteFileBytes(path, exchtest::EightHeaderBytes(r));
  }

  // The record the user has worked on: six traces of a shot at 7 m, all
  // selected, picked, with display gains; a phase-velocity image kind,
  // radar time axes, arrival times loaded; the pick data set holds the
  // shot at 0 m.
  void WorkOnARecord() {
    WriteSeg2(File("worked.sg2"), 6, 7.0f);
    ui().QueueFile(File("worked.sg2"));
    if (Count() > 0) AnswerNewFile();
    ASSERT_TRUE(Run(ID_FILE_OPEN_SEG2));
    ASSERT_EQ(Count(), 6);
    for (int i = 0; i < Count(); ++i) {
      parameter.pi_selected[i] = 1;
      parameter.pf_pick[i] = 999.0f;
      parameter.pi_pick_flag[i] = 2;
    }
    view->m_pfTraceGain.assign(static_cast<std::size_t>(g_TraceStore.nMaxTraces), 5.0f);
    parameter.i_data_kind = kDataPhaseVelocity;
    parameter.i_data_domain = kDomainFrequency;
    parameter.i_display_variant = 2;
    g_bNanoseconds = 1;
    view->m_AmplitudeReadings->bArrivalsLoaded = 1;
    view->m_bTracesDeleted = 1;
    g_PickDataSet.Clear();
    CShotPicks shot;
    shot.fSource = kShotPicked;
    for (int r = 0; r <= 40; ++r) {
      shot.fReceiver.push_back(static_cast<float>(r));
      shot.fTime.push_back(PickAt(static_cast<float>(r)));
      shot.iFlag.push_back(1);
    }
    g_PickDataSet.shots.push_back(shot);
    g_PickDataSet.bHasData = 1;
  }

  // The state of one record after a command that put a new one in memory.
  void ExpectFreshRecord(Picks picks, bool fromFile = true) {
    ASSERT_GT(Count(), 0);
    EXPECT_EQ(parameter.CountSelected(), 0);
    EXPECT_FLOAT_EQ(g_fSourcePosition, CmToMetres(H(0).i_source)) << "the shot its picks are filed under";
    for (int i = 0; i < Count(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(view->m_pfTraceGain[static_cast<std::size_t>(i)], 0.0f);
      const float receiver = CmToMetres(H(i).i_receiver);
      const bool picked = picks == Picks::kOfTheShot && std::fabs(g_fSourcePosition - kShotPicked) < 0.01f &&
                          std::fabs(receiver - std::round(receiver)) < 1e-4f && receiver >= 0.0f && receiver <= 40.0f;
      if (picks == Picks::kCarried)
        continue;
      else if (picked)
        EXPECT_FLOAT_EQ(parameter.pf_pick[i], PickAt(std::round(receiver)));
      else
        EXPECT_LT(parameter.pf_pick[i], 0.0f) << "a pick of the record before";
    }
    if (fromFile) {
      EXPECT_EQ(parameter.i_data_kind, kDataWaveform);
      EXPECT_EQ(parameter.i_data_domain, kDomainTime);
    }
    EXPECT_EQ(g_bNanoseconds, 0);
    EXPECT_EQ(view->m_AmplitudeReadings->bArrivalsLoaded, 0);
    EXPECT_EQ(view->m_bTracesDeleted, 0);
  }

  CMarlock95View* view = nullptr;
};

}  // namespace record_install_test

using record_install_test::RecordInstallTest;
using record_install_test::Picks;

TEST_F(RecordInstallTest, EveryOpenPathInstallsAFreshRecord) {
  WriteSeg2(File("shot.sg2"), 5);
  WriteEightHeader(File("shot.8hd"));
  WriteEightHeader(File("oldest.8hd"), true);
  testsupport::WriteFileBytes(File("columns.txt"), "3 5\n0 1 2 3\n0.002 4 5 6\n0.004 7 8 9\n0.006 1 1 1\n0.008 0 0 0\n");
  testsupport::WriteFileBytes(File("fd.txt"), "1 0 0 1 1 0 250 2 1 2\n2 100 0 1 1 0 250 2 3 4\n");
  const std::string segy = (std::filesystem::path(__FILE__).parent_path().parent_path() / "fixtures" / "segy").string();
  const auto status = [this] { AnswerNewFile(); };
  const auto skip = [this] { ui().QueueDialog({CDlgSkip::IDD, {{CDlgSkip::IDC_SKIP, "1"}}, {}, nullptr, IDOK}); };
  struct Case {
    const char* what;
    int command;
    std::function<void()> answers;
  };
  const std::vector<Case> cases = {
      {"File > Open", ID_FILE_OPEN,
       [&] {
         ui().QueueFile(File("shot.sg2"));
         status();
       }},
      {"Open SEG-2", ID_FILE_OPEN_SEG2,
       [&] {
         ui().QueueFile(File("shot.sg2"));
         status();
       }},
      {"SEG-2 with sample skip", ID_FILE_OPEN_SEG2_SKIP,
       [&] {
         skip();
         ui().QueueFile(File("shot.sg2"));
         status();
       }},
      {"synthetic 8-header", ID_FILE_OPEN_SYNTHETIC_8HD, [&] { ui().QueueFile(File("shot.8hd")); }},
      {"8-header with sample skip", ID_FILE_OPEN_8HD_SKIP,
       [&] {
         skip();
         ui().QueueFile(File("shot.8hd"));
         status();
       }},
      {"8-header text form", ID_FILE_OPEN_8HD_TEXT, [&] { ui().QueueFile(File("fd.txt")); }},
      {"oldest 8-header", ID_FILE_OPEN_OLDEST_8HD, [&] { ui().QueueFile(File("oldest.8hd")); }},
      {"old 8-header", ID_FILE_OPEN_OLD_8HD_CONVERTER, [&] { ui().QueueFile(File("shot.8hd")); }},
      {"text columns", ID_FILE_OPEN_TEXT_COLUMNS, [&] { ui().QueueFile(File("columns.txt")); }},
      {"SEG-Y", ID_OPEN_SEGY_FILE,
       [&] {
         ui().QueueFile(segy + "/segy_ieee_le.sgy");
         ui().QueueAnswer(IDNO);  // IEEE as stored
       }},
      {"SU", ID_FILE_OPEN_SU,
       [&] {
         ui().QueueFile(segy + "/su_native_le.su");
         ui().QueueDialog({CDlgIntegerInput2::IDD,
                           {{CDlgIntegerInput2::IDC_VALUE1, "24"}, {CDlgIntegerInput2::IDC_VALUE2, "1024"}}, {},
                           nullptr, IDOK});
         ui().QueueDialog({CDlgFloatInput::IDD, {{CDlgFloatInput::IDC_VALUE, "1.0"}}, {}, nullptr, IDOK});
         for (int a : {IDNO, IDOK, IDOK, IDNO, IDOK}) ui().QueueAnswer(a);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WorkOnARecord();
    c.answers();
    ASSERT_TRUE(Run(c.command));
    EXPECT_EQ(ui().PendingDialogs(), 0u);
    EXPECT_TRUE(ui().dialogErrors.empty()) << ui().dialogErrors.front();
    ExpectFreshRecord(Picks::kOfTheShot);
  }
}

TEST_F(RecordInstallTest, EveryFileOfTheListIsAFreshRecordWithItsOwnShot) {
  // Files of two shots, at 0 m (picked) and at 10 m.
  platform::MakeFolders(File("line"));
  WriteSeg2(File("line/file1.sg2"), 4, 0.0f);
  WriteSeg2(File("line/file2.sg2"), 4, 10.0f);
  WorkOnARecord();
  ui().QueueFiles({File("line/file1.sg2"), File("line/file2.sg2")});
  ASSERT_TRUE(Run(ID_MAKE_FILE_LIST));
  ASSERT_EQ(Count(), 4);
  {
    SCOPED_TRACE("Make file list");
    ExpectFreshRecord(Picks::kOfTheShot);
  }
  // Picks shown with picking off are not the next file's: Next shows the
  // next shot's picks (none) and files them under its own shot.
  for (int i = 0; i < Count(); ++i) parameter.pf_pick[i] = 999.0f;
  g_nMouseMode = kMouseNone;
  ASSERT_TRUE(Run(ID_SHOW_NEXT_WAVEFORM_FILE));
  {
    SCOPED_TRACE("Next with picking off");
    EXPECT_FLOAT_EQ(g_fSourcePosition, 10.0f);
    ExpectFreshRecord(Picks::kOfTheShot);
  }
  WorkOnARecord();
  ASSERT_TRUE(Run(ID_SHOW_PREVIOUS_WAVEFORM_FILE));
  {
    SCOPED_TRACE("Previous");
    ExpectFreshRecord(Picks::kOfTheShot);
  }
}

TEST_F(RecordInstallTest, EveryCommandThatBuildsANewTraceSetLeavesNothingOfTheTracesBefore) {
  struct Case {
    const char* what;
    int command;
    Picks picks = Picks::kNone;
  };
  const Case cases[] = {
      {"tau-p", ID_TAUP_TRANSFORM},
      {"vertical summation", ID_VERTICAL_SUMMATION},
      {"F-K transform", ID_TRANSFORM_TO_FK},
      // The picks of the traces between two traces are interpolated too.
      {"trace interpolation", ID_TRACE_INTERPOLATION_FK, Picks::kCarried},
      {"successive cross-correlation", ID_SUCCESSIVE_CROSS_CORRELATION},
      {"phase velocity-frequency transformation", ID_PHASE_VELOCITY_TRANSFORMATION},
      {"Fourier decomposition", ID_FOURIER_DECOMPOSITION},
      {"connect traces", ID_CONNECT_TRACES},
      {"1-D SPAC", ID_SPAC_1D},
      {"diffraction stacking", ID_DIFFRACTION_STACKING},
      {"synthetic shot gather", ID_SYNTHETIC_DIFFRACTION},
      {"zero-offset section", ID_ZERO_OFFSET_DIFFRACTORS},
      {"record made in the frequency domain", ID_GENERATE_FREQUENCY_DOMAIN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WorkOnARecord();
    parameter.i_data_kind = parameter.i_data_domain = parameter.i_display_variant = 0;
    ASSERT_TRUE(Run(c.command));
    EXPECT_TRUE(ui().dialogErrors.empty()) << ui().dialogErrors.front();
    ExpectFreshRecord(c.picks, false);
  }
}

TEST_F(RecordInstallTest, AGeneratedRecordIsDrawnAtTheScalesOfItsSize) {
  WorkOnARecord();
  parameter.i_data_kind = parameter.i_data_domain = parameter.i_display_variant = 0;
  // The waveforms were fitted into the window.
  parameter.plotscale = 3.0f;
  parameter.hscale = 7.0f;
  parameter.StoreDisplaySet(0);
  ASSERT_TRUE(Run(ID_SYNTHETIC_DIFFRACTION));
  ASSERT_LE(parameter.i_max_samples, 2048);
  // What the painter takes.
  parameter.SelectDisplaySet(parameter.DisplaySetForData());
  EXPECT_FLOAT_EQ(parameter.plotscale, 50.0f);
  EXPECT_FLOAT_EQ(parameter.hscale, 25.0f);
}
