#pragma once
// FFTW's transforms on the engine's arrays through plans made once per
// problem (size, kind, precision, alignment) and kept until the program
// ends: unscaled, with no choice of form and no care for the values' range
// (the engine, fft_engine.h, adds those). Making plans is serialised by a
// mutex, running them is safe from any thread. Plans come without a wait:
// measured ones from the wisdom stored in the user's cache folder,
// estimated ones for problems it does not know yet (those are measured off
// the calling thread, and a measured plan that runs faster replaces the
// estimated one; see fft_wisdom.h).
//
// FFTW runs a kept plan on new arrays only when they lie as the plan's own
// arrays lay (alignment and the distances between the real and imaginary
// parts): the 1-D transforms copy arrays laid out otherwise through a work
// block of the calling thread. The real ones always run their half
// spectrum there, interleaved (fftw_traits::Layout says why).
#include <complex>

#include "processing/fft/fftw_traits.h"

namespace fftw_plans {

// The transforms of fft_engine.h of the same names, unscaled.
template <typename T>
void Complex(T* re, T* im, int n, int sign);
template <typename T>
void RealForward(const T* in, T* re, T* im, int n);
template <typename T>
void RealInverse(T* re, T* im, T* out, int n);
template <typename T>
void RealRowsForward(const T* in, std::complex<T>* out, int rows, int n);
template <typename T>
void RealRowsInverse(std::complex<T>* in, T* out, int rows, int n);
template <typename T>
void ComplexRows(std::complex<T>* data, int count, int n, int sign);
void Real2DForward(const double* in, std::complex<double>* out, int rows, int cols);
void Real2DInverse(std::complex<double>* in, double* out, int rows, int cols);

// The plan of a problem a command is likely to ask for, made before it
// does (an estimated plan made so is measured only once a command uses
// it); false when memory for it cannot be had.
template <typename T>
bool Ahead(const fftw_traits::PlanKey& key);

// Runs the plans of the 1-D lengths records mostly have once on zeros
// (fft_engine::PrepareInBackground), made ahead.
void PrepareUsualLengths();

// While one lives on a thread, the thread's transforms are no command's
// use of their plans (fft_engine::ReadyLoopThreadsAhead): plans stay as
// made ahead, not measured on that account.
class CReadyingAhead {
 public:
  CReadyingAhead();
  ~CReadyingAhead();
  CReadyingAhead(const CReadyingAhead&) = delete;
  CReadyingAhead& operator=(const CReadyingAhead&) = delete;
};

// (fft_engine::PlanCount, PlansFromWisdomCount and PlansAdoptedCount count
// the plans made here.)

}  // namespace fftw_plans
