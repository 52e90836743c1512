// CCA against log10(J0^2/J1^2) from scipy on the ring of the synthetic
// field, the layouts it refuses, the file-list form with files of other
// lengths and the image of the ratio; F-K beam forming of a plane wave on
// a grid node, with a silent channel, and its average direction.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/command_ids.h"
#include "core/settings_section.h"
#include "core/dialogs/generic_dialogs.h"
#include "filelist/group/file_list.h"
#include "formats/seg2/seg2_file.h"
#include "platform/paths.h"
#include "spac_references.inc"
#include "support/user_report.h"
#include "surfacewave/array/mam_array.h"
#include "surfacewave/cca/cca.h"
#include "surfacewave/params/phase_velocity_dialog.h"
#include "surfacewave/fk/fk_spectrum.h"
#include "surfacewave/surface_wave_params.h"
#include "surfacewave/surfacewave_command_ids.h"
#include "surfacewave_test_env.h"

namespace refs = spac_references;
using surfacewavetest::Receiver;
using surfacewavetest::SurfaceWaveTest;

namespace cca_fk_test {

// The outer ring of the double circle: 18 receivers at 20-degree steps.
std::vector<Receiver> Ring(double radius, int count) {
  // The angle of receiver j is j * 360 / count degrees, counted from the x axis, so 18 receivers
  // stand 20 degrees apart. The centre receiver is not part of the result; every entry lies on the
  // circle.
  std::vector<Receiver> ring;
  for (int j = 0; j < count; ++j) {
    const double a = 2.0 * 3.141592653589793 * j / count;
    ring.push_back({radius * std::cos(a), radius * std::sin(a)});
  }
  return ring;
}

}  // namespace cca_fk_test

using namespace cca_fk_test;

TEST_F(SurfaceWaveTest, CcaOfAnIsotropicFieldIsTheRatioOfJ0AndJ1) {
  const float radius = refs::kArraySize / 2;
  LoadRows(surfacewavetest::PlaneWaveField(Ring(radius, 18), refs::kCcaSamples, refs::kSamplingUs, refs::kVelocity, 5),
           refs::kSamplingUs);
  int circle = 0;
  // The last argument switches noise compensation; with 0 the call gives one trace. The result
  // replaces the loaded field in the trace store, so H(0) and S(0, k) below read the ratio, with k
  // as the frequency bin.
  ASSERT_EQ(CalculateCca(radius, 18, g_TraceStore.pHeaders, g_TraceStore.ppData, &circle, 0), 1);
  EXPECT_EQ(circle, 18);
  // The result's receiver position is the radius in centimetres, the same rule that gives 200 for
  // 2 m and 500 for a 10 m diameter in the tests below.
  EXPECT_EQ(H(0).i_receiver, 5000);
  EXPECT_EQ(H(0).i_samples, refs::kCcaSamples);
  EXPECT_EQ(S(0, 0), 0.0f) << "frequency 0 gives 0";
  int compared = 0;
  for (std::size_t k = 0; k < std::size(refs::kCcaBins); ++k) {
    // Bins marked kNone have no reference value and are passed over; the count after the loop
    // keeps the test from succeeding with nearly all of them skipped.
    if (refs::kCcaLogRatio[k] == refs::kNone) continue;
    EXPECT_NEAR(S(0, refs::kCcaBins[k]), refs::kCcaLogRatio[k], 1e-5) << refs::kCcaBins[k];
    ++compared;
  }
  EXPECT_GT(compared, 10);
  EXPECT_TRUE(platform::FileExists(platform::LogPath("CCA_Calculation.txt")));
}

TEST_F(SurfaceWaveTest, CcaRefusesLayoutsWithoutTheTracesItNeeds) {
  Load(5, 64, 1000.0f, [](int i, int j) { return static_cast<float>(std::sin(0.1 * (i + 1) * j)); });
  int circle = 0;
  // Three receivers make a circle of their own, but five are too few for the next layout, which
  // takes six. The refusal returns -1 and names both numbers.
  EXPECT_EQ(CalculateCca(1.0f, 5, g_TraceStore.pHeaders, g_TraceStore.ppData, &circle, 0), -1);
  EXPECT_TRUE(MessageShown("CCA needs 6 traces on the circle; 5 traces are in memory."));
  EXPECT_EQ(CalculateCca(1.0f, 0, g_TraceStore.pHeaders, g_TraceStore.ppData, &circle, 0), -1);
  Load(6, 64, 1000.0f, [](int i, int j) { return static_cast<float>(std::sin(0.1 * (i + 1) * j)); });
  // The six traces are all used up by the circle, so nothing is left for the centre receiver that
  // the compensation needs.
  EXPECT_EQ(CalculateCca(1.0f, 6, g_TraceStore.pHeaders, g_TraceStore.ppData, &circle, 1), -1);
  EXPECT_TRUE(MessageShown("Noise compensation needs the centre receiver as trace 6"));
  // Four traces: three on the circle and the centre.
  Load(4, 64, 1000.0f, [](int i, int j) { return static_cast<float>(std::sin(0.1 * (i + 1) * j + i)); });
  // With compensation on, two traces come back instead of one, and the circle count leaves out the
  // centre: 3 of the 4 traces.
  ASSERT_EQ(CalculateCca(1.0f, 4, g_TraceStore.pHeaders, g_TraceStore.ppData, &circle, 1), 2);
  EXPECT_EQ(circle, 3);
  EXPECT_EQ(H(1).i_receiver, 200);
  for (int i = 0; i < 64; ++i) ASSERT_TRUE(std::isfinite(S(0, i)) && std::isfinite(S(1, i))) << i;
  // A silent circle gives 0 (not infinity) where Z1 vanishes.
  Load(3, 64, 1000.0f, [](int, int) { return 0.0f; });
  ASSERT_EQ(CalculateCca(1.0f, 3, g_TraceStore.pHeaders, g_TraceStore.ppData, &circle, 0), 1);
  for (int i = 0; i < 64; ++i) ASSERT_EQ(S(0, i), 0.0f);
}

TEST_F(SurfaceWaveTest, FileListCcaTakesTheFirstFilesLengthFromLongerFiles) {
  // The list is a global, so its count goes back to 0 before the two files are added; otherwise
  // entries of an earlier test would come first and set the length.
  g_FileList.nFiles = 0;
  g_FileList.iCurrentFileType = kFileSeg2;
  g_FileList.ApplyHeaderPositions(0);
  const int lengths[] = {256, 1024};
  // One set of rows, sized for the longer file, serves both files. The header's i_samples tells
  // the writer how much of each row belongs to the file: 256 samples, then 1024.
  std::vector<std::vector<float>> rows(3, std::vector<float>(1024));
  for (int f = 0; f < 2; ++f) {
    std::vector<float*> pointers;
    std::vector<CHeader> headers(3);
    for (int t = 0; t < 3; ++t) {
      for (int j = 0; j < lengths[f]; ++j) rows[t][j] = static_cast<float>(std::sin(0.05 * (t + 2) * j));
      pointers.push_back(rows[t].data());
      headers[t].f_sampling = 1000.0f;
      headers[t].i_samples = lengths[f];
    }
    const std::string path = File("cca" + std::to_string(f + 1) + ".sg2");
    ASSERT_EQ(CSeg2File().WriteSeg2File(path, pointers.data(), headers.data(), 3, UserReport()), 1);
    g_FileList.AddNumberedFile(path, 0.0f, 0.0f, 1.0f);
  }
  // The result goes into the rows and headers of the trace store, so traces must be loaded before
  // the call. They are silent and have no receiver position, so the 200 checked below can only
  // come from the calculation.
  Load(3, 256, 1000.0f, [](int, int) { return 0.0f; });
  int circle = 0;
  ASSERT_EQ(CalculateCcaOfFileList(2.0f, g_TraceStore.pHeaders, g_TraceStore.ppData, &circle, 0), 1);
  // The first file sets the length: the second one's 1024 samples do not lengthen the result.
  EXPECT_EQ(H(0).i_samples, 256);
  EXPECT_EQ(H(0).i_receiver, 200);
  EXPECT_TRUE(platform::FileExists(File("CCA_Inverted_PhaseVelocity_1.txt")));
  for (int i = 0; i < 256; ++i) ASSERT_TRUE(std::isfinite(S(0, i))) << i;
}

TEST_F(SurfaceWaveTest, TheCcaImageComparesTheRatioWithTheTheory) {
  // A ratio of 1 (log 0) at every frequency, radius 10 m, 1 Hz steps.
  Load(1, 64, 1000.0f, [](int, int) { return 0.0f; });
  // The header describes the ratio trace in other units than a waveform: f_sampling is the
  // frequency step times 1000, so 1000 is 1 Hz, and i_receiver is the radius in centimetres, so
  // 1000 is 10 m.
  CHeader& h = g_TraceStore.pHeaders[0];
  h.f_sampling = 1000.0f;
  h.i_receiver = 1000;
  CSurfaceWaveParams p;
  p.fVelocityStart = 0.0f;
  // Velocities are in km/s: 0 to 0.5 in steps of 0.005 gives 100 samples, 5 m/s apart. Sample 20
  // is therefore 100 m/s and sample 80 is 400 m/s.
  p.PV_END = 0.5f;
  p.PV_INTERVAL = 0.005f;
  p.F_END = 40.0f;
  const int traces = TransformCcaToPhaseVelocity(p, g_TraceStore.pHeaders, g_TraceStore.ppData, 0);
  // One trace per frequency step below F_END: 40 Hz / 1 Hz = 40 traces, for 0 to 39 Hz. Trace i is
  // i Hz and carries 100 * i as its receiver position, hence 700 for trace 7.
  ASSERT_EQ(traces, 40);
  EXPECT_EQ(p.nOutputSamples, 100);
  EXPECT_EQ(p.iMethod, 2);
  EXPECT_EQ(H(7).i_receiver, 700);
  EXPECT_FLOAT_EQ(H(7).f_sampling, 5000.0f);
  // At 0 Hz kr is 0 and so is J1, which leaves no theoretical ratio to compare with; the whole
  // trace is 0.
  for (int j = 0; j < 100; ++j) EXPECT_EQ(S(0, j), 0.0f);
  // At 20 Hz and 100 m/s, kr = 12.57 where J1 < 0: the sample is the ratio itself.
  const double x = 2.0 * 3.141592653589793 * 20.0 * 10.0 / 100.0;
  ASSERT_LT(std::cyl_bessel_j(1.0, x), 0.0);
  // The stored log ratio of 0 stands for 10^0 = 1, which is the value expected here.
  EXPECT_FLOAT_EQ(S(20, 20), 1.0f);
  // At 5 Hz and 400 m/s: |1 - J0^2/J1^2|.
  const double y = 2.0 * 3.141592653589793 * 5.0 * 10.0 / 400.0;
  // Here kr is 0.785, J0 is about 0.852 and J1 about 0.363, so the theory gives 5.50 and the
  // sample should be about 4.50. The tolerance grows with the theoretical ratio.
  const double a = std::pow(std::cyl_bessel_j(0.0, y) / std::cyl_bessel_j(1.0, y), 2);
  EXPECT_NEAR(S(5, 80), std::fabs(1.0 - a), 1e-4 * a);
}

TEST_F(SurfaceWaveTest, CcaCommandAsksTheDiameterAndKeepsIt) {
  LoadRows(surfacewavetest::PlaneWaveField(Ring(5.0, 8), 512, 1000.0, 300.0, 3), 1000.0f);
  // Both answers must be queued before Run, because the command asks for the diameter and then for
  // the compensation while it is running.
  Answer(CDlgFloatInput::IDD, {{CDlgFloatInput::IDC_VALUE, "10"}});
  ui().QueueAnswer(platform::IDNO);
  ASSERT_TRUE(Run(ID_CCA));
  EXPECT_TRUE(MessageShown("Apply noise compensation ?"));
  EXPECT_EQ(Count(), 1);
  EXPECT_EQ(parameter.i_data_kind, kDataCcaRatio);
  EXPECT_EQ(parameter.i_data_domain, kDomainFk);
  EXPECT_EQ(g_SurfaceWaveParams.nCcaCount, 8);
  // The dialog takes a diameter but the calculation a radius: 10 m becomes 5 m, stored as 500 cm.
  EXPECT_EQ(H(0).i_receiver, 500);
  float diameter = 0.0f;
  CSettingsSection().GetFloat("CCA_DIAMETER", diameter);
  EXPECT_FLOAT_EQ(diameter, 10.0f);
  // The phase velocity command works on the ratio, so it has to be available once the data kind
  // has changed to it.
  EXPECT_TRUE(Enabled(ID_CCA_PHASE_VELOCITY));
  Run(ID_EDIT_UNDO_TRACES);
  EXPECT_EQ(Count(), 8);
}

// A frequency range with no step in it gives no image: the ratio stays
// shown, with the undo levels it had and no Redo.
TEST_F(SurfaceWaveTest, CcaPhaseVelocityWithNoFrequencyChangesNothing) {
  LoadRows(surfacewavetest::PlaneWaveField(Ring(5.0, 8), 512, 1000.0, 300.0, 3), 1000.0f);
  Answer(CDlgFloatInput::IDD, {{CDlgFloatInput::IDC_VALUE, "10"}});
  ui().QueueAnswer(platform::IDNO);
  ASSERT_TRUE(Run(ID_CCA));
  const float ratio = S(0, 40);
  // Start and end are both 0 Hz, so the command passes its dialog and then finds no frequency to
  // transform.
  Answer(CPhaseVelocity::IDD, {{CPhaseVelocity::IDC_FREQUENCY_START, "0"}, {CPhaseVelocity::IDC_FREQUENCY_END, "0"}});
  ASSERT_TRUE(Run(ID_CCA_PHASE_VELOCITY));
  EXPECT_EQ(Count(), 1);
  EXPECT_EQ(parameter.i_data_kind, kDataCcaRatio);
  EXPECT_EQ(S(0, 40), ratio);
  // The one snapshot is that of the CCA command. A second one left by the transformation without a
  // result would make the Undo below bring back the ratio instead of the 8 receivers.
  EXPECT_EQ(g_TraceStore.nUndoSnapshots, 1);
  EXPECT_FALSE(Enabled(ID_EDIT_REDO_TRACES)) << "nothing was undone";
  Run(ID_EDIT_UNDO_TRACES);
  EXPECT_EQ(Count(), 8);
}

namespace cca_fk_test {

// A plane wave of one frequency bin with the wavenumber (kx, ky) on the
// double circle of 100 m; the grid of 10 wavenumbers a side at 200 m/s.
struct FkCase {
  // 512 samples of 10 ms last 5.12 s, so df is 0.1953 Hz and bin 20 is 3.906 Hz. The wave has a
  // whole number of periods in the record, so its energy stays in that one bin.
  static constexpr int kSamples = 512;
  static constexpr float kSamplingUs = 10000.0f;
  static constexpr int kBin = 20;
  static constexpr int kWaveNumbers = 10;
  static constexpr float kMinVelocity = 200.0f;
  CMamArray array;
  CFkGeometry geometry;
  std::vector<std::vector<float>> rows;
  float df = 0.0f, kmax = 0.0f, dk = 0.0f;

  explicit FkCase(const std::string& folder, int a, int b) {
    array.iGeometry = CMamArray::kDoubleCircle37;
    array.ArraySize = 100.0f;
    std::vector<CHeader> headers(37);
    int count = 37;
    // The receivers must be built first; the loop below copies their coordinates, and the same
    // coordinates give both the delays of the wave and the steering of the beam.
    array.BuildGeometry(&count, headers.data(), folder);
    for (int i = 0; i < 37; ++i) {
      geometry.x.push_back(array.m_receivers[i].f_x);
      geometry.y.push_back(array.m_receivers[i].f_y);
    }
    df = 1000.0f / (kSamples * kSamplingUs / 1000.0f);
    const float f = kBin * df;
    kmax = 6.2831855f * f / kMinVelocity;
    dk = kmax / kWaveNumbers;
    // Node numbers run from 0 to 20 on each axis and node 10 is wavenumber 0, so a = 14 gives kx =
    // 4 dk and b = 7 gives ky = -3 dk.
    const float kx = static_cast<float>(a) * dk - kmax, ky = static_cast<float>(b) * dk - kmax;
    for (int i = 0; i < 37; ++i) {
      std::vector<float> row(kSamples);
      for (int t = 0; t < kSamples; ++t)
        row[t] = static_cast<float>(std::cos(2.0 * 3.141592653589793 * kBin * t / kSamples -
                                             (kx * geometry.x[i] + ky * geometry.y[i])));
      rows.push_back(row);
    }
  }
  // The pointers refer to the case's own rows, so the case must outlive them and its rows must not
  // be resized while they are in use.
  std::vector<float*> Pointers() {
    std::vector<float*> p;
    for (auto& r : rows) p.push_back(r.data());
    return p;
  }
};

}  // namespace cca_fk_test

TEST_F(SurfaceWaveTest, TheFkPeakOfAPlaneWaveFallsOnItsGridNode) {
  FkCase c(home.Path(""), 14, 7);  // kx = 4 dk, ky = -3 dk: |k| = kmax / 2, 400 m/s
  // A silent channel has no cross spectrum and spoils nothing.
  std::fill(c.rows[5].begin(), c.rows[5].end(), 0.0f);
  // 512 is already a power of two and stays as it is. 4 Hz / 0.1953 Hz = 20.5 is cut to 20, which
  // makes the wave's bin the last one analysed.
  const CFkSpectrum::Grid grid = CFkSpectrum::FrequencyGrid(FkCase::kSamples, FkCase::kSamplingUs, 4.0f);
  ASSERT_EQ(grid.nfft, FkCase::kSamples);
  ASSERT_EQ(grid.nf, FkCase::kBin);
  CFkSpectrum fk;
  std::vector<float> re, im, power;
  auto rows = c.Pointers();
  fk.ComputeCrossSpectra(nullptr, 37, FkCase::kSamples, grid.nfft, grid.nf, rows.data(), re, im);
  fk.BeamForm(nullptr, 37, grid.nf, grid.df, FkCase::kMinVelocity, FkCase::kWaveNumbers, re, im, c.geometry, power);
  // One value that is not finite, from the silent channel's missing power, would spread into every
  // sum it enters, so the whole grid is checked before the peaks.
  for (float v : power) ASSERT_TRUE(std::isfinite(v));
  std::vector<CFkPeak> peaks;
  std::vector<float> frequencies, velocities;
  std::vector<CFkRing> rings;
  fk.PickPeaks(grid.nf, grid.df, FkCase::kMinVelocity, FkCase::kWaveNumbers, 0.0f, peaks, power, nullptr, frequencies,
               velocities, &rings);
  // The lists start at bin 1, not at frequency 0, so bin 20 has index 19.
  const CFkPeak& peak = peaks[FkCase::kBin - 1];
  EXPECT_NEAR(peak.kx, 4 * c.dk, 1e-6);
  EXPECT_NEAR(peak.ky, -3 * c.dk, 1e-6);
  EXPECT_NEAR(peak.velocity, 400.0f, 0.01f);
  // The direction is atan2(ky, kx) = atan2(-3, 4) in degrees, counted from the x axis.
  EXPECT_NEAR(peak.direction, -36.8699f, 1e-3);
  EXPECT_FLOAT_EQ(frequencies[FkCase::kBin - 1], FkCase::kBin * c.df);
  // The ring around the origin points the way of the peak (within the
  // bias of the ring's grid cells), not at 90 degrees minus it.
  const CFkRing& ring = rings[FkCase::kBin - 1];
  EXPECT_NEAR(ring.averageDirection, peak.direction, 10.0f);
  EXPECT_GT(ring.concentration, 0.5f);
  // Frequencies without energy keep velocity 0.
  EXPECT_EQ(velocities[FkCase::kBin - 10], 0.0f);
  // The spectrum file: header, nf grids of 21 x 21, nf peaks.
  ASSERT_TRUE(CFkSpectrum::WriteSpectrumFile(home.Path(""), 21, grid.nf, power, peaks));
  const std::string bytes = testsupport::ReadFileBytes(home.Path("fkspectrum2d.dat"));
  // With 21 nodes a side and 20 frequencies this is 24 + 35280 + 480 = 35784 bytes: 4 for each
  // grid value and 24 for each peak.
  EXPECT_EQ(bytes.size(), 24u + 4u * 21 * 21 * grid.nf + 24u * grid.nf);
  EXPECT_EQ(bytes.substr(0, 8), testsupport::Bytes({1, 0, 0, 0, FkCase::kBin, 0, 0, 0}));
}

TEST(FkSpectrum, MinimumVelocityAndFrequencyGrid) {
  CFkSpectrum fk;
  EXPECT_FLOAT_EQ(fk.MinimumVelocity(1.0f, 200.0f), 200.0f);
  fk.m_bLeanMinimum = 1;
  // With the flag set the given 200 no longer holds: the limit is 300 for a first argument of 1
  // and rises to 1000 for 0.1.
  EXPECT_FLOAT_EQ(fk.MinimumVelocity(1.0f, 200.0f), 300.0f);
  EXPECT_FLOAT_EQ(fk.MinimumVelocity(0.1f, 200.0f), 1000.0f);
  const CFkSpectrum::Grid g = CFkSpectrum::FrequencyGrid(1000, 1000.0f, 0.5f);
  EXPECT_EQ(g.nfft, 1024);
  EXPECT_NEAR(g.df, 0.9765625f, 1e-6);
  EXPECT_EQ(g.nf, 0) << "a maximum frequency below df analyses nothing";
  // The record lasts 10 s, so a step for its full length is 0.1 Hz or finer and the requested
  // maximum would take a million bins or more; nf is held at 1000.
  EXPECT_EQ(CFkSpectrum::FrequencyGrid(100000, 100.0f, 100000.0f).nf, 1000);
}
