#include "acquisition/survey_line.h"
#include "app/view.h"
#include "filelist/file_list_hooks.h"

// Commands of the view kept by this subsystem.
void CMarlock95View::RegisterAcquisitionCommands() {
  // The file lists read the records of instrument mode from the survey line's folder.
  g_FileListHooks.surveyLineFolder = [] { return g_pSurveyLine ? g_pSurveyLine->m_csFolder : std::string(); };
  g_FileListHooks.setSurveyLineFolder = [](const std::string& folder) {
    if (g_pSurveyLine) g_pSurveyLine->SetFolder(folder);
  };
}
