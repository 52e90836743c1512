#pragma once
// The family's registered message "COMUNICATION", broadcast to every peer
// of this user on the message bus. The sender's endpoint travels as the
// message's window parameter; without a window it is empty and lParam is 0.
#include "platform/ipc/message_bus.h"

// Returns how many peers received it (0 without a bus).
int BroadcastFamilyMessage(const platform::EndpointId& window, platform::MessageBus* bus);
// The same on the program's own endpoint.
int BroadcastFamilyMessage(const platform::EndpointId& window = platform::EndpointId());

// True when a peer's message may be obeyed: it came through the bus from a
// program of this same user. Messages that make the program exit or that
// name a controller are taken only under this rule.
bool IsTrustedPeerMessage(const platform::BusMessage& msg);
