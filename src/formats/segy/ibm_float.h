#pragma once
// IBM System/360 single-precision floats, the sample format of most SEG-Y
// files, converted to IEEE floats with correct rounding.
#include <cstdint>

namespace segy {

// The ways of converting a run of words: one word at a time, four at a
// time (SSE2, every x86-64) and eight at a time (AVX2). All give the same
// floats; the fastest one the processor has is used.
enum class IbmKernel { kOneByOne, kFour, kEight };

// Converts one IBM word (in the machine's byte order) to float: the value
// f / 2^24 x 16^(e - 64) rounded to nearest even once, so values below
// the float range become denormals or zero and values above it infinity,
// with the word's sign (a zero fraction gives zero of that sign).
float IbmToFloat(std::uint32_t word);

// Converts count 4-byte IBM words starting at words (any alignment; big-
// endian words when bigEndian, else little-endian) into out[0..count).
void IbmWordsToFloats(const unsigned char* words, float* out, int count, bool bigEndian);

// The same with the given kernel; false (and out unchanged) when this
// processor cannot run it.
bool IbmWordsToFloatsWith(IbmKernel kernel, const unsigned char* words, float* out, int count, bool bigEndian);

}  // namespace segy
