#pragma once
#include <cstddef>
#include <new>
#include <span>

// Offset-indexed arrays: m[i][j] with i in [r0, r1] and j in [c0, c1], both
// bounds inclusive. A matrix is one zero-filled contiguous data block (row
// after row) plus one array of row pointers; a 3-D array t[i][j][k] has row
// pointers, column pointers and one contiguous, uninitialised data block.
//
// When memory runs out the process ends with exit code 10 after a message on
// standard error, so callers never test the result. An empty range (an upper
// bound below its lower bound) yields nullptr; the free functions accept it.
// Free with the same lower bounds as the allocation.
#include <cstdint>

float** AllocFloatMatrix(int r0, int r1, int c0, int c1);
// The same, but nullptr when the memory cannot be had (the program goes on).
float** TryAllocFloatMatrix(int r0, int r1, int c0, int c1);
void FreeFloatMatrix(float** m, int r0, int r1, int c0, int c1);

// The error flag is always 0 on return.
float*** AllocFloat3DArray(int r0, int r1, int c0, int c1, int d0, int d1, int& error);
void FreeFloat3DArray(float*** t, int r0, int r1, int c0, int c1, int d0, int d1);

// Rows first .. first + count - 1 of a matrix of rows of rowLength values
// are about to be written, row first + i with filled[i] values from its
// start. The pages those values go to are put into memory at once instead
// of one page fault each (on a virtual machine a fault costs tens of
// microseconds): the rows of one block are looked at by one query, and
// their missing pages are made present by one request wherever the memory
// between the rows is in memory already, so rows filled in part (a short
// record in long rows) cost a query, not a query and a request per row;
// pages no value goes to stay out of memory, so memory holds little more
// than the values.
// When the rows lie one after another and the values fill nearly all of
// them, they are put into large pages where the system offers them; rows
// filled only in part keep small pages. True when most of the pages were
// not in memory before (rows newly allocated): they are then best written
// by the program itself, once, rather than by the system and read again.
bool PrepareRowsForFilling(float* const* rows, int first, int count, int rowLength, const int* filled);
// The system requests (residency queries, requests to make pages present)
// PrepareRowsForFilling made so far in the run.
long RowPreparationRequests();

// The largest absolute value of values[0 .. count - 1] (0 for none); NaN
// values are passed over. Several lanes at once: it runs at the speed of
// memory.
float PeakAbsolute(const float* values, int count);
// The same for a whole row held in a vector (or any contiguous floats).
inline float PeakAbsolute(std::span<const float> values) {
  return PeakAbsolute(values.data(), static_cast<int>(values.size()));
}
// The same for double values: the largest absolute value of
// values[0 .. count - 1] (0 for none), NaN values passed over.
double PeakAbsolute(const double* values, int count);
// The same while copying the values to `to` (which must not overlap them):
// one pass over the values.
float CopyWithPeakAbsolute(float* to, const float* values, int count);

// Divides values[0 .. count - 1] by their largest absolute value, so that
// the largest magnitude becomes 1 whatever its sign; values all zero stay.
// Returns the divisor (0 for a silent trace).
float NormalizeByPeakAbsolute(float* values, int count);

// Exit code of the program when an allocation cannot be satisfied.
inline constexpr int kOutOfMemoryExitCode = 10;
// Writes "Marlock: out of memory (<what>)" to standard error and ends the
// process with kOutOfMemoryExitCode at once, from any thread.
[[noreturn]] void ExitOutOfMemory(const char* what);
// Makes memory running out where no code refuses the command (a
// std::bad_alloc nothing catches, on the interface thread, a loop's worker
// or any other thread of the program) end the program the same way, with
// its message and code, instead of an abort. The program sets it first.
void EndUncaughtOutOfMemoryCleanly();

// A new array of n default-initialised elements; out of memory ends the
// process as above.
template <typename T>
T* NewArrayOrExit(int n, const char* what) {
  T* p = new (std::nothrow) T[static_cast<std::size_t>(n)];
  if (!p) ExitOutOfMemory(what);
  return p;
}
