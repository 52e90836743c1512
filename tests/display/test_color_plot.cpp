// Colour plots: the variable-density bitmap pixel for pixel in both plot
// directions, in colour and grey, and the cell rendering.
#include <cmath>
#include <optional>

#include "display/commands/display_commands_ids.h"
#include "display_fixture.h"

using platform::CanvasCall;
using platform::Color;
using platform::Rgb;

namespace {

// A recording canvas that keeps the last image it was given.
class ImageCanvas : public platform::RecordingCanvas {
 public:
  ImageCanvas() : RecordingCanvas(platform::Rect{-10000, 10000, 100000, -100000}) {}
  void StretchImage(const platform::Image& image, int x, int y, int width, int height) override {
    last = image;
    RecordingCanvas::StretchImage(image, x, y, width, height);
  }
  std::optional<platform::Image> last;
};

constexpr Color kMagenta = Rgb(255, 0, 255);  // band 0
constexpr Color kBand14 = Rgb(0xB4, 0xFF, 0x00);
constexpr Color kBlue = Rgb(0, 0, 255);  // band 29
constexpr Color kWhite = Rgb(255, 255, 255);

// Samples of the three traces (drawn values with a trace maximum of 10,
// vscale 0.01: gain 1000 / 10, so every sample is drawn as itself).
const float kSamples[3][4] = {{-9.9f, 0.3f, 20.0f, 200000.0f},
                              {0.3f, -20000.0f, 0.3f, -9.9f},
                              {20.0f, 20.0f, -9.9f, 0.3f}};

}  // namespace

class ColourPlotTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    contour = CColorContour();
    contour.i_plot_kind = -1;
    view->bBitMap = 1;
    view->bColoring = 0;
    LoadRecord(3, 4, 100, 1000.0f, [](int t, int j) { return kSamples[t][j]; }, 50.0f, 20.0f, 0.01f);
    for (int t = 0; t < 3; ++t) parameter.pf_max_amplitude[t] = 10.0f;
    parameter.b_fixed_range = 1;
  }
  void TearDown() override {
    contour = CColorContour();
    DisplayTest::TearDown();
  }
  ImageCanvas PaintImage() {
    ImageCanvas dc;
    view->OnDraw(dc);
    return dc;
  }
};

TEST_F(ColourPlotTest, DensityImageHasOnePixelPerSampleInItsBandColour) {
  const ImageCanvas dc = PaintImage();
  ASSERT_TRUE(dc.last.has_value());
  const platform::Image& image = *dc.last;
  ASSERT_EQ(image.width, 4);
  ASSERT_EQ(image.height, 3);
  const Color expected[3][4] = {{kMagenta, kBand14, kBlue, kBlue},
                                {kBand14, kMagenta, kBand14, kMagenta},
                                {kBlue, kBlue, kMagenta, kBand14}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_EQ(image.At(j, i), expected[i][j]) << i << "," << j;

  // Stretched from the first trace's place: sample pitch 1 ms x 50, trace
  // pitch (200 cm / 3 traces) / 100.
  const auto calls = dc.CallsOf(CanvasCall::Image);
  ASSERT_EQ(calls.size(), 1u);
  const float D0 = g_fDistanceAxisStart;
  const int top = -(YORG_0 + static_cast<int>(20.0f * (0.0f - D0)));
  const float pitch = 200 / 3.0f / 100.0f;
  EXPECT_EQ(calls[0].points[0], (platform::Point{XORG_0, top}));
  EXPECT_EQ(calls[0].points[1], (platform::Point{XORG_0 + 200, top - static_cast<int>(3 * 20.0f * pitch)}));
}

TEST_F(ColourPlotTest, GreyTablesReversedTablesTransposedImagesAndNaN) {
  g_TraceStore.ppData[1][1] = std::nanf("");
  contour.i_color_mode = 1;  // grey
  ImageCanvas grey = PaintImage();
  ASSERT_TRUE(grey.last.has_value());
  EXPECT_EQ(grey.last->At(0, 0), Rgb(0, 0, 0));
  EXPECT_EQ(grey.last->At(1, 0), Rgb(120, 120, 120));  // ramp entry 17
  EXPECT_EQ(grey.last->At(2, 0), Rgb(248, 248, 248));  // ramp entry 35
  EXPECT_EQ(grey.last->At(1, 1), kWhite);              // NaN: background

  contour.i_color_mode = -1;
  view->bColoring = 1;  // reversed: band 0 takes the former entry 30
  ImageCanvas reversed = PaintImage();
  EXPECT_EQ(reversed.last->At(0, 0), kBlue);

  view->bColoring = 0;
  parameter.i_plot_direction = kPlotDirectionVertical;
  i_color = 1;
  ImageCanvas transposed = PaintImage();
  ASSERT_TRUE(transposed.last.has_value());
  ASSERT_EQ(transposed.last->width, 3);
  ASSERT_EQ(transposed.last->height, 4);
  EXPECT_EQ(transposed.last->At(0, 0), kMagenta);  // trace 0, sample 0
  EXPECT_EQ(transposed.last->At(2, 1), kBlue);     // trace 2, sample 1
  EXPECT_EQ(transposed.last->At(0, 3), kBlue);     // trace 0, sample 3
  parameter.i_plot_direction = kPlotDirectionHorizontal;
}

TEST_F(ColourPlotTest, FineContourSwitchesTheBitmapOffAndDrawsCells) {
  contour.i_plot_kind = 1;
  ImageCanvas dc = PaintImage();
  EXPECT_EQ(view->bBitMap, 0);
  EXPECT_FALSE(dc.last.has_value());
  EXPECT_FALSE(dc.CallsOf(CanvasCall::Polygon).empty());

  // A density plot with the bitmap off draws no image and no cells.
  contour.i_plot_kind = -1;
  ImageCanvas none = PaintImage();
  EXPECT_FALSE(none.last.has_value());
  EXPECT_TRUE(none.CallsOf(CanvasCall::Polygon).empty());

  // Colour cells: (traces - 1) x (samples - 1) flat cells.
  contour.i_plot_kind = 0;
  ImageCanvas cells = PaintImage();
  EXPECT_EQ(cells.CallsOf(CanvasCall::Polygon).size(), 2u * 3u);

  // A forbidden bitmap turns it off as well.
  view->bBitMap = 1;
  view->m_bBitMapAllowed = 0;
  contour.i_plot_kind = 2;
  PaintImage();
  EXPECT_EQ(view->bBitMap, 0);
}

TEST_F(ColourPlotTest, ScrolledWindowStartsAtTheFirstShownSampleAndTheScaleIsDrawn) {
  // Scrolled as the window commands scroll: the window starts at sample 2.
  parameter.f_time_start = 2 * parameter.f_sampling_ms;
  g_iFirstSample = 2;
  parameter.i_samples_shown = 2;
  contour.i_show_scale = 1;
  parameter.i_normalize = 1;
  parameter.f_max_amplitude = 10.0f;
  ImageCanvas dc = PaintImage();
  ASSERT_TRUE(dc.last.has_value());
  ASSERT_EQ(dc.last->width, 2);
  EXPECT_EQ(dc.last->At(0, 0), kBlue);     // sample 2 of trace 0
  EXPECT_EQ(dc.last->At(1, 1), kMagenta);  // sample 3 of trace 1
  EXPECT_EQ(dc.CallsOf(CanvasCall::Rectangle).size(), 30u);  // the colour bar
  g_iFirstSample = 0;
  parameter.f_time_start = 0.0f;
}

TEST_F(ColourPlotTest, PlotKindCommandsChooseTheColourPlotter) {
  contour.i_plot_kind = -3;
  view->m_commands.Execute(ID_PLOT_DENSITY);
  EXPECT_TRUE(PaintImage().last.has_value());
  view->m_commands.Execute(ID_PLOT_WIGGLE);
  EXPECT_FALSE(PaintImage().last.has_value());
}
