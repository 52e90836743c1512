// Colour tables, band boundaries, band colours, cell painters, the colour
// bar and the "Setup color scale" command.
#include <cmath>
#include <limits>

#include "display/plots/color_scale.h"
#include "display/plots/density_plot.h"
#include "display/display_gain.h"
#include "display/commands/display_commands_ids.h"
#include "display_fixture.h"
#include "surfacewave/surface_wave_params.h"

using platform::CanvasCall;
using platform::Color;
using platform::Rgb;

namespace {

// Palette -1 reads the colour table and palette 1 the grey table, both filled by BuildColorTable,
// so a table must be built before its entries are compared.
Color Entry(const CColorContour& c, int k, int palette) { return c.TableColor(k, palette); }

struct RampCase {
  int entry;
  Color color;
};

}  // namespace

// Checks the ramps the tables are sampled from. They run from entry 0 to 36, and colour entries 35
// and 36 are both pure blue, so the top of the colour table looks the same whichever of the two is
// picked.
TEST(ColorTables, RampsHoldTheFixedColoursAndGreys) {
  const CColorContour c;
  const RampCase colours[] = {{0, Rgb(255, 0, 255)}, {5, Rgb(255, 0, 0)},  {13, Rgb(255, 255, 0)},
                              {25, Rgb(0, 255, 0)},  {31, Rgb(0, 100, 150)}, {35, Rgb(0, 0, 255)},
                              {36, Rgb(0, 0, 255)}};
  for (const RampCase& r : colours) {
    const auto* e = c.m_colorRamp[r.entry];
    EXPECT_EQ(Rgb(e[0], e[1], e[2]), r.color) << "entry " << r.entry;
  }
  // The expected greys equal 255 * k / 36 rounded to the nearest integer: entry 1 is 7.08 and
  // gives 7, entry 6 is 42.5 and gives 43, entry 35 is 247.9 and gives 248.
  const int greys[] = {0, 7, 14, 21, 28, 35, 43, 50};
  for (int k = 0; k < 8; ++k) EXPECT_EQ(c.m_greyRamp[k][0], greys[k]) << k;
  EXPECT_EQ(c.m_greyRamp[35][1], 248);
  EXPECT_EQ(c.m_greyRamp[36][2], 255);
}

// A table for n bands has n + 1 entries, 0 to n. The band counts include 1, where just ramp entry
// 0 is sampled, and 36, where almost every ramp entry is used.
TEST(ColorTables, TableEntriesFollowTheRampAndTheLastEntryStaysInside) {
  CColorContour c;
  for (int n : {30, 10, 36, 1}) {
    c.i_number_of_levels = n;
    c.BuildColorTable();
    for (int k = 0; k < n; ++k) {
      // Integer division spreads n entries over the 37 of the ramp: with 30 bands, entry 14 takes
      // 518 / 30 = 17 and entry 29 takes 1073 / 30 = 35.
      const int r = 37 * k / n;
      EXPECT_EQ(Entry(c, k, -1), Rgb(c.m_colorRamp[r][0], c.m_colorRamp[r][1], c.m_colorRamp[r][2])) << n << " " << k;
      EXPECT_EQ(Entry(c, k, 1), Rgb(c.m_greyRamp[r][0], c.m_greyRamp[r][0], c.m_greyRamp[r][0])) << n << " " << k;
    }
    // Entry n would be ramp entry 37: it repeats the last one.
    EXPECT_EQ(Entry(c, n, -1), Rgb(0, 0, 255));
    EXPECT_EQ(Entry(c, n, 1), Rgb(255, 255, 255));
  }
  c.i_number_of_levels = 30;
  c.BuildColorTable();
  const Color first = Entry(c, 0, -1), band5 = Entry(c, 5, -1);
  // Reversal mirrors all n + 1 entries, so entry k swaps with entry n - k: with 30 bands 25
  // receives the former 5 and 30 the former 0.
  c.ReverseColorTable();
  EXPECT_EQ(Entry(c, 0, -1), Rgb(0, 0, 255));  // the former entry n
  EXPECT_EQ(Entry(c, 25, -1), band5);
  EXPECT_EQ(Entry(c, 30, -1), first);
}

class ColorLevelsTest : public DisplayTest {
 protected:
  // The contour settings are global, so they return to their defaults both before and after a
  // test; a band count or user range left behind would change the boundaries computed next.
  void SetUp() override {
    DisplayTest::SetUp();
    contour = CColorContour();
    g_bFillSpectra = 1;
    g_SurfaceWaveParams.iImageMode = 0;
    parameter.i_data_domain = kDomainTime;
  }
  void TearDown() override {
    contour = CColorContour();
    DisplayTest::TearDown();
  }
};

// With 30 bands the range -10 .. 10 is split into 28 intervals, and boundary k lies at minimum + k
// * interval: -10 + 1 * 0.714 = -9.286. The two outermost boundaries are replaced by -10000 and
// 100000, so values outside the range still fall into an end band.
TEST_F(ColorLevelsTest, DefaultBoundariesOfTimeAndFrequencyData) {
  ComputeContourLevels();
  EXPECT_FLOAT_EQ(g_fLevelMin, -10.0f);
  EXPECT_NEAR(contour.f_interval, 20.0f / 28.0f, 1e-6);
  EXPECT_EQ(contour.f_level[0], -10000.0f);
  EXPECT_NEAR(contour.f_level[1], -9.2857143f, 1e-5);
  EXPECT_NEAR(contour.f_level[28], 10.0f, 1e-5);
  EXPECT_NEAR(contour.f_level[29], 10.714286f, 1e-5);
  EXPECT_EQ(contour.f_level[30], 100000.0f);

  parameter.i_data_domain = kDomainFrequency;
  ComputeContourLevels();
  EXPECT_FLOAT_EQ(g_fLevelMin, 0.0f);
  // Image mode 1 narrows the range of frequency data from a minimum of 0 to 0.5 .. 1.
  g_SurfaceWaveParams.iImageMode = 1;
  ComputeContourLevels();
  EXPECT_FLOAT_EQ(g_fLevelMin, 0.5f);
  EXPECT_FLOAT_EQ(g_fLevelMax, 1.0f);
  // TearDown does not restore the image mode, so it is put back here for tests of other fixtures.
  g_SurfaceWaveParams.iImageMode = 0;
}

TEST_F(ColorLevelsTest, BandOfAValueIncludingBoundariesOutsideValuesAndNaN) {
  ComputeContourLevels();
  contour.BuildColorTable();
  struct Case {
    float value;
    int band;
  };
  // A value's band follows from its distance to the minimum: 0.3 gives (0.3 + 10) / 0.714 = 14.4,
  // band 14. The value 20 is already past boundary 29 at 10.71 and so belongs to the last band.
  const Case cases[] = {{-9.9f, 0},
                        {contour.f_level[1], 1},  // on a boundary: the upper band
                        {0.3f, 14},
                        {20.0f, 29},
                        {-20000.0f, 0},  // below the lowest boundary: lowest band
                        {200000.0f, 29}, // above the highest: highest band
                        {std::numeric_limits<float>::infinity(), 29}};
  for (const Case& c : cases) EXPECT_EQ(contour.BandOfValue(c.value), c.band) << c.value;
  // Three different start values make an untouched output recognisable after the NaN call.
  int r = 1, g = 2, b = 3;
  contour.GetLevelColor(std::nanf(""), -1, r, g, b);
  EXPECT_EQ(r, 1);  // NaN leaves what the caller set
  EXPECT_EQ(contour.BandOfValue(std::nanf("")), -1);
  contour.GetLevelColor(200000.0f, -1, r, g, b);
  EXPECT_EQ(Rgb(r, g, b), Rgb(0, 0, 255));
}

TEST_F(ColorLevelsTest, CellPaintersReturnTheirCodes) {
  ComputeContourLevels();
  contour.BuildColorTable();
  // The corners go round the cell, so z[i] and z[i + 1] share an edge and z[3] closes it with
  // z[0]. The saddle below relies on this order: alternating -5 and 5 cross all four edges.
  const int x[4] = {0, 0, 100, 100};
  const int y[4] = {0, -100, -100, 0};
  struct Case {
    float z[4];
    int fill;
    int lines;
  };
  // At the default interval 0.1 and 0.2 give 14.1 and 14.3, both band 14, so no boundary passes
  // through the first cell.
  const Case cases[] = {
      {{0.1f, 0.2f, 0.2f, 0.1f}, 3, 0},       // inside one band
      {{-5.0f, 5.0f, 5.0f, -5.0f}, 2, 0},     // crossed by levels on two edges
      {{-5.0f, 5.0f, -5.0f, 5.0f}, 1, 1},     // a saddle: all four edges crossed
      {{-20000.f, -20000.f, -20000.f, -20000.f}, 4, 0},  // below every band: the last entry
  };
  for (const Case& c : cases) {
    platform::RecordingCanvas dc;
    EXPECT_EQ(contour.FillCellBands(dc, x, y, c.z), c.fill) << c.z[0];
    EXPECT_EQ(contour.DrawCellContours(dc, x, y, c.z), c.lines) << c.z[0];
  }
  // A cell without values stays unpainted.
  platform::RecordingCanvas dc;
  // One NaN corner is enough to leave the whole cell unpainted.
  const float nan4[4] = {std::nanf(""), 0.0f, 0.0f, 0.0f};
  contour.FillCellBands(dc, x, y, nan4);
  // The flat painter returns 3 for NaN as well as for a painted cell, so only the recorded calls
  // show whether something was drawn.
  EXPECT_EQ(contour.FillCellFlat(dc, x, y, std::nanf("")), 3);
  EXPECT_TRUE(dc.Calls().empty());
  // The flat cell takes the band of its value.
  EXPECT_EQ(contour.FillCellFlat(dc, x, y, 0.3f), 3);
  ASSERT_EQ(dc.CallsOf(CanvasCall::Polygon).size(), 1u);
  EXPECT_EQ(dc.CallsOf(CanvasCall::Polygon)[0].brush.color, contour.TableColor(14, -1));
  // Flat cells carry no outline, which would otherwise draw a grid over the colours.
  EXPECT_EQ(dc.CallsOf(CanvasCall::Polygon)[0].pen.style, platform::PS_NULL);
}

TEST_F(ColorLevelsTest, ColourBarLabelsEverySecondBandAndNeedsADivisor) {
  ComputeContourLevels();
  contour.BuildColorTable();
  platform::RecordingCanvas dc;
  // The sixth argument divides the labels. With 1 the first label is boundary 1 itself, -9.2857
  // printed as -9.29, and 30 bands give 15 labels.
  contour.DrawColorBar(dc, 1000, 500, 1000, 1, 1.0f, 1);
  const auto boxes = dc.CallsOf(CanvasCall::Rectangle);
  ASSERT_EQ(boxes.size(), 30u);
  EXPECT_EQ(boxes[0].points[0], (platform::Point{1070, -500}));
  EXPECT_EQ(boxes[0].points[1], (platform::Point{1110, -500 + 23}));
  EXPECT_EQ(boxes[0].brush.color, contour.TableColor(0, -1));
  EXPECT_EQ(dc.Texts().size(), 15u);
  EXPECT_EQ(dc.Texts()[0], "-9.29");
  // A silent first trace gives no divisor: the bar is drawn without labels.
  platform::RecordingCanvas silent;
  contour.DrawColorBar(silent, 1000, 500, 1000, 1, 0.0f, 1);
  EXPECT_EQ(silent.CallsOf(CanvasCall::Rectangle).size(), 30u);
  EXPECT_TRUE(silent.Texts().empty());
}

TEST_F(ColorLevelsTest, SetupColorScaleSetsTheBandsAndRefusesScalesThatCannotBeDrawn) {
  LoadRecord(3, 8, 100, 1000.0f, [](int, int j) { return j * 0.1f; });
  parameter.f_max_amplitude = 2.0f;
  struct Case {
    const char* minimum;
    const char* maximum;
    const char* interval;
    int bands;  // 0: refused
  };
  // Accepted scales get more bands than the range has intervals: 1 / 0.125 = 8 intervals and two
  // outer bands make 10. The step 0.1 has no exact binary form, and its expected count is 11. The
  // range -1e30 .. 1e30 has far more intervals than an int can hold, so it has to be refused
  // before such a count is used.
  const Case cases[] = {{"0", "1", "0.125", 10}, {"0", "1", "0.1", 11},  {"1", "1", "0.1", 0},
                        {"2", "1", "0.1", 0},    {"0", "1", "0", 0},     {"0", "1", "-0.5", 0},
                        {"0", "100", "1", 0},    {"-1e30", "1e30", "1", 0}};
  for (const Case& c : cases) {
    contour = CColorContour();
    // A start value other than 1 shows both outcomes: an accepted scale sets vscale to 1, a
    // refused one leaves 0.5.
    parameter.vscale = 0.5f;
    parameter.StoreDisplaySet(0);
    ui.ui.messages.clear();
    platform::DialogResponse r;
    r.templateId = CDlgContourSetup::IDD;
    r.texts = {{CDlgContourSetup::IDC_MINIMUM, c.minimum},
               {CDlgContourSetup::IDC_MAXIMUM, c.maximum},
               {CDlgContourSetup::IDC_INTERVAL, c.interval}};
    ui.ui.QueueDialog(r);
    // The command counts as handled even when the scale is refused; refusal shows in the message
    // and the unchanged settings.
    ASSERT_TRUE(view->m_commands.Execute(ID_SETUP_COLOR_SCALE));
    if (c.bands == 0) {
      ASSERT_EQ(ui.ui.messages.size(), 1u) << c.interval;
      EXPECT_EQ(ui.ui.messages[0].text.rfind("Wrong contour setting !", 0), 0u);
      EXPECT_EQ(contour.i_number_of_levels, 30);
      EXPECT_EQ(contour.i_user_range, 0);
      EXPECT_FLOAT_EQ(parameter.vscale, 0.5f);
    } else {
      EXPECT_TRUE(ui.ui.messages.empty());
      EXPECT_EQ(contour.i_number_of_levels, c.bands) << c.interval;
      EXPECT_EQ(contour.i_user_range, 1);
      EXPECT_FLOAT_EQ(parameter.vscale, 1.0f);
    }
  }
  // The bands of 0 .. 1 by 0.125 on the next paint; the gain of every trace is 1.
  contour = CColorContour();
  platform::DialogResponse r;
  r.templateId = CDlgContourSetup::IDD;
  r.texts = {{CDlgContourSetup::IDC_MINIMUM, "0"},
             {CDlgContourSetup::IDC_MAXIMUM, "1"},
             {CDlgContourSetup::IDC_INTERVAL, "0.125"}};
  ui.ui.QueueDialog(r);
  view->m_commands.Execute(ID_SETUP_COLOR_SCALE);
  // The typed minimum and interval now replace the automatic range, so boundary k is 0 + k * 0.125
  // and boundary 8 meets the typed maximum.
  ComputeContourLevels();
  EXPECT_FLOAT_EQ(contour.f_level[1], 0.125f);
  EXPECT_FLOAT_EQ(contour.f_level[8], 1.0f);
  EXPECT_FLOAT_EQ(contour.f_level[9], 1.125f);
  EXPECT_FLOAT_EQ(TraceDisplayGain(1), 1.0f);
}

TEST_F(ColorLevelsTest, SetupColorScaleIsEnabledForColourPlotsOfLoadedTraces) {
  // Every query uses a fresh CCmdUI, because the handler writes its answer into the object.
  platform::CCmdUI off(ID_SETUP_COLOR_SCALE);
  view->m_commands.UpdateUi(off);
  EXPECT_FALSE(off.m_enabled);
  LoadRecord(2, 4, 100, 1000.0f, [](int, int) { return 0.0f; });
  contour.i_plot_kind = -3;
  platform::CCmdUI wiggle(ID_SETUP_COLOR_SCALE);
  view->m_commands.UpdateUi(wiggle);
  EXPECT_FALSE(wiggle.m_enabled);
  contour.i_plot_kind = 0;
  platform::CCmdUI colour(ID_SETUP_COLOR_SCALE);
  view->m_commands.UpdateUi(colour);
  EXPECT_TRUE(colour.m_enabled);
}

// CBandColors must give the same band as BandOfValue for every finite or infinite value tried, on
// the default scale and on user scales from 2 to 36 bands.
TEST_F(ColorLevelsTest, FastBandLookupAgreesWithTheBandRule) {
  struct Scale {
    int bands;
    float minimum, interval;
  };
  for (const Scale& sc : {Scale{30, -10.0f, 0.0f}, Scale{10, 0.0f, 0.125f}, Scale{36, -1.0f, 0.001f}, Scale{2, 0.0f, 1.0f},
                          Scale{3, -5.0f, 5.0f}}) {
    contour = CColorContour();
    contour.i_number_of_levels = sc.bands;
    // An interval of 0 in the table stands for the default scale; otherwise minimum and interval
    // must be set before the levels are computed.
    if (sc.interval > 0.0f) {
      contour.i_user_range = 1;
      g_fLevelMin = sc.minimum;
      contour.f_interval = sc.interval;
    }
    ComputeContourLevels();
    contour.BuildColorTable();
    const CBandColors fast(contour, -1);
    std::vector<float> values = {-1e30f, -10000.0f, 100000.0f, 1e30f, std::numeric_limits<float>::infinity(),
                                 -std::numeric_limits<float>::infinity()};
    // Each boundary is tried with its nearest float on either side, where a rounding error of a
    // single step would already select the wrong band.
    for (int k = 0; k <= sc.bands; ++k) {
      values.push_back(contour.f_level[k]);
      values.push_back(std::nextafter(contour.f_level[k], -1e38f));
      values.push_back(std::nextafter(contour.f_level[k], 1e38f));
    }
    // The sweep covers about -21.9 to 21.9, beyond both ends of the default range.
    for (int i = -3000; i <= 3000; ++i) values.push_back(i * 0.00731f);
    for (float v : values) EXPECT_EQ(fast.Band(v), contour.BandOfValue(v)) << sc.bands << " " << v;
    // NaN has no band, so the caller's fallback colour comes back unchanged.
    EXPECT_EQ(fast.ColorOf(std::nanf(""), 7u), 7u);
  }
}
