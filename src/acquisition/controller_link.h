#pragma once
// The link to the networked recorder's controller program over the
// message bus: its endpoint (the controller's "window"), the greeting
// state and text commands sent as copy-data messages.
#include <string>

#include "platform/ipc/message_bus.h"

// Endpoint of the controller program; empty while none is known.
extern platform::EndpointId g_hwndController;
// 1 once the controller's first "COMUNICATION" message was answered.
extern int g_bControllerGreeted;
// "Pellow" once the networked recorder's controller program was started.
extern std::string g_csControllerName;

// Sends a text command (copy-data, dwData 0, without terminator) to the
// controller when its endpoint is known; does nothing otherwise. True when
// it was delivered.
bool SendControllerCommand(const std::string& text);
