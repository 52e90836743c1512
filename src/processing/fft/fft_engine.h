#pragma once
// The transforms under every spectral routine of the program (the note
// beside this file says what runs when). Complex sequences are split arrays
// (real parts and imaginary parts apart) or interleaved rows; FFTW 3 runs
// them through plans kept per problem (fftw_plans.h, fft_wisdom.h). The
// work buffers below (ComplexBuffer, RealBuffer) are laid out as FFTW's
// kept plans want their arrays; arrays laid out otherwise are copied
// through a work buffer of the calling thread.
//
// Lengths whose largest prime factor is above kLargestFftwPrime run in the
// chirp-z form over FFTW's plans (chirp_z.h): real rows transformed
// together two at a time as the real and imaginary parts of one complex
// row, each at a power of two of its own, a real row alone of even length
// as the complex row of its even and odd values at half the length, of odd
// length through a convolution of about 1.5 times its length (only half its
// spectrum is wanted or given: chirp_z::CRealChirpZ); every other length
// runs on FFTW's own plans (RunsChirpZ).
//
// Finite in, finite out: a float row (a sequence, a real row or its half
// spectrum) whose largest magnitude lies outside [kLeastDirect,
// kMostDirect], or whose scale lies outside [kLeastDirect, 1], is
// transformed multiplied by a power of two that brings its largest
// magnitude to [1, 2) (exact, undone after the transform in double
// precision together with the scale), so that no sum inside the transform
// overflows or sinks into the denormal range; a value of such a row whose
// true result lies beyond the float's range is stored as the float's
// largest of its sign. A float transform asked for with the scale it is
// wanted at (1/n going forward, say) therefore comes back finite from rows
// of zeros, of denormal values and of values near the float's largest.
// Double transforms run as they are (double precision holds every float).
//
// Sign -1 is the kernel e^{-i 2 pi jk/n}, sign +1 the kernel e^{+i 2 pi jk/n}.
// Any length n >= 1 is accepted. `scale` multiplies every value of the
// result (1: unscaled).

#include <complex>
#include <cstddef>
#include <functional>
#include <utility>

namespace fft_engine {

// The largest prime factor of a length FFTW's own plans transform; a length
// with a larger one runs in the chirp-z form. FFTW runs a prime factor p
// above its straight-line code (primes up to 13) as a pass of about p
// products per value, or by Rader's form, at a cost that grows with p; the
// chirp-z form costs about two complex transforms of 2n points whatever
// n's factors are, and real rows transformed together run in it two at a
// time. Measured against scipy's float32 transforms of 16 rows (pinned to
// one core, beside builds of the others' at a load of 7), the 16 real rows
// together and back at 119 = 7 x 17 took 1.0-1.2 times scipy's time on
// FFTW's plans and 1.6-1.8 in the chirp-z form; at 17,329 = 13 x 31 x 43
// 3.1-3.6 on FFTW's plans and 1.7-2.0 in the chirp-z form, at 3,649 =
// 41 x 89 3.2-3.8 and 1.1-1.3; every length of primes from 43 up ran as
// fast or faster in the chirp-z form but 8,484 = 4 x 3 x 7 x 101 (1.5-1.6
// either way) and 23,300, 59,080 and 12,116 (even, primes 211 and 233:
// 0.6-0.7 on FFTW's plans, 0.7-1.1 in the chirp-z form). One row at a
// time, an even length of primes from 43 to a few hundred runs faster on
// FFTW's real plans, which take a complex transform of half the length,
// where the chirp-z form takes the row as a complex one: 23,300 1.5 times
// scipy's 16 rows against 0.8, 45,210 2.1 against 1.2; odd ones run faster
// in the chirp-z form (39,131 1.0-1.1 against 2.4-2.7, 27,117 2.0 against
// 3.8). Checked again with rows of zeros kept out of the pairs, the same
// program built with the bound at 40 and at 400, two rounds of each
// alternately on one core at a load of 20-24: 16 rows together at 3,649
// 1.4-3.0 times scipy's time against 5.4-6.4, 17,329 2.0-3.3 against
// 5.0-5.8, 27,117 0.9-1.4 against 3.7-5.2; one row at a time 12,116 (even,
// prime 233) 2.3-3.6 against 0.8-1.2. The many-row callers (the F-K domain,
// the migrations) decide the bound's side; the single-row loss at even
// lengths of a prime from 41 to 400 is the price (halved since: such a row
// alone runs at half its length). FFTW's plans of many rows laid out with the
// rows interleaved (one value of every row, then the next), where FFTW
// runs its passes across the rows, were no faster (16 rows pinned to one
// core at a load of 25-44, with the copies in and out: 3,649 4.7-5.2 ms
// against 4.6-5.7 row after row and 0.8-1.4 for scipy's, 17,329 19.8-25.4
// against 15.4-18.1, 45,210 25.2-48.1 against 22.1-27.9), so they do not
// move the bound.
inline constexpr int kLargestFftwPrime = 40;
// The largest prime factor of n (1 for n <= 1).
int LargestPrimeFactor(int n);
// True when transforms of n points run in the chirp-z form.
bool RunsChirpZ(int n);

// The magnitudes a float row is transformed at as it is (see above).
inline constexpr float kLeastDirect = 0x1p-60f;
inline constexpr float kMostDirect = 0x1p60f;

// Memory aligned as FFTW's fastest plans want it; std::bad_alloc when it
// cannot be had (a command is refused, work done ahead left undone).
void* AllocateAligned(std::size_t bytes);
void FreeAligned(void* p);

// A zero-filled work array in aligned memory that keeps its capacity.
template <typename T>
class Buffer {
 public:
  Buffer() = default;
  explicit Buffer(int n) { Resize(n); }
  ~Buffer() { FreeAligned(m_data); }
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;
  Buffer(Buffer&& o) noexcept : m_data(std::exchange(o.m_data, nullptr)), m_size(std::exchange(o.m_size, 0)) {}
  Buffer& operator=(Buffer&& o) noexcept {
    if (this != &o) {
      FreeAligned(m_data);
      m_data = std::exchange(o.m_data, nullptr);
      m_size = std::exchange(o.m_size, 0);
    }
    return *this;
  }
  // Makes room for n values (contents unspecified after growing).
  void Resize(int n) {
    if (n <= m_size) return;
    FreeAligned(std::exchange(m_data, nullptr));
    m_size = 0;
    m_data = static_cast<T*>(AllocateAligned(sizeof(T) * static_cast<std::size_t>(n > 0 ? n : 1)));
    m_size = n;
  }
  T* data() { return m_data; }
  const T* data() const { return m_data; }
  T& operator[](int i) { return m_data[i]; }
  const T& operator[](int i) const { return m_data[i]; }
  int size() const { return m_size; }

 private:
  T* m_data = nullptr;
  int m_size = 0;
};

// In-place complex transform of the split sequence re[0..n-1] + i im[0..n-1].
void ComplexSplit(double* re, double* im, int n, int sign, double scale = 1.0);
void ComplexSplit(float* re, float* im, int n, int sign, float scale = 1.0f);

// Real-to-complex: in[0..n-1] -> re[0..n/2], im[0..n/2] (the non-negative
// frequencies, kernel e^{-i}). `in` must not overlap re or im.
void RealForward(const double* in, double* re, double* im, int n, double scale = 1.0);
void RealForward(const float* in, float* re, float* im, int n, float scale = 1.0f);
// Complex-to-real: the Hermitian spectrum re/im[0..n/2] -> out[0..n-1]
// (kernel e^{+i}); the imaginary parts of bin 0 and of an even n's bin n/2
// are taken as zero. The inputs are overwritten; out must not overlap them.
void RealInverse(double* re, double* im, double* out, int n, double scale = 1.0);
void RealInverse(float* re, float* im, float* out, int n, float scale = 1.0f);

// At the program's start: loads the stored wisdom and sets FFTW's planner up
// off the interface thread (fft_wisdom::PrepareInBackground), then makes
// there the plans of the 1-D lengths records mostly have (powers of two from
// 512 to 32,768: the complex double transforms of the phase velocity
// analyses, the real single-precision ones of the band-pass filters) and
// runs each once, so that the first such transform of a run finds its plan
// made and its code and tables in memory; then calls done (may be empty)
// there.
void PrepareInBackground(std::function<void()> done = {});
// The plans of the transforms a command runs on a record, made ahead off the
// interface thread (fft_wisdom::RunInBackground), so that its first run on
// the record waits for no planner: the real transforms of `rows` rows of n
// values both ways (RealRowsForward, RealRowsInverse) and the complex
// transforms of `count` sequences of `length` values both ways
// (ComplexRows), on aligned arrays. Plans made already are left as they
// are; an estimated plan made so is measured once a command uses it.
void PlanRowsAhead(int rows, int n, int count, int length);
// After the plans asked for so far, off the interface thread: ready() once
// on each loop thread of the pool (OnEachPoolThread), so that a command's
// first run finds the threads' work arrays made and their memory arenas
// grown by what its transforms take (FFTW's plans allocate their own buffer
// in each run, from the running thread's arena; a pool thread's is new to
// such sizes until then).
void ReadyLoopThreadsAhead(std::function<void()> ready);
// The lengths PrepareInBackground makes plans for.
inline constexpr int kFirstPlannedLength = 512;
inline constexpr int kLastPlannedLength = 32768;

// Number of plans made so far, of those that came from stored wisdom, and
// of estimated plans a measurement in the background replaced (for tests
// of the plan cache).
int PlanCount();
int PlansFromWisdomCount();
int PlansAdoptedCount();

// ---- 2-D transforms of rows x cols arrays held row after row (the column
// index runs fastest). The arrays must not overlap; arrays that do not come
// from AllocateAligned (the buffers here do) run through plans for
// unaligned memory. The kernels are those of the 1-D transforms; nothing is
// scaled.
// Real-to-complex: in[rows][cols] -> out[rows][cols/2 + 1], the
// non-negative frequencies of the column index (kernel e^{-i} on both).
void Real2DForward(const double* in, std::complex<double>* out, int rows, int cols);
// Complex-to-real: the Hermitian half spectrum in[rows][cols/2 + 1] ->
// out[rows][cols] (kernel e^{+i}). `in` is overwritten.
void Real2DInverse(std::complex<double>* in, double* out, int rows, int cols);
// Real transforms of `rows` rows of n values each into rows of n/2 + 1
// complex values (kernel e^{-i}), and back (e^{+i}; `in` is overwritten).
void RealRowsForward(const float* in, std::complex<float>* out, int rows, int n, float scale = 1.0f);
void RealRowsInverse(std::complex<float>* in, float* out, int rows, int n, float scale = 1.0f);
// Values from the start of one sequence of n values to the next in the
// arrays of ComplexRows: a few more than n, so that a walk across the
// sequences at one index does not meet the same few cache sets again and
// again (n is often a power of two).
inline int ComplexRowDistance(int n) { return n + 8; }
// In-place complex transforms of `count` sequences of n values each, the
// sequence i at data + i * ComplexRowDistance(n), with the kernel of `sign`.
// FFTW's estimated plan of this layout (the one a problem's first transform
// in a run gets) is close to its measured one; for the same transforms run
// down the columns of a matrix held row after row it was five to ten times
// slower. Transforms across the rows of such a matrix copy a block of its
// columns in (ColumnsToRows), transform, and copy them back (RowsToColumns).
void ComplexRows(std::complex<float>* data, int count, int n, int sign, float scale = 1.0f);
// Columns of a matrix held row after row (`stride` values from the start of
// one row to the next) into a ComplexRows block of `count` sequences of n
// values: value r of sequence j is matrix[r * stride + j] for r < rows and
// j < width (rows <= n, width <= count); the block's other values are 0.
void ColumnsToRows(const std::complex<float>* matrix, std::size_t stride, int rows, int width,
                   std::complex<float>* block, int n, int count);
// The reverse: values 0 .. rows - 1 of the block's sequences 0 .. width - 1
// (of n values each) into matrix[r * stride + j].
void RowsToColumns(const std::complex<float>* block, int n, int rows, int width, std::complex<float>* matrix,
                   std::size_t stride);

// Values between the start of one part of a work buffer and the next.
inline int PartLength(int n) { return (n + 15) & ~15; }

// A complex work sequence of n points: re() and im() in one aligned block.
template <typename T>
class ComplexBuffer {
 public:
  explicit ComplexBuffer(int n) : m_n(n), m_block(2 * PartLength(n)) {}
  T* re() { return m_block.data(); }
  T* im() { return m_block.data() + PartLength(m_n); }
  int size() const { return m_n; }

 private:
  int m_n;
  Buffer<T> m_block;
};

// A real sequence of n points and its n/2 + 1 non-negative frequencies:
// in(), re() and im() in one aligned block.
template <typename T>
class RealBuffer {
 public:
  explicit RealBuffer(int n) : m_n(n), m_block(PartLength(n) + 2 * PartLength(n / 2 + 1)) {}
  T* in() { return m_block.data(); }
  T* re() { return m_block.data() + PartLength(m_n); }
  T* im() { return m_block.data() + PartLength(m_n) + PartLength(m_n / 2 + 1); }
  int size() const { return m_n; }
  // RealForward(in -> re, im) and RealInverse(re, im -> in) of this buffer.
  void Forward(T scale = T(1)) { RealForward(in(), re(), im(), m_n, scale); }
  void Inverse(T scale = T(1)) { RealInverse(re(), im(), in(), m_n, scale); }

 private:
  int m_n;
  Buffer<T> m_block;
};

// A work array of at least count values of the calling thread, one per
// slot (0 or 1) and type, that keeps its size: loops spread over the cores
// allocate nothing per chunk.
template <typename T>
T* ThreadWork(std::size_t count, int slot);

// A real buffer of n points of the calling thread, one per size, kept for
// the thread's life: loops spread over the cores allocate nothing per line,
// and a later command of the size finds it in memory.
template <typename T>
RealBuffer<T>& ThreadRealBuffer(int n);

}  // namespace fft_engine
