// The view's import and export commands: Hioki key file, frequency-domain
// data, the laboratory file, cancelled dialogs, the microtremor option.
#include <cmath>

#include "app/command_ids.h"
#include "formats/recorders/recorder_command_ids.h"
#include "formats/test_recorder_support.h"
#include "platform/paths.h"
#include "platform/text.h"

using namespace rectest;

namespace {

// The import tests here take one path: LoadShot fills the trace store, Memory::Take copies it,
// QueueFile supplies the name that the file dialog will return, and Run executes the command. The
// store is then compared with the copy or with values worked out from the file text. The name must
// be queued before Run, because the command asks for it while it runs; with nothing queued the
// dialog counts as cancelled.
class ImportTest : public RecorderViewTest {};

}  // namespace

TEST_F(ImportTest, KeyFileKeepsListedChannelsScaledAndUndoRestoresThem) {
  LoadShot();
  const Memory shot = Memory::Take();
  Write("key.txt", "3 500 -100 0 0 2.0\n1 700 -100 0 0 -1.0\n9 100\n");  // the last record is incomplete
  ui().QueueFile(File("key.txt"));
  Run(ID_OPEN_HIOKI_KEY_FILE);
  ASSERT_EQ(Count(), 2);
  EXPECT_TRUE(MessageShown("The file ends within the key record of line 3: the 2 complete records are used."));
  // Sorted by receiver: old trace 3 (at 5 m) first, then old trace 1 (at 7 m).
  EXPECT_EQ(H(0).i_receiver, 500);
  EXPECT_EQ(H(1).i_receiver, 700);
  EXPECT_EQ(H(0).i_source, -100);
  // The distance axis spans the receivers kept, not those of the shot.
  EXPECT_FLOAT_EQ(parameter.f_first_receiver, 5.0f);
  EXPECT_FLOAT_EQ(parameter.f_last_receiver, 7.0f);
  // Channel numbers in the key file count from 1, so channel 3 is rows[2] of the shot. The last
  // field of a record is a factor: 2.0 doubles the trace and -1.0 reverses its sign.
  for (int j = 0; j < 200; ++j) {
    ASSERT_FLOAT_EQ(S(0, j), 2.0f * shot.rows[2][j]);
    ASSERT_FLOAT_EQ(S(1, j), -shot.rows[0][j]);
  }
  // Undo can only bring the shot back if the command took its snapshot before it replaced the
  // traces.
  view->m_commands.Execute(ID_EDIT_UNDO_TRACES);
  EXPECT_TRUE(Memory::Take() == shot);
}

TEST_F(ImportTest, FrequencyDomainDataSurvivesSaveAndOpen) {
  LoadShot();
  for (int i = 0; i < 12; ++i)
    for (int j = 0; j < 200; ++j) {
      // Three decimals at most let a value pass through its text form and still meet the 1e-6
      // tolerance of the final comparison.
      g_TraceStore.ppData[i][j] = std::round(g_TraceStore.ppData[i][j] * 1000.0f) / 1000.0f;
      g_TraceStore.ppDataStack[i][j] = (i - j) * 0.5f;
    }
  const Memory saved = Memory::Take();
  ui().QueueFile(File("spectrum.txt"));
  Run(ID_SAVE_FREQUENCY_DOMAIN_DATA);
  EXPECT_TRUE(MessageShown("Sampling frequency is"));
  // Sample 5 is spoiled after saving, so the last check holds only if opening fills ppDataStack
  // again: trace 0 must show -2.5 there, not 99.
  for (int i = 0; i < 12; ++i) g_TraceStore.ppDataStack[i][5] = 99.0f;
  ui().QueueFile(File("spectrum.txt"));
  Run(ID_OPEN_FREQUENCY_DOMAIN_DATA);
  ASSERT_EQ(Count(), 12);
  EXPECT_EQ(parameter.i_data_domain, kDomainFk);
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(H(i).i_receiver, (i + 1) * 100);  // spacing 1 m
    EXPECT_FLOAT_EQ(H(i).f_delay, 1.0f);
    for (int j = 0; j < 200; ++j) {
      ASSERT_NEAR(S(i, j), saved.rows[i][j], 1e-6f);
      ASSERT_FLOAT_EQ(g_TraceStore.ppDataStack[i][j], (i - j) * 0.5f);
    }
  }
}

TEST_F(ImportTest, LaboratoryFileGivesEveryTraceTheLastTracesLength) {
  LoadShot();
  const Memory shot = Memory::Take();
  Write("lab.txt", "7 0.001 1.0\n7 0.002 2.0\n7 0.003 3.0\n8 0.001 -4.0\n8 0.002 -5.0\n");
  ui().QueueFile(File("lab.txt"));
  Run(ID_READ_DWM_FILE);
  ASSERT_EQ(Count(), 2);
  // Trace 7 has three samples and trace 8 has two; the last one decides, so the value 3.0 of trace
  // 7 is dropped.
  EXPECT_EQ(parameter.i_max_samples, 2);
  EXPECT_EQ(H(0).i_samples, 2);
  EXPECT_FLOAT_EQ(parameter.f_sampling_ms, 1.0f);  // 0.002 s / 2 samples
  // The reader reverses the sign: 2.0 in the file becomes -2.0 in memory, and -4.0 becomes 4.0.
  EXPECT_FLOAT_EQ(S(0, 1), -2.0f);
  EXPECT_FLOAT_EQ(S(1, 0), 4.0f);
  EXPECT_FLOAT_EQ(parameter.f_last_receiver, 1.0f);
  view->m_commands.Execute(ID_EDIT_UNDO_TRACES);
  EXPECT_TRUE(Memory::Take() == shot);
}

TEST_F(ImportTest, CancelledOrDamagedImportsChangeNothing) {
  LoadShot();
  const Memory shot = Memory::Take();
  const int snapshots = g_TraceStore.nUndoSnapshots;
  for (int id : {ID_OPEN_HIOKI_KEY_FILE, ID_OPEN_FREQUENCY_DOMAIN_DATA, ID_READ_DWM_FILE}) {
    ui().messages.clear();
    Run(id);
    EXPECT_EQ(ui().LastMessage(), "error in opening file") << id;
    EXPECT_TRUE(Memory::Take() == shot) << id;
  }
  Run(ID_SAVE_FREQUENCY_DOMAIN_DATA);
  EXPECT_EQ(ui().LastMessage(), "error in opening file");
  // Several cases turn on the range of a float, which ends near 3.4e38: 1e39 is an ordinary double
  // but has no finite float value, so it has to be refused before it is narrowed.
  struct Case {
    int id;
    const char* text;
  } cases[] = {
      {ID_OPEN_FREQUENCY_DOMAIN_DATA, "2 3 0.5 1.0\n1 2 3 4 5\n"},  // no complete trace
      {ID_OPEN_FREQUENCY_DOMAIN_DATA, "x y\n"},
      {ID_OPEN_FREQUENCY_DOMAIN_DATA, "0 3 0.5 1.0\n"},
      {ID_READ_DWM_FILE, "trace time value\n"},
      {ID_READ_DWM_FILE, ""},
      {ID_OPEN_HIOKI_KEY_FILE, "1 2 3\n"},  // no complete record
      {ID_OPEN_HIOKI_KEY_FILE, "3 500 -100 0 0 2.0\n1 700 -1e2 0 0 -1.0\n"},  // a position that is no whole number
      {ID_OPEN_HIOKI_KEY_FILE, "3 500 -100 0 0 0x2\n"},
      {ID_OPEN_FREQUENCY_DOMAIN_DATA, "1 2 0.5 1.0\n1 2\nnan 4\n"},
      {ID_OPEN_FREQUENCY_DOMAIN_DATA, "1e39 2 0.5 1.0\n1 2\n3 4\n"},
      {ID_READ_DWM_FILE, "1 0.0 5\n1 0.1 6x\n"},
      // Values the record's floats do not hold: a sampling, a value, a time
      // whose interval in milliseconds, an amplitude.
      {ID_OPEN_FREQUENCY_DOMAIN_DATA, "1 2 1e39 1.0\n1 2\n3 4\n"},
      {ID_OPEN_FREQUENCY_DOMAIN_DATA, "1 2 0.5 1.0\n1 -1e39\n3 4\n"},
      {ID_READ_DWM_FILE, "1 0.0 5\n1 1e300 6\n"},
      {ID_READ_DWM_FILE, "1 0.0 5\n1 0.1 1e39\n"},
  };
  for (const Case& c : cases) {
    Write("bad.txt", c.text);
    ui().QueueFile(File("bad.txt"));
    Run(c.id);
    // In "1 0.0 5" followed by "1 0.1 6x" the first row is good, yet nothing of it may reach the
    // store.
    EXPECT_TRUE(Memory::Take() == shot) << c.text;
  }
  // A refused import must not leave an extra undo step behind.
  EXPECT_EQ(g_TraceStore.nUndoSnapshots, snapshots);
}

TEST_F(ImportTest, RemoveDcAndTrendOptionTogglesAndIsStored) {
  doc->bMtoskaRemoveDcAndTrend = 1;
  Run(ID_MTOSKA_REMOVE_DC_AND_TREND);
  EXPECT_EQ(doc->bMtoskaRemoveDcAndTrend, 0);
  // -1 is neither state of the option, so the 0 expected below must come from the settings.
  int stored = -1;
  CSettingsSection().GetInt("bMtoskaRemoveDcAndTrend", stored);
  EXPECT_EQ(stored, 0);
  platform::CCmdUI cmd(ID_MTOSKA_REMOVE_DC_AND_TREND);
  view->m_commands.UpdateUi(cmd);
  EXPECT_EQ(cmd.m_check, 0);
  EXPECT_TRUE(cmd.m_enabled);
  Run(ID_MTOSKA_REMOVE_DC_AND_TREND);
  EXPECT_EQ(doc->bMtoskaRemoveDcAndTrend, 1);
}
