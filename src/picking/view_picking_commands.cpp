// The view's geometry, trace-editing and time-shift commands: registration
// and update rules.
#include "app/command_ids.h"
#include "core/globals.h"
#include "app/view.h"
#include "app/view_state.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "picking/common/trace_set.h"
#include "picking/picking_command_ids.h"
#include "platform/command.h"
#include "platform/command_rows.h"

using platform::CCmdUI;

namespace view_picking_commands_detail {

using View = CMarlock95View;

// The common rule of the table: the command is available as soon as one trace is in memory.
void Loaded(View&, CCmdUI& ui) { ui.Enable(picking_traces::Count() > 0); }

// Edit > the component edited (1-6; -1 all of them).
template <int Component>
void EditComponent(View& view) { view.m_iEditedComponent = Component; }
// The rows compare the same m_iEditedComponent with different constants, so at most one of these
// menu items carries the check mark. Each instance is a plain function without captures, which
// lets the table name it directly.
template <int Component>
void EditComponentChecked(View& view, CCmdUI& ui) { ui.SetCheck(view.m_iEditedComponent == Component); }

// Edit > the record length in samples.
template <int Samples>
void RecordLength(View& view) { view.OnChangeRecordLength(Samples); }
// Offers a length only if the store's sample capacity can hold it: with nMaxSamples 8192 the 8192
// item is enabled and the 16384 item greyed. The limit is the capacity, not the current record
// length, so a length above the present one can be offered too.
template <int Samples>
void RecordLengthRule(View&, CCmdUI& ui) {
  ui.Enable(picking_traces::Count() > 0 && Samples <= g_TraceStore.nMaxSamples);
}

// An automatic alignment of the components (correlation or semblance)
// that marks the record changed.
template <int Semblance>
void AlignOnce(View& view) {
  // Only a result of 1 counts as done. With any other result the record is not marked as changed
  // here and no repaint is asked for.
  if (view.AlignComponents(0, Semblance) == 1) {
    g_TraceStore.bDataModified = 1;
    view.Invalidate();
  }
}

// A row holds the command id, the handler and, where needed, the rule that enables or checks the
// menu item. Handlers receive the view as an argument instead of capturing it, so this one
// constant table can serve any view. A new command needs its row here to be reachable through
// RegisterPickingCommands.
const platform::CommandRow<View> kCommands[] = {
    // Geometry. The commands enabled while traces are in memory by the shared
    // option rules (32865, 32893, 33243) take no rule of their own here.
    {ID_SHOW_EDIT_HEADERS, [](View& v) {
       // Time-shift mode is switched off before the headers are shown, so it is no longer set
       // while they are being edited.
       v.m_bTimeShiftMode = 0;
       v.OnShowEditHeaders();
     }},
    {ID_EDIT_SOURCE_RECEIVER_LOCATIONS, [](View& v) { v.OnEditSourceReceiverLocations(); }},
    {ID_SETUP_GEOMETRY, [](View& v) { v.OnSetupGeometry(); }},
    {ID_RECEIVER_INTERVAL, [](View& v) { v.EditReceiverInterval(); }, [](View&, CCmdUI& ui) {
       // An interval needs two traces to lie between. In acquisition mode it may be set with
       // fewer, even before the first trace is there.
       ui.Enable(picking_traces::Count() > 1 || g_bAcquisitionMode == 1);
     }},
    {ID_OPEN_GEOMETRY_KEY_FILE, [](View& v) { v.OnOpenGeometryKeyFile(); }, Loaded},
    {ID_SAVE_GEOMETRY_KEY_FILE, [](View& v) { v.OnSaveGeometryKeyFile(); }, Loaded},
    {ID_INPUT_SOURCE_LOCATION_ETC, [](View& v) { v.OnInputSourceLocationEtc(1); }, Loaded},
    {ID_REVERSE_SPREAD_24, [](View& v) { v.OnReverseSpread24(); },
     [](View&, CCmdUI& ui) { ui.Enable(picking_traces::Count() >= 24); }},
    {ID_METER_TO_FEET, [](View& v) { v.OnConvertPositionUnits(1); }, Loaded},
    {ID_FEET_TO_METER, [](View& v) { v.OnConvertPositionUnits(0); }, Loaded},

    // Trace editing.
    {ID_SELECT_TRACE, [](View& v) { v.OnSelectTrace(); },
     [](View&, CCmdUI& ui) { ui.SetCheck(g_nMouseMode == kMouseTraceSelection); }},
    {ID_SELECT_ALL_TRACES, [](View& v) { v.SelectAllTraces(); }, Loaded},
    {ID_EDIT_ALL_COMPONENTS, EditComponent<-1>, EditComponentChecked<-1>},
    {kEditComponentIds[0], EditComponent<1>, EditComponentChecked<1>},
    {kEditComponentIds[1], EditComponent<2>, EditComponentChecked<2>},
    {kEditComponentIds[2], EditComponent<3>, EditComponentChecked<3>},
    {kEditComponentIds[3], EditComponent<4>, EditComponentChecked<4>},
    {kEditComponentIds[4], EditComponent<5>, EditComponentChecked<5>},
    {kEditComponentIds[5], EditComponent<6>, EditComponentChecked<6>},
    {ID_REVERSE_POLARITY, [](View& v) { v.OnReversePolarity(); }, Loaded},
    {ID_KILL_TRACES, [](View& v) { v.OnKillTraces(); }, Loaded},
    {ID_DELETE_TRACES, [](View& v) { v.OnDeleteTraces(); }, Loaded},
    {ID_REVERSE_GROUP_FILES, [](View& v) { v.OnReverseGroupFiles(); },
     [](View& v, CCmdUI& ui) { ui.Enable(v.CanReverseGroupFiles()); }},
    {ID_TRUNCATE_1024, RecordLength<1024>, RecordLengthRule<1024>},
    {ID_TRUNCATE_2048, RecordLength<2048>, RecordLengthRule<2048>},
    {ID_TRUNCATE_4096, RecordLength<4096>, RecordLengthRule<4096>},
    {ID_TRUNCATE_8192, RecordLength<8192>, RecordLengthRule<8192>},
    {ID_TRUNCATE_16384, RecordLength<16384>, RecordLengthRule<16384>},
    {ID_TRUNCATE_ARBITRARY, [](View& v) { v.OnTruncateArbitrary(); }, Loaded},
    {ID_RESAMPLE_EVERY_OTHER, [](View& v) { v.OnDecimate(2); }, Loaded},
    {ID_RESAMPLE_EVERY_4TH, [](View& v) { v.OnDecimate(4); }, Loaded},
    {ID_RESAMPLE_EVERY_8TH, [](View& v) { v.OnDecimate(8); }, Loaded},
    {ID_RESAMPLE_EVERY_5TH, [](View& v) { v.OnDecimate(5); }},
    {ID_CHANGE_SAMPLING_TIME, [](View& v) { v.OnChangeSamplingTime(); }, Loaded},
    {ID_CORRECT_SHOT_TIME, [](View& v) {
       // Only puts the mouse into shot-mark mode and repaints; no time is corrected by choosing
       // the command itself.
       g_nMouseMode = kMouseShotMark;
       v.Invalidate();
     }},
    {ID_EXIT_EDIT_MODE, [](View& v) {
       // The mouse mode and the trace-selection flag are separate states, so both have to be
       // reset: clearing just one would leave the view partly in an edit mode. The repaint then
       // shows the view without them.
       g_nMouseMode = kMouseNone;
       v.m_bTraceSelectionMode = 0;
       v.Invalidate();
     }},
    {ID_TRACE_THINNING_OUT, [](View& v) { v.OnTraceThinningOut(); },
     [](View&, CCmdUI& ui) { ui.Enable(picking_traces::Count() > 1); }},
    {ID_INSERT_TRACE, [](View& v) { v.OnInsertTrace(); }, Loaded},

    // Time shifts and automatic alignment.
    {ID_TIME_SHIFT_ALL, [](View& v) { v.OnTimeShiftAll(); }, Loaded},
    {ID_TIME_SHIFT_EACH, [](View& v) { v.OnTimeShiftEach(); }, Loaded},
    {ID_READ_TIME_SHIFT_FILE, [](View& v) { v.OnReadTimeShiftFile(); }, Loaded},
    {ID_AUTOMATIC_SHIFT_CORRELATION, AlignOnce<0>, Loaded},
    {ID_AUTOMATIC_SHIFT_CORRELATION_LOOP, [](View& v) {
       // The first argument 1 selects the looping form, where AlignOnce passes 0. The view is
       // repainted only when the call reports 1.
       if (v.AlignComponents(1) == 1) v.Invalidate();
     }, Loaded},
    {ID_AUTOMATIC_SHIFT_SEMBLANCE, AlignOnce<1>, Loaded},
    {ID_EDIT_PRE_TRIGGER, [](View& v) { v.OnEditPreTrigger(); }},
    {ID_TIME_SHIFT_BY_COMPONENT, [](View& v) { v.OnTimeShiftByComponent(); }},
    {ID_S_WAVE_CORRECTION_CORRELATION, [](View& v) {
       // The argument chooses the method as in AlignOnce: 0 for correlation, 1 for semblance. The
       // repaint follows whatever the outcome, since no result is looked at here.
       v.CorrectSWaveShift(0);
       v.Invalidate();
     }, Loaded},
    {ID_S_WAVE_CORRECTION_SEMBLANCE, [](View& v) {
       v.CorrectSWaveShift(1);
       v.Invalidate();
     }, Loaded},
};

}  // namespace view_picking_commands_detail

// Adds this file's table to the view's commands and then lets the pick commands register
// themselves, so a caller needs only this one call for both groups.
void CMarlock95View::RegisterPickingCommands() {
  platform::AddCommands<CMarlock95View>(m_commands, *this, view_picking_commands_detail::kCommands);
  RegisterPickCommands();
}
