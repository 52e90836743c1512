// Moving a whole survey's file list between disk and memory: opening an XML
// or text list and showing its first file, saving the list as XML, and
// rewriting every file of the list with the geometry the list gives it.
#include <algorithm>
#include <set>

#include "app/document.h"
#include "app/record_install.h"
#include "core/globals.h"
#include "core/output_report.h"
#include "core/read_report.h"
#include "core/settings_section.h"
#include "app/view.h"
#include "app/view_state.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "core/utilities.h"
#include "filelist/commands/list_transaction.h"
#include "filelist/dialogs/file_list_dialog.h"
#include "filelist/file_list_hooks.h"
#include "core/group/file_group.h"
#include "filelist/group/file_list.h"
#include "filelist/group/group_helpers.h"
#include "filelist/group/group_read_rows.h"
#include "filelist/lists/xml_file_list.h"
#include "filelist/lists/xml_mam_geometry.h"
#include "formats/seg2/seg2_commands.h"
#include "formats/seg2/seg2_file.h"
#include "platform/files/output_gate.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "core/commands/command_transaction.h"

namespace file_list_open_save_detail {

platform::FileDialogSpec XmlListSpec() {
  platform::FileDialogSpec spec;
  spec.filter = "File list(*.xml)|*.xml|All files(*.*)|*.*||";
  spec.defaultExtension = "xml";
  spec.initialName = "*.xml";
  spec.initialFolder = g_csDataFolder.empty() ? g_FileGroup.CurrentFolder() : g_csDataFolder;
  return spec;
}

// The downhole items a list carries, held until the list is kept: the
// list's element is copied and read into the downhole table only then.
class CHeldDownholeItems : public CXmlListDownholeItems {
 public:
  void WriteXml(pugi::xml_node&) override {}
  void ReadXml(const pugi::xml_node& firstChild) override {
    m_held.reset();
    m_held.append_copy(firstChild.parent());
  }
  void PassTo(CXmlListDownholeItems* items) const {
    const pugi::xml_node element = m_held.first_child();
    if (element && items) items->ReadXml(element.first_child());
  }

 private:
  pugi::xml_document m_held;
};

CXmlListDownholeItems* DownholeItems() {
  return g_FileListHooks.downholeItems ? g_FileListHooks.downholeItems() : nullptr;
}

}  // namespace file_list_open_save_detail

int CMarlock95View::OpenFileList(int kind) {
  namespace d = file_list_open_save_detail;
  (void)kind;
  CFileList& g = g_FileList;
  g_bOpenFileListAtStart = 0;
  int start = 0;
  if (g.nFiles > 0) {
    CDlgOpenStatus status;
    status.m_iChoice = 0;
    if (status.DoModal() != platform::IDOK) return 0;
    start = status.m_iChoice == 1 ? g.nFiles : 0;
  }
  const auto path = platform::GetUi().GetOpenFileName(d::XmlListSpec());
  if (!path || path->empty()) return 0;

  // The list is read into the group and shown in the "File list" dialog;
  // it is kept only on OK. A list refused, a naming dialog cancelled or the
  // "File list" dialog cancelled leaves the list in memory, the data's
  // title and folder, the window title, the downhole table and the array
  // as they were. In acquisition the field procedure of a list opened as
  // new is re-created from the list before the dialog, and the list it was
  // made from then stays.
  CListTransaction before(*this);
  const std::string extension = platform::ExtensionOf(*path);
  const bool xml = extension == "xml" || extension == "XML";
  CXmlFileList list;
  d::CHeldDownholeItems downhole;
  int n = 0;
  if (!xml) {
    if (g.ChooseFileTypeAndName(1) != 1) {
      before.Restore();
      return 0;
    }
    n = g.ReadTextFileList(*path, start);
  } else {
    list.m_bRequireFiles = true;
    n = list.Read(&g, *path, GetDocument(), start, 1, &downhole);
  }
  if (n < 1) {
    before.Restore();
    return 1;
  }
  // The list is kept: its folder is the data folder, its downhole items go
  // to the downhole table and, in acquisition, the line takes it over.
  auto keep = [&] {
    // A list opened in place of the one in memory ends its job; one
    // appended to it goes on with it.
    before.Keep(start == 0);
    SetWindowTitleFromPath(*path);
    g_csDataFolder = GetFolderPart(*path);
    SetFamilyString(kCurrentFolderSetting, g_csDataFolder);
    if (!xml) return true;
    downhole.PassTo(d::DownholeItems());
    // A list opened in place of the one in memory brings its line back; one
    // appended to it leaves the line in progress (its procedure, its line
    // ID, its folder and its picks) as it was.
    if (g_bAcquisitionMode == 1 && g_bRK9000MenuMode == 0 && start == 0) {
      if (g_FileListHooks.setSurveyLineFolder) g_FileListHooks.setSurveyLineFolder(GetFolderPart(*path));
      if (g_FileListHooks.restoreProcedure && g_FileListHooks.restoreProcedure(list) == -1) {
        g_bAcquisitionMode = 0;
        return false;
      }
    }
    CMamArrayGeometry array;
    m_bArrayData = GetDocumentMamArray(GetDocument(), array) && array.nReceiver >= 1 ? 1 : 0;
    return true;
  };
  const bool lineTakesOver = xml && g_bAcquisitionMode == 1 && g_bRK9000MenuMode == 0 && start == 0;
  if (lineTakesOver && !keep()) return 0;

  CDlgFileList dlg;
  dlg.LoadFromGroup(g, g_csUnit);
  const int displayMode = g_FileListHooks.downholeDisplayMode ? g_FileListHooks.downholeDisplayMode() : 0;
  const bool skipDialog = g.processing_mode == kDownholeProcessing && displayMode == 0;
  if (!skipDialog && dlg.DoModal() != platform::IDOK) {
    if (!lineTakesOver) before.Restore();
    return 0;
  }
  if (!lineTakesOver && !keep()) return 0;
  g.nFiles = dlg.SaveToGroup(g);
  g.bGroupBrowsing = 1;
  g.iCurrentFile = 0;

  if (g.processing_mode == kDownholeProcessing) {
    BuildGroupGeometry();
    LoadGroupGathers(1);
    if (g_FileListHooks.showDownholeGroup) {
      g_FileListHooks.showDownholeGroup(*this);
    } else if (g.bTracesLoaded == 1) {
      CNewRecord record;
      record.origin = RecordOrigin::kGather;
      record.count = g.GetShotGather(g_TraceStore.ppData, g_TraceStore.pHeaders, g.iCurrentFile);
      InstallRecord(record);
    }
    g_nMouseMode = kMouseFirstArrivalPicking;
    UpdateDataExtents(0);
    Invalidate();
    return 1;
  }
  CCommandTransaction transaction;
  if (parameter.i_number_of_traces > 0) transaction.Begin();
  ShowGroupFile(0);
  UpdateDataExtents(0);
  if (m_bArrayData == 1 && SetUpMamGeometry() != 1) return 1;
  Invalidate();
  return 1;
}

void CMarlock95View::OnSaveFileListXml() {
  namespace d = file_list_open_save_detail;
  auto chosen = platform::GetUi().GetSaveFileName(d::XmlListSpec());
  if (!chosen || chosen->empty()) return;
  const std::string path = AddExtensionIfMissing(*chosen, ".xml", ".XML");
  SetWindowTitleFromPath(path);
  if (g_bAcquisitionMode == 1 && g_FileListHooks.writeLineFileList) {
    g_FileListHooks.writeLineFileList(*this, path);
    return;
  }
  if (g_FileGroup.processing_mode == kDownholeProcessing && g_FileListHooks.storeDownholePicks) g_FileListHooks.storeDownholePicks(*this);
  CXmlFileList().Write(&g_FileGroup, path, GetDocument(), d::DownholeItems());
}

void CMarlock95View::OnSaveGeometryToFiles() {
  CFileList& g = g_FileList;
  // Each file is read into rows of its own, so that the traces in memory
  // and both undo levels stay as they are. The "_MOD" files go through the
  // output gate: none replaces a file (a file the list names, also through
  // a link, or any other: the next free name), and they are put in place
  // together at the end; a file that cannot be written leaves every file
  // as it was.
  platform::OutputRun outputs;
  std::vector<CHeader> headers(static_cast<std::size_t>(std::max(g_TraceStore.nMaxTraces, 1)));
  int written = 0;
  for (int i = 0; i < g.nFiles && !outputs.Failed(); ++i) {
    const CGroupFileRecord* r = g.FindRecord(i);
    const int expected = g.ReadGroupFileHeaders(headers.data(), i) + (r ? r->number_of_auxiliary : 0);
    CGroupReadRows rows(expected);
    std::string path;
    const int n = g.ReadGroupFile(rows.Rows(), headers.data(), i, {.path = &path});
    if (n < 1 || path.empty()) continue;
    const auto* output = outputs.AddPath(CFileGroup::MakeSuffixedFileName(path, "_MOD"));
    const bool done = outputs.Write(output, [&](const std::string& temporary) {
      CReadReport report;
      const bool saved = CSeg2File().WriteSeg2File(temporary, rows.Rows(), headers.data(), n, report) == 1;
      report.Show();
      return saved;
    });
    if (done) ++written;
  }
  if (!outputs.Commit()) {
    platform::AfxMessageBox(OutputRunReport(outputs));
    return;
  }
  std::string report = platform::Format("Source-receiver geometry in %d files are modified.", written);
  if (const std::string renamed = OutputRunReport(outputs); !renamed.empty()) report += "\n\n" + renamed;
  platform::AfxMessageBox(report);
}
