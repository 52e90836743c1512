// A record is put in memory one way, whatever opened it: every open path
// and every command that builds a new trace set leaves nothing of the
// record before on the new one. Each case below starts from a record the
// user has worked on (traces selected, picks, display gains, readings,
// latitudes, a phase-velocity image shown, radar time axes, arrival times
// loaded for the amplitude reading, a reflector's traveltime curves, the
// shot of another record) and checks the state that belongs to one record
// after the command: the selection, the picks (the shot's from the pick
// data set, or none), the gains, readings and latitudes, the data kind and
// domain, the shot the picks are filed under, the radar flag, the arrival
// times and the curves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/command_ids.h"
#include "app/record_install.h"
#include "core/record_facts.h"
#include "core/read_report.h"
#include "app/document.h"
#include "app/view.h"
#include "core/dialogs/generic_dialogs.h"
#include "core/file_type.h"
#include "core/globals.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "platform/paths.h"
#include "filelist/commands/filelist_command_ids.h"
#include "formats/common/ask_questions.h"
#include "formats/common/view_exchange_commands.h"
#include "formats/recorders/recorder_command_ids.h"
#include "formats/seg2/seg2_commands.h"
#include "formats/seg2/seg2_file.h"
#include "formats/text/text_imports_menus.h"
#include "formats/segy/su_dialogs.h"
#include "formats/format_fixtures.h"
#include "formats/test_eight_header_env.h"
#include "picking/amplitude/amp_read.h"
#include "picking/pick_data_set.h"
#include "picking/picking_command_ids.h"
#include "picking/traveltime/theoretical_traveltime.h"
#include "modelling/modelling_command_ids.h"
#include "modelling/synthetics/synthetics_command_ids.h"
#include "processing/processing_command_ids.h"
#include "support/recording_canvas.h"
#include "support/user_report.h"
#include "surfacewave/surfacewave_command_ids.h"
#include "app/view_state.h"
#include "core/state_lifetimes.h"
#include "acquisition/acquisition.h"
#include "downhole/downhole_table.h"
#include "formats/strong_motion/strong_motion_data_set.h"
#include "formats/test_strong_motion_support.h"
#include "filelist/group/file_list.h"
#include "processing/filters/interactive_bpf.h"
#include "surfacewave/surface_wave_params.h"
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
  bool Enabled(int id) {
    platform::CCmdUI cmd(id);
    view->m_commands.UpdateUi(cmd);
    return cmd.m_enabled;
  }
  int Count() const { return parameter.i_number_of_traces; }
  const CHeader& H(int i) const { return g_TraceStore.pHeaders[i]; }
  std::string File(const std::string& name) const { return home.Path(name); }

  // "New file" in the question whether to append.
  void AnswerNewFile() { ui().QueueDialog({kOpenStatus, {}, {{kNewFile, 1}}, nullptr, IDOK}); }
  // Every sample kept, in the sample-skip question.
  void AnswerSkip() { ui().QueueDialog({CDlgSkip::IDD, {{CDlgSkip::IDC_SKIP, "1"}}, {}, nullptr, IDOK}); }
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
    ASSERT_EQ(CSeg2File().WriteSeg2File(path, rows.data(), headers.data(), traces, UserReport()), 1) << path;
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
    view->m_AmplitudeReadings->time.assign(static_cast<std::size_t>(g_TraceStore.nMaxTraces), 40.0f);
    for (int i = 0; i < g_TraceStore.nMaxTraces; ++i) g_TraceStore.pHeadersXY[i].f_latitude = 35.5f;
    parameter.i_data_kind = kDataPhaseVelocity;
    parameter.i_data_domain = kDomainFrequency;
    parameter.i_display_variant = 2;
    g_bNanoseconds = 1;
    view->m_AmplitudeReadings->bArrivalsLoaded = 1;
    view->m_bTracesDeleted = 1;
    // The VSP reflector's curves, fitted to this record, are drawn.
    view->m_pTheoreticalTraveltime->nCurves = 2;
    view->m_pTheoreticalTraveltime->computed = 1;
    PickTheShot();
  }
  // The pick data set holds the shot at 0 m.
  void PickTheShot() {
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
    EXPECT_EQ(parameter.i_positions_exchanged, 0) << "its traces stand at their receivers";
    for (int i = 0; i < Count(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(view->m_pfTraceGain[static_cast<std::size_t>(i)], 0.0f);
      EXPECT_EQ(view->m_AmplitudeReadings->time[static_cast<std::size_t>(i)], 0.0f) << "a reading of the record before";
      EXPECT_EQ(g_TraceStore.pHeadersXY[i].f_latitude, CHeaderXY().f_latitude) << "a latitude of the record before";
      const float receiver = CmToMetres(H(i).i_receiver);
      const bool picked = picks == Picks::kOfTheShot && std::fabs(CmToMetres(H(i).i_source) - kShotPicked) < 0.01f &&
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
    EXPECT_EQ(view->m_pTheoreticalTraveltime->computed, 0) << "the curves of the record before";
  }

  // Every command that opens a file as new data, with the files it opens
  // and the answers it asks for; with instruments, the instrument and
  // recorder readers too.
  struct OpenPath {
    const char* what;
    int command;
    std::function<void()> answers;
  };
  std::vector<OpenPath> OpenPaths(bool instruments = false) {
    WriteSeg2(File("shot.sg2"), 5);
    WriteEightHeader(File("shot.8hd"));
    WriteEightHeader(File("oldest.8hd"), true);
    testsupport::WriteFileBytes(File("columns.txt"),
                                "3 5\n0 1 2 3\n0.002 4 5 6\n0.004 7 8 9\n0.006 1 1 1\n0.008 0 0 0\n");
    testsupport::WriteFileBytes(File("fd.txt"), "1 0 0 1 1 0 250 2 1 2\n2 100 0 1 1 0 250 2 3 4\n");
    testsupport::WriteFileBytes(File("pairs.txt"), "0.000 1.5\n0.002 -2\n0.004 3\n0.006 4\n");
    std::string voltages = "title\nData file\nx\ny\nz\nTime V1 V2 V3\n";
    for (int r = 0; r < 5; ++r) voltages += std::to_string(0.5 + r * 0.001) + " 1 " + std::to_string(r) + " -3\n";
    testsupport::WriteFileBytes(File("voltages.txt"), voltages);
    // The SEG-Y fixtures are opened from copies here: the readers' logs go
    // beside the file opened, never into the source tree.
    const std::filesystem::path segyFixtures =
        std::filesystem::path(__FILE__).parent_path().parent_path() / "fixtures" / "segy";
    for (const char* name : {"segy_ieee_le.sgy", "su_native_le.su"})
      std::filesystem::copy_file(segyFixtures / name, File(name), std::filesystem::copy_options::overwrite_existing);
    std::vector<OpenPath> cases = {
        {"File > Open", ID_FILE_OPEN,
         [this] {
           ui().QueueFile(File("shot.sg2"));
           AnswerNewFile();
         }},
        {"Open SEG-2", ID_FILE_OPEN_SEG2,
         [this] {
           ui().QueueFile(File("shot.sg2"));
           AnswerNewFile();
         }},
        {"SEG-2 with sample skip", ID_FILE_OPEN_SEG2_SKIP,
         [this] {
           AnswerSkip();
           ui().QueueFile(File("shot.sg2"));
           AnswerNewFile();
         }},
        {"synthetic 8-header", ID_FILE_OPEN_SYNTHETIC_8HD, [this] { ui().QueueFile(File("shot.8hd")); }},
        {"8-header with sample skip", ID_FILE_OPEN_8HD_SKIP,
         [this] {
           AnswerSkip();
           ui().QueueFile(File("shot.8hd"));
           AnswerNewFile();
         }},
        {"8-header text form", ID_FILE_OPEN_8HD_TEXT, [this] { ui().QueueFile(File("fd.txt")); }},
        {"oldest 8-header", ID_FILE_OPEN_OLDEST_8HD, [this] { ui().QueueFile(File("oldest.8hd")); }},
        {"old 8-header", ID_FILE_OPEN_OLD_8HD_CONVERTER, [this] { ui().QueueFile(File("shot.8hd")); }},
        {"text columns", ID_FILE_OPEN_TEXT_COLUMNS, [this] { ui().QueueFile(File("columns.txt")); }},
        {"time and value text", ID_READ_ARLO_VENN_FILE, [this] { ui().QueueFile(File("pairs.txt")); }},
        {"three voltage columns", ID_READ_OSTBY_FENNICK_FILE, [this] { ui().QueueFile(File("voltages.txt")); }},
        {"SEG-Y", ID_OPEN_SEGY_FILE,
         [this] {
           ui().QueueFile(File("segy_ieee_le.sgy"));
           ui().QueueAnswer(IDNO);  // IEEE as stored
         }},
        {"SU", ID_FILE_OPEN_SU,
         [this] {
           ui().QueueFile(File("su_native_le.su"));
           ui().QueueDialog({CDlgIntegerInput2::IDD,
                             {{CDlgIntegerInput2::IDC_VALUE1, "24"}, {CDlgIntegerInput2::IDC_VALUE2, "1024"}},
                             {},
                             nullptr,
                             IDOK});
           ui().QueueDialog({CDlgFloatInput::IDD, {{CDlgFloatInput::IDC_VALUE, "1.0"}}, {}, nullptr, IDOK});
           for (int a : {IDNO, IDOK, IDOK, IDNO, IDOK}) ui().QueueAnswer(a);
         }},
    };
    if (!instruments) return cases;
    testsupport::WriteFileBytes(File("hioki.mem"),
                                fixtures::File8840({{2048, 2848, 1248, 2048}, {2088, 2048, 2008, 0}}));
    testsupport::WriteFileBytes(File("p.bin"), fixtures::PemryFile(4, 50, 4));
    testsupport::WriteFileBytes(File("vib.txt"),
                                fixtures::LaserDopplerText(3, 4, {{0.5, 1, 2}, {1, 2, 3}, {0, 0, 0}, {-4, 8, 1}}));
    testsupport::WriteFileBytes(
        File("gpr.txt"), fixtures::GprScan(100, 0.0001, {0, 0, 0}, 1) + fixtures::GprScan(100, 0.0001, {0, 0, 0}, 2));
    testsupport::WriteFileBytes(File("SUSPE001.ORG"), fixtures::ShuttleFile("  250", 3));
    const std::vector<OpenPath> more = {
        {"Hioki 8840", ID_OPEN_HIOKI_8840_FILE, [this] { ui().QueueFile(File("hioki.mem")); }},
        {"Pemry", ID_READ_PEMRY_FILE, [this] { ui().QueueFile(File("p.bin")); }},
        {"laser Doppler", ID_READ_LASER_DOPPLER_FILE, [this] { ui().QueueFile(File("vib.txt")); }},
        {"GPR text", ID_OPEN_GPR_FILE, [this] { ui().QueueFile(File("gpr.txt")); }},
        {"shuttle", ID_OPEN_QEL_SHUTTLE_FILE, [this] { ui().QueueFile(File("SUSPE001.ORG")); }},
        // The variant finds no interval in this file: it is asked for.
        {"float SEG-2", ID_FILE_OPEN_SEG2_FLOAT,
         [this] {
           ui().QueueFile(File("shot.sg2"));
           ui().QueueDialog({CDlgSamplingTime::IDD, {{CDlgSamplingTime::IDC_SAMPLING_TIME, "0.5"}}, {}, nullptr, IDOK});
         }},
    };
    cases.insert(cases.end(), more.begin(), more.end());
    return cases;
  }

  // Every command that builds a new trace set in place of the record
  // shown (with its dialogs' defaults), and the picks the new traces show.
  struct MadePath {
    const char* what;
    int command;
    Picks picks = Picks::kNone;
  };
  static std::vector<MadePath> MadePaths() {
    return {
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
        {"record made in the time domain", ID_GENERATE_TIME_DOMAIN},
        {"synthetic reflection record", ID_SYNTHETIC_REFLECTION},
        {"synthetic two-layer record", ID_SYNTHETIC_TWO_LAYER},
        {"subtract repeats", ID_SUBTRACT_REPEATS},
    };
  }

  CMarlock95View* view = nullptr;
};

}  // namespace record_install_test

using record_install_test::RecordInstallTest;
using record_install_test::Picks;

TEST_F(RecordInstallTest, EveryOpenPathInstallsAFreshRecord) {
  for (const OpenPath& c : OpenPaths()) {
    SCOPED_TRACE(c.what);
    WorkOnARecord();
    c.answers();
    ASSERT_TRUE(Run(c.command));
    EXPECT_EQ(ui().PendingDialogs(), 0u);
    EXPECT_TRUE(ui().dialogErrors.empty()) << ui().dialogErrors.front();
    ExpectFreshRecord(Picks::kOfTheShot);
  }
}

// Leaving a record is a step of putting the next one in memory: whatever
// replaces a record the user picked with picking on (a file opened by any
// reader, the list's next file, a gather of its trace table, a record a
// command made from it or from nothing), its shown
// picks are first filed in the pick data set under their traces' shot. A
// record left with picking off files nothing.
TEST_F(RecordInstallTest, EveryPathThatReplacesARecordFilesItsShownPicksFirst) {
  std::vector<OpenPath> paths = OpenPaths(true);
  platform::MakeFolders(File("line"));
  WriteSeg2(File("line/file1.sg2"), 4, 0.0f);
  WriteSeg2(File("line/file2.sg2"), 4, 10.0f);
  paths.push_back({"the list's next file", ID_SHOW_NEXT_WAVEFORM_FILE, [] {}});
  // A record a command makes in place of the one shown (a transform, a
  // gather, a synthetic record) leaves it as a record read does.
  for (const MadePath& m : MadePaths()) paths.push_back({m.what, m.command, [] {}});
  // The picked record: six traces 0 .. 5 m of a shot at 7 m.
  auto pickARecord = [&](bool picking) {
    WriteSeg2(File("picked.sg2"), 6, 7.0f);
    ui().QueueFile(File("picked.sg2"));
    if (Count() > 0) AnswerNewFile();
    ASSERT_TRUE(Run(ID_FILE_OPEN_SEG2));
    g_PickDataSet.Reset();
    g_nMouseMode = kMouseNone;
    if (picking) {
      ASSERT_TRUE(Run(ID_PICK_FIRST_BREAKS_MANUALLY));
    }
    for (int i = 0; i < Count(); ++i) {
      parameter.pf_pick[i] = 30.0f + static_cast<float>(i);
      parameter.pi_pick_flag[i] = 2;
      parameter.pi_selected[i] = 1;  // for the commands that work on the traces selected
    }
  };
  for (const bool picking : {true, false}) {
    for (const OpenPath& c : paths) {
      SCOPED_TRACE(std::string(c.what) + (picking ? ", picking" : ", not picking"));
      if (c.command == ID_SHOW_NEXT_WAVEFORM_FILE) {
        ui().QueueFiles({File("line/file1.sg2"), File("line/file2.sg2")});
        ASSERT_TRUE(Run(ID_MAKE_FILE_LIST));
      }
      ASSERT_NO_FATAL_FAILURE(pickARecord(picking));
      c.answers();
      ASSERT_TRUE(Run(c.command));
      EXPECT_EQ(ui().PendingDialogs(), 0u);
      ASSERT_GT(Count(), 0);
      // The synthetic and text 8-header opens register the shown picks
      // whatever the mouse does (as "Register first break picks").
      const bool registers = c.command == ID_FILE_OPEN_SYNTHETIC_8HD || c.command == ID_FILE_OPEN_8HD_TEXT;
      if (!picking && !registers) {
        EXPECT_EQ(g_PickDataSet.ShotCount(), 0);
        continue;
      }
      ASSERT_EQ(g_PickDataSet.ShotCount(), 1);
      const CShotPicks& shot = g_PickDataSet.shots[0];
      EXPECT_FLOAT_EQ(shot.fSource, 7.0f);
      ASSERT_EQ(shot.fTime.size(), 6u);
      for (int r = 0; r < 6; ++r) {
        EXPECT_FLOAT_EQ(shot.fReceiver[static_cast<std::size_t>(r)], static_cast<float>(r));
        EXPECT_FLOAT_EQ(shot.fTime[static_cast<std::size_t>(r)], 30.0f + static_cast<float>(r));
      }
    }
  }
  g_nMouseMode = kMouseNone;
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
    // A new list: the picks of the job before went with it.
    SCOPED_TRACE("Make file list");
    EXPECT_EQ(g_PickDataSet.ShotCount(), 0);
    ExpectFreshRecord(Picks::kNone);
  }
  // Picks shown with picking off are not the next file's: Next shows the
  // next shot's picks (none) and files them under its own shot.
  PickTheShot();
  for (int i = 0; i < Count(); ++i) parameter.pf_pick[i] = 999.0f;
  g_nMouseMode = kMouseNone;
  ASSERT_TRUE(Run(ID_SHOW_NEXT_WAVEFORM_FILE));
  {
    SCOPED_TRACE("Next with picking off");
    EXPECT_FLOAT_EQ(CmToMetres(H(0).i_source), 10.0f);
    ExpectFreshRecord(Picks::kOfTheShot);
  }
  // Back at the first file, picking still off: the shot's picks.
  for (int i = 0; i < Count(); ++i) parameter.pf_pick[i] = 999.0f;
  ASSERT_TRUE(Run(ID_SHOW_PREVIOUS_WAVEFORM_FILE));
  {
    SCOPED_TRACE("Previous");
    ExpectFreshRecord(Picks::kOfTheShot);
  }
}

TEST_F(RecordInstallTest, EveryCommandThatBuildsANewTraceSetLeavesNothingOfTheTracesBefore) {
  for (const MadePath& c : MadePaths()) {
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

// A trace at the receiver position of the trace before it repeats it: the
// display draws no pick for it, and registering stores none either (its
// pick becomes none, flag 3), so the pick set holds the first trace's.
TEST_F(RecordInstallTest, ARepeatedReceiverPositionRegistersNoSecondPick) {
  WriteSeg2(File("repeat.sg2"), 4, 0.0f);
  ui().QueueFile(File("repeat.sg2"));
  ASSERT_TRUE(Run(ID_FILE_OPEN_SEG2));
  ASSERT_EQ(Count(), 4);
  g_TraceStore.pHeaders[2].i_receiver = g_TraceStore.pHeaders[1].i_receiver;
  g_PickDataSet.Clear();
  g_nMouseMode = kMouseFirstArrivalPicking;
  for (int i = 0; i < Count(); ++i) {
    parameter.pf_pick[i] = 20.0f + static_cast<float>(i);
    parameter.pi_pick_flag[i] = 1;
  }
  ASSERT_TRUE(Enabled(ID_REGISTER_FIRST_BREAK_PICKS));
  ASSERT_TRUE(Run(ID_REGISTER_FIRST_BREAK_PICKS));
  EXPECT_EQ(parameter.pf_pick[2], -1.0f);
  EXPECT_EQ(parameter.pi_pick_flag[2], 3);
  ASSERT_EQ(g_PickDataSet.ShotCount(), 1);
  const CShotPicks& shot = g_PickDataSet.shots[0];
  ASSERT_EQ(shot.fTime.size(), 3u);
  EXPECT_FLOAT_EQ(shot.fReceiver[1], 1.0f);
  EXPECT_FLOAT_EQ(shot.fTime[1], 21.0f) << "the first trace's pick of the position";
  g_nMouseMode = kMouseNone;
}

// A new path cannot set the count of a record past the installation: the
// files that set a trace count are these, each for its reason; a file that
// starts setting one fails here until it installs its record instead.
TEST(RecordInstallPaths, OnlyTheInstallationSetsTheCountOfANewRecord) {
  const std::set<std::string> allowed = {
      // The store keeps the counts of its levels; the installation sets the
      // count of every new record.
      "core/trace_params.h", "core/trace_params.cpp", "core/store/trace_store.cpp", "assembly/record_install.cpp",
      // A store made for a capacity holds no traces.
      "assembly/view_settings.cpp", "assembly/option_commands.cpp",
      // The recorder's channel table, and the record dropped before a measurement.
      "acquisition/commands/acquisition_commands.cpp", "acquisition/commands/shot_receiving.cpp",
      "acquisition/procedures/rk9000_procedures.cpp",
      // Commands that keep, drop or reorder the traces in memory (they move whole).
      "picking/editing/trace_editing.cpp", "picking/common/trace_set.cpp", "downhole/polarization.cpp",
      "formats/text/import_export_commands.cpp",
      // A count lent to a writer and given back.
      "batch/exports/batch_exports.cpp",
      // The count of a set while a command builds it, installed when it ends.
      "modelling/synthetics/domains/spectral_generators.cpp", "modelling/synthetics/domains/time_domain_generator.cpp",
      "modelling/synthetics/noise/correlated_noise.cpp", "modelling/finite_difference/acoustic_modelling_commands.cpp",
      "processing/transforms/fk_commands.cpp", "surfacewave/active/masw_2d.cpp", "surfacewave/gathers/scc_gathers.cpp"};
  const std::filesystem::path src = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "src";
  ASSERT_TRUE(std::filesystem::is_directory(src)) << src;
  std::set<std::string> setting;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".cpp" && ext != ".h" && ext != ".inc") continue;
    std::ifstream in(entry.path());
    std::string line;
    while (std::getline(in, line)) {
      const std::size_t at = line.find("i_number_of_traces");
      if (at == std::string::npos || line.find("//") < at) continue;
      std::size_t k = at + std::string("i_number_of_traces").size();
      while (k < line.size() && line[k] == ' ') ++k;
      const bool assigns = k < line.size() && (line.compare(k, 2, "+=") == 0 || line.compare(k, 2, "-=") == 0 ||
                                               (line[k] == '=' && (k + 1 >= line.size() || line[k + 1] != '=')));
      if (assigns) setting.insert(std::filesystem::relative(entry.path(), src).generic_string());
    }
  }
  for (const std::string& file : setting) EXPECT_TRUE(allowed.count(file)) << file << " sets the trace count";
  for (const std::string& file : allowed) EXPECT_TRUE(setting.count(file)) << file << " no longer sets it";
}

namespace record_install_test {

// Dirt for every state of a record, a list and a job the registry can tell
// fresh: what the user's work leaves in it (a state the table has no dirt
// for is still checked fresh after each boundary).
class StateBoundaryTest : public RecordInstallTest {
 protected:
  // Dirt returns false when this start has nothing of the state to dirty.
  using Dirt = std::function<bool()>;
  std::vector<std::pair<std::string, Dirt>> Dirts() {
    CMarlock95View* v = view;
    return {
        {"g_bStrongMotion",
         [] {
           g_bStrongMotion = 1 - g_bStrongMotion;
           return true;
         }},
        {"g_pAcquisition.nStackCount",
         [] {
           if (!g_pAcquisition) return false;  // no recorder in this start
           g_pAcquisition->nStackCount = 3;
           return true;
         }},
        {"m_bShowingStack", [v] {
           v->m_bShowingStack = 1;
           return true;
         }},
        {"m_bTracesDeleted", [v] {
           v->m_bTracesDeleted = 1;
           return true;
         }},
        {"g_bNanoseconds", [] {
           g_bNanoseconds = 1 - g_bNanoseconds;
           return true;
         }},
        {"g_bLongUnits", [] {
           g_bLongUnits = 1 - parameter.i_long_units;
           return true;
         }},
        {"g_fTriggerOffset", [] {
           g_fTriggerOffset += 12.5f;
           return true;
         }},
        {"g_bCmpData", [] {
           g_bCmpData = 1 - g_bCmpData;
           return true;
         }},
        {"g_pAcquisition.m_csPrompt", [] {
           if (!g_pAcquisition) return false;  // no recorder in this start
           g_pAcquisition->m_csPrompt = "Saved: worked.sg2";
           return true;
         }},
        {"m_AmplitudeReadings", [v] {
           v->m_AmplitudeReadings->bArrivalsLoaded = 1;
           return true;
         }},
        {"m_pTheoreticalTraveltime",
         [v] {
           v->m_pTheoreticalTraveltime->nCurves = 2;
           v->m_pTheoreticalTraveltime->mode = 0;
           v->m_pTheoreticalTraveltime->computed = 1;
           return true;
         }},
        {"g_interactiveBpf",
         [] {
           g_interactiveBpf.m_bActive = 1;
           g_interactiveBpf.m_setChanges = g_TraceStore.nSetChanges;
           g_interactiveBpf.m_recordSerial = parameter.i_record_serial;
           g_interactiveBpf.m_unfiltered.assign(static_cast<std::size_t>(parameter.i_number_of_traces), {1.0f});
           return true;
         }},
        {"m_bPhaseVelocityCurvePicked", [v] {
           v->m_bPhaseVelocityCurvePicked = 1;
           return true;
         }},
        {"m_iPhaseVelocityDecimation", [v] {
           v->m_iPhaseVelocityDecimation = 2;
           return true;
         }},
        {"g_SurfaceWaveParams.iImageMode", [] {
           g_SurfaceWaveParams.iImageMode = 1;
           return true;
         }},
        {"g_FileGroup.nTableTag",
         [] {
           g_FileList.bTracesLoaded = 1;
           g_FileList.nLoadedTraces = 3;
           return true;
         }},
        {"g_FileGroup.gpsPoints",
         [] {
           g_FileList.gpsPoints.assign(2, CGpsPoint{});
           g_FileList.nPickedPoints = 1;
           return true;
         }},
        {"g_FileGroup.csLastReadPath", [] {
           g_FileList.csLastReadPath = "/somewhere/file1.sg2";
           return true;
         }},
        {"g_FileGroup.bCmpCrossCorrelation", [] {
           g_FileList.bCmpCrossCorrelation = 1;
           return true;
         }},
        {"g_pDownholeTable.m_T", [] {
           g_pDownholeTable->m_nDepth = 3;
           return true;
         }},
        {"m_bDownholePolarized", [v] {
           v->m_bDownholePolarized = 1;
           return true;
         }},
        {"g_PickDataSet", [this] {
           PickTheShot();
           return true;
         }},
        {"g_bAmplitudePicks", [] {
           g_bAmplitudePicks = 1;
           return true;
         }},
        {"m_iPickDomain", [v] {
           v->m_iPickDomain = kDomainFrequency;
           return true;
         }},
        {"m_iSavedTwoShot", [v] {
           v->m_iSavedTwoShot = 2;
           return true;
         }},
        {"fMaxSpacing", [v] {
           v->fMaxSpacing = 30.0f;
           return true;
         }},
        {"m_pDocument.m_strPathName",
         [v] {
           v->GetDocument()->SetPathName("/elsewhere/another.sg2");
           v->GetDocument()->m_iFileType = kFileSegy;
           return true;
         }},
        {"m_pDocument.pMamArray",
         [v] {
           v->GetDocument()->MamArray();
           return true;
         }},
        {"bSpacCurve",
         [v] {
           v->bSpacCurve = 1;
           v->nSpacCurvePoints = 2;
           v->pSpacVelocities = {100.0f, 200.0f};
           v->pSpacFrequencies = {5.0f, 10.0f};
           return true;
         }},
    };
  }
  // Dirties every state of the lifetimes the table has dirt for, and checks
  // that the registry sees it held.
  void Dirty(std::initializer_list<Lifetime> lifetimes, const std::set<std::string>& except = {}) {
    for (const auto& [name, dirt] : Dirts()) {
      const CStateRegistry::Entry* entry = view->m_lifetimes.Find(name);
      ASSERT_NE(entry, nullptr) << name << " is declared nowhere";
      if (std::find(lifetimes.begin(), lifetimes.end(), entry->lifetime) == lifetimes.end()) continue;
      if (except.count(name) || !dirt()) continue;
      const std::vector<std::string> held = view->m_lifetimes.NotFresh(entry->lifetime);
      EXPECT_NE(std::find(held.begin(), held.end(), entry->names.front()), held.end())
          << name << ": the dirt is not seen by the registry";
    }
  }
  void ExpectFresh(std::initializer_list<Lifetime> lifetimes) {
    for (Lifetime l : lifetimes) {
      std::string held;
      for (const std::string& name : view->m_lifetimes.NotFresh(l)) held += name + " ";
      EXPECT_TRUE(held.empty()) << LifetimeName(l) << " state left over: " << held;
    }
  }
  void OpenShot(const std::string& name, float source) {
    WriteSeg2(File(name), 4, source);
    ui().QueueFile(File(name));
    if (Count() > 0) AnswerNewFile();
    ASSERT_TRUE(Run(ID_FILE_OPEN_SEG2));
    ASSERT_EQ(Count(), 4);
  }
};

// Every boundary leaves nothing of what it ends: a new record by each open
// path (the record's state), Undo and Redo to another record (the record's),
// a new list and Start new processing (the record's, the list's and the
// job's), and a restart (all of them: a start carries nothing of a run
// before). Each is driven by its command, with default settings, after the
// user's work dirtied what the registry names.
TEST_F(StateBoundaryTest, EveryBoundaryLeavesNothingOfWhatItEnds) {
  constexpr auto R = Lifetime::kRecord;
  constexpr auto F = Lifetime::kFileList;
  constexpr auto J = Lifetime::kJob;
  // Every state a record, a list or a job owns that says whether it is
  // fresh has dirt in the table (a new one is noticed here).
  std::set<std::string> dirtied;
  for (const auto& [name, dirt] : Dirts()) dirtied.insert(name);
  for (const CStateRegistry::Entry& e : view->m_lifetimes.Entries())
    if ((e.lifetime == R || e.lifetime == F || e.lifetime == J) && e.fresh) {
      EXPECT_TRUE(dirtied.count(e.names.front())) << e.names.front() << " has no dirt in the table";
    }

  for (const OpenPath& c : OpenPaths(true)) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(OpenShot("worked.sg2", 7.0f));
    Dirty({R});
    c.answers();
    ASSERT_TRUE(Run(c.command));
    EXPECT_EQ(ui().PendingDialogs(), 0u);
    ASSERT_GT(Count(), 0);
    ExpectFresh({R});
  }
  {
    SCOPED_TRACE("Undo and Redo to another record");
    ASSERT_NO_FATAL_FAILURE(OpenShot("a.sg2", 1.0f));
    ASSERT_NO_FATAL_FAILURE(OpenShot("b.sg2", 2.0f));
    Dirty({R});
    ASSERT_TRUE(Enabled(ID_EDIT_UNDO_TRACES));
    ASSERT_TRUE(Run(ID_EDIT_UNDO_TRACES));
    EXPECT_FLOAT_EQ(CmToMetres(H(0).i_source), 1.0f);
    ExpectFresh({R});
    // Redo waits while the stepped band-pass is tried on the record shown.
    Dirty({R}, {"g_interactiveBpf"});
    ASSERT_TRUE(Enabled(ID_EDIT_REDO_TRACES));
    ASSERT_TRUE(Run(ID_EDIT_REDO_TRACES));
    EXPECT_FLOAT_EQ(CmToMetres(H(0).i_source), 2.0f);
    ExpectFresh({R});
  }
  {
    SCOPED_TRACE("a new list");
    platform::MakeFolders(File("line"));
    WriteSeg2(File("line/file1.sg2"), 4, 0.0f);
    WriteSeg2(File("line/file2.sg2"), 4, 10.0f);
    Dirty({R, F, J});
    // The shots stacked and not saved are asked about first: discarded.
    if (g_pAcquisition) ui().QueueAnswer(IDNO);
    ui().QueueFiles({File("line/file1.sg2"), File("line/file2.sg2")});
    ASSERT_TRUE(Run(ID_MAKE_FILE_LIST));
    ASSERT_EQ(Count(), 4);
    ExpectFresh({R, F, J});
  }
  {
    SCOPED_TRACE("Start new processing");
    Dirty({R, F, J});
    // The shots stacked and not saved are asked about first: discarded.
    if (g_pAcquisition) ui().QueueAnswer(IDNO);
    ui().QueueAnswer(IDOK);
    ASSERT_TRUE(Run(ID_START_NEW_PROCESSING));
    EXPECT_EQ(Count(), 0);
    ExpectFresh({R, F, J});
  }
  {
    SCOPED_TRACE("a restart");
    ASSERT_NO_FATAL_FAILURE(OpenShot("worked.sg2", 7.0f));
    Dirty({R, F, J});
    // A paint lays out axes the next paint may keep (the session's).
    platform::RecordingCanvas dc(platform::Rect{0, 0, 2700, -1850});
    view->OnDraw(dc);
    app.reset();
    ASSERT_TRUE(Start());
    view = app->View();
    ExpectFresh({R, F, J, Lifetime::kSession});
  }
}

// A job boundary resets through the registry what the ended job left: both
// undo levels and Redo, the stack of shots and whether it is shown.
TEST_F(StateBoundaryTest, StartNewProcessingLeavesNoUndoLevelNoRedoAndNoStack) {
  ASSERT_NO_FATAL_FAILURE(OpenShot("a.sg2", 1.0f));
  ASSERT_NO_FATAL_FAILURE(OpenShot("b.sg2", 2.0f));
  ASSERT_TRUE(Run(ID_EDIT_UNDO_TRACES));
  ASSERT_GT(g_TraceStore.nUndoSnapshots + g_TraceStore.bRedoAvailable, 0);
  view->m_bShowingStack = 1;
  if (g_pAcquisition) g_pAcquisition->nStackCount = 3;
  ui().QueueAnswer(IDOK);
  ASSERT_TRUE(Run(ID_START_NEW_PROCESSING));
  EXPECT_EQ(g_TraceStore.nUndoSnapshots, 0);
  EXPECT_EQ(g_TraceStore.bRedoAvailable, 0);
  EXPECT_FALSE(Enabled(ID_EDIT_UNDO_TRACES));
  EXPECT_FALSE(Enabled(ID_EDIT_REDO_TRACES));
  EXPECT_EQ(view->m_bShowingStack, 0);
  if (g_pAcquisition) {
    EXPECT_EQ(g_pAcquisition->nStackCount, 0);
  }
}

}  // namespace record_install_test

namespace record_install_test {

// The record before every open below: four traces at 0.125 ms from a folder
// of its own, with a time of its own, drawn as an F-K plane at odd scales.
class OpenCommandTest : public StateBoundaryTest {
 protected:
  static constexpr float kIntervalBefore = 0.125f;
  void OpenRecordBefore(int command = ID_FILE_OPEN_SEG2) {
    ASSERT_NO_FATAL_FAILURE(WriteTimedSeg2(File("before/a.sg2"), 978307200, "00:00:00.00 01/01/2001"));  // 2001-01-01
    ui().QueueFile(File("before/a.sg2"));
    if (Count() > 0) AnswerNewFile();
    ASSERT_TRUE(Run(command));
    ASSERT_EQ(parameter.cs_record_path, File("before/a.sg2"));
    ASSERT_TRUE(parameter.record_facts && parameter.record_facts->info);
  }
  // Four traces at 0.125 ms recorded at `time`.
  void WriteTimedSeg2(const std::string& path, std::int64_t time, const char* text) {
    platform::MakeFolders(platform::FolderOf(path));
    std::vector<std::vector<float>> data(4, exchtest::Ramp(64));
    std::vector<float*> rows;
    std::vector<CHeader> headers(4);
    for (int i = 0; i < 4; ++i) {
      rows.push_back(data[static_cast<std::size_t>(i)].data());
      headers[static_cast<std::size_t>(i)].i_channel = i + 1;
      headers[static_cast<std::size_t>(i)].i_receiver = 100 * i;
      headers[static_cast<std::size_t>(i)].f_sampling = kIntervalBefore * 1000.0f;
      headers[static_cast<std::size_t>(i)].i_samples = 64;
    }
    CRecordInfo info;
    info.t_acquisition = time;
    info.cs_time_text = text;
    ASSERT_EQ(CSeg2File().WriteSeg2File(path, rows.data(), headers.data(), 4, UserReport(), {.info = &info}), 1);
  }
  void Paint() {
    platform::RecordingCanvas canvas;
    canvas.SetEveryPoint(false);
    view->OnDraw(canvas);
  }
  // Save As of the record shown: the acquisition time the file written
  // carries (-1 when it cannot be read back).
  std::int64_t SavedAsTime() {
    ui().QueueFile(File("copy.sg2"));
    if (!Run(ID_FILE_SAVE_AS)) return -1;
    CRecordInfo written;
    std::vector<CHeader> headers(static_cast<std::size_t>(g_TraceStore.nMaxTraces));
    CReadReport report;
    const int n = CSeg2File().ReadSeg2(File("copy.sg2"), nullptr, headers.data(),
                                       {.headersOnly = true, .info = &written}, report);
    return n == Count() ? written.t_acquisition : -1;
  }
};

}  // namespace record_install_test

using record_install_test::OpenCommandTest;

// Every open command gives the record it installs its own file, folder and
// interval, and nothing of the record before: not its time (Save As writes
// the new record's), not its folder (results go beside the new file), not
// the scales of a transform drawn before it.
TEST_F(OpenCommandTest, EveryOpenCommandGivesTheRecordItsOwnFileFolderAndInterval) {
  const std::vector<OpenPath> paths = OpenPaths(true);
  const std::string folder = platform::FolderOf(File("shot.sg2"));
  for (const OpenPath& c : paths) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(OpenRecordBefore());
    ASSERT_TRUE(Run(ID_TRANSFORM_TO_FK));
    Paint();
    parameter.plotscale = 420.0f;
    parameter.StoreDisplaySet(parameter.DisplaySetForData());
    c.answers();
    ASSERT_TRUE(Run(c.command));
    EXPECT_EQ(ui().PendingDialogs(), 0u);
    ASSERT_GT(Count(), 0);
    EXPECT_FALSE(parameter.cs_record_path.empty()) << "the record knows no file";
    EXPECT_EQ(platform::FolderOf(parameter.cs_record_path), folder);
    EXPECT_EQ(parameter.cs_data_folder, folder) << "results would go elsewhere";
    EXPECT_EQ(view->GetDocument()->GetPathName(), parameter.cs_record_path);
    EXPECT_GT(parameter.f_sampling_ms, 0.0f);
    EXPECT_FLOAT_EQ(parameter.f_sampling_ms, H(0).f_sampling / 1000.0f);
    EXPECT_NE(parameter.f_sampling_ms, kIntervalBefore) << "the interval of the record before";
    EXPECT_TRUE(!parameter.record_facts || parameter.record_facts->path == parameter.cs_record_path)
        << "facts of another file";
    // The F-K plane's scales are not the waveforms': the record is fitted.
    Paint();
    EXPECT_NE(parameter.plotscale, 420.0f) << "drawn at the scales of the transform before";
  }
}

// Every command that replaces the record asks the questions about leaving
// it first (what a crew recorded and has not saved): a "no" stops the
// command before anything is read, and the record stays as it was.
TEST_F(OpenCommandTest, AQuestionAnsweredNoStopsEveryCommandThatReplacesTheRecord) {
  int asked = 0;
  bool answer = false;
  view->AddRecordLeaveQuestion([&] {
    ++asked;
    return answer;
  });
  std::vector<OpenPath> paths = OpenPaths(true);
  paths.push_back({"Undo", ID_EDIT_UNDO_TRACES, [] {}});
  paths.push_back({"Make file list", ID_MAKE_FILE_LIST, [] {}});
  answer = true;
  ASSERT_NO_FATAL_FAILURE(OpenShot("first.sg2", 1.0f));
  ASSERT_NO_FATAL_FAILURE(OpenRecordBefore());
  answer = false;
  for (const OpenPath& c : paths) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(app->ReplacesShownRecord(c.command));
    asked = 0;
    const int undoLevels = g_TraceStore.nUndoSnapshots;
    ASSERT_TRUE(Run(c.command));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(parameter.cs_record_path, File("before/a.sg2"));
    EXPECT_EQ(Count(), 4);
    EXPECT_EQ(g_TraceStore.nUndoSnapshots, undoLevels);
  }
}

// Undo and Redo to another record leave the record shown as an open does:
// its picks are filed under its shot, and the document follows the record
// brought back (Save As writes that record's own time).
TEST_F(OpenCommandTest, UndoAndRedoToAnotherRecordFileThePicksOfTheRecordLeft) {
  ASSERT_NO_FATAL_FAILURE(OpenRecordBefore());
  const std::int64_t timeBefore = parameter.record_facts->info->t_acquisition;
  ASSERT_NO_FATAL_FAILURE(OpenShot("b.sg2", 7.5f));
  g_PickDataSet.Reset();
  ASSERT_TRUE(Run(ID_PICK_FIRST_BREAKS_MANUALLY));
  for (int i = 0; i < Count(); ++i) {
    parameter.pf_pick[i] = 20.0f + static_cast<float>(i);
    parameter.pi_pick_flag[i] = 1;
  }
  ASSERT_TRUE(Run(ID_EDIT_UNDO_TRACES));
  ASSERT_EQ(parameter.cs_record_path, File("before/a.sg2"));
  ASSERT_EQ(g_PickDataSet.ShotCount(), 1) << "the picks of b.sg2 were not filed";
  EXPECT_FLOAT_EQ(g_PickDataSet.shots[0].fSource, 7.5f);
  EXPECT_EQ(g_PickDataSet.shots[0].fTime.size(), 4u);
  EXPECT_EQ(view->GetDocument()->GetPathName(), File("before/a.sg2"));
  // Save As of the record brought back writes its own time.
  EXPECT_EQ(SavedAsTime(), timeBefore);
  // Redo brings b.sg2 back; a third record keeps its shot in the pick set.
  ASSERT_TRUE(Run(ID_EDIT_REDO_TRACES));
  EXPECT_EQ(parameter.cs_record_path, File("b.sg2"));
  ASSERT_NO_FATAL_FAILURE(OpenShot("c.sg2", 9.0f));
  EXPECT_GE(g_PickDataSet.ShotCount(), 1);
  EXPECT_FLOAT_EQ(g_PickDataSet.shots[0].fSource, 7.5f) << "shot 7.5 is gone from the pick set";
  g_nMouseMode = kMouseNone;
}

// Save As after another record was shown by Open SEG2 file writes that
// record's own time, never the time of the file File > Open read before.
TEST_F(OpenCommandTest, SaveAsWritesTheTimeOfTheRecordShown) {
  constexpr std::int64_t kOwnTime = 1262304000;  // 2010-01-01
  ASSERT_NO_FATAL_FAILURE(WriteTimedSeg2(File("b.sg2"), kOwnTime, "00:00:00.00 01/01/2010"));
  ASSERT_NO_FATAL_FAILURE(OpenRecordBefore(ID_FILE_OPEN));
  ui().QueueFile(File("b.sg2"));
  AnswerNewFile();
  ASSERT_TRUE(Run(ID_FILE_OPEN_SEG2));
  ASSERT_EQ(parameter.cs_record_path, File("b.sg2"));
  EXPECT_EQ(SavedAsTime(), kOwnTime);
}

// A table of one row gives no interval: it is asked for, never taken from
// the record in memory, and Cancel leaves the record as it was.
TEST_F(OpenCommandTest, AOneRowTableAsksForTheIntervalItLacks) {
  ASSERT_NO_FATAL_FAILURE(OpenRecordBefore());
  testsupport::WriteFileBytes(File("one.txt"), "3 1\n0 1 2 3\n");
  ui().QueueFile(File("one.txt"));
  ui().QueueDialog({CDlgSamplingTime::IDD, {}, {}, nullptr, platform::IDCANCEL});
  ASSERT_TRUE(Run(ID_FILE_OPEN_TEXT_COLUMNS));
  EXPECT_EQ(parameter.cs_record_path, File("before/a.sg2"));
  EXPECT_EQ(Count(), 4);
  EXPECT_FLOAT_EQ(parameter.f_sampling_ms, kIntervalBefore);
  ui().QueueFile(File("one.txt"));
  ui().QueueDialog({CDlgSamplingTime::IDD, {{CDlgSamplingTime::IDC_SAMPLING_TIME, "2"}}, {}, nullptr, IDOK});
  ASSERT_TRUE(Run(ID_FILE_OPEN_TEXT_COLUMNS));
  EXPECT_EQ(ui().PendingDialogs(), 0u);
  ASSERT_EQ(Count(), 3);
  EXPECT_FLOAT_EQ(parameter.f_sampling_ms, 2.0f);
  EXPECT_FLOAT_EQ(H(0).f_sampling, 2000.0f);
}

// A strong-motion set opened as new data is a set of its own: Undo brings
// the record before back with its own set, so Save As writes that set's
// stations, never those of the set opened after it.
TEST_F(OpenCommandTest, UndoBringsARecordBackWithItsStrongMotionSet) {
  for (const char* name : {"A", "B"}) {
    smtest::KNetFile f;
    f.code = std::string("ST") + name + "001";
    f.Write(File(std::string(name) + ".NS"));
    ui().QueueFile(File(std::string(name) + ".NS"));
    if (Count() > 0) AnswerNewFile();
    ASSERT_TRUE(Run(ID_FILE_OPEN));
    ui().QueueFile(File(std::string(name) + ".sgm"));
    ASSERT_TRUE(Run(ID_FILE_SAVE_AS));
  }
  const std::string a = testsupport::ReadFileBytes(File("A.sgm"));
  ASSERT_NE(a, testsupport::ReadFileBytes(File("B.sgm")));
  for (const char* name : {"A.sgm", "B.sgm"}) {
    ui().QueueFile(File(name));
    AnswerNewFile();
    ASSERT_TRUE(Run(ID_FILE_OPEN));
    ASSERT_TRUE(StrongMotionInUse()) << name;
  }
  ASSERT_TRUE(Run(ID_EDIT_UNDO_TRACES));
  EXPECT_EQ(parameter.cs_record_path, File("A.sgm"));
  EXPECT_EQ(parameter.cs_data_title, "A.sgm");
  ui().QueueFile(File("copy.sgm"));
  ASSERT_TRUE(Run(ID_FILE_SAVE_AS));
  EXPECT_EQ(testsupport::ReadFileBytes(File("copy.sgm")), a) << "the stations of another set";
  // Redo brings B back with its set.
  ASSERT_TRUE(Run(ID_EDIT_REDO_TRACES));
  ui().QueueFile(File("copy2.sgm"));
  ASSERT_TRUE(Run(ID_FILE_SAVE_AS));
  EXPECT_EQ(testsupport::ReadFileBytes(File("copy2.sgm")), testsupport::ReadFileBytes(File("B.sgm")));
}

// A record read from a file knows its file: every place that hands the
// install a file's record (origin kFile or kListFile, the default) gives it
// the file's path, or the folder of the files it was read from. A new open
// path that gives neither fails here until it does.
TEST(RecordInstallPaths, EveryFileRecordIsHandedItsFile) {
  // Records of files that are no one file's, each for its reason.
  const std::set<std::string> allowed = {
      // Files appended when nothing was shown: several files of any folders.
      "formats/common/append_commands.cpp",
      // A shot just recorded: no file's until it is saved.
      "acquisition/commands/shot_receiving.cpp"};
  const std::filesystem::path src = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "src";
  ASSERT_TRUE(std::filesystem::is_directory(src)) << src;
  std::set<std::string> without;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
    if (entry.path().extension() != ".cpp") continue;
    std::ifstream in(entry.path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (std::size_t at = text.find("CNewRecord record;"); at != std::string::npos;
         at = text.find("CNewRecord record;", at + 1)) {
      std::size_t end = text.find("InstallRecord(", at);
      for (const char* hand : {"HandOverRecord(", "return record;"}) end = std::min(end, text.find(hand, at));
      const std::string block = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
      const bool fileRecord = block.find("record.origin") == std::string::npos ||
                              block.find("RecordOrigin::kFile") != std::string::npos ||
                              block.find("RecordOrigin::kListFile") != std::string::npos;
      if (fileRecord && block.find("record.path =") == std::string::npos &&
          block.find("record.folder =") == std::string::npos)
        without.insert(std::filesystem::relative(entry.path(), src).generic_string());
    }
  }
  for (const std::string& file : without) EXPECT_TRUE(allowed.count(file)) << file << " installs a file's record without its file";
  for (const std::string& file : allowed) EXPECT_TRUE(without.count(file)) << file << " gives its file now";
}
