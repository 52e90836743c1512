// Whose the formats' state is (core/state_lifetimes.h).
#include "app/view.h"
#include "core/state_lifetimes.h"
#include "core/trace_params.h"
#include "formats/recorders/tarvex/tarvex3_file.h"
#include "formats/strong_motion/earthquake_time_correction.h"
#include "formats/strong_motion/strong_motion_data_set.h"

void CMarlock95View::DeclareFormatsState(CStateRegistry& r) {
  using L = Lifetime;
  // The strong-motion records are the record shown only while the record
  // is the set's (the record says so: CTraceParams::i_strong_motion, given
  // by the install and back with Undo and Redo); any other record is not.
  r.Declare(
      L::kRecord, {"g_bStrongMotion"}, [] { g_bStrongMotion = parameter.i_strong_motion == 1 ? 1 : 0; },
      [] { return g_bStrongMotion == (parameter.i_strong_motion == 1 ? 1 : 0); });
  // The strong-motion records of the traces move with them, and so does the
  // set they are records of (Undo brings a record back with its set).
  r.Declare(L::kCarried, {"g_recordsColumn", "g_pStrongMotion"});
  // The origin correction of the station coordinates.
  r.Declare(L::kSession, {"g_pCorollaryOrigin"});
  // The key-file geometry held between commands.
  r.Declare(L::kPreference, {"g_KeyFileGeometry"});
}
