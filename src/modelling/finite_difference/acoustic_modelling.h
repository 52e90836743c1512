#pragma once
// The state of an acoustic finite-difference modelling run through the
// velocity model ("Acoustic Finite Difference", "Continue", "Finish"): the
// run's settings, its 20 receivers and its propagation. A run is under way
// while nCurrentSample is not 0; each command computes nSamplesPerRun more
// time steps, the receivers recording straight into trace rows 0..19.
#include <cstdint>
#include "modelling/finite_difference/wave_propagator.h"

inline constexpr int kModellingReceivers = 20;

struct CFiniteDifferenceRun {
  int nCurrentSample = 0;   // 0: no run; otherwise the next time step to compute
  int iMethod = CReverseTimeMigration::kFourthOrder;
  int nSamplesPerRun = 100;
  float fTimeStep = 0.0001f;    // s
  float fFrequency = 200.0f;    // Hz, of the Ricker source
  int nSourceColumn = 0, nSourceRow = 0;
  int nReceivers = kModellingReceivers;
  int receiverColumn[kModellingReceivers] = {};
  int receiverRow[kModellingReceivers] = {};
  // The record the run writes its traces into (CTraceParams::i_record_serial):
  // it goes on or finishes only while that record is shown.
  std::int32_t nRecordSerial = 0;
  CWavePropagator propagator;
};

