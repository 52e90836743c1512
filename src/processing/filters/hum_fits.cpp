/*
 * Fits one sinusoid, one of known frequency, or a series of harmonics to samples by damped least
 * squares. Each public function packs its starting values into a parameter vector and hands
 * GaussNewton a model, which returns value and derivatives at a time in ms, and a rule for the
 * step size. Results are copied to the caller only when the fit succeeds, while the RMS is handed
 * out after a failed iteration too. Time 0 is the first sample, so phases refer to it.
 */
#include "processing/filters/hum_fits.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/text.h"

namespace hum_fits_detail {

constexpr double kTwoPi = 6.283185307;
constexpr double kPi = 3.1415926535;
// An absolute limit, not one relative to the largest pivot, so the scale of the samples and the
// number of them affect whether a fit is accepted.
constexpr double kPivotTolerance = 1e-6;

// The model and its derivatives at every sample for parameters p.
using ModelFunction = void (*)(const std::vector<double>& p, double t, double extra, double* value, double* gradient);

// Solves G d = g; false when a pivot of the elimination is below 1e-6.
bool SolveNormal(const Eigen::MatrixXd& G, const Eigen::VectorXd& g, Eigen::VectorXd& d) {
  Eigen::FullPivLU<Eigen::MatrixXd> lu(G);
  // Eigen keeps both factors in one matrix; its diagonal holds the pivots of U, since the ones of
  // L are implied. The negated comparison below also refuses NaN.
  const auto& u = lu.matrixLU();
  for (Eigen::Index k = 0; k < u.rows(); ++k)
    if (!(std::fabs(u(k, k)) >= kPivotTolerance)) return false;
  d = lu.solve(g);
  return d.allFinite();
}

// The common scheme: iterations of residuals, normal equations and damped
// steps; p ends as the last parameters at which residuals were evaluated.
// factor(j) is the step of iteration j. With a trace, one line " %d %f \n"
// (iteration from 0, RMS) per iteration is added to it. Returns 0 or 1.
template <typename Model, typename Factor, typename Constrain>
int GaussNewton(std::vector<double>& p, const float* samples, int count, double dtMs, int iterations, Model model,
                Factor factor, Constrain constrain, double* firstRms, double* lastRms, std::string* trace = nullptr) {
  const int np = static_cast<int>(p.size());
  if (iterations < 1 || count < 1) return 1;
  // Parameters are the rows and samples the columns, which is why the normal matrix below is J
  // times its transpose, only np by np.
  Eigen::MatrixXd J(np, count);
  Eigen::VectorXd r(count);
  std::vector<double> gradient(static_cast<std::size_t>(np));
  for (int it = 0; it < iterations; ++it) {
    double sum = 0.0;
    for (int i = 0; i < count; ++i) {
      double value = 0.0;
      model(p, i * dtMs, &value, gradient.data());
      for (int k = 0; k < np; ++k) J(k, i) = gradient[k];
      r(i) = samples[i] - value;
      sum += r(i) * r(i);
    }
    const double rms = std::sqrt(sum / count);
    if (trace) *trace += platform::Format(" %d %f \n", it, rms);
    if (it == 0 && firstRms) *firstRms = rms;
    if (lastRms) *lastRms = rms;
    // Leaving here keeps the reported RMS and the returned parameters in agreement. 50 iterations
    // therefore make 49 steps, and a single one just measures the starting values.
    if (it == iterations - 1) break;  // the last increment is not applied
    const Eigen::MatrixXd G = J * J.transpose();
    const Eigen::VectorXd g = J * r;
    Eigen::VectorXd d;
    // p may already have moved by earlier steps; the callers discard it on failure.
    if (!SolveNormal(G, g, d)) return 1;
    const double s = factor(it);
    for (int k = 0; k < np; ++k) p[k] += s * d(k);
    // Limits are applied before the next residuals, so the model is evaluated at permitted values
    // after each step.
    constrain(p);
  }
  return 0;
}

}  // namespace hum_fits_detail

int HumFitSinusoid(float* amplitude, float* phase, float* frequency, float a0, float phi0, float f0,
                   const float* samples, int count, float dtMs, float* firstRms, float* lastRms, int iterations,
                   double alpha, double beta, int restrict) {
  using namespace hum_fits_detail;
  // The starting amplitude must not be 0: the derivatives by phase and frequency would vanish at
  // all samples and the first solve would fail.
  std::vector<double> p = {a0, phi0, f0};
  auto model = [](const std::vector<double>& q, double t, double* value, double* grad) {
    const double angle = q[1] + kTwoPi * q[2] * t / 1000.0;
    const double s = std::sin(angle), c = std::cos(angle);
    *value = q[0] * s;
    grad[0] = s;
    grad[1] = q[0] * c;
    // t is in ms and the frequency in Hz, hence the division by 1000.
    grad[2] = q[0] * c * 2.0 * kPi * t / 1000.0;
  };
  double step = alpha;
  // The step lives outside the lambda and grows with each call, so it must be called once per
  // iteration and in order. The first step is alpha as given; the cap of 1 applies from the second
  // on.
  auto factor = [&step, beta](int it) {
    if (it > 0) step = std::min(step * beta, 1.0);
    return step;
  };
  auto constrain = [restrict](std::vector<double>& q) {
    // Holds the frequency in a band around the 50 and 60 Hz mains frequencies. The starting f0 is
    // not limited, only the values after a step.
    if (restrict == 1) q[2] = std::max(std::min(q[2], 62.0), 48.0);
  };
  double first = 0.0, last = 0.0;
  const int result = GaussNewton(p, samples, count, dtMs, iterations, model, factor, constrain, &first, &last);
  // Written before the result is tested, so the caller sees the RMS even when the fit fails.
  if (firstRms) *firstRms = static_cast<float>(first);
  if (lastRms) *lastRms = static_cast<float>(last);
  if (result != 0) return 1;
  *amplitude = static_cast<float>(p[0]);
  *phase = static_cast<float>(p[1]);
  *frequency = static_cast<float>(p[2]);
  return 0;
}

int HumFitSinusoidAtFrequency(float* amplitude, float* phase, float a0, float phi0, float frequency,
                              const float* samples, int count, float dtMs, float* rms) {
  using namespace hum_fits_detail;
  std::vector<double> p = {a0, phi0};
  const double f = frequency;
  auto model = [f](const std::vector<double>& q, double t, double* value, double* grad) {
    const double angle = kTwoPi * f * t / 1000.0 + q[1];
    const double s = std::sin(angle), c = std::cos(angle);
    *value = q[0] * s;
    grad[0] = s;
    grad[1] = q[0] * c;
  };
  double step = 0.1;
  // Steps run 0.1, 0.11, 0.121 and so on, and reach the full step of 1 at iteration 25.
  auto factor = [&step](int it) {
    if (it > 0) step = std::min(step * 1.1, 1.0);
    return step;
  };
  double last = 0.0;
  const int result = GaussNewton(p, samples, count, dtMs, 50, model, factor, [](std::vector<double>&) {}, nullptr,
                                 &last);
  if (rms) *rms = static_cast<float>(last);
  if (result != 0) return 1;
  *amplitude = static_cast<float>(p[0]);
  *phase = static_cast<float>(p[1]);
  return 0;
}

int HumFitHarmonics(float* amplitudes, float* phases, float frequency, const float* samples, int count, float dtMs,
                    float* rms, int n, std::string* iterationTrace) {
  using namespace hum_fits_detail;
  if (iterationTrace) iterationTrace->clear();
  // There are 2n unknowns, and fewer samples than that would leave the normal matrix singular.
  // This return leaves rms unwritten and the trace empty.
  if (n < 1 || count < 2 * n) return 1;
  std::vector<double> p(static_cast<std::size_t>(2 * n));
  // The caller's arrays supply the starting values; amplitude and phase of a harmonic lie side by
  // side in p.
  for (int h = 0; h < n; ++h) {
    p[2 * h] = amplitudes[h];
    p[2 * h + 1] = phases[h];
  }
  const double f = frequency;
  auto model = [f, n](const std::vector<double>& q, double t, double* value, double* grad) {
    double sum = 0.0;
    for (int h = 1; h <= n; ++h) {
      // h counts from 1 here, so its pair is at 2h-2 and 2h-1. At 50 Hz and t = 20 ms the bracket
      // is 2 pi, one full cycle of the fundamental and h cycles of harmonic h.
      const double angle = q[2 * h - 1] + h * (f * t * kPi / 500.0);
      const double s = std::sin(angle), c = std::cos(angle);
      sum += q[2 * h - 2] * s;
      grad[2 * h - 2] = s;
      grad[2 * h - 1] = q[2 * h - 2] * c;
    }
    *value = sum;
  };
  double step = 0.1;
  auto factor = [&step](int it) {
    if (it > 0) step = std::min(step * 1.1, 1.0);
    return step;
  };
  double last = 0.0;
  const int result = GaussNewton(p, samples, count, dtMs, 50, model, factor, [](std::vector<double>&) {}, nullptr,
                                 &last, iterationTrace);
  if (rms) *rms = static_cast<float>(last);
  if (result != 0) return 1;
  // Only now are the starting values overwritten; after a failure the caller still has them.
  for (int h = 0; h < n; ++h) {
    amplitudes[h] = static_cast<float>(p[2 * h]);
    phases[h] = static_cast<float>(p[2 * h + 1]);
  }
  return 0;
}
