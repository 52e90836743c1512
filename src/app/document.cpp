/*
 * Ties the receiver-location command to its handler and answers open and save requests with a
 * message and false, so no traces are read or written here.
 */
#include "app/document.h"

#include "app/command_ids.h"
#include "app/globals.h"
#include "platform/text.h"
#include "platform/ui.h"

using namespace platform;

CMarlock95Doc::CMarlock95Doc() {
  m_commands.On(ID_SHOW_RECEIVER_LOCATION, [this] { OnShowReceiverLocation(); },
                [](CCmdUI& ui) { ui.Enable(g_bReceiverLocationKnown == 1); });
}

CMarlock95Doc::~CMarlock95Doc() = default;

bool CMarlock95Doc::OnNewDocument() { return true; }

bool CMarlock95Doc::OnOpenDocument(const std::string& path) {
  AfxMessageBox(Format("%s\n\n%s", path.c_str(), Tr("Opening waveform files is not available yet.",
                                                      "波形ファイルを開く機能はまだ使えません。")));
  // False tells the caller that nothing was read; m_strPathName stays as it was.
  return false;
}

bool CMarlock95Doc::OnSaveDocument(const std::string& path) {
  AfxMessageBox(Tr("Saving waveform files is not available yet.", "波形ファイルの保存はまだ使えません。"));
  return false;
}

void CMarlock95Doc::OnShowReceiverLocation() {
  // Checked again because this public method can be called without the command's enabled state.
  if (g_bReceiverLocationKnown == 1)
    AfxMessageBox(Format("Latitude=%f Longitude=%f", g_dReceiverLatitude, g_dReceiverLongitude));
}
