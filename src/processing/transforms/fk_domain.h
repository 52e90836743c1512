#pragma once
// The F-K domain of the trace store: Transform to F-K domain replaces the
// record (ntr traces of n samples, taken as equally spaced at their mean
// receiver interval) by its 2-D spectrum of n frequency bins, one row per
// wavenumber sorted from -nk/2 to nk/2 - 1 (real parts in the current rows,
// imaginary parts in the stacking-accumulator rows of the same order), and
// Inverse transform from F-K domain gives every sample of the traces back,
// at evenly spaced receivers from the first one. The wavenumber
// stands in each header's receiver position as cycles per km and the
// frequency step in the sampling interval. g_nTracesBeforeFk (spectral
// bookkeeping) holds ntr while the F-K domain in memory can be transformed
// back.
#include "core/parallel/parallel_for.h"
#include "processing/view_processing_types.h"

class CHeader;
class CMarlock95View;
class CTraceParams;

// Forward transform (the caller has checked the time domain). Takes the
// undo snapshot. Returns 1, or 0 after a refusal (message shown, nothing
// changed). The view (may be null) keeps the receiver interval and the
// first receiver position for the inverse; the stamp takes the F-K set made.
// Both directions run on `threads` threads (every core by default), with the
// same result on one.
int TransformToFkDomain(CTraceParams& p, float** data, float** stack, CHeader* headers, CMarlock95View* view,
                        CFkDomainStamp& stamp, int threads = kEveryCore);
// Inverse transform; receiver positions rebuilt from the first receiver
// (cm) and the interval (m), the sampling interval from the stamp when the
// set is the one it names. Takes the undo snapshot. Returns 1, or 0 after a
// refusal.
int InverseFromFkDomain(CTraceParams& p, float** data, float** stack, CHeader* headers, CMarlock95View* view,
                        float firstReceiverCm, float intervalM, const CFkDomainStamp& stamp,
                        int threads = kEveryCore);

// New data in memory: nothing to transform back (the stamp is cleared).
void ForgetFkDomain(CFkDomainStamp& stamp);
// After Undo or Redo: the count of traces comes back with the F-K set the
// stamp names, and is 0 for any other set.
void FkDomainAfterUndoOrRedo(const CFkDomainStamp& stamp);
// True when the data in memory can be transformed back (the menu rule).
bool FkDomainInMemory();
