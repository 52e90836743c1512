#pragma once
// Appending many files of any format into one trace set: a selection of up
// to 50 files, or every readable file of a folder. The traces of each file
// follow those before it, behind the traces in memory (rows and headers
// from the count of traces in memory on). Each appender asks whether the
// receiver components of the files are kept ("Use receiver component in
// trace header ?"; No numbers the components by file), places
// single-trace files with a geographic position at the number in their
// name (st01.sg2 at 1 m) and logger files one metre apart, and shows
// "%d files have been appended !". Strong-motion text files go into the
// strong-motion data set, whose traces then fill the rows from trace 0.
// A file that cannot be read adds nothing (its reader says why); a file
// that does not fit the remaining capacity is not read past it. The
// result is the number of traces in the rows; the caller makes it the
// trace count (reading under a trace-store load, so that nothing is lost
// when nothing is appended).
#include <string>

#include "batch/append/batch_append_services.h"
#include "batch/frame/batch_processing.h"

// Reads one file of the given type (file-type codes of the document) into
// rows[first ...] and headers[first ...] (coordinates[first ...] for
// SEG-2) with the file-type table's read, for the types whose rows name
// the appender. Returns the traces read, 0 when the file was refused, -1
// when the type is not appended.
int ReadFileOfType(const std::string& path, int type, float** rows, CHeader* headers, int first,
                   CHeaderXY* coordinates);

// The type by which a folder entry is appended: the list type of its name
// and content, or 17 for a suspension file, 11 for a velocity log; -1 when
// it is no waveform file.
int AppendFileType(const std::string& path);

int AppendSelectedFiles(CBatchProcessing& batch, float** rows, CHeader* headers, CStrongMotionDataSet* strongMotion,
                        CHeaderXY* coordinates, CFileGroup& group, int coordinateSystem);
// AppendFolderFiles: batch_append_services.h.
