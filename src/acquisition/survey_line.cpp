#include "acquisition/survey_line.h"

#include <algorithm>

#include "acquisition/acquisition.h"
#include "app/globals.h"
#include "app/settings_section.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "surfacewave/surface_wave_params.h"

CSurveyLine* g_pSurveyLine = nullptr;

void CKVDProcedure::ShowWelcome() {
  platform::AfxMessageBox(Tr("Field procedures are not available in this version.",
                             "このバージョンでは測定手順の案内は使えません。"));
}

int CKVDProcedure::AdvanceSource(CMarlock95Doc*) {
  if (!g_pAcquisition) return 1;
  g_pAcquisition->fSourcePosition += g_SurfaceWaveParams.SourceInterval;
  if (g_SurfaceWaveParams.bMoveReceivers == 1) g_pAcquisition->fFirstReceiver += g_SurfaceWaveParams.SourceInterval;
  return 1;
}

std::string CKVDProcedure::GetName() const { return Tr("General data acquisition", "一般的な測定"); }

std::string CKVDProcedure::GetNextIdText() const {
  if (!g_pAcquisition) return std::string();
  return platform::Format(Tr("Next ID=%d(%.1fm)", "次のID=%d(起振点=%.1fm)"), g_pAcquisition->NextID,
                          g_pAcquisition->fSourcePosition);
}

CSurveyLine::CSurveyLine() : m_csFolder(platform::MapWindowsPath("c:\\Data")) {}

void CSurveyLine::CreateProcedure() {
  if (g_pAcquisition) g_pAcquisition->LoadSettings();
  m_iLine = m_iLine + 1 > 675 ? 0 : m_iLine + 1;
  if (m_iLine >= 0) CSettingsSection().PutInt("LineName", m_iLine);
  m_pProcedure = std::make_unique<CKVDProcedure>(m_iType);
}

std::string CSurveyLine::SetFolder(const std::string& folder) {
  std::string old = m_csFolder;
  m_csFolder = folder;
  return old;
}

std::string CSurveyLine::LineIdText() {
  if (m_iLine < 0 && !m_csLineName.empty()) return m_csLineName;
  if (m_iLine < 0) m_iLine = 0;
  const int index = std::min(m_iLine, 675);
  return platform::Format("%c%c", 'a' + std::min(index / 26, 25), 'a' + index % 26);
}

void CSurveyLine::SetLineIdText(const std::string& text) {
  if (text.empty() || text == LineIdText()) return;
  if (text.size() == 2 && text[0] >= 'a' && text[0] <= 'z' && text[1] >= 'a' && text[1] <= 'z') {
    m_iLine = (text[0] - 'a') * 26 + (text[1] - 'a');
    m_csLineName.clear();
    return;
  }
  m_csLineName = text;
  m_iLine = -1;
}
