#pragma once
// The two appends of the batch object as the waveform-file commands of
// File > Option start them (Append files, select files or a folder). Both
// read behind the traces in memory (rows and headers from the count of
// traces in memory on) and return the number of traces in the rows; the
// caller makes it the trace count.
#include <string>

class CHeader;
class CHeaderXY;
class CStrongMotionDataSet;
namespace platform {
class Canvas;
}

// Builds the batch object and runs AppendSelectedFiles (batch_append.h) with
// it and the file group.
int AppendSelectedFilesWithBatch(float** rows, CHeader* headers, CStrongMotionDataSet* strongMotion,
                                 CHeaderXY* coordinates, int coordinateSystem);

// Every readable file of a folder. dc: the view's canvas for the progress
// text of each entry (may be null).
int AppendFolderFiles(const std::string& folder, float** rows, CHeader* headers, CStrongMotionDataSet* strongMotion,
                      platform::Canvas* dc, CHeaderXY* coordinates, int coordinateSystem);
