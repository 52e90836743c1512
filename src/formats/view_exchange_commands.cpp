#include "app/view.h"

// Commands of the view for the exchange formats (8-header, SEG-Y, SU, text).
void CMarlock95View::RegisterExchangeFormatCommands() {}
