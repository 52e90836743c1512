/*
 * Holds the one service table, whose entries start out empty.
 */
#include "links/link_services.h"

CLinkServices g_LinkServices;
