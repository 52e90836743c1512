// The main window as a user meets it, driven with the scripted Ui: its place
// within the screen, the status panes' widths, the four recent files, the
// View > Toolbar and Status bar switches, the place beside a sibling
// program; and what the start-up offers (the dimension dialog with Shift,
// the RK9000 H/V labels).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/survey_line.h"
#include "assembly/application.h"
#include "app/command_ids.h"
#include "core/globals.h"
#include "app/main_frame.h"
#include "app/option_commands.h"
#include "core/settings_section.h"
#include "app/view.h"
#include "app/view_state.h"
#include "core/trace_params.h"
#include "display/commands/display_commands_ids.h"
#include "core/store/trace_store.h"
#include "support/recording_canvas.h"
#include "support/scripted_ui.h"
#include "support/temp_home.h"
#include "app_harness.h"
#include "test_view_env.h"
#include "surfacewave/dlg_rk9000_menu.h"

using namespace platform;

namespace {

using apptest::ResetProgramGlobals;

// Runs start-up, menu commands and painting against a scripted user interface and checks the
// resulting window state, globals and profile. Most tests follow one path: profile entries, keys
// and dialog answers are laid down first, Start() then reads them, and OnCommand and
// OnUpdateCommand act as a click and a menu refresh would. The order matters, because an answer
// queued after Start() comes too late for a dialog shown during it. Results are read from the
// frame, the view and the process-wide parameter, contour and g_TraceStore, which the tests share
// and partly write by hand.
class MainWindowFrameTest : public apptest::AppHarness {};

}  // namespace

// Rectangles are left, top, right, bottom, while the stored values are a position and a size. On
// the 1600 by 1000 screen a first start gives 1200 by 750 at (110, 138), hence right 1310 and
// bottom 888. On the 1024 by 600 screen the width is again three quarters, 768, but the height is
// 537, so the top moves up from 138 to 63 to end at 600. A stored size larger than the work area
// is cut to it, and the position then shifts until the whole window fits.
TEST_F(MainWindowFrameTest, TheWindowIsKeptWithinTheScreensWorkArea) {
  struct Case {
    const char* name;
    Rect area;
    int x, y, w, h;  // stored; -1: not stored
    Rect expected;
  } cases[] = {
      // First starts (nothing stored) before the stored places.
      {"first start, three quarters of the screen", {0, 0, 1600, 1000}, -1, -1, -1, -1, {110, 138, 1310, 888}},
      {"first start, small screen", {0, 0, 1024, 600}, -1, -1, -1, -1, {110, 63, 878, 600}},
      {"a stored height of 5000", {0, 0, 1600, 1000}, 110, 138, 900, 5000, {110, 0, 1010, 1000}},
      {"wider than the screen", {0, 0, 1366, 768}, 200, 50, 2000, 700, {0, 50, 1366, 750}},
      {"work area below a panel", {0, 32, 1920, 1080}, 0, 0, 1000, 800, {0, 32, 1000, 832}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Nothing clears the profile between passes, so a case with -1 placed after a stored one would
    // find the earlier window place and no longer be a first start.
    if (c.x >= 0) {
      WriteProfileInt("General", "WindowX", c.x);
      WriteProfileInt("General", "WindowY", c.y);
      WriteProfileInt("General", "WindowW", c.w);
      WriteProfileInt("General", "WindowH", c.h);
    }
    // The work area is set before the frame is built and asked for its rectangle, so each pass is
    // measured against its own screen.
    ui().workArea = c.area;
    CMainFrame frame(nullptr);
    EXPECT_EQ(frame.PreCreateWindow(), c.expected);
  }
}

TEST_F(MainWindowFrameTest, StatusPanesHaveTheWidthsTheDisplayAsksFor) {
  ASSERT_TRUE(Start());
  // An assertion rather than an expectation: the panes are indexed below, and a shorter list would
  // be read past its end.
  ASSERT_EQ(Frame().panes.size(), 12u);
  EXPECT_EQ(Frame().panes[1].pixels, 100);  // mouse mode
  EXPECT_EQ(Frame().panes[4].pixels, 100);  // the amplitude under the mouse
  EXPECT_EQ(Frame().panes[5].pixels, 200);  // data title
  // A paint with traces and a title gives the message pane its width and
  // the title pane its text.
  parameter.cs_data_title = "many240.sg2";
  // The record is built by hand instead of read from a file, so its fields must agree with each
  // other: 1000 samples a second is 1 ms a sample, and 10 samples make the end time of 10 ms.
  CHeader& h = g_TraceStore.pHeaders[0];
  h = CHeader{};
  h.f_sampling = 1000.0f;
  h.i_samples = 10;
  parameter.i_number_of_traces = parameter.i_traces_shown = 1;
  parameter.i_max_samples = parameter.i_samples_shown = 10;
  parameter.f_sampling_ms = 1.0f;
  parameter.f_time_end = 10.0f;
  RecordingCanvas dc;
  app->View()->OnDraw(dc);
  EXPECT_EQ(Frame().panes[0].pixels, 250);
  EXPECT_EQ(Frame().GetStatusText(5), "many240.sg2");
  // Takes the hand-made trace away again, so that the shared globals do not go on announcing a
  // record that was never opened.
  parameter.i_number_of_traces = 0;
}

TEST_F(MainWindowFrameTest, TheFileMenuListsAllFourRecentFiles) {
  // Profile keys count from 1 but command ids from 0: File1 belongs to ID_FILE_MRU_FILE1 + 0 and
  // is labelled "&1 /data/shot1.sg2". The test creates no files at these paths, as it only looks
  // at the menu.
  for (int i = 1; i <= 4; ++i) WriteProfileString("Recent File List", "File" + std::to_string(i), "/data/shot" + std::to_string(i) + ".sg2");
  ASSERT_TRUE(Start());
  const std::vector<int> ids = app->Frame()->Menu().CommandIds();
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const int id = ID_FILE_MRU_FILE1 + i;
    EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end());
    const CCmdUI cmd = app->OnUpdateCommand(id);
    EXPECT_TRUE(cmd.m_enabled);
    EXPECT_TRUE(cmd.m_visible);
    // The text is optional, so it must be known to be there before it is dereferenced.
    ASSERT_TRUE(cmd.m_text.has_value());
    EXPECT_EQ(*cmd.m_text, "&" + std::to_string(i + 1) + " /data/shot" + std::to_string(i + 1) + ".sg2");
  }
}

TEST_F(MainWindowFrameTest, ReopeningARecentFileKeepsTheListIntact) {
  // Four records in the list; the user reopens each through File > "n ...",
  // the last one first, so that every entry is once taken from within the
  // list it moves to the top of.
  std::vector<std::string> paths;
  for (int i = 1; i <= 4; ++i) {
    paths.push_back(home.Path("shot" + std::to_string(i) + ".sg2"));
    viewtest::Shot shot;
    shot.traces = 4;
    shot.samples = 50;
    shot.Write(paths.back());
    WriteProfileString("Recent File List", "File" + std::to_string(i), paths.back());
  }
  ASSERT_TRUE(Start());
  ASSERT_EQ(app->RecentFiles(), paths);
  // Entries are positions in the current list, not file numbers. From 1 2 3 4, entry 4 gives 4 1 2
  // 3; entry 4 again picks shot3 and gives 3 4 1 2; entry 2 picks shot4 and gives 4 3 1 2; entry 3
  // picks shot1 and gives 1 4 3 2.
  for (int entry : {4, 4, 2, 3}) {
    SCOPED_TRACE(entry);
    // Copied as a string before the command runs, because the command reorders the list this entry
    // comes from.
    const std::string chosen = app->RecentFiles()[static_cast<std::size_t>(entry - 1)];
    std::vector<std::string> expected = app->RecentFiles();
    expected.erase(expected.begin() + (entry - 1));
    expected.insert(expected.begin(), chosen);
    ASSERT_TRUE(app->OnCommand(ID_FILE_MRU_FILE1 + entry - 1));
    EXPECT_EQ(app->RecentFiles(), expected);
    EXPECT_EQ(*app->OnUpdateCommand(ID_FILE_MRU_FILE1).m_text, "&1 " + chosen);
    // The title is the file name without its folder; it shows that the chosen file was really
    // opened and not just moved up the list.
    EXPECT_EQ(parameter.cs_data_title, chosen.substr(chosen.rfind('/') + 1));
  }
  // What the profile keeps at the end is the list as shown.
  const std::vector<std::string> shown = app->RecentFiles();
  // The list was copied first, so the comparison does not depend on what the application holds
  // after its exit.
  app->ExitInstance();
  for (int i = 1; i <= 4; ++i)
    EXPECT_EQ(GetProfileString("Recent File List", "File" + std::to_string(i), ""), shown[static_cast<std::size_t>(i - 1)]);
}

TEST_F(MainWindowFrameTest, RecentFilesThatAreNotPathsAreDroppedFromTheProfile) {
  // A damaged profile: bytes that are not text, control characters, a
  // repeated entry, between two good paths.
  WriteProfileString("Recent File List", "File1", "/data/a.sg2");
  WriteProfileString("Recent File List", "File2", std::string("\xc0\xff\x01\x8e\xfe", 5));
  // Apart from its control characters this looks like an ordinary path, so they alone must be
  // enough to drop it.
  WriteProfileString("Recent File List", "File3", std::string("/data/b\x07\x1b[2J.sg2"));
  // Equal to File1; only the first of the two is kept.
  WriteProfileString("Recent File List", "File4", "/data/a.sg2");
  ASSERT_TRUE(Start());
  EXPECT_EQ(app->RecentFiles(), (std::vector<std::string>{"/data/a.sg2"}));
  EXPECT_EQ(*app->OnUpdateCommand(ID_FILE_MRU_FILE1).m_text, "&1 /data/a.sg2");
  EXPECT_FALSE(app->OnUpdateCommand(ID_FILE_MRU_FILE1 + 1).m_visible);
  app->ExitInstance();
  EXPECT_EQ(GetProfileString("Recent File List", "File1", ""), "/data/a.sg2");
  for (int i = 2; i <= 4; ++i) EXPECT_EQ(GetProfileString("Recent File List", "File" + std::to_string(i), ""), "") << i;
}

TEST_F(MainWindowFrameTest, EachPlotKindButtonSetsItsPlotKind) {
  const std::string record = home.Path("shot.sg2");
  viewtest::Shot().Write(record);
  ASSERT_TRUE(Start({record}));
  ASSERT_GT(parameter.i_number_of_traces, 0);
  // The kind alone does not tell the buttons apart: both fine contour buttons set kind 1, and only
  // the lines value, 0 or 1, separates them. A check mark decided by kind alone would mark both.
  const struct {
    int id, kind, lines;
  } kinds[] = {{ID_PLOT_COLOR_CONTOUR, 0, 0}, {ID_PLOT_FINE_COLOR_CONTOUR, 1, 0}, {ID_PLOT_FINE_CONTOUR_LINES, 1, 1},
               {ID_PLOT_CONTOUR_LINES, 2, 1}, {ID_PLOT_LINE, -2, 0},            {ID_PLOT_WIGGLE, -3, 0},
               {ID_PLOT_DENSITY, -1, 0}};
  // Searches both toolbar rows, since a button may sit on either.
  auto onToolbar = [&](int id) {
    for (const auto* row : {&Frame().toolbar.buttons, &Frame().toolbar.secondRow})
      for (const ToolButton& b : *row)
        if (b.id == id) return true;
    return false;
  };
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.id);
    // The button is on one of the rows, enabled, and the window runs its
    // command through the application as for a click.
    ASSERT_TRUE(onToolbar(k.id));
    ASSERT_TRUE(app->OnUpdateCommand(k.id).m_enabled);
    ASSERT_TRUE(app->OnCommand(k.id));
    EXPECT_EQ(contour.i_plot_kind, k.kind);
    EXPECT_EQ(contour.i_contour_lines, k.lines);
    // Exactly one button may be checked after each command, so the mark left by the pass before
    // must have gone as well.
    for (const auto& other : kinds)
      EXPECT_EQ(app->OnUpdateCommand(other.id).m_check != 0, other.id == k.id) << other.id;
  }
}

TEST_F(MainWindowFrameTest, WithoutRecentFilesOneGreyedEntryStays) {
  ASSERT_TRUE(Start());
  // With an empty list the first entry stays visible but disabled, while the other three are
  // hidden.
  const CCmdUI first = app->OnUpdateCommand(ID_FILE_MRU_FILE1);
  EXPECT_TRUE(first.m_visible);
  EXPECT_FALSE(first.m_enabled);
  for (int i = 1; i < 4; ++i) EXPECT_FALSE(app->OnUpdateCommand(ID_FILE_MRU_FILE1 + i).m_visible) << i;
}

TEST_F(MainWindowFrameTest, ViewToolbarAndStatusBarShowAndHideTheBarsWithACheckMark) {
  ASSERT_TRUE(Start());
  for (int bar : {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR}) {
    SCOPED_TRACE(bar);
    // This is a snapshot of the state before the command; the check mark is therefore asked for
    // anew after the switch.
    CCmdUI cmd = app->OnUpdateCommand(bar);
    EXPECT_TRUE(cmd.m_enabled);
    EXPECT_EQ(cmd.m_check, 1);
    EXPECT_TRUE(app->OnCommand(bar));
    EXPECT_FALSE(Frame().IsControlBarVisible(bar));
    EXPECT_EQ(app->OnUpdateCommand(bar).m_check, 0);
    // The second run of the same command must bring the bar back, which proves a toggle and not a
    // plain hide.
    EXPECT_TRUE(app->OnCommand(bar));
    EXPECT_TRUE(Frame().IsControlBarVisible(bar));
  }
}

TEST_F(MainWindowFrameTest, BesideASiblingTheWindowTakesTheLeftHalfOfTheScreen) {
  ASSERT_TRUE(Start());
  ui().workArea = Rect{0, 0, 1600, 1000};
  // Starts from a rectangle that shares no edge with the expected one, so a move that did nothing
  // or set only some edges would fail.
  Frame().rect = Rect{300, 200, 1068, 737};
  app->Frame()->MoveToLeftHalfOfScreen();
  EXPECT_EQ(Frame().rect, (Rect{0, 0, 800, 1000}));
  EXPECT_EQ(Frame().show, ShowState::Normal);
}

TEST_F(MainWindowFrameTest, ShiftAtStartOffersTheDimensionDialog) {
  // The key state and the dialog answer must both be in place before Start(), because the dialog
  // appears during start-up.
  ui().SetKeyDown(VK_SHIFT, true);
  DialogResponse r;
  r.templateId = CDlgProperty::IDD;
  r.texts = {{CDlgProperty::IDC_MAX_SAMPLES, "1024"}, {CDlgProperty::IDC_MAX_TRACES, "16"}};
  r.values = {{CDlgProperty::IDC_CHANGE, 1}};
  ui().QueueDialog(r);
  ASSERT_TRUE(Start());
  EXPECT_NE(std::find(ui().shownDialogs.begin(), ui().shownDialogs.end(), CDlgProperty::IDD), ui().shownDialogs.end());
  // Both limits typed into the dialog must reach the trace store, and the capacity in parameter
  // must follow the trace limit.
  EXPECT_EQ(g_TraceStore.nMaxTraces, 16);
  EXPECT_EQ(g_TraceStore.nMaxSamples, 1024);
  EXPECT_EQ(parameter.i_capacity, 16);
}

TEST_F(MainWindowFrameTest, WithoutShiftNoDimensionDialog) {
  ASSERT_TRUE(Start());
  EXPECT_EQ(std::find(ui().shownDialogs.begin(), ui().shownDialogs.end(), CDlgProperty::IDD), ui().shownDialogs.end());
  // 32 is the trace limit the harness starts with, so it shows that the limit was left alone.
  EXPECT_EQ(g_TraceStore.nMaxTraces, 32);
}

TEST_F(MainWindowFrameTest, TheRK9000HVProcedureLabelsTracesByNumber) {
  struct Case {
    // An index into kChoiceIds, not a control id. Choice 3 must turn the label mode to 2, and
    // choice 0 must leave it at 0.
    int choice;
    int labelMode;
  } cases[] = {{3, 2}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    // Each pass is a fresh start of the program. The stored label mode is set to 0 as well, so a 2
    // seen afterwards can only come from the choice made in the dialog.
    ResetProgramGlobals();
    WriteProfileInt("General", "iAxisLabelMode", 0);
    DialogResponse r;
    r.templateId = CDlgRK9000Menu::IDD;
    r.values = {{CDlgRK9000Menu::kChoiceIds[c.choice], 1}};
    ui().QueueDialog(r);
    ASSERT_TRUE(Start({"VOSKSW"}));
    ASSERT_NE(g_pSurveyLine, nullptr);
    EXPECT_EQ(app->View()->iAxisLabelMode, c.labelMode);
    EXPECT_EQ(parameter.i_vertical_axis, 1);
    // Destroys the application before the next pass resets the globals it works on and starts
    // another one.
    app.reset();
  }
}
