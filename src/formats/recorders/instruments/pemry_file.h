#pragma once
// Pemry's binary waveform files (little-endian): a 156-byte header with the
// number of traces n (signed 16-bit at byte 4) and the samples per trace m
// (signed 16-bit at byte 6), then per trace a 20-byte trace header (not
// used) and m IEEE 32-bit floats. The interval is taken as 1.0 ms.
#include <cstddef>
#include <string>

class CReadReport;

inline constexpr int kPemryHeaderSize = 156;
inline constexpr int kPemryTraceHeaderSize = 20;

// Shows the open dialog ("すべてのﾌｧｲﾙ(*.*)") and reads the chosen file
// into rows 0 .. n - 1. Returns 1 with m, the interval (1.0 ms) and n set;
// 0 when the file cannot be opened ("ﾃﾞｰﾀﾌｧｲﾙをｵｰﾌﾟﾝできません") or is
// refused (the report says why), in which case the rows are as they were.
// Traces and samples beyond the trace store's capacity are not read (the
// report says so); only complete traces are read.
int ReadPemryFile(int& m, float& intervalMs, int& n, float** rows, CReadReport& report, std::string* chosen = nullptr);

// The reading step on the bytes of a file, into the given capacity; the
// same results.
int ReadPemryBytes(const void* data, std::size_t size, int& m, float& intervalMs, int& n, float** rows, int maxTraces,
                   int maxSamples, CReadReport& report);
