#pragma once
// The file-type table: one row per file type (FileType, core/
// file_type.h) with what the program reads and writes it with. The
// document's open takes the row's open and its save the row's save; every
// read by path (a file list's, the batch appender's, the batch operations'
// and the automatic processing's) takes the row's read, each path only the
// types the row names for it. The names and contents that choose a type are
// tested by the probes of formats/common/file_type.cpp; each row names its
// content probe where the type has one.
#include <string>

#include "core/file_type.h"
#include "core/read_report.h"

class CHeader;
class CHeaderXY;
class CRecordInfo;
class CSeg2File;
class CWaveformSet;
namespace platform {
class CFile;
}

// What a reader of the table is given. The document's open reads the open
// file into rows[index ...]; the readers by path read into rows[index ...].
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
  CReadReport report;                   // what the reader says; the path that ran it shows it
};

// A reader: the number of traces read; below 1 nothing was read (with its
// reason in r.report, where it gives one); the readers by path give -1 when the
// file cannot be opened. A reader by path may throw: each path that reads
// by path decides what a throw means.
using FileTypeReader = int (*)(CFileTypeRead&);

// What the document's save gives a writer of the table.
struct CFileTypeWrite {
  std::string path;
  float** rows = nullptr;                // the traces shown (the stack of an imaginary-domain record)
  int count = 0;                         // traces in memory
  const CHeaderXY* coordinates = nullptr;
  std::string domainTag;                 // the SEG-2 note's data-domain tag
  const CRecordInfo* info = nullptr;     // the SEG-2 record information
  int savedType = 0;                     // the type the document holds after the save (its row's, unless the writer says)
  CReadReport report;                    // what the writer says; the document's save shows it
};

// A writer: 1 when the file was written; otherwise 0, with its reason in
// w.report.
using FileTypeWriter = int (*)(CFileTypeWrite&);

// The paths that read files by path through a row's read; each path takes
// only the types whose rows name it.
enum FileTypeReadPath : unsigned {
  kReadByList = 1u << 0,         // a file list's read of its files
  kReadByAppend = 1u << 1,       // the batch appender (rows from the running count)
  kReadByBatch = 1u << 2,        // an input of the batch operations (CBatchProcessing::OpenBatchFile)
  kReadByFolderWatch = 1u << 3,  // the automatic processing's newest file of a folder
};

struct CFileTypeRow {
  int type;
  const char* name;                              // the format's name in messages
  int (*contentProbe)(const std::string& path);  // the test of the file's first bytes, where the type has one
  FileTypeReader open;                           // the document's open
  FileTypeReader read;                           // the read by path into rows[index ...] (null: none)
  unsigned readBy;                               // the paths that read the type with `read` (FileTypeReadPath bits)
  FileTypeReader readHeaders;                    // a file list's header-only read (null: nothing)
  FileTypeWriter save;                           // the document's save under a name of the type (null: refused)
};

// The row of a type; null for a code outside 0 to 20.
const CFileTypeRow* FileTypeRowOf(int type);

// The read by path of a type for one path; null when the path does not
// read the type (or the code is outside 0 to 20).
FileTypeReader FileTypeReaderFor(int type, FileTypeReadPath path);
