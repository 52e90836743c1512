#pragma once
// The model dialogs and the VSP reflection traveltimes of the modelling
// subsystem as the theoretical-traveltime and reflection-fitting commands
// of picking use them. Each question shows its dialog preset with the
// values given; after OK they hold the accepted values and it returns true;
// Cancel returns false and leaves them as they were.

// "Horizontal 2-layer model" (CDlgTTHorizontal2Layer): the velocities of
// the two layers (km/s) and the depth of the second layer (m).
bool AskHorizontalTwoLayerModel(float& velocity1, float& velocity2, float& depth);

// "VSP" (CDlgTtVsp): the reflector's distance (m) and angle (degrees) and
// the velocity (km/s).
bool AskVspReflector(float& distance, float& angle, float& velocity);

// "Set velocity" (CDlgInputVelocity1): a velocity (km/s).
bool AskVelocity(float& velocity);

// CDlgReflection::VspTraveltimes: the direct and reflection times (ms), the
// offset and the reflection path (m) of one source-receiver pair (m) with
// the reflector at distance (m) and angle (degrees) and the velocity v
// (km/s); the reflection time is -1 when the direct wave is later.
void ComputeVspTraveltimes(float* direct, float* reflection, float* offset, float* path, float source,
                           float receiver, float distance, float angle, float v);
