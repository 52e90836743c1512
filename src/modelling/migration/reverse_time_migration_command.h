#pragma once
// Post-stack reverse-time migration (Option > Processing > Migration
// (Post-stack data) > "Reverse time migration"): the traces are injected at
// the surface of a finite-difference grid in reverse time with half the
// velocity (the exploding reflector), the field is stepped back to the stop
// time, and the final field becomes the depth section.

class CMarlock95View;

// The refinement settings kept between runs while the program runs.

// Largest number of grid points of a migration.
inline constexpr long long kMaxReverseTimeGridPoints = 16LL * 1024 * 1024;
// Cells added around the pseudo-spectral grid on the left, right, top and
// bottom, so that its damping sponge lies outside the section.
inline constexpr int kSpectralGridOffset = 21;

// The command body: dialog, checks, migration. velocity (km/s) is preset
// and, on OK, written back. Returns 1 when the traces were replaced, 0 when
// nothing changed (Cancel, a refused setting, Cancel in the progress window).
int MigrateReverseTime(CMarlock95View* view, float* velocity);
