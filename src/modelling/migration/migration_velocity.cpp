/*
 * Runs the CKirchhoff dialog as a plain velocity prompt; a null pointer presets 0 and discards the
 * answer.
 */
#include "modelling/migration/migration_velocity_services.h"

#include "modelling/migration/kirchhoff_migration.h"
#include "platform/dialog.h"

bool AskMigrationVelocity(float* velocity) {
  CKirchhoff dlg;
  dlg.m_fVelocity = velocity ? *velocity : 0.0f;
  if (dlg.DoModal() != platform::IDOK) return false;
  if (velocity) *velocity = dlg.m_fVelocity;
  return true;
}
