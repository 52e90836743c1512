// The main window on Qt widgets: menus from the frame's menu data with the
// update rules applied before a menu opens, commands reaching the frame,
// status panes, the view painting through the canvas, mouse positions in
// logical units, and closing through the frame.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QShortcut>
#include <QStatusBar>
#include <QToolBar>
#include <cmath>
#include <vector>

#include "gui/main_window.h"
#include "gui/program_font.h"
#include "gui/qt_ui.h"
#include "gui/view_widget.h"
#include "platform/window.h"

using namespace platform;

namespace {

// The tests join a real main window to a recording frame and view, then compare what those two
// were told with what the widgets show. The fixture's SetUp creates the window, during which the
// frame's OnCreate supplies menus, toolbar, panes and accelerators through its host. Commands
// travel from a widget through the window to the frame, while input and drawing go to the view in
// logical units, 254 to the inch with y negative downwards. Pixels are read from the view's
// backing image, so a test calls Invalidate and RenderIfNeeded before looking.
enum { ID_OPEN = 100, ID_DISABLED = 101, ID_CHECKED = 102, ID_RENAMED = 103, ID_NESTED = 104 };

class TestFrame : public FrameClient {
 public:
  // The host pointer must already be set when this runs, since everything is handed over through
  // it. Returning -1 refuses the creation, before any menu or pane has been set.
  int OnCreate() override {
    if (failCreate) return -1;
    MenuResource menu;
    // The empty MenuItem becomes a separator. The text after the tab is only shown in the menu;
    // the working shortcut comes from SetAccelerators below.
    menu.top = {MenuPopup("&File", {MenuCommand("&Open...\tCtrl+O", ID_OPEN), MenuItem{}, MenuCommand("Disabled", ID_DISABLED)}),
                MenuPopup("&View", {MenuCommand("Checked", ID_CHECKED), MenuCommand("Old text", ID_RENAMED),
                                    MenuPopup("More", {MenuCommand("Nested", ID_NESTED)})})};
    m_pFrameHost->SetMenu(menu);
    ToolbarResource tb;
    tb.buttons = {{ID_OPEN, "Open", "document-open"}, {0, "", ""}, {ID_DISABLED, "Disabled", ""}};
    m_pFrameHost->SetToolbar(tb);
    std::vector<StatusPane> panes(12);
    // Pane 0 keeps its default width, panes 1 to 7 get 10, and 8 to 11 carry the key indicators,
    // which makes the twelve.
    for (int i = 1; i < 8; ++i) panes[static_cast<std::size_t>(i)].width = 10;
    panes[8] = {"KANA", 4};
    panes[9] = {"CAP", 3};
    panes[10] = {"NUM", 3};
    panes[11] = {"SCRL", 4};
    m_pFrameHost->SetStatusPanes(panes);
    m_pFrameHost->SetAccelerators({{'O', MOD_CTRL, ID_OPEN}});
    m_pFrameHost->SetTitle("Marlock");
    return 0;
  }
  bool OnCommand(int id) override {
    commands.push_back(id);
    return true;
  }
  // Starts from the default state and alters it for three ids, so the other commands come back
  // enabled, unchecked and with their own text.
  CCmdUI OnUpdateCommand(int id) override {
    CCmdUI ui(id);
    ++updates;
    if (id == ID_DISABLED) ui.Enable(false);
    if (id == ID_CHECKED) ui.SetCheck(1);
    if (id == ID_RENAMED) ui.SetText("New text");
    return ui;
  }
  // The base class does the actual destroying. Leaving it out refuses the close, but the request
  // is still counted.
  void OnClose() override {
    ++closeRequests;
    if (allowClose) FrameClient::OnClose();
  }
  bool failCreate = false;
  bool allowClose = true;
  int closeRequests = 0;
  int updates = 0;
  std::vector<int> commands;
};

class TestView : public ViewClient {
 public:
  void OnDraw(Canvas& dc) override {
    ++draws;
    // Width 0 gives a line one pixel thick, which lets a test find the row two pixels above it
    // still white.
    dc.SelectPen({PS_SOLID, 0, Rgb(255, 0, 0)});
    dc.MoveTo(0, -kLogicalUnitsPerInch);  // one inch below the top
    dc.LineTo(kLogicalUnitsPerInch, -kLogicalUnitsPerInch);
  }
  void OnLButtonDown(unsigned flags, Point p) override {
    downs.push_back(p);
    lastFlags = flags;
  }
  void OnKeyDown(int vk, int, unsigned) override { keys.push_back(vk); }
  void OnChar(int ch) override { chars.push_back(ch); }
  void OnSize(int cx, int cy) override { size = {cx, cy}; }
  void OnDestroy() override { ++destroyed; }
  int draws = 0;
  int destroyed = 0;
  unsigned lastFlags = 0;
  Size size;
  std::vector<Point> downs;
  std::vector<int> keys;
  std::vector<int> chars;
};

QMenu* TopMenu(gui::MainWindow* w, const QString& text) {
  for (QAction* a : w->menuBar()->actions())
    if (a->menu() && a->text() == text) return a->menu();
  return nullptr;
}

// Matches the text as it is now and does not enter submenus, so a renamed entry is found under its
// new name only after the update rules have run.
QAction* ActionNamed(QMenu* menu, const QString& text) {
  for (QAction* a : menu->actions())
    if (a->text() == text) return a;
  return nullptr;
}

struct WindowFixture : ::testing::Test {
  gui::QtUi ui;
  TestFrame frame;
  TestView view;
  gui::MainWindow* window = nullptr;
  // A fatal failure here keeps the test body from running, so the tests use window without
  // checking it again.
  void SetUp() override {
    ASSERT_TRUE(ui.CreateMainWindow(frame, view));
    window = ui.Window();
    ASSERT_NE(window, nullptr);
  }
};

}  // namespace

TEST_F(WindowFixture, MenusAreBuiltAndUpdateRulesApplyBeforeAMenuOpens) {
  EXPECT_EQ(window->windowTitle(), "Marlock");
  QMenu* file = TopMenu(window, "&File");
  QMenu* viewMenu = TopMenu(window, "&View");
  ASSERT_NE(file, nullptr);
  ASSERT_NE(viewMenu, nullptr);
  ASSERT_EQ(file->actions().size(), 3);
  EXPECT_TRUE(file->actions()[1]->isSeparator());
  EXPECT_EQ(file->actions()[0]->text(), "&Open...\tCtrl+O");

  window->show();
  // popup returns at once, unlike exec, so the test goes on while the menu is open and can inspect
  // its entries.
  file->popup(QPoint(0, 0));
  QApplication::processEvents();
  EXPECT_FALSE(ActionNamed(file, "Disabled")->isEnabled());
  EXPECT_TRUE(file->actions()[0]->isEnabled());
  file->hide();

  viewMenu->popup(QPoint(0, 0));
  QApplication::processEvents();
  QAction* checked = ActionNamed(viewMenu, "Checked");
  ASSERT_NE(checked, nullptr);
  EXPECT_TRUE(checked->isChecked());
  EXPECT_NE(ActionNamed(viewMenu, "New text"), nullptr);
  viewMenu->hide();

  // Triggering an entry reaches the frame; a disabled command does not.
  file->actions()[0]->trigger();
  ASSERT_EQ(window->ActionsOf(ID_NESTED).size(), 1u);
  window->ActionsOf(ID_NESTED)[0]->trigger();
  // The update rule is asked before the command is passed on; the frame's list below shows that
  // the disabled id never arrived.
  EXPECT_FALSE(window->Command(ID_DISABLED));
  EXPECT_EQ(frame.commands, (std::vector<int>{ID_OPEN, ID_NESTED}));
}

TEST_F(WindowFixture, ToolbarButtonsCarryCommandsAndUpdateRules) {
  QList<QAction*> buttons = window->ToolBar()->actions();
  ASSERT_EQ(buttons.size(), 3);
  EXPECT_EQ(buttons[0]->toolTip(), "Open");
  EXPECT_TRUE(buttons[1]->isSeparator());
  // A toolbar has no moment of opening, so the test asks for the update rules itself.
  window->UpdateCommandUi();
  EXPECT_FALSE(buttons[2]->isEnabled());
  buttons[0]->trigger();
  EXPECT_EQ(frame.commands, (std::vector<int>{ID_OPEN}));
}

TEST_F(WindowFixture, AcceleratorsBecomeWindowShortcutsForTheirCommands) {
  const QList<QShortcut*> shortcuts = window->findChildren<QShortcut*>();
  ASSERT_EQ(shortcuts.size(), 1);
  EXPECT_EQ(shortcuts[0]->key(), QKeySequence("Ctrl+O"));
  // Emitting the signal directly keeps the test independent of keyboard focus and of which window
  // is active.
  emit shortcuts[0]->activated();
  EXPECT_EQ(frame.commands, (std::vector<int>{ID_OPEN}));
  // Set again, the old ones go away.
  window->SetAccelerators({{VK_F5, MOD_NONE, ID_CHECKED}, {'Z', MOD_CTRL | MOD_SHIFT, ID_DISABLED}});
  QStringList keys;
  for (QShortcut* s : window->findChildren<QShortcut*>()) keys << s->key().toString();
  // Sorted so that the comparison does not depend on the order in which the children are found.
  keys.sort();
  EXPECT_EQ(keys, (QStringList{"Ctrl+Shift+Z", "F5"}));
}

TEST_F(WindowFixture, TwelveStatusPanesKeepTheirTexts) {
  window->SetStatusText(3, "Shot 12");
  EXPECT_EQ(window->GetStatusText(3), "Shot 12");
  EXPECT_EQ(window->GetStatusText(9), "CAP");
  // The last pane is 11, so 12 is one past the end and gives an empty text.
  EXPECT_EQ(window->GetStatusText(12), "");  // no such pane
  int labels = 0;
  for (QObject* child : window->statusBar()->children())
    if (child->objectName().startsWith("pane")) ++labels;
  EXPECT_EQ(labels, 12);
}

TEST_F(WindowFixture, ViewPaintsInLogicalUnitsAndMousePositionsComeBackLogical) {
  window->MoveWindow({10, 20, 810, 620});
  window->ShowWindow(ShowState::Normal);
  QApplication::processEvents();
  gui::ViewWidget* v = window->View();
  EXPECT_EQ(window->GetShowState(), ShowState::Normal);
  EXPECT_GT(view.size.cx, 0);
  v->Invalidate();
  v->RenderIfNeeded();
  EXPECT_GE(view.draws, 1);
  // Both sizes are in pixels per inch. At 96 dpi the line from OnDraw lies on row 96, and the test
  // looks at pixel (48, 96) for red and (48, 94) for white.
  const int dpi = v->LogPixelsX();
  const int row = v->LogPixelsY();  // one inch down
  EXPECT_EQ(v->BackingImage().pixel(dpi / 2, row), qRgb(255, 0, 0));
  EXPECT_EQ(v->BackingImage().pixel(dpi / 2, row - 2), qRgb(255, 255, 255));

  QMouseEvent press(QEvent::MouseButtonPress, QPointF(dpi, row / 2), QPointF(dpi, row / 2), Qt::LeftButton,
                    Qt::LeftButton, Qt::ShiftModifier);
  QApplication::sendEvent(v->viewport(), &press);
  ASSERT_EQ(view.downs.size(), 1u);
  // The press is one inch right and half an inch down. At 96 dpi that is pixel (96, 48): 96 * 254
  // / 96 = 254 and -48 * 254 / 96 = -127.
  EXPECT_EQ(view.downs[0], (Point{254, -127}));
  EXPECT_EQ(view.lastFlags, unsigned(MK_LBUTTON | MK_SHIFT));

  QKeyEvent key(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
  QApplication::sendEvent(v, &key);
  QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  QApplication::sendEvent(v, &letter);
  // F5 carries no text and gives only a key code. The letter gives both: the key code is the
  // capital 'A', the character is the 'a' that was typed.
  EXPECT_EQ(view.keys, (std::vector<int>{VK_F5, 'A'}));
  EXPECT_EQ(view.chars, (std::vector<int>{'a'}));
}

TEST_F(WindowFixture, ScrollingMovesTheLogicalOrigin) {
  window->ShowWindow(ShowState::Normal);
  QApplication::processEvents();
  gui::ViewWidget* v = window->View();
  v->SetScrollSizes({20000, 20000});
  // Ten inches down, as 2540 / 254 = 10.
  v->ScrollToPosition({0, -2540});
  const Point pos = v->GetScrollPosition();
  // Scrolling goes by whole pixels, and one pixel at 96 dpi is about 2.6 units, so the position
  // may come back slightly off.
  EXPECT_NEAR(pos.y, -2540, 3);
  EXPECT_EQ(pos.x, 0);
  EXPECT_EQ(v->LogicalPoint(QPoint(0, 0)), pos);
}

TEST_F(WindowFixture, DrawingOutsidePaintShowsUntilTheNextInvalidation) {
  window->ShowWindow(ShowState::Normal);
  QApplication::processEvents();
  gui::ViewWidget* v = window->View();
  v->Invalidate();
  v->RenderIfNeeded();
  {
    auto dc = v->GetClientCanvas();
    // White combined by XOR with the white background gives black, which is the colour checked
    // below.
    dc->SetROP2(R2_XORPEN);
    dc->SelectPen({PS_SOLID, 0, Rgb(255, 255, 255)});
    dc->MoveTo(0, -50);
    dc->LineTo(200, -50);
  }
  // 50 units down is 50 * 96 / 254 = 18.9 at 96 dpi, rounded to row 19.
  const int y = static_cast<int>(std::lround(50 * v->LogPixelsY() / double{platform::kLogicalUnitsPerInch}));
  EXPECT_EQ(v->BackingImage().pixel(5, y), qRgb(0, 0, 0));
  QApplication::processEvents();  // a repaint only shows the image
  EXPECT_EQ(v->BackingImage().pixel(5, y), qRgb(0, 0, 0));
  // Invalidation makes OnDraw paint the image afresh, and since OnDraw knows nothing of this line,
  // the row turns white again.
  v->Invalidate();
  v->RenderIfNeeded();
  EXPECT_EQ(v->BackingImage().pixel(5, y), qRgb(255, 255, 255));
}

TEST_F(WindowFixture, CloseAsksTheFrameWhichDestroysTheWindow) {
  window->show();
  frame.allowClose = false;
  window->close();
  EXPECT_EQ(frame.closeRequests, 1);
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(window->IsDestroyed());
  frame.allowClose = true;
  window->close();
  EXPECT_EQ(frame.closeRequests, 2);
  // Destroyed here does not mean deleted: the window object still answers questions after its
  // close.
  EXPECT_TRUE(window->IsDestroyed());
  EXPECT_EQ(view.destroyed, 1);
  EXPECT_FALSE(window->isVisible());
  // The loop was asked to end, so running it returns at once.
  EXPECT_EQ(ui.RunEventLoop(), 0);
}

// After a refusal both clients must have lost their host pointers too, or they would keep pointing
// at a window that no longer exists.
TEST(MainWindowCreation, RefusedCreationLeavesNoWindow) {
  gui::QtUi ui;
  TestFrame frame;
  frame.failCreate = true;
  TestView view;
  EXPECT_FALSE(ui.CreateMainWindow(frame, view));
  EXPECT_EQ(ui.Window(), nullptr);
  EXPECT_EQ(frame.Host(), nullptr);
  EXPECT_EQ(view.Host(), nullptr);
}

// The widgets' layouts are made for a proportional sans-serif face: the
// program's font is one of the faces it names, whichever the system's
// generic "Sans Serif" resolves to (a fixed-pitch face where DejaVu is
// missing, which hid the menu titles of the recorder's window).
TEST(ProgramFont, WidgetsGetANamedProportionalFace) {
  gui::UseProgramFont();
  // QFontInfo reports the face actually matched on this system, whereas QFont would only repeat
  // the one asked for.
  const QFontInfo face(QApplication::font());
  EXPECT_FALSE(face.fixedPitch()) << face.family().toStdString();
  EXPECT_TRUE(QStringList({"DejaVu Sans", "Liberation Sans", "Noto Sans CJK JP"}).contains(face.family()))
      << face.family().toStdString();
}
