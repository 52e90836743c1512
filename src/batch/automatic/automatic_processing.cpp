/*
 * Kills the timer keyed to this object when the automatic-processing state goes.
 */
#include "batch/automatic/automatic_processing.h"

#include "platform/ui.h"

CAutomaticProcessing::~CAutomaticProcessing() { platform::GetUi().KillTimer(this, kTimerId); }
