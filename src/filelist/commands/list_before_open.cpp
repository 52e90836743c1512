/*
 * Copies the list state and the settings around it when constructed and writes them back in
 * Restore, which is const and leaves the copy intact. The two had-flags remember whether a folder
 * setting and an array existed at all.
 */
#include "filelist/commands/list_before_open.h"

#include "core/globals.h"
#include "core/settings_section.h"
#include "core/trace_params.h"
#include "filelist/group/file_list.h"
#include "filelist/lists/xml_mam_geometry.h"

CListBeforeOpen::CListBeforeOpen()
    : list(CFileListState::Of(g_FileGroup)),
      title(g_csDataTitle),
      dataKind(parameter.i_data_kind),
      dataDomain(parameter.i_data_domain) {
  hadFamilyFolder = GetFamilyString("CurrentFolderPath", familyFolder);
  hadArray = GetDocumentMamArray(array);
}

void CListBeforeOpen::Restore() const {
  list.Restore(g_FileGroup);
  g_csDataTitle = title;
  parameter.i_data_kind = dataKind;
  parameter.i_data_domain = dataDomain;
  if (hadFamilyFolder) SetFamilyString("CurrentFolderPath", familyFolder);
  // A document without an array before gets an empty one back.
  CMamArrayGeometry now;
  if (hadArray)
    SetDocumentMamArray(array);
  else if (GetDocumentMamArray(now))
    SetDocumentMamArray(CMamArrayGeometry());
}
