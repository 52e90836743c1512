// Saving an accepted shot record as a SEG-2 file of the survey line and
// entering it in the file group and the line's list.
#include <algorithm>
#include <memory>
#include <vector>

#include "acquisition/acquisition.h"
#include "acquisition/backend/acquisition_geometry.h"
#include "acquisition/survey_line.h"
#include "app/recent_file_list.h"
#include "app/document.h"
#include "core/globals.h"
#include "core/read_report.h"
#include "core/settings_section.h"
#include "app/view.h"
#include "core/header.h"
#include "filelist/group/file_list.h"
#include "core/group/file_group.h"
#include "filelist/group/file_list.h"
#include "filelist/lists/line_list.h"
#include "filelist/lists/xml_file_list.h"
#include "formats/seg2/seg2_file.h"
#include "platform/files/output_gate.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"

using platform::Format;

namespace shot_record_detail {

constexpr int kRecordNumbers = 10000;

int NextRecordNumber(int id) { return id + 1 >= kRecordNumbers ? 0 : id + 1; }

}  // namespace shot_record_detail

std::string CAcquisition::RecordFilePath(const std::string& folder, const std::string& lineId, int id) {
  return platform::JoinPath(folder, Format("rl%s%04d.sg2", lineId.c_str(), id));
}

std::string CAcquisition::DataFolder() {
  std::string folder = g_pSurveyLine ? g_pSurveyLine->GetDataFolder() : std::string();
  if (folder.empty()) folder = platform::CurrentFolder();
  return platform::MapWindowsPath(folder);
}

CHeaderXY CAcquisition::DocumentPosition(const CMarlock95Doc* doc) {
  CHeaderXY position;
  if (!doc || !doc->m_GpsPoint.HasPosition()) return position;
  const CGpsPoint& fix = doc->m_GpsPoint;
  position.f_x = static_cast<float>(fix.x);
  position.f_y = static_cast<float>(fix.y);
  position.f_latitude = static_cast<float>(fix.latitude);
  position.f_longitude = static_cast<float>(fix.longitude);
  return position;
}

std::string CAcquisition::SaveShotRecord(int n, float** rows, const CHeader* headers, const CHeaderXY& position,
                                         const CRecordInfo* time) {
  using namespace shot_record_detail;
  if (n < 1 || !rows || !headers) return std::string();
  const std::string folder = DataFolder();
  if (!platform::FolderExists(folder) && !platform::MakeFolders(folder)) {
    platform::AfxMessageBox(Format(Tr("The data folder %s cannot be made.\nThe record was not saved; it stays in memory.",
                                      "データフォルダ %s を作成できません。\n記録は保存されず、メモリに残っています。"),
                                   folder.c_str()));
    return std::string();
  }
  const std::string lineId = g_pSurveyLine ? g_pSurveyLine->LineIdText() : std::string("aa");

  // The first free record number from NextID on: a record file already on
  // disk (an earlier line with the same ID, a number that wrapped) is kept.
  bool numbered = false;
  int id = std::clamp(NextID, 0, kRecordNumbers - 1);
  for (int tries = 0; tries < kRecordNumbers && !numbered; ++tries) {
    numbered = !platform::FileExists(RecordFilePath(folder, lineId, id));
    if (!numbered) id = NextRecordNumber(id);
  }
  std::string chosen;
  if (!numbered) {
    // Every number of the line is taken: the user names the file.
    platform::FileDialogSpec spec;
    spec.title = Tr("Save record", "記録の保存");
    spec.filter = "Text file(*.*)|*.*||";
    spec.initialFolder = folder;
    spec.initialName = "*.*";
    spec.overwritePrompt = true;
    const auto answer = platform::GetUi().GetSaveFileName(spec);
    if (!answer || answer->empty()) return std::string();
    chosen = *answer;
  }

  std::vector<CHeaderXY> coordinates(static_cast<std::size_t>(n));
  for (CHeaderXY& c : coordinates) {
    c.f_x = position.f_x;
    c.f_y = position.f_y;
    c.f_latitude = position.f_latitude;
    c.f_longitude = position.f_longitude;
  }
  // The record goes through the output gate: written beside its place and
  // put in place by a rename that never replaces a file, so a record
  // another program saved under the number meanwhile is kept and this one
  // takes the next free number. It is put in place at once, also while a
  // file list is being made: no Cancel there takes a shot back.
  platform::OutputRun save(platform::OutputRun::Commits::Own);
  const int first = id;
  const platform::OutputRun::Output* out =
      numbered ? save.AddNumbered(folder,
                                  [&](int k) {
                                    if (k >= kRecordNumbers) return std::string();
                                    const int number = (first + k) % kRecordNumbers;
                                    return platform::FileNameOf(RecordFilePath(folder, lineId, number));
                                  })
               : save.Replace(chosen);
  CSeg2File writer;
  // A record of a simulated recorder says so in its notes.
  writer.cs_note = SimulatedRecorderText();
  // A stacked record says how many shots it sums (a single shot is 1).
  writer.i_stack_count = std::max(nStackCount, 1);
  const bool saved = save.Write(out, [&](const std::string& temporary) {
    CReadReport report;
    const bool written =
        writer.WriteSeg2File(temporary, rows, headers, n, report,
                             {.fullScale = 2048.0f, .coordinates = coordinates.data(), .info = time}) == 1;
    report.Show();
    return written;
  }) && save.Commit();
  if (!saved) {
    platform::AfxMessageBox(Format(Tr("The record was not saved as %s.\nIt stays in memory; the record number is "
                                      "unchanged and nothing was listed.",
                                      "記録を %s に保存できませんでした。\nメモリに残っています。記録番号とリストは"
                                      "変わっていません。"),
                                   numbered ? RecordFilePath(folder, lineId, id).c_str() : chosen.c_str()));
    return std::string();
  }
  const std::string path = out->Path();
  if (numbered) id = (first + out->number) % kRecordNumbers;

  ::AddToRecentFileList(path);
  // A downhole record's trigger trace, behind its channels, is none of the
  // receivers the group's components and monitors are chosen from.
  const bool downholeLine = g_pSurveyLine && g_pSurveyLine->m_iType == 6;
  const int trigger = downholeLine && SaveAux != 0 && n > Layout().Count() ? 1 : 0;
  const int files = g_FileGroup.TryAddDownholeDepthFile(path, fSourcePosition, fFirstReceiver,
                                                        AcquisitionReceiverInterval(), 0, trigger);
  if (files >= 2) g_FileGroup.bGeometryReady = 1;
  // A record the list cannot take (it holds 2000 files) is saved all the
  // same, and the crew is told.
  if (files < 0)
    platform::AfxMessageBox(Format(Tr("The record was saved as %s, but the file list cannot take it (it is full): "
                                      "it is not listed.",
                                      "記録を %s に保存しましたが、ファイルリストが一杯のためリストに入れられません。"),
                                   path.c_str()));
  if (g_iLanguage != 0) WriteLineFileList(m_pView, m_pView ? m_pView->GetDocument() : nullptr, &position);

  if (g_pSurveyLine && g_pSurveyLine->m_pProcedure) {
    if (g_pSurveyLine->m_iType == 6) fSourcePosition = g_pSurveyLine->m_pProcedure->GetDepth();
    else g_pSurveyLine->m_pProcedure->AdvanceSource(m_pView ? m_pView->GetDocument() : nullptr);
  }
  if (numbered) NextID = NextRecordNumber(id);
  CSettingsSection().PutInt(kNextRecordSetting, NextID);
  // The screen names the record to come (next ID, source): it is drawn
  // again now that they moved on (a box the procedure showed during the
  // save may have had it drawn with the saved record's).
  if (m_pView) m_pView->Invalidate();
  return path;
}

std::string CAcquisition::LineFileListPath() {
  const std::string folder = DataFolder();
  std::string path;
  if (g_pSurveyLine && g_pSurveyLine->m_iLine < 0 && !g_pSurveyLine->m_csLineName.empty())
    path = platform::JoinPath(folder, g_pSurveyLine->m_csLineName + ".xml");
  else
    path = platform::JoinPath(folder, "rl" + (g_pSurveyLine ? g_pSurveyLine->LineIdText() : std::string("aa")) + ".xml");
  // A line whose list could not be read lists its records in the list it
  // got beside it.
  if (g_pSurveyLine && g_pSurveyLine->m_csListSetAsideFrom == path && !g_pSurveyLine->m_csLineListPath.empty())
    return g_pSurveyLine->m_csLineListPath;
  return path;
}

CLineListRecord CAcquisition::LineListRecord() {
  CLineListRecord line;
  line.lineName = "Tarvex-KVD";
  if (!g_pSurveyLine) return line;
  line.lineIndex = std::max(0, g_pSurveyLine->m_iLine);
  line.procedureType = g_pSurveyLine->m_iType;
  if (g_pSurveyLine->m_pProcedure) {
    line.procedureName = g_pSurveyLine->m_pProcedure->GetName();
    line.procedureStep = g_pSurveyLine->m_pProcedure->GetRecordCount();
  }
  if (!g_pSurveyLine->m_csPickFile.empty()) {
    line.bHasPickFile = 1;
    line.pickFile = g_pSurveyLine->m_csPickFile;
  }
  return line;
}

std::string CAcquisition::WriteLineFileList(CMarlock95View*, CMarlock95Doc* doc, const CHeaderXY*) {
  const std::string path = LineFileListPath();
  if (g_pSurveyLine) g_pSurveyLine->m_csLineListPath = path;
  // Lists are written only where they are kept (not in English); what was
  // not written is never named as saved.
  if (g_iLanguage == 0) return std::string();
  const std::string written = FileGroupWriteLineList(g_FileGroup, path, LineListRecord(), doc);
  NoteLineListWritten(path, written);
  return written;
}

void CAcquisition::NoteLineListWritten(const std::string& path, const std::string& written) {
  if (!g_pSurveyLine || written.empty()) return;
  if (written != path) g_pSurveyLine->m_csListSetAsideFrom = path;
  g_pSurveyLine->m_csLineListPath = written;
}

int CAcquisition::WriteLineFileListTo(CMarlock95Doc* doc, const std::string& path) {
  return FileGroupWriteLineList(g_FileGroup, path, LineListRecord(), doc).empty() ? 0 : 1;
}

void CAcquisition::RecordLinePickFile(CMarlock95Doc* doc, const std::string& pickName) {
  if (!g_pSurveyLine) return;
  g_pSurveyLine->m_csPickFile = pickName;
  if (g_iLanguage == 0) return;
  const std::string path = LineFileListPath();
  if (!platform::FileExists(path)) {
    WriteLineFileList(m_pView, doc, nullptr);
    return;
  }
  // The line's list as it is on disk gets the pick file; the file group in
  // memory (it may hold an analysis' gathers) is not touched.
  auto listed = std::make_unique<CFileGroup>();
  CXmlFileList list;
  if (list.Read(listed.get(), path, nullptr, 0, 0, nullptr) < 0) return;  // refused with a message
  g_pSurveyLine->m_csLineListPath = path;
  NoteLineListWritten(path, FileGroupWriteLineList(*listed, path, LineListRecord(), doc, false));
}
