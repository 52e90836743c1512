#include "app/view.h"

// Commands of the view for the instrument, strong-motion and WIN formats.
void CMarlock95View::RegisterInstrumentFormatCommands() {
  // WIN format and earthquake records.
  RegisterWinFormatCommands();
  RegisterEarthquakeCommands();
  RegisterOlderInstrumentCommands();
}
