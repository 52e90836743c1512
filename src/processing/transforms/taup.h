#pragma once
// The tau-p (slant-stack) transform: the traces of a shot record summed
// along the lines t = tau + p (x - x0) for a range of slownesses p, one
// trace per p, and its adjoint, which spreads every (tau, p) value back
// along the same line. Units: p in s/km (numerically ms/m), x in m, dt in
// ms, so p x / dt is a number of samples. The line of trace j for p is the
// shift trunc(p (x_j - x0) / dt) in single precision. The sums run over the
// cores, each output value on one thread in a fixed order, so the result
// does not depend on the number of cores.
#include <functional>
#include <string>
#include <vector>

#include "core/parallel/parallel_for.h"
#include "platform/dialog.h"

// The slownesses of a transform: p0 + dp i for i < np, or, with
// pIsVelocity 1, the velocities p0 + dp i turned into 1/(p0 + dp i) (a
// velocity of 0 gives no line).
std::vector<float> TaupSlownesses(float p0, float dp, int np, int pIsVelocity);

// The number of p values from minP to maxP at the interval:
// trunc(|maxP - minP| / interval) + 1 with the difference rounded to single
// precision first; 0 when the interval is not above 0 or the count is
// absurd (above 10^8).
int TaupCount(float minP, float maxP, float interval);

// The lines of a set of slownesses through traces at the offsets dx (m).
class CTaupLines {
 public:
  CTaupLines(std::vector<float> slownesses, std::vector<float> offsets, float dtMs, int nSamples);
  int Rows() const { return static_cast<int>(m_p.size()); }
  int Traces() const { return static_cast<int>(m_dx.size()); }
  int Samples() const { return m_n; }
  // The shift of trace j on the line of row i; Samples() when the line
  // never meets the trace inside the record.
  int Shift(int i, int j) const { return m_shift[static_cast<std::size_t>(i) * m_dx.size() + j]; }

 private:
  std::vector<float> m_p, m_dx;
  int m_n;
  std::vector<int> m_shift;
};

// Rows first .. first + count - 1 of the forward transform of the traces
// in[0..Traces()-1] (Samples() values each) into out[0..count-1]: method 0
// the stack S, 1 the semblance S^2 / (N Q), 2 the stack weighted by its
// semblance (methods above 2 act as 2; negative methods give 0), with N the
// number of traces on the line and Q the sum of their squares. The
// semblance's sums are taken in double precision, so it stays within
// [0, 1], and it is 0 on lines whose mean square Q / N lies below that of a
// sample 1e-7 of the record's largest |sample|. Both run on `threads`
// threads (every core by default), with the same result on one.
void TaupForward(const CTaupLines& lines, const float* const* in, int first, int count, int method, float* const* out,
                 int threads = kEveryCore);
// Adds rows first .. first + count - 1 of tau-p data taup[0..count-1]
// spread along their lines into the traces out[0..Traces()-1] (the
// adjoint of the stack of method 0).
void TaupSpread(const CTaupLines& lines, const float* const* taup, int first, int count, float* const* out,
                int threads = kEveryCore);

// p rows the velocity filter transforms and spreads back at a time.
inline constexpr int kTaupRowsPerBlock = 16;

// The velocity filter's pass without its scale: every row of the forward
// transform of `in` with `method`, spread back and added into out, a few
// rows at a time in a work block of its own. step (may be empty) is asked
// after each block; false from it stops the pass (returns false).
bool TaupFilterPass(const CTaupLines& lines, const float* const* in, int method, float* const* out,
                    const std::function<bool()>& step);
// The gain of that pass at each trace for an event in the band: a plane
// event along the line of the middle row, carrying the zero-phase wavelet
// of the record's mean amplitude spectrum at peak 1, is passed, and its
// peak on each trace is that trace's gain (a trace the line misses takes
// the mean of the others) into gains[0..Traces()-1]. The forward transform
// and its spread sum over every row with no scale of their own, so an
// event whose slowness lies in the band comes back about as many times its
// amplitude as rows see it, more in the middle of the spread than at its
// ends; divided by these gains it comes back at its own amplitude. Returns
// 1; 0 (gains 0) when the record is silent or no trace meets the line; -1
// after a false step.
int TaupFilterGains(const CTaupLines& lines, const float* const* in, int method, double* gains,
                    const std::function<bool()>& step);

// "tau-p transform": the p range, the stacking method and the offsets, and
// the engine of the tau-p commands.
class CTaup : public platform::CDialog {
 public:
  enum {
    IDD = 180,
    IDC_CALCULATE = 3,
    IDC_METHOD = 1110,  // radios 1110, 1111, 1112
    IDC_SEMBLANCE = 1111,
    IDC_AMPLITUDE_BY_SEMBLANCE = 1112,
    IDC_MAX_P = 1121,
    IDC_INTERVAL = 1122,
    IDC_VELOCITY_MAX_P = 1123,
    IDC_NUMBER_OF_P = 1124,
    IDC_MAX_OFFSET = 1125,
    IDC_MIN_P = 1135,
    IDC_VELOCITY_MIN_P = 1136,
    IDC_MIN_OFFSET = 1137,
    IDC_STACKING_METHOD_GROUP = 1200,
  };
  CTaup();

  float m_fMaxP = 0.0f;      // s/km
  float m_fInterval = 0.0f;  // s/km
  float m_fMinP = 0.0f;      // s/km
  int m_iMethod = -1;        // 0 sum, 1 semblance, 2 amplitude by semblance
  int m_nP = 0;
  std::string m_csVelocityMaxP;  // km/sec
  std::string m_csVelocityMinP;
  float m_fMaxOffset = 0.0f;  // m
  float m_fMinOffset = 0.0f;  // m

  // The number of p and the velocities 1/p when both ends are not 0.
  void UpdateDerivedValues();
  bool OnCommand(int id) override;

 protected:
  void DoDataExchange(platform::CDataExchange* pDX) override;
};

// "Velocity filter(tau-p)": the velocity band, the number of p and the method.
class CDlgTaupFilter : public platform::CDialog {
 public:
  enum { IDD = 181, IDC_MAX_VELOCITY = 1121, IDC_NP = 1122, IDC_MIN_VELOCITY = 1135, IDC_METHOD = 1110,
         IDC_STACKING_METHOD_GROUP = 1200 };
  CDlgTaupFilter();
  float m_fMaxVelocity = 1.5f;  // km/s
  float m_fMinVelocity = 0.5f;  // km/s
  int m_nP = 10000;
  int m_iMethod = 2;

 protected:
  void DoDataExchange(platform::CDataExchange* pDX) override;
};
