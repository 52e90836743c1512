// Dialog forms on a 1366 x 768 screen: a prompt, its field and its unit on
// one row; groups side by side when the form is tall; never taller than
// the screen's available height (a scroll area as the last resort); OK and
// Cancel always visible.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "acquisition/procedures/geometry_entry_dialogs.h"
#include "acquisition/procedures/step_dialogs.h"
#include "app/option_commands.h"
#include "display/commands/axis_dialog.h"
#include "downhole/dlg_particle_motion_view.h"
#include "downhole/dlg_setup_component.h"
#include "downhole/downhole_table.h"
#include "filelist/dialogs/file_list_dialog.h"
#include "filelist/dialogs/file_list_small_dialogs.h"
#include "filelist/recorders/recorder_select_dialogs.h"
#include "filelist/recorders/start_time_dialog.h"
#include "filelist/group/file_list.h"
#include "formats/common/dlg_shot_location.h"
#include "gui/dialog_window.h"
#include "gui/qt_ui.h"
#include "platform/dialog.h"
#include "processing/transforms/fk_transform.h"
#include "processing/transforms/taup.h"
#include "support/scripted_ui.h"
#include "surfacewave/array/dlg_spac2d.h"
#include "surfacewave/params/phase_velocity_dialog.h"

using namespace platform;

namespace {

// Makes a Qt Ui the program's current Ui for as long as the object lives. SetUi hands back the Ui
// it replaces, and the destructor sets that one again, so a test leaves the global Ui as it found
// it. WithShownDialog holds one of these across its whole modal run.
struct LayoutUiScope {
  LayoutUiScope() : previous(SetUi(&ui)) {}
  ~LayoutUiScope() { SetUi(previous); }
  // Declared before `previous`, because members are initialised in declaration order: the Ui is
  // fully built before SetUi receives its address. On the way out the destructor body puts the old
  // Ui back before this member is destroyed.
  gui::QtUi ui;
  Ui* previous;
};

// Runs the dialog through the Qt Ui and calls `check` with its window once
// it is up; then cancels it.
void WithShownDialog(CDialog& dlg, const std::function<void(gui::DialogWindow&)>& check) {
  LayoutUiScope scope;
  bool checked = false;
  // Queued before RunModal because that call blocks until the dialog closes. The zero timeout lets
  // the lambda run from the dialog's own event loop, when the window is the active modal widget.
  // Capturing locals by reference works because they outlive the modal run.
  QTimer::singleShot(0, qApp, [&] {
    auto* w = qobject_cast<gui::DialogWindow*>(QApplication::activeModalWidget());
    if (w) {
      // An ASSERT_ that fails inside `check` returns from that callback alone, so control still
      // comes back here and the cancel below closes the dialog.
      check(*w);
      checked = true;
      // Ends the modal loop. RunModal returns after this, and the test goes on.
      w->Press(IDCANCEL);
    }
  });
  scope.ui.RunModal(dlg);
  // Without this, a run in which the lambda found no DialogWindow would pass with none of its
  // checks made.
  EXPECT_TRUE(checked) << "the dialog was not shown";
}

// Widgets in different groups have different parents, so their own positions can't be compared;
// screen coordinates can. QRect::right() and bottom() are the last pixel inside: a widget at x 100
// that is 50 wide has right() 149, and a neighbour touching it starts at 150.
QRect GlobalRect(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

// The window fits the screen's available area, and OK and Cancel are shown
// inside it.
void ExpectFitsWithButtons(gui::DialogWindow& w) {
  const QRect area = gui::DialogWindow::AvailableArea(nullptr);
  // frameGeometry counts the title bar and borders, so the decorated window has to fit. The button
  // check further down uses geometry(), which is the area inside the frame.
  EXPECT_TRUE(area.contains(w.frameGeometry())) << "frame " << w.frameGeometry().width() << "x"
                                                << w.frameGeometry().height() << " at " << w.frameGeometry().x()
                                                << "," << w.frameGeometry().y();
  for (int id : {IDOK, IDCANCEL}) {
    QWidget* button = w.ControlWidget(id);
    // Guards the dereferences below. A failure leaves this helper but not the test callback that
    // called it.
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
    EXPECT_TRUE(w.geometry().contains(GlobalRect(button))) << id;
    EXPECT_TRUE(area.contains(GlobalRect(button))) << id;
  }
}

// Prompt, field and unit on one row, in that order from the left.
void ExpectOneRow(gui::DialogWindow& w, int fieldId, int unitId) {
  QWidget* field = w.ControlWidget(fieldId);
  QWidget* unit = w.ControlWidget(unitId);
  ASSERT_TRUE(field && unit);
  const QRect f = GlobalRect(field), u = GlobalRect(unit);
  // Centres are compared, not top edges, because a label and an edit field may differ in height. A
  // difference of up to 5 pixels still counts as the same row.
  EXPECT_LT(std::abs(f.center().y() - u.center().y()), 6) << fieldId;
  EXPECT_GE(u.left(), f.right()) << fieldId;
  // The prompt is the label whose buddy is the field.
  const QLabel* label = nullptr;
  // Prompts made from a field's own text have no control id to look up, so the label is found
  // through its buddy link. A field without such a label fails at the assert below.
  for (QLabel* l : w.findChildren<QLabel*>())
    if (l->buddy() == field) label = l;
  ASSERT_NE(label, nullptr) << fieldId;
  const QRect p = GlobalRect(label);
  EXPECT_LT(std::abs(p.center().y() - f.center().y()), 6) << fieldId;
  EXPECT_LE(p.right(), f.left()) << fieldId;
}

// A dialog as later subsystems bring them: groups of fields with units.
class LargeFormDialog : public CDialog {
 public:
  // Field and unit ids alternate from 2000 without a gap between groups: field f of group g is
  // 2000 + 2 * (g * fieldsPerGroup + f), and its unit is the next id. With 8 groups of 6, the last
  // field is 2000 + 2 * 47 = 2094 and its unit 2095. The tests compute ids this way, so the order
  // of the AddControl calls matters.
  LargeFormDialog(int groups, int fieldsPerGroup) : CDialog(990, "Large form") {
    int id = 2000;
    for (int g = 0; g < groups; ++g) {
      AddControl(9000 + g, ControlKind::Group, "Group " + std::to_string(g + 1));
      for (int f = 0; f < fieldsPerGroup; ++f) {
        AddControl(id++, ControlKind::Edit, "Parameter " + std::to_string(f + 1));
        AddControl(id++, ControlKind::Static, "msec");
      }
    }
    AddControl(IDOK, ControlKind::Button, "OK");
    AddControl(IDCANCEL, ControlKind::Button, "Cancel");
  }
};

// Rows outside any group, many of them.
class LongListDialog : public CDialog {
 public:
  // Row r has the id 3000 + r, so 300 rows end at 3299, the id the scrolling test looks up.
  explicit LongListDialog(int rows) : CDialog(991, "Long list") {
    for (int r = 0; r < rows; ++r) AddControl(3000 + r, ControlKind::Edit, "Value " + std::to_string(r + 1));
    AddControl(IDOK, ControlKind::Button, "OK");
    AddControl(IDCANCEL, ControlKind::Button, "Cancel");
  }
};

// Records of many fields, more rows than the screen holds, paged by buttons.
class TallTableDialog : public CDialog {
 public:
  // A cell's id is kCell + 100 * column + row. This keeps ids distinct as long as there are at
  // most 100 rows, and the highest one, 5000 + 800 + 59 = 5859, stays below kNext. More columns or
  // rows need these bases checked again.
  enum { kRows = 60, kColumns = 9, kTitle = 4000, kCell = 5000, kNext = 6000, kBack = 6001 };
  TallTableDialog() : CDialog(992, "Tall table") {
    // This field is left out of the table, so the scrolling test can check that it stays in view
    // together with the paging buttons.
    AddControl(3999, ControlKind::Edit, "Number of records").readOnly = true;
    Table table;
    for (int c = 0; c < kColumns; ++c) {
      AddControl(kTitle + c, ControlKind::Static, "Value " + std::to_string(c + 1) + " (m)");
      table.titles.push_back(kTitle + c);
    }
    for (int r = 0; r < kRows; ++r) {
      table.rows.emplace_back();
      for (int c = 0; c < kColumns; ++c) {
        AddControl(kCell + 100 * c + r, ControlKind::Edit).text = "123456.789";
        table.rows.back().push_back(kCell + 100 * c + r);
      }
    }
    // The table holds ids, not controls: the nine titles and 60 rows of nine cells added above. It
    // is moved from here, so it must not be used afterwards.
    AddTable(std::move(table));
    AddControl(kNext, ControlKind::Button, "Next");
    AddControl(kBack, ControlKind::Button, "Back");
    AddControl(IDOK, ControlKind::Button, "OK");
    AddControl(IDCANCEL, ControlKind::Button, "Cancel");
  }
};

// Fields prompted by texts that share the id 0; a button hides the first field.
class PromptedFieldsDialog : public CDialog {
 public:
  // Each text is added directly before its field, which is what makes it that field's prompt. As
  // both have the id 0, neither can be fetched by id, and the test finds them by their wording.
  PromptedFieldsDialog() : CDialog(993, "Prompted fields") {
    AddControl(0, ControlKind::Static, "Depth");
    AddControl(100, ControlKind::Edit);
    AddControl(0, ControlKind::Static, "Width");
    AddControl(101, ControlKind::Edit);
    AddControl(102, ControlKind::Button, "Fewer");
    AddControl(IDOK, ControlKind::Button, "OK");
    AddControl(IDCANCEL, ControlKind::Button, "Cancel");
  }
  // Hiding field 100 a second time changes nothing, which lets the test press the button twice and
  // see a refresh with the same set of shown controls. The prompt is not hidden here; that is left
  // to the form.
  bool OnCommand(int id) override {
    ShowItem(100, false);
    return id == 102;
  }
};

// Climbs the parent chain to the window, so a control nested several widgets deep is still found.
// The search starts at the parent, so a scroll area does not count as lying within itself.
bool InScrollArea(const QWidget* w) {
  for (const QWidget* a = w->parentWidget(); a; a = a->parentWidget())
    if (qobject_cast<const QScrollArea*>(a)) return true;
  return false;
}

}  // namespace

TEST(DialogLayout, TheTestScreenIsALaptopScreen) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  // On another platform the size is that of whatever monitor is attached, so the check would say
  // nothing about the layout. The skip also ends the test body here.
  if (QGuiApplication::platformName() != "offscreen") GTEST_SKIP() << "not the offscreen platform";
  EXPECT_EQ(screen->geometry().size(), QSize(1366, 768));
}

TEST(DialogLayout, AxisConfigurationFitsWithUnitsBesideTheirFields) {
  CDlgManual dlg;
  WithShownDialog(dlg, [](gui::DialogWindow& w) {
    ExpectFitsWithButtons(w);
    EXPECT_GE(w.ColumnCount(), 2);
    EXPECT_FALSE(w.Scrolls());
    using Dlg = CDlgManual;
    // Unit ids follow their fields in order: start has IDC_TIME_UNIT, end the next id and tick the
    // one after. The first pair spells out its type because the bare braces after it give the
    // compiler nothing to deduce from.
    for (auto [field, unit] : {std::pair<int, int>{Dlg::IDC_TIME_START, Dlg::IDC_TIME_UNIT},
                               {Dlg::IDC_TIME_END, Dlg::IDC_TIME_UNIT + 1},
                               {Dlg::IDC_TIME_TICK, Dlg::IDC_TIME_UNIT + 2},
                               {Dlg::IDC_DISTANCE_START, Dlg::IDC_DISTANCE_UNIT},
                               {Dlg::IDC_MARGIN_X, Dlg::IDC_MARGIN_UNIT},
                               {Dlg::IDC_MARGIN_Y, Dlg::IDC_MARGIN_UNIT + 1}})
      ExpectOneRow(w, field, unit);
    // The margin group is on the screen, beside another group.
    QWidget* margin = w.ControlWidget(Dlg::IDC_MARGIN_GROUP);
    QWidget* units = w.ControlWidget(Dlg::IDC_UNITS_GROUP);
    ASSERT_TRUE(margin && units);
    EXPECT_TRUE(margin->isVisible());
    EXPECT_TRUE(gui::DialogWindow::AvailableArea(nullptr).contains(GlobalRect(margin)));
    // Groups stacked in one column would share a left edge, so different left edges show that the
    // two stand in different columns.
    EXPECT_NE(GlobalRect(margin).left(), GlobalRect(units).left());
    // The controls between groups are outside them.
    EXPECT_EQ(qobject_cast<QGroupBox*>(w.ControlWidget(Dlg::IDC_PRE_TRIGGER_SHIFT)->parentWidget()), nullptr);
    EXPECT_EQ(qobject_cast<QGroupBox*>(w.ControlWidget(Dlg::IDC_TIME_SCALE)->parentWidget()), nullptr);
  });
}

TEST(DialogLayout, LargestDialogsOfTheProgramFit) {
  std::vector<std::unique_ptr<CDialog>> dialogs;
  dialogs.push_back(std::make_unique<CDlgManual>());
  dialogs.push_back(std::make_unique<CDlgProperty>());
  dialogs.push_back(std::make_unique<CDlgShotLocation>());
  for (auto& dlg : dialogs) {
    // The same helper checks each dialog in the list, so the caption is what tells in a failure
    // message which one did not fit.
    SCOPED_TRACE(dlg->Caption());
    WithShownDialog(*dlg, [](gui::DialogWindow& w) { ExpectFitsWithButtons(w); });
  }
}

TEST(DialogLayout, ASmallFormStaysInOneColumn) {
  // Two groups of three fields: six rows with ids 2000 to 2011, few enough that a second column
  // would be needless.
  LargeFormDialog dlg(2, 3);
  WithShownDialog(dlg, [](gui::DialogWindow& w) {
    ExpectFitsWithButtons(w);
    EXPECT_EQ(w.ColumnCount(), 1);
    ExpectOneRow(w, 2000, 2001);
  });
}

TEST(DialogLayout, TallFormsGoIntoColumns) {
  // Eight groups of six fields give 48 rows plus the group titles, too tall for one column on this
  // screen. The form must then answer with columns and not with a scroll area.
  LargeFormDialog dlg(8, 6);
  WithShownDialog(dlg, [](gui::DialogWindow& w) {
    ExpectFitsWithButtons(w);
    EXPECT_GE(w.ColumnCount(), 2);
    EXPECT_FALSE(w.Scrolls());
    ExpectOneRow(w, 2000 + 2 * 47, 2000 + 2 * 47 + 1);  // the last field
  });
}

TEST(DialogLayout, AFormTooLargeForColumnsScrollsWithItsButtonsShown) {
  LongListDialog dlg(300);
  WithShownDialog(dlg, [](gui::DialogWindow& w) {
    ExpectFitsWithButtons(w);
    EXPECT_TRUE(w.Scrolls());
    // The last field is reachable in the scroll area.
    EXPECT_NE(w.ControlWidget(3299), nullptr);
  });
}

TEST(DialogLayout, ADialogThatGrowsNearTheBottomOfTheScreenStaysOnItWithItsButtons) {
  CPhaseVelocity dlg;
  dlg.m_csVelocityUnit = "m/s";
  dlg.m_csLengthUnit = "m";
  WithShownDialog(dlg, [](gui::DialogWindow& w) {
    using Dlg = CPhaseVelocity;
    const QRect area = gui::DialogWindow::AvailableArea(nullptr);
    // The groups the dialog hides are not drawn.
    for (int group : {Dlg::IDC_NORMALIZATION_GROUP, Dlg::IDC_Y_AXIS_GROUP, Dlg::IDC_DIRECTION_GROUP,
                      Dlg::IDC_OFFSET_RANGE_GROUP, Dlg::IDC_MODE_GROUP, Dlg::IDC_METHOD_GROUP, Dlg::IDC_SPAC_GROUP})
      EXPECT_FALSE(w.ControlWidget(group)->isVisible()) << group;
    // Puts the frame's bottom edge a few pixels above the end of the available area. With the
    // area's bottom at 767 and a frame 300 high, the top goes to 463 and the last row of the frame
    // to 762. The window then has no room to grow downwards and must move up to stay on the
    // screen.
    w.move(w.pos().x(), area.bottom() - w.frameGeometry().height() - 4);
    // Lets the move take effect before the height is measured, so that the later difference comes
    // from the Advanced button alone.
    QApplication::processEvents();
    const int before = w.frameGeometry().height();
    w.Press(CPhaseVelocity::IDC_ADVANCED);
    QApplication::processEvents();
    // Proves that the dialog really grew. Otherwise the fit check below could pass simply because
    // nothing had changed.
    EXPECT_GT(w.frameGeometry().height(), before + 100);
    ExpectFitsWithButtons(w);
    for (int group : {Dlg::IDC_DIRECTION_GROUP, Dlg::IDC_OFFSET_RANGE_GROUP, Dlg::IDC_MODE_GROUP, Dlg::IDC_METHOD_GROUP})
      EXPECT_TRUE(w.ControlWidget(group)->isVisible()) << group;
    for (int group : {Dlg::IDC_NORMALIZATION_GROUP, Dlg::IDC_Y_AXIS_GROUP})
      EXPECT_FALSE(w.ControlWidget(group)->isVisible()) << group;
  });
}

// A group box the dialog hides takes away its frame and title only: the
// controls declared in it show as the dialog shows them. Set up channel
// components of one receiver group hides both group boxes but shows the X
// and Y channels of the first; Select seismograph with one recorder chosen
// hides the component group and its radios but keeps "Save all waveform
// data to an ASCII file".
TEST(DialogLayout, ControlsInAGroupTheDialogHidesStayShownWithoutItsFrame) {
  CDlgSetupComponentInWorkgroup components;
  components.m_nChannels = 3;
  components.m_iX = 0;
  components.m_iY = 1;
  WithShownDialog(components, [](gui::DialogWindow& w) {
    using D = CDlgSetupComponentInWorkgroup;
    ExpectFitsWithButtons(w);
    for (int id : {D::IDC_X, D::IDC_Y}) {
      ASSERT_NE(w.ControlWidget(id), nullptr);
      EXPECT_TRUE(w.ControlWidget(id)->isVisible()) << id;
    }
    for (int id : {D::IDC_X2, D::IDC_Y2, D::IDC_MONITOR_LEFT}) EXPECT_FALSE(w.ControlWidget(id)->isVisible()) << id;
    for (int id : {D::IDC_GROUP1, D::IDC_GROUP2}) {
      // The group box widget must still exist, since the controls declared in it depend on it
      // being there. What shows that it is hidden is its empty title, not isVisible().
      auto* box = qobject_cast<QGroupBox*>(w.ControlWidget(id));
      ASSERT_NE(box, nullptr);
      EXPECT_TRUE(box->title().isEmpty()) << id;
    }
  });
  CDlgSelectMTOska recorders;
  recorders.m_nRecorders = 3;
  // Gives the names MT1001.mtn, MT1002.mtn and MT1003.mtn, one for each recorder counted in
  // m_nRecorders.
  for (int k = 0; k < 3; ++k) recorders.m_csNames[k] = "MT" + std::to_string(1001 + k) + ".mtn";
  recorders.m_iSelect = 2;
  WithShownDialog(recorders, [](gui::DialogWindow& w) {
    using D = CDlgSelectMTOska;
    EXPECT_TRUE(w.ControlWidget(D::IDC_SAVE_TEXT)->isVisible());
    EXPECT_FALSE(w.ControlWidget(D::IDC_COMPONENT)->isVisible());
    EXPECT_TRUE(qobject_cast<QGroupBox*>(w.ControlWidget(D::IDC_COMPONENT_GROUP))->title().isEmpty());
  });
}

TEST(DialogLayout, TheFileListIsATableWithTheTitlesAboveTheirColumns) {
  CFileList group;
  group.nFiles = 12;
  for (int i = 0; i < 12; ++i) group.Record(i).id = i + 1;
  CDlgFileList dlg;
  dlg.LoadFromGroup(group, "m");
  WithShownDialog(dlg, [](gui::DialogWindow& w) {
    ExpectFitsWithButtons(w);
    EXPECT_FALSE(w.Scrolls());
    using D = CDlgFileList;
    const std::pair<int, int> columns[] = {{D::IDC_TITLE_SOURCE, D::IDC_SOURCE},
                                           {D::IDC_TITLE_FIRST_RECEIVER, D::IDC_FIRST_RECEIVER},
                                           {D::IDC_TITLE_INTERVAL, D::IDC_INTERVAL},
                                           {D::IDC_TITLE_AUXILIARY, D::IDC_AUXILIARY}};
    for (auto [title, first] : columns) {
      const QRect t = GlobalRect(w.ControlWidget(title));
      // Within a column the ids rise by one per row, so the cell of row k is the column's first id
      // plus k. The source column serves as the reference height for the other columns.
      for (int k = 0; k < D::kRows; ++k) {
        const QRect cell = GlobalRect(w.ControlWidget(first + k));
        EXPECT_EQ(cell.left(), t.left()) << title << " row " << k;
        EXPECT_GT(cell.top(), t.bottom()) << title << " row " << k;
        // One record per row.
        EXPECT_EQ(cell.center().y(), GlobalRect(w.ControlWidget(D::IDC_SOURCE + k)).center().y()) << k;
      }
    }
    // The paging buttons below the last record.
    EXPECT_GT(GlobalRect(w.ControlWidget(D::IDC_NEXT)).top(), GlobalRect(w.ControlWidget(D::IDC_SOURCE + 9)).bottom());
  });
}

TEST(DialogLayout, ATableTallerThanTheScreenScrollsAloneWithItsPagingButtonsInView) {
  TallTableDialog dlg;
  WithShownDialog(dlg, [](gui::DialogWindow& w) {
    ExpectFitsWithButtons(w);
    EXPECT_TRUE(w.Scrolls());
    EXPECT_TRUE(InScrollArea(w.ControlWidget(TallTableDialog::kCell)));
    // The casts give the list a single element type; enumerators mixed with the plain 3999 would
    // not deduce one. These three controls must lie outside the scroll area, while the first cell,
    // checked above, lies inside it.
    for (int id : {static_cast<int>(TallTableDialog::kNext), static_cast<int>(TallTableDialog::kBack), 3999}) {
      QWidget* c = w.ControlWidget(id);
      EXPECT_TRUE(c->isVisible()) << id;
      EXPECT_FALSE(InScrollArea(c)) << id;
      EXPECT_TRUE(w.geometry().contains(GlobalRect(c))) << id;
    }
  });
}

TEST(DialogLayout, TextsAndGroupsSharingTheIdZeroAreAllShown) {
  CDownholeTable table;
  CDlgParticleMotionView dlg;
  dlg.SetUp(0, &table, 1, "m");
  WithShownDialog(dlg, [](gui::DialogWindow& w) {
    ExpectFitsWithButtons(w);
    // Ids can't tell these widgets apart, so the shown titles and texts are gathered and compared
    // by wording. contains() on a string list matches whole strings, so a title that is cut short
    // or altered fails.
    QStringList groups, texts;
    for (QGroupBox* g : w.findChildren<QGroupBox*>())
      if (g->isVisible()) groups << g->title();
    for (QLabel* l : w.findChildren<QLabel*>())
      if (l->isVisible()) texts << l->text();
    EXPECT_TRUE(groups.contains("Particle motion"));
    EXPECT_TRUE(groups.contains("Time window (for all depths)"));
    EXPECT_TRUE(texts.contains("Original data"));
    EXPECT_TRUE(texts.contains("Polarized data"));
  });
}

TEST(DialogLayout, ATextBeforeAFieldIsItsPromptAndGoesWithIt) {
  PromptedFieldsDialog dlg;
  WithShownDialog(dlg, [](gui::DialogWindow& w) {
    auto label = [&](const QString& text) -> QLabel* {
      for (QLabel* l : w.findChildren<QLabel*>())
        if (l->text() == text) return l;
      return nullptr;
    };
    // Both labels are fetched before the button is pressed and read again afterwards, so the form
    // has to keep the same label widgets when it refreshes.
    QLabel* depth = label("Depth");
    QLabel* width = label("Width");
    ASSERT_TRUE(depth && width);
    EXPECT_LT(std::abs(GlobalRect(depth).center().y() - GlobalRect(w.ControlWidget(100)).center().y()), 6);
    EXPECT_LT(std::abs(GlobalRect(width).center().y() - GlobalRect(w.ControlWidget(101)).center().y()), 6);
    w.Press(102);
    w.Press(102);  // the form refreshed without a change of what shows
    QApplication::processEvents();
    // The dialog hid field 100 and not this text. That the label is gone too shows that the form
    // ties a prompt to its field, while the Width pair stays as it was.
    EXPECT_FALSE(depth->isVisible());
    EXPECT_FALSE(w.ControlWidget(100)->isVisible());
    EXPECT_TRUE(width->isVisible());
    ExpectFitsWithButtons(w);
  });
}

// The digit-entry dialogs of field work: the fields side by side in one row,
// narrow, in the order the value is written (a position's decimal point
// before its tenths and its unit after them), the prompt above the row and
// the help texts below it.
TEST(DialogLayout, DigitEntryDialogsShowTheirFieldsInOneRow) {
  using Field = CFieldEntryDialog;
  // `make` builds a fresh dialog for each run. `fields` and `help` say how many consecutive ids to
  // check from IDC_FIELD_FIRST and IDC_HELP_FIRST, and `prompt` says whether the prompt's place
  // above the row is checked.
  struct Case {
    std::function<std::unique_ptr<Field>()> make;
    int fields;
    int help;
    bool prompt;
  } cases[] = {
      {[] { return std::make_unique<CDlgSetID>(24); }, 4, 2, false},
      {[] { return std::make_unique<CDlgSetLineID>(27); }, 2, 2, false},
      {[] { return std::make_unique<CDlgSetNumberOfReceiver>(24); }, 3, 0, true},
      {[] { return std::make_unique<CDlgSetPosition>(-12.5f); }, 7, 0, true},
  };
  for (const Case& c : cases) {
    std::unique_ptr<Field> dialog = c.make();
    dialog->m_csPrompt = "Set first receiver position";
    const std::string name = dialog->Caption();
    WithShownDialog(*dialog, [&](gui::DialogWindow& w) {
      ExpectFitsWithButtons(w);
      QRect row;
      for (int k = 0; k < c.fields; ++k) {
        QWidget* field = w.ControlWidget(Field::IDC_FIELD_FIRST + k);
        ASSERT_TRUE(field && field->isVisible()) << name << " " << k;
        const QRect r = GlobalRect(field);
        EXPECT_LT(r.width(), 60) << name << " " << k;
        if (k > 0) {
          EXPECT_LT(std::abs(r.center().y() - row.center().y()), 3) << name << " " << k;
          EXPECT_GT(r.left(), row.right()) << name << " " << k;
        }
        // `row` grows to enclose the fields seen so far, so its right edge is that of the
        // rightmost one. The next field must start beyond it, which proves both the order and that
        // none overlap.
        row = k == 0 ? r : row.united(r);
      }
      // Seven fields occur in the position case alone, the one with a decimal point and a unit.
      // The point must fall between the sixth and the seventh field, indexes 5 and 6.
      if (c.fields == 7) {
        const QRect point = GlobalRect(w.ControlWidget(Field::IDC_POINT));
        const QRect unit = GlobalRect(w.ControlWidget(Field::IDC_UNIT));
        EXPECT_GT(point.left(), GlobalRect(w.ControlWidget(Field::IDC_FIELD_FIRST + 5)).right()) << name;
        EXPECT_LT(point.right(), GlobalRect(w.ControlWidget(Field::IDC_FIELD_FIRST + 6)).left()) << name;
        EXPECT_GT(unit.left(), row.right()) << name;
        EXPECT_LT(std::abs(unit.center().y() - row.center().y()), 6) << name;
        EXPECT_EQ(static_cast<QLabel*>(w.ControlWidget(Field::IDC_UNIT))->text(), "m");
      }
      if (c.prompt) { EXPECT_LT(GlobalRect(w.ControlWidget(Field::IDC_PROMPT)).bottom(), row.top()) << name; }
      for (int k = 0; k < c.help; ++k) {
        QWidget* help = w.ControlWidget(Field::IDC_HELP_FIRST + k);
        ASSERT_TRUE(help && help->isVisible()) << name << " " << k;
        EXPECT_GT(GlobalRect(help).top(), row.bottom()) << name << " " << k;
        EXPECT_TRUE(static_cast<QLabel*>(help)->text().startsWith("Use ")) << name << " " << k;
      }
    });
  }
}

// Geometry setup: each radio button that chooses a row stands at the left
// of its row, level with the row's text, value and button.
TEST(DialogLayout, GeometrySetupRadioButtonsStandBesideTheirRows) {
  CDlgEditStep dialog;
  WithShownDialog(dialog, [&](gui::DialogWindow& w) {
    ExpectFitsWithButtons(w);
    // Entry r is a control that stands on the row of radio button IDC_ROW_FIRST + r. The order
    // must follow the radio ids, and the length must match the loop below.
    const int beside[6] = {CDlgEditStep::IDC_BACK,         CDlgEditStep::IDC_SET_ID,       CDlgEditStep::IDC_SET_SOURCE,
                           CDlgEditStep::IDC_SET_INTERVAL, CDlgEditStep::IDC_SET_RECEIVER, CDlgEditStep::IDC_MOVE_FIRST};
    // Starts above the screen's first pixel row, so the first radio passes; after that each one
    // must lie lower than the one before it.
    int previousY = -1;
    for (int r = 0; r < 6; ++r) {
      const QRect radio = GlobalRect(w.ControlWidget(CDlgEditStep::IDC_ROW_FIRST + r));
      const QRect other = GlobalRect(w.ControlWidget(beside[r]));
      EXPECT_LT(std::abs(radio.center().y() - other.center().y()), 6) << r;
      EXPECT_LT(radio.right(), other.left()) << r;
      EXPECT_GT(radio.center().y(), previousY) << r;
      previousY = radio.center().y();
    }
    const QRect moved = GlobalRect(w.ControlWidget(CDlgEditStep::IDC_MOVE_FIRST + 1));
    EXPECT_LT(std::abs(moved.center().y() - GlobalRect(w.ControlWidget(CDlgEditStep::IDC_MOVE_FIRST)).center().y()), 6);
    EXPECT_EQ(static_cast<QRadioButton*>(w.ControlWidget(CDlgEditStep::IDC_MOVE_FIRST + 1))->text(), "Move with receivers");
  });
}

namespace {

// Whether a text names something: a word outside its parentheses ("(km/sec)"
// alone names nothing).
bool Names(QString text) {
  // The text is a copy, so removing the parentheses leaves the caller's string alone. "Offset (m)"
  // keeps "Offset " and names something; "(m)" becomes empty and does not.
  text.remove(QRegularExpression("\\([^)]*\\)"));
  return text.contains(QRegularExpression("[A-Za-z]"));
}

// The shown texts (labels, radios, checks) of the window whose middle is on
// the row of the widget, left of it (or right of it), nearest first.
std::vector<QString> TextsBeside(gui::DialogWindow& w, const QWidget* of, bool left) {
  const QRect f = GlobalRect(of);
  std::vector<std::pair<int, QString>> found;
  auto consider = [&](const QWidget* t, const QString& text) {
    if (!t->isVisible() || text.isEmpty()) return;
    const QRect r = GlobalRect(t);
    // A text is on the row when its rectangle spans the field's middle height. With the middle at
    // 100, a label from 90 to 110 counts and one from 102 to 120 does not.
    if (r.top() > f.center().y() || r.bottom() < f.center().y()) return;
    // The stored number is the gap in pixels. For a field starting at 200, a label ending at 190
    // gets 10 and one ending at 120 gets 80, so the sort puts the closer one first.
    if (left && r.right() <= f.left()) found.push_back({f.left() - r.right(), text});
    if (!left && r.left() >= f.right()) found.push_back({r.left() - f.right(), text});
  };
  for (const QLabel* l : w.findChildren<QLabel*>()) consider(l, l->text());
  // Push buttons are left out because their caption names an action, not the field next to them.
  for (const QAbstractButton* b : w.findChildren<QAbstractButton*>())
    if (!qobject_cast<const QPushButton*>(b)) consider(b, b->text());
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<QString> texts;
  for (const auto& f2 : found) texts.push_back(f2.second);
  return texts;
}

}  // namespace

// Every field says what it holds: a name on its row left of it (not only a
// unit in parentheses) and its unit right beside it, and no form begins
// with an empty line.
TEST(DialogLayout, EveryFieldHasItsNameAndItsUnitBesideIt) {
  struct Field {
    int id;
    const char* unit;  // nullptr: none beside it
  };
  struct Case {
    const char* dialog;
    std::function<std::unique_ptr<CDialog>()> make;
    std::vector<Field> fields;
    // Zero means that the fields show from the start; cases that leave it out get this default.
    int opener = 0;  // a button that shows the fields first
  };
  const Case cases[] = {
      {"File list > Set up (Property)",
       [] { return std::make_unique<CDlgFileListProperty>(); },
       {{CDlgFileListProperty::IDC_FIRST_SOURCE, "m"},
        {CDlgFileListProperty::IDC_SOURCE_INTERVAL, "m"},
        {CDlgFileListProperty::IDC_OFFSET, "m"},
        {CDlgFileListProperty::IDC_FIRST_RECEIVER, "m"},
        {CDlgFileListProperty::IDC_RECEIVER_INTERVAL, "m"}}},
      {"Velocity filter (F-K)",
       [] { return std::make_unique<CDlgFKFilter>(); },
       {{CDlgFKFilter::IDC_VF4, "km/sec"},
        {CDlgFKFilter::IDC_VF3, "km/sec"},
        {CDlgFKFilter::IDC_VF2, "km/sec"},
        {CDlgFKFilter::IDC_VF1, "km/sec"}}},
      {"tau-p transform",
       [] {
         auto dlg = std::make_unique<CTaup>();
         dlg->m_fMinP = 0.05f;
         dlg->m_fMaxP = 0.5f;
         dlg->m_fInterval = 0.05f;
         // Called after the three inputs are set, because the values it derives depend on them.
         dlg->UpdateDerivedValues();
         return dlg;
       },
       {{CTaup::IDC_VELOCITY_MIN_P, nullptr}, {CTaup::IDC_VELOCITY_MAX_P, nullptr}}},
      {"2D SPAC", [] { return std::make_unique<CDlgSpac2D>(); }, {{CDlgSpac2D::IDC_ANGLE, "degrees"}},
       CDlgSpac2D::IDC_ADVANCED},
      {"Geometry setup",
       [] { return std::make_unique<CDlgEditStep>(); },
       {{CDlgEditStep::IDC_ID, nullptr},
        {CDlgEditStep::IDC_SOURCE, nullptr},
        {CDlgEditStep::IDC_INTERVAL, nullptr},
        {CDlgEditStep::IDC_RECEIVER, nullptr}}},
      {"Set start time for processing",
       [] { return std::make_unique<CDlgSetupTime>(); },
       {{CDlgSetupTime::IDC_HOUR, nullptr}, {CDlgSetupTime::IDC_MINUTE, nullptr}, {CDlgSetupTime::IDC_SECOND, nullptr}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialog);
    std::unique_ptr<CDialog> dlg = c.make();
    WithShownDialog(*dlg, [&](gui::DialogWindow& w) {
      // The opener is pressed only while the first listed field is hidden. Events are then
      // processed so that the new layout is in place before positions are read.
      if (c.opener != 0 && !w.ControlWidget(c.fields.front().id)->isVisible()) {
        w.Press(c.opener);
        QApplication::processEvents();
      }
      for (const Field& f : c.fields) {
        SCOPED_TRACE(f.id);
        QWidget* field = w.ControlWidget(f.id);
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(field->isVisible());
        const std::vector<QString> names = TextsBeside(w, field, true);
        ASSERT_FALSE(names.empty()) << "no text on the field's row";
        // The nearest text has to be the name itself. A unit in parentheses between name and field
        // fails, even if a proper name stands farther left.
        EXPECT_TRUE(Names(names.front())) << names.front().toStdString();
        // A null unit skips this check, so such a field may have any text on its right or none.
        // Otherwise the nearest text there must equal the unit exactly.
        if (f.unit) {
          const std::vector<QString> units = TextsBeside(w, field, false);
          ASSERT_FALSE(units.empty()) << "no unit beside the field";
          EXPECT_EQ(units.front().toStdString(), f.unit);
        }
      }
      // The first line of the form says something: a text, or a control
      // with a text on its row.
      QWidget* top = nullptr;
      // Finds the highest visible control. Group boxes are passed over because a frame starts
      // above its contents and would hide an empty first line inside it. Null entries are skipped
      // too.
      for (QWidget* cw : w.ControlWidgets())
        if (cw && cw->isVisible() && !qobject_cast<QGroupBox*>(cw) &&
            (!top || GlobalRect(cw).top() < GlobalRect(top).top()))
          top = cw;
      ASSERT_NE(top, nullptr);
      bool says = false;
      // Searches every descendant and not just the dialog's controls, so a prompt label without a
      // control id counts as well. Unlike in TextsBeside, push buttons count here, and a text of
      // blanks alone does not.
      for (QWidget* cw : w.findChildren<QWidget*>()) {
        if (!cw->isVisible()) continue;
        const QRect r = GlobalRect(cw);
        if (r.top() > GlobalRect(top).center().y() || r.bottom() < GlobalRect(top).center().y()) continue;
        if (auto* l = qobject_cast<QLabel*>(cw); l && !l->text().trimmed().isEmpty()) says = true;
        if (auto* b = qobject_cast<QAbstractButton*>(cw); b && !b->text().trimmed().isEmpty()) says = true;
      }
      EXPECT_TRUE(says) << "the form begins with an empty line";
    });
  }
}
