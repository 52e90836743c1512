#pragma once
// The file-type table: one row per file type (FileType, core/
// file_type.h) with what the program reads it with. The document's open
// takes the row's open; the file lists take its read and its header-only
// read. The names and contents that choose a type are tested by the probes
// of formats/common/file_type.cpp; each row names its content probe where
// the type has one.
#include <string>

#include "core/file_type.h"

class CHeader;
class CHeaderXY;
class CRecordInfo;
class CSeg2File;
class CWaveformSet;
namespace platform {
class CFile;
}

// What a reader of the table is given. The document's open reads the open
// file into rows[index ...]; the list readers read by path into rows[0 ...].
struct CFileTypeRead {
  std::string path;
  platform::CFile* file = nullptr;      // the open file (document open)
  float** rows = nullptr;
  CHeader* headers = nullptr;
  int index = 0;                        // first row written (document open)
  CHeaderXY* coordinates = nullptr;     // SEG-2 coordinate headers
  CRecordInfo* info = nullptr;          // SEG-2 record information
  std::string* note = nullptr;          // SEG-2 note (document open)
  CSeg2File* seg2 = nullptr;            // the document's reader (its scans serve the value check)
  CWaveformSet* recorderSet = nullptr;  // the document's microtremor-recorder reader
  int winMode = 0;                      // WIN channel mode (the document's setting, the list's option)
  int removeTrend = 0;                  // microtremor recorder: remove DC and trend
  std::string gainTableFolder;          // microtremor recorder: the list's gain tables
  bool fromList = false;                // read for a file list
};

// A reader: the number of traces read; below 1 nothing was read (after its
// own message, where it gives one); the list readers give -1 when the file
// cannot be opened.
using FileTypeReader = int (*)(CFileTypeRead&);

struct CFileTypeRow {
  int type;
  const char* name;                              // the format's name in messages
  int (*contentProbe)(const std::string& path);  // the test of the file's first bytes, where the type has one
  FileTypeReader open;                           // the document's open
  FileTypeReader read;                           // a file list's read (null: the list reads nothing)
  FileTypeReader readHeaders;                    // a file list's header-only read (null: nothing)
};

// The row of a type; null for a code outside 0 to 20.
const CFileTypeRow* FileTypeRowOf(int type);
