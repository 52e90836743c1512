#pragma once
// Re-sampling of traces: the "Re-sampling" dialog (the new sampling
// interval) and the cubic spline routines it carries. The spline has the
// end conditions M[0] = M[1] and M[n-1] = M[n-2] on its second derivatives.
#include "platform/dialog.h"

class CResample : public platform::CDialog {
 public:
  enum { IDD = 199, IDC_INTERVAL = 1004 };
  CResample();
  float m_fInterval = 0.0f;  // ms

  // Second derivatives M[0..n-1] of the spline through (x[i], y[i]), knots
  // strictly increasing, n >= 3; h[i] = x[i] - x[i-1]. false (nothing
  // written) when the knots do not allow a spline.
  static bool SplineSecondDerivatives(const double* x, const double* y, int n, int nMinus1, double* h, double* m);
  // tOut[i] = x[0] + i step and yOut[i] = the spline at tOut[i], i < count;
  // a step of 0 is taken as 0.00001. Times beyond the last knot take the
  // last knot's value. false (nothing written) when there are fewer than 3
  // or more than 5,000,000 knots or they do not increase strictly.
  static bool Resample(const double* x, const double* y, int n, double* tOut, double* yOut, int count, float step);
};
