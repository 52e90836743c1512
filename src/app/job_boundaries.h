#pragma once
// Where a job ends (assembly/job_boundaries.cpp). Three boundaries, one
// function each, list what belonged to the job that ends and reset it; the
// new record a job starts with is installed by InstallRecord
// (app/record_install.h), the fourth boundary:
//  - a new file list (made, opened or imported, once the user kept it);
//  - a new survey line (Data acquisition > KVD menu);
//  - Start new processing (File menu): the whole job.
class CMarlock95View;

// A new file list is kept: the trace table of the list before, its loaded
// flags, the gather shown from it, its GPS track, the path of its file read
// last and the picks of its shots go.
void BeginNewFileList(CMarlock95View& view);
// A new survey line: no record, no list, the list boundary, the general
// processing mode.
void BeginNewSurveyLine(CMarlock95View& view);
// File > Start new processing: asks, then no record, no list, the list
// boundary.
void StartNewProcessing(CMarlock95View& view);
// No record shown (nothing of the one before left), no list, and the list
// boundary.
void ClearRecordAndList(CMarlock95View& view);
// Every job boundary ends here: the job is counted on and the undo levels
// are emptied, so no record of the ended job comes back into the next.
void EndJob(CMarlock95View& view);
