#pragma once
// Commands of the recorder controller link.
inline constexpr int ID_LAUNCH_OSKA_CONTROLLER = 33409;
