#pragma once
// The "Migration velocity" prompt (CKirchhoff's dialog) that the
// constant-velocity migrations and the file group's constant-velocity CDP
// stack show: one velocity in km/s (filled by modelling,
// migration/migration_velocity.cpp).

// Shows the prompt preset with *velocity; on OK the entered value goes back
// into *velocity and the answer is true. Cancel changes nothing.
bool AskMigrationVelocity(float* velocity);
