// The axis titles name the quantity along each axis for every kind of image
// the program makes, whatever image was shown before: each image is made
// from the same record by the user's command, one after the other.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "display/display_fixture.h"
#include "processing/processing_command_ids.h"
#include "surfacewave/surface_wave_params.h"
#include "surfacewave/surfacewave_command_ids.h"

namespace {

class AxisTitlesTest : public DisplayTest {
 public:
  // A shot record of 24 traces 1 m apart: a wave travelling at 200 m/s.
  void LoadShot() {
    LoadRecord(24, 1024, 100, 500.0f, [](int t, int j) {
      const float time = j * 0.5f - t * 5.0f;  // ms
      return time > 0.0f ? std::sin(2.0f * 3.14159265f * 0.03f * time) * std::exp(-time / 80.0f) : 0.0f;
    });
  }
  bool Run(int id) { return view->m_commands.Execute(id); }

  // The axis titles drawn, among all the titles the axes know.
  std::set<std::string> AxisTitles() {
    static const std::set<std::string> kTitles = {"Time (ms)",      "Distance (m)",          "Depth (m)",
                                                  "Frequency (Hz)", "Phase velocity (m/s)", "Wave number (Cycles/km)"};
    std::set<std::string> found;
    for (const std::string& t : Paint().Texts())
      if (kTitles.count(t)) found.insert(t);
    return found;
  }
};

TEST_F(AxisTitlesTest, EveryImageKindNamesItsAxes) {
  struct Case {
    const char* image;
    std::function<bool(AxisTitlesTest&)> make;
    std::set<std::string> titles;  // the time-axis title, then the distance axis's
  };
  const Case cases[] = {
      {"waveforms", [](AxisTitlesTest&) { return true; }, {"Time (ms)", "Distance (m)"}},
      {"phase velocity-frequency image",
       [](AxisTitlesTest& t) { return t.Run(ID_PHASE_VELOCITY_TRANSFORMATION) && parameter.i_data_kind == kDataPhaseVelocity; },
       {"Phase velocity (m/s)", "Frequency (Hz)"}},
      {"amplitude spectra", [](AxisTitlesTest& t) { return t.Run(ID_SPECTRUM_DFT) && parameter.i_data_domain == kDomainFrequency; },
       {"Frequency (Hz)", "Distance (m)"}},
      {"F-K spectrum", [](AxisTitlesTest& t) { return t.Run(ID_FK_SPECTRUM) && parameter.i_data_domain == kDomainFrequency; },
       {"Frequency (Hz)", "Wave number (Cycles/km)"}},
      {"depth image",
       [](AxisTitlesTest& t) {
         return t.Run(ID_PHASE_VELOCITY_TRANSFORMATION) && t.Run(ID_VELOCITY_DEPTH_TRANSFORMATION) &&
                g_SurfaceWaveParams.iImageKind == 2;
       },
       {"Phase velocity (m/s)", "Depth (m)"}},
      {"coherence",
       [](AxisTitlesTest& t) {
         parameter.pi_selected[0] = 1;
         return t.Run(ID_COHERENCE) && parameter.i_data_kind == kDataCoherence;
       },
       {"Frequency (Hz)", "Distance (m)"}},
      {"phase velocity-frequency image again",
       [](AxisTitlesTest& t) { return t.Run(ID_PHASE_VELOCITY_TRANSFORMATION) && parameter.i_data_kind == kDataPhaseVelocity; },
       {"Phase velocity (m/s)", "Frequency (Hz)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.image);
    LoadShot();
    ASSERT_TRUE(c.make(*this));
    EXPECT_EQ(AxisTitles(), c.titles);
  }
}

TEST_F(AxisTitlesTest, PhaseVelocityImagesAreTitledInTheVerticalDirectionToo) {
  LoadShot();
  ASSERT_TRUE(Run(ID_PHASE_VELOCITY_TRANSFORMATION));
  parameter.i_plot_direction = kPlotDirectionVertical;
  EXPECT_EQ(AxisTitles(), (std::set<std::string>{"Phase velocity (m/s)", "Frequency (Hz)"}));
  parameter.i_plot_direction = kPlotDirectionHorizontal;
}

// Zoomed in far enough that the window shows a small part of the plot, each
// kind of image keeps both of its axis titles whole in the window wherever
// the user scrolls it, in both plot directions and in wiggles and colours.
TEST_F(AxisTitlesTest, ZoomedImagesKeepBothTitlesInTheScrolledWindow) {
  struct Case {
    const char* image;
    std::function<bool(AxisTitlesTest&)> make;
    int direction;
    int plotKind;  // -3 wiggles, 0 colour image
    std::vector<std::string> titles;
  };
  auto waveforms = [](AxisTitlesTest&) { return true; };
  auto spectra = [](AxisTitlesTest& t) { return t.Run(ID_SPECTRUM_DFT) && parameter.i_data_domain == kDomainFrequency; };
  auto fk = [](AxisTitlesTest& t) { return t.Run(ID_FK_SPECTRUM) && parameter.i_data_domain == kDomainFrequency; };
  auto velocity = [](AxisTitlesTest& t) {
    return t.Run(ID_PHASE_VELOCITY_TRANSFORMATION) && parameter.i_data_kind == kDataPhaseVelocity;
  };
  auto depth = [](AxisTitlesTest& t) {
    return t.Run(ID_PHASE_VELOCITY_TRANSFORMATION) && t.Run(ID_VELOCITY_DEPTH_TRANSFORMATION) &&
           g_SurfaceWaveParams.iImageKind == 2;
  };
  constexpr int H = kPlotDirectionHorizontal, V = kPlotDirectionVertical;
  const Case cases[] = {
      {"waveforms", waveforms, H, -3, {"Time (ms)", "Distance (m)"}},
      {"waveforms across", waveforms, V, -3, {"Time (msec)", "Distance (m)"}},
      {"waveforms in colour", waveforms, H, 0, {"Time (ms)", "Distance (m)"}},
      {"amplitude spectra", spectra, H, -3, {"Frequency (Hz)", "Distance (m)"}},
      {"amplitude spectra across", spectra, V, -3, {"Frequency (Hz)", "Distance (m)"}},
      {"F-K spectrum", fk, H, 0, {"Frequency (Hz)", "Wave number (Cycles/km)"}},
      {"F-K spectrum across", fk, V, 0, {"Frequency (Hz)", "Wave number (Cycles/km)"}},
      {"phase velocity-frequency image", velocity, H, 0, {"Phase velocity (m/s)", "Frequency (Hz)"}},
      {"phase velocity-frequency image across", velocity, V, 0, {"Phase velocity (m/s)", "Frequency (Hz)"}},
      {"depth image", depth, H, 0, {"Phase velocity (m/s)", "Depth (m)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.image);
    LoadShot();
    ASSERT_TRUE(c.make(*this));
    parameter.i_plot_direction = c.direction;
    contour.i_plot_kind = c.plotKind;
    Paint(false);
    ExpectTitlesInEveryScrolledWindow(c.titles);
    parameter.i_plot_direction = kPlotDirectionHorizontal;
    contour.i_plot_kind = -3;
  }
}

}  // namespace
