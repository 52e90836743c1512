// Whose the formats' state is (core/state_lifetimes.h).
#include "app/view.h"
#include "core/state_lifetimes.h"
#include "core/trace_params.h"
#include "formats/recorders/tarvex/tarvex3_file.h"
#include "formats/strong_motion/earthquake_time_correction.h"
#include "formats/strong_motion/strong_motion_data_set.h"

void CMarlock95View::DeclareFormatsState(CStateRegistry& r) {
  using L = Lifetime;
  // A run starts with no strong-motion set read: an empty set with the
  // first view choices (the view mode, offset mode and angle window are the
  // user's for the rest of the run, and go from set to set).
  r.Declare(
      L::kSession, {"g_pStrongMotion.i_view_mode", "g_pStrongMotion.i_offset_mode", "g_pStrongMotion.f_min_angle",
                    "g_pStrongMotion.f_max_angle"},
      [] { StartNewStrongMotionDataSet(false); },
      [] { return StrongMotionSetIsNew() && StrongMotionViewChoicesAreFirst(); });
  // The strong-motion set and its records are the record shown only while
  // the record is the set's (the record says so: CTraceParams::i_strong_motion,
  // given by the install and back with Undo and Redo). Any other record
  // leaves the set with the record it belongs to (its undo level keeps it)
  // and starts an empty one, so that the next read of a strong-motion file
  // adds to nothing of another record.
  r.Declare(
      L::kRecord, {"g_bStrongMotion", "g_pStrongMotion"},
      [] {
        if (parameter.i_strong_motion == 1) g_bStrongMotion = 1;
        else if (!StrongMotionSetIsNew() || g_bStrongMotion != 0) StartNewStrongMotionDataSet(true);
      },
      [] { return parameter.i_strong_motion == 1 ? g_bStrongMotion == 1 : g_bStrongMotion == 0 && StrongMotionSetIsNew(); });
  // The strong-motion records of the traces move with them, and so does the
  // set they are records of (Undo brings a record back with its set).
  r.Declare(L::kCarried, {"g_recordsColumn"});
  // The origin correction of the station coordinates.
  r.Declare(L::kSession, {"g_pCorollaryOrigin"});
  // The key-file geometry held between commands.
  r.Declare(L::kPreference, {"g_KeyFileGeometry"});
}
