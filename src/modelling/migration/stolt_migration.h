#pragma once
// Constant-velocity migration of a post-stack section in the
// frequency-wavenumber domain (Stolt): a two-dimensional transform, the
// Stolt mapping with half the velocity, and the inverse transform.
#include <functional>

#include "core/parallel/parallel_for.h"

class CMarlock95View;

// Size of the transforms of a section: N (the power of two, at least 8, not
// below the sample count), L = 2N time points and M wavenumbers (256, 512 or
// 1024 for up to 256, 512 or 1024 traces; the next power of two above).
struct CStoltSizes {
  int N = 0, L = 0, M = 0;
};
CStoltSizes StoltSizesOf(int traces, int samples);

// The migration of `traces` rows of `samples` samples (later samples taken
// as zero) with receivers dx metres apart (signed), samples dtMs apart and
// the velocity vKmS: out[k][i] for the first outSamples of the N output
// samples (depth i vKmS dtMs / 2 metres, the depth of the time step i, so
// the whole record images inside the N samples) of every trace. The
// transforms run in single precision on `threads` threads (every core by
// default); the result is the same on one. Every row is read before the first result is written, so out may
// be rows. proceed is asked after the forward transforms and after the
// mapping; when it answers false the migration stops (out untouched) and returns false.
bool StoltMigrate(const float* const* rows, int traces, int samples, float dx, float dtMs, float vKmS,
                  float* const* out, int outSamples, const std::function<bool()>& proceed = nullptr,
                  int threads = kEveryCore);

// The "F-K(Stolt) migration" body: asks for the velocity (in and out, km/s),
// takes the undo snapshot and migrates the current traces. Returns 1 when the
// traces were replaced, 0 after Cancel or a refusal (nothing changed).
int MigrateFkStolt(CMarlock95View* view, float* velocity);
