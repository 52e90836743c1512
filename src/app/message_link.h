#pragma once
// The program's endpoint on the per-user message bus (its "window" for
// peers), opened at start-up. Null when the bus could not be opened.
#include "platform/ipc/message_bus.h"

extern platform::MessageBus* g_pMessageBus;

// The registered message that the networked controller uses to introduce itself.
inline constexpr const char* kCommunicationMessage = "COMUNICATION";
