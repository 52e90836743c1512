#include "app/view.h"

// Commands of the view kept by this subsystem.
void CMarlock95View::RegisterDisplayCommands() {}
