#pragma once
// What picking and editing read of the downhole subsystem, and the steps
// "Register first break picks" takes on the downhole table and the logging
// program (Brisca).
class CMarlock95View;

// The downhole display mode (the downhole table's; 0 without a table).
int DownholeDisplayMode();

// Register first break picks, before the pick data set takes the picks: in
// a downhole group the shown picks go into the downhole table, by file
// while the components of one depth are browsed (display modes 2 to 4 of a
// list whose receivers carry components) and by depth otherwise. True when
// they were kept by file: the pick data set then does not take them.
bool StoreRegisteredPicksInDownholeTable(CMarlock95View& view);

// Register first break picks, after the pick data set took the picks: when
// Downhole seismic analysis started the logging program, the picks kept by
// file are stored again, its blocks are refreshed (without picks for the
// vertical-shot gather) and it is told "TRAVELTIME_REFRESH".
void SendRegisteredPicksToLoggingProgram(CMarlock95View& view);
