#pragma once
// The document's open and save of the recorder, radar and logger formats in
// one place: the readers of file types 1 (417-series .ORG), 6 (SEG1),
// 8 (GPR .dzt), 10 (logger .cdm), 11 (velocity log) and 17 (suspension log)
// and the writer of type 1.
#include <string>

class CHeader;
namespace platform {
class CFile;
}

// Reads the open file (types 10 and 17 read by path and close it) into
// rows[index ...] and headers[index ...]. Returns the number of traces read
// (below 1: nothing read, after the reader's message), or -2 when the type
// is none of the six.
int ReadRecorderDocumentFile(int type, platform::CFile& file, const std::string& path, float** rows,
                             CHeader* headers, int index);

// Saves under type 1 through a temporary file (an existing file stays as it
// was when the save is refused or fails). 1 when written, 0 when not, -2
// when the type is not 1.
int WriteRecorderDocumentFile(int type, const std::string& path, float** rows, const CHeader* headers, int count);
