#pragma once
// The installation that the instrument-file commands of the view share
// after their reader has filled the current rows: sampling interval and
// length into `parameter`, amplitude maxima, a synthetic header per trace
// in one of three styles, extents, optional display scales, redraw. It is
// CMarlock95View::InstallInstrumentTraces (declared in the view's recorder
// fragment); the types of its arguments are here.
#include <string>

#include "app/record_install.h"

// Header styles of the installation:
//  A (recorder files): channel 1, receiver (i + 1) x 100 cm, delay 0.0;
//  B (text files):     channel i + 1, receiver (i + 1) x 100 cm, delay 1.0;
//  C (laser doppler):  channel i + 1, receiver i x 400 cm, delay, interval
//                      and samples kept as read.
// All: source 0, gain 1, component 1 (style A: the given component).
inline constexpr int kHeaderStyleA = 0;
inline constexpr int kHeaderStyleB = 1;
inline constexpr int kHeaderStyleC = 2;

// Display scales a command gives to the installation.
using CInstrumentScales = CRecordScales;

// The message some of the commands show after reading: the trace count,
// the sampling time and the sample count.
std::string InstrumentReadText(int traces, float samplingMs, int samples);
