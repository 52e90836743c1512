#include "app/view.h"

// Commands of the view kept by this subsystem.
void CMarlock95View::RegisterDownholeCommands() {}

int CMarlock95View::SendDownholeDataToBrisca() { return 0; }

void CMarlock95View::ShowPreprocessedDownholeFiles() {}

void CMarlock95View::SetUpChannelComponents(int) {}
