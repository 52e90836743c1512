#pragma once
// g++ 12 reports some copies inside std::string and std::u16string of short
// literals as overflowing, overlapping or out of bounds once they are
// inlined (known false reports of that compiler's middle end since version
// 12; which of the four it gives changes with the inlining). These bracket
// the few functions where it does, so every other place keeps the checks.
#if defined(__GNUC__) && !defined(__clang__)
#define MARLOCK_BEGIN_IGNORING_STRING_COPY_REPORTS                     \
  _Pragma("GCC diagnostic push")                                       \
  _Pragma("GCC diagnostic ignored \"-Warray-bounds\"")                 \
  _Pragma("GCC diagnostic ignored \"-Wrestrict\"")                     \
  _Pragma("GCC diagnostic ignored \"-Wstringop-overflow\"")            \
  _Pragma("GCC diagnostic ignored \"-Wstringop-overread\"")
#define MARLOCK_END_IGNORING_STRING_COPY_REPORTS _Pragma("GCC diagnostic pop")
#else
#define MARLOCK_BEGIN_IGNORING_STRING_COPY_REPORTS
#define MARLOCK_END_IGNORING_STRING_COPY_REPORTS
#endif
