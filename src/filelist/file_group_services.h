#pragma once
// Services of the file group that the waveform readers call while they
// split a SEG-Y or SU file into per-gather SEG-2 files: entering a gather
// file into the list and telling the list to take source and receiver
// positions from the files' headers.
//
// The file group does not keep file records yet: FileGroupServicesAvailable
// is false and the readers tell the user that no list was made (the
// per-gather files are written all the same).
#include <string>

class CFileGroup;

// True when the file group can take new file records.
bool FileGroupServicesAvailable();

// Appends a file record (name, the number formed by its digits, position and
// the further values); returns the new number of files, or -1 when the
// group cannot take records.
int FileGroupAddDownholeDepthFile(CFileGroup& group, const std::string& name, float position, float value1,
                                  float value2, int value3);

// Sets the "apply source position" and "apply receiver position" flags of
// the given file-type entry (0 for the SEG-Y and SU readers).
void FileGroupApplyHeaderPositions(CFileGroup& group, int fileTypeEntry);
