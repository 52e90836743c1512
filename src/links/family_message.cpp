#include "links/family_message.h"

#include <unistd.h>

#include "app/message_link.h"

int BroadcastFamilyMessage(const platform::EndpointId& window, platform::MessageBus* bus) {
  if (!bus) return 0;
  platform::BusMessage msg;
  msg.kind = platform::MessageKind::Registered;
  msg.name = kCommunicationMessage;
  msg.wParam = 0;
  msg.lParam = 0;
  msg.bytes = window;
  return bus->Broadcast(msg);
}

int BroadcastFamilyMessage(const platform::EndpointId& window) { return BroadcastFamilyMessage(window, g_pMessageBus); }

bool IsTrustedPeerMessage(const platform::BusMessage& msg) {
  // The bus fills in the sender and its user from the socket's peer
  // credentials; a message without a sender did not come through it.
  return !msg.sender.empty() && msg.senderUid == static_cast<std::uint32_t>(getuid());
}
