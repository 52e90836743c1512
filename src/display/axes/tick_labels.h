#pragma once
// The numbers along the axes of the trace display: what a time or distance
// label reads, as many decimals as tell every label from its neighbours,
// and the room a label takes in the label font, which the tick steps leave
// between neighbouring labels.
#include <string>

// Decimals of a row of labels first, first + step, first + 2 step, ...: at
// least `minimum` and as many as the step needs, and one more where the
// first label lies between two values of that precision but on one of the
// next (0.05, 0.15, ... with a step of 0.1 would otherwise round to 0.1,
// 0.2, 0.2, 0.3). At most kMaxTickDecimals.
inline constexpr int kMaxTickDecimals = 6;
int TickLabelDecimals(double step, double first, int minimum);

// The label: the value in a field `width` characters wide without decimals
// and one character wider for each decimal ("%5.0f", "%6.1f", "%7.2f" for
// width 5).
std::string TickLabelText(double value, int decimals, int width);

// Height of the label font of the language (logical units).
int TickLabelHeight();
// Width (logical units) that the label of the value takes in that font:
// no character of a label is wider than half the font's height.
int TickLabelWidth(double value, int decimals, int width);

// Time label k of the time axis at the tick step `step` (ms): the time of
// tick k counted from the time the axis starts at, as the axes show it
// (1000 over the time with inverse labels, in microseconds for radar data,
// from the trigger and in seconds with long units in the time domain).
// `finite` is false where an inverse label has no value; `minimumDecimals`
// is what the units ask for (one decimal for seconds, none for inverse
// labels) on top of the axis's own decimals flag.
struct CTimeLabel {
  double value = 0.0;
  bool finite = true;
  bool inverse = false;
  int minimumDecimals = 0;
};
CTimeLabel TimeLabel(int k, float step, bool transposed);

// What the time axis of the data in memory holds (the axis the samples run
// along): time (or depth) for time-domain data, phase velocity for a
// phase-velocity image, frequency for coherences, spectra and other
// transformed data.
enum class TimeAxisQuantity { Time, PhaseVelocity, Frequency };
TimeAxisQuantity TimeAxisQuantityOfData();

// Factor from the distance axis (m) to its labels: km with long units,
// except where the axis holds no distances.
double DistanceLabelFactor(bool transposed);
