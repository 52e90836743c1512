/*
 * Fits a straight line in two passes: the first finds the means, the second sums deviations from
 * them, whose ratio is the slope; the intercept then puts the line through the mean point.
 */
#include "processing/core/linear_regression.h"

float LinearRegression(int n, const float* x, const float* y, float* intercept) {
  if (n <= 0) {
    if (intercept) *intercept = 0.0f;
    return 0.0f;
  }
  float sx = 0.0f, sy = 0.0f;
  for (int i = 0; i < n; ++i) {
    sx += x[i];
    sy += y[i];
  }
  const float mx = sx / static_cast<float>(n);
  const float my = sy / static_cast<float>(n);
  float sxy = 0.0f, sxx = 0.0f;
  for (int i = 0; i < n; ++i) {
    sxy += (y[i] - my) * (x[i] - mx);
    sxx += (x[i] - mx) * (x[i] - mx);
  }
  const float b = sxx != 0.0f ? sxy / sxx : 0.0f;
  if (intercept) *intercept = my - b * mx;
  return b;
}
