// The acquisition option dialogs as the operator drives them with the keys
// (scripted), what they write into the back-end while open and when
// accepted, that Cancel leaves everything as it was, and the receiver order
// of the networked recorder's noise rows.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "acquisition/backend/measuring_conditions_dialog.h"
#include "acquisition/backend/option_dialogs.h"
#include "acquisition/commands/acquisition_command_ids.h"
#include "acquisition/networked/pellow_blocks.h"
#include "acquisition_fixture.h"

namespace option_dialogs_test {

using namespace platform;

// Puts option dialogs through scripted runs against three kinds of recorder back-end. A test
// queues a DialogResponse first and then calls the back-end's edit method, F5 or the menu command;
// the scripted UI answers the dialog from the queue, its action presses keys and looks at live
// state, and the response's button ends it. The test then compares the back-end's fields with a
// table of cases. Row dialogs of the measuring conditions run nested, so two responses are queued
// in opening order. The noise row test at the end needs no dialog and fills a block whose values
// name their own channel.
enum class Recorder { Plain, XP24, Networked };

// Hands the caller a new back-end through the base type. A value other than the two tested for
// falls through to the plain recorder.
std::unique_ptr<CAcquisition> MakeBackEnd(Recorder r) {
  if (r == Recorder::XP24) return std::make_unique<CAcquisitionXP24>();
  if (r == Recorder::Networked) return std::make_unique<CAcquisitionPellow>();
  return std::make_unique<CAcquisition>();
}

// A scripted run: presses the keys, then checks inside the open dialog, then
// ends it with `button`.
DialogResponse Keys(int templateId, std::vector<int> keys, int button = IDOK,
                    std::function<void(CDialog&)> check = nullptr) {
  DialogResponse r;
  r.templateId = templateId;
  r.button = button;
  // The keys and the check are moved into the action because it runs only when the dialog opens,
  // after this function has returned. A check that captures by reference needs its variables alive
  // until then, so callers queue the response and open the dialog within the same scope.
  r.action = [keys = std::move(keys), check = std::move(check)](CDialog& d) {
    // A key the dialog does not take is reported with its code, but the remaining keys are still
    // pressed and the check still runs.
    for (int vk : keys) EXPECT_TRUE(d.PressKey(vk)) << vk;
    if (check) check(d);
  };
  return r;
}

class OptionDialogsTest : public acqtest::AcquisitionTest {};

// ---- Gains, one channel at a time -------------------------------------------

TEST_F(OptionDialogsTest, GainKeysMoveTheMarkerAndStepTheCodeWithinTheRecordersRange) {
  // The checked channel starts at code 1, or at 0 on the networked recorder. Three steps right on
  // the plain recorder give 2, 3, 3; on the XP24 they give 2, 2, 2; two on the networked one give
  // 1, 1. With 3 channels, four steps down move the marker 1, 2, 2, 2, so the step right lands on
  // channel 2 and makes its code 2.
  struct Case {
    Recorder recorder;
    int channels;
    std::vector<int> keys;
    int channel;   // the channel whose code is checked
    int expected;  // its code, live and after OK
    const char* what;
  } cases[] = {
      {Recorder::Plain, 12, {VK_RIGHT, VK_RIGHT, VK_RIGHT}, 0, 3, "up to *1024"},
      {Recorder::XP24, 12, {VK_RIGHT, VK_RIGHT, VK_RIGHT}, 0, 2, "XP24 stops at *256"},
      {Recorder::Networked, 24, {VK_RIGHT, VK_RIGHT}, 0, 1, "networked stops at *64"},
      {Recorder::Plain, 12, {VK_DOWN, VK_LEFT, VK_LEFT}, 1, 0, "second channel down, not below 0"},
      {Recorder::Plain, 3, {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT}, 2, 2, "marker stays on the last channel"},
      {Recorder::Plain, 12, {VK_UP, VK_RIGHT}, 0, 2, "marker stays on the first channel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto a = MakeBackEnd(c.recorder);
    // Starting from 1 leaves room for a step both ways on the plain recorder, and gives the
    // unchecked channels a known code to compare with afterwards.
    std::fill(std::begin(a->gain_bf), std::end(a->gain_bf), 1);
    // The networked recorder's highest code is 1, so channel 0 has to start lower for a step up to
    // show.
    if (c.recorder == Recorder::Networked) a->gain_bf[0] = 0;
    ui().QueueDialog(Keys(CDlgGain::IDD, c.keys, IDOK, [&](CDialog&) {
      EXPECT_EQ(a->gain_bf[c.channel], c.expected) << "written while the dialog is open";
    }));
    // The result is 1 only when OK ends the dialog with a changed code; accepting without a change
    // gives 0, as the column test below expects, and so does Cancel.
    EXPECT_EQ(a->EditGains(nullptr, c.channels), 1);
    EXPECT_EQ(a->gain_bf[c.channel], c.expected);
    // Looks past the channel count as well, so a write to a neighbour or to a channel without a
    // row would be noticed.
    for (int i = 0; i < 48; ++i)
      if (i != c.channel) { EXPECT_EQ(a->gain_bf[i], c.recorder == Recorder::Networked && i == 0 ? 0 : 1) << i; }
  }
}

TEST_F(OptionDialogsTest, GainColumnsFollowTheRecorderAndRowsTheChannelCount) {
  // The two flags mirror the code limits: the XP24 stops at code 2 and has its fourth column
  // disabled, while the networked recorder stops at code 1 and has its third column hidden.
  struct Case {
    Recorder recorder;
    const char* labels[4];
    bool fourthEnabled, thirdShown;
  } cases[] = {{Recorder::Plain, {"*16", "*64", "*256", "*1024"}, true, true},
               {Recorder::XP24, {"*4", "*32", "*256", "*1024"}, false, true},
               {Recorder::Networked, {"*16", "*64", "*256", "*1024"}, true, false}};
  for (const Case& c : cases) {
    auto a = MakeBackEnd(c.recorder);
    DialogResponse r;
    r.templateId = CDlgGain::IDD;
    r.action = [&](CDialog& d) {
      // Each constant is the radio of channel 0 in its column, and adding a channel index gives
      // that channel's radio in the same column.
      const int first[4] = {CDlgGain::IDC_CODE0, CDlgGain::IDC_CODE1, CDlgGain::IDC_CODE2, CDlgGain::IDC_CODE3};
      // Reads the label from channel 5's row, which shows that rows below the first are labelled
      // for the recorder too.
      for (int k = 0; k < 4; ++k) EXPECT_EQ(d.Item(first[k] + 5).label, c.labels[k]);
      EXPECT_EQ(d.Item(CDlgGain::IDC_CODE3).enabled, c.fourthEnabled);
      EXPECT_EQ(d.Item(CDlgGain::IDC_CODE2).visible, c.thirdShown);
      // With 16 channels the last row has index 15; index 16 is the first one that must stay
      // hidden, both for the marker and for the radios.
      EXPECT_TRUE(d.Item(CDlgGain::IDC_MARKER + 15).visible);
      EXPECT_FALSE(d.Item(CDlgGain::IDC_MARKER + 16).visible);
      EXPECT_FALSE(d.Item(CDlgGain::IDC_CODE0 + 16).visible);
    };
    ui().QueueDialog(r);
    EXPECT_EQ(a->EditGains(nullptr, 16), 0);  // accepted unchanged
  }
}

// ---- All gains, holds, and Cancel -------------------------------------------------

TEST_F(OptionDialogsTest, AllGainsStepTogetherWithinTheRecordersRange) {
  // Each channel steps by itself and stops at the limit, so differences between channels can
  // vanish: two steps up turn 0, 1, 2, 3 into 2, 3, 3, 3. A start code above the recorder's range
  // is pulled down to the limit even by a step up: on the networked recorder 2 and 3 both become
  // 1.
  struct Case {
    Recorder recorder;
    std::vector<int> keys;
    std::vector<int> expected;  // channels 0-3 from 0, 1, 2, 3
  } cases[] = {{Recorder::Plain, {VK_UP, VK_UP}, {2, 3, 3, 3}},
               {Recorder::Plain, {VK_DOWN, VK_DOWN, VK_DOWN}, {0, 0, 0, 0}},
               {Recorder::Networked, {VK_UP}, {1, 1, 1, 1}},
               {Recorder::XP24, {VK_UP}, {1, 2, 2, 2}}};
  for (const Case& c : cases) {
    auto a = MakeBackEnd(c.recorder);
    // The fifth code lies just beyond the 4 channels edited. It stays 3 even for recorders whose
    // own limit is lower, because channels outside the count are neither stepped nor limited.
    const unsigned char start[5] = {0, 1, 2, 3, 3};
    std::memcpy(a->gain_bf, start, sizeof start);
    ui().QueueDialog(Keys(CDlgGain2::IDD, c.keys));
    a->EditAllGains(nullptr, 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(a->gain_bf[i], c.expected[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(a->gain_bf[4], 3) << "beyond the channel count nothing changes";
  }
  // The buttons do what the keys do.
  CAcquisition a;
  std::fill(std::begin(a.gain_bf), std::end(a.gain_bf), 1);
  DialogResponse r;
  r.templateId = CDlgGain2::IDD;
  // One press steps the codes from 1 to 2; the last of the 12 channels is checked to show that the
  // step reaches the end of the count.
  r.action = [](CDialog& d) { d.PressButton(CDlgGain2::IDC_UP_ALL); };
  ui().QueueDialog(r);
  EXPECT_EQ(a.EditAllGains(nullptr, 12), 1);
  EXPECT_EQ(a.gain_bf[11], 2);
}

TEST_F(OptionDialogsTest, HoldsSwitchTheMarkedChannel) {
  CAcquisition a;
  // Right switches the marked channel's hold on and left switches it off. The marker goes to
  // channel 2, which is switched on, then to channel 3, which is switched on and off again and so
  // ends at 0.
  ui().QueueDialog(Keys(CDlgHold::IDD, {VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RIGHT, VK_LEFT}));
  EXPECT_EQ(a.EditHolds(nullptr, 12), 1);
  EXPECT_EQ(a.hold_bf[2], 1);
  EXPECT_EQ(a.hold_bf[3], 0);
  EXPECT_EQ(a.hold_bf[0], 0);
}

// Every channel-code dialog changes the back-end while it is open; Cancel
// gives back what was there, and a click on a radio counts like a key.
TEST_F(OptionDialogsTest, CancelGivesTheCodesBack) {
  CAcquisition a;
  const unsigned char gains[4] = {0, 1, 2, 3};
  std::memcpy(a.gain_bf, gains, sizeof gains);
  // Channel 1 starts with its hold on so that the left key in the hold case has something to
  // switch off.
  a.hold_bf[1] = 1;
  // The codes pointer and the run function refer to the same back-end, so each case must leave the
  // codes as it found them for the next one to start from the same state.
  struct Case {
    int templateId;
    std::vector<int> keys;
    unsigned char* codes;
    std::function<int()> run;
  } cases[] = {
      {CDlgGain::IDD, {VK_RIGHT, VK_DOWN, VK_LEFT}, a.gain_bf, [&] { return a.EditGains(nullptr, 4); }},
      {CDlgGain2::IDD, {VK_UP}, a.gain_bf, [&] { return a.EditAllGains(nullptr, 4); }},
      {CDlgHold::IDD, {VK_RIGHT, VK_DOWN, VK_LEFT}, a.hold_bf, [&] { return a.EditHolds(nullptr, 4); }},
  };
  for (const Case& c : cases) {
    // The copy covers 50 codes although only 4 channels are edited, so that changes outside the
    // edited channels count as well.
    std::vector<unsigned char> before(c.codes, c.codes + 50);
    bool changedWhileOpen = false;
    ui().QueueDialog(Keys(c.templateId, c.keys, IDCANCEL, [&](CDialog&) {
      // Compares while the dialog is still open. Without this a dialog that wrote nothing until OK
      // would pass the Cancel check too.
      changedWhileOpen = !std::equal(before.begin(), before.end(), c.codes);
    }));
    EXPECT_EQ(c.run(), 0);
    EXPECT_TRUE(changedWhileOpen) << c.templateId;
    EXPECT_EQ(std::vector<unsigned char>(c.codes, c.codes + 50), before) << c.templateId;
  }
  // A click on a code radio is written at once as well.
  DialogResponse r;
  r.templateId = CDlgGain::IDD;
  // The fourth column plus 1 is the radio for code 3 on channel 1. The entry is applied before the
  // action runs, which is why the action can already expect the new code. The cancelled runs above
  // left that channel at 1, so the edit counts as a change.
  r.values[CDlgGain::IDC_CODE3 + 1] = 1;
  r.action = [&](CDialog&) { EXPECT_EQ(a.gain_bf[1], 3); };
  ui().QueueDialog(r);
  EXPECT_EQ(a.EditGains(nullptr, 4), 1);
  EXPECT_EQ(a.gain_bf[1], 3);
}

// ---- Spread and automatic shift stack, from the measuring conditions ----------------

// The back-ends that record a given channel count: the plain recorder for
// its own counts, the networked recorder with as many receivers for the
// others.
struct Recorders {
  // Both back-ends live as long as this struct and are reused between calls, so settings that a
  // case leaves behind are the starting point of the next case with the same recorder.
  std::unique_ptr<CAcquisition> plain = MakeBackEnd(Recorder::Plain);
  std::unique_ptr<CAcquisitionPellow> networked = std::make_unique<CAcquisitionPellow>();
  CAcquisition& Recording(int channels) {
    const int code = CAcquisition::ChannelCodeFor(channels);
    // The code is looked up again in the table because the lookup by count need not give an exact
    // match. Only a count that comes back unchanged, and is within the library's limit, is left to
    // the plain recorder.
    if (kChannelCountOfCode[code] == channels && channels <= kLibraryChannels) {
      plain->setPRM.disp_ch = static_cast<std::uint8_t>(code);
      return *plain;
    }
    // Here the count is carried by the number of receivers, and the channel code 7 means that the
    // recorder's channels are all recorded. The order of these two assignments does not matter,
    // but both are needed.
    networked->nPellowChanneles = channels;
    networked->setPRM.disp_ch = 7;
    return *networked;
  }
};

// The measuring conditions (F2's dialog, with the back-end's own row
// dialogs): a click on the row's button, `row` answering the dialog it opens,
// `check` on what the back-end holds while the measuring conditions are
// still open, then `outerButton`. The result of the measuring conditions.
int FromMeasuringConditions(ScriptedUi& ui, CAcquisition& backEnd, int button, DialogResponse row,
                            std::function<void()> check, int outerButton = IDCANCEL) {
  DialogResponse outer;
  outer.templateId = CDlgDataAcquisition::IDD;
  outer.button = outerButton;
  outer.action = [button, check = std::move(check)](CDialog& d) {
    // The press opens the row dialog and returns after it has been answered. The check therefore
    // sees what the row dialog handed over, before the measuring conditions' own button decides
    // whether it stays.
    d.PressButton(button);
    if (check) check();
  };
  // Responses are queued in the order the dialogs open: the measuring conditions first, then the
  // row dialog opened from inside their action.
  ui.QueueDialog(outer);
  ui.QueueDialog(std::move(row));
  // Cleared so that callers can compare the list with exactly the two dialogs of this run.
  ui.shownDialogs.clear();
  // The 48 is the same for each case; the row and channel limits the cases expect follow the count
  // set up on the back-end.
  return backEnd.EditSettings(nullptr, 48);
}

TEST_F(OptionDialogsTest, SpreadRowsTabAndDirections) {
  // Columns are channels, section rows and module rows. There is one section row for each 12
  // channels begun, and one module row for each 24 begun, but no module row up to 12 channels: 25
  // channels give 3 and 2.
  const int rows[][3] = {{8, 1, 0}, {12, 1, 0}, {13, 2, 1}, {24, 2, 1}, {25, 3, 2}, {48, 4, 2}};
  for (const auto& r : rows) {
    EXPECT_EQ(CDlgSpread::SectionRows(r[0]), r[1]) << r[0];
    EXPECT_EQ(CDlgSpread::ModuleRows(r[0]), r[2]) << r[0];
  }
  // The expected values include the starting state: cable 0, the second and fourth sections
  // reversed, no module reversed. Cable 1 means the modules are in use. With 48 channels, four
  // steps down leave the marker on the fourth section, where left turns its 1 into 0; with 12
  // channels a step down does not move it, so right reverses the first section.
  struct Case {
    int channels;
    std::vector<int> keys;
    int cable;
    int sections[4];
    int modules[2];
    const char* what;
  } cases[] = {
      {23, {VK_TAB}, 0, {0, 1, 0, 1}, {0, 0}, "Tab does nothing with 23 channels"},
      {24, {VK_TAB}, 1, {0, 1, 0, 1}, {0, 0}, "Tab switches with 24"},
      {24, {VK_TAB, VK_RIGHT}, 1, {0, 1, 0, 1}, {1, 0}, "first module reversed"},
      {48, {VK_TAB, VK_DOWN, VK_DOWN, VK_RIGHT}, 1, {0, 1, 0, 1}, {0, 1}, "second module, marker kept in range"},
      {48, {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_LEFT}, 0, {0, 1, 0, 0}, {0, 0}, "fourth section normal"},
      {12, {VK_DOWN, VK_RIGHT}, 0, {1, 1, 0, 1}, {0, 0}, "one row with 12 channels"},
      {36, {VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT}, 0, {0, 1, 1, 1}, {0, 0}, "third row is the last with 36"},
  };
  Recorders recorders;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CAcquisition& a = recorders.Recording(c.channels);
    const auto check = [&] {
      EXPECT_EQ(a.iCableChannel, c.cable);
      const int sections[4] = {a.iDirectionFirst, a.iDirectionSecond, a.iDirectionThird, a.iDirectionFourth};
      for (int k = 0; k < 4; ++k) EXPECT_EQ(sections[k], c.sections[k]) << k;
      EXPECT_EQ(a.iDirectionFirst24, c.modules[0]);
      EXPECT_EQ(a.iDirectionSecond24, c.modules[1]);
    };
    // Ends with the measuring conditions' Cancel, which puts the directions back. The next case on
    // the same back-end depends on that.
    FromMeasuringConditions(ui(), a, CDlgDataAcquisition::IDC_SPREAD, Keys(CDlgSpread::IDD, c.keys), check);
    EXPECT_EQ(ui().shownDialogs, (std::vector<int>{CDlgDataAcquisition::IDD, CDlgSpread::IDD}));
  }
  // Rows beyond the channel count are hidden. What the spread's OK took
  // over stays with the measuring conditions' OK and goes back with their
  // Cancel; the spread's Cancel takes nothing over.
  struct End {
    // The pair accepted twice comes last because its values stay in the shared back-end, while the
    // other two expect the starting zeros.
    int spreadButton, outerButton;
    int cable, module;
  } ends[] = {{IDOK, IDCANCEL, 0, 0}, {IDCANCEL, IDOK, 0, 0}, {IDOK, IDOK, 1, 1}};
  for (const End& e : ends) {
    CAcquisition& a = recorders.Recording(24);
    // The check runs after the keys, so Tab has already switched to the modules: their rows are
    // enabled and the section rows are not. With 24 channels there are two section rows and one
    // module row; the identifiers advance by 2 for each row.
    DialogResponse r = Keys(CDlgSpread::IDD, {VK_TAB, VK_RIGHT}, e.spreadButton, [](CDialog& d) {
      EXPECT_TRUE(d.Item(CDlgSpread::IDC_SECTION_FIRST + 2).visible);
      EXPECT_FALSE(d.Item(CDlgSpread::IDC_SECTION_FIRST + 4).visible);
      EXPECT_TRUE(d.Item(CDlgSpread::IDC_MODULE_FIRST).visible);
      EXPECT_FALSE(d.Item(CDlgSpread::IDC_MODULE_FIRST + 2).visible);
      EXPECT_FALSE(d.Item(CDlgSpread::IDC_SECTION_FIRST).enabled);
      EXPECT_TRUE(d.Item(CDlgSpread::IDC_MODULE_FIRST).enabled);
    });
    // The result follows the outer button alone. It is 1 even when the spread was cancelled and
    // nothing changed, unlike the result of the gain dialog.
    EXPECT_EQ(FromMeasuringConditions(ui(), a, CDlgDataAcquisition::IDC_SPREAD, r, nullptr, e.outerButton),
              e.outerButton == IDOK ? 1 : 0);
    EXPECT_EQ(ui().shownDialogs, (std::vector<int>{CDlgDataAcquisition::IDD, CDlgSpread::IDD}));
    EXPECT_EQ(a.iCableChannel, e.cable);
    EXPECT_EQ(a.iDirectionFirst24, e.module);
  }
}

TEST_F(OptionDialogsTest, AutomaticShiftSwitchAndReferenceChannel) {
  // The reference runs from 0 to the channel count: with 12 channels, three steps right from 11
  // give 12, 12, 12, and two steps left from 1 give 0, 0. What is stored is also held to 24, so a
  // step right from 24 with 48 channels still stores 24.
  struct Case {
    int channels, reference;
    std::vector<int> keys;
    int button;
    int shift, storedReference;
  } cases[] = {
      {24, 11, {VK_LEFT}, IDOK, 0, 11},
      {24, 11, {VK_DOWN, VK_RIGHT, VK_RIGHT, VK_RIGHT}, IDOK, 1, 14},
      {12, 11, {VK_DOWN, VK_RIGHT, VK_RIGHT, VK_RIGHT}, IDOK, 1, 12},  // not beyond the channel count
      {24, 1, {VK_DOWN, VK_LEFT, VK_LEFT}, IDOK, 1, 0},
      {48, 24, {VK_DOWN, VK_RIGHT}, IDOK, 1, 24},  // stored within 0-24
      {24, 11, {VK_LEFT, VK_DOWN, VK_RIGHT}, IDCANCEL, 1, 11},
  };
  Recorders recorders;
  for (const Case& c : cases) {
    CAcquisition& a = recorders.Recording(c.channels);
    // Set anew for each case, so that the left key has a switch to turn off and the checks after
    // Cancel have known values to find.
    a.bAutomaticShift = 1;
    a.iReferenceChannel = c.reference;
    const auto check = [&] {
      EXPECT_EQ(a.bAutomaticShift, c.shift);
      EXPECT_EQ(a.iReferenceChannel, c.storedReference);
    };
    FromMeasuringConditions(ui(), a, CDlgDataAcquisition::IDC_AUTOMATIC_SHIFT,
                            Keys(CDlgAutomaticShiftStack::IDD, c.keys, c.button), check);
    EXPECT_EQ(ui().shownDialogs, (std::vector<int>{CDlgDataAcquisition::IDD, CDlgAutomaticShiftStack::IDD}));
    EXPECT_EQ(a.bAutomaticShift, 1) << "the measuring conditions' Cancel gives it back";
    EXPECT_EQ(a.iReferenceChannel, c.reference);
  }
  // The measuring conditions' OK keeps it.
  CAcquisition& a = recorders.Recording(24);
  a.iReferenceChannel = 11;
  EXPECT_EQ(FromMeasuringConditions(ui(), a, CDlgDataAcquisition::IDC_AUTOMATIC_SHIFT,
                                    Keys(CDlgAutomaticShiftStack::IDD, {VK_DOWN, VK_RIGHT}), nullptr, IDOK),
            1);
  EXPECT_EQ(a.bAutomaticShift, 1);
  EXPECT_EQ(a.iReferenceChannel, 12);
}

// ---- The networked recorder's signal trigger ----------------------------------------

TEST_F(OptionDialogsTest, NetworkedSignalTriggerSetupStepsAndStores) {
  // The level's step depends on its size and direction: 0.05 moves by 0.01, while 10 goes up by 5
  // but down by 1. From 0.011 a step down gives 0, with no remainder of 0.001 left. The
  // pre-trigger moves by 50 and is held to 0 to 2000: 1980 becomes 2000, and 120 goes 70, 20, 0.
  // Down and up choose which of the two values the side keys change.
  struct Case {
    float level;
    int preTrigger;
    std::vector<int> keys;
    float expectedLevel;
    int expectedPreTrigger;
  } cases[] = {
      {0.05f, 450, {VK_RIGHT}, 0.06f, 450},
      {0.05f, 450, {VK_LEFT}, 0.04f, 450},
      {10.0f, 450, {VK_RIGHT}, 15.0f, 450},
      {10.0f, 450, {VK_LEFT}, 9.0f, 450},
      {0.011f, 450, {VK_LEFT}, 0.0f, 450},
      {10.0f, 450, {VK_DOWN, VK_RIGHT}, 10.0f, 500},
      {10.0f, 1980, {VK_DOWN, VK_RIGHT}, 10.0f, 2000},
      {10.0f, 120, {VK_DOWN, VK_LEFT, VK_LEFT, VK_LEFT}, 10.0f, 0},
      {10.0f, 450, {VK_DOWN, VK_UP, VK_RIGHT}, 15.0f, 450},
  };
  for (const Case& c : cases) {
    // The dialog is run by itself with its fields filled in beforehand, so these cases test the
    // stepping without a back-end.
    CDlgSignalTriggerLevelPellow d;
    d.m_fLevel = c.level;
    d.m_nPreTrigger = c.preTrigger;
    ui().QueueDialog(Keys(CDlgSignalTriggerLevelPellow::IDD, c.keys));
    ASSERT_EQ(d.DoModal(), IDOK);
    // The tolerance allows for rounding in the float steps, yet is far smaller than the finest
    // step of 0.01.
    EXPECT_NEAR(d.m_fLevel, c.expectedLevel, 1e-5f) << c.level;
    EXPECT_EQ(d.m_nPreTrigger, c.expectedPreTrigger) << c.preTrigger;
  }
  // The back-end's operation takes the three back and stores them.
  {
    CAcquisitionPellow a;
    a.SignalTriggerLevel = 10.0f;
    a.n_pre_trigger = 450;
    a.nDrawChannels = 24;
    std::fill(std::begin(a.bSignalTriggerActive), std::end(a.bSignalTriggerActive), 1);
    DialogResponse r = Keys(CDlgSignalTriggerLevelPellow::IDD, {VK_LEFT, VK_DOWN, VK_RIGHT});
    // Clears the box of trace 2 only; trace 3 is checked afterwards to show that its neighbour
    // keeps its mark.
    r.values[CDlgSignalTriggerLevelPellow::IDC_TRACE_FIRST + 2] = 0;
    ui().QueueDialog(r);
    ASSERT_EQ(a.EditTriggerLevel(), 1);
    EXPECT_FLOAT_EQ(a.SignalTriggerLevel, 9.0f);
    EXPECT_EQ(a.n_pre_trigger, 500);
    EXPECT_EQ(a.bSignalTriggerActive[2], 0);
    EXPECT_EQ(a.bSignalTriggerActive[3], 1);
    CSettingsSection s;
    // Neither start value can be a result of this run, so a key missing from the settings would
    // show up in the comparison.
    float storedLevel = -1.0f;
    int active = -1;
    s.GetFloat("SignalTriggerLevel", storedLevel);
    s.GetInt("bSignalTriggerActive-2", active);
    EXPECT_FLOAT_EQ(storedLevel, 9.0f);
    EXPECT_EQ(active, 0);
  }
  // The pre-trigger is there at the next start, however it was stored.
  EXPECT_EQ(CAcquisitionPellow().n_pre_trigger, 500);
  {
    CAcquisitionPellow a;
    a.n_pre_trigger = 1300;
    // The second way of storing: the value is set directly and saved with the other settings,
    // without the dialog.
    a.SaveSettings();
  }
  EXPECT_EQ(CAcquisitionPellow().n_pre_trigger, 1300);
  // The boxes follow the drawn channels; Cancel takes nothing over.
  CAcquisitionPellow a;
  a.nDrawChannels = 12;
  a.SignalTriggerLevel = 10.0f;
  a.n_pre_trigger = 450;
  std::fill(std::begin(a.bSignalTriggerActive), std::end(a.bSignalTriggerActive), 1);
  DialogResponse r = Keys(CDlgSignalTriggerLevelPellow::IDD, {VK_RIGHT, VK_DOWN, VK_RIGHT}, IDCANCEL, [](CDialog& d) {
    EXPECT_TRUE(d.Item(CDlgSignalTriggerLevelPellow::IDC_TRACE_FIRST + 11).visible);
    EXPECT_FALSE(d.Item(CDlgSignalTriggerLevelPellow::IDC_TRACE_FIRST + 12).visible);
  });
  // A cleared box is part of the cancelled run as well, so the marks are shown to be discarded
  // together with the level and the pre-trigger.
  r.values[CDlgSignalTriggerLevelPellow::IDC_TRACE_FIRST] = 0;
  ui().QueueDialog(r);
  EXPECT_EQ(a.EditTriggerLevel(), 0);
  EXPECT_FLOAT_EQ(a.SignalTriggerLevel, 10.0f);
  EXPECT_EQ(a.n_pre_trigger, 450);
  EXPECT_EQ(a.bSignalTriggerActive[0], 1);
}

// ---- Display (F5) ---------------------------------------------------------------------

TEST_F(OptionDialogsTest, DisplayDialogOnTheNormalisationAndShading) {
  StartAcquisition();
  // The waveform choices run wiggle, plus, minus, stored as 0, 1 and -1, and the keys stop at the
  // end: three steps right from wiggle give 1, -1, -1, and a step left from minus gives 1. The
  // first key row is the normalisation, and down leads to the waveform.
  struct Case {
    int normalize, plotMode;
    std::vector<int> keys;
    int button;
    int shownWaveformId;
    int expectedNormalize, expectedPlotMode;
  } cases[] = {
      {0, -1, {}, IDOK, CDlgDisplay::IDC_MINUS, 0, -1},  // negative shading shown as "Minus"
      {0, -1, {VK_DOWN, VK_LEFT}, IDOK, CDlgDisplay::IDC_MINUS, 0, 1},
      {0, 0, {VK_DOWN, VK_RIGHT, VK_RIGHT, VK_RIGHT}, IDOK, CDlgDisplay::IDC_WIGGLE, 0, -1},
      {0, 1, {VK_RIGHT}, IDOK, CDlgDisplay::IDC_PLUS, 1, 1},
      {1, 0, {VK_LEFT, VK_DOWN, VK_RIGHT}, IDCANCEL, CDlgDisplay::IDC_WIGGLE, 1, 0},
  };
  for (const Case& c : cases) {
    parameter.i_data_domain = kDomainTime;
    parameter.i_normalize = c.normalize;
    parameter.i_plot_mode = c.plotMode;
    // Display set 0 is brought into step with the live values before the dialog opens, because
    // both are compared with the same expected plot mode afterwards.
    parameter.StoreDisplaySet(0);
    const int shownId = c.shownWaveformId;
    DialogResponse r;
    r.templateId = CDlgDisplay::IDD;
    r.button = c.button;
    r.action = [&, shownId](CDialog& d) {
      // Read before a key is pressed, so it checks how the stored plot mode is first shown.
      EXPECT_EQ(d.IsDlgButtonChecked(shownId), 1);
      for (int vk : c.keys) d.PressKey(vk);
    };
    ui().QueueDialog(r);
    Key(VK_F5);
    EXPECT_EQ(parameter.i_normalize, c.expectedNormalize);
    EXPECT_EQ(parameter.i_plot_mode, c.expectedPlotMode);
    EXPECT_EQ(parameter.display_set[0].i_plot_mode, c.expectedPlotMode);
  }
  // The menu command runs the same dialog; not while monitoring.
  ui().QueueDialog(Keys(CDlgDisplay::IDD, {VK_DOWN, VK_RIGHT}));
  parameter.i_plot_mode = 0;
  parameter.StoreDisplaySet(0);
  view->m_commands.Execute(ID_ACQUISITION_DISPLAY);
  EXPECT_EQ(parameter.i_plot_mode, 1);
  a().bMonitoring = 1;
  // No response is queued for this key press; an unchanged count of shown dialogs is the proof
  // that F5 opened nothing while monitoring.
  const std::size_t shown = ui().shownDialogs.size();
  Key(VK_F5);
  EXPECT_EQ(ui().shownDialogs.size(), shown);
  a().bMonitoring = 0;
}

// ---- Receiver order of the noise rows -------------------------------------------------

TEST(NoiseRowOrder, SectionsAndModulesReversedByTheirFlags) {
  // Cable 0 uses the section flags, each reversing 12 rows, and ignores the module flags; cable 1
  // uses the module flags, each reversing 24 rows, and ignores the section flags. A reversed group
  // mirrors within its own ends: row 17 of the second section shows 12 + 23 - 17 = 18, and row 30
  // of the second module shows 24 + 47 - 30 = 41.
  struct Case {
    int cable;
    int sections[4];
    int modules[2];
    std::vector<std::pair<int, int>> rowFromChannel;  // {row, channel it shows}
  } cases[] = {
      {0, {0, 0, 0, 0}, {1, 1}, {{0, 0}, {11, 11}, {23, 23}, {47, 47}}},
      {0, {0, 1, 0, 1}, {0, 0}, {{0, 0}, {12, 23}, {17, 18}, {23, 12}, {24, 24}, {36, 47}, {47, 36}}},
      {0, {1, 0, 1, 0}, {0, 0}, {{0, 11}, {11, 0}, {12, 12}, {24, 35}, {36, 36}}},
      {1, {1, 1, 1, 1}, {1, 0}, {{0, 23}, {11, 12}, {23, 0}, {24, 24}, {47, 47}}},
      {1, {0, 0, 0, 0}, {0, 1}, {{0, 0}, {23, 23}, {24, 47}, {47, 24}, {30, 41}}},
  };
  for (const Case& c : cases) {
    CAcquisitionPellow a;
    a.nPellowChanneles = 48;
    a.setPRM.disp_ch = 7;  // every channel of the recorder recorded
    a.iCableChannel = c.cable;
    a.iDirectionFirst = c.sections[0];
    a.iDirectionSecond = c.sections[1];
    a.iDirectionThird = c.sections[2];
    a.iDirectionFourth = c.sections[3];
    a.iDirectionFirst24 = c.modules[0];
    a.iDirectionSecond24 = c.modules[1];
    auto noise = std::make_unique<pellow::NoiseCopy>();
    noise->channels = noise->rows = 48;
    noise->samples = 40;
    // Each value holds its channel in the thousands and its sample in the rest, so a row tells
    // which channel it came from. The largest, 47039, is exact in a float, which allows comparison
    // without a tolerance.
    for (int i = 0; i < 48; ++i)
      for (int k = 0; k < 40; ++k) noise->data[i][k] = static_cast<float>(1000 * i + k);
    a.ArrangeNoiseRows(*noise);
    for (const auto& [row, channel] : c.rowFromChannel) {
      EXPECT_EQ(noise->data[row][0], 1000.0f * channel) << "cable " << c.cable << " row " << row;
      // The last sample is checked along with the first to show that rows move whole and that
      // their samples keep their order in time.
      EXPECT_EQ(noise->data[row][39], 1000.0f * channel + 39) << "cable " << c.cable << " row " << row;
    }
  }
}

}  // namespace option_dialogs_test
