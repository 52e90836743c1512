// The view's serial GPS: Option > Serial I/O > Receive GPS, the 100 ms poll
// of the receiver's port and the one-second refresh of a fix handed over by
// another program in acquisition mode. The fix text goes to the first pane
// of the status bar.
#include "acquisition/commands/acquisition_command_ids.h"
#include "acquisition/serial/serial_port_options.h"
#include "acquisition/serial/serial_port_reader.h"
#include "app/document.h"
#include "core/globals.h"
#include "app/main_frame.h"
#include "app/view.h"
#include "platform/ui.h"

void CMarlock95View::RegisterSerialGpsCommands() {
  m_commands.On(ID_RECEIVE_GPS, [this] { OnReceiveGps(); }, [this](platform::CCmdUI& ui) {
    CMarlock95Doc* doc = GetDocument();
    ui.SetCheck(doc && doc->m_pSerialPortReader && doc->m_pSerialPortReader->m_bReceiving ? 1 : 0);
  });
}

void CMarlock95View::OnReceiveGps() {
  CMarlock95Doc* doc = GetDocument();
  if (!doc) return;
  CSerialPortReader& reader = doc->SerialPortReader();
  if (reader.m_bReceiving) return;
  CSerialPortSettings& settings = doc->GpsPortSettings();
  if (doc->SetupGpsPort(settings) != 1) return;
  reader.MakeLogNames();
  if (doc->OpenGpsPort(settings, 0) != 1) {
    platform::AfxMessageBox(Tr("Could not open serial port for GPS", "GPS用のシリアルポートを開けませんでした"));
    return;
  }
  reader.m_bReceiving = 1;
  if (!reader.m_bTimerRunning) {
    platform::GetUi().SetTimer(this, kSerialGpsTimerId, reader.m_nPollInterval,
                               [this] { OnTimer(kSerialGpsTimerId); });
    reader.m_bTimerRunning = 1;
  }
}

void CMarlock95View::OnSerialGpsTimer() {
  CMarlock95Doc* doc = GetDocument();
  if (!doc) return;
  const std::string text = doc->GetGpsText(0);
  // Until the first fix there is no position to show.
  ShowGpsText(doc->SerialPortReader().m_GpsPoints.GetCount() > 0 ? text
                                                                  : Tr("GPS: no fix yet", "GPS: 測位待ち"));
}

void CMarlock95View::OnGpsStatusTimer() {
  CMarlock95Doc* doc = GetDocument();
  if (!doc || !g_bAcquisitionMode) return;
  std::string text;
  if (doc->GetGpsTextFromRegistry(text) == 1) ShowGpsText(text);
}

void CMarlock95View::ShowGpsText(const std::string& text) {
  if (m_pFrame && m_pFrame->Host()) m_pFrame->Host()->SetStatusText(0, text);
}
