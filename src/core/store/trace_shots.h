#pragma once
// Every trace belongs to its own shot. A record may hold the traces of
// several shots (traces appended from another record, a CMP, offset or
// common-receiver gather of the file list, the monitor traces of a downhole
// group): a pick is filed under the shot of its own trace, at that trace's
// receiver, never under one shot of the whole record. A record made from
// another (a phase-velocity image, the F-K domain, tau-p data) carries the
// shot it came from in its headers' source positions, so it keeps it
// through Undo, a save and a re-open.
#include "core/header.h"
#include "core/trace_params.h"

// Where a trace's pick is filed in the pick data set (metres): the shot and
// the receiver position. A record whose traces stand at their shots'
// positions (a common-receiver gather: the headers hold the source position
// as the receiver's and the receiver position as the source's) gives them
// back exchanged.
struct CPickPlace {
  float shot = 0.0f;
  float receiver = 0.0f;
};
// positionsExchanged: CTraceParams::i_positions_exchanged of the record.
inline CPickPlace PickPlaceOf(const CHeader& h, int positionsExchanged) {
  if (positionsExchanged == 1) return {CmToMetres(h.i_receiver), CmToMetres(h.i_source)};
  return {CmToMetres(h.i_source), CmToMetres(h.i_receiver)};
}

// Two shot positions (m) name one shot: within 0.011 m, as a pick file's
// positions are compared.
inline constexpr float kSameShotTolerance = 0.011f;
inline bool SameShot(float a, float b) { return (a < b ? b - a : a - b) < kSameShotTolerance; }
