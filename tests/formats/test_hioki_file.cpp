// Hioki memory-recorder files of the three model families and the gain
// command.
#include <string>
#include <vector>

#include "app/test_view_env.h"
#include "formats/format_fixtures.h"
#include "platform/paths.h"
#include "formats/recorders/hioki/hioki_file.h"
#include "formats/text/text_imports_menus.h"

using namespace viewtest;
using platform::DialogResponse;

namespace {

using fixtures::File8840;
using fixtures::File8826;
using fixtures::File8860;

// Channel 0 swings between 1000 and 1001, so its offset is 1000.5 and what remains is plus or
// minus 0.5. Channel 1 rises by 1 per sample, so a value tells its index.
int Alternating(int k, int j) { return k == 0 ? 1000 + (j % 2) : 40000 + j; }

}  // namespace

class HiokiTest : public ViewTest {
 protected:
  // The answer to the file dialog has to be queued before the command runs, because the command
  // asks for it while it runs. The same file is overwritten at each call.
  void Open(int id, const std::string& bytes) {
    testsupport::WriteFileBytes(File("rec.mem"), bytes);
    ui().QueueFile(File("rec.mem"));
    Run(id);
  }
  void LoadShot() {
    Shot shot;
    shot.Write(File("in.sg2"));
    OpenNew(File("in.sg2"));
    // Inside a helper, ASSERT leaves only the helper; the calling test goes on.
    ASSERT_EQ(Count(), 12) << ui().LastMessage();
  }
};

TEST_F(HiokiTest, Model8840CodesAroundTwoThousandAndFortyEightScaledByTheRange) {
  // Both channels have their zero at 2048 but different scales. In the first, 800 codes make 1, so
  // 2848 gives 1 and 1248 gives -1. In the second, 40 codes make 1, so code 0 gives -2048 / 40 =
  // -51.2.
  Open(ID_OPEN_HIOKI_8840_FILE, File8840({{2048, 2848, 1248, 2048}, {2088, 2048, 2008, 0}}));
  ASSERT_EQ(Count(), 2);
  EXPECT_EQ(parameter.i_max_samples, 4);
  EXPECT_FLOAT_EQ(parameter.f_sampling_ms, 0.001f);
  EXPECT_EQ(S(0, 0), 0.0f);
  EXPECT_FLOAT_EQ(S(0, 1), 1.0f);
  EXPECT_FLOAT_EQ(S(0, 2), -1.0f);
  EXPECT_FLOAT_EQ(S(1, 0), 1.0f);
  EXPECT_FLOAT_EQ(S(1, 3), -51.2f);
  EXPECT_EQ(H(1).i_channel, 1);
  EXPECT_EQ(H(1).i_receiver, 200);
  EXPECT_FLOAT_EQ(parameter.plotscale, 100.0f);
  EXPECT_FLOAT_EQ(parameter.hscale, 50.0f);
  EXPECT_TRUE(MessageShown(" Number of trace = 2 "));
  EXPECT_TRUE(platform::FileExists(platform::LogPath("mr.txt")));
}

TEST_F(HiokiTest, ChannelRangeText) {
  struct Case {
    const char* text;
    double mv;
    int volts;
  };
  // Blanks and letter case are ignored, while a line break or a second point makes the number
  // invalid. Volts are multiplied by 1000 before the float limit of about 3.4e38 applies: 3e35V is
  // 3e38 mV and passes, 1e36V is 1e39 mV and becomes NaN. An empty text is not an error and gives
  // 0.
  for (const Case c : {Case{"500mV", 500.0, 0}, Case{"2V", 2000.0, 1}, Case{" 50 MV", 50.0, 0},
                       Case{"1\n0v", std::nan(""), 1}, Case{"1.0.0V", std::nan(""), 1}, Case{"", 0.0, 0},
                       // Ranges whose samples a float holds only.
                       Case{"3e38mV", 3e38, 0}, Case{"1e39mV", std::nan(""), 0}, Case{"3e35V", 3e38, 1},
                       Case{"1e36V", std::nan(""), 1}}) {
    std::string block(512, '\0');
    // The range text starts at byte 47 of the block; the zeros that follow end it.
    block.replace(47, std::string(c.text).size(), c.text);
    std::string text;
    // Starts at a value that is not expected anywhere, so the function has to set the flag even
    // when it returns NaN.
    int volts = -1;
    const double mv = hioki::ChannelRangeMillivolts(block, text, volts);
    // A range that is not a number is NaN: the file is refused.
    if (std::isnan(c.mv)) {
      EXPECT_TRUE(std::isnan(mv)) << c.text;
    } else {
      EXPECT_DOUBLE_EQ(mv, c.mv) << c.text;
    }
    EXPECT_EQ(volts, c.volts) << c.text;
  }
}

TEST_F(HiokiTest, Model8826HeaderBlocksFromTheFileSizeOrTheHeader) {
  // 160 codes make 1 in the first channel and 40 in the second; the third comes through unscaled.
  // Three channels of three two-byte samples are the 18 bytes subtracted from the file size below.
  const std::vector<std::vector<int>> values = {{160, -160, 0}, {40, 0, -40}, {123, -7, 0}};
  struct Case {
    int model;
    std::size_t extra;
    const char* preset;
  };
  // 8842: (size - 3 x 3 x 2) / 512 = 4 (5 with 512 bytes more); 8861: the header's 4.
  for (const Case c : {Case{8842, 0, "4"}, Case{8861, 512, "4"}, Case{8842, 512, "5"}}) {
    std::string shown;
    // Reads the preset number of header blocks while the dialog is open, then accepts it
    // unchanged, so the samples are read with the value being checked.
    DialogResponse r{204, {}, {}, [&](platform::CDialog& d) { shown = d.GetDlgItemText(CDlgMR8826NHeader::IDC_HEADERS); },
                     platform::IDOK};
    ui().QueueDialog(r);
    Open(ID_OPEN_HIOKI_8826_FILE, File8826(c.model, 4, values, c.extra));
    EXPECT_EQ(shown, c.preset) << c.model << " " << c.extra;
    // Samples are compared for the 8842 rows alone. They must be the same with 4 and with 5 header
    // blocks, since the samples start behind the blocks.
    if (c.model == 8842) {
      ASSERT_EQ(Count(), 3);
      EXPECT_FLOAT_EQ(S(0, 0), 1.0f);
      EXPECT_FLOAT_EQ(S(0, 1), -1.0f);
      EXPECT_FLOAT_EQ(S(1, 0), 1.0f);
      EXPECT_FLOAT_EQ(S(1, 2), -1.0f);
      EXPECT_EQ(S(2, 0), 123.0f);
      EXPECT_EQ(S(2, 1), -7.0f);
      EXPECT_FLOAT_EQ(parameter.f_sampling_ms, 0.1f);
    }
  }
  EXPECT_TRUE(ui().dialogErrors.empty());
}

TEST_F(HiokiTest, Model8860ReadsOneSampleTimeFewerAndRemovesTheOffsetOfRangedChannels) {
  Open(ID_OPEN_HIOKI_8860_FILE, File8860(1000, Alternating));
  ASSERT_EQ(Count(), 2);
  // The header says 1000, but 999 sample times are kept; the 3996 in the message is 999 x 2
  // channels x 2 bytes.
  EXPECT_EQ(parameter.i_max_samples, 999);
  EXPECT_TRUE(MessageShown("Number of traces =2 : Number of samples = 1000"));
  EXPECT_TRUE(MessageShown(" Reading file was successfully completed ! ret=3996 "));
  EXPECT_FLOAT_EQ(S(0, 0), -0.5f);
  EXPECT_FLOAT_EQ(S(0, 1), 0.5f);
  // Channel 1 keeps its raw codes: 40000 + 998. The value is above 32767, so reading it as a
  // signed 16-bit number would turn it negative.
  EXPECT_EQ(S(1, 998), 40998.0f);
  const std::string log = testsupport::ReadFileBytes(platform::LogPath("mr.txt"));
  EXPECT_NE(log.find("Should be LWBBWINF:LWBBWINF"), std::string::npos);
  EXPECT_NE(log.find("0:CH1-----"), std::string::npos);
}

TEST_F(HiokiTest, RefusedFilesLeaveMemoryAsItWas) {
  LoadShot();
  const float s00 = S(0, 0);
  // A refused file must not leave an undo step behind, or the next undo would appear to do
  // nothing.
  const int snapshots = g_TraceStore.nUndoSnapshots;
  const std::string good8840 = File8840({{2048, 2848}, {2048, 2848}});
  std::string noChannel = good8840;
  fixtures::PutAt(noChannel, 116, "0000000000000000");
  // Intervals the program cannot live with: none, and beyond any number.
  std::string noInterval8840 = good8840;
  fixtures::PutAt(noInterval8840, 93, "000");
  std::string hugeInterval8826 = File8826(8842, 4, {{1, 2}, {1, 2}, {1, 2}});
  // 1e39 us is 1e36 ms, which a float can still hold, while the 1e300 us below is beyond any
  // float. Both must be refused, so testing for overflow alone would not do.
  fixtures::PutAt(hugeInterval8826, 144, "1e39us");
  std::string beyondFloat8826 = hugeInterval8826;
  fixtures::PutAt(beyondFloat8826, 144, "1e300us");
  std::string noInterval8860 = File8860(1000, Alternating);
  fixtures::PutAt(noInterval8860, 144, "0us  ");
  struct Case {
    const char* what;
    int id;
    std::string bytes;
    // True where the file passes the header checks and the reader gets as far as asking for the
    // header blocks. That is the row of 2050 bytes: 4 blocks take 2048, leaving 2 of the 12 sample
    // bytes.
    bool blocksDialog;
  };
  const Case cases[] = {
      {"8840 short header", ID_OPEN_HIOKI_8840_FILE, good8840.substr(0, 100), false},
      {"8840 data cut", ID_OPEN_HIOKI_8840_FILE, good8840.substr(0, good8840.size() - 1), false},
      {"8840 no channel", ID_OPEN_HIOKI_8840_FILE, noChannel, false},
      {"8826 short header", ID_OPEN_HIOKI_8826_FILE, std::string(300, ' '), false},
      {"8826 channel blocks cut", ID_OPEN_HIOKI_8826_FILE, File8826(8842, 4, {{1}, {1}, {1}}).substr(0, 1000), false},
      {"8826 samples cut", ID_OPEN_HIOKI_8826_FILE, File8826(8861, 4, {{1, 2}, {1, 2}, {1, 2}}).substr(0, 2050), true},
      {"8860 one sample", ID_OPEN_HIOKI_8860_FILE, File8860(1, Alternating), false},
      {"8860 cut", ID_OPEN_HIOKI_8860_FILE, File8860(1000, Alternating).substr(0, 3000), false},
      {"8840 interval 0", ID_OPEN_HIOKI_8840_FILE, noInterval8840, false},
      // An interval the program does not sample at is refused with the
      // header, before the header blocks are asked for.
      {"8826 interval 1e39 us", ID_OPEN_HIOKI_8826_FILE, hugeInterval8826, false},
      {"8826 interval 1e300 us", ID_OPEN_HIOKI_8826_FILE, beyondFloat8826, false},
      {"8860 interval 0", ID_OPEN_HIOKI_8860_FILE, noInterval8860, false},
  };
  for (const Case& c : cases) {
    // Queued just for the row that asks. The check for 0 pending dialogs then proves that the
    // question came up and the refusal followed it.
    if (c.blocksDialog) ui().QueueDialog(204);
    Open(c.id, c.bytes);
    EXPECT_EQ(Count(), 12) << c.what;
    EXPECT_EQ(S(0, 0), s00) << c.what;
    EXPECT_EQ(ui().PendingDialogs(), 0u) << c.what;
    EXPECT_EQ(g_TraceStore.nUndoSnapshots, snapshots) << c.what;
  }
  // A cancelled header-block question reads nothing.
  ui().QueueDialog(204, platform::IDCANCEL);
  Open(ID_OPEN_HIOKI_8826_FILE, File8826(8842, 4, {{1}, {1}, {1}}));
  EXPECT_EQ(Count(), 12);
  ui().QueueFile(File("missing.mem"));
  Run(ID_OPEN_HIOKI_8840_FILE);
  EXPECT_TRUE(MessageShown("ﾃﾞｰﾀﾌｧｲﾙをｵｰﾌﾟﾝできません"));
  EXPECT_EQ(Count(), 12);
}

TEST_F(HiokiTest, GainDialogMultipliesTheFirstEightTraces) {
  LoadShot();
  std::vector<float> first(12), peak(12);
  for (int i = 0; i < 12; ++i) {
    // Samples and peaks are noted before the command, since it changes both in place.
    first[i] = S(i, 1);
    peak[i] = parameter.pf_max_amplitude[i];
  }
  const float setPeak = parameter.f_max_amplitude;
  // Fields 1008 and 1013 act on traces 2 and 7, so the field number is 1006 plus the trace. Fields
  // left alone keep a gain of 1, and traces 8 to 11 must not change.
  ui().QueueDialog(DialogResponse{148, {{1008, "3"}, {1013, "-2"}}, {}, nullptr, platform::IDOK});
  Run(ID_HIOKI_INPUT_GAIN);
  for (int i = 0; i < 12; ++i) {
    const float gain = i == 2 ? 3.0f : i == 7 ? -2.0f : 1.0f;
    EXPECT_FLOAT_EQ(S(i, 1), first[i] * gain) << i;
    // The stored peak is multiplied with its sign, so a gain of -2 flips it too. The peak of the
    // whole set, checked after the loop, keeps its old value.
    EXPECT_FLOAT_EQ(parameter.pf_max_amplitude[i], peak[i] * gain) << i;
  }
  EXPECT_EQ(parameter.f_max_amplitude, setPeak);
}
