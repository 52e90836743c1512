#pragma once
// Reading the files of the file group into batch buffers, and pointing a
// record of the group at the file its processing wrote.
#include <string>

class CBatchBuffers;
class CBatchRun;
class CFileGroup;

// Reads file i of the group (with the list's geometry) into the buffers;
// the number of traces (auxiliary channels left out). 0, with the file
// listed in the run's summary, when it yields none.
int ReadGroupInput(CBatchRun& run, CBatchBuffers& buffers, CFileGroup& group, int i);

// Record i names the file at path (CFileGroup::SwitchRecordToFile).
void SwitchRecordToFile(CFileGroup& group, int i, const std::string& path);
