/*
 * Keeps the shared state of the controller link and sends text as a bus message, giving false when
 * the endpoint is empty or no bus exists.
 */
#include "acquisition/controller_link.h"

#include "app/message_link.h"

platform::EndpointId g_hwndController;
int g_bControllerGreeted = 0;
std::string g_csControllerName;

bool SendControllerCommand(const std::string& text) {
  if (g_hwndController.empty() || !g_pMessageBus) return false;
  platform::BusMessage msg;
  msg.kind = platform::MessageKind::CopyData;
  msg.dwData = 0;
  msg.bytes = text;
  msg.wParam = 0;
  return g_pMessageBus->Send(g_hwndController, msg);
}
