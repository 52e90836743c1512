// A record made by Option > Genarate waveform data is no file: File > Save
// As offers no name of the file read before it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/command_ids.h"
#include "app/main_frame.h"
#include "core/globals.h"
#include "modelling/synthetics/synthetics_command_ids.h"
#include "modelling_test_env.h"
#include "display/display_state.h"
#include "support/recording_canvas.h"
#include "processing/processing_command_ids.h"

using modellingtest::ModellingTest;

TEST_F(ModellingTest, SaveAsOffersNoNameOfTheFileReadBeforeAMadeRecord) {
  const char* samples = std::getenv("MARLOCK_SAMPLES_DIR");
  ASSERT_NE(samples, nullptr);
  const std::string sample = std::string(samples) + "/sample.sg2";
  auto offeredName = [this] {
    ui().QueueCancelFile();
    doc->m_commands.Execute(ID_FILE_SAVE_AS);
    return ui().fileDialogs.empty() ? std::string("(no dialog)") : ui().fileDialogs.back().initialName;
  };
  for (int id : {ID_NOISE_MODEL_BACKGROUND, ID_DECONVOLUTION_MODEL}) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(doc->OnOpenDocument(sample));
    EXPECT_EQ(offeredName(), "sample.sg2");
    ASSERT_TRUE(Run(id));
    ASSERT_GT(Count(), 0);
    EXPECT_EQ(offeredName(), "");
  }
}

// Nor does the window's title: after Horizontal 2-layer model or Dispersive
// surface wave it reads "Marlock", not the name of the file shown before.
TEST_F(ModellingTest, TheWindowTitleNamesNoFileAfterAMadeRecord) {
  const char* samples = std::getenv("MARLOCK_SAMPLES_DIR");
  ASSERT_NE(samples, nullptr);
  const std::string sample = std::string(samples) + "/sample.sg2";
  CMainFrame frame(nullptr);
  view->SetFrame(&frame);
  ASSERT_TRUE(ui().CreateMainWindow(frame, *view));
  for (int id : {ID_SYNTHETIC_TWO_LAYER, ID_DISPERSIVE_SURFACE_WAVE}) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(doc->OnOpenDocument(sample));
    EXPECT_EQ(ui().frameHost->title, "sample.sg2 - Marlock");
    ASSERT_TRUE(Run(id));
    ASSERT_GT(Count(), 0);
    EXPECT_TRUE(parameter.cs_data_title.empty());
    EXPECT_EQ(ui().frameHost->title, "Marlock");
  }
  view->SetFrame(nullptr);
}

// A record a generator or a transform makes is drawn fitted to the window
// (the dispersive record whole, 0-500 m and 0-8.2 s; the F-K spectrum
// whole, as an image); Undo brings the file's record back under its title, in the file
// pane, at the scales it was drawn at.
TEST_F(ModellingTest, AMadeRecordIsDrawnFittedAndUndoBringsTheRecordBeforeBackWhole) {
  const char* samples = std::getenv("MARLOCK_SAMPLES_DIR");
  ASSERT_NE(samples, nullptr);
  const std::string sample = std::string(samples) + "/sample.sg2";
  CMainFrame frame(nullptr);
  view->SetFrame(&frame);
  ASSERT_TRUE(ui().CreateMainWindow(frame, *view));
  auto paint = [this] {
    platform::RecordingCanvas dc(platform::Rect{-10000, 10000, 100000, -100000});
    view->OnDraw(dc);
  };
  for (int id : {ID_DISPERSIVE_SURFACE_WAVE, ID_FK_SPECTRUM}) {
    SCOPED_TRACE(id);
    // The F-K spectrum's 64 rows in a low window lie closer than wiggles
    // can be told apart.
    ui().viewHost->client = platform::Rect{0, 0, 1024, id == ID_FK_SPECTRUM ? 400 : 700};
    const platform::Rect client = ui().viewHost->client;
    ASSERT_TRUE(doc->OnOpenDocument(sample));
    paint();
    const float hscale = parameter.hscale, plotscale = parameter.plotscale;
    ASSERT_TRUE(Run(id));
    ASSERT_GT(Count(), 0);
    paint();
    // The plot's extent in pixels of the 96-dpi window: inside it, and
    // filling most of it.
    const int right = (view->m_nPlotRight * 96 + platform::kLogicalUnitsPerInch - 1) / platform::kLogicalUnitsPerInch;
    const int bottom = (view->m_nPlotBottom * 96 + platform::kLogicalUnitsPerInch - 1) / platform::kLogicalUnitsPerInch;
    EXPECT_LE(right, client.Width());
    EXPECT_LE(bottom, client.Height());
    EXPECT_GE(right, client.Width() * 6 / 10);
    EXPECT_GE(bottom, client.Height() * 6 / 10);
    // Its wiggles would merge into black: it opens as a variable-density
    // image; the generated record stays in wiggles.
    EXPECT_EQ(contour.i_plot_kind, id == ID_FK_SPECTRUM ? -1 : -3);
    ASSERT_TRUE(Run(ID_EDIT_UNDO_TRACES));
    paint();
    EXPECT_EQ(parameter.cs_data_title, "sample.sg2");
    EXPECT_EQ(ui().frameHost->title, "sample.sg2 - Marlock");
    EXPECT_EQ(ui().frameHost->GetStatusText(5), "sample.sg2");
    EXPECT_EQ(parameter.hscale, hscale);
    EXPECT_EQ(parameter.plotscale, plotscale);
    // Redo brings the made record back under its own title.
    ASSERT_TRUE(Run(ID_EDIT_REDO_TRACES));
    paint();
    EXPECT_EQ(ui().frameHost->GetStatusText(5), id == ID_FK_SPECTRUM ? "sample.sg2" : "");
  }
  view->SetFrame(nullptr);
}
