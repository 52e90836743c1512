#include "app/view.h"

// Commands of the view for the partner-maker recorder, logger, radar formats, imports, exports and appends.
void CMarlock95View::RegisterRecorderFormatCommands() {}
