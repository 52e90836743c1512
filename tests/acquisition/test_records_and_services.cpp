// Saving shot records (names, never over an existing file, the procedure's
// source advance, refusals), the measurement library binding, the monitor
// log, shutting the computer down and the external drive.
#include <fstream>

#include "acquisition/commands/system_shutdown.h"
#include "acquisition_fixture.h"
#include "formats/seg2/seg2_file.h"
#include "support/temp_home.h"
#include "support/user_report.h"


namespace acqtest {

namespace records_services_test {

// One trace of 256 samples of a known value.
struct OneTrace {
  // The samples are sized before the body runs, so rows[0] points at the vector's final buffer;
  // resizing row later would leave that pointer dangling.
  OneTrace() : row(256, 0.25f) {
    header.i_samples = 256;
    header.f_sampling = 500.0f;
    rows[0] = row.data();
  }
  std::vector<float> row;
  // One pointer per trace, the form in which SaveShotRecord and ReadSeg2 take their samples. The
  // pointer leads into this object's own row, so a copy of the struct would still point at the
  // original's samples.
  float* rows[1] = {nullptr};
  CHeader header;
};

std::string ReadAll(const std::string& path) { return testsupport::ReadFileBytes(path); }

}  // namespace records_services_test


// Numbers 1 and 2 are taken on disk, so the save steps past both to 0003 and leaves NextID one
// beyond the number it used. This happens without a message to the user.
TEST_F(AcquisitionTest, AnExistingRecordFileIsNeverOverwritten) {
  StartAcquisition();
  testsupport::WriteFileBytes(DataFile("rlaa0001.sg2"), "an earlier line's record");
  testsupport::WriteFileBytes(DataFile("rlaa0002.sg2"), "another one");
  records_services_test::OneTrace t;
  const std::string path = a().SaveShotRecord(1, t.rows, &t.header, CHeaderXY());
  EXPECT_EQ(FileNameOf(path), "rlaa0003.sg2");
  EXPECT_EQ(records_services_test::ReadAll(DataFile("rlaa0001.sg2")), "an earlier line's record");
  EXPECT_EQ(records_services_test::ReadAll(DataFile("rlaa0002.sg2")), "another one");
  EXPECT_EQ(a().NextID, 4);
  EXPECT_TRUE(ui().messages.empty());
}

TEST_F(AcquisitionTest, ASavedRecordMovesTheSourceOnAndAFailedOneDoesNot) {
  StartAcquisition();
  g_SurfaceWaveParams.SourceInterval = 2.0f;
  g_SurfaceWaveParams.bMoveReceivers = 1;
  records_services_test::OneTrace t;
  ASSERT_FALSE(a().SaveShotRecord(1, t.rows, &t.header, CHeaderXY()).empty());
  EXPECT_FLOAT_EQ(a().fSourcePosition, 1.5f);
  EXPECT_FLOAT_EQ(a().fFirstReceiver, 2.0f);
  // The data folder cannot be made: nothing changes, the user is told.
  testsupport::WriteFileBytes(home.Path("blocked"), "a file, not a folder");
  // The parent of this folder is a regular file, so creating it fails whatever rights the test
  // runs with; a folder with its write permission removed would not stop root.
  g_pSurveyLine->SetFolder(home.Path("blocked/Data"));
  EXPECT_TRUE(a().SaveShotRecord(1, t.rows, &t.header, CHeaderXY()).empty());
  EXPECT_TRUE(MessageShown("stays in memory"));
  EXPECT_FLOAT_EQ(a().fSourcePosition, 1.5f);
  // Only the successful save used up a number; a failed one must leave its number free for the
  // next try.
  EXPECT_EQ(a().NextID, 2);
}

TEST_F(AcquisitionTest, RecordsOfANamedLineAndTheirCoordinates) {
  StartAcquisition();
  // With the index at -1 the file name is built from the line's name instead of its letters,
  // giving "rlriver" where the other tests get "rlaa".
  g_pSurveyLine->m_iLine = -1;
  g_pSurveyLine->m_csLineName = "river";
  records_services_test::OneTrace t;
  CHeaderXY position;
  position.f_latitude = 35.5f;
  position.f_longitude = 139.25f;
  const std::string path = a().SaveShotRecord(1, t.rows, &t.header, position);
  EXPECT_EQ(FileNameOf(path), "rlriver0001.sg2");
  // ReadSeg2 writes into rows the caller supplies and is not told their length here, so the buffer
  // must be at least as long as the trace; 16400 is ample for the 256 samples saved.
  std::vector<float> row(16400);
  float* rows[1] = {row.data()};
  CHeader h;
  CHeaderXY xy;
  CSeg2File file;
  ASSERT_EQ(file.ReadSeg2(path, rows, &h, {.coordinates = &xy}, UserReport()), 1);
  // Near 139 neighbouring float values lie about 0.000015 apart, so the tolerance allows a few
  // steps of rounding on the way through the file.
  EXPECT_NEAR(xy.f_latitude, 35.5f, 1e-4f);
  EXPECT_NEAR(xy.f_longitude, 139.25f, 1e-4f);
  EXPECT_FLOAT_EQ(row[100], 0.25f);
  // In English no line list is written, and none is named as written; the
  // line keeps the path its list has where lists are kept.
  EXPECT_FALSE(FileExists(DataFile("river.xml")));
  EXPECT_EQ(a().WriteLineFileList(view.get(), doc.get(), nullptr), "");
  EXPECT_FALSE(FileExists(DataFile("river.xml")));
  EXPECT_EQ(g_pSurveyLine->m_csLineListPath, DataFile("river.xml"));
  g_iLanguage = 1;
  EXPECT_EQ(a().WriteLineFileList(view.get(), doc.get(), nullptr), DataFile("river.xml"));
  EXPECT_TRUE(FileExists(DataFile("river.xml")));
  // The language is a global that outlives this call. The checks since it was changed are EXPECTs,
  // which do not return on failure, so this line is still reached.
  g_iLanguage = 0;
}

TEST_F(AcquisitionTest, TheLineAdvancesWhenAProcedureIsCreatedAndIsStoredAtOnce) {
  StartAcquisition();
  EXPECT_EQ(g_pSurveyLine->LineIdText(), "aa");
  // This value exists only in memory. CreateProcedure must discard it: the result is "ab", one
  // after the stored 0, and not the successor of 675.
  g_pSurveyLine->m_iLine = 675;
  g_pSurveyLine->CreateProcedure();  // reloads the stored index (0) and advances it
  EXPECT_EQ(g_pSurveyLine->LineIdText(), "ab");
  // Starts at a value that is not expected, so a read that finds nothing cannot pass as a stored
  // 1.
  int stored = -1;
  CSettingsSection().GetInt("LineName", stored);
  EXPECT_EQ(stored, 1);
}

TEST_F(AcquisitionTest, AMissingMeasurementLibraryIsReportedAndNothingStarts) {
  CSettingsSection().PutString(kMeasurementLibrarySetting, home.Path("no-such-library.so"));
  g_bAcquisitionMode = 1;
  g_bKVDInstrument = 1;
  g_pAcquisition = new CAcquisition();
  EXPECT_FALSE(a().EnsureLibrary(true));
  EXPECT_TRUE(MessageShown("no-such-library.so"));
  EXPECT_TRUE(MessageShown("Recording is not available"));
}

TEST_F(AcquisitionTest, ALibraryWithoutTheCallsIsRefused) {
  CMeasurementLibrary library;
  std::string why;
  // The maths library is a real shared library that can be opened, so the refusal comes from the
  // lookup of the recorder's calls and not from a missing file.
  EXPECT_FALSE(library.Load("libm.so.6", &why));
  EXPECT_NE(why.find("lacks the calls"), std::string::npos);
  EXPECT_FALSE(library.IsLoaded());
  // Unloaded calls answer as a recorder that is not there.
  EXPECT_EQ(library.Init_DSP(), 1);
  EXPECT_EQ(library.Read_Batt(), 0);
  FLAG flag;
  // The last four outputs are null, so the unloaded call must not write through them.
  library.chk_meas_flg(&flag, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(flag.status, 0);
}

TEST_F(AcquisitionTest, LibraryNamesResolveNextToTheProgramNeverInTheCurrentFolder) {
  EXPECT_EQ(CMeasurementLibrary::Resolve("/opt/x/libkvd.so"), "/opt/x/libkvd.so");
  EXPECT_EQ(CMeasurementLibrary::Resolve("sub/libkvd.so"), JoinPath(ProgramFolder(), "sub/libkvd.so"));
  EXPECT_EQ(CMeasurementLibrary::Resolve(kSimulatedLibrary16),
            JoinPath(JoinPath(ProgramFolder(), "../lib"), kSimulatedLibrary16));
  // A file of this name really lies in the current folder, so a lookup there would find it and
  // return something other than the bare name.
  testsupport::WriteFileBytes(home.Path("libhere.so"), "x");
  SetCurrentFolder(home.Home());
  EXPECT_EQ(CMeasurementLibrary::Resolve("libhere.so"), "libhere.so");  // the system's search, not ./
}

TEST_F(AcquisitionTest, InitDeviceReportsTheRecordersFailures) {
  StartAcquisition();
  sim.Set("init_answer", 1);
  a().InitDevice(nullptr);
  EXPECT_EQ(ui().LastMessage(), "Cannot load Kernel to DSP.");
  sim.Set("init_answer", 2);
  a().InitDevice(nullptr);
  EXPECT_EQ(ui().LastMessage(), "Cannot load DSP program!");
  // The flag is 1 even after both failed starts, so it cannot be read as proof that the recorder's
  // program was loaded.
  EXPECT_EQ(a().bDeviceActive, 1);
  sim.Set("init_answer", 0);
}

TEST_F(AcquisitionTest, MonitorLogRollsOverAtTheFullHour) {
  StartAcquisition();
  // The argument orders differ: opening takes year, month, day, hour, while a line takes day,
  // hour, minute, second, year, month. The line stamped 11:00:00 already belongs to the new file.
  ASSERT_EQ(a().OpenMonitorLogAt(2024, 5, 6, 10), 1);
  a().WriteMonitorLogLine(6, 10, 59, 59, 2024, 5);
  a().WriteMonitorLogLine(6, 11, 0, 0, 2024, 5);
  a().WriteMonitorLogLine(6, 11, 0, 1, 2024, 5);
  a().CloseMonitorLog();
  const std::string first = records_services_test::ReadAll(platform::LogPath("monitor_2024_5_6_10.txt"));
  const std::string second = records_services_test::ReadAll(platform::LogPath("monitor_2024_5_6_11.txt"));
  EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 1);
  // Searching backwards from position 0 can match only at the very start, so this is a "begins
  // with" test.
  EXPECT_EQ(first.rfind("6 10 59 59:  0 ", 0), 0u) << first;
  EXPECT_EQ(std::count(second.begin(), second.end(), '\n'), 2);
  EXPECT_EQ(second.rfind("6 11 0 0: ", 0), 0u);
  EXPECT_NE(second.find("6 11 0 1: "), std::string::npos);
  // Turned off and on within the hour, the log goes on with the hour's lines.
  ASSERT_EQ(a().OpenMonitorLogAt(2024, 5, 6, 11), 1);
  a().WriteMonitorLogLine(6, 11, 5, 0, 2024, 5);
  a().CloseMonitorLog();
  const std::string again = records_services_test::ReadAll(platform::LogPath("monitor_2024_5_6_11.txt"));
  // The earlier content must be an exact prefix of the file, which proves that reopening appends
  // and does not truncate.
  EXPECT_EQ(again.rfind(second, 0), 0u) << "the hour's lines stay";
  EXPECT_NE(again.find("6 11 5 0: "), std::string::npos);
}

TEST_F(AcquisitionTest, MonitorLogCommandOnlyWhileMonitoringAndNotArmed) {
  StartAcquisition();
  // Before F1 has started the monitor the handler must leave the log off.
  view->OnMonitorLog();
  EXPECT_EQ(a().bMonitorLog, 0);
  Key(VK_F1);
  EXPECT_TRUE(view->m_commands.Execute(ID_MONITOR_LOG));
  EXPECT_EQ(a().bMonitorLog, 1);
  // Each pass of the monitor writes one line, hence the three lines counted below, after the
  // second command has turned the log off.
  for (int i = 0; i < 3; ++i) Pass();
  EXPECT_TRUE(view->m_commands.Execute(ID_MONITOR_LOG));
  EXPECT_EQ(a().bMonitorLog, 0);
  const std::string log = records_services_test::ReadAll(a().m_csMonitorLogPath);
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 3);
}

TEST_F(AcquisitionTest, ShutdownAsksFirstAndReportsARefusal) {
  int calls = 0;
  int answer = 0;
  // Captured by reference, so changing answer later alters what the next key press gets. Zero
  // means accepted; any other value is a refusal, with its reason in why.
  shutdown = [&](std::string* why) {
    ++calls;
    if (answer != 0 && why) *why = "not allowed";
    return answer;
  };
  StartAcquisition();
  ui().QueueAnswer(IDCANCEL);
  g_bShiftDown = 1;
  Key(VK_F5);
  EXPECT_EQ(calls, 0);
  ui().QueueAnswer(IDOK);
  Key(VK_F5);
  EXPECT_EQ(calls, 1);
  // One question per key press and nothing more: a shutdown that is accepted adds no message of
  // its own.
  EXPECT_EQ(ui().messages.size(), 2u);
  answer = 1;
  ui().QueueAnswer(IDOK);
  Key(VK_F5);
  EXPECT_EQ(calls, 2);
  EXPECT_NE(ui().LastMessage().find("can't shutdown your system!"), std::string::npos);
  EXPECT_NE(ui().LastMessage().find("not allowed"), std::string::npos);
}

TEST_F(AcquisitionTest, AViewWithoutAShutdownRunnerShutsNothingDown) {
  StartAcquisition();
  // The question is answered with OK, so the message comes from the absent runner and not from a
  // cancelled request.
  ui().QueueAnswer(IDOK);
  g_bShiftDown = 1;
  Key(VK_F5);
  EXPECT_TRUE(MessageShown("not available here"));
}

TEST_F(AcquisitionTest, ExternalDeviceChoosesTheDrive) {
  StartAcquisition();
  EXPECT_TRUE(view->m_commands.Execute(ID_EXTERNAL_DEVICE_D));
  EXPECT_EQ(view->cMODrive, "d:");
  CCmdUI d(ID_EXTERNAL_DEVICE_D), e(ID_EXTERNAL_DEVICE_E);
  view->m_commands.UpdateUi(d);
  view->m_commands.UpdateUi(e);
  EXPECT_EQ(d.m_check, 1);
  EXPECT_EQ(e.m_check, 0);
}

TEST_F(AcquisitionTest, Xp24CalibrationMeasuresTheChannelOffsets) {
  StartAcquisition(Kind::XP24);
  // Calibrated with quiet inputs: no shot, no ground noise.
  sim.Set("shot_volts", 0.0);
  sim.Set("noise_volts", 0.0);
  // Deliberately not 4, the count calibration switches to, so that the return to 6 at the end
  // shows the user's choice was restored.
  a().setPRM.disp_ch = 6;
  EXPECT_TRUE(view->m_commands.Execute(ID_CALIBRATION));
  EXPECT_EQ(a().setPRM.disp_ch, 4);
  EXPECT_EQ(a().bArmed, 1);
  Pass();
  Key(VK_RETURN);
  ASSERT_TRUE(RunUntil([&] { return view->m_bCalibrating == 0; }));
  EXPECT_TRUE(MessageShown("Calibration has been completed !"));
  EXPECT_EQ(a().setPRM.disp_ch, 6);
  // The simulated converter's offsets of channels 1 and 5.
  EXPECT_EQ(a().nChannelOffset[1], ((1 * 7919) % 401) - 200);
  // For channel 1, 7919 % 401 is 300, giving an offset of 100; for channel 5, 39595 % 401 is 297,
  // giving 97. The formula stays within -200 to 200.
  EXPECT_EQ(a().nChannelOffset[5], ((5 * 7919) % 401) - 200);
  int stored = 0;
  // Each channel's offset is stored under its own key; the 0 set beforehand differs from the
  // expected 97, so a missing entry fails the check.
  CSettingsSection().GetInt("KVD-XP24-Offset-5", stored);
  EXPECT_EQ(stored, a().nChannelOffset[5]);
  const std::string table = records_services_test::ReadAll(platform::LogPath("offset.txt"));
  EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 1024);
}

}  // namespace acqtest
