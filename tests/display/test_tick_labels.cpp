// The numbers along the axes can be read: whatever image the program makes
// from a record and whatever size the window has, after View > Fit in window
// no two labels of one axis overlap or repeat each other, in both plot
// directions, as wiggles and as colours; the tau-p result is titled and
// labelled for its slownesses.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "display/display_fixture.h"
#include "processing/processing_command_ids.h"
#include "surfacewave/surface_wave_params.h"
#include "surfacewave/surfacewave_command_ids.h"

namespace {

class TickLabelsTest : public DisplayTest {
 public:
  // A shot record of 24 traces 1 m apart sampled every 0.25 ms: a wave
  // travelling at 200 m/s.
  void LoadShot() {
    LoadRecord(24, 1024, 100, 250.0f, [](int t, int j) {
      const float time = j * 0.25f - t * 5.0f;  // ms
      return time > 0.0f ? std::sin(2.0f * 3.14159265f * 0.03f * time) * std::exp(-time / 80.0f) : 0.0f;
    });
  }
  bool Run(int id) { return view->m_commands.Execute(id); }

  // A text that is a number, as the axes write their labels.
  static bool IsNumber(const std::string& text) {
    if (text.find_first_not_of(' ') == std::string::npos) return false;
    char* end = nullptr;
    std::strtod(text.c_str(), &end);
    return end && *end == '\0';
  }

  struct Label {
    std::string text;
    platform::Rect block;
  };
  // The labels of the two axes: the numbers written upright in the longest
  // row (one height: the axis across the plot) and in the longest column
  // (one right edge: the axis down the plot, its labels ending at one place).
  static std::vector<std::vector<Label>> Axes(const platform::RecordingCanvas& dc) {
    std::map<int, std::vector<Label>> rows, columns;
    for (const platform::CanvasCall& c : dc.CallsOf(platform::CanvasCall::Text)) {
      if (c.font.escapement != 0 || !IsNumber(c.text)) continue;
      const Label label{c.text, TextBlock(c)};
      rows[label.block.top].push_back(label);
      columns[label.block.right].push_back(label);
    }
    std::vector<Label> row, column;
    for (const auto& [at, labels] : rows)
      if (labels.size() > row.size()) row = labels;
    for (const auto& [at, labels] : columns)
      if (labels.size() > column.size()) column = labels;
    return {row, column};
  }

  // What is wrong with the labels of an axis: "" when there are two or more,
  // each apart from the others and each with its own text.
  static std::string Fault(const std::vector<Label>& axis) {
    if (axis.size() < 2) return "fewer than two labels";
    std::set<std::string> texts;
    for (std::size_t i = 0; i < axis.size(); ++i) {
      if (!texts.insert(axis[i].text).second) return "\"" + axis[i].text + "\" twice";
      for (std::size_t j = i + 1; j < axis.size(); ++j) {
        const platform::Rect& a = axis[i].block;
        const platform::Rect& b = axis[j].block;
        const bool apart = a.right <= b.left || b.right <= a.left || a.bottom >= b.top || b.bottom >= a.top;
        if (!apart) return "\"" + axis[i].text + "\" overlaps \"" + axis[j].text + "\"";
      }
    }
    return "";
  }
};

TEST_F(TickLabelsTest, NoTwoLabelsOfAnAxisOverlapOrRepeatInAnyImageAtAnyWindowSize) {
  struct Image {
    const char* name;
    std::function<bool(TickLabelsTest&)> make;
  };
  const Image images[] = {
      {"waveforms", [](TickLabelsTest&) { return true; }},
      {"amplitude spectra", [](TickLabelsTest& t) { return t.Run(ID_SPECTRUM_DFT) && parameter.i_data_domain == kDomainFrequency; }},
      {"F-K spectrum", [](TickLabelsTest& t) { return t.Run(ID_FK_SPECTRUM) && parameter.i_data_domain == kDomainFrequency; }},
      {"phase velocity-frequency image",
       [](TickLabelsTest& t) { return t.Run(ID_PHASE_VELOCITY_TRANSFORMATION) && parameter.i_data_kind == kDataPhaseVelocity; }},
      {"depth image",
       [](TickLabelsTest& t) {
         return t.Run(ID_PHASE_VELOCITY_TRANSFORMATION) && t.Run(ID_VELOCITY_DEPTH_TRANSFORMATION) &&
                g_SurfaceWaveParams.iImageKind == 2;
       }},
      {"1-D SPAC coherence", [](TickLabelsTest& t) { return t.Run(ID_SPAC_1D) && parameter.i_data_kind == kDataCoherence; }},
      {"tau-p", [](TickLabelsTest& t) { return t.Run(ID_TAUP_TRANSFORM) && parameter.i_number_of_traces == 9; }},
  };
  struct Look {
    int direction;
    int plotKind;  // -3 wiggles, 0 colours
    int language;
  };
  constexpr int H = kPlotDirectionHorizontal, V = kPlotDirectionVertical;
  const Look looks[] = {{H, -3, 0}, {H, 0, 0}, {V, -3, 0}, {V, 0, 0}, {H, -3, 1}};
  // Client areas in pixels of a 96-dpi screen, from a small window to a
  // large screen's, and a wide low one.
  const platform::Rect windows[] = {{0, 0, 420, 300},   {0, 0, 800, 500},   {0, 0, 1022, 575},
                                    {0, 0, 1366, 700},  {0, 0, 1920, 1050}, {0, 0, 2560, 600}};
  platform::FakeViewHost host;
  view->AttachHost(&host);
  for (const Image& image : images) {
    SCOPED_TRACE(image.name);
    for (const Look& look : looks) {
      SCOPED_TRACE(testing::Message() << "direction " << look.direction << ", plot kind " << look.plotKind
                                      << ", language " << look.language);
      g_iLanguage = look.language;
      LoadShot();
      ASSERT_TRUE(image.make(*this));
      parameter.i_plot_direction = look.direction;
      contour.i_plot_kind = look.plotKind;
      for (const platform::Rect& window : windows) {
        SCOPED_TRACE(testing::Message() << "window " << window.right << " x " << window.bottom);
        host.client = window;
        ASSERT_TRUE(Run(ID_FIT_IN_WINDOW));
        const auto axes = Axes(Paint(false));
        EXPECT_EQ(Fault(axes[0]), "") << "the axis across";
        EXPECT_EQ(Fault(axes[1]), "") << "the axis down";
      }
    }
  }
  g_iLanguage = 0;
  parameter.i_plot_direction = kPlotDirectionHorizontal;
  contour.i_plot_kind = -3;
  view->AttachHost(nullptr);
}

// The tau-p transform turns the record into one trace per slowness p from
// 0.05 to 0.45 s/km: the axis of the traces is titled for p, not for
// distance, and its labels show the p of the ticks with the decimals the
// ticks need, in both plot directions.
TEST_F(TickLabelsTest, TheTaupResultIsTitledAndLabelledForItsSlownesses) {
  LoadShot();
  ASSERT_TRUE(Run(ID_TAUP_TRANSFORM));
  ASSERT_EQ(parameter.i_number_of_traces, 9);
  for (int direction : {kPlotDirectionHorizontal, kPlotDirectionVertical}) {
    SCOPED_TRACE(direction);
    parameter.i_plot_direction = direction;
    const platform::RecordingCanvas dc = Paint();
    EXPECT_NE(dc.FindText("p (s/km)"), nullptr);
    EXPECT_EQ(dc.FindText("Distance (m)"), nullptr);
    const std::vector<Label> ps = Axes(dc)[direction == kPlotDirectionHorizontal ? 1 : 0];
    ASSERT_GE(ps.size(), 2u);
    for (const Label& p : ps) {
      const double value = std::strtod(p.text.c_str(), nullptr);
      EXPECT_GT(value, 0.0) << p.text;
      EXPECT_LT(value, 0.5) << p.text;
      EXPECT_EQ(p.text.substr(p.text.find('.')).size(), 3u) << p.text << ": two decimals";
    }
  }
  parameter.i_plot_direction = kPlotDirectionHorizontal;
  // Long units (km) do not turn the slownesses into thousandths.
  g_bLongUnits = 1;
  EXPECT_NE(Paint().FindText("0.15"), nullptr);
}

}  // namespace
