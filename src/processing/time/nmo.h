#pragma once
// Normal-moveout correction with one constant velocity: every sample moves
// to the time it would have at zero offset. `CNmo` is the "NMO correction"
// dialog (velocity in km/s) and carries the routines; the constant-velocity
// CDP stack of the file lists uses ApplyNmoCorrection and StackCdpGather.
#include "platform/dialog.h"

class CHeader;

class CNmo : public platform::CDialog {
 public:
  enum { IDD = 189, IDC_VELOCITY = 1120 };
  CNmo();
  float m_fVelocity = 3.0f;  // km/s

  // For i = 0..n-1 in increasing order: t0 = (i + 1) dt / 1000 s, moveout
  // s = floor((sqrt(a^2 + 1) - 1) t0 / (dt / 1000)) with a = x / (1000 v t0);
  // sample[i] = sample[i + s], 0 beyond the trace. v in km/s, x in m, dt in ms.
  static void NmoCorrectTrace(int n, float v, float x, float* samples, float dtMs);
  // Every trace with x = |receiver - source| (m) and its own interval.
  static void ApplyNmoCorrection(int count, CHeader* headers, float** rows, float v);
  // out[i] = the sum over the traces of rows[t][i] / w_t (w_t its largest
  // |sample| with normalize 1, else 1); the result header is the first
  // header with receiver = (source + receiver) / 2 cm.
  static CHeader* StackCdpGather(CHeader* result, int count, const CHeader* first, float** rows, float* out,
                                 int normalize);
};
