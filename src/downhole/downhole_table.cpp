#include "downhole/downhole_table.h"

#include "app/message_link.h"
#include "app/settings_section.h"
#include "links/sibling_launch.h"
#include "platform/paths.h"
#include "platform/text.h"

CDownholeTable* g_pDownholeTable = nullptr;
int g_iDownholeDisplayMode = 0;
int g_bDownholePreprocessed = 0;

CDownholeTable::CDownholeTable() {
  m_csBriscaPath = platform::JoinPath(platform::ProgramFolder(), "Brisca.exe");
  m_csBriscaPath = GetProfileString("general", "Brisca", m_csBriscaPath);
  CSettingsSection settings;
  settings.GetInt("bRotateCommonAngle", m_bRotateCommonAngle);
  settings.GetInt("bUseTimeWindow", m_bUseTimeWindow);
  settings.GetFloat("Polarization_WindowStart", m_fWindowStart);
  settings.GetFloat("Polarization_WindowEnd", m_fWindowEnd);
}

int CDownholeTable::FindDepth(float, int&, float&) const { return 0; }
void CDownholeTable::StoreDepthPicks(const CHeader*, int, const float*, int) {}
int CDownholeTable::GetDepthPicks(const CHeader*, int, float*, int) { return 0; }
void CDownholeTable::StoreFilePicks(const CHeader*, int, const float*, int) {}
int CDownholeTable::RestoreFilePicks(const CHeader*, int, float*, int) { return 0; }
int CDownholeTable::FillBriscaSharedMemory(const CTraceParams&, const CHeader*, float**, const std::string&, int, float) {
  return 0;
}

int CDownholeTable::LaunchBrisca(const std::string& dataKind, const std::string& layoutWord, int displayMode,
                                 int preprocessed) {
  std::string before = m_csBriscaPath;
  bool started = LaunchSibling(m_csBriscaPath, BriscaProgram(),
                               SiblingArguments(platform::Format(" -Marlock95 -%s -%s -%d -%d", dataKind.c_str(),
                                                                 layoutWord.c_str(), displayMode, preprocessed)));
  if (started && m_csBriscaPath != before) WriteProfileString("general", "Brisca", m_csBriscaPath);
  return started ? 1 : 0;
}

int CDownholeTable::LocateBrisca() {
  std::string chosen = LocateSiblingProgram(BriscaProgram());
  if (chosen.empty()) return 0;
  m_csBriscaPath = chosen;
  WriteProfileString("general", "Brisca", m_csBriscaPath);
  return 1;
}

int CDownholeTable::SendToBrisca(const std::string& text) {
  if (!g_pMessageBus) return 0;
  if (!m_bWindowFound || !g_pMessageBus->PeerAlive(m_hwndBrisca)) {
    std::vector<platform::EndpointId> peers = g_pMessageBus->FindPeers("Brisca");
    if (peers.empty()) return 0;
    m_hwndBrisca = peers.front();
    m_bWindowFound = 1;
  }
  platform::BusMessage msg;
  msg.kind = platform::MessageKind::CopyData;
  msg.dwData = 0;
  msg.bytes = text;
  return g_pMessageBus->Send(m_hwndBrisca, msg) ? 1 : 0;
}
