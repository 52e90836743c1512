#pragma once
// Making, opening or importing a file list is one step. Every command that
// sets a list (Make file list, Open file list, the folder list, the
// recorder and long-recording imports, block dividing, the downhole
// groups) opens a transaction before its first dialog. It takes what a list
// maker may change before the user keeps the list: the list part of the
// file group (records, count, folder, naming, processing settings and mode,
// coherence and CMP flags), the browsing of it, the data's title, the data
// kind, domain and display variant the picked files mark, the family's
// "CurrentFolderPath", the profile's "bExtensionSeg2", the process's
// working folder, the survey line's folder and the document's microtremor
// array. Keep() makes the list the one of the job: the list before ends
// there (BeginNewFileList, app/job_boundaries.h). A transaction not kept (Cancel
// in any dialog, a maker that finds nothing, a list refused) puts all of it
// back when it ends, a family or profile value that did not exist removed
// again.
//
// The files a maker writes for the list (an import's records and logs,
// blocks, gathers) are part of it: the transaction's run of the output
// gate holds the commits of every run made while it is open, so they are
// put in place only when the list is kept (readable under their names
// meanwhile), and a transaction not kept removes them all: every file is
// then as it was.
#include <memory>
#include <optional>
#include <string>

#include "filelist/group/file_list_state.h"
#include "filelist/lists/xml_mam_geometry.h"
#include "platform/files/output_gate.h"

class CMarlock95View;

class CListTransaction {
 public:
  explicit CListTransaction(CMarlock95View& view);
  ~CListTransaction();
  CListTransaction(const CListTransaction&) = delete;
  CListTransaction& operator=(const CListTransaction&) = delete;

  // Puts the files written for the list in place, then the list made is
  // the list of the job (with newJob false: the list in memory grew, its
  // job goes on). False, after a message, when the files cannot be put in
  // place: then everything is put back as by Restore.
  bool Keep(bool newJob = true);
  // Puts everything back now (nothing more happens when it ends).
  void Restore();

 private:
  // A file that took another name when it was put in place (one of that
  // name appeared meanwhile): its record follows it.
  void FollowRenamedFiles();

  CMarlock95View& m_view;
  bool m_open = true;
  std::unique_ptr<platform::OutputRun> m_outputs;
  CFileListState m_list;
  int m_groupBrowsing = 0, m_currentFile = 0;
  std::string m_title, m_title2;
  int m_dataKind = 0, m_dataDomain = 0, m_displayVariant = 0;
  std::optional<std::string> m_familyFolder, m_extensionSeg2;
  std::string m_workingFolder;
  std::optional<std::string> m_lineFolder;
  CMamArrayGeometry m_array;
  bool m_hadArray = false;
  int m_componentsGiven = 0;
  int m_arraysGiven = 0;
};
