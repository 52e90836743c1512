#pragma once
// Loops over many values built twice on x86-64 compilers that can: for
// processors with AVX2 and FMA, and for any other; the loader picks the one
// the processor runs. A function marked MARLOCK_VECTOR_CLONES gets both
// builds; the bodies it calls are inlined into each (MARLOCK_INLINE_BODY).
// A function marked MARLOCK_WIDE_VECTORS is built for processors with
// AVX-512 alone: its caller checks the processor first.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define MARLOCK_VECTOR_CLONES __attribute__((target_clones("arch=x86-64-v3", "default")))
#define MARLOCK_WIDE_VECTORS __attribute__((target("arch=x86-64-v4")))
#define MARLOCK_INLINE_BODY __attribute__((always_inline)) inline
#else
#define MARLOCK_VECTOR_CLONES
#define MARLOCK_WIDE_VECTORS
#define MARLOCK_INLINE_BODY inline
#endif
