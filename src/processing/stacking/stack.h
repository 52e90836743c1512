#pragma once
// "Vertical stacking": the parameter dialog and the carrier of the stacking
// kernels (mean, sum, windowed semblance and semblance-weighted stack of a
// group of traces), with the two-trace semblance at every circular lag,
// the sum of peak-normalised traces and three row utilities. The kernels
// are static: callable with or without a dialog object.
#include "platform/dialog.h"

class CHeader;

// 1 after the stacking dialog was closed with OK, 0 after Cancel.
extern int g_stackDialogResult;

class CStack : public platform::CDialog {
 public:
  enum {
    IDD = 158,
    IDC_AVERAGE = 1110,
    IDC_SEMBLANCE = 1111,
    IDC_SEMBLANCE_WEIGHTED = 1112,
    IDC_WINDOW = 1113,
    IDC_SUMMATION = 1114,
    IDC_WINDOW_UNIT = 2001,
    IDC_WINDOW_NOTE = 2002,
  };
  CStack();

  void OnOK() override;
  void OnCancel() override;

  int m_iMethod = -1;          // 0 average, 1 summation, 2 semblance, 3 semblance-weighted stack
  float m_fWindowMs = 1.0f;    // semblance time window

  // out[0..n-1] <- the stack of rows 0..nTraces-1 by the method (window in
  // samples for the semblance methods).
  static void StackTraces(int nTraces, int n, int method, int window, double** rows, double* out);
  // out[i] = rows[1][i] - rows[0][i].
  static void Difference(int n, const float* const rows[2], float* out);
  // Rows appended one after another (row j contributes its header's sample
  // count) until `capacity` samples are written; returns the number written.
  static int Concatenate(int nRows, const float* const* rows, const CHeader* headers, int capacity, float* out);
};

// The two-trace semblance times the amplitude of the two-trace stack at
// every circular lag i = 0..n-1: out[i] = sum_j |A + B| (A + B)^2 /
// (2 (A^2 + B^2)) with A = a[j], B = b[(i + j) mod n], in single precision;
// it peaks where b best matches a.
void SemblanceByLag(const double* a, const double* b, double* out, int n);
// out[j] = sum_i rows[i][j] / max_j |rows[i][j]|; rows without a non-zero
// sample are left out.
void StackNormalizedTraces(int nTraces, int n, float** rows, double* out);
