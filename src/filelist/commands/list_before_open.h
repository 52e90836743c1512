#pragma once
// What making or opening a list changes before the user has kept it (OK in
// the "File list" dialog): the list part of the file group, the data's
// title, the family's current folder, the data kind and domain the picked
// files mark, and the document's microtremor array. Taken when the command
// begins and put back when a dialog after the read is cancelled or the
// list is refused, so that the list in memory is as it was.
#include <string>

#include "filelist/group/file_list_state.h"
#include "filelist/lists/mam_array_hooks.h"

struct CListBeforeOpen {
  CListBeforeOpen();
  void Restore() const;

  CFileListState list;
  std::string title;
  std::string familyFolder;
  bool hadFamilyFolder = false;
  int dataKind = 0, dataDomain = 0;
  CMamArrayGeometry array;
  bool hadArray = false;
};
