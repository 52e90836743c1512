// Continuous measurement: level 0 on the software trigger, a cycle timer
// that arms the recorder only when the last record is in, and the level
// given back however it stops.
#include <gtest/gtest.h>

#include "acquisition_fixture.h"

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

// The last cycle and Esc both stop it and give the level back.
TEST_F(ContinuousMeasurementTest, StopsAtTheLastCycleAndOnEscape) {
  StartAcquisition();
  for (const bool byEscape : {false, true}) {
    a().SignalTriggerLevel = 7.0f;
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
    view->OnNoiseMonitorStop();
    a().bArmed = 0;
  }
}

}  // namespace acqtest
