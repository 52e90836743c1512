// Continuous measurement: level 0 on the software trigger, a cycle timer
// that arms the recorder only when the last record is in, and the level
// given back however it stops.
#include <gtest/gtest.h>

#include <filesystem>

#include "acquisition_fixture.h"
#include "platform/text.h"

namespace acqtest {

class ContinuousMeasurementTest : public AcquisitionTest {
 protected:
  bool Cycle() { return ui().FireTimer(view.get(), CMarlock95View::kContinuousTimerId); }
};

TEST_F(ContinuousMeasurementTest, ArmsEachCycleWhenTheLastRecordIsIn) {
  StartAcquisition();
  a().SignalTriggerLevel = 12.5f;
  a().TriggerMode = 3;
  view->ToggleContinuousMeasurement();
  EXPECT_TRUE(view->ContinuousMeasurementRunning());
  EXPECT_EQ(a().SignalTriggerLevel, 0.0f);
  EXPECT_EQ(a().TriggerMode, kSignalTriggerMode);
  EXPECT_EQ(view->AskSaveRecord(1), 1);  // every record is saved without a question
  EXPECT_FALSE(a().bArmed);              // nothing before the first cycle

  ASSERT_TRUE(Cycle());
  EXPECT_TRUE(a().bArmed);
  EXPECT_EQ(view->m_nContinuousSteps, 1);
  Cycle();  // still armed: no cycle
  EXPECT_EQ(view->m_nContinuousSteps, 1);
  a().bArmed = 0;  // the record came in
  Cycle();
  EXPECT_EQ(view->m_nContinuousSteps, 2);

  view->ToggleContinuousMeasurement();
  EXPECT_FALSE(view->ContinuousMeasurementRunning());
  EXPECT_FALSE(ui().TimerActive(view.get(), CMarlock95View::kContinuousTimerId));
  EXPECT_EQ(a().bContinuousMeasurement, 0);
  EXPECT_EQ(a().SignalTriggerLevel, 12.5f);
}

// F6 starts and stops it in every acquisition mode, as its menu entry
// "Continuous measurement\tF6" does: with an instrument, on a PC, in the
// wizards' mode and in the microtremor recorders' mode.
TEST_F(ContinuousMeasurementTest, F6TogglesItInEveryAcquisitionMode) {
  StartAcquisition();
  struct Mode {
    const char* name;
    int instrument, wizards, microtremor;
  } modes[] = {{"instrument", 1, 0, 0}, {"on a PC", 0, 0, 0}, {"wizards", 0, 1, 0}, {"microtremor", 0, 0, 1}};
  for (const Mode& m : modes) {
    g_bKVDInstrument = m.instrument;
    g_bRK9000MenuMode = m.wizards;
    g_bMicrotremorMode = m.microtremor;
    Key(platform::VK_F6);
    EXPECT_TRUE(view->ContinuousMeasurementRunning()) << m.name;
    Key(platform::VK_F6);
    EXPECT_FALSE(view->ContinuousMeasurementRunning()) << m.name;
  }
}

// The last cycle and Esc both stop it and give back what it changed: the
// level and the trigger mode the user had (off, a threshold, the signal).
TEST_F(ContinuousMeasurementTest, StopsAtTheLastCycleAndOnEscape) {
  StartAcquisition();
  for (const int mode : {0, 3, int{kSignalTriggerMode}}) {
    for (const bool byEscape : {false, true}) {
      SCOPED_TRACE(mode);
      a().SignalTriggerLevel = 7.0f;
      a().TriggerMode = mode;
      view->StartContinuousMeasurement();
      view->m_nContinuousMaxSteps = 2;
      ASSERT_TRUE(Cycle());
      ASSERT_TRUE(view->ContinuousMeasurementRunning());
      if (byEscape) {
        Key(platform::VK_ESCAPE);
      } else {
        a().bArmed = 0;
        Cycle();
      }
      EXPECT_FALSE(view->ContinuousMeasurementRunning()) << byEscape;
      EXPECT_EQ(a().bContinuousMeasurement, 0) << byEscape;
      EXPECT_EQ(a().SignalTriggerLevel, 7.0f) << byEscape;
      EXPECT_EQ(a().TriggerMode, mode) << byEscape;
      view->OnNoiseMonitorStop();
      a().bArmed = 0;
    }
  }
}

// With the program's defaults (the modeless box, stack mode "No") F6 runs
// cycle after cycle: each record is saved without a question and the next
// cycle arms the recorder again.
TEST_F(ContinuousMeasurementTest, EachCycleWithTheDefaultsSavesItsRecord) {
  StartAcquisition();
  ASSERT_EQ(a().bUseModelessDialog, 1);
  ASSERT_EQ(a().setPRM.stk_flg, kStackNo);
  Key(platform::VK_F6);
  ASSERT_TRUE(view->ContinuousMeasurementRunning());
  for (int cycle = 1; cycle <= 3; ++cycle) {
    ASSERT_TRUE(Cycle());
    ASSERT_EQ(a().bArmed, 1) << cycle;
    const std::string file = DataFile(platform::Format("rlaa%04d.sg2", cycle));
    ASSERT_TRUE(RunUntil([&] { return a().bArmed == 0 && FileExists(file); })) << cycle << " " << ui().LastMessage();
    EXPECT_FALSE(view->RecordQuestionOpen()) << cycle;
  }
  EXPECT_EQ(view->m_nContinuousSteps, 3);
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(home.Path("Data")))
    files += entry.path().extension() == ".sg2" ? 1 : 0;
  EXPECT_EQ(files, 3);
  EXPECT_TRUE(ui().shownDialogs.empty());
  Key(platform::VK_F6);
  EXPECT_FALSE(view->ContinuousMeasurementRunning());
}

// A record whose question is open holds the cycles: none is counted and
// the recorder is not armed until it is answered.
TEST_F(ContinuousMeasurementTest, AnOpenQuestionHoldsTheCycles) {
  StartAcquisition();
  a().setPRM.stk_flg = kStackPreview;
  Key(platform::VK_F6);
  ASSERT_TRUE(Cycle());
  ASSERT_TRUE(RunUntil([&] { return view->RecordQuestionOpen(); }));  // "Stack ?"
  for (int k = 0; k < 3; ++k) Cycle();
  EXPECT_EQ(view->m_nContinuousSteps, 1);
  EXPECT_EQ(a().bArmed, 0);
  Key(platform::VK_RETURN);  // stack
  Key(platform::VK_ESCAPE);  // "Continue(Enter) or Save(Esc) ?": save
  EXPECT_TRUE(FileExists(DataFile("rlaa0001.sg2")));
  ASSERT_TRUE(Cycle());
  EXPECT_EQ(view->m_nContinuousSteps, 2);
  EXPECT_EQ(a().bArmed, 1);
  Key(platform::VK_F6);
}

}  // namespace acqtest
