#pragma once
// What the trace display reads of the acquisition back-end (the one
// g_pAcquisition): whether the noise monitor runs, whether the networked
// recorder's controller is not ready yet, and the time scale a new record
// asks the wiggle plotter to take. With no back-end each answers false.

// True while the back-end's noise monitor runs.
bool AcquisitionMonitoring();

// True while the networked recorder's controller is not ready.
bool AcquisitionControllerNotReady();

// When the back-end asks for its record's time scale: sets *hscale to it
// (CAcquisition::GetTimeScale), clears the request and returns true;
// false, *hscale unchanged, otherwise.
bool TakeRequestedAcquisitionTimeScale(float* hscale);

// The room a record shown in acquisition mode has in the view (logical
// units, x to the right and y down from the top): its time axis ends left
// of *right and its distance axis above *bottom, clear of the prompt line
// below it. False, nothing set, without a back-end or a view of known size.
bool AcquisitionRecordRoom(int* right, int* bottom);
