// Taking and putting back the list part of the file group.
#include "filelist/group/file_list_state.h"

#include <algorithm>
#include <iterator>

namespace file_list_state_detail {

// The members the state and the group share, in one place for both ways.
template <class From, class To>
void CopyMembers(From& from, To& to) {
  // The same assignments serve both directions, Of copying group to state and Restore state to
  // group, so a member must bear the same name in both classes. One added to CFileListState also
  // needs a line here, or a cancelled open would not bring it back.
  to.nFiles = from.nFiles;
  to.processing_mode = from.processing_mode;
  to.n_source_component = from.n_source_component;
  to.i_downhole_mode = from.i_downhole_mode;
  to.b_file_include_opposite_shots = from.b_file_include_opposite_shots;
  to.i_monitor_channel_left = from.i_monitor_channel_left;
  to.i_monitor_channel_Right = from.i_monitor_channel_Right;
  to.i_monitor_channel_PWave = from.i_monitor_channel_PWave;
  to.bAnalyzePWaveTogether = from.bAnalyzePWaveTogether;
  to.n_receiver = from.n_receiver;
  to.n_souurce = from.n_souurce;
  to.receiverComponents = from.receiverComponents;
  to.iCurrentFileType = from.iCurrentFileType;
  to.bCmpNaming = from.bCmpNaming;
  // Built-in arrays cannot be assigned, so each is copied element by element; the target must be
  // at least as long as the source.
  std::copy(std::begin(from.csPrefix), std::end(from.csPrefix), std::begin(to.csPrefix));
  std::copy(std::begin(from.csExtension), std::end(from.csExtension), std::begin(to.csExtension));
  std::copy(std::begin(from.nDigits), std::end(from.nDigits), std::begin(to.nDigits));
  std::copy(std::begin(from.apply_source_position), std::end(from.apply_source_position),
            std::begin(to.apply_source_position));
  std::copy(std::begin(from.apply_receiver_position), std::end(from.apply_receiver_position),
            std::begin(to.apply_receiver_position));
  to.csCurrentFolder = from.csCurrentFolder;
  to.bCoherenceData = from.bCoherenceData;
}

}  // namespace file_list_state_detail

CFileListState CFileListState::Of(const CFileGroup& group) {
  CFileListState s;
  file_list_state_detail::CopyMembers(group, s);
  // The walk ends at the first index for which FindRecord gives null, not at nFiles.
  for (int i = 0; const CGroupFileRecord* r = group.FindRecord(i); ++i) s.records.push_back(*r);
  return s;
}

void CFileListState::Restore(CFileGroup& group) const {
  file_list_state_detail::CopyMembers(*this, group);
  const int kept = static_cast<int>(records.size());
  for (int i = 0; i < kept; ++i) group.Record(i) = records[static_cast<std::size_t>(i)];
  // Overwrites what was added since the state was taken: with 3 records kept and 5 now in the
  // group, records 3 and 4 become default ones.
  for (int i = kept; group.FindRecord(i); ++i) group.Record(i) = CGroupFileRecord();
}
