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
