#pragma once
// The operations of automatic folder processing: reading the newest
// records of a folder, stacking the CDP gathers of everything in it and
// picking every source gather of the file group (the view starts the
// traveltime program itself).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/auto_pick_params.h"

class CFileGroup;
class CFileList;
class CHeader;
class CPickDataSet;
namespace platform {
class Canvas;
}

// Reads the folder's entries (the given names only, when `names` is not
// null; else every entry of the folder) in name order whose last-write time
// is later than lastTime (ns since 1970) and whose name holds a digit or a
// minus sign: SEG-2 and .org files are read into rows and headers from
// trace 0, each replacing the one before. A file that gave traces moves
// lastTime to its write time and becomes lastName; a file that gives none
// leaves rows, headers and both values as they were. Returns the trace
// count of the last file read (0 when none was).
int ReadLatestFolderFile(const std::string& folder, float** rows, CHeader* headers, std::int64_t& lastTime,
                         std::string& lastName, const std::vector<std::string>* names = nullptr);

// The folder's files as the file group (no dialog), their geometry and
// traces in the trace table, and the CDP gathers stacked at the velocity
// (km/s, each trace normalised) into rows and headers; count receives the
// number of stacked traces. Returns 1 when the folder held files, else 0.
int AutoCdpStackFolder(CFileList& group, const std::string& folder, float velocity, platform::Canvas* dc, int& count,
                       float** rows, CHeader* headers);

// Every source gather of the trace table picked automatically (timeOffset ms
// added to each pick) and merged into the pick data set as the shot at the
// gather's source position. Returns 1. After each gather `step` (when
// given) is called; when it returns false the picking stops, the pick data
// set is put back as it was, and 0 is returned.
int AutoPickAllSources(CFileGroup& group, CPickDataSet& pickData, float** rows, CHeader* headers, float timeOffset,
                       float* picks, std::int32_t* flags, CAutoPickParams params,
                       const std::function<bool()>& step = nullptr);
