// A waveform record read after an image is drawn with the normalisation the
// user had for waveforms: the phase-velocity transformation draws its image
// normalised by the file, and the next record does not inherit that.
#include "app/command_ids.h"
#include "app/test_view_env.h"
#include "display/commands/display_commands_ids.h"
#include "surfacewave/surfacewave_command_ids.h"

using namespace viewtest;

TEST_F(ViewTest, AWaveformRecordReadAfterAnImageHasTheUsersWaveformNormalization) {
  struct Case {
    const char* name;
    int chosenForWaveforms;  // 0: no choice made
    int chosenForImage;      // 0: no choice made
    int expected;            // i_normalize of the record read next
  } cases[] = {
      {"each trace by its own maximum, as the program starts", 0, 0, 0},
      {"by file, chosen on waveforms", ID_NORMALIZE_BY_FILE, 0, 1},
      {"by trace on waveforms, by file on the image", ID_NORMALIZE_BY_TRACE, ID_NORMALIZE_BY_FILE, 0},
  };
  Shot shot;
  shot.traces = 24;
  shot.samples = 512;
  shot.Write(File("shot.sg2"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenNew(File("shot.sg2"));
    ASSERT_EQ(Count(), 24);
    if (c.chosenForWaveforms != 0) { ASSERT_TRUE(Run(c.chosenForWaveforms)); }
    const int waveforms = parameter.i_normalize;
    ASSERT_TRUE(Run(ID_PHASE_VELOCITY_TRANSFORMATION));
    ASSERT_EQ(parameter.i_data_kind, kDataPhaseVelocity);
    EXPECT_EQ(parameter.i_normalize, 1) << "the image is normalised by the file";
    if (c.chosenForImage != 0) { ASSERT_TRUE(Run(c.chosenForImage)); }
    OpenNew(File("shot.sg2"));
    ASSERT_EQ(parameter.i_data_kind, kDataWaveform);
    EXPECT_EQ(parameter.i_normalize, c.expected);
    EXPECT_EQ(parameter.i_normalize, waveforms);
  }
}
