// Clipboard copy, image export and printing through the Ui: sizes, the
// flags set while drawing, refusals and failures, and the trace titles.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/command_ids.h"
#include "display/display_commands_hooks.h"
#include "display/commands/display_commands_ids.h"
#include "display_fixture.h"

using platform::CanvasCall;
using platform::RenderRequest;

namespace {
// A file that cannot be opened gives an empty string, so a missing image shows up as a failed
// comparison. Binary mode keeps the bytes free of line-end translation.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
// The whole text must match, leading blanks included. A check that a text is absent would also
// pass if its wording changed, so the copy test first finds the same status text on screen.
bool HasText(const std::vector<CanvasCall>& calls, const std::string& text) {
  for (const auto& c : calls)
    if (c.kind == CanvasCall::Text && c.text == text) return true;
  return false;
}
}  // namespace

// The ui double records each render request and answers with scripted text instead of image data.
// The tests can thus compare sizes, drawn texts and written bytes without a real encoder or
// printer.
class ExportTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    LoadRecord(4, 64, 100, 1000.0f, [](int t, int j) { return (j % 5) - 2.0f + t; });
    // Drawing overwrites this extent, so the size tests set it again just before the command they
    // measure.
    view->m_nPlotRight = 2000;
    view->m_nPlotBottom = 1600;
  }
  void TearDown() override {
    // The title test installs a hook that refers to its local case table. The hooks are global, so
    // they are emptied here before a later test could call into that dead table.
    g_DisplayCommandHooks = CDisplayCommandHooks{};
    DisplayTest::TearDown();
  }
  // The logical size is the plot extent plus 250 across and 200 down: 2000 x 1600 becomes 2250 x
  // 1800. The pixel size is about 0.28 of that, 633 x 507.
  static void ExpectSize(const RenderRequest& r, int lw, int lh, int pw, int ph) {
    EXPECT_EQ(r.logicalWidth, lw);
    EXPECT_EQ(r.logicalHeight, lh);
    EXPECT_EQ(r.pixelWidth, pw);
    EXPECT_EQ(r.pixelHeight, ph);
  }
};

TEST_F(ExportTest, CopyPutsATrueSizePictureOnTheClipboardWithoutScreenItems) {
  // On screen the status line is drawn; in the copy it is not.
  EXPECT_NE(Paint().FindText("Status : No editing"), nullptr);
  // The paint above replaced the extent with that of the real drawing; without these two lines the
  // sizes below would not hold.
  view->m_nPlotRight = 2000;
  view->m_nPlotBottom = 1600;
  ASSERT_TRUE(view->m_commands.Execute(ID_COPY_TO_CLIPBOARD));
  ASSERT_EQ(ui.ui.renders.size(), 1u);
  ExpectSize(ui.ui.renders[0], 2250, 1800, 633, 507);  // 225 x 180 mm
  EXPECT_EQ(ui.ui.m_clipboardSvg, "<svg/>");
  EXPECT_EQ(ui.ui.m_clipboardPng, "scripted png");
  EXPECT_FALSE(HasText(ui.ui.renderCalls, "Status : No editing"));
  // The title must still be there, which shows that the status line was left out on purpose and
  // the picture is not just empty.
  EXPECT_TRUE(HasText(ui.ui.renderCalls, " Source= -1.0m"));
  // The drawing flags are shared state and must be back at their screen values once the command
  // returns.
  EXPECT_EQ(g_bOnScreen, 1);
  EXPECT_EQ(g_bExporting, 0);
  EXPECT_EQ(view->m_bPrinting, 0);

  ui.ui.failRenders = true;
  view->m_commands.Execute(ID_COPY_TO_CLIPBOARD);
  EXPECT_EQ(ui.ui.LastMessage(), "Cannot copy the display to the clipboard.");
}

TEST_F(ExportTest, SaveImageWritesEachFormatAtTheExportSize) {
  for (const char* name : {"shot.png", "shot.jpg", "shot.bmp", "noext"}) {
    const std::string path = home.Path(name);
    view->m_nPlotRight = 2000;  // the extent of the last drawing
    view->m_nPlotBottom = 1600;
    // The queued path is the chooser's answer, so it has to be in place before the command runs.
    ui.ui.QueueFile(path);
    ASSERT_TRUE(view->m_commands.Execute(ID_SAVE_DISPLAY_IMAGE));
    // A name without an extension is saved as PNG with the extension added: "noext" is written as
    // "noext.png".
    const std::string written = std::string(name) == "noext" ? path + ".png" : path;
    const std::string format = ui.ui.renderFormats.back();
    // The scripted bytes name their format, so "scripted jpg" in shot.jpg proves that the
    // extension chose the encoder and its output reached the disk.
    EXPECT_EQ(ReadFile(written), "scripted " + format) << name;
    ExpectSize(ui.ui.renders.back(), 2250, 1800, 633, 507);
  }
  EXPECT_EQ(ui.ui.renderFormats, (std::vector<std::string>{"png", "jpg", "bmp", "png"}));
  EXPECT_TRUE(ui.ui.messages.empty());
  // The window background is laid over the whole picture first.
  ASSERT_FALSE(ui.ui.renderCalls.empty());
  EXPECT_EQ(ui.ui.renderCalls[0].kind, CanvasCall::FillRect);
}

// The chooser offers the shown file's name as the picture's name, "*.png"
// only as its filter; with no file shown it offers no name.
TEST_F(ExportTest, SaveImageOffersTheShownFilesNameAsAPicture) {
  const std::string shown = parameter.cs_data_title;
  const struct {
    const char* title;
    const char* offered;
  } cases[] = {{"shot0002.sg2", "shot0002.png"}, {"many.240.dat", "many.240.png"}, {"record", "record.png"}, {"", ""}};
  for (const auto& c : cases) {
    // Only the last extension is replaced, so "many.240.dat" keeps its ".240". An empty title
    // stays empty and does not turn into ".png".
    parameter.cs_data_title = c.title;
    ui.ui.QueueCancelFile();
    view->m_commands.Execute(ID_SAVE_DISPLAY_IMAGE);
    ASSERT_FALSE(ui.ui.fileDialogs.empty());
    EXPECT_EQ(ui.ui.fileDialogs.back().initialName, c.offered) << c.title;
    // A search from the end limited to position 0 tests for a prefix; the filter entries after PNG
    // are left open.
    EXPECT_EQ(ui.ui.fileDialogs.back().filter.rfind("Portable Network Graphic file (PNG)|*.png|", 0), 0u);
  }
  parameter.cs_data_title = shown;
}

TEST_F(ExportTest, SaveImageRefusesAndReportsWhatItCannotWrite) {
  struct Case {
    std::string path;
    bool fail;
    const char* message;
  };
  // Only the third row makes rendering fail. The row with the missing folder renders but cannot be
  // written, and both end in the same message. The other rows are refused because of their name.
  const Case cases[] = {
      {home.Path("shot.gif"), false, "GIF images cannot be written on this system. Choose PNG, JPEG or BMP."},
      {home.Path("shot.txt"), false, "is not an image file name"},
      {home.Path("shot.png"), true, "Failed to save the image file"},
      {home.Path("missing/folder/shot.png"), false, "Failed to save the image file"},
      {home.Path("*.png"), false, "*.png\nis not a file name: a name cannot hold * or ?."},
      {home.Path("shot?"), false, "shot?\nis not a file name"},
  };
  for (const Case& c : cases) {
    // Clearing first makes the count of one below apply to this case alone.
    ui.ui.messages.clear();
    ui.ui.failRenders = c.fail;
    ui.ui.QueueFile(c.path);
    view->m_commands.Execute(ID_SAVE_DISPLAY_IMAGE);
    ASSERT_EQ(ui.ui.messages.size(), 1u) << c.path;
    EXPECT_NE(ui.ui.messages[0].text.find(c.message), std::string::npos) << ui.ui.messages[0].text;
    // A refused or failed save must not leave a file under the chosen name.
    EXPECT_FALSE(std::filesystem::exists(c.path));
  }
  // Cancelling the chooser does nothing.
  ui.ui.messages.clear();
  // The loop has used up every queued path, and the chooser answers an empty queue as a cancel.
  const std::size_t renders = ui.ui.renders.size();
  view->m_commands.Execute(ID_SAVE_DISPLAY_IMAGE);
  EXPECT_TRUE(ui.ui.messages.empty());
  EXPECT_EQ(ui.ui.renders.size(), renders);
}

TEST_F(ExportTest, PrintingDrawsWhatTheScreenShowsWithoutScreenOnlyItems) {
  g_nMouseMode = kMouseFirstArrivalPicking;  // picking: the status text is screen-only
  ASSERT_TRUE(view->m_commands.Execute(ID_FILE_PRINT));
  ASSERT_EQ(ui.ui.printRequests.size(), 1u);
  EXPECT_TRUE(ui.ui.renderPrinting);
  EXPECT_FALSE(HasText(ui.ui.renderCalls, "Status : Pick first arrival"));
  EXPECT_TRUE(HasText(ui.ui.renderCalls, " Source= -1.0m"));
  EXPECT_EQ(g_bOnScreen, 1);
  EXPECT_EQ(view->m_bPrinting, 0);

  ui.ui.printAnswer = 0;  // cancelled
  view->m_commands.Execute(ID_FILE_PRINT);
  EXPECT_TRUE(ui.ui.messages.empty());
  // A negative answer means failure, and the printer's own error text follows on the second line.
  // A cancel, answered by 0, stays silent.
  ui.ui.printAnswer = -1;
  view->m_commands.Execute(ID_FILE_PRINT);
  EXPECT_EQ(ui.ui.LastMessage(), "Printing failed.\nscripted printer failure");
  ui.ui.printAnswer = 1;
  view->m_commands.Execute(ID_FILE_PRINT_PREVIEW);
  EXPECT_TRUE(ui.ui.printRequests.back().preview);
  view->m_commands.Execute(ID_FILE_PRINT_SETUP);
  EXPECT_EQ(ui.ui.printSetups, 1);
}

TEST_F(ExportTest, PrintingTellsThePictureExtentForThePageOrientation) {
  // Painting first replaces the extent from SetUp with that of the real drawing.
  Paint();
  view->m_commands.Execute(ID_FILE_PRINT);
  view->m_commands.Execute(ID_FILE_PRINT_PREVIEW);
  ASSERT_EQ(ui.ui.printRequests.size(), 2u);
  for (const platform::PrintRequest& r : ui.ui.printRequests) {
    // These are the same margins as in the image export. The extent is read after both commands,
    // so printing must also leave it as it was.
    EXPECT_EQ(r.pictureWidth, view->m_nPlotRight + 250);
    EXPECT_EQ(r.pictureHeight, view->m_nPlotBottom + 200);
    EXPECT_GT(r.pictureWidth, 0);
  }
}

TEST_F(ExportTest, TraceTitlesOfGathersAndDownholeGroups) {
  struct Case {
    CGroupTitleInfo info;
    int labelMode;
    int language;
    std::vector<std::string> texts;
  };
  // The channel number in a title tells which component was asked for: 10 comes from component 1,
  // 50 from component 5.
  auto byComponent = [](int c) { return c * 10; };
  // Neighbouring rows differ in little, to isolate one choice. The third and fourth share their
  // group info and differ only in language; the two rows for channel 7 without components differ
  // only in label mode, which switches between depth and channel number.
  std::vector<Case> cases = {
      {{}, 0, 0, {" Source= -1.0m"}},
      // A common-receiver gather's traces hold the receiver as their source.
      {{0, 1, 0, 0, 0, {}}, 0, 0, {" Receiver= -1.0m"}},
      {{0, 2, 0, 0, 0, {}}, 0, 0, {" CDP= -0.5m"}},
      {{0, 2, 0, 0, 0, {}}, 0, 1, {"起振点位置= -1.0m"}},
      {{1, 0, 7, 0, 0, {}}, 2, 0, {" Depth = -1.0m"}},
      {{1, 0, 7, 0, 0, {}}, 0, 0, {" Channel number = 7"}},
      {{1, 0, 7, 1, 0, byComponent}, 0, 0, {" X component : channel number = 10"}},
      {{1, 0, 7, 3, 1, byComponent},
       0,
       0,
       {" X component : channel number = 10", " Y component : channel number = 20"}},
      {{1, 0, 7, 3, 0, byComponent}, 0, 0, {" Z component : channel number = 50 "}},
  };
  for (const Case& c : cases) {
    // The hook runs inside DrawTraceTitle and hands over this case's info, so it must be set
    // before the drawing.
    g_DisplayCommandHooks.groupTitle = [&c](CGroupTitleInfo& info) {
      info = c.info;
      return true;
    };
    g_iLanguage = c.language;
    view->iAxisLabelMode = c.labelMode;
    // A new canvas for each case keeps earlier titles out of the comparison, which covers the
    // order and number of texts.
    platform::RecordingCanvas dc;
    view->DrawTraceTitle(dc, 300, 300);
    EXPECT_EQ(dc.Texts(), c.texts);
  }
  // The language is global and would otherwise carry over into later tests.
  g_iLanguage = 0;
}
