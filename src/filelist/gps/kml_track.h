#pragma once
// The GPS positions of a file list as one track of a KML 2.2 document
// (kml > Document > Folder > Placemark > gx:Track with one gx:coord
// "longitude latitude altitude" per point), which map programs open.
#include <string>

class CGpsPoint;

// Writes points 0 .. count - 1 to path in UTF-8, replacing any file there
// (through a temporary file, so a failed save leaves an existing file as it
// was). Returns 1 when written; 0 after a message naming the file and the
// reason when it cannot be written.
int WriteKmlTrack(const std::string& path, int count, const CGpsPoint* const points[]);

// The document's text (what WriteKmlTrack writes).
std::string KmlTrackText(int count, const CGpsPoint* const points[]);
