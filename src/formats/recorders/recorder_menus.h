#pragma once
// Menu entries of the partner-maker recorder, radar, import, export and
// append commands. The popups of the File menu that other formats and the
// file lists fill too (QEL Tarvex series, Option, Group (File list)) are
// declared here.
#include "platform/menu_table.h"

platform::MenuTable RecorderMenuEntries();
// The frequency-domain files under Option > Fourier analysis, which follow
// the signal processing's own entries there.
platform::MenuTable RecorderFrequencyDomainMenuEntries();
