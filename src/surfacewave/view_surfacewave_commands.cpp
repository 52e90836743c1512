// The view's passive surface-wave commands: registration, update rules and
// the bindings of the document's array to the file list and the display.
#include <algorithm>

#include "app/view.h"
#include "core/globals.h"
#include "core/trace_params.h"
#include "core/trace_store.h"
#include "display/display_commands_hooks.h"
#include "core/group/file_group.h"
#include "filelist/file_list_hooks.h"
#include "core/commands/marlock95_functions.h"
#include "surfacewave/array/document_array.h"
#include "surfacewave/passive_common.h"
#include "surfacewave/surface_wave_params.h"
#include "surfacewave/surfacewave_command_ids.h"

using platform::CCmdUI;

namespace view_surfacewave_commands_detail {

bool TracesLoaded() { return parameter.i_number_of_traces > 0 && g_TraceStore.pHeaders != nullptr; }
bool ListHoldsFiles() { return g_FileGroup.nFiles > 0; }

// Every trace in memory has a geographic position.
bool AllTracesHaveLatitude() {
  const int count = TracesInMemory();
  if (count <= 0 || !g_TraceStore.pHeadersXY) return false;
  for (int i = 0; i < count; ++i)
    if (!(g_TraceStore.pHeadersXY[i].f_latitude > kNoGeographicPosition)) return false;
  return true;
}

}  // namespace view_surfacewave_commands_detail

void CMarlock95View::RegisterSurfacewaveCommands() {
  using namespace view_surfacewave_commands_detail;
  RegisterTaupCommands();
  const int samples = std::max(g_TraceStore.nMaxSamples, 0);
  pSpacVelocities.assign(static_cast<std::size_t>(samples), 0.0f);
  pSpacFrequencies.assign(static_cast<std::size_t>(samples), 0.0f);
  BindDocumentMamArray(*this);
  g_DisplayCommandHooks.axisUnits = [](const std::string& length, const std::string& velocity, int longUnits) {
    g_SurfaceWaveParams.csLengthUnit = length;
    g_SurfaceWaveParams.csVelocityUnit = velocity;
    g_SurfaceWaveParams.i_km = longUnits;
  };
  g_FileListHooks.setUpArrayGeometry = [](CMarlock95View& view) { return view.SetUpMamGeometry() == 1; };

  auto loaded = [](CCmdUI& ui) { ui.Enable(TracesLoaded()); };
  auto waveforms = [](CCmdUI& ui) { ui.Enable(parameter.i_data_kind <= kDataWaveform); };
  auto listHoldsFiles = [](CCmdUI& ui) { ui.Enable(ListHoldsFiles()); };
  auto coherence = [](CCmdUI& ui) { ui.Enable(parameter.i_data_kind == kDataCoherence); };
  auto withLatitudes = [](CCmdUI& ui) { ui.Enable(AllTracesHaveLatitude()); };

  // SPAC and array geometry.
  m_commands.On(ID_SPAC_1D_FROM_FIRST_TRACE, [this] { OnSpac1DFromFirstTrace(); }, waveforms);
  m_commands.On(ID_SPAC_1D, [this] { OnSpac1D(); }, waveforms);
  m_commands.On(ID_SPAC_2D, [this] { OnSpac2D(); });
  m_commands.On(ID_SPAC_2D_FILE_LIST, [this] { On2DSpacOfFileList(); }, listHoldsFiles);
  m_commands.On(ID_SET_UP_MAM_GEOMETRY, [this] { OnSetUpMamGeometry(); }, loaded);
  m_commands.On(ID_SHOW_SPAC_FUNCTION, [this] { OnShowSpacFunction(); }, coherence);
  m_commands.On(ID_MAM_GEOMETRY_FROM_GPS, [this] { OnSetUpMamGeometryFromGps(); }, withLatitudes);
  m_commands.On(ID_MAM_GEOMETRY_FROM_GROUP_GPS, [this] { OnSetUpMamGeometryFromGroupGps(); }, withLatitudes);
  m_commands.On(ID_EXPORT_CDM_FILES, [this] { OnExportCdmFiles(); }, [](CCmdUI& ui) {
    ui.Enable(parameter.i_number_of_traces > 0 && parameter.i_number_of_traces < 100);
  });
  m_commands.On(ID_DIVIDE_SPAC_BY_COHERENCE, [this] { OnDivideSpacByCoherence(); });
  m_commands.On(ID_PHASE_VELOCITY_FROM_COHERENCE, [this] { OnPhaseVelocityFromCoherence(); }, [](CCmdUI& ui) {
    ui.Enable(parameter.i_data_kind == kDataCoherence &&
              (parameter.i_number_of_traces == 1 || (TracesLoaded() && parameter.CountSelected() == 1)));
  });
  m_commands.On(ID_PARTIAL_SPAC_LINEAR_ARRAY, [this] { RunPartialSpac(1); }, listHoldsFiles);

  // CCA.
  m_commands.On(ID_CCA, [this] { OnCalculateCca(0); },
                [](CCmdUI& ui) { ui.Enable(parameter.i_data_kind <= kDataWaveform && parameter.i_number_of_traces >= 2); });
  m_commands.On(ID_CCA_FILE_LIST, [this] { OnCalculateCca(1); }, [](CCmdUI& ui) {
    ui.Enable(parameter.i_data_kind <= kDataWaveform && parameter.i_number_of_traces >= 2 && ListHoldsFiles());
  });
  m_commands.On(ID_CCA_PHASE_VELOCITY, [this] { OnCcaPhaseVelocity(); },
                [](CCmdUI& ui) { ui.Enable(parameter.i_data_kind == kDataCcaRatio); });

  // F-K array spectra.
  m_commands.On(ID_FK_SPECTRUM_2D_FILE_LIST, [this] { OnFkSpectrum2D(1); },
                [](CCmdUI& ui) { ui.Enable(TracesLoaded() && ListHoldsFiles()); });
  m_commands.On(ID_FK_SPECTRUM_2D_RECORD, [this] { OnFkSpectrum2D(0); }, loaded);
  m_commands.On(ID_FK_SPECTRUM_1D, [this] { OnFkSpectrum1D(); }, loaded);

  RegisterActiveSurfaceWaveCommands();

  // H/V spectra.
  m_commands.On(ID_SHOW_HV_SPECTRUM, [this] {
    ShowHvSpectrum("", parameter.cs_data_title);
    Invalidate();
  }, [](CCmdUI& ui) { ui.Enable(parameter.i_data_domain == kDomainFrequency && parameter.i_number_of_traces > 2); });
  m_commands.On(ID_HV_MAXIMUM_FREQUENCY, [this] { OnHvMaximumFrequency(); });

  // Gathers and averaged spectra of the file list.
  m_commands.On(ID_COMMON_SPACING_GATHER, [this] { OnCommonSpacingGather(); },
                [](CCmdUI& ui) {
                  ui.Enable(g_FileGroup.bTableAllocated == 1 && g_FileGroup.nTableCells > 0);
                });
  // Enabled with traces in memory by the shared option rules.
  m_commands.On(ID_STACK_EQUAL_RECEIVER_TRACES, [this] {
    if (CMarlock95Functions(this).StackEqualReceiverTraces(1) == 1) Invalidate();
  });
  m_commands.On(ID_CALCULATE_SCC_GATHER, [this] {
    if (CMarlock95Functions(this).CalculateSccGatherOfRecord() == 1) Invalidate();
  }, [](CCmdUI& ui) { ui.Enable(parameter.i_number_of_traces > 1); });
  m_commands.On(ID_SCC_GATHERS_FILE_LIST, [this] {
    if (CMarlock95Functions(this).CalculateSccGathersOfFileList() == 1) Invalidate();
  }, listHoldsFiles);
  m_commands.On(ID_FOURIER_SPECTRUM_FILE_LIST, [this] { CalculateFourierSpectrum(); }, listHoldsFiles);
  m_commands.On(ID_REMOVE_DC_BEFORE_SPECTRUM, [] {
    g_FileGroup.ToggleRemoveDC();
  }, [](CCmdUI& ui) { ui.SetCheck(g_FileGroup.Group_bRemoveDC == 1 ? 1 : 0); });
  m_commands.On(ID_REMOVE_TREND_BEFORE_SPECTRUM, [] {
    g_FileGroup.ToggleRemoveTrend();
  }, [](CCmdUI& ui) { ui.SetCheck(g_FileGroup.Group_bRemoveTrend == 1 ? 1 : 0); });
}
