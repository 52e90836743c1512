// A record made by Option > Genarate waveform data is no file: File > Save
// As offers no name of the file read before it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/command_ids.h"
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
