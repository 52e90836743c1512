#pragma once
// What the application's message routing asks of the networked recorder.
#include "platform/ipc/message_bus.h"

// True when a "COMUNICATION" greeting may be answered: in networked-recorder
// mode only the controller the program started is greeted; other modes
// keep their peers.
bool AcceptsControllerGreeting(const platform::BusMessage& msg);
