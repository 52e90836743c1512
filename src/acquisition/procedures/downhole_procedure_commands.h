#pragma once
// Data acquisition > Downhole seismic: the geometry of the recorded depths,
// the line's settings, the direction of the next shot and the receiver
// depth; and the filing of each saved downhole record by the procedure.
#include "platform/command.h"

class CMarlock95View;

inline constexpr int ID_DOWNHOLE_ACQ_GEOMETRY = 33760;
inline constexpr int ID_DOWNHOLE_ACQ_SETTING = 33761;
inline constexpr int ID_DOWNHOLE_ACQ_LEFT = 33762;
inline constexpr int ID_DOWNHOLE_ACQ_RIGHT = 33763;
inline constexpr int ID_DOWNHOLE_ACQ_VERTICAL = 33764;
inline constexpr int ID_DOWNHOLE_ACQ_DEEPER = 33765;
inline constexpr int ID_DOWNHOLE_ACQ_SHALLOWER = 33766;

// Registers the commands and lets the file group ask the current downhole
// procedure where a saved record belongs.
void RegisterDownholeProcedureCommands(CMarlock95View& view, platform::CommandTable& commands);
