#include "app/view.h"

// Commands of the view for the colour images, display commands, geometry and model plots, printing and export.
void CMarlock95View::RegisterDisplayOutputCommands() {
  RegisterViewMenuCommands();
  RegisterExportCommands();
}
