/*
 * Gives the shared display hook record its single definition, with its entries empty at start.
 */
#include "display/display_hooks.h"

CDisplayHooks g_DisplayHooks;
