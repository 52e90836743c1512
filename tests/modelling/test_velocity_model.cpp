// The velocity model: new models, smoothing, the non-reflecting density,
// the contour commands and their enabling rules.
#include "imaging_test_env.h"
#include "modelling/finite_difference/reverse_time_migration.h"

namespace {

using imagingtest::ImagingTest;

float VelocityAt(int ix, int iz) { return g_VelocityModel.Velocity(ix, iz); }

// Every command is checked twice, before and after a model is made, so a command that is simply on
// or off all the time fails one of the two checks.
TEST_F(ImagingTest, ModelCommandsAreDisabledUntilAModelExists) {
  const int gated[] = {ID_RAYTRACING, ID_VELOCITY_MODEL_SMOOTHING, ID_ACOUSTIC_FINITE_DIFFERENCE,
                       ID_CONTOUR_VELOCITY_MODEL};
  for (int id : gated) EXPECT_FALSE(Enabled(id)) << id;
  EXPECT_FALSE(Enabled(ID_CONTOUR_TRAVELTIME));
  EXPECT_FALSE(Enabled(ID_FINITE_DIFFERENCE_CONTINUE));
  EXPECT_FALSE(Enabled(ID_FINITE_DIFFERENCE_FINISH));
  for (int id : {ID_NEW_MODEL_HOMOGENEOUS, ID_NEW_MODEL_TWO_LAYERS, ID_OPEN_VELOCITY_MODEL})
    EXPECT_TRUE(Enabled(id)) << id;
  Run(ID_NEW_MODEL_HOMOGENEOUS);
  for (int id : gated) EXPECT_TRUE(Enabled(id)) << id;
  // A new model enables the model commands only. Contouring traveltimes and continuing a
  // finite-difference run need results of their own, which a model alone does not supply.
  EXPECT_FALSE(Enabled(ID_CONTOUR_TRAVELTIME)) << "no traveltimes yet";
  EXPECT_FALSE(Enabled(ID_FINITE_DIFFERENCE_CONTINUE)) << "no run under way";
}

TEST_F(ImagingTest, NewModelsBuildTheirLayersAndShowThePicture) {
  struct ModelCase {
    int command;
    float upper, lower, sourceDepth;
  };
  for (const ModelCase c : {ModelCase{ID_NEW_MODEL_HOMOGENEOUS, 3000.0f, 3000.0f, 100.0f},
                            ModelCase{ID_NEW_MODEL_TWO_LAYERS, 2000.0f, 4000.0f, 50.0f}}) {
    // Cleared before each command, so the 1 expected below can only have been set by the command
    // itself and not by the case before it.
    g_nContourSource = 0;
    Run(c.command);
    const CVelocityModel& m = g_VelocityModel;
    ASSERT_EQ(m.nModelX, 201);
    ASSERT_EQ(m.nModelZ, 201);
    EXPECT_EQ(m.fCellSize, 1.0f);
    for (int ix : {0, 57, 200}) {
      EXPECT_EQ(VelocityAt(ix, 0), c.upper);
      // Cells are 1 m deep and row 0 is the surface, so rows 0 to 99 belong to the upper layer and
      // row 100 is the first of the lower one.
      EXPECT_EQ(VelocityAt(ix, 99), c.upper) << "the interface lies at 100 m";
      EXPECT_EQ(VelocityAt(ix, 100), c.lower);
      EXPECT_EQ(VelocityAt(ix, 200), c.lower);
      EXPECT_EQ(m.density.Value(ix, 150), 2000.0f);
    }
    // The limits are 2000 and 4000 in both cases, though the homogeneous model holds nothing but
    // 3000. They are a fixed range, not the extremes of the values.
    EXPECT_EQ(m.velocity.vmin, 2000.0f);
    EXPECT_EQ(m.velocity.vmax, 4000.0f);
    EXPECT_EQ(m.fSourceX, 100.0f);
    EXPECT_EQ(m.fSourceDepth, c.sourceDepth);
    EXPECT_EQ(g_nContourSource, 1);
    EXPECT_EQ(g_nDisplayMode, kDisplayVelocityModel);
    EXPECT_EQ(contour.i_plot_kind, 2);
    EXPECT_EQ(contour.i_show_scale, 1);
    EXPECT_EQ(g_fTimeStep, 20.0f);
    EXPECT_EQ(g_fDistanceStep, 20.0f);
    EXPECT_EQ(parameter.plotscale, 5.0f);
  }
}

TEST_F(ImagingTest, OneSmoothingPassTouchesOnlyTheCellsBesideTheInterface) {
  Run(ID_NEW_MODEL_TWO_LAYERS);
  CVelocityModel& m = g_VelocityModel;
  // Called directly because the menu command makes two passes, which would hide the effect of a
  // single one.
  CReverseTimeMigration::SmoothModel(m.nModelX, m.nModelZ, m.velocity);
  for (int ix : {0, 100, 200}) {
    EXPECT_EQ(VelocityAt(ix, 98), 2000.0f);
    // The mean over rows 98 to 100 is (2000 + 2000 + 4000) / 3 = 2666.67, and over rows 99 to 101
    // it is (2000 + 4000 + 4000) / 3 = 3333.33. Columns 0 and 200 give the same, so the side edges
    // are not pulled down.
    EXPECT_NEAR(VelocityAt(ix, 99), 2666.6667f, 1e-3);
    EXPECT_NEAR(VelocityAt(ix, 100), 3333.3333f, 1e-3);
    EXPECT_EQ(VelocityAt(ix, 101), 4000.0f);
  }
  // The command makes two passes: the change spreads one row further.
  Run(ID_NEW_MODEL_TWO_LAYERS);
  Run(ID_VELOCITY_MODEL_SMOOTHING);
  EXPECT_EQ(VelocityAt(50, 97), 2000.0f);
  EXPECT_GT(VelocityAt(50, 98), 2000.0f);
  EXPECT_LT(VelocityAt(50, 101), 4000.0f);
  EXPECT_EQ(VelocityAt(50, 102), 4000.0f);
  Run(ID_NEW_MODEL_HOMOGENEOUS);
  Run(ID_VELOCITY_MODEL_SMOOTHING);
  // Averaging equal values must return them exactly, in the corners and along the edges too, where
  // a cell has fewer neighbours.
  for (float v : g_VelocityModel.velocity.values) ASSERT_EQ(v, 3000.0f);
}

TEST_F(ImagingTest, NonReflectingDensityGivesOneImpedanceEverywhere) {
  Run(ID_NEW_MODEL_TWO_LAYERS);
  view->MakeNonReflectingDensity();
  const CVelocityModel& m = g_VelocityModel;
  // The product 6.0e6 means a density of 3000 above the interface, where the velocity is 2000, and
  // 1500 below it, where the velocity is 4000. Rows 99 and 100 check both sides of the jump.
  for (int ix : {0, 100, 200})
    for (int iz : {0, 99, 100, 200}) EXPECT_NEAR(m.density.Value(ix, iz) * VelocityAt(ix, iz), 6.0e6, 1.0);
}

TEST_F(ImagingTest, ContourCommandsChooseWhatTheModelPictureShows) {
  Load(2, 10, 1.0f, 1.0f, [](int, int) { return 0.0f; });
  Run(ID_NEW_MODEL_HOMOGENEOUS);
  // Making the model has already set the contour source to 1, so the 0 expected next proves that
  // this command switched it back.
  Run(ID_CONTOUR_WAVEFORM_DATA);
  EXPECT_EQ(g_nContourSource, 0);
  Run(ID_CONTOUR_VELOCITY_MODEL);
  EXPECT_EQ(g_nContourSource, 1);
  // "Open velocity model" has no effect.
  Run(ID_OPEN_VELOCITY_MODEL);
  EXPECT_EQ(g_nContourSource, 1);
  EXPECT_EQ(g_VelocityModel.bModelExists, 1);
}

}  // namespace
