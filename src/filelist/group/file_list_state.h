#pragma once
// What opening a list (an XML or text list) writes into the file group
// before the list is shown: the records and their count, the processing
// settings the list carries, the receiver component codes, the naming table
// with the current file type, the folder of bare record names and whether
// the list holds coherence data. Taken
// before a list is read and put back when the list is refused or its
// "File list" dialog is cancelled, so that the list in memory is as it was.
#include <string>
#include <vector>

#include "filelist/group/file_list.h"

struct CFileListState {
  std::vector<CGroupFileRecord> records;  // every record the group held, nFiles and beyond
  int nFiles = 0;
  int processing_mode = kGeneralProcessing;
  int n_source_component = 0, i_downhole_mode = 0, b_file_include_opposite_shots = 0;
  int i_monitor_channel_left = 0, i_monitor_channel_Right = 0, i_monitor_channel_PWave = 0;
  int bAnalyzePWaveTogether = 0, n_receiver = 0, n_souurce = 0;
  std::vector<int> receiverComponents;
  int iCurrentFileType = 0, bCmpNaming = 0;
  std::string csPrefix[CFileGroup::kFileTypes], csExtension[CFileGroup::kFileTypes];
  int nDigits[CFileGroup::kFileTypes] = {};
  int apply_source_position[CFileGroup::kFileTypes] = {};
  int apply_receiver_position[CFileGroup::kFileTypes] = {};
  std::string csCurrentFolder;
  int bCoherenceData = 0;

  static CFileListState Of(const CFileGroup& group);
  // Puts the state back; records made since it was taken return to their
  // defaults. The family's "CurrentFolderPath" is not touched.
  void Restore(CFileGroup& group) const;
};
