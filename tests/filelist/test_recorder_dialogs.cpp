// The dialogs of the multi-recorder import: which controls each shows, the
// pages of the time table, the start-time check and the geometry table.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/geo/geo_tools.h"
#include "filelist/recorders/recorder_geometry_dialog.h"
#include "filelist/recorders/recorder_select_dialogs.h"
#include "filelist/recorders/start_time_dialog.h"
#include "support/scripted_ui.h"
#include "recorder_fixture.h"
#include "support/temp_home.h"

namespace {

using platform::DialogResponse;

// Each test queues a scripted answer for a dialog's template id and then calls DoModal, which
// takes that answer, runs its action while the dialog is up and ends with the chosen button. The
// answer has to be queued before DoModal is called. Checks on visible controls and texts therefore
// sit in lambdas that run inside DoModal, while results such as the chosen row or start time are
// checked after it returns. ShowAndLook covers the cases that only look and cancel; tests that
// need an accepted dialog queue their own response.
class RecorderDialogTest : public ::testing::Test {
 protected:
  // Shows the dialog, runs `look` on it once it is up, then cancels.
  void ShowAndLook(platform::CDialog& dialog, const std::function<void(platform::CDialog&)>& look) {
    platform::DialogResponse r = recorder_test::Response(dialog.TemplateId());
    r.action = look;
    r.button = platform::IDCANCEL;
    scripted.ui.QueueDialog(r);
    dialog.DoModal();
  }
  static bool Visible(platform::CDialog& d, int id) { return d.FindControl(id)->visible; }

  testsupport::TempHome home;
  platform::ScopedScriptedUi scripted;
};

TEST_F(RecorderDialogTest, RecorderChoiceShowsTheListedRecorders) {
  // With 12 recorders a selection of 15 is pulled down to 12 and -1 up to 0, which stands for all
  // recorders; 3 is in range and stays.
  const struct { int select, shown; } clamps[] = {{15, 12}, {-1, 0}, {3, 3}};
  for (const auto& c : clamps) {
    CDlgSelectMTOska dlg;
    dlg.m_nRecorders = 12;
    dlg.m_iSelect = c.select;
    ShowAndLook(dlg, [&](platform::CDialog&) { EXPECT_EQ(dlg.m_iSelect, c.shown) << c.select; });
  }
  CDlgSelectMTOska dlg;
  dlg.m_nRecorders = 5;
  ShowAndLook(dlg, [&](platform::CDialog& d) {
    // The loop runs over all 12 places, not just the 5 in use, so that leftover buttons and names
    // from 5 to 11 are checked as hidden. The button for all recorders comes first, hence the
    // extra 1 in the button id.
    for (int k = 0; k < 12; ++k) {
      EXPECT_EQ(Visible(d, CDlgSelectMTOska::IDC_ALL + 1 + k), k < 5) << k;
      EXPECT_EQ(Visible(d, CDlgSelectMTOska::IDC_NAME + k), k < 5) << k;
    }
  });
}

TEST_F(RecorderDialogTest, ComponentRule) {
  // All recorders of one channel: only Z, and the component becomes Z.
  CDlgSelectMTOska one;
  one.m_nRecorders = 3;
  one.m_iDataFormat = 1;
  // Starting from component 1 makes the forced change to 3 visible.
  one.m_iComponent = 1;
  ShowAndLook(one, [&](platform::CDialog& d) {
    EXPECT_FALSE(Visible(d, CDlgSelectMTOska::IDC_COMPONENT));
    EXPECT_FALSE(Visible(d, CDlgSelectMTOska::IDC_COMPONENT + 2));
    EXPECT_TRUE(Visible(d, CDlgSelectMTOska::IDC_COMPONENT + 3));
    EXPECT_EQ(one.m_iComponent, 3);
  });
  // Choosing one recorder hides the component choice; all shows it again.
  CDlgSelectMTOska three;
  three.m_nRecorders = 3;
  platform::DialogResponse r = recorder_test::Response(CDlgSelectMTOska::IDD);
  // Recorder 2 is already chosen when the action runs, which is why its first checks find the
  // component controls hidden.
  r.values = {{CDlgSelectMTOska::IDC_ALL + 2, 1}};
  r.action = [&](platform::CDialog& d) {
    EXPECT_FALSE(Visible(d, CDlgSelectMTOska::IDC_COMPONENT_GROUP));
    EXPECT_FALSE(Visible(d, CDlgSelectMTOska::IDC_COMPONENT + 3));
    d.CheckDlgButton(CDlgSelectMTOska::IDC_ALL, 1);
    d.OnControlChanged(CDlgSelectMTOska::IDC_ALL);
    EXPECT_TRUE(Visible(d, CDlgSelectMTOska::IDC_COMPONENT));
  };
  scripted.ui.QueueDialog(r);
  EXPECT_EQ(three.DoModal(), platform::IDOK);
  // The action's switch to all recorders replaces the recorder 2 set by the response, so the
  // result is 0.
  EXPECT_EQ(three.m_iSelect, 0);
}

TEST_F(RecorderDialogTest, TimeTablePages) {
  CDlgSelectTimetable few;
  few.m_nRows = 3;
  ShowAndLook(few, [&](platform::CDialog& d) {
    EXPECT_TRUE(Visible(d, CDlgSelectTimetable::IDC_ROW + 2));
    EXPECT_FALSE(Visible(d, CDlgSelectTimetable::IDC_ROW + 3));
    EXPECT_FALSE(Visible(d, CDlgSelectTimetable::IDC_TEXT + 9));
    // Three rows fit on one page of ten, so Next must leave the offset at 0.
    d.OnCommand(CDlgSelectTimetable::IDC_NEXT);
    EXPECT_EQ(few.m_iOffset, 0);
  });
  CDlgSelectTimetable many;
  many.m_nRows = 25;
  for (int i = 0; i < 25; ++i) many.m_csTexts[i] = platform::Format("row %d", i);
  ShowAndLook(many, [&](platform::CDialog& d) {
    // Pages hold ten rows but the last one stays full: from 10, Next stops at 25 - 10 = 15 instead
    // of 20. Previous then goes from 15 to 5, and from 5 to 0 rather than -5.
    const struct {
      int button, offset;
    } steps[] = {{CDlgSelectTimetable::IDC_NEXT, 10},
                 {CDlgSelectTimetable::IDC_NEXT, 15},
                 {CDlgSelectTimetable::IDC_PREVIOUS, 5},
                 {CDlgSelectTimetable::IDC_PREVIOUS, 0}};
    for (const auto& s : steps) {
      d.OnCommand(s.button);
      EXPECT_EQ(many.m_iOffset, s.offset);
      EXPECT_EQ(d.GetDlgItemText(CDlgSelectTimetable::IDC_TEXT), platform::Format("row %d", s.offset));
    }
  });
  // The chosen row counts from the page shown.
  platform::DialogResponse r = recorder_test::Response(CDlgSelectTimetable::IDD);
  r.action = [](platform::CDialog& d) { d.OnCommand(CDlgSelectTimetable::IDC_NEXT); };
  // Button 4 on the page that starts at row 10 is row 14 of the table.
  r.values = {{CDlgSelectTimetable::IDC_ROW + 4, 1}};
  scripted.ui.QueueDialog(r);
  ASSERT_EQ(many.DoModal(), platform::IDOK);
  EXPECT_EQ(many.ChosenRow(), 14);
}

TEST_F(RecorderDialogTest, StartTime) {
  recorder_test::UtcZone zone;
  const std::int64_t s = recorder_test::Local(2024, 5, 1, 10, 0, 35);
  // Only the minute is typed; the hour and the 35 seconds come from the time passed in, giving
  // 10:07:35.
  scripted.ui.QueueDialog(recorder_test::Response(CDlgSetupTime::IDD, {}, {{CDlgSetupTime::IDC_MINUTE, "7"}}));
  EXPECT_EQ(AskStartTime(s), recorder_test::Local(2024, 5, 1, 10, 7, 35));
  scripted.ui.QueueDialog(recorder_test::Response(CDlgSetupTime::IDD, {}, {{CDlgSetupTime::IDC_HOUR, "24"}}));
  EXPECT_EQ(AskStartTime(s), 0);
  // A refused entry and a cancel both return 0, so the recorded dialog error is what shows that
  // hour 24 was rejected.
  EXPECT_FALSE(scripted.ui.dialogErrors.empty());
  scripted.ui.QueueDialog(CDlgSetupTime::IDD, platform::IDCANCEL);
  EXPECT_EQ(AskStartTime(s), 0);
}

// Two recorders 100 m apart north-south: one spacing of 100.00 m.
TEST_F(RecorderDialogTest, GeometryTable) {
  CGeoTools geo;
  const double lat0 = 35.0, lon = 141.0;  // the zone's central meridian: north is straight up
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  geo.LatLongToUtm(lat0, lon, lat0, lon, &x0, &y0);
  double lat1 = lat0 + 100.0 / 111000.0;
  // 111000 is only roughly the metres in a degree of latitude, so each pass adds the distance
  // still lacking, divided by the same figure. The error shrinks to a small fraction every time,
  // and five passes bring it well below the 1 mm tolerance used later.
  for (int i = 0; i < 5; ++i) {  // the latitude 100 m further north on the map
    geo.LatLongToUtm(lat1, lon, lat1, lon, &x1, &y1);
    lat1 += (100.0 - (y1 - y0)) / 111000.0;
  }
  const int numbers[] = {7, 9};
  const double lats[] = {lat0, lat1}, lons[] = {lon, lon};
  CDlgShowMTOskaGeometry dlg;
  dlg.SetRecorders(2, numbers, lats, lons);
  EXPECT_NEAR(dlg.Spacing(0, 1), 100.0f, 1e-3f);
  ShowAndLook(dlg, [&](platform::CDialog& d) {
    // The first cell pairs the row of recorder 7 with the column of recorder 9.
    EXPECT_EQ(d.GetDlgItemText(CDlgShowMTOskaGeometry::IDC_SPACING), "100.00");
    EXPECT_EQ(d.GetDlgItemText(CDlgShowMTOskaGeometry::IDC_NUMBER + 1), "9");
    EXPECT_EQ(d.GetDlgItemText(CDlgShowMTOskaGeometry::IDC_LATITUDE), "35.000000");
    EXPECT_EQ(d.GetDlgItemText(CDlgShowMTOskaGeometry::IDC_X), platform::Format("%.2f", x0));
    EXPECT_EQ(d.GetDlgItemText(CDlgShowMTOskaGeometry::IDC_COLUMN), "9");  // the last recorder heads column 0
    // Two recorders form a single pair, so one column is enough.
    EXPECT_FALSE(Visible(d, CDlgShowMTOskaGeometry::IDC_COLUMN + 1));
    EXPECT_FALSE(Visible(d, CDlgShowMTOskaGeometry::IDC_NUMBER + 2));
    // The button is hidden here, yet the script can still end the dialog with IDCANCEL.
    EXPECT_FALSE(Visible(d, platform::IDCANCEL));
  });
}

}  // namespace
