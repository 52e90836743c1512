// The keyboard dialogs of field work act on the row or the field the user
// chose, with the mouse or with Tab as much as with their own arrow keys,
// and Cancel gives back what their rows changed at once.
#include <functional>
#include <string>
#include <vector>

#include "acquisition/backend/measuring_conditions_dialog.h"
#include "acquisition/procedures/disk_dialog.h"
#include "acquisition/procedures/step_dialogs.h"
#include "field_procedures_fixture.h"

namespace acqtest {

namespace dialog_focus_test {

// What a click on a control does in the window: a radio becomes the one
// checked of its group and tells the dialog; the control takes the focus.
void Click(CDialog& d, int id) {
  Control* c = d.FindControl(id);
  ASSERT_NE(c, nullptr) << id;
  if (c->kind == ControlKind::Radio) {
    const int group = c->group != 0 ? c->group : c->id;
    for (Control& o : d.Controls())
      if (o.kind == ControlKind::Radio && (o.group != 0 ? o.group : o.id) == group) o.value = 0;
    c->value = 1;
  }
  d.SetFocusItem(id);
  if (c->kind == ControlKind::Radio) d.OnControlChanged(id);
}

// Tab to a control: it takes the focus.
void Tab(CDialog& d, int id) { d.SetFocusItem(id); }

DialogResponse Respond(int templateId, std::function<void(CDialog&)> action, int button = IDOK) {
  DialogResponse r;
  r.templateId = templateId;
  r.action = std::move(action);
  r.button = button;
  return r;
}

}  // namespace dialog_focus_test

using namespace dialog_focus_test;

// Geometry set-up (Shift+F2): the row chosen with the mouse is the one
// Enter runs (the next Enter is OK); the back action taken with Enter on
// the row open at the start is given back by Cancel.
TEST_F(FieldProcedures, GeometrySetupRunsTheChosenRowAndCancelGivesBackTheBackAction) {
  using namespace field_procedures_test;
  StartLine(1);
  g_FileList.nFiles = 3;
  a().NextID = 5;
  a().fSourcePosition = 10.0f;
  g_SurfaceWaveParams.SourceInterval = 2.0f;
  ui().QueueDialog(Respond(CDlgEditStep::IDD, [](CDialog& d) {
    Click(d, CDlgEditStep::IDC_ROW_FIRST + 2);  // "Source"
    d.PressKey(VK_RETURN);                       // its position dialog
    d.PressKey(VK_RETURN);                       // OK
  }));
  ui().QueueDialog(Fields(CDlgSetPosition::IDD, {"+", "0", "0", "0", "2", "0", "0"}));
  Key(VK_SHIFT);
  Key(VK_F2);
  ASSERT_TRUE(ui().dialogErrors.empty()) << ui().dialogErrors.front();
  EXPECT_FLOAT_EQ(a().fSourcePosition, 20.0f);
  EXPECT_EQ(g_FileList.nFiles, 3);
  EXPECT_EQ(a().NextID, 5);

  // Tab to the ID row's button: Enter runs it.
  ui().QueueDialog(Respond(CDlgEditStep::IDD, [](CDialog& d) {
    Tab(d, CDlgEditStep::IDC_SET_ID);
    d.PressKey(VK_RETURN);
    d.PressKey(VK_RETURN);
  }));
  ui().QueueDialog(Fields(CDlgSetID::IDD, {"0", "0", "0", "9"}));
  Key(VK_SHIFT);
  Key(VK_F2);
  ASSERT_TRUE(ui().dialogErrors.empty()) << ui().dialogErrors.front();
  EXPECT_EQ(a().NextID, 9);

  // The back action, then Cancel: the file group's last file comes back,
  // and the ID and the source are as they were.
  ui().QueueDialog(Respond(
      CDlgEditStep::IDD, [](CDialog& d) { d.PressKey(VK_RETURN); }, IDCANCEL));
  Key(VK_SHIFT);
  Key(VK_F2);
  EXPECT_EQ(g_FileList.nFiles, 3);
  EXPECT_EQ(a().NextID, 9);
  EXPECT_FLOAT_EQ(a().fSourcePosition, 20.0f);
}

// Disk (F4): the row chosen with the mouse is the one Enter runs; Cancel
// gives back the record ID its row set.
TEST_F(FieldProcedures, DiskRunsTheChosenRowAndCancelGivesBackTheId) {
  using namespace field_procedures_test;
  StartLine(1);
  a().NextID = 5;
  ui().QueueDialog(Respond(
      CDlgDisk::IDD,
      [](CDialog& d) {
        Click(d, CDlgDisk::IDC_ROW_FIRST + CDlgDisk::kSetID);
        d.PressKey(VK_RETURN);
      },
      IDCANCEL));
  ui().QueueDialog(Fields(CDlgSetID::IDD, {"0", "0", "4", "2"}));
  Key(VK_F4);
  ASSERT_TRUE(ui().dialogErrors.empty()) << ui().dialogErrors.front();
  EXPECT_TRUE(ui().messages.empty()) << ui().LastMessage();  // no copying of today's records asked for
  EXPECT_EQ(ui().shownDialogs.back(), CDlgSetID::IDD);
  EXPECT_EQ(a().NextID, 5);
}

// The digit dialogs: Up and Down change the field that has the focus,
// wherever the user put it, through the program's own entries.
TEST_F(FieldProcedures, DigitKeysChangeTheFocusedField) {
  StartLine(1);
  struct Case {
    const char* name;
    int templateId;
    int field;
    bool click;
    int key;
    std::function<double()> run;
    double expected;
  } cases[] = {
      {"receivers, units clicked", CDlgSetNumberOfReceiver::IDD, 2, true, VK_UP, [] { return SetNumberOfReceivers(24); }, 25},
      {"shots, tens tabbed", CDlgSetNumberOfReceiver::IDD, 1, false, VK_DOWN, [] { return SetNumberOfShots(24); }, 14},
      {"first receiver, hundreds clicked", CDlgSetPosition::IDD, 3, true, VK_UP,
       [this] {
         SetFirstReceiverPosition();
         return a().fFirstReceiver;
       },
       100.0},
      {"record ID, thousands tabbed", CDlgSetID::IDD, 0, false, VK_UP,
       [] {
         CDlgSetID d(24);
         return d.DoModal() == IDOK ? d.Value() : -1;
       },
       1024},
      {"line ID, first letter clicked", CDlgSetLineID::IDD, 0, true, VK_UP,
       [] {
         CDlgSetLineID d(27);
         return d.DoModal() == IDOK ? d.Value() : -1;
       },
       53},
  };
  for (const Case& c : cases) {
    ui().QueueDialog(Respond(c.templateId, [&c](CDialog& d) {
      const int id = CFieldEntryDialog::IDC_FIELD_FIRST + c.field;
      if (c.click) Click(d, id);
      else Tab(d, id);
      d.PressKey(c.key);
    }));
    EXPECT_DOUBLE_EQ(c.run(), c.expected) << c.name;
  }
}

// The option dialogs of the measuring conditions (F2) and the display
// (F5): the keys change the row whose control the user clicked or tabbed
// to, not the row their own marker was on.
TEST_F(FieldProcedures, OptionDialogKeysChangeTheRowTheUserChose) {
  StartLine(1);
  struct Case {
    const char* name;
    int button;  // the measuring conditions' row button (0: the dialog itself)
    int templateId;
    std::function<void(CDialog&)> choose;
    std::function<bool()> done;
  } cases[] = {
      {"channels clicked, then Right", 0, 0,
       [](CDialog& d) {
         Click(d, CDlgDataAcquisition::IDC_CHANNELS_FIRST + 5);  // 16
         d.PressKey(VK_RIGHT);
       },
       [this] { return a().setPRM.disp_ch == 6; }},
      {"a gain clicked in the sixth row, then Right", CDlgDataAcquisition::IDC_GAIN1, CDlgGain::IDD,
       [](CDialog& d) {
         Click(d, CDlgGain::IDC_CODE2 + 5);
         d.PressKey(VK_RIGHT);
       },
       [this] { return a().gain_bf[5] == 3 && a().gain_bf[0] == 1; }},
      {"the fourth hold tabbed, then Right", CDlgDataAcquisition::IDC_HOLD, CDlgHold::IDD,
       [](CDialog& d) {
         Tab(d, CDlgHold::IDC_MARKER + 3);
         d.PressKey(VK_RIGHT);
       },
       [this] { return a().hold_bf[3] == 1 && a().hold_bf[0] == 0; }},
      {"the second cable tabbed, then Left", CDlgDataAcquisition::IDC_SPREAD, CDlgSpread::IDD,
       [](CDialog& d) {
         Tab(d, CDlgSpread::IDC_SECTION_FIRST + 3);
         d.PressKey(VK_LEFT);
       },
       [this] { return a().iDirectionSecond == 0 && a().iDirectionFirst == 0; }},
      {"the reference channel tabbed, then Right", CDlgDataAcquisition::IDC_AUTOMATIC_SHIFT,
       CDlgAutomaticShiftStack::IDD,
       [](CDialog& d) {
         Tab(d, CDlgAutomaticShiftStack::IDC_CHANNEL);
         d.PressKey(VK_RIGHT);
       },
       [this] { return a().iReferenceChannel == 12 && a().bAutomaticShift == 1; }},
  };
  for (const Case& c : cases) {
    // 16 channels for the channels' row; 24 for the others: every row of
    // the option dialogs has its controls.
    a().setPRM.disp_ch = c.button == 0 ? 5 : 6;
    ui().QueueDialog(Respond(CDlgDataAcquisition::IDD, [&c](CDialog& d) {
      if (c.button == 0) c.choose(d);
      else d.PressButton(c.button);
    }));
    if (c.button != 0) ui().QueueDialog(Respond(c.templateId, c.choose));
    Key(VK_F2);
    ASSERT_TRUE(ui().dialogErrors.empty()) << c.name << ": " << ui().dialogErrors.front();
    EXPECT_TRUE(c.done()) << c.name;
  }
  // F5 Display: "Plus" clicked, then Right: "Minus".
  ui().QueueDialog(Respond(CDlgDisplay::IDD, [](CDialog& d) {
    Click(d, CDlgDisplay::IDC_PLUS);
    d.PressKey(VK_RIGHT);
  }));
  const int normalize = parameter.i_normalize;
  Key(VK_F5);
  EXPECT_EQ(parameter.i_plot_mode, -1);
  EXPECT_EQ(parameter.i_normalize, normalize);
}

}  // namespace acqtest
