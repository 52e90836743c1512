#include "acquisition/survey_line.h"

#include "app/globals.h"
#include "platform/paths.h"
#include "platform/ui.h"

CSurveyLine* g_pSurveyLine = nullptr;

void CKVDProcedure::ShowWelcome() {
  platform::AfxMessageBox(Tr("Field procedures are not available in this version.",
                             "このバージョンでは測定手順の案内は使えません。"));
}

CSurveyLine::CSurveyLine() : m_csFolder(platform::MapWindowsPath("c:\\Data")) {}

void CSurveyLine::CreateProcedure() { m_pProcedure = std::make_unique<CKVDProcedure>(m_iType); }

std::string CSurveyLine::SetFolder(const std::string& folder) {
  std::string old = m_csFolder;
  m_csFolder = folder;
  return old;
}
