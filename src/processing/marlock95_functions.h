#pragma once
// Forwarding header: the command-body helper lives in processing/core.
#include "processing/core/marlock95_functions.h"
