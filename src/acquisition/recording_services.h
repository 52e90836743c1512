#pragma once
// What a crew recorded and has not saved, as the subsystems before
// acquisition meet it (acquisition/records/unsaved_recording.cpp): a path
// that would end it (another record opened, a list, the program's end) asks
// here first and goes on only when this says so.
#include "acquisition/view_acquisition_types.h"

class CMarlock95View;

// What was discarded when the user answered No: given back by
// KeepUnsavedRecording when the path does not go on after all (the file it
// opens is refused), so that a refused open changes nothing.
struct CDiscardedRecording {
  int unsavedRecord = 0;
  int stackCount = 0;
  int showingStack = 0;
};

// Nothing recorded is unsaved, or the user saved or discarded it when
// asked: true, the caller goes on. Cancel, or a save that failed: false,
// and everything (traces, stack, record description, screen) stays as it
// was. `discarded` (when given) receives what No discarded.
bool MayEndUnsavedRecording(CMarlock95View& view, RecordingBoundary boundary,
                            CDiscardedRecording* discarded = nullptr);
// Saves what is held as the record (a stack is shown first): what Yes to
// the question does. False when nothing was saved (it stays held).
bool SaveUnsavedRecording(CMarlock95View& view);
// Holds again what MayEndUnsavedRecording discarded.
void KeepUnsavedRecording(CMarlock95View& view, const CDiscardedRecording& discarded);
// True while something recorded and not saved would end at the boundary
// (also a record whose question is open).
bool HoldsUnsavedRecording(const CMarlock95View& view, RecordingBoundary boundary);
