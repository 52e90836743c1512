#pragma once
// What a file read says of its record besides its traces, which the
// writers of the record shown give back: when it was recorded (the SEG-2
// acquisition time, written again by Save As) and the header of a shuttle
// file (written again by Save suspension file). These are the record's own:
// the record shown carries them (CTraceParams::record_facts) through Undo
// and Redo, and any other record (another file, traces made by a command)
// never writes them.
//
// A reader leaves what it read of the file it put into the trace store's
// rows (LeaveRecordFacts); the install of that file's record takes it
// (TakeRecordFacts), every other install drops it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/record_info.h"

struct CRecordFacts {
  std::string path;                         // the file they were read from
  std::optional<CRecordInfo> info;          // the acquisition time, when the file has a time of its own
  std::vector<unsigned char> shuttleHeader;  // a shuttle file's header bytes, as read
};

// A reader's hand-over of what the file at facts.path said of its record.
void LeaveRecordFacts(CRecordFacts facts);
// What the last reader left, when it read the file at path; null otherwise.
// The hand-over is emptied either way.
std::shared_ptr<const CRecordFacts> TakeRecordFacts(const std::string& path);
