#pragma once
// The small value types the modelling part of the view keeps.

// The area diffraction stacking last took (metres), kept by the view
// between runs: the first run takes it from the record.
struct CDiffractionArea {
  bool bSet = false;
  int nUses = 0;
  float fXFrom = 0.0f, fXTo = 0.0f, fXInterval = 0.0f;
  float fYFrom = 0.0f, fYTo = 0.0f, fYInterval = 0.0f;
  int iMethod = 0;
};
