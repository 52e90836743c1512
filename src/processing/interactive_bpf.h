#pragma once
// Forwarding header: the stepped band-pass state lives with the filters.
#include "processing/filters/interactive_bpf.h"
