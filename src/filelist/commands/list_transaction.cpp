/*
 * Makes the change of a file list all or nothing. The constructor copies the state a list maker
 * may touch and opens an output run that holds back file commits; the maker then works on the
 * global group directly. Keep commits the files and starts the new job, while Restore drops them
 * and writes the copies back. Both close the transaction through m_open, and the destructor calls
 * Restore, so any early return undoes the work.
 */
#include "filelist/commands/list_transaction.h"

#include "app/document.h"
#include "app/job_boundaries.h"
#include "app/view.h"
#include "core/globals.h"
#include "core/output_report.h"
#include "core/settings_section.h"
#include "core/trace_params.h"
#include "filelist/file_list_hooks.h"
#include "filelist/group/file_list.h"
#include "filelist/lists/xml_mam_geometry.h"
#include "formats/seg2/seg2_commands.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "surfacewave/array/mam_array.h"

CListTransaction::CListTransaction(CMarlock95View& view)
    : m_view(view),
      m_list(CFileListState::Of(g_FileGroup)),
      m_groupBrowsing(g_FileGroup.bGroupBrowsing),
      m_currentFile(g_FileGroup.iCurrentFile),
      m_title(parameter.cs_data_title),
      m_title2(parameter.cs_data_title2),
      m_dataKind(parameter.i_data_kind),
      m_dataDomain(parameter.i_data_domain),
      m_displayVariant(parameter.i_display_variant),
      m_familyFolder(ReadFamilyValue(kCurrentFolderSetting)),
      m_extensionSeg2(ReadProfileValue("General", kExtensionSeg2Setting)),
      m_workingFolder(platform::CurrentFolder()) {
  if (g_FileListHooks.surveyLineFolder) m_lineFolder = g_FileListHooks.surveyLineFolder();
  m_hadArray = GetDocumentMamArray(m_view.GetDocument(), m_array);
  // These two counts serve only for comparison in Keep: one that has not moved by then means the
  // maker brought no components, or no array, of its own.
  m_componentsGiven = g_FileGroup.nComponentsGiven;
  m_arraysGiven = g_FileGroup.nArraysGiven;
  m_outputs = std::make_unique<platform::OutputRun>();
  m_outputs->HoldCommits();
}

CListTransaction::~CListTransaction() { Restore(); }

// Files are committed first, because only that step can fail, and m_open is still true then, so
// Restore can do its work. On a transaction already closed, by Keep or by Restore, the call does
// nothing and returns true.
bool CListTransaction::Keep(bool newJob) {
  if (!m_open) return true;
  if (!m_outputs->Commit()) {
    platform::AfxMessageBox(OutputRunReport(*m_outputs));
    Restore();
    return false;
  }
  FollowRenamedFiles();
  m_open = false;
  // A new list whose maker gave no receiver components has none: those of
  // the list before are not its.
  if (newJob && g_FileGroup.nComponentsGiven == m_componentsGiven) g_FileGroup.ClearReceiverComponents();
  if (!newJob) return true;
  // The boundary ends the array of the list before; an array geometry the
  // new list brought is the new list's.
  CMarlock95Doc* doc = m_view.GetDocument();
  std::unique_ptr<CMamArray> brought;
  // Moved out of the document before the boundary runs, so that ending the old list's array cannot
  // take the new one with it. It is set only when doc is not null, which is why doc is used below
  // without another test.
  if (doc && g_FileGroup.nArraysGiven != m_arraysGiven) brought = std::move(doc->pMamArray);
  BeginNewFileList(m_view);
  if (brought) doc->pMamArray = std::move(brought);
  return true;
}

// Compares the path each file was handed out under with the path it has after the commit, and
// renames the records that point to the old one. It must run after Commit, when the final names
// are known.
void CListTransaction::FollowRenamedFiles() {
  std::string moved;
  for (const auto& handed : m_outputs->HandedOutputs()) {
    const std::string now = handed.output->Path();
    if (now == handed.path) continue;
    moved += "\n  " + platform::FileNameOf(handed.path) + " -> " + handed.output->name;
    // Canonical forms are compared, so a record that spells the same path differently still
    // matches. The loop does not stop at the first match: several records may name one file.
    const std::string was = platform::CanonicalPath(handed.path);
    for (int i = 0; i < g_FileGroup.nFiles; ++i) {
      if (platform::CanonicalPath(g_FileGroup.ResolveFilePath(i)) != was) continue;
      std::string& name = g_FileGroup.Record(i).file_name;
      // Only the last part changes and the record's own folder part stays: "a/r1.dat" whose output
      // became "r1_2.dat" turns into "a/r1_2.dat".
      name = platform::JoinPath(platform::FolderOf(name), handed.output->name);
    }
  }
  if (!moved.empty())
    platform::AfxMessageBox(std::string(Tr("Files of these names appeared meanwhile: the list's files took other names:",
                                           "同じ名前のファイルが現れたため、リストのファイルは別の名前にしました:")) +
                            moved);
}

// Clearing m_open first makes this run once at most, so an explicit Restore followed by the
// destructor is harmless.
void CListTransaction::Restore() {
  if (!m_open) return;
  m_open = false;
  m_outputs->Abandon();
  CFileGroup& g = g_FileGroup;
  m_list.Restore(g);
  g.bGroupBrowsing = m_groupBrowsing;
  g.iCurrentFile = m_currentFile;
  parameter.cs_data_title = m_title;
  parameter.cs_data_title2 = m_title2;
  parameter.i_data_kind = m_dataKind;
  parameter.i_data_domain = m_dataDomain;
  parameter.i_display_variant = m_displayVariant;
  // The stored value is written only if it differs from the copy. The copy is an optional, so a
  // setting that was absent is told apart from one that was empty.
  if (ReadFamilyValue(kCurrentFolderSetting) != m_familyFolder)
    RestoreFamilyValue(kCurrentFolderSetting, m_familyFolder);
  if (ReadProfileValue("General", kExtensionSeg2Setting) != m_extensionSeg2)
    RestoreProfileValue("General", kExtensionSeg2Setting, m_extensionSeg2);
  if (platform::CurrentFolder() != m_workingFolder) platform::SetCurrentFolder(m_workingFolder);
  // m_lineFolder has a value only if the reading hook was set when the transaction began; without
  // it there is nothing to put back.
  if (m_lineFolder && g_FileListHooks.setSurveyLineFolder && g_FileListHooks.surveyLineFolder &&
      g_FileListHooks.surveyLineFolder() != *m_lineFolder)
    g_FileListHooks.setSurveyLineFolder(*m_lineFolder);
  // A document without an array before gets an empty one back.
  CMamArrayGeometry now;
  if (m_hadArray)
    SetDocumentMamArray(m_view.GetDocument(), m_array);
  else if (GetDocumentMamArray(m_view.GetDocument(), now))
    SetDocumentMamArray(m_view.GetDocument(), CMamArrayGeometry());
}
