#pragma once
// The trace-table document (".m95") as the document opens and saves it: the
// file group's trace table with its source and receiver positions.
#include <string>

class CHeader;
namespace platform {
class CFile;
}

// Document open of a trace-table document: reads the table into the file
// group and copies the first common-shot gather into rows and headers (at
// most capacity traces). Returns the gather's trace count (0: nothing read,
// a refused document or one without traces; the table in memory is then as
// it was). With at least one trace read the group's table counts as loaded
// and the view browses it; the table it replaced is held until the
// document keeps the open (CFileGroup::ForgetTableBeforeOpen) or takes it
// back (CFileGroup::RestoreTableBeforeOpen: the old table, its geometry and
// its browsing state are back in place).
int OpenTraceTableDocument(platform::CFile& file, float** rows, CHeader* headers, int capacity);

// Document save of a trace-table document: writes the group's table to path
// through a temporary file. False (after a message) when the table holds no
// traces read from files or the file cannot be written; an existing file
// is then left as it was.
bool SaveTraceTableDocument(const std::string& path);
