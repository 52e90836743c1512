#pragma once
// The F-K (frequency-wavenumber) transform of a record of traces taken as
// equally spaced (at the mean interval of their receivers): its power
// spectrum and the velocity filter by a fan of apparent velocities with
// raised-cosine edges, acting alike on events moving either way. The
// transforms are FFTW's, in work arrays of the transform's own (one column
// per trace; the wavenumber axis padded with zero traces, whose transforms
// are skipped), never the trace rows; the velocity filter's are the trace
// store's kept work block (core/store/store_work.h), readied after each read.
#include <complex>
#include <cstddef>
#include <functional>

#include "core/header.h"
#include "platform/dialog.h"
#include "processing/fft/fft_engine.h"

class CHeader;
class CMarlock95View;
class CTraceParams;

// "Velocity filter (F-K)": the four velocities of the fan (km/s) and the
// method (0 Fan-pass, 1 Fan-reject).
class CDlgFKFilter : public platform::CDialog {
 public:
  enum {
    IDD = 173,
    IDC_VF3 = 1121,
    IDC_VF2 = 1123,
    IDC_METHOD = 1119,  // first radio: Fan-pass; 1124: Fan-reject
    IDC_REJECT = 1124,
    IDC_VF1 = 1125,
    IDC_VF4 = 1126,
    IDC_VELOCITIES1_GROUP = 1200,
    IDC_VELOCITIES2_GROUP = 1201,
    IDC_FAN_GROUP = 1202,
  };
  CDlgFKFilter();
  float m_fVf3 = 0.0f;
  float m_fVf2 = 0.0f;
  int m_iMethod = -1;
  float m_fVf4 = 0.0f;
  float m_fVf1 = 0.0f;

 protected:
  void DoDataExchange(platform::CDataExchange* pDX) override;
};

// The F-K filter settings of the profile ("FK_filter_vf1" ... "FK_filter_i_fk_method").
struct CFkFilterSettings {
  float vf1 = 1.6f, vf2 = 1.5f, vf3 = 0.3f, vf4 = 0.2f;  // km/s
  int method = 0;                                        // 0 Fan-pass, 1 Fan-reject
  void Load();
  void Save();
  // The dialog preset with these values; on OK they take the entered ones.
  bool Ask();
};

class CFkTransform {
 public:
  CFkTransform() = default;
  CFkTransform(const CFkTransform&) = delete;
  CFkTransform& operator=(const CFkTransform&) = delete;

  // Work arrays for nk trace columns of nt samples (both powers of two),
  // all zero traces until traces are placed, of which the first `columns`
  // can be placed; with keptWithStore in the store's kept work block
  // (core/store/store_work.h) where it holds them, otherwise in a block of their
  // own.
  void AllocateWorkArrays(int nt, int nk, int columns, bool keptWithStore);
  void FreeWorkArrays();
  // Bytes of the work arrays of nk columns of nt samples, `columns` placed.
  static std::size_t WorkBytes(int nt, int nk, int columns);
  // Bytes of the velocity filter's work arrays for a record of `traces`
  // traces of `samples` samples (0 when the filter refuses such a record).
  static std::size_t FilterWorkBytes(int traces, int samples);
  // After a read of such a record (the sizer of the store's kept work
  // block): the filter's transform plans are made off the interface thread
  // and its work bytes returned.
  static std::size_t ReadyFilterForRecord(int traces, int samples);
  // Column i + s - 1 (columns counted from 1 as the start column s) <-
  // samples[0..n-1] and zeros after them; n is cut to the column length
  // (columns beyond the ones that can be placed are left out).
  // The columns beyond the last placed one are zero traces: the transforms
  // of the traces skip them.
  void PlaceTrace(int i, int s, int n, const float* samples);
  // The spectrum S[c][f] of the placed columns (kernel e^{-i} on both axes,
  // unscaled) for every wavenumber index c (FFT order: c stands for c - nk
  // above nk/2) and the frequency indices f below `frequencies` (at most
  // nt/2 + 1), visited block by block of kBlock frequencies: visit(f0,
  // count, block) finds S[c][f0 + j] at block[j * BlockDistance() + c] for
  // j < count (each frequency's wavenumbers one after another) and may
  // change it. With inverse, the spectrum as the visits left
  // it goes back into the placed columns, scaled by 1/(nt nk) (visits that
  // change nothing give them back). A block at a time, the whole spectrum
  // of the padded record is never held.
  static constexpr int kBlock = 32;
  int BlockDistance() const { return fft_engine::ComplexRowDistance(m_nk); }
  void TransformByBlocks(int frequencies, bool inverse,
                         const std::function<void(int f0, int count, std::complex<float>* block)>& visit);
  // Multiplies every S[c][f] of a block by the fan gain of its apparent
  // velocity V = f df / |m dk| (m the signed wavenumber index; 1e9 for m =
  // 0), so that events moving toward +x and toward -x are treated alike.
  // Velocities in m/s, df in Hz, dk in cycles per metre.
  void ApplyVelocityFan(int f0, int count, std::complex<float>* block, float vf1, float vf2, float vf3, float vf4,
                        float g1, float g2, float g3, float df, float dk) const;

  int Rows() const { return m_nk; }
  int Samples() const { return m_nt; }
  // Placed column c after an inverse TransformByBlocks (nt samples).
  const float* Column(int c) const { return m_work + static_cast<long>(c) * m_nt; }

  // The gain of an apparent velocity V (m/s) in the fan vf1 >= vf2 >= vf3 >=
  // vf4 with the gains g1 (V >= vf1), g2 (vf3 <= V <= vf2) and g3 (V <= vf4)
  // and raised-cosine edges between them.
  static float FanGain(float V, float vf1, float vf2, float vf3, float vf4, float g1, float g2, float g3);

  // ---- Command bodies
  // The F-K power spectrum of the traces in memory: nk = 64, 128, 256 or
  // 512 wavenumbers by the trace capacity, the lowest sixteenth of the
  // frequencies. Returns 1, or 0 after a refusal (message shown, nothing
  // changed). The caller has taken the undo snapshot.
  int Spectrum(CTraceParams& p, float** rows, CHeader* headers, CMarlock95View* view);
  // The fan filter of the traces in memory, velocities in km/s (given in
  // either order), reject 0 Fan-pass, otherwise Fan-reject. The filter is
  // linear: the traces keep their amplitudes. Returns 1
  // when filtered, 0 after a refusal (message shown, nothing changed) and
  // -1 after Cancel in the progress window (the traces may be changed: the
  // caller puts them back). The caller has taken the undo snapshot.
  int VelocityFilter(CMarlock95View* view, CTraceParams& p, CHeader* headers, float** rows, float vf1, float vf2,
                     float vf3, float vf4, int reject);

 private:
  int Half() const { return m_nt / 2 + 1; }
  int m_nt = 0;
  int m_nk = 0;
  int m_columns = 0;  // columns that can be placed
  int m_filled = 0;   // columns up to the last placed one
  float* m_work = nullptr;                // the placed columns, nt samples each
  std::complex<float>* m_rows = nullptr;  // their spectra, nt/2 + 1 frequencies each
  std::complex<float>* m_block = nullptr; // nk wavenumbers x kBlock frequencies
  fft_engine::Buffer<float> m_own;        // the block of the three when the store keeps none
};

// Velocities fit for a fan: finite, above zero and in order once the order
// is made decreasing (vf1 >= vf2 >= vf3 >= vf4 after the reversal of
// velocities given increasing). Shows a message and returns false otherwise.
bool CheckFanVelocities(float vf1, float vf2, float vf3, float vf4);

// A 2-D work array of rows x cols values that the transforms can hold
// (at most 2^27 values); a message and false otherwise.
bool FitsTwoDimensionalWork(int rows, int cols);

// The wavenumber of row r of a set sorted by wavenumber (m = r - nk/2) as
// the header's receiver position: trunc(100000 dk m), within the range of
// the field.
int WavenumberPosition(double dk, int m);

// The header of the row of wavenumber index m (FFT column c) of a set of
// nk wavenumbers made from the ntr traces with the headers old: the header
// of trace c (of the first trace, numbered c + 1, for the zero traces
// beyond), the frequency step df (Hz) as its interval, `samples` values,
// the wavenumber as its receiver position and component 1.
CHeader WavenumberHeader(const CHeader* old, int ntr, int c, int m, double dk, float df, int samples);
// The display values of a set of nk wavenumber rows of `samples` values
// with the frequency step df (Hz), normalised over all traces (the rows are
// installed as the set first, HandOverMadeSet).
void ShowWavenumberRows(CTraceParams& p, const CHeader* headers, int nk, int samples, float df);
