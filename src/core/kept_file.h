#pragma once
// What a record read from a file keeps of that file, so that a rewrite of
// the file (a patch of the file itself, read again) gives back everything
// the command did not change: the file's identity and state when it was
// read (a file changed since is not rewritten), each trace's descriptor
// (SEG-2: the block with every string, its data format and the factor its
// integers were read with; 8-header: its record), and each trace's header
// and position as the record was installed, which tell what a command
// changed. The traces of the record carry their place in the file (a
// column, g_TraceFilePlace), so that a rewrite writes each at its own
// place whatever the order shown; the file's traces the read held are
// places 0 .. traces.size() - 1, the others are beyond the store.
//
// The readers that keep their file (SEG-2, 8-header) leave what they kept
// of a file read into the rows of the set in memory (LeaveKeptFile); the
// install of the record of that file takes it (TakeKeptFile), every other
// install drops it.
#include <memory>
#include <string>
#include <vector>

#include "core/header.h"
#include "core/store/trace_columns.h"
#include "platform/files/output_gate.h"

struct CKeptTrace {
  // SEG-2: the trace descriptor block as read (fixed part and strings);
  // 8-header: the 32-byte header record.
  std::string descriptor;
  int format = 0;       // SEG-2 data format code
  float scale = 1.0f;   // SEG-2: the factor integer samples were read with
  // The trace as the record was installed (the list's geometry applied).
  bool installed = false;
  CHeader header;
  float latitude = kNoGeographicPosition;
  float longitude = kNoGeographicPosition;
};

struct CKeptFile {
  std::string path;
  int type = 0;                 // document file-type code of the reader
  platform::FileState state;    // the file when it was read
  bool bigEndian = false;       // SEG-2: the file's byte order
  std::vector<CKeptTrace> traces;  // by place in the file
};

// The place in the file of the record shown of each trace (-1: a trace
// that is not the file's, as a trace a command added).
extern CTraceValues<int> g_TraceFilePlace;

// A reader's hand-over of the file it read into the rows of the set in
// memory (null: it kept nothing).
void LeaveKeptFile(std::shared_ptr<CKeptFile> kept);
// What the last reader kept, when it read the file at path (compared by
// identity) with `count` traces or more; null otherwise. The hand-over is
// emptied either way.
std::shared_ptr<CKeptFile> TakeKeptFile(const std::string& path, int count);

// Traces 0 .. count - 1 of a kept file as they are now (in the file's
// order): what a rewrite compares them with to find what a command changed.
void SetKeptBaseline(CKeptFile& kept, int count, const CHeader* headers, const CHeaderXY* coordinates);

// The install of a record of `count` traces read from a kept file, rows 0
// .. count - 1 in the file's order: their places, and their headers and
// coordinates as installed. Without a kept file the rows have no place.
void InstallKeptFile(const std::shared_ptr<CKeptFile>& kept, int count, const CHeader* headers,
                     const CHeaderXY* coordinates);
