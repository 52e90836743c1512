// The view's geometry, trace-editing and time-shift commands: registration
// and update rules.
#include "app/command_ids.h"
#include "core/globals.h"
#include "app/view.h"
#include "app/view_state.h"
#include "core/trace_params.h"
#include "core/trace_store.h"
#include "picking/common/trace_set.h"
#include "picking/picking_command_ids.h"
#include "platform/command.h"

using platform::CCmdUI;

void CMarlock95View::RegisterPickingCommands() {
  auto loaded = [](CCmdUI& ui) { ui.Enable(picking_traces::Count() > 0); };
  auto repaint = [this](auto body) {
    return [this, body] {
      body();
      Invalidate();
    };
  };

  // Geometry. The commands enabled while traces are in memory by the shared
  // option rules (32865, 32893, 33243) take no rule of their own here.
  m_commands.On(ID_SHOW_EDIT_HEADERS, [this] {
    m_bTimeShiftMode = 0;
    OnShowEditHeaders();
  });
  m_commands.On(ID_EDIT_SOURCE_RECEIVER_LOCATIONS, [this] { OnEditSourceReceiverLocations(); });
  m_commands.On(ID_SETUP_GEOMETRY, [this] { OnSetupGeometry(); });
  m_commands.On(ID_RECEIVER_INTERVAL, [this] { EditReceiverInterval(); }, [](CCmdUI& ui) {
    ui.Enable(picking_traces::Count() > 1 || g_bAcquisitionMode == 1);
  });
  m_commands.On(ID_OPEN_GEOMETRY_KEY_FILE, [this] { OnOpenGeometryKeyFile(); }, loaded);
  m_commands.On(ID_SAVE_GEOMETRY_KEY_FILE, [this] { OnSaveGeometryKeyFile(); }, loaded);
  m_commands.On(ID_INPUT_SOURCE_LOCATION_ETC, [this] { OnInputSourceLocationEtc(1); }, loaded);
  m_commands.On(ID_REVERSE_SPREAD_24, [this] { OnReverseSpread24(); },
                [](CCmdUI& ui) { ui.Enable(picking_traces::Count() >= 24); });
  m_commands.On(ID_METER_TO_FEET, [this] { OnConvertPositionUnits(1); }, loaded);
  m_commands.On(ID_FEET_TO_METER, [this] { OnConvertPositionUnits(0); }, loaded);

  // Trace editing.
  m_commands.On(ID_SELECT_TRACE, [this] { OnSelectTrace(); }, [](CCmdUI& ui) { ui.SetCheck(g_nMouseMode == kMouseTraceSelection); });
  m_commands.On(ID_SELECT_ALL_TRACES, [this] { SelectAllTraces(); }, loaded);
  m_commands.On(ID_EDIT_ALL_COMPONENTS, [this] { m_iEditedComponent = -1; },
                [this](CCmdUI& ui) { ui.SetCheck(m_iEditedComponent == -1); });
  for (int c = 0; c < 6; ++c)
    m_commands.On(kEditComponentIds[c], [this, c] { m_iEditedComponent = c + 1; },
                  [this, c](CCmdUI& ui) { ui.SetCheck(m_iEditedComponent == c + 1); });
  m_commands.On(ID_REVERSE_POLARITY, [this] { OnReversePolarity(); }, loaded);
  m_commands.On(ID_KILL_TRACES, [this] { OnKillTraces(); }, loaded);
  m_commands.On(ID_DELETE_TRACES, [this] { OnDeleteTraces(); }, loaded);
  m_commands.On(ID_REVERSE_GROUP_FILES, [this] { OnReverseGroupFiles(); },
                [this](CCmdUI& ui) { ui.Enable(CanReverseGroupFiles()); });
  const int lengths[5][2] = {{ID_TRUNCATE_1024, 1024}, {ID_TRUNCATE_2048, 2048}, {ID_TRUNCATE_4096, 4096},
                             {ID_TRUNCATE_8192, 8192}, {ID_TRUNCATE_16384, 16384}};
  for (const auto& l : lengths)
    m_commands.On(l[0], [this, n = l[1]] { OnChangeRecordLength(n); }, [n = l[1]](CCmdUI& ui) {
      ui.Enable(picking_traces::Count() > 0 && n <= g_TraceStore.nMaxSamples);
    });
  m_commands.On(ID_TRUNCATE_ARBITRARY, [this] { OnTruncateArbitrary(); }, loaded);
  m_commands.On(ID_RESAMPLE_EVERY_OTHER, [this] { OnDecimate(2); }, loaded);
  m_commands.On(ID_RESAMPLE_EVERY_4TH, [this] { OnDecimate(4); }, loaded);
  m_commands.On(ID_RESAMPLE_EVERY_8TH, [this] { OnDecimate(8); }, loaded);
  m_commands.On(ID_RESAMPLE_EVERY_5TH, [this] { OnDecimate(5); });
  m_commands.On(ID_CHANGE_SAMPLING_TIME, [this] { OnChangeSamplingTime(); }, loaded);
  m_commands.On(ID_CORRECT_SHOT_TIME, repaint([] { g_nMouseMode = kMouseShotMark; }));
  m_commands.On(ID_EXIT_EDIT_MODE, repaint([this] {
    g_nMouseMode = kMouseNone;
    m_bTraceSelectionMode = 0;
  }));
  m_commands.On(ID_TRACE_THINNING_OUT, [this] { OnTraceThinningOut(); },
                [](CCmdUI& ui) { ui.Enable(picking_traces::Count() > 1); });
  m_commands.On(ID_INSERT_TRACE, [this] { OnInsertTrace(); }, loaded);

  // Time shifts and automatic alignment.
  m_commands.On(ID_TIME_SHIFT_ALL, [this] { OnTimeShiftAll(); }, loaded);
  m_commands.On(ID_TIME_SHIFT_EACH, [this] { OnTimeShiftEach(); }, loaded);
  m_commands.On(ID_READ_TIME_SHIFT_FILE, [this] { OnReadTimeShiftFile(); }, loaded);
  m_commands.On(ID_AUTOMATIC_SHIFT_CORRELATION, [this] {
    if (AlignComponents(0) == 1) {
      g_TraceStore.bDataModified = 1;
      Invalidate();
    }
  }, loaded);
  m_commands.On(ID_AUTOMATIC_SHIFT_CORRELATION_LOOP, [this] {
    if (AlignComponents(1) == 1) Invalidate();
  }, loaded);
  m_commands.On(ID_AUTOMATIC_SHIFT_SEMBLANCE, [this] {
    if (AlignComponents(0, 1) == 1) {
      g_TraceStore.bDataModified = 1;
      Invalidate();
    }
  }, loaded);
  m_commands.On(ID_EDIT_PRE_TRIGGER, [this] { OnEditPreTrigger(); });
  m_commands.On(ID_TIME_SHIFT_BY_COMPONENT, [this] { OnTimeShiftByComponent(); });
  m_commands.On(ID_S_WAVE_CORRECTION_CORRELATION, repaint([this] { CorrectSWaveShift(0); }), loaded);
  m_commands.On(ID_S_WAVE_CORRECTION_SEMBLANCE, repaint([this] { CorrectSWaveShift(1); }), loaded);

  RegisterPickCommands();
}
