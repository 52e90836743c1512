// Whether the waveform files of a new list carry their own positions.
#include <algorithm>
#include <vector>

#include "core/header.h"
#include "core/store/trace_store.h"
#include "filelist/group/file_list.h"

void CFileList::DetectPositionsInFiles() {
  // The files are read with the positions of their own headers (the row's
  // flags at 1), so that what they carry is seen and not the list's geometry.
  auto rowOf = [this](int i) {
    const CGroupFileRecord* r = FindRecord(i);
    const int type = r && r->bHasFileType == 1 ? r->file_type : iCurrentFileType;
    return std::clamp(type, 0, kFileTypes - 1);
  };
  int savedSource[kFileTypes], savedReceiver[kFileTypes];
  std::copy(apply_source_position, apply_source_position + kFileTypes, savedSource);
  std::copy(apply_receiver_position, apply_receiver_position + kFileTypes, savedReceiver);
  std::vector<CHeader> first(static_cast<std::size_t>(std::max(g_TraceStore.nMaxTraces, 1)));
  int carry = 0;
  if (nFiles > 0) {
    ApplyHeaderPositions(rowOf(0));
    const int n = std::min(ReadGroupFileHeaders(first.data(), 0), g_TraceStore.nMaxTraces);
    if (nFiles < 2) {
      carry = n > 0 && first[0].i_receiver != first[static_cast<std::size_t>(n - 1)].i_receiver ? 1 : 0;
    } else {
      std::vector<CHeader> second(first.size());
      ApplyHeaderPositions(rowOf(1));
      const int m = ReadGroupFileHeaders(second.data(), 1);
      carry = n > 0 && m > 0 && first[0].i_source != second[0].i_source ? 1 : 0;
    }
  }
  std::copy(savedSource, savedSource + kFileTypes, apply_source_position);
  std::copy(savedReceiver, savedReceiver + kFileTypes, apply_receiver_position);
  const int row = std::clamp(iCurrentFileType, 0, kFileTypes - 1);
  apply_source_position[row] = carry;
  apply_receiver_position[row] = carry;
}
