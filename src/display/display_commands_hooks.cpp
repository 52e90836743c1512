/*
 * Defines the shared hook record and passes the current axis units through it.
 */
#include "display/display_commands_hooks.h"

#include "app/view_state.h"
#include "core/globals.h"
#include "display/display_gain.h"

CDisplayCommandHooks g_DisplayCommandHooks;

void RefreshAxisUnits() {
  // Calling an empty std::function would throw, so an unfilled entry is skipped.
  if (g_DisplayCommandHooks.axisUnits) g_DisplayCommandHooks.axisUnits(g_csUnit, VelocityUnitText(), g_bLongUnits);
}
