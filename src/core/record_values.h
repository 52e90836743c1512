#pragma once
// The values of a record that the rest of the program computes and draws
// with, checked where the record enters the trace store: every reader's
// result passes this one check before a trace of it is installed, so that
// no command and no plot ever meets an interval, position or sample it
// cannot live with.
#include <string>

#include "core/header.h"

struct CSampleScan;

// Sampling intervals a trace may have, in microseconds: from a picosecond
// (the smallest the 8-header and SEG-2 files of radar carry; an 8-header file
// of the oldest layout read as the current one gives far less) to 1000 s
// (no recorder samples slower; the depth, frequency and velocity steps that
// other data kinds keep in the same field stay far below).
inline constexpr float kMinSamplingMicroseconds = 1.0e-6f;
inline constexpr float kMaxSamplingMicroseconds = 1.0e9f;
// The delay of a trace's first sample lies within this many seconds either
// way (11.6 days).
inline constexpr double kMaxDelaySeconds = 1.0e6;
inline constexpr float kMaxDelayMicroseconds = static_cast<float>(kMaxDelaySeconds * 1.0e6);

// The check as the readers' callers use it: true when the record may enter;
// otherwise the problem is shown with the file's path (or what else names
// the traces) and false returned. The problem is what is wrong with traces
// 0 .. n-1 (headers, their rows when given, their coordinates when given):
// the first value that is not finite or out of range, named by trace (from
// 1), field and value. Checked: the sampling interval and the delay (within
// the ranges above), the unrounded receiver position and the coordinates
// (finite), the number of samples (0 to the store's nMaxSamples) and every
// sample (finite). With intervalAsked, a sampling interval of 0 or below is
// let through: the caller asks the user for the interval (or says the file
// has none). With scans (one per trace, from the pass that read the
// samples) the samples are judged by them and not looked at again.
bool AdmitRecordValues(const std::string& path, const CHeader* headers, const float* const* rows, int n,
                       const CHeaderXY* coordinates = nullptr, bool intervalAsked = false,
                       const CSampleScan* scans = nullptr);
// The message AdmitRecordValues shows, for a reader that says it into its
// report: empty when the record may enter.
std::string RecordValueRefusal(const std::string& path, const CHeader* headers, const float* const* rows, int n,
                               const CHeaderXY* coordinates = nullptr, bool intervalAsked = false,
                               const CSampleScan* scans = nullptr);
