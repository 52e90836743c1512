// The F-K and tau-p transforms, their velocity filters, the 2-D DFT and the
// trace interpolations: spectra against numpy.fft (transform_references.inc),
// the slant stack against its adjoint and a line event, plane waves through
// fans and velocity bands, decimated records interpolated back, and the
// refusals of bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <fstream>
#include <future>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_ids.h"
#include "core/globals.h"
#include "assembly/menus.h"
#include "core/parallel/parallel_for.h"
#include "core/store/store_work.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "filelist/filelist_fixture.h"
#include "filelist/group/file_list.h"
#include "formats/seg2/seg2_file.h"
#include "support/scripted_ui.h"
#include "processing/processing_command_ids.h"
#include "processing/fft/fft_engine.h"
#include "processing/fft/fft_wisdom.h"
#include "processing/spectral/spectral_bookkeeping.h"
#include "processing/transforms/fk_domain.h"
#include "processing/transforms/fk_transform.h"
#include "processing/transforms/fourier_transform_2d.h"
#include "processing/transforms/taup.h"
#include "processing/transforms/trace_interpolation.h"
#include "support/user_report.h"
#include "surfacewave/surface_wave_params.h"
#include "support/same_plans.h"
#include "test_processing_env.h"
#include "transform_references.inc"
#include "support/user_report.h"

namespace transforms_test {

namespace tref = transform_references;
using processingtest::ProcessingTest;

// The small record of the reference script.
float FkInput(int i, int j) {
  return static_cast<float>(std::sin(0.7 * j + 1.3 * i) + 0.05 * i * j - 0.3 * ((i * 7 + j * 3) % 5));
}

// A Ricker wavelet of peak frequency f (Hz) at time t (s).
double Ricker(double t, double f) {
  const double a = 3.141592653589793 * f * t;
  return (1.0 - 2.0 * a * a) * std::exp(-a * a);
}

// Rows of a record of its own: count rows of n samples.
struct Rows {
  Rows(int count, int n) : data(static_cast<std::size_t>(count) * n, 0.0f), rows(count) {
    for (int i = 0; i < count; ++i) rows[i] = data.data() + static_cast<std::size_t>(i) * n;
  }
  std::vector<float> data;
  std::vector<float*> rows;
};

double Energy(const float* x, int n) {
  double e = 0.0;
  for (int j = 0; j < n; ++j) e += static_cast<double>(x[j]) * x[j];
  return e;
}

class TransformsTest : public ProcessingTest {
 protected:
  // traces traces of samples samples at dtUs, receivers spacingCm apart.
  void LoadRecord(int traces, int samples, float dtUs, int spacingCm, const std::function<float(int, int)>& sample) {
    Load(traces, samples, dtUs, sample, spacingCm);
  }
  // A plane wave moving to +x at v m/s (negative: to -x): Ricker of f Hz at
  // t0 ms on the first trace; receivers dx m apart, dt ms.
  void LoadPlaneWave(int traces, int samples, float dtMs, float dx, float v, float f, float t0) {
    LoadRecord(traces, samples, dtMs * 1000.0f, static_cast<int>(dx * 100.0f), [=](int i, int j) {
      const double shift = (v > 0 ? i : traces - 1 - i) * dx / std::fabs(v) * 1000.0;
      return static_cast<float>(Ricker((j * dtMs - t0 - shift) / 1000.0, f));
    });
  }
  // The traces given back by the inverse F-K transform: every sample within
  // 1e-6 of the record's peak of the sample x gave (the transforms run in
  // single precision, as the record is held).
  void ExpectRecordBack(const std::vector<int>& traces, int samples, const std::function<float(int, int)>& x) {
    float peak = 0.0f;
    for (int i : traces)
      for (int j = 0; j < samples; ++j) peak = std::max(peak, std::fabs(x(i, j)));
    for (int i : traces)
      for (int j = 0; j < samples; ++j) ASSERT_NEAR(S(i, j), x(i, j), 1e-6 * peak) << i << " " << j;
  }
  // The peaks the F-K domain is drawn at: each of its rows' largest
  // magnitude of the real parts and of the imaginary parts, over all its
  // bins (those above nh/2 too).
  void ExpectFkRowPeaks(int rows, int nh) {
    for (int r = 0; r < rows; ++r) {
      float re = 0.0f, im = 0.0f;
      for (int f = 0; f < nh; ++f) {
        re = std::max(re, std::fabs(g_TraceStore.ppData[r][f]));
        im = std::max(im, std::fabs(g_TraceStore.ppDataStack[r][f]));
      }
      ASSERT_EQ(parameter.pf_max_amplitude[r], re) << "row " << r;
      ASSERT_EQ(parameter.pf_max_amplitude_im[r], im) << "row " << r;
    }
  }
  // A record of Ricker wavelets (30 Hz, 1 ms, receivers 2 m apart), moving
  // out 5 ms a trace, written as a SEG-2 file of the test's folder.
  void WriteRickerRecord(const std::string& name, int traces, int n) {
    Rows r(traces, n);
    std::vector<CHeader> headers(traces);
    for (int i = 0; i < traces; ++i) {
      headers[i].i_channel = i + 1;
      headers[i].i_receiver = 200 * i;
      headers[i].f_receiver = static_cast<float>(headers[i].i_receiver);
      headers[i].f_sampling = 1000.0f;
      headers[i].i_samples = n;
      for (int j = 0; j < n; ++j) r.rows[i][j] = static_cast<float>(Ricker((j - 40.0 - 5.0 * i) / 1000.0, 30.0));
    }
    ASSERT_EQ(CSeg2File().WriteSeg2File(File(name), r.rows.data(), headers.data(), traces, UserReport()), 1);
  }
  // Returns once the tasks queued on the measuring thread (the plans an
  // open has made ahead) have run.
  static void WaitForBackgroundPlans() {
    std::promise<void> queued;
    fft_wisdom::RunInBackground([&] { queued.set_value(); });
    queued.get_future().wait();
  }
  void AnswerFan(const char* vf1, const char* vf2, const char* vf3, const char* vf4, int reject, int button = 1) {
    Answer(CDlgFKFilter::IDD,
           {{CDlgFKFilter::IDC_VF1, vf1}, {CDlgFKFilter::IDC_VF2, vf2}, {CDlgFKFilter::IDC_VF3, vf3},
            {CDlgFKFilter::IDC_VF4, vf4}},
           {{reject ? CDlgFKFilter::IDC_REJECT : CDlgFKFilter::IDC_METHOD, 1}}, button);
  }
  void AnswerTaup(const char* minP, const char* maxP, const char* interval, int method = 0, int button = 1) {
    Answer(CTaup::IDD, {{CTaup::IDC_MIN_P, minP}, {CTaup::IDC_MAX_P, maxP}, {CTaup::IDC_INTERVAL, interval}},
           {{CTaup::IDC_METHOD + method, 1}}, button);
  }
  void AnswerTaupFilter(const char* vMin, const char* vMax, const char* np, int method = 0, int button = 1) {
    Answer(CDlgTaupFilter::IDD,
           {{CDlgTaupFilter::IDC_MIN_VELOCITY, vMin}, {CDlgTaupFilter::IDC_MAX_VELOCITY, vMax},
            {CDlgTaupFilter::IDC_NP, np}},
           {{CDlgTaupFilter::IDC_METHOD + method, 1}}, button);
  }
};

// ---------------------------------------------------------------- F-K domain

TEST_F(TransformsTest, TransformToFkDomainMatchesNumpyFft2AndComesBack) {
  Reopen(256, 64);
  LoadRecord(5, 16, 1000.0f, 100, FkInput);
  Run(ID_TRANSFORM_TO_FK);
  ASSERT_EQ(Count(), 256);
  EXPECT_EQ(parameter.i_max_samples, 16);
  EXPECT_EQ(parameter.i_data_domain, kDomainFk);
  EXPECT_FLOAT_EQ(parameter.f_sampling_ms, 62.5f);  // 1000 / 1 ms / 16
  EXPECT_EQ(H(0).i_receiver, -50000);                 // wavenumber -128 of 1/256 cycles per m
  EXPECT_EQ(H(255).i_receiver, 49609);
  for (int w = 0; w < 8; ++w) {
    const int row = static_cast<int>(tref::kFkWavenumbers[w]) + 128;
    for (int f = 0; f < 16; ++f) {
      SCOPED_TRACE(testing::Message() << "wavenumber " << tref::kFkWavenumbers[w] << " bin " << f);
      EXPECT_NEAR(S(row, f), tref::kFkDomainRe[w * 16 + f], 1e-6);
      EXPECT_NEAR(g_TraceStore.ppDataStack[row][f], tref::kFkDomainIm[w * 16 + f], 1e-6);
    }
  }
  ExpectFkRowPeaks(256, 16);
  ASSERT_TRUE(Enabled(ID_INVERSE_FROM_FK));
  Run(ID_INVERSE_FROM_FK);
  ASSERT_EQ(Count(), 5);
  EXPECT_EQ(parameter.i_data_domain, kDomainTime);
  EXPECT_FLOAT_EQ(parameter.f_sampling_ms, 1.0f);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(H(i).i_receiver, 100 * i);
    EXPECT_EQ(H(i).i_samples, 16);
  }
  ExpectRecordBack({0, 1, 2, 3, 4}, 16, FkInput);
  EXPECT_FALSE(Enabled(ID_INVERSE_FROM_FK));
}

TEST_F(TransformsTest, TheFkDomainKeepsEverySampleOfTheRecord) {
  // 24 traces of 1,024 (and of 1,001) samples at 0.5 ms: every sample goes
  // into the F-K domain, and Transform then Inverse gives the record back.
  // Trace 5 is 100 samples shorter: what its row holds beyond its samples
  // stays out, and it comes back with zeros after them.
  Reopen(256, 1100);
  for (int n : {1024, 1001}) {
    SCOPED_TRACE(n);
    auto wave = [](int i, int j) { return static_cast<float>(std::sin(0.7 * j + 1.3 * i) + 0.3 * std::cos(0.05 * j * (i + 1))); };
    auto x = [&](int i, int j) { return i == 5 && j >= n - 100 ? 0.0f : wave(i, j); };
    LoadRecord(24, n, 500.0f, 100, wave);
    g_TraceStore.pHeaders[5].i_samples = n - 100;
    Run(ID_TRANSFORM_TO_FK);
    ASSERT_EQ(parameter.i_max_samples, n);
    EXPECT_FLOAT_EQ(parameter.f_sampling_ms, 2000.0f / n);
    ExpectFkRowPeaks(256, n);
    Run(ID_INVERSE_FROM_FK);
    ASSERT_EQ(Count(), 24);
    EXPECT_FLOAT_EQ(parameter.f_sampling_ms, 0.5f);
    std::vector<int> traces;
    for (int i = 0; i < 24; ++i) {
      ASSERT_EQ(H(i).i_samples, n);
      ASSERT_FLOAT_EQ(H(i).f_sampling, 500.0f);
      traces.push_back(i);
    }
    ExpectRecordBack(traces, n, x);
  }
}

TEST_F(TransformsTest, TheFkDomainOfARecordOfAnyLengthComesBack) {
  // Lengths of a large prime factor, which run the transforms' chirp-z
  // form (the primes next to powers of two, 26,769 = 3 x 8,923), and
  // lengths drawn at random: Transform then Inverse gives the record back
  // within 1e-6 of its peak, a quiet trace beside loud ones as well.
  std::vector<int> lengths = {4093, 8191, 16411, 26769, 32749, 65521};
  std::mt19937 draw(86);
  for (int i = 0; i < 3; ++i) lengths.push_back(std::uniform_int_distribution<int>(2000, 65536)(draw));
  Reopen(64, 65536);
  constexpr int kTraces = 7;
  for (int n : lengths) {
    SCOPED_TRACE(n);
    auto x = [](int i, int j) {
      return static_cast<float>((i == 3 ? 0.01 : 1.0 + i) * (std::sin(0.011 * j + 1.3 * i) + 0.3 * std::cos(0.29 * j)));
    };
    LoadRecord(kTraces, n, 500.0f, 100, x);
    Run(ID_TRANSFORM_TO_FK);
    ASSERT_EQ(parameter.i_max_samples, n);
    Run(ID_INVERSE_FROM_FK);
    ASSERT_EQ(Count(), kTraces);
    ExpectRecordBack({0, 1, 2, 3, 4, 5, 6}, n, x);
    // The quiet trace within 1e-6 of its own peak.
    ExpectRecordBack({3}, n, x);
  }
}

// Records of one trace at the ends of the float's range: a largest sample
// below 2^-128 (denormal values, finite and accepted by every reader) and
// samples up to the float's largest, at lengths of both forms of the
// transforms: every value of the F-K domain is finite, and the inverse
// gives the record back (within the spacing of denormal values, or 1e-6 of
// the peak).
TEST_F(TransformsTest, RecordsAtTheEndsOfTheFloatsRangeStayFiniteThroughTheFkDomain) {
  Reopen(64, 40000);
  for (int n : {1024, 3649, 8484, 8191, 26769, 37127}) {
    for (const float top : {0x1p-128f, FLT_MAX}) {
      SCOPED_TRACE(testing::Message() << n << " " << top);
      auto x = [top](int, int j) { return static_cast<float>(top * (0.9 * std::sin(0.013 * j) + 0.1 * std::cos(0.29 * j))); };
      LoadRecord(1, n, 500.0f, 100, x);
      Run(ID_TRANSFORM_TO_FK);
      long notFinite = 0;
      for (int r = 0; r < Count(); ++r)
        for (int f = 0; f < n; ++f)
          notFinite += !std::isfinite(g_TraceStore.ppData[r][f]) + !std::isfinite(g_TraceStore.ppDataStack[r][f]);
      ASSERT_EQ(notFinite, 0);
      Run(ID_INVERSE_FROM_FK);
      ASSERT_EQ(Count(), 1);
      const double tolerance = 1e-6 * top + 64.0 * std::sqrt(static_cast<double>(n)) * FLT_TRUE_MIN;
      for (int j = 0; j < n; ++j) ASSERT_NEAR(S(0, j), x(0, j), tolerance) << j;
    }
  }
}

TEST_F(TransformsTest, TheFkDomainIsTheSameOnOneCoreAsOnEvery) {
  Reopen(256, 600);
  std::vector<std::vector<float>> runs;
  testsupport::RunOnSamePlans([&] {
    runs.clear();
    for (const int threads : {1, 0}) {
      view->m_nParallelThreads = threads;
      LoadRecord(40, 555, 1000.0f, 100, FkInput);
      Run(ID_TRANSFORM_TO_FK);
      std::vector<float> all;
      for (int r = 0; r < 256; ++r) {
        all.insert(all.end(), g_TraceStore.ppData[r], g_TraceStore.ppData[r] + 555);
        all.insert(all.end(), g_TraceStore.ppDataStack[r], g_TraceStore.ppDataStack[r] + 555);
        all.push_back(parameter.pf_max_amplitude[r]);
        all.push_back(parameter.pf_max_amplitude_im[r]);
      }
      Run(ID_INVERSE_FROM_FK);
      for (int i = 0; i < 40; ++i) all.insert(all.end(), g_TraceStore.ppData[i], g_TraceStore.ppData[i] + 555);
      runs.push_back(all);
    }
  });
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_TRUE(runs[0] == runs[1]);
}

TEST_F(TransformsTest, UndoRedoAndLoadingDecideWhetherTheFkDomainCanGoBack) {
  Reopen(256, 64);
  LoadRecord(6, 32, 1000.0f, 200, FkInput);
  Run(ID_TRANSFORM_TO_FK);
  ASSERT_TRUE(Enabled(ID_INVERSE_FROM_FK));
  Run(ID_EDIT_UNDO_TRACES);
  EXPECT_EQ(Count(), 6);
  EXPECT_FALSE(Enabled(ID_INVERSE_FROM_FK));
  EXPECT_EQ(g_nTracesBeforeFk, 0);
  Run(ID_EDIT_REDO_TRACES);
  EXPECT_EQ(Count(), 256);
  EXPECT_TRUE(Enabled(ID_INVERSE_FROM_FK));
  EXPECT_EQ(g_nTracesBeforeFk, 6);
  LoadRecord(3, 32, 1000.0f, 100, FkInput);
  parameter.i_data_domain = kDomainFk;  // even data that claim a spectrum
  EXPECT_FALSE(Enabled(ID_INVERSE_FROM_FK));
  ExpectRefused(ID_INVERSE_FROM_FK, "F-K領域の波形ではありません");
  ExpectRefused(ID_TRANSFORM_TO_FK, "時間領域の波形ではありません");
}

TEST_F(TransformsTest, BetweenFiveHundredAndThousandTracesTheFkDomainHasItsOwnRoom) {
  Reopen(1024, 32);
  LoadRecord(600, 32, 500.0f, 100, FkInput);
  Run(ID_TRANSFORM_TO_FK);
  ASSERT_EQ(Count(), 1024);
  Run(ID_INVERSE_FROM_FK);
  ASSERT_EQ(Count(), 600);
  ExpectRecordBack({0, 299, 599}, 32, FkInput);
}

TEST_F(TransformsTest, WideSpreadsComeBackInTheirOrder) {
  // 1 km spacing x 256 wavenumbers: the positions of the rows round to 0 m
  // for the smallest wavenumbers; the rows keep their order all the same.
  Reopen(256, 32);
  LoadRecord(200, 32, 1000.0f, 100000, FkInput);
  Run(ID_TRANSFORM_TO_FK);
  EXPECT_EQ(H(127).i_receiver, 0);
  EXPECT_EQ(H(129).i_receiver, 0);
  Run(ID_INVERSE_FROM_FK);
  ASSERT_EQ(Count(), 200);
  for (int i : {0, 1, 100, 199}) EXPECT_EQ(H(i).i_receiver, 100000 * i);
  ExpectRecordBack({0, 1, 100, 199}, 32, FkInput);
}

TEST_F(TransformsTest, BadRecordsAreRefusedUnchanged) {
  Reopen(256, 64);
  LoadRecord(1, 32, 1000.0f, 100, FkInput);
  ExpectRefused(ID_TRANSFORM_TO_FK, "At least two traces");
  ExpectRefused(ID_FK_SPECTRUM, "At least two traces");
  AnswerFan("1.6", "1.5", "0.3", "0.2", 0);
  ExpectRefused(ID_VELOCITY_FILTER_FK, "At least two traces");
  LoadRecord(4, 32, 1000.0f, 100, FkInput);
  g_TraceStore.pHeaders[3].i_receiver = 0;  // the last receiver where the first is
  ExpectRefused(ID_TRACE_INTERPOLATION_FK, "same receiver position");
  ExpectRefused(ID_TRACE_INTERPOLATION_FK_UNALIASED, "same receiver position");
  ExpectRefused(ID_TRANSFORM_TO_FK, "same receiver position");
  ExpectRefused(ID_FK_SPECTRUM, "same receiver position");
  AnswerFan("1.6", "1.5", "0.3", "0.2", 0);
  ExpectRefused(ID_VELOCITY_FILTER_FK, "same receiver position");
  LoadRecord(4, 32, 1000.0f, 100, FkInput);
  AnswerFan("1.6", "1.5", "0.3", "0", 0);
  ExpectRefused(ID_VELOCITY_FILTER_FK, "above 0");
  AnswerFan("1.6", "0.2", "1.5", "0.3", 0);
  ExpectRefused(ID_VELOCITY_FILTER_FK, "in order");
  AnswerFan("1.6", "1.5", "0.3", "0.2", 0, platform::IDCANCEL);
  ExpectUnchanged(ID_VELOCITY_FILTER_FK);
}

// ---------------------------------------------------------------- F-K spectrum

TEST_F(TransformsTest, FkSpectrumMatchesNumpyPower) {
  Reopen(100, 256);  // a capacity of at most 128 traces: 64 wavenumbers
  LoadRecord(10, 64, 1000.0f, 100, FkInput);
  Run(ID_FK_SPECTRUM);
  ASSERT_EQ(Count(), 64);
  EXPECT_EQ(parameter.i_max_samples, 4);
  EXPECT_EQ(parameter.i_data_domain, kDomainFrequency);
  EXPECT_FLOAT_EQ(parameter.f_sampling_ms, 1000.0f / 64.0f);
  for (int r = 0; r < 64; ++r)
    for (int f = 0; f < 4; ++f) {
      const double ref = tref::kFkPower[r * 4 + f];
      EXPECT_NEAR(S(r, f), ref, 1e-4 * ref + 1.0) << r << " " << f;
    }
  EXPECT_EQ(g_TraceStore.nUndoSnapshots, 1);
}

// ---------------------------------------------------------------- fan filter

TEST(FkFan, GainsOfTheDefaultFanAndItsReject) {
  const float v[4] = {1600.0f, 1500.0f, 300.0f, 200.0f};
  struct Case {
    float V, pass;
  } cases[] = {{250.0f, 0.5f}, {1000.0f, 1.0f}, {200.0f, 0.0f}, {1600.0f, 0.0f}, {1e9f, 0.0f}, {-300.0f, 0.0f},
               {300.0f, 1.0f}, {1550.0f, 0.5f}};
  for (const Case& c : cases) {
    const float pass = CFkTransform::FanGain(c.V, v[0], v[1], v[2], v[3], 0.0f, 1.0f, 0.0f);
    const float reject = CFkTransform::FanGain(c.V, v[0], v[1], v[2], v[3], 1.0f, 0.0f, 1.0f);
    EXPECT_NEAR(pass, c.pass, 1e-4) << c.V;
    EXPECT_NEAR(reject, 1.0f - pass, 1e-4) << c.V;
  }
}

TEST_F(TransformsTest, AFanRemovesThePlaneWaveItCoversAndKeepsOneItDoesNot) {
  Reopen(64, 1024);
  // 400 m/s across 48 receivers 2 m apart.
  const int traces = 48, n = 512;
  // The measure of "kept" is the energy of the middle traces against theirs
  // before the fan.
  LoadPlaneWave(traces, n, 0.5f, 2.0f, 400.0f, 40.0f, 40.0f);
  const double unit = Energy(g_TraceStore.ppData[20], n) * (traces - 16);
  auto energyAfter = [&](const char* vf1, const char* vf2, const char* vf3, const char* vf4, int reject, float v) {
    LoadPlaneWave(traces, n, 0.5f, 2.0f, v, 40.0f, 40.0f);
    AnswerFan(vf1, vf2, vf3, vf4, reject);
    Run(ID_VELOCITY_FILTER_FK);
    double e = 0.0;
    for (int i = 8; i < traces - 8; ++i) e += Energy(g_TraceStore.ppData[i], n);
    for (int i = 0; i < traces; ++i)
      for (int j = 0; j < n; ++j) EXPECT_TRUE(std::isfinite(S(i, j)));
    return e / unit;
  };
  EXPECT_LT(energyAfter("0.6", "0.5", "0.3", "0.2", 1, 400.0f), 0.02) << "a reject fan over 400 m/s";
  EXPECT_GT(energyAfter("3.0", "2.5", "1.6", "1.5", 1, 400.0f), 0.9) << "a reject fan away from 400 m/s";
  EXPECT_GT(energyAfter("0.6", "0.5", "0.3", "0.2", 0, 400.0f), 0.9) << "a pass fan over 400 m/s";
  EXPECT_GT(energyAfter("0.6", "0.5", "0.3", "0.2", 0, -400.0f), 0.9) << "the same fan, the wave going the other way";
  EXPECT_LT(energyAfter("0.6", "0.5", "0.3", "0.2", 1, -400.0f), 0.02) << "the reject fan, the wave going the other way";
  // Velocities given increasing make the same fan.
  EXPECT_LT(energyAfter("0.2", "0.3", "0.5", "0.6", 1, 400.0f), 0.02);
}

TEST_F(TransformsTest, TheFanTreatsBothDirectionsAlikeAndKeepsTheAmplitudes) {
  Reopen(64, 1024);
  const int traces = 48, n = 512;
  auto kept = [&](float v, float amplitude, const char* vf1, const char* vf2, const char* vf3, const char* vf4) {
    LoadPlaneWave(traces, n, 0.5f, 2.0f, v, 40.0f, 40.0f);
    for (int i = 0; i < traces; ++i)
      for (int j = 0; j < n; ++j) g_TraceStore.ppData[i][j] *= amplitude;
    double before = 0.0, after = 0.0;
    for (int i = 8; i < traces - 8; ++i) before += Energy(g_TraceStore.ppData[i], n);
    AnswerFan(vf1, vf2, vf3, vf4, 0);
    Run(ID_VELOCITY_FILTER_FK);
    for (int i = 8; i < traces - 8; ++i) after += Energy(g_TraceStore.ppData[i], n);
    return after / before;
  };
  // 1,500 m/s under the default fan (Fan-pass 0.3 to 1.5 km/s, edges to 0.2
  // and 1.6 km/s), toward +x and toward -x.
  const double forward = kept(1500.0f, 1.0f, "1.6", "1.5", "0.3", "0.2");
  const double reverse = kept(-1500.0f, 1.0f, "1.6", "1.5", "0.3", "0.2");
  EXPECT_GT(forward, 0.3);
  EXPECT_NEAR(reverse, forward, 0.01 * forward);
  // A wave well inside the fan comes back as it was, amplitude 5 included.
  for (float v : {600.0f, -600.0f}) {
    EXPECT_NEAR(kept(v, 5.0f, "3.0", "2.5", "0.3", "0.2"), 1.0, 0.03) << v;
    float peak = 0.0f;
    for (int j = 0; j < n; ++j) peak = std::max(peak, std::fabs(S(24, j)));
    EXPECT_NEAR(peak, 5.0f, 0.15f) << v;
  }
}

TEST_F(TransformsTest, UnevenSpreadsAreTakenAsEvenlySpacedAtTheirMeanInterval) {
  Reopen(256, 64);
  const int receivers[6] = {0, 100, 250, 300, 420, 500};  // cm: 1 m apart on average
  auto load = [&] {
    LoadRecord(6, 32, 1000.0f, 100, FkInput);
    for (int i = 0; i < 6; ++i) g_TraceStore.pHeaders[i].i_receiver = receivers[i];
  };
  load();
  Run(ID_TRANSFORM_TO_FK);
  ASSERT_EQ(Count(), 256);
  EXPECT_EQ(H(0).i_receiver, -50000);  // wavenumber -128 of 1/256 cycles per m
  Run(ID_INVERSE_FROM_FK);
  ASSERT_EQ(Count(), 6);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(H(i).i_receiver, 100 * i) << "evenly spaced from the first receiver";
    for (int j = 0; j < 32; ++j) ASSERT_NEAR(S(i, j), FkInput(i, j), 1e-5) << i << " " << j;
  }
  load();
  Run(ID_FK_SPECTRUM);
  EXPECT_EQ(parameter.i_data_domain, kDomainFrequency);
  load();
  AnswerFan("1.6", "1.5", "0.3", "0.2", 0);
  const int snapshots = g_TraceStore.nUndoSnapshots;
  ui().messages.clear();
  Run(ID_VELOCITY_FILTER_FK);
  EXPECT_EQ(g_TraceStore.nUndoSnapshots, snapshots + 1);
  EXPECT_TRUE(ui().messages.empty()) << ui().LastMessage();
}

TEST_F(TransformsTest, ADeadTraceLeavesTheVelocityFilterFinite) {
  Reopen(64, 1024);
  LoadPlaneWave(24, 256, 1.0f, 2.0f, 400.0f, 30.0f, 30.0f);
  std::fill(g_TraceStore.ppData[5], g_TraceStore.ppData[5] + 256, 0.0f);
  AnswerFan("1.6", "1.5", "0.3", "0.2", 0);
  Run(ID_VELOCITY_FILTER_FK);
  float peak = 0.0f;
  for (int i = 0; i < 24; ++i)
    for (int j = 0; j < 256; ++j) {
      ASSERT_TRUE(std::isfinite(S(i, j))) << i << " " << j;
      peak = std::max(peak, std::fabs(S(i, j)));
    }
  EXPECT_GT(peak, 0.3f);
  EXPECT_LT(peak, 2.0f);
}

// The filter's work arrays are kept with the store: an open sizes them for
// the record (the block the filter then runs in, readied in the background),
// and a run in a block an earlier record left its values in gives the traces
// a fresh block gives.
TEST_F(TransformsTest, TheVelocityFilterRunsInTheWorkTheOpenKeptAndGivesTheSameTraces) {
  Reopen(64, 1024);
  const int traces = 24, n = 300;
  WriteRickerRecord("kept.sg2", traces, n);
  ASSERT_TRUE(doc->OnOpenDocument(File("kept.sg2")));
  ASSERT_EQ(Count(), traces);
  const std::size_t bytes = CFkTransform::FilterWorkBytes(traces, n);
  ASSERT_GT(bytes, 0u);
  EXPECT_EQ(StoreWorkBytes(), bytes) << "sized by the open";
  void* const kept = StoreWork(bytes);
  // The open had the filter's plans made in the background: once the tasks
  // queued there have run, the filter makes none.
  WaitForBackgroundPlans();
  const int plans = fft_engine::PlanCount();
  AnswerFan("1.6", "1.5", "0.3", "0.2", 0);
  Run(ID_VELOCITY_FILTER_FK);
  EXPECT_EQ(StoreWork(bytes), kept) << "the filter ran in the block the open readied";
  EXPECT_EQ(fft_engine::PlanCount(), plans) << "its plans were made after the open";
  const auto fresh = [&] {
    std::vector<float> all;
    for (int i = 0; i < traces; ++i) all.insert(all.end(), g_TraceStore.ppData[i], g_TraceStore.ppData[i] + n);
    return all;
  };
  const std::vector<float> first = fresh();
  // Another record of the size through the same block, then the first
  // record again.
  ASSERT_TRUE(doc->OnOpenDocument(File("kept.sg2")));
  for (int i = 0; i < traces; ++i)
    for (int j = 0; j < n; ++j) g_TraceStore.ppData[i][j] = static_cast<float>(std::sin(0.3 * j - 0.7 * i));
  AnswerFan("3.0", "2.5", "0.5", "0.4", 1);
  Run(ID_VELOCITY_FILTER_FK);
  ASSERT_TRUE(doc->OnOpenDocument(File("kept.sg2")));
  AnswerFan("1.6", "1.5", "0.3", "0.2", 0);
  Run(ID_VELOCITY_FILTER_FK);
  EXPECT_EQ(StoreWork(bytes), kept);
  EXPECT_TRUE(fresh() == first) << "the same traces as from a fresh block";
  // The store freed gives the block back.
  Reopen(64, 1024);
  EXPECT_EQ(StoreWorkBytes(), 0u);
}

// The open has the plans of the F-K domain's transforms made in the
// background too: at a length no other record of the run had (planning a
// length that is not a power of two takes some milliseconds), neither the
// transform nor its inverse waits for the planner.
TEST_F(TransformsTest, TheFkDomainOfAnOpenedRecordFindsItsPlansMade) {
  Reopen(256, 1024);  // room for the 256 wavenumber rows
  const int traces = 40, n = 337;
  WriteRickerRecord("plans.sg2", traces, n);
  ASSERT_TRUE(doc->OnOpenDocument(File("plans.sg2")));
  WaitForBackgroundPlans();
  const int plans = fft_engine::PlanCount();
  Run(ID_TRANSFORM_TO_FK);
  ASSERT_EQ(parameter.i_data_domain, kDomainFk);
  Run(ID_INVERSE_FROM_FK);
  ASSERT_EQ(parameter.i_data_domain, kDomainTime);
  EXPECT_EQ(fft_engine::PlanCount(), plans);
  EXPECT_NEAR(S(5, 60), Ricker((60 - 40.0 - 25.0) / 1000.0, 30.0), 1e-6);
}

TEST_F(TransformsTest, TheFileListFilterWritesAnFkCopyOfEveryFile) {
  Reopen(64, 1024);
  const std::string folder = home.Path("line");
  platform::MakeFolders(folder);
  std::vector<std::string> names;
  for (int k = 0; k < 2; ++k) {
    Rows r(24, 256);
    std::vector<CHeader> headers(24);
    for (int i = 0; i < 24; ++i) {
      headers[i].i_channel = i + 1;
      headers[i].i_receiver = 200 * i;
      headers[i].f_receiver = static_cast<float>(headers[i].i_receiver);
      headers[i].i_source = -100;
      headers[i].i_component = 1;
      headers[i].f_sampling = 1000.0f;
      headers[i].i_samples = 256;
      for (int j = 0; j < 256; ++j) r.rows[i][j] = static_cast<float>((k + 1) * Ricker((j - 40.0 - 5.0 * i) / 1000.0, 30.0));
    }
    names.push_back(platform::Format("shot%d.sg2", k));
    ASSERT_EQ(CSeg2File().WriteSeg2File(platform::JoinPath(folder, names.back()), r.rows.data(), headers.data(), 24, UserReport()),
              1);
  }
  filelist_test::ListLine(g_FileList, names, folder);
  ASSERT_TRUE(Enabled(ID_VELOCITY_FILTER_FK_FILE_LIST));
  AnswerFan("1.6", "1.5", "0.3", "0.2", 0);
  Run(ID_VELOCITY_FILTER_FK_FILE_LIST);
  EXPECT_TRUE(MessageShown("2 files have been filtered by the F-K filter"));
  for (int k = 0; k < 2; ++k) {
    Rows r(24, 1024);
    std::vector<CHeader> headers(24);
    ASSERT_EQ(CSeg2File().ReadSeg2(platform::JoinPath(folder, platform::Format("FK_shot%d.sg2", k)), r.rows.data(),
                                   headers.data(), {}, UserReport()),
              24)
        << k;
    float peak = 0.0f;
    for (int j = 0; j < 256; ++j) peak = std::max(peak, std::fabs(r.rows[12][j]));
    EXPECT_GT(peak, 0.5f * (k + 1)) << "400 m/s passes the default fan";
    EXPECT_LT(peak, 1.5f * (k + 1)) << "the traces keep their amplitudes";
  }
  filelist_test::ResetGroup(g_FileList);
}

// ---------------------------------------------------------------- 2-D DFT

TEST_F(TransformsTest, TwoDimensionalDftGivesTheNegatedAmplitudeOfThePlaneWave) {
  Reopen(16, 64);
  const double pi = 3.141592653589793;
  LoadRecord(8, 32, 1000.0f, 100, [&](int i, int j) { return static_cast<float>(std::cos(2 * pi * (2.0 * i / 8 + 3.0 * j / 32))); });
  Run(ID_TWO_DIMENSIONAL_DFT);
  EXPECT_EQ(parameter.i_data_domain, kDomainFk);
  EXPECT_FLOAT_EQ(parameter.f_sampling_ms, 1000.0f / 32.0f);
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 32; ++j) {
      const bool peak = (i == 2 && j == 3) || (i == 6 && j == 29);
      EXPECT_NEAR(S(i, j), peak ? -128.0f : 0.0f, 1e-3) << i << " " << j;
    }
}

// ---------------------------------------------------------------- tau-p

TEST(TaupSlantStack, SpreadIsTheAdjointOfTheStack) {
  const int traces = 7, n = 90, rows = 11;
  std::vector<float> offsets = {-12.0f, -3.5f, 0.0f, 2.0f, 7.25f, 15.0f, 31.0f};
  const CTaupLines lines(TaupSlownesses(-1.0f, 0.25f, rows, 0), offsets, 0.5f, n);
  Rows x(traces, n), y(rows, n), fx(rows, n), fty(traces, n);
  for (int j = 0; j < traces; ++j)
    for (int t = 0; t < n; ++t) x.rows[j][t] = static_cast<float>(std::sin(1.7 * t + 0.9 * j) + 0.1 * ((t * j) % 7));
  for (int i = 0; i < rows; ++i)
    for (int t = 0; t < n; ++t) y.rows[i][t] = static_cast<float>(std::cos(0.37 * t * (i + 1)) - 0.2 * ((t + i) % 3));
  TaupForward(lines, x.rows.data(), 0, rows, 0, fx.rows.data());
  TaupSpread(lines, y.rows.data(), 0, rows, fty.rows.data());
  double left = 0.0, right = 0.0, scale = 0.0;
  for (int i = 0; i < rows; ++i)
    for (int t = 0; t < n; ++t) {
      left += static_cast<double>(fx.rows[i][t]) * y.rows[i][t];
      scale += std::fabs(fx.rows[i][t] * y.rows[i][t]);
    }
  for (int j = 0; j < traces; ++j)
    for (int t = 0; t < n; ++t) right += static_cast<double>(x.rows[j][t]) * fty.rows[j][t];
  EXPECT_NEAR(left, right, 1e-5 * scale);
}

TEST(TaupSlantStack, ALineEventStacksIntoOnePoint) {
  // A spike on t = 50 ms + 2.5 ms/m x across 24 receivers 2 m apart.
  const int traces = 24, n = 300;
  Rows x(traces, n);
  std::vector<float> offsets;
  for (int j = 0; j < traces; ++j) {
    offsets.push_back(2.0f * j);
    x.rows[j][50 + 5 * j] = 1.0f;
  }
  const int rows = 51;  // p = 0 .. 5 s/km
  const CTaupLines lines(TaupSlownesses(0.0f, 0.1f, rows, 0), offsets, 1.0f, n);
  Rows out(rows, n);
  TaupForward(lines, x.rows.data(), 0, rows, 0, out.rows.data());
  int bestRow = -1, bestTau = -1;
  float best = 0.0f;
  for (int i = 0; i < rows; ++i)
    for (int t = 0; t < n; ++t)
      if (out.rows[i][t] > best) {
        best = out.rows[i][t];
        bestRow = i;
        bestTau = t;
      }
  EXPECT_EQ(bestRow, 25);
  EXPECT_EQ(bestTau, 50);
  EXPECT_FLOAT_EQ(best, 24.0f);
  // The semblance of a single line is 1 where it stacks.
  TaupForward(lines, x.rows.data(), 25, 1, 1, out.rows.data());
  EXPECT_FLOAT_EQ(out.rows[0][50], 1.0f);
}

TEST(TaupSlantStack, OneCoreAndEveryCoreGiveTheSameBits) {
  const int traces = 30, n = 2500, rows = 40;
  Rows x(traces, n);
  std::vector<float> offsets;
  for (int j = 0; j < traces; ++j) {
    offsets.push_back(1.5f * j - 3.0f);
    for (int t = 0; t < n; ++t) x.rows[j][t] = static_cast<float>(std::sin(0.01 * t * (j + 3)) * std::cos(0.3 * t));
  }
  const CTaupLines lines(TaupSlownesses(-2.0f, 0.1f, rows, 0), offsets, 0.5f, n);
  std::vector<std::vector<float>> results;
  for (int threads : {1, 0}) {
    for (int method = 0; method < 3; ++method) {
      Rows out(rows, n);
      TaupForward(lines, x.rows.data(), 0, rows, method, out.rows.data(), threads);
      results.push_back(out.data);
    }
    Rows spread(traces, n);
    TaupSpread(lines, x.rows.data(), 0, traces < rows ? traces : rows, spread.rows.data(), threads);
    results.push_back(spread.data);
  }
  for (int k = 0; k < 4; ++k) EXPECT_TRUE(results[k] == results[k + 4]) << k;
}

TEST(TaupSlantStack, TheDefaultRangeHoldsNineValues) {
  EXPECT_EQ(TaupCount(0.05f, 0.5f, 0.05f), 9);
  EXPECT_EQ(TaupCount(0.5f, 0.05f, 0.05f), 9);
  EXPECT_EQ(TaupCount(0.1f, 0.5f, 0.0f), 0);
  EXPECT_EQ(TaupCount(0.1f, 0.1f, 0.05f), 1);
}

TEST_F(TransformsTest, TaupTransformWritesOneTracePerP) {
  LoadRecord(12, 200, 1000.0f, 200, [](int i, int j) { return j == 40 + 4 * i ? 2.0f : 0.0f; });
  AnswerTaup("0.5", "3", "0.5");
  Run(ID_TAUP_TRANSFORM);
  ASSERT_EQ(Count(), 6);
  EXPECT_EQ(parameter.i_data_domain, kDomainTime);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(H(i).i_receiver, static_cast<int>(std::trunc((0.5f + 0.5f * i) * 100.0f)));
  // p = 2 s/km (row 3) is the event's slowness: 12 normalised traces meet at 40 ms.
  EXPECT_FLOAT_EQ(S(3, 40), 12.0f);
  EXPECT_FLOAT_EQ(g_TaupSettings.TAUP_V_END, 3.0f);
  g_TaupSettings = CTaupSettings{};
}

TEST_F(TransformsTest, TaupCommandsRefuseBadRangesAndCancelChangesNothing) {
  LoadRecord(12, 200, 1000.0f, 200, [](int i, int j) { return std::sin(0.1f * j + i); });
  AnswerTaup("0.5", "3", "0");
  ExpectRefused(ID_TAUP_TRANSFORM, "interval");
  AnswerTaup("3", "0.5", "0.5");
  ExpectRefused(ID_TAUP_TRANSFORM, "minimum p");
  AnswerTaup("0.01", "3", "0.0001");
  ExpectRefused(ID_TAUP_TRANSFORM, "traces the memory holds");
  AnswerTaup("0.5", "3", "0.5", 0, platform::IDCANCEL);
  ExpectUnchanged(ID_TAUP_TRANSFORM);
  AnswerTaupFilter("0", "1.5", "11");
  ExpectRefused(ID_VELOCITY_FILTER_TAUP, "above 0");
  AnswerTaupFilter("1.5", "0.5", "11");
  ExpectRefused(ID_VELOCITY_FILTER_TAUP, "below the maximum");
  AnswerTaupFilter("0.5", "1.5", "11", 0, platform::IDCANCEL);
  ExpectUnchanged(ID_VELOCITY_FILTER_TAUP);
  LoadRecord(1, 200, 1000.0f, 200, [](int, int j) { return std::sin(0.1f * j); });
  ExpectRefused(ID_TAUP_TRANSFORM, "At least two traces");
  g_TaupSettings = CTaupSettings{};
}

TEST_F(TransformsTest, TaupVelocityFilterKeepsTheBandAndDampsTheRest) {
  // Two plane waves on 32 traces 2 m apart: 400 m/s (inside 0.3 .. 0.6 km/s)
  // and 1500 m/s (outside), far apart in time.
  Reopen(64, 1024);
  const int traces = 32, n = 600;
  LoadRecord(traces, n, 1000.0f, 200, [&](int i, int j) {
    return static_cast<float>(Ricker((j - 100.0 - 2.0 * i / 0.4) / 1000.0, 30.0) +
                              Ricker((j - 400.0 - 2.0 * i / 1.5) / 1000.0, 30.0));
  });
  AnswerTaupFilter("0.3", "0.6", "31");
  Run(ID_VELOCITY_FILTER_TAUP);
  EXPECT_EQ(Count(), traces);
  // Energy in the window of each wave on the middle trace.
  const int mid = 16;
  auto window = [&](double centre) {
    double e = 0.0;
    for (int j = static_cast<int>(centre) - 30; j < static_cast<int>(centre) + 30; ++j) e += S(mid, j) * S(mid, j);
    return e;
  };
  const double inside = window(100.0 + 2.0 * mid / 0.4), outside = window(400.0 + 2.0 * mid / 1.5);
  EXPECT_GT(inside, 20.0 * outside);
  for (int i = 0; i < traces; ++i)
    for (int j = 0; j < n; ++j) ASSERT_TRUE(std::isfinite(S(i, j)));
  // One p value: no step between values, no division by zero.
  LoadPlaneWave(8, 100, 1.0f, 2.0f, 400.0f, 30.0f, 20.0f);
  AnswerTaupFilter("0.4", "0.5", "1");
  Run(ID_VELOCITY_FILTER_TAUP);
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 100; ++j) ASSERT_TRUE(std::isfinite(S(i, j)));
}

// The filter returns an event whose slowness lies in the band at its own
// amplitude, whatever the number of p values, with the sum and with the
// amplitude by semblance, and damps one outside the band: two plane waves
// of 30 Hz on 32 traces 2 m apart, the kept one of amplitude 0.8, the other
// at 1.5 km/s. The kept event keeps its amplitude at the ends of the spread
// too (where fewer lines see it); the rejected one is damped most in the
// middle (at the ends the pass's own sample of each trace leaks through).
// The semblance method passes coherence, not amplitude: a coherent event
// comes back at 1 in the middle of the spread.
TEST_F(TransformsTest, TaupVelocityFilterReturnsTheKeptEventAtItsOwnAmplitude) {
  Reopen(64, 1024);
  struct Case {
    float velocity;  // km/s, in the band 0.3 .. 0.6
    const char* np;
    int method;
    float kept;
  };
  const int traces = 32, n = 600;
  for (const Case c : {Case{0.4f, "31", 0, 0.8f}, Case{0.4f, "301", 0, 0.8f}, Case{0.35f, "101", 0, 0.8f},
                       Case{0.5f, "101", 0, 0.8f}, Case{0.4f, "31", 2, 0.8f}, Case{0.4f, "301", 2, 0.8f},
                       Case{0.5f, "101", 2, 0.8f}, Case{0.4f, "101", 1, 1.0f}}) {
    const double v = c.velocity;
    LoadRecord(traces, n, 1000.0f, 200, [&](int i, int j) {
      return static_cast<float>(0.8 * Ricker((j - 100.0 - 2.0 * i / v) / 1000.0, 30.0) +
                                Ricker((j - 400.0 - 2.0 * i / 1.5) / 1000.0, 30.0));
    });
    AnswerTaupFilter("0.3", "0.6", c.np, c.method);
    Run(ID_VELOCITY_FILTER_TAUP);
    // Every trace: the middle of the spread and its ends alike.
    for (int trace : {16, 0, 31}) {
      if (c.method == 1 && trace != 16) continue;
      const int kept = static_cast<int>(std::lround(100.0 + 2.0 * trace / v));
      const int rejected = static_cast<int>(std::lround(400.0 + 2.0 * trace / 1.5));
      float keptPeak = 0.0f, rejectedPeak = 0.0f;
      for (int j = kept - 10; j <= kept + 10; ++j) keptPeak = std::max(keptPeak, std::fabs(S(trace, j)));
      for (int j = rejected - 10; j <= rejected + 10; ++j)
        rejectedPeak = std::max(rejectedPeak, std::fabs(S(trace, j)));
      EXPECT_NEAR(keptPeak, c.kept, 0.08f) << c.velocity << " km/s, " << c.np << " p, method " << c.method
                                           << ", trace " << trace;
      EXPECT_LT(rejectedPeak, trace == 16 ? 0.05f : 0.3f) << c.velocity << " km/s, " << c.np << " p, method " << c.method << ", trace "
                                     << trace;
    }
  }
}

// Semblance stays within [0, 1] and is 0 where the record holds nothing but
// values at the rounding level of its peak: samples of about 6e-23 beside a
// peak of 1 (their squares are below the smallest normal float).
TEST_F(TransformsTest, TaupSemblanceStaysWithinZeroAndOne) {
  LoadRecord(12, 200, 1000.0f, 200, [](int i, int j) {
    if (j == 40 + 4 * i) return 1.0f;
    return j >= 100 ? static_cast<float>(6e-23 * (((i * 7 + j * 13) % 5) - 2)) : 0.0f;
  });
  AnswerTaup("0.5", "3", "0.5", 1);
  Run(ID_TAUP_TRANSFORM);
  ASSERT_EQ(Count(), 6);
  float largest = 0.0f;
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 200; ++j) {
      ASSERT_GE(S(i, j), 0.0f) << i << " " << j;
      largest = std::max(largest, S(i, j));
      if (j >= 110) { ASSERT_EQ(S(i, j), 0.0f) << i << " " << j; }
    }
  EXPECT_FLOAT_EQ(largest, 1.0f) << "the event's line is fully coherent";
  EXPECT_FLOAT_EQ(S(3, 40), 1.0f);
  g_TaupSettings = CTaupSettings{};
}

// ---------------------------------------------------------------- interpolation

// A band-limited plane wave on 2n traces; the odd traces removed.
struct Decimated {
  Decimated(int n, int samples, double dtMs, double dx, double v, double f) : full(2 * n, samples), half(n, samples) {
    for (int i = 0; i < 2 * n; ++i)
      for (int j = 0; j < samples; ++j)
        full.rows[i][j] = static_cast<float>(Ricker((j * dtMs - 60.0 - i * dx / v * 1000.0) / 1000.0, f));
    for (int i = 0; i < n; ++i) std::copy(full.rows[2 * i], full.rows[2 * i] + samples, half.rows[i]);
  }
  Rows full, half;
};

// RMS of the differences over traces [from, to) relative to the RMS of the originals.
double RelativeMisfit(const Rows& got, const Rows& want, int from, int to, int samples) {
  double d = 0.0, e = 0.0;
  for (int i = from; i < to; ++i)
    for (int j = 0; j < samples; ++j) {
      d += std::pow(got.rows[i][j] - want.rows[i][j], 2);
      e += std::pow(want.rows[i][j], 2);
    }
  return std::sqrt(d / e);
}

TEST(TraceInterpolation, DecimatedPlaneWavesComeBack) {
  // 24 traces 4 m apart of a 25 Hz wave at 600 m/s: 48 traces 2 m apart.
  const int n = 24, samples = 256;
  const Decimated record(n, samples, 1.0, 2.0, 600.0, 25.0);
  Rows fk(2 * n, samples), resampled(2 * n - 1, samples), fx(n - 1, samples);
  InterpolateTracesFk(record.half.rows.data(), n, samples, fk.rows.data());
  // The resampling of the spatial sequences smooths them (their midpoints
  // start as straight lines): a flatter wave.
  const Decimated flatter(n, samples, 1.0, 2.0, 3000.0, 25.0);
  InterpolateTracesFkResampled(flatter.half.rows.data(), n, samples, resampled.rows.data());
  InterpolateTracesFx(record.half.rows.data(), n, samples, fx.rows.data());
  // The kept traces come back as they were (no doubled amplitudes).
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < samples; ++j) ASSERT_NEAR(fk.rows[2 * i][j], record.half.rows[i][j], 1e-5) << i << " " << j;
  EXPECT_LT(RelativeMisfit(fk, record.full, 10, 38, samples), 0.05);
  EXPECT_LT(RelativeMisfit(resampled, flatter.full, 10, 38, samples), 0.05);
  // F-X: trace k of the result lies between traces 2k and 2k + 2 of the full record.
  Rows odd(n - 1, samples);
  for (int k = 0; k < n - 1; ++k) std::copy(record.full.rows[2 * k + 1], record.full.rows[2 * k + 1] + samples, odd.rows[k]);
  EXPECT_LT(RelativeMisfit(fx, odd, 0, n - 1, samples), 0.02);
}

TEST(TraceInterpolation, TheFxMeanTakesTheFullAngleOfTheQuotient) {
  // Two sinusoids 120 degrees apart: the mean lies 60 degrees from the first
  // (an angle of the quotient folded into a half circle would give -30).
  const int samples = 64, k = 4;
  const double pi = 3.141592653589793;
  Rows in(2, samples), out(1, samples);
  for (int j = 0; j < samples; ++j) {
    in.rows[0][j] = static_cast<float>(std::cos(2 * pi * k * j / samples));
    in.rows[1][j] = static_cast<float>(std::cos(2 * pi * k * j / samples - 2 * pi / 3));
  }
  InterpolateTracesFx(in.rows.data(), 2, samples, out.rows.data());
  for (int j = 0; j < samples; ++j)
    ASSERT_NEAR(out.rows[0][j], std::cos(2 * pi * k * j / samples - pi / 3), 1e-5) << j;
}

TEST(TraceInterpolation, PicksFollowTheNewTraces) {
  const float picks[] = {10.0f, 20.0f, 30.0f};
  const int flags[] = {1, 2, 3};
  float p[6];
  int f[6];
  InterpolatePicks(picks, flags, 3, 6, p, f);
  const float want[] = {10, 15, 20, 25, 30, 35};
  const int wantFlags[] = {1, 1, 2, 2, 3, 3};
  for (int i = 0; i < 6; ++i) {
    EXPECT_FLOAT_EQ(p[i], want[i]) << i;
    EXPECT_EQ(f[i], wantFlags[i]) << i;
  }
  const float missing[] = {10.0f, -1.0f, 30.0f};
  InterpolatePicks(missing, flags, 3, 5, p, f);
  EXPECT_FLOAT_EQ(p[0], 10.0f);
  EXPECT_LT(p[1], 0.0f) << "no pick next to a trace without one";
  EXPECT_LT(p[3], 0.0f);
  EXPECT_FLOAT_EQ(p[4], 30.0f);
}

TEST_F(TransformsTest, InterpolationCommandsHalveTheSpacing) {
  Reopen(64, 1024);
  LoadPlaneWave(8, 300, 1.0f, 4.0f, 800.0f, 20.0f, 60.0f);
  for (int i = 0; i < 8; ++i) parameter.pf_pick[i] = 10.0f * (i + 1);
  Run(ID_TRACE_INTERPOLATION_FK);
  ASSERT_EQ(Count(), 16);
  EXPECT_EQ(parameter.i_max_samples, 300);  // every sample of the record
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(H(i).i_receiver, 200 * i);
    EXPECT_EQ(H(i).i_samples, 300);
  }
  EXPECT_FLOAT_EQ(parameter.pf_pick[2], 20.0f);
  EXPECT_FLOAT_EQ(parameter.pf_pick[3], 25.0f);
  EXPECT_FLOAT_EQ(parameter.pf_pick[15], 85.0f);
  EXPECT_FLOAT_EQ(view->m_fFkReceiverInterval, 4.0f);
  Run(ID_EDIT_UNDO_TRACES);
  ASSERT_EQ(Count(), 8);
  Run(ID_TRACE_INTERPOLATION_FK_UNALIASED);
  EXPECT_EQ(Count(), 15);
  Run(ID_EDIT_UNDO_TRACES);
  // F-X: the new traces between their neighbours, the old ones with their own headers.
  g_TraceStore.pHeaders[3].i_channel = 77;
  Run(ID_TRACE_INTERPOLATION_FX_UNALIASED);
  ASSERT_EQ(Count(), 15);
  EXPECT_EQ(H(6).i_channel, 77);
  EXPECT_EQ(H(7).i_channel, 8 + 3 + 1);
  EXPECT_EQ(H(7).i_receiver, 1400);
  for (int i = 1; i < 15; ++i) EXPECT_GT(H(i).i_receiver, H(i - 1).i_receiver);
}

// A 1,000-sample record whose event lies at 800 ms, past the first 512
// samples: every command gives back 1,000 samples, the kept traces whole and
// the new ones with the event where the wave puts it.
TEST_F(TransformsTest, InterpolationKeepsTheWholeRecord) {
  struct Case {
    int id;
    int count;
    double keptTolerance;  // the resampled spatial sequences smooth the kept traces a little
  };
  const Case cases[] = {{ID_TRACE_INTERPOLATION_FK, 32, 1e-5},
                        {ID_TRACE_INTERPOLATION_FK_UNALIASED, 31, 2e-3},
                        {ID_TRACE_INTERPOLATION_FX_UNALIASED, 31, 1e-5}};
  const int n = 16, samples = 1000;
  const float dx = 4.0f, v = 3000.0f, f = 25.0f, t0 = 800.0f;
  Reopen(64, 1024);
  for (const Case& c : cases) {
    LoadPlaneWave(n, samples, 1.0f, dx, v, f, t0);
    Rows before(n, samples);
    for (int i = 0; i < n; ++i) std::copy(g_TraceStore.ppData[i], g_TraceStore.ppData[i] + samples, before.rows[i]);
    Run(c.id);
    ASSERT_EQ(Count(), c.count) << c.id;
    ASSERT_EQ(parameter.i_max_samples, samples) << c.id;
    double worstKept = 0.0;
    for (int i = 0; i < c.count; ++i) {
      EXPECT_EQ(H(i).i_samples, samples) << c.id << " " << i;
      EXPECT_EQ(H(i).i_receiver, 200 * i) << c.id << " " << i;
      if (i % 2 == 0)
        for (int j = 0; j < samples; ++j)
          worstKept = std::max(worstKept, std::fabs(static_cast<double>(S(i, j)) - before.rows[i / 2][j]));
    }
    EXPECT_LT(worstKept, c.keptTolerance) << c.id;
    // The new traces inside the spread against the wave at their positions.
    double d = 0.0, e = 0.0;
    for (int i = 9; i < 23; i += 2)
      for (int j = 0; j < samples; ++j) {
        const double want = Ricker((j - t0 - i * dx / 2.0 / v * 1000.0) / 1000.0, f);
        d += std::pow(S(i, j) - want, 2);
        e += want * want;
      }
    EXPECT_LT(std::sqrt(d / e), 0.05) << c.id;
  }
}

// The F-K interpolations take a spread with one receiver out of step as
// evenly spaced at its mean interval: their traces come out half that
// interval apart from the first receiver.
TEST_F(TransformsTest, FkInterpolationTakesAnUnevenSpreadAtItsMeanInterval) {
  Reopen(64, 1024);
  for (const int id : {ID_TRACE_INTERPOLATION_FK, ID_TRACE_INTERPOLATION_FK_UNALIASED}) {
    LoadRecord(8, 64, 1000.0f, 100, FkInput);
    g_TraceStore.pHeaders[4].i_receiver = 450;  // 0, 100, 200, 300, 450, 500, 600, 700 cm
    ui().messages.clear();
    Run(id);
    EXPECT_TRUE(ui().messages.empty()) << id << ": " << ui().LastMessage();
    ASSERT_EQ(Count(), id == ID_TRACE_INTERPOLATION_FK ? 16 : 15) << id;
    for (int i = 0; i < Count(); ++i) EXPECT_EQ(H(i).i_receiver, 50 * i) << id << " " << i;
    EXPECT_FLOAT_EQ(view->m_fFkReceiverInterval, 1.0f) << id;
  }
}

TEST_F(TransformsTest, InterpolationRefusesWhatTheMemoryCannotHold) {
  Reopen(16, 256);
  LoadRecord(9, 64, 1000.0f, 100, FkInput);
  ExpectRefused(ID_TRACE_INTERPOLATION_FK, "more than the memory holds");
  ExpectRefused(ID_TRACE_INTERPOLATION_FX_UNALIASED, "more than the memory holds");
  LoadRecord(8, 64, 1000.0f, 100, FkInput);
  parameter.i_data_domain = kDomainFrequency;
  ExpectRefused(ID_TRACE_INTERPOLATION_FK, "This wave forms are not in time domain");
  ExpectRefused(ID_TRACE_INTERPOLATION_FX_UNALIASED, "Not the time-domain");
}

// ---------------------------------------------------------------- menus

TEST_F(TransformsTest, MenusOfferEveryCommand) {
  platform::MenuResource menu = LoadMenuResource(IDR_MAINFRAME, 0);
  for (int id : {ID_TRANSFORM_TO_FK, ID_INVERSE_FROM_FK, ID_FK_SPECTRUM, ID_VELOCITY_FILTER_FK,
                 ID_VELOCITY_FILTER_FK_FILE_LIST, ID_VELOCITY_FILTER_SPATIAL, ID_TAUP_TRANSFORM, ID_VELOCITY_FILTER_TAUP,
                 ID_TRACE_INTERPOLATION_FK, ID_TRACE_INTERPOLATION_FK_UNALIASED, ID_TRACE_INTERPOLATION_FX_UNALIASED,
                 ID_OCTAVE_ANALYSIS, ID_THIRD_OCTAVE_ANALYSIS, ID_FOURIER_DECOMPOSITION, ID_COHERENCE,
                 ID_OLD_FFT_POWER_SPECTRUM, ID_SPECTRUM_DIFFERENTIAL, ID_WAVELET_CONVOLUTION, ID_REFRACTION_CONVOLUTION,
                 ID_REFRACTION_REVERSED_CONVOLUTION}) {
    EXPECT_TRUE(view->m_commands.Has(id)) << id;
    EXPECT_NE(menu.FindPopupOf(id), nullptr) << id;
  }
}

}  // namespace transforms_test
