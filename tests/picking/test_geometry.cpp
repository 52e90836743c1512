// Geometry dialogs, geometry key files and the geometry commands of the
// Edit menu, driven as the program drives them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_ids.h"
#include "core/globals.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "formats/common/dlg_key_make.h"
#include "formats/common/dlg_shot_location.h"
#include "picking/geometry/dlg_downhole_geometry.h"
#include "picking/geometry/dlg_geometry_halbrook.h"
#include "picking/geometry/dlg_header_read.h"
#include "picking/geometry/dlg_receiver_interval.h"
#include "picking/geometry/geometry_key_file.h"
#include "picking/picking_command_ids.h"
#include "picking_fixture.h"
#include "surfacewave/surface_wave_params.h"

namespace geometry_tests {

using pickingtest::PickingTest;
using pickingtest::StoreBytes;

TEST_F(PickingTest, KeyFileFormsAndTheDroppedChannel) {
  // Covers both line forms at once: six values give channel, receiver, source and component in the
  // last four, and two values give channel and receiver. A blank line and a second line for
  // channel 1 are mixed in.
  WriteText("key.txt", "1 1 3 250 -500 2\n3 250\n\n1 1000\n4 400\n1 9\n");
  std::vector<CGeometryKeyLine> lines;
  std::string error;
  ASSERT_TRUE(ReadGeometryKeyFile(File("key.txt"), lines, &error)) << error;
  // Six lines of text give five entries: the blank one is skipped, while the repeated channel 1
  // stays in the list and is only passed over when looked up.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_TRUE(lines[0].full);
  EXPECT_EQ(lines[0].channel, 3);
  EXPECT_EQ(lines[0].receiver, 250);
  EXPECT_EQ(lines[0].source, -500);
  EXPECT_EQ(lines[0].component, 2);
  EXPECT_FALSE(lines[1].full);
  EXPECT_EQ(lines[1].receiver, 250);
  EXPECT_EQ(lines[3].lineNumber, 5);
  EXPECT_EQ(FindGeometryKeyLine(lines, 1)->receiver, 1000) << "the first line of a channel counts";

  // Channel 2 has no line: it is dropped and the others renumbered, and
  // the user is told which were kept, which dropped and how to have them
  // back.
  LoadMarked(4);
  ui().QueueFile(File("key.txt"));
  // The command opens the source dialog after reading the file. Cancelling it leaves the sources
  // and components as the file set them, which the checks below rely on.
  Answer(CDlgShotLocation::IDD, {}, {}, platform::IDCANCEL);
  Run(ID_OPEN_GEOMETRY_KEY_FILE);
  EXPECT_TRUE(MessageShown("key.txt names 3 of the 4 channels: channels 1, 3-4 are kept; channel 2 is dropped.\n\n"
                           "Undo gives them back."))
      << ui().LastMessage();
  ASSERT_EQ(Count(), 3);
  // The traces are ordered by receiver and not by channel: channel 3 at 250, channel 4 at 400 and
  // channel 1 at 1000.
  EXPECT_EQ(Receivers(), (std::vector<int>{250, 400, 1000}));
  // LoadMarked writes 1000 i + j, so 2005 is sample 5 of the trace that had index 2. Headers and
  // samples must be moved together.
  EXPECT_EQ(S(0, 5), 2005.0f) << "trace 3 moved with its position";
  EXPECT_EQ(S(2, 5), 5.0f);
  EXPECT_EQ(H(0).i_source, -500);
  EXPECT_EQ(H(0).i_component, 2);
  EXPECT_EQ(H(1).i_source, -100) << "a short line leaves the source";
  // Dropping, renumbering and sorting share one undo level, so a single Undo brings back all four
  // traces.
  EXPECT_EQ(g_TraceStore.nUndoSnapshots, 1);
  Run(ID_EDIT_UNDO_TRACES);
  EXPECT_EQ(Count(), 4);
  EXPECT_EQ(S(1, 5), 1005.0f);
}

TEST_F(PickingTest, BadKeyFilesAreRefusedNamingTheLine) {
  // Each message is the part of the text that must appear, naming the line and the offending value
  // where there is one.
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"1 100\n2\n", "Line 2 of key.txt: 1 values"},
      {"1 100\n2 200 300\n", "Line 2 of key.txt: 3 values"},
      {"1 1 1 100 0 1 7\n", "Line 1 of key.txt: 7 values"},
      {"1 100\n2 2OO\n", "Line 2 of key.txt: \"2OO\" is not a whole number"},
      {"1 100.5\n", "Line 1 of key.txt: \"100.5\" is not a whole number"},
      {"\n\n1 3000000000\n", "Line 3 of key.txt: \"3000000000\" is not a whole number from -2147483648 to 2147483647."},
      {"7 100\n8 200\n", "names none of the 3 channels"},
      {"", "key.txt: the file is empty: it holds no line of values"},
      {" \n\t\n", "key.txt: the file is empty: it holds no line of values"},
  };
  LoadMarked(3);
  for (const Case& c : cases) {
    WriteText("key.txt", c.text);
    // Taken anew for each case, so that a refusal is held against the store as it stood just
    // before the command.
    const StoreBytes before = StoreBytes::Take();
    // Without this, a message left over from an earlier case could satisfy the check below.
    ui().messages.clear();
    ui().QueueFile(File("key.txt"));
    Run(ID_OPEN_GEOMETRY_KEY_FILE);
    EXPECT_TRUE(MessageShown(c.message)) << c.text << " -> " << ui().LastMessage();
    EXPECT_TRUE(StoreBytes::Take() == before) << c.text;
    // A refused file must not leave an undo level behind, or the next Undo would appear to do
    // nothing.
    EXPECT_EQ(g_TraceStore.nUndoSnapshots, 0) << c.text;
  }
  // This file is never written, so opening it fails and the reason comes from the system's own
  // error text.
  ui().QueueFile(File("missing.txt"));
  Run(ID_OPEN_GEOMETRY_KEY_FILE);
  // The message names the file and the reason.
  EXPECT_EQ(ui().LastMessage(), "error in opening file\n" + File("missing.txt") + ": No such file or directory");
}

TEST_F(PickingTest, SaveKeyFileInBothForms) {
  LoadMarked(3);
  // Gives channel 2 a component of its own, so the last column shows that it is read from each
  // header.
  g_TraceStore.pHeaders[1].i_component = 2;
  ui().QueueFile(File("all.txt"));
  // The answer to the question picks the form: No writes all six values, Yes only channel and
  // receiver.
  ui().QueueAnswer(platform::IDNO);
  Run(ID_SAVE_GEOMETRY_KEY_FILE);
  // Receivers and sources are in centimetres, and each line ends with a space before the line
  // break.
  EXPECT_EQ(ReadText(File("all.txt")), "1 1 1 0 -100 1 \n1 1 2 100 -100 2 \n1 1 3 200 -100 1 \n");
  ui().QueueFile(File("short.txt"));
  ui().QueueAnswer(platform::IDYES);
  Run(ID_SAVE_GEOMETRY_KEY_FILE);
  // The short form carries no source or component, so reading it back leaves those fields as they
  // are in the headers.
  EXPECT_EQ(ReadText(File("short.txt")), "1 0 \n2 100 \n3 200 \n");
}

TEST_F(PickingTest, HeaderGridPagesEditsAndRefusals) {
  LoadMarked(20);
  // Next, Next shows traces 13-20; Back from the first page stays there.
  int first = -1, afterBack = -1;
  // The action runs while the dialog is open. The row numbers are copied out there, because the
  // dialog is out of reach once the command returns.
  Answer(CDlgHeaderRead::IDD, {}, {}, platform::IDCANCEL, [&](platform::CDialog& d) {
    auto& dlg = static_cast<CDlgHeaderRead&>(d);
    dlg.PressButton(CDlgHeaderRead::IDC_BACK);
    afterBack = dlg.m_iFirstRow;
    dlg.PressButton(CDlgHeaderRead::IDC_NEXT);
    dlg.PressButton(CDlgHeaderRead::IDC_NEXT);
    first = dlg.m_iFirstRow;
  });
  const StoreBytes before = StoreBytes::Take();
  Run(ID_SHOW_EDIT_HEADERS);
  EXPECT_EQ(afterBack, 0);
  // Rows count from 0, so 12 stands for trace 13.
  EXPECT_EQ(first, 12);
  EXPECT_TRUE(StoreBytes::Take() == before) << "Cancel changes nothing";

  // Receiver of trace 1 moved beyond trace 3: the traces are sorted after OK.
  Answer(CDlgHeaderRead::IDD, {{CDlgHeaderRead::CellId(1, CDlgHeaderRead::kReceiver), "350"},
                               {CDlgHeaderRead::CellId(0, CDlgHeaderRead::kPick), "12.5"}});
  Run(ID_SHOW_EDIT_HEADERS);
  // Cell rows count from 0, so row 1 went from 100 to 350 and now sorts between 300 and 400, at
  // index 3. Its samples, marked 1000, go with it.
  EXPECT_EQ(H(3).i_receiver, 350);
  EXPECT_EQ(S(3, 0), 1000.0f);
  // The trace in row 0 keeps receiver 0 and so stays first after sorting, which is why its pick is
  // still found at index 0.
  EXPECT_FLOAT_EQ(parameter.pf_pick[0], 12.5f);
  EXPECT_EQ(g_TraceStore.nUndoSnapshots, 1);

  // A data length beyond the rows, or text in a number field, is refused by the dialog.
  for (const char* bad : {"5000", "abc", "0"}) {
    const StoreBytes kept = StoreBytes::Take();
    // Cleared for each value, so every refusal must raise an error of its own.
    ui().dialogErrors.clear();
    Answer(CDlgHeaderRead::IDD, {{CDlgHeaderRead::CellId(2, CDlgHeaderRead::kSamples), bad}});
    Run(ID_SHOW_EDIT_HEADERS);
    EXPECT_FALSE(ui().dialogErrors.empty()) << bad;
    EXPECT_TRUE(StoreBytes::Take() == kept) << bad;
  }
}

TEST_F(PickingTest, ReceiverIntervalDialogChoosesItsButton) {
  LoadMarked(24);
  // 100.05 cm chooses "1m".
  g_SurfaceWaveParams.ReceiverInterval = 1.0005f;
  int chosen = -1;
  Answer(CDlgReceiverInterval::IDD, {}, {}, platform::IDCANCEL,
         [&](platform::CDialog& d) { chosen = static_cast<CDlgReceiverInterval&>(d).m_iChoice; });
  const StoreBytes before = StoreBytes::Take();
  Run(ID_RECEIVER_INTERVAL);
  // The interval need not match a button exactly: 100.05 cm is close enough to 100 cm to select
  // it.
  EXPECT_EQ(chosen, 4);
  EXPECT_TRUE(StoreBytes::Take() == before);
  EXPECT_EQ(g_TraceStore.nUndoSnapshots, 0) << "Cancel leaves the undo levels too";
  // 120 cm chooses "Option", filled from the first two traces.
  g_SurfaceWaveParams.ReceiverInterval = 1.2f;
  // Read while the dialog is open. It comes out as 1.0, the distance between receivers 0 and 100
  // cm, and not as the 1.2 held in the parameters.
  float option = 0.0f;
  Answer(CDlgReceiverInterval::IDD, {}, {{CDlgReceiverInterval::IDC_CHOICE_FIRST + 6, 1}}, platform::IDOK,
         [&](platform::CDialog& d) { option = static_cast<CDlgReceiverInterval&>(d).m_fOption; });
  Run(ID_RECEIVER_INTERVAL);
  EXPECT_FLOAT_EQ(option, 1.0f);
  // "2m" gives 0, 200, ..., 4600 cm.
  for (int i = 0; i < 24; ++i) EXPECT_EQ(H(i).i_receiver, 200 * i);
  // OK updates the stored interval along with the headers, so the two stay in step.
  EXPECT_FLOAT_EQ(g_SurfaceWaveParams.ReceiverInterval, 2.0f);
  // An option value out of range is refused by the dialog.
  ui().dialogErrors.clear();
  // Over 24 traces an interval of 5000000 m would put the last receiver at 23 * 500000000 cm, far
  // beyond what an int holds.
  Answer(CDlgReceiverInterval::IDD, {{CDlgReceiverInterval::IDC_OPTION_VALUE, "5000000"}},
         {{CDlgReceiverInterval::IDC_CHOICE_FIRST + 11, 1}});
  Run(ID_RECEIVER_INTERVAL);
  EXPECT_FALSE(ui().dialogErrors.empty());
  EXPECT_EQ(H(1).i_receiver, 200);
}

TEST_F(PickingTest, SetupGeometryIntervalsAreExactCentimetres) {
  LoadMarked(4);
  // 0.3 has no exact binary form, so cutting off the decimals of a computed position could lose a
  // centimetre, for example 89 in place of 90.
  Answer(CDlgKeyMake::IDD, {{CDlgKeyMake::IDC_FIRST_RECEIVER, "0"},
                            {CDlgKeyMake::IDC_RECEIVER_INTERVAL, "0.3"},
                            {CDlgKeyMake::IDC_SOURCE_POSITION, "-2.5"}});
  // Setup goes on to the header grid once its own dialog is accepted. Cancelling the grid does not
  // take back the new geometry.
  Answer(CDlgHeaderRead::IDD, {}, {}, platform::IDCANCEL);
  Run(ID_SETUP_GEOMETRY);
  EXPECT_EQ(Receivers(), (std::vector<int>{0, 30, 60, 90}));
  EXPECT_EQ(H(3).i_source, -250);
  EXPECT_FLOAT_EQ(g_SurfaceWaveParams.ReceiverInterval, 0.3f);
  // A spread that reaches beyond a header's range is refused by the dialog.
  ui().dialogErrors.clear();
  // One interval of 1000000000 cm still fits a header, but the fourth receiver would lie at
  // 3000000000, above the limit of 2147483647. The whole spread has to be checked, not just the
  // interval.
  Answer(CDlgKeyMake::IDD, {{CDlgKeyMake::IDC_RECEIVER_INTERVAL, "10000000"}});
  Run(ID_SETUP_GEOMETRY);
  EXPECT_FALSE(ui().dialogErrors.empty());
  EXPECT_EQ(H(3).i_receiver, 90);
}

TEST_F(PickingTest, ChannelEditorSpreadAndKeyFile) {
  LoadMarked(8);
  // "Set" with first 10 m and interval 2 m, then OK.
  Answer(CDlgGeometryHalbrook::IDD,
         {{CDlgGeometryHalbrook::IDC_FIRST_GEOPHONE, "10"}, {CDlgGeometryHalbrook::IDC_GROUP_INTERVAL, "2"},
          {CDlgGeometryHalbrook::IDC_SHOT, "3"}},
         {{CDlgGeometryHalbrook::IDC_FEET, 1}}, platform::IDOK,
         [](platform::CDialog& d) { d.PressButton(CDlgGeometryHalbrook::IDC_SET); });
  Run(ID_EDIT_SOURCE_RECEIVER_LOCATIONS);
  // Choosing feet changes only the unit name: 10 still becomes 1000 and 2 becomes 200, with no
  // conversion between feet and metres.
  EXPECT_EQ(Receivers(), (std::vector<int>{1000, 1200, 1400, 1600, 1800, 2000, 2200, 2400}));
  EXPECT_EQ(H(7).i_source, 300);
  EXPECT_EQ(g_csUnit, "ft");
  // The unit is a global, so it is put back before the rest of the test.
  g_csUnit = "m";
  // A key file opened in the editor drops channel 2 and its samples.
  WriteText("key.txt", "1 0\n3 50\n4 60\n5 70\n6 80\n7 90\n8 100\n");
  // The file is queued ahead of the command because the button pressed inside the dialog asks for
  // it.
  ui().QueueFile(File("key.txt"));
  Answer(CDlgGeometryHalbrook::IDD, {}, {}, platform::IDOK,
         [](platform::CDialog& d) { d.PressButton(CDlgGeometryHalbrook::IDC_OPEN_FILE); });
  Run(ID_EDIT_SOURCE_RECEIVER_LOCATIONS);
  ASSERT_EQ(Count(), 7);
  EXPECT_EQ(H(1).i_receiver, 50);
  // Channel 3 now stands at index 1 and still carries its own marks, 2000 + j. Dropping only the
  // header of channel 2 would leave 1003 here.
  EXPECT_EQ(S(1, 3), 2003.0f) << "samples follow the channel they belong to";
}

TEST_F(PickingTest, SourceLocationUnitsAndReversedSpread) {
  LoadMarked(24);
  // The location is typed in metres and stored in centimetres, so -4.5 becomes -450. Entry 2 of
  // the component list stands for component 3, and the change box is ticked along with it.
  Answer(CDlgShotLocation::IDD, {{CDlgShotLocation::IDC_SOURCE_LOCATION, "-4.5"}},
         {{CDlgShotLocation::IDC_CHANGE_COMPONENT, 1}, {CDlgShotLocation::kComponentIds[2], 1}});
  Run(ID_INPUT_SOURCE_LOCATION_ETC);
  EXPECT_EQ(H(5).i_source, -450);
  EXPECT_EQ(H(5).i_component, 3);
  // A source beyond the range of a header is refused by the dialog.
  ui().dialogErrors.clear();
  // 3e7 m is 3000000000 cm, more than an int can hold.
  Answer(CDlgShotLocation::IDD, {{CDlgShotLocation::IDC_SOURCE_LOCATION, "3e7"}});
  Run(ID_INPUT_SOURCE_LOCATION_ETC);
  EXPECT_FALSE(ui().dialogErrors.empty());
  EXPECT_EQ(H(5).i_source, -450);

  g_TraceStore.pHeaders[1].i_receiver = 100;
  Run(ID_METER_TO_FEET);
  // Converted values lose their fraction: 100 * 3.28084 = 328.08 gives 328, and 328 / 3.28084 =
  // 99.97 gives 99. Going to feet and back can therefore cost a centimetre.
  EXPECT_EQ(H(1).i_receiver, 328);
  Run(ID_FEET_TO_METER);
  EXPECT_EQ(H(1).i_receiver, 99);

  // A fresh record, because the two conversions above have altered the headers.
  LoadMarked(24);
  Run(ID_REVERSE_SPREAD_24);
  // Only the samples are reversed; the receiver positions stay in ascending order.
  EXPECT_EQ(H(0).i_receiver, 0);
  EXPECT_EQ(S(0, 1), 23001.0f) << "channel 24's samples under channel 1's position";
  EXPECT_EQ(S(23, 1), 1.0f);
  LoadMarked(23);
  EXPECT_FALSE(Enabled(ID_REVERSE_SPREAD_24));
}

TEST_F(PickingTest, DownholeGeometryShowsTheFieldsOfTheLayout) {
  using D = CDlgDownholeGeometry;
  auto shown = [](platform::CDialog& d, int id) { return d.FindControl(id)->visible; };
  // Several files: layout 0 is hidden and the layout becomes 1.
  CDlgDownholeGeometry dlg;
  dlg.m_nFiles = 5;
  dlg.m_iStartWith = 2;
  std::vector<bool> seen;
  // The action sees the dialog after the choice has been applied, so the visibility it records is
  // that of the chosen layout.
  Answer(D::IDD, {}, {{D::IDC_OPPOSITE_TOGETHER, 1}}, platform::IDOK, [&](platform::CDialog& d) {
    seen = {shown(d, D::IDC_MODE_FIRST), shown(d, D::IDC_START_WITH_FIRST + 1), shown(d, D::IDC_START_WITH_FIRST + 2),
            shown(d, D::IDC_P_WAVE_TOGETHER), shown(d, D::IDC_RECEIVER_SPACING), shown(d, D::IDC_BOTH_IN_ONE_FILE)};
    // Set through the control, so the check on m_fFirstReceiver shows that OK carries the text
    // over to the member.
    d.SetDlgItemText(D::IDC_FIRST_RECEIVER, "2.5");
  });
  ASSERT_EQ(dlg.DoModal(), platform::IDOK);
  EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true, false, false}));
  EXPECT_EQ(dlg.m_iMode, 1);
  // The starting choice of 2 is no longer on offer in this layout, and a hidden choice must not be
  // returned, so it falls back to 1.
  EXPECT_EQ(dlg.m_iStartWith, 1) << "\"Vertical \" hidden: back to \"Right \"";
  EXPECT_FLOAT_EQ(dlg.m_fFirstReceiver, 2.5f);
  // One file: layout 0; "Use information in file" hides the depths.
  CDlgDownholeGeometry one;
  one.m_nFiles = 1;
  // Starts with a layout meant for several files, to show that a single file forces it back to 0.
  one.m_iMode = 2;
  Answer(D::IDD, {}, {{D::IDC_USE_FILE_INFORMATION, 1}}, platform::IDOK, [&](platform::CDialog& d) {
    seen = {shown(d, D::IDC_MODE_FIRST + 1), shown(d, D::IDC_USE_FILE_INFORMATION), shown(d, D::IDC_FIRST_RECEIVER),
            shown(d, D::IDC_OPPOSITE_TOGETHER)};
  });
  ASSERT_EQ(one.DoModal(), platform::IDOK);
  EXPECT_EQ(seen, (std::vector<bool>{false, true, false, false}));
  EXPECT_EQ(one.m_iMode, 0);
}

}  // namespace geometry_tests
