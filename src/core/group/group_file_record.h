#pragma once
// One entry of the file group: a waveform file of the survey with its
// geometry. The member names are the keys under which the XML file list
// stores them.
#include <cstdint>
#include <string>

struct CGroupFileRecord {
  int bHasFileName = 0;          // 1 when file_name holds the file's own name
  std::string file_name;         // bare, relative (to the list's folder) or absolute name
  int bHasFileType = 0;          // 1 when file_type holds this file's own type
  int file_type = 0;             // one of FileType (core/file_type.h)
  int id = 0;                    // file number
  float shot_distance = 0.0f;    // source position, m (downhole: depth)
  float first_receiver = 0.0f;   // m
  float receiver_interval = 0.0f;  // m
  int number_of_auxiliary = 0;   // auxiliary channels at the end of the file
  int i_source_component = 2;    // source component (downhole lists: shot side)
  double dValues[3] = {0.0, 0.0, 0.0};  // carried with the record
  // The record's identity in the list (0: none given yet), by which the
  // list's per-file columns follow it (core/group/file_columns.h). Copies
  // of the record (the File list dialog's) keep it.
  std::int64_t key = 0;

  // "%d %f %f %f %d %d\n": id, positions, auxiliary channels, source component.
  std::string PrintLine() const;
  // Reads the six values of such a line, each a whole token of its form
  // (platform/number_reader.h); false (record unchanged) when the text does
  // not hold the six and nothing else.
  bool ScanLine(const std::string& line);
};
