#pragma once
// The 2-D transforms of the F-K domain, run inside the trace rows
// themselves, in single precision as the rows hold the record: each trace's
// half spectrum goes into its own row in halfcomplex order (the real part
// of bin f at [f], its imaginary part at [nh - f]; bins 0 and nh/2 have
// none), and the transforms across the wavenumbers take a block of
// frequencies at a time. A block reads and writes the positions f and
// nh - f of its own frequencies only (going forward it writes the bins f
// up to nh/2; each row's bins above nh/2, the conjugates of the opposite
// wavenumber's, are then copied row by row), so no work array but a
// block's is needed whatever the record's size. Spread over the cores; the
// result does not depend on their number.
#include "core/header.h"
#include "core/parallel/parallel_for.h"

// Rows data[0..ntr-1] (the first i_samples samples of each, zeros after
// them up to nh; the record padded with zero traces to nk) -> the F-K domain
// scaled by 1/(nh nk): every bin f < nh of nk rows sorted by wavenumber
// (row r holds wavenumber index r - nk/2), real parts in data, imaginary
// parts in stack; the bins above nh/2 are the conjugates of the opposite
// wavenumber's. peaks and peaksIm (nk values) get the largest magnitude of
// each row's two parts. Both directions run on `threads` threads (every
// core by default), with the same result on one.
void FkDomainForwardInRows(float** data, float** stack, const CHeader* headers, int ntr, int nk, int nh,
                           float* peaks, float* peaksIm, int threads = kEveryCore);
// The inverse: the F-K domain in the nk sorted rows (data, stack) -> the
// real part of its unscaled 2-D inverse, nh samples of each of the first
// ntr traces into data[0..ntr-1]. The stack rows are left as they are;
// data[ntr..nk-1] are work rows (they are left holding the domain's
// Hermitian part).
void FkDomainInverseInRows(float** data, const float* const* stack, int ntr, int nk, int nh,
                           int threads = kEveryCore);
// The plans of the transforms both directions run for a record of `traces`
// traces of `samples` samples, made ahead off the interface thread
// (fft_engine::PlanRowsAhead), so that the first transform of the record
// waits for no planner (a length that is not a power of two takes some
// milliseconds to plan).
void PlanFkDomainRowsAhead(int traces, int samples);
