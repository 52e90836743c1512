// The band-pass filter object's routines and the response filter.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "processing/filters/bpf.h"
#include "processing/spectral/response_filter.h"
#include "processing/spectral/spectral_toolbox.h"
#include "spectral_references.inc"
#include "test_processing_env.h"

namespace refs = spectral_references;

TEST(BpfRoutines, FindPowerOfTwo) {
  struct Case {
    int n, power, exponent;
  } cases[] = {{1, 2, 1}, {2, 2, 1}, {3, 4, 2}, {1000, 1024, 10}, {2048, 2048, 11}, {2049, 2048, 12}};
  for (const Case& c : cases) {
    int p = 0, e = 0;
    CBpf::FindPowerOfTwo(c.n, &p, &e);
    EXPECT_EQ(p, c.power) << c.n;
    EXPECT_EQ(e, c.exponent) << c.n;
  }
}

TEST(BpfRoutines, ApplyResponseGivesBinKAndItsNegativeFrequencyNMinusKTheSameGain) {
  std::vector<double> response = {2, 3, 5, 7, 11};
  std::vector<double> re(8, 1.0), im(8, 1.0);
  CBpf::ApplyResponse(response.data(), re.data(), im.data(), 8, 4);
  const double expected[8] = {2, 3, 5, 7, 11, 7, 5, 3};
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(re[k], expected[k]);
    EXPECT_EQ(im[k], expected[k]);
  }
  std::vector<double> one(9, 1.0), oneIm(9, 1.0), r1 = {0, 2, 3, 5, 7, 11};
  CBpf::ApplyResponseOneBased(r1.data(), one.data(), oneIm.data(), 8, 4);
  const double expected1[9] = {1, 2, 3, 5, 7, 11, 7, 5, 3};
  for (int k = 0; k < 9; ++k) EXPECT_EQ(one[k], expected1[k]);
  // An odd length has no Nyquist bin: bin 3 of 7 and its mirror 4.
  std::vector<double> odd(7, 1.0), oddIm(7, 1.0);
  CBpf::ApplyResponse(response.data(), odd.data(), oddIm.data(), 7, 3);
  const double expectedOdd[7] = {2, 3, 5, 7, 7, 5, 3};
  for (int k = 0; k < 7; ++k) EXPECT_EQ(odd[k], expectedOdd[k]);
}

// The gain of each routine at every bin of 1,024 samples at 1 ms is the
// 10-100 Hz, 20 dB/octave response (numpy's), and the filters are zero-phase:
// the transform of the filtered impulse is real and equals the response.
TEST(BpfRoutines, EveryFilterRoutineGivesEachBinItsResponse) {
  const int n = 1024;
  std::vector<double> response(n / 2 + 1), oneBased(n / 2 + 2);
  MakeBandPassResponse(n / 2 + 1, 1.0f, 10.0f, 100.0f, 20.0f, 20.0f, response.data());
  CBpf::MakeBandPassResponseOneBased(n / 2 + 1, 1.0f, 10.0f, 100.0f, 20.0f, 20.0f, oneBased.data());
  for (int k = 0; k <= n / 2; ++k) ASSERT_NEAR(response[k], refs::kResponse513[k], 1e-6) << k;
  auto impulse = [&] {
    std::vector<double> x(n + 1, 0.0);
    x[0] = 1.0;
    return x;
  };
  std::vector<std::pair<const char*, std::vector<double>>> outputs;
  {
    CResponseFilter filter;
    filter.SetResponse(response.data(), n);
    std::vector<float> x(n, 0.0f);
    x[0] = 1.0f;
    std::vector<double> single(n);
    filter.FilterSingle(x.data(), n, single.data());
    std::vector<float> inPlace(x);
    filter.FilterSingle(inPlace.data(), n, n);
    filter.Filter(x.data(), n);
    outputs.emplace_back("CResponseFilter::Filter", std::vector<double>(x.begin(), x.end()));
    outputs.emplace_back("CResponseFilter::FilterSingle", single);
    outputs.emplace_back("CResponseFilter::FilterSingle in place", std::vector<double>(inPlace.begin(), inPlace.end()));
  }
  {
    std::vector<double> re = impulse(), im(n, 0.0);
    CBpf::Fft(re.data(), im.data(), n, 0, 0);
    CBpf::ApplyResponse(response.data(), re.data(), im.data(), n, n / 2);
    CBpf::Fft(re.data(), im.data(), n, 0, 1);
    outputs.emplace_back("CBpf::ApplyResponse", std::vector<double>(re.begin(), re.begin() + n));
  }
  {
    std::vector<double> x(n + 1, 0.0), power(n + 1), table(n / 4 + 2);
    x[1] = 1.0;
    CBpf::MakeCosTable(10, table.data());
    CBpf::FilterWithPowerOneBased(x.data(), oneBased.data(), table.data(), power.data(), n, n / 2, 10);
    outputs.emplace_back("CBpf::FilterWithPowerOneBased", std::vector<double>(x.begin() + 1, x.end()));
  }
  for (const auto& [name, h] : outputs) {
    SCOPED_TRACE(name);
    processingtest::ExpectGainsOfTheResponse(h.data(), n, refs::kResponse513);
  }
}

TEST(BpfRoutines, TheSinglePrecisionFilterLosesNothingToALargeOffset) {
  // 10,000 counts of offset and a 50 Hz signal of 0.01 over 1,000 samples
  // at 1 ms, band-passed 10-100 Hz: single-precision transforms of the raw
  // samples would leave errors of about 1e-3 (a tenth of the signal).
  CResponseFilter filter;
  std::vector<double> response(513);
  MakeBandPassResponse(513, 1.0f, 10.0f, 100.0f, 20.0f, 20.0f, response.data());
  filter.SetResponse(response.data(), 1024);
  std::vector<float> x(1000);
  for (int j = 0; j < 1000; ++j) x[j] = static_cast<float>(1e4 + 0.01 * std::sin(2 * 3.141592653589793 * 0.05 * j));
  std::vector<float> single(x), twice(x);
  std::vector<double> reference(x.begin(), x.end());
  filter.Filter(reference.data(), 1000);
  filter.FilterSingle(single.data(), 1000, 1000);
  std::vector<double> out(1000);
  filter.FilterSingle(x.data(), 1000, out.data());
  // (The filtered offset rings at both ends of the trace: float rounding
  // of those values on top.)
  auto near = [](double a, double b) { return std::fabs(a - b) <= 2e-5 + 2e-7 * std::fabs(b); };
  for (int j = 0; j < 1000; ++j) {
    ASSERT_TRUE(near(single[j], reference[j])) << j << ": " << single[j] << " " << reference[j];
    ASSERT_TRUE(near(out[j], reference[j])) << j << ": " << out[j] << " " << reference[j];
  }
  // The offset's share is kept per length: a shorter trace gets its own.
  filter.FilterSingle(twice.data(), 600, 600);
  std::vector<double> shorter(x.begin(), x.begin() + 600);
  filter.Filter(shorter.data(), 600);
  for (int j = 0; j < 600; ++j) ASSERT_TRUE(near(twice[j], shorter[j])) << j;
}

TEST(BpfRoutines, OneBasedTransformAgreesWithTheZeroBasedOne) {
  const int n = 32;
  std::vector<double> re(n), im(n), re1(n + 1, 99.0), im1(n + 1, 99.0);
  for (int j = 0; j < n; ++j) {
    re[j] = re1[j + 1] = std::sin(j * 0.7);
    im[j] = im1[j + 1] = std::cos(j * 0.3);
  }
  CBpf::Fft(re.data(), im.data(), n, 0, 0);  // scaled by 1/n
  std::vector<double> table(n / 4 + 2);
  CBpf::MakeCosTable(5, table.data());
  EXPECT_NEAR(table[1], 1.0, 1e-7);
  CBpf::FftCosTable(re1.data(), im1.data(), table.data(), 5, 5, -1);  // unscaled
  for (int k = 0; k < n; ++k) {
    EXPECT_NEAR(re1[k + 1] / n, re[k], 1e-13);
    EXPECT_NEAR(im1[k + 1] / n, im[k], 1e-13);
  }
  EXPECT_EQ(re1[0], 99.0);
  EXPECT_EQ(im1[0], 99.0);
  // The inverse scales by 1/n and brings the sequences back; 4096 points too.
  CBpf::FftCosTable(re1.data(), im1.data(), table.data(), 5, 5, 1);
  for (int j = 0; j < n; ++j) EXPECT_NEAR(re1[j + 1], std::sin(j * 0.7), 1e-13);
  std::vector<double> big(4097, 0.0), bigIm(4097, 0.0);
  big[2] = 1.0;
  CBpf::FftCosTable(big.data(), bigIm.data(), nullptr, 12, 12, -1);
  CBpf::FftCosTable(big.data(), bigIm.data(), nullptr, 12, 12, 1);
  for (int j = 1; j <= 4096; ++j) ASSERT_NEAR(big[j], j == 2 ? 1.0 : 0.0, 1e-12) << j;
}

TEST(BpfRoutines, UpsampleByTwoInterleavesTwiceTheSamplesAndMidpoints) {
  // A smooth sequence far below the Nyquist frequency.
  const int n = 64;
  std::vector<double> v(n, 0.0);
  for (int m = 0; m < n / 2; ++m) v[m] = std::cos(2 * 3.141592653589793 * m / 32.0);
  const std::vector<double> x(v.begin(), v.begin() + n / 2);
  CBpf::UpsampleByTwo(n, v.data());
  for (int m = 0; m < n / 2; ++m) EXPECT_NEAR(v[2 * m], 2 * x[m], 0.02) << m;
}

TEST(BpfRoutines, PowerAndFilterOfTheOldFft) {
  const int n = 16;
  std::vector<double> samples(n + 1, 0.0), power(n + 1, -1.0), response(n / 2 + 2, 1.0), table(n / 4 + 2);
  samples[1] = 1.0;  // an impulse: flat power 1/n
  CBpf::MakeCosTable(4, table.data());
  CBpf::FilterWithPowerOneBased(samples.data(), response.data(), table.data(), power.data(), n, n / 2, 4);
  for (int k = 1; k <= n; ++k) EXPECT_NEAR(power[k], 1.0 / n, 1e-15);
  EXPECT_NEAR(samples[1], 1.0, 1e-12);
  EXPECT_NEAR(samples[2], 0.0, 1e-12);
}

TEST(BpfDialog, OkAndCancelSetTheDialogResult) {
  platform::ScopedScriptedUi scripted;
  CBpf dlg;
  scripted.ui.QueueDialog(CBpf::IDD, platform::IDOK);
  dlg.DoModal();
  EXPECT_EQ(CBpf::DialogResult(), 1);
  scripted.ui.QueueDialog(CBpf::IDD, platform::IDCANCEL);
  dlg.DoModal();
  EXPECT_EQ(CBpf::DialogResult(), 0);
}
