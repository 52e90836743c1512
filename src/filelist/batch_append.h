#pragma once
// The batch importers that append the traces of further files, each read
// by its detected type, behind the traces in memory: a selection of up to
// 50 files, or every readable file of a folder. They write rows and
// headers from the count of traces in memory on, never before it, and
// return the number of traces the store holds afterwards; the caller makes
// that the trace count.
//
// Formats read here: SEG-2, 8-header, 417-series .ORG, SEG1, GPR .dzt,
// SEG-Y, logger .cdm, velocity logs, suspension logs, comma-separated
// recorder files, logger text files and text columns. Files of other formats are skipped and named in one message
// (their readers are not in the program yet). The strong-motion records
// and the progress text of the folder import are not kept yet: the
// arguments are accepted and may be null.
#include <string>

#include "platform/dialog.h"

class CHeader;
class CHeaderXY;
class CFileGroup;
class CStrongMotionDataSet;
namespace platform {
class Canvas;
}

// The batch dialog object (template 217); the importers take it as their
// owner.
class CBatchProcessing : public platform::CDialog {
 public:
  enum { IDD = 217 };
  CBatchProcessing();
};

// Reads one file of the given type (file-type codes of the document) into
// rows[first ...] and headers[first ...]. Returns the traces read, 0 when
// the file was refused, -1 when the type has no reader yet.
int ReadFileOfType(const std::string& path, int type, float** rows, CHeader* headers, int first,
                   CHeaderXY* coordinates);

// The type by which an appended file is read: the list type of its name and
// content, or 17 for a suspension file; -1 when it is no waveform file.
int AppendFileType(const std::string& path);

int AppendSelectedFiles(CBatchProcessing& batch, float** rows, CHeader* headers, CStrongMotionDataSet* strongMotion,
                        CHeaderXY* coordinates, CFileGroup& group, int coordinateSystem);
int AppendFolderFiles(const std::string& folder, float** rows, CHeader* headers, CStrongMotionDataSet* strongMotion,
                      platform::Canvas* canvas, CHeaderXY* coordinates, int coordinateSystem);
