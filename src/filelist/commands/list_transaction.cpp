#include "filelist/commands/list_transaction.h"

#include "app/view.h"
#include "core/globals.h"
#include "core/settings_section.h"
#include "core/trace_params.h"
#include "filelist/file_list_hooks.h"
#include "filelist/group/file_list.h"
#include "filelist/lists/xml_mam_geometry.h"
#include "platform/paths.h"

CListTransaction::CListTransaction(CMarlock95View& view)
    : m_view(view),
      m_list(CFileListState::Of(g_FileGroup)),
      m_groupBrowsing(g_FileGroup.bGroupBrowsing),
      m_currentFile(g_FileGroup.iCurrentFile),
      m_title(g_csDataTitle),
      m_title2(g_csDataTitle2),
      m_dataKind(parameter.i_data_kind),
      m_dataDomain(parameter.i_data_domain),
      m_displayVariant(parameter.i_display_variant),
      m_familyFolder(ReadFamilyValue("CurrentFolderPath")),
      m_extensionSeg2(ReadProfileValue("General", "bExtensionSeg2")),
      m_workingFolder(platform::CurrentFolder()) {
  if (g_FileListHooks.surveyLineFolder) m_lineFolder = g_FileListHooks.surveyLineFolder();
  m_hadArray = GetDocumentMamArray(m_array);
}

CListTransaction::~CListTransaction() { Restore(); }

void CListTransaction::Keep(bool newJob) {
  if (!m_open) return;
  m_open = false;
  if (newJob) m_view.BeginNewFileList();
}

void CListTransaction::Restore() {
  if (!m_open) return;
  m_open = false;
  CFileGroup& g = g_FileGroup;
  m_list.Restore(g);
  g.bGroupBrowsing = m_groupBrowsing;
  g.iCurrentFile = m_currentFile;
  g_csDataTitle = m_title;
  g_csDataTitle2 = m_title2;
  parameter.i_data_kind = m_dataKind;
  parameter.i_data_domain = m_dataDomain;
  parameter.i_display_variant = m_displayVariant;
  if (ReadFamilyValue("CurrentFolderPath") != m_familyFolder) RestoreFamilyValue("CurrentFolderPath", m_familyFolder);
  if (ReadProfileValue("General", "bExtensionSeg2") != m_extensionSeg2)
    RestoreProfileValue("General", "bExtensionSeg2", m_extensionSeg2);
  if (platform::CurrentFolder() != m_workingFolder) platform::SetCurrentFolder(m_workingFolder);
  if (m_lineFolder && g_FileListHooks.setSurveyLineFolder && g_FileListHooks.surveyLineFolder &&
      g_FileListHooks.surveyLineFolder() != *m_lineFolder)
    g_FileListHooks.setSurveyLineFolder(*m_lineFolder);
  // A document without an array before gets an empty one back.
  CMamArrayGeometry now;
  if (m_hadArray)
    SetDocumentMamArray(m_array);
  else if (GetDocumentMamArray(now))
    SetDocumentMamArray(CMamArrayGeometry());
}
