// Settings another program or a hand edit made absurd (but readable) are
// brought into range when the view reads them, so nothing drawn from them
// overflows.
#include <algorithm>
#include <sstream>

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
