// The acoustic finite-difference modelling commands: a run, its
// continuation and Finish, the receivers' traces, Cancel and refusals.
#include "imaging_test_env.h"
#include "modelling/finite_difference/finite_difference_dialog.h"

namespace {

using testsupport::CancellingUi;
using testsupport::StoreState;
using imagingtest::ImagingTest;

// The tests work from outside the commands: the dialog's answer is prepared first, the command is
// run by its ID, and the global run, store, model and parameter values are then compared with what
// they should be.
class ModellingCommandTest : public ImagingTest {
 protected:
  // Traces of an earlier file that a run must not leave behind.
  void LoadEarlierRecord() {
    // Makes 24 traces of 800 samples, all at least 1, so a sample left over from this record
    // cannot pass for the 0 that a new run puts there.
    Load(24, 800, 0.5f, 2.0f, [](int i, int j) { return static_cast<float>(1 + i + j % 7); });
  }
  // Must come before the Run that opens the dialog. The button defaults to OK; passing IDCANCEL
  // cancels with the same fields filled in.
  void AnswerModelling(double samplingMs, int samples, int method, double frequency, double x, double depth,
                       int button = platform::IDOK) {
    using D = CDlgFiniteDifference;
    // The method is chosen by its offset from IDC_METHOD, so method 1 sets the control one ID
    // after it.
    Answer(D::IDD,
           {{D::IDC_SAMPLING_TIME, samplingMs},
            {D::IDC_NUMBER_OF_SAMPLES, samples},
            {D::IDC_SOURCE_FREQUENCY, frequency},
            {D::IDC_SOURCE_LOCATION, x},
            {D::IDC_SOURCE_DEPTH, depth}},
           {{D::IDC_METHOD + method, 1}}, button);
  }
};

TEST_F(ModellingCommandTest, ARunItsContinuationAndFinishMakeATraceSet) {
  LoadEarlierRecord();
  Run(ID_NEW_MODEL_HOMOGENEOUS);
  AnswerModelling(0.1, 100, 1, 400.0, 100.0, 100.0);
  Run(ID_ACOUSTIC_FINITE_DIFFERENCE);
  // The counter holds the next sample to compute, which is where Continue resumes. It is 0 when no
  // run is open.
  EXPECT_EQ(g_FiniteDifferenceRun.nCurrentSample, 101) << "samples 1..100";
  EXPECT_EQ(Count(), 20);
  EXPECT_EQ(g_TraceStore.nUndoSnapshots, 1) << "the run can be undone";
  EXPECT_EQ(g_nContourSource, 3);
  EXPECT_FALSE(g_ModelGrids.wavefield.Empty());
  EXPECT_TRUE(Enabled(ID_FINITE_DIFFERENCE_CONTINUE));
  EXPECT_TRUE(Enabled(ID_FINITE_DIFFERENCE_FINISH));
  // The run computes samples from 1 on, so sample 0 is where values of the earlier record, none of
  // them 0, would show.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(S(i, 0), 0.0f) << "nothing of the earlier record stays";
  // Continue shows no dialog and computes samples 101..200.
  Run(ID_FINITE_DIFFERENCE_CONTINUE);
  EXPECT_EQ(g_FiniteDifferenceRun.nCurrentSample, 201);
  EXPECT_FALSE(ui().PendingDialogs());
  Run(ID_FINITE_DIFFERENCE_FINISH);
  EXPECT_EQ(g_FiniteDifferenceRun.nCurrentSample, 0);
  EXPECT_FALSE(Enabled(ID_FINITE_DIFFERENCE_FINISH));
  ASSERT_EQ(Count(), 20);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(H(i).i_channel, i + 1);
    // Receiver positions are in hundredths of a metre: trace 11 is at 11500, or 115 m, 15 m from
    // the source at 100 m, and trace 14 at 145 m is 45 m from it.
    EXPECT_EQ(H(i).i_receiver, 500 + 1000 * i);
    // Sample 0 and the computed samples 1 to 200 make 201.
    EXPECT_EQ(H(i).i_samples, 201);
    // The header holds microseconds and the parameters below hold milliseconds, so 100 and 0.1 are
    // the same interval.
    EXPECT_FLOAT_EQ(H(i).f_sampling, 100.0f);
    EXPECT_EQ(H(i).f_delay, 1.0f);
  }
  EXPECT_FLOAT_EQ(parameter.f_sampling_ms, 0.1f);
  EXPECT_EQ(parameter.i_max_samples, 201);
  EXPECT_EQ(parameter.plotscale, 50.0f);
  EXPECT_EQ(parameter.hscale, 25.0f);
  EXPECT_EQ(g_nDisplayMode, kDisplayTraces);
  // The receivers 15 m and 45 m from the source (3000 m/s): 10 ms apart.
  auto peak = [&](int i) {
    int at = 0;
    for (int j = 0; j < 201; ++j)
      if (std::fabs(S(i, j)) > std::fabs(S(i, at))) at = j;
    return at;
  };
  // The extra 30 m at 3000 m/s take 10 ms, or 100 samples of 0.1 ms. Taking the difference of two
  // peaks cancels the delay of the source wavelet, which both share.
  EXPECT_NEAR(peak(14) - peak(11), 100, 3);
  EXPECT_LT(S(11, peak(11)), 0.0f) << "the receivers record the pressure negated";
  EXPECT_GT(parameter.f_max_amplitude, 0.0f);
}

TEST_F(ModellingCommandTest, CancelInTheDialogLeavesTheTracesAlone) {
  LoadEarlierRecord();
  Run(ID_NEW_MODEL_HOMOGENEOUS);
  // Taken after the model is made, so that only the cancelled command can cause a difference.
  const StoreState before = StoreState::Take();
  AnswerModelling(0.1, 100, 1, 200.0, 100.0, 100.0, platform::IDCANCEL);
  Run(ID_ACOUSTIC_FINITE_DIFFERENCE);
  EXPECT_TRUE(StoreState::Take() == before);
  EXPECT_EQ(Count(), 24);
  EXPECT_EQ(g_FiniteDifferenceRun.nCurrentSample, 0);
}

TEST_F(ModellingCommandTest, CancelInTheProgressWindowPutsEverythingBack) {
  LoadEarlierRecord();
  Run(ID_NEW_MODEL_TWO_LAYERS);
  const StoreState before = StoreState::Take();
  const std::vector<float> density = g_VelocityModel.density.values;
  CancellingUi cancelling;
  platform::Ui* previous = platform::SetUi(&cancelling);
  platform::DialogResponse r;
  r.templateId = CDlgFiniteDifference::IDD;
  // The depth of 30 differs from the model's 50, so the last check shows that the entered depth is
  // not kept after Cancel.
  r.texts = {{CDlgFiniteDifference::IDC_NUMBER_OF_SAMPLES, "50"}, {CDlgFiniteDifference::IDC_SOURCE_DEPTH, "30"}};
  r.values = {{CDlgFiniteDifference::IDC_NON_REFLECTING, 1}};
  // The answer is queued on the replacement itself, because it is the active interface while the
  // command runs.
  cancelling.QueueDialog(r);
  view->m_commands.Execute(ID_ACOUSTIC_FINITE_DIFFERENCE);
  // The replacement is a local object, so the previous interface has to be back before the test
  // ends.
  platform::SetUi(previous);
  EXPECT_TRUE(StoreState::Take() == before);
  EXPECT_EQ(g_FiniteDifferenceRun.nCurrentSample, 0);
  EXPECT_EQ(g_VelocityModel.density.values, density);
  EXPECT_EQ(g_VelocityModel.fSourceDepth, 50.0f);
}

// Settings with which the run cannot be made are refused with the limit
// named, before anything changes.
TEST_F(ModellingCommandTest, UnstableOrOutOfGridSettingsAreRefused) {
  struct RefusedCase {
    double samplingMs;
    int samples;
    double x, depth;
    const char* message;
  };
  LoadEarlierRecord();
  Run(ID_NEW_MODEL_TWO_LAYERS);
  const StoreState before = StoreState::Take();
  // Each case breaks one limit only: at 0.1 ms the stability number is 0.4, below 0.612. In the
  // last case 1024 computed samples and sample 0 would make 1025.
  for (const RefusedCase c : {RefusedCase{0.2, 100, 100.0, 50.0, "0.612"},    // 4000 m/s x 0.2 ms / 1 m = 0.8
                              RefusedCase{0.1, 100, 100.0, 250.0, "200 m deep"},
                              RefusedCase{0.1, 100, -3.0, 50.0, "along it"},
                              RefusedCase{0.1, 1024, 100.0, 50.0, "at most 1024 samples"}}) {
    // Without this, a message from an earlier case could satisfy the check.
    ui().messages.clear();
    AnswerModelling(c.samplingMs, c.samples, 1, 200.0, c.x, c.depth);
    Run(ID_ACOUSTIC_FINITE_DIFFERENCE);
    EXPECT_TRUE(MessageShown(c.message)) << c.message;
    EXPECT_TRUE(StoreState::Take() == before) << c.message;
    EXPECT_EQ(g_FiniteDifferenceRun.nCurrentSample, 0);
    EXPECT_EQ(g_VelocityModel.fSourceDepth, 50.0f);
  }
}

}  // namespace
