// Settings another program or a hand edit made absurd (but readable) are
// brought into range when the view reads them, so nothing drawn from them
// overflows.
#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/test_view_env.h"
#include "support/recording_canvas.h"
#include "platform/settings/settings_store.h"

using namespace viewtest;

TEST_F(ViewTest, ExtremeStoredSettingsAreBroughtIntoRangeWhenRead) {
  Shot shot;
  shot.Write(File("rec.sg2"));
  DestroyView();  // writes every setting the view keeps
  const std::string ini = home.ProfileFile();
  std::istringstream in(testsupport::ReadFileBytes(ini));
  std::string line, out;
  while (std::getline(in, line)) {
    const std::size_t eq = line.find('=');
    if (eq != std::string::npos && line.rfind("MAXTRACES=", 0) != 0 && line.rfind("MAX_SAMPLE=", 0) != 0)
      line = line.substr(0, eq) + "=2147483647";
    out += line + "\n";
  }
  for (const char* name : {"bManualSymbol", "iTraveltimeSymbol", "iPlotMode", "iCoordinate", "nMaximumDataLength"})
    out += std::string(name) + "=2147483647\n";
  testsupport::WriteFileBytes(ini, out);

  BuildView();
  EXPECT_EQ(XORG_0, 1000000);
  EXPECT_EQ(YORG_0, 1000000);
  EXPECT_EQ(view->MAX_X_SIZE, 1000000);
  EXPECT_EQ(parameter.i_plot_direction, kPlotDirectionVertical);
  ASSERT_TRUE(doc->OnOpenDocument(File("rec.sg2")));
  for (int direction : {kPlotDirectionVertical, kPlotDirectionHorizontal}) {
    parameter.i_plot_direction = direction;
    platform::RecordingCanvas dc(platform::Rect{-10000, 10000, 100000, -100000});
    view->OnDraw(dc);
    ASSERT_FALSE(dc.Calls().empty());
    for (const auto& call : dc.Calls())
      for (const auto& p : call.points) {
        ASSERT_LT(std::max(std::abs(p.x), std::abs(p.y)), 10000000) << direction;
      }
  }
}

// A stored switch or choice outside its values is no value of it: the
// view keeps the setting's default, so no reader takes it as on while
// another takes it as off. The configured axes, taken when the user keeps
// the current configuration, are brought into a range a paint can draw.
TEST_F(ViewTest, StoredSwitchesAndChoicesOutsideTheirValuesKeepTheirDefaults) {
  struct Stored {
    const char* key;
    std::function<int()> value;
    int byDefault;
  };
  const std::vector<Stored> table = {
      {"bApplyCurrentConfiguration", [&] { return view->bApplyCurrentConfiguration; }, 0},
      {"bApplyCurrentConfigurationDistance", [&] { return view->bApplyCurrentConfigurationDistance; }, 0},
      {"bColoring", [&] { return view->bColoring; }, 0},
      {"bBitMap", [&] { return view->bBitMap; }, 1},
      {"ShowAmplitude", [&] { return view->ShowAmplitude; }, 0},
      {"ITriggerPlot", [&] { return view->ITriggerPlot; }, 1},
      {"bChangeDataLength", [&] { return view->bChangeDataLength; }, 0},
      {"I_SENSE", [&] { return view->I_SENSE; }, 1},
      {"parameter.i_vertical_axis", [] { return parameter.i_vertical_axis; }, 1},
      {"parameter.i_horizontal_axis", [] { return parameter.i_horizontal_axis; }, 1},
      {"i_color", [] { return i_color; }, 1},
      {"contour.i_color_mode", [] { return contour.i_color_mode; }, -1},
      {"NSkip", [&] { return view->NSkip; }, 1},
      {"iAxisLabelMode", [&] { return view->iAxisLabelMode; }, 0},
      {"bManualSymbol", [&] { return view->bManualSymbol; }, 0},
      {"iTraveltimeSymbol", [&] { return view->iTraveltimeSymbol; }, -1},
      {"bExtensionSeg2", [&] { return view->bExtensionSeg2; }, 0},
      {"bSQRT_in_AutoCorrelation", [&] { return view->bSQRT_in_AutoCorrelation; }, 0},
      {"bTouchPanel", [&] { return view->bTouchPanel; }, 0},
      {"bNeglectReceiverLocationInTraceHeader", [&] { return view->bNeglectReceiverLocationInTraceHeader; }, 0},
      {"bMaximumDataLength", [&] { return view->bMaximumDataLength; }, 0},
      {"nMaximumDataLength", [&] { return view->nMaximumDataLength; }, 0},
      {"bUseCoherenceInSulvat", [&] { return view->bUseCoherenceInSulvat; }, 0},
      {"bShowPellowController", [&] { return view->bShowPellowController; }, 0},
  };
  for (const Stored& s : table) {
    // What the view holds with the setting at its default value.
    DestroyView();
    CSettingsSection().PutInt(s.key, s.byDefault);
    BuildView();
    const int kept = s.value();
    // Out of every setting's values (a count of trace steps ends at 65535).
    const bool count = std::string(s.key) == "NSkip" || std::string(s.key) == "nMaximumDataLength";
    const std::vector<int> outside =
        count ? std::vector<int>{0, -2, -2147483647} : std::vector<int>{2, -2, 2147483647, -2147483647};
    for (const int stored : outside) {
      SCOPED_TRACE(std::string(s.key) + " = " + std::to_string(stored));
      DestroyView();
      CSettingsSection().PutInt(s.key, stored);
      BuildView();
      EXPECT_EQ(s.value(), kept);
    }
    DestroyView();
    CSettingsSection().PutInt(s.key, s.byDefault);
    BuildView();
  }

  // The current configuration kept, with axes no paint could draw.
  Shot shot;
  shot.Write(File("rec.sg2"));
  DestroyView();
  CSettingsSection settings;
  settings.PutInt("bApplyCurrentConfiguration", 1);
  for (const char* key : {"xst", "xe", "xi", "yi"}) settings.PutFloat(key, 5.0e8f);
  settings.PutFloat("xst", -5.0e8f);
  settings.PutFloat("xi", 0.0f);
  settings.PutFloat("yi", -3.0f);
  BuildView();
  ASSERT_EQ(view->bApplyCurrentConfiguration, 1);
  EXPECT_GT(g_fTimeStep, 0.0f);
  EXPECT_GT(g_fDistanceStep, 0.0f);
  ASSERT_TRUE(doc->OnOpenDocument(File("rec.sg2")));
  platform::RecordingCanvas dc(platform::Rect{-10000, 10000, 100000, -100000});
  view->OnDraw(dc);
  ASSERT_FALSE(dc.Calls().empty());
  for (const auto& call : dc.Calls())
    for (const auto& p : call.points) ASSERT_LT(std::max(std::abs(p.x), std::abs(p.y)), 10000000);
}
