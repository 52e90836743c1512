// File > Option > etc. > Win format file: the open command (the channel
// count from the file's first second), appending, and the two options; WIN
// files opened through the document.
#include <cmath>
#include <functional>

#include "app/command_ids.h"
#include "core/dialogs/generic_dialogs.h"
#include "formats/strong_motion/earthquake_command_ids.h"
#include "formats/test_earthquake_support.h"
#include "formats/test_win_support.h"
#include "support/framed_view.h"
#include "support/store_state.h"

using eqtest::CommandTest;
using platform::IDCANCEL;
using platform::IDOK;

namespace {

class WinCommandTest : public CommandTest {
 protected:
  void OpenWin(const std::string& name, const std::string& bytes, bool append = false, int locationButton = 0) {
    testsupport::WriteFileBytes(File(name), bytes);
    if (Count() > 0) ui().QueueDialog({174, {}, {{append ? 1120 : 1119, 1}}, nullptr, IDOK});
    if (locationButton) ui().QueueDialog(143, locationButton);
    ui().QueueFile(File(name));
    Run(ID_WIN_READ_FILE);
  }
  // The samples lose their mean and trend: the differences of neighbouring
  // samples are those of the channel less one constant (the slope).
  bool SameShape(int t, int channel) const {
    const float* row = g_TraceStore.ppData[t];
    const float slope = (row[1] - row[0]) - static_cast<float>(wintest::Wave(channel, 1) - wintest::Wave(channel, 0));
    for (int j = 1; j < 50; ++j) {
      const int w = wintest::Wave(channel, j) - wintest::Wave(channel, j - 1);
      if (std::fabs(row[j] - row[j - 1] - static_cast<float>(w) - slope) > 0.01f) return false;
    }
    return std::fabs(slope) < 0.5f;
  }
};

// The same with a frame, whose title the opens set.
using WinFramedTest = testsupport::WithFrame<WinCommandTest>;

}  // namespace

TEST_F(WinCommandTest, ThreeChannelFileOpensAsThreeComponents) {
  OpenWin("24031510.20", wintest::File(4, 3, 100, 1));
  ASSERT_EQ(Count(), 3);
  double sum = 0.0;
  for (int t = 0; t < 3; ++t) {
    EXPECT_EQ(H(t).i_component, t + 1);
    EXPECT_EQ(H(t).i_receiver, 100 * t);
    EXPECT_EQ(H(t).i_samples, 400);
    EXPECT_TRUE(SameShape(t, t)) << t;
    for (int j = 0; j < 400; ++j) sum += g_TraceStore.ppData[t][j];
  }
  EXPECT_NEAR(sum, 0.0, 0.05);  // mean and trend removed
  EXPECT_FLOAT_EQ(parameter.f_sampling_ms, 10.0f);
  EXPECT_FLOAT_EQ(parameter.f_time_end, 4000.0f);
  EXPECT_EQ(g_nLoadCount, 1);
}

TEST_F(WinCommandTest, ChannelCountComesFromTheFirstSecondWithoutAMessage) {
  // Six channels give their first three; one and two channels open as they are.
  struct Case {
    int channels, traces;
  } cases[] = {{6, 3}, {1, 1}, {2, 2}, {3, 3}};
  for (const Case& c : cases) {
    ui().messages.clear();
    OpenWin("rec.win", wintest::File(2, c.channels, 100, 1));
    EXPECT_FALSE(MessageShown("Sampling rate =")) << c.channels << ": " << ui().LastMessage();
    ASSERT_EQ(Count(), c.traces) << c.channels;
    for (int t = 0; t < c.traces; ++t) {
      EXPECT_EQ(H(t).i_component, c.traces == 3 ? t + 1 : 1);
      EXPECT_EQ(H(t).i_samples, 200);
      EXPECT_TRUE(SameShape(t, t)) << c.channels << " " << t;
    }
  }
}

TEST_F(WinCommandTest, TheDocumentOpensOneAndTwoChannelFilesAndNamesTheRealRate) {
  for (int channels : {1, 2}) {
    ui().messages.clear();
    testsupport::WriteFileBytes(File("rec.win"), wintest::File(3, channels, 200, 2));
    if (Count() > 0) ui().QueueDialog({174, {}, {{1119, 1}}, nullptr, IDOK});
    ASSERT_TRUE(doc->OnOpenDocument(File("rec.win"))) << channels;
    EXPECT_FALSE(MessageShown("Sampling rate =")) << ui().LastMessage();
    ASSERT_EQ(Count(), channels);
    EXPECT_EQ(H(0).i_samples, 600);
    EXPECT_FLOAT_EQ(H(0).f_sampling, 5000.0f);
  }
  // A rate the reader does not take is named once, as the file has it.
  ui().messages.clear();
  testsupport::WriteFileBytes(File("fast.win"), wintest::File(2, 1, 500, 1));
  ui().QueueDialog({174, {}, {{1119, 1}}, nullptr, IDOK});
  EXPECT_FALSE(doc->OnOpenDocument(File("fast.win")));
  int rateMessages = 0;
  for (const auto& m : ui().messages) rateMessages += m.text.find("Sampling rate =") != std::string::npos;
  EXPECT_EQ(rateMessages, 1);
  EXPECT_TRUE(MessageShown("Sampling rate = 500 Hz."));
  EXPECT_EQ(Count(), 2);
}

TEST_F(WinCommandTest, RefusedFileLeavesTheTraces) {
  OpenWin("a.win", wintest::File(2, 3, 100, 1));
  ASSERT_EQ(Count(), 3);
  const float kept = g_TraceStore.ppData[1][17];
  OpenWin("b.win", wintest::File(2, 3, 500, 1));
  EXPECT_TRUE(MessageShown("Sampling rate = 500 Hz."));
  EXPECT_EQ(Count(), 3);
  EXPECT_EQ(H(1).i_samples, 200);
  EXPECT_EQ(g_TraceStore.ppData[1][17], kept);
}

// Cancel at any question of the open (new file or append, the file, the
// source location of the appended traces) changes nothing: the traces, both
// undo levels, the window title, the data folder and the count of files
// opened stay. Confirmed, the appended traces come behind the earlier ones
// with one undo level more, and the file names the window.
TEST_F(WinFramedTest, AppendAsksTheSourceLocationAndCancelAtAnyQuestionChangesNothing) {
  OpenWin("a.win", wintest::File(2, 3, 100, 1));
  OpenWin("c.win", wintest::File(2, 3, 100, 3));
  ASSERT_EQ(Count(), 3);
  ASSERT_EQ(g_TraceStore.nUndoSnapshots, 2);
  ASSERT_NE(frameHost.title.find("c.win"), std::string::npos);
  testsupport::WriteFileBytes(File("b.win"), wintest::File(3, 3, 100, 2));
  g_csDataFolder = "elsewhere";
  const testsupport::StoreState before = testsupport::StoreState::Take();
  const std::string title = frameHost.title;
  const int loads = g_nLoadCount;
  struct Case {
    const char* what;
    std::function<void()> answers;
  } cases[] = {
      {"new file or append", [&] { ui().QueueDialog(174, IDCANCEL); }},
      {"the file",
       [&] {
         ui().QueueDialog({174, {}, {{1120, 1}}, nullptr, IDOK});
         ui().QueueCancelFile();
       }},
      {"the source location",
       [&] {
         ui().QueueDialog({174, {}, {{1120, 1}}, nullptr, IDOK});
         ui().QueueFile(File("b.win"));
         ui().QueueDialog(143, IDCANCEL);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.answers();
    Run(ID_WIN_READ_FILE);
    EXPECT_EQ(ui().PendingDialogs(), 0u);
    EXPECT_TRUE(testsupport::StoreState::Take() == before);
    EXPECT_EQ(frameHost.title, title);
    EXPECT_EQ(g_csDataFolder, "elsewhere");
    EXPECT_EQ(g_nLoadCount, loads);
  }
  EXPECT_EQ(ui().shownDialogs.back(), 143);

  const float kept = g_TraceStore.ppData[0][5];
  OpenWin("b.win", wintest::File(3, 3, 100, 2), true, IDOK);
  ASSERT_EQ(Count(), 6);
  EXPECT_EQ(g_TraceStore.ppData[0][5], kept);
  EXPECT_EQ(H(3).i_samples, 300);
  EXPECT_NE(frameHost.title.find("b.win"), std::string::npos);
  Run(ID_EDIT_UNDO_TRACES);
  EXPECT_TRUE(testsupport::StoreState::Take().rows == before.rows);
}

TEST_F(WinCommandTest, ChannelModesAndTheChannelForArrayAnalysis) {
  struct Case {
    int id, mode;
  } cases[] = {{ID_WIN_READ_FIRST_THREE, 1}, {ID_WIN_READ_LATTER_THREE, 2}, {ID_WIN_READ_ALL_CHANNELS, 0}};
  for (const Case& c : cases) {
    EXPECT_TRUE(Enabled(c.id));
    Run(c.id);
    EXPECT_EQ(doc->iWinFormatMode, c.mode);
    int stored = -7;
    CSettingsSection().GetInt("iWinFormatMode", stored);
    EXPECT_EQ(stored, c.mode);
    EXPECT_FALSE(Enabled(c.id));
    EXPECT_EQ(Query(c.id).m_check, 1);
  }

  doc->iWinFormatChannelToUse = 2;
  Run(ID_WIN_LAST_CHANNEL);
  EXPECT_EQ(doc->iWinFormatChannelToUse, -1);
  EXPECT_EQ(Query(ID_WIN_LAST_CHANNEL).m_check, 1);
  Run(ID_WIN_LAST_CHANNEL);
  EXPECT_EQ(doc->iWinFormatChannelToUse, 2);

  ui().QueueDialog({CDlgIntegerInput::IDD, {{CDlgIntegerInput::IDC_VALUE, "6"}}, {}, nullptr, IDOK});
  ui().QueueDialog(CDlgIntegerInput::IDD, IDCANCEL);
  Run(ID_WIN_SET_CHANNEL_TO_USE);
  EXPECT_TRUE(MessageShown("Channel number must be 0 to 5"));
  EXPECT_EQ(doc->iWinFormatChannelToUse, 2);
  ui().QueueDialog({CDlgIntegerInput::IDD, {{CDlgIntegerInput::IDC_VALUE, "4"}}, {}, nullptr, IDOK});
  Run(ID_WIN_SET_CHANNEL_TO_USE);
  EXPECT_EQ(doc->iWinFormatChannelToUse, 4);
  int stored = -7;
  CSettingsSection().GetInt("iWinFormatChannelToUse", stored);
  EXPECT_EQ(stored, 4);

  // The sonic-log conversion has no menu entry; cancelling its file dialog does nothing.
  ui().QueueCancelFile();
  EXPECT_TRUE(Run(ID_SONIC_LOG_CONVERSION));
  EXPECT_TRUE(ui().messages.size() == 1u);
}
