// The view's passive surface-wave commands: registration, update rules and
// the bindings of the document's array to the file list and the display.
#include <algorithm>

#include "app/view.h"
#include "core/globals.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "display/display_commands_hooks.h"
#include "core/group/file_group.h"
#include "core/commands/marlock95_functions.h"
#include "surfacewave/array/document_array.h"
#include "surfacewave/passive_common.h"
#include "surfacewave/surface_wave_params.h"
#include "surfacewave/surfacewave_command_ids.h"
#include "platform/command_rows.h"

using platform::CCmdUI;

namespace view_surfacewave_commands_detail {

// The header pointer is tested besides the count because the count lives in parameter and the
// headers in the trace store, two separate objects.
bool TracesLoaded() { return parameter.i_number_of_traces > 0 && g_TraceStore.pHeaders != nullptr; }
bool ListHoldsFiles() { return g_FileGroup.nFiles > 0; }

// Every trace in memory has a geographic position.
bool AllTracesHaveLatitude() {
  // No traces counts as false, otherwise the loop would pass without looking at anything and
  // enable the GPS geometry commands on an empty memory.
  const int count = TracesInMemory();
  if (count <= 0 || !g_TraceStore.pHeadersXY) return false;
  // Stops at the first trace without a position. The negated comparison also rejects a NaN
  // latitude, which a plain "less or equal" test would let through. Only the latitude is examined,
  // not the longitude.
  for (int i = 0; i < count; ++i)
    if (!(g_TraceStore.pHeadersXY[i].f_latitude > kNoGeographicPosition)) return false;
  return true;
}

using View = CMarlock95View;

// The update rules below take the view only to match the signature of a command row; they read the
// program-wide state, so they give the same answer for whichever view asks.
void Loaded(View&, CCmdUI& ui) { ui.Enable(TracesLoaded()); }
// Relies on the order of the data kinds: every kind up to and including kDataWaveform passes.
// Traces in memory are not asked for here, unlike in the CCA rules, which add a count.
void Waveforms(View&, CCmdUI& ui) { ui.Enable(parameter.i_data_kind <= kDataWaveform); }
void ListHoldsFilesRule(View&, CCmdUI& ui) { ui.Enable(ListHoldsFiles()); }
void Coherence(View&, CCmdUI& ui) { ui.Enable(parameter.i_data_kind == kDataCoherence); }
// Goes through the headers on each update of the command, at a cost that grows with the number of
// traces when all have positions.
void WithLatitudes(View&, CCmdUI& ui) { ui.Enable(AllTracesHaveLatitude()); }

// SPAC, array geometry, CCA and F-K array spectra.
const platform::CommandRow<View> kArrayCommands[] = {
    // SPAC and array geometry.
    {ID_SPAC_1D_FROM_FIRST_TRACE, [](View& v) { v.OnSpac1DFromFirstTrace(); }, Waveforms},
    {ID_SPAC_1D, [](View& v) { v.OnSpac1D(); }, Waveforms},
    {ID_SPAC_2D, [](View& v) { v.OnSpac2D(); }},
    {ID_SPAC_2D_FILE_LIST, [](View& v) { v.On2DSpacOfFileList(); }, ListHoldsFilesRule},
    {ID_SET_UP_MAM_GEOMETRY, [](View& v) { v.OnSetUpMamGeometry(); }, Loaded},
    {ID_SHOW_SPAC_FUNCTION, [](View& v) { v.OnShowSpacFunction(); }, Coherence},
    {ID_MAM_GEOMETRY_FROM_GPS, [](View& v) { v.OnSetUpMamGeometryFromGps(); }, WithLatitudes},
    {ID_MAM_GEOMETRY_FROM_GROUP_GPS, [](View& v) { v.OnSetUpMamGeometryFromGroupGps(); }, WithLatitudes},
    {ID_EXPORT_CDM_FILES, [](View& v) { v.OnExportCdmFiles(); }, [](View&, CCmdUI& ui) {
       // Accepts 1 to 99 traces; 100 already disables the export.
       ui.Enable(parameter.i_number_of_traces > 0 && parameter.i_number_of_traces < 100);
     }},
    {ID_DIVIDE_SPAC_BY_COHERENCE, [](View& v) { v.OnDivideSpacByCoherence(); }},
    {ID_PHASE_VELOCITY_FROM_COHERENCE, [](View& v) { v.OnPhaseVelocityFromCoherence(); }, [](View&, CCmdUI& ui) {
       // The command works on one coherence trace, so the choice must be unambiguous: a lone trace
       // needs no selection, while among 24 traces exactly one must be selected, and none or two
       // disable it. TracesLoaded comes before CountSelected so that the selection is counted only
       // when there are headers.
       ui.Enable(parameter.i_data_kind == kDataCoherence &&
                 (parameter.i_number_of_traces == 1 || (TracesLoaded() && parameter.CountSelected() == 1)));
     }},
    {ID_PARTIAL_SPAC_LINEAR_ARRAY, [](View& v) { v.RunPartialSpac(1); }, ListHoldsFilesRule},

    // CCA.
    {ID_CCA, [](View& v) { v.OnCalculateCca(0); }, [](View&, CCmdUI& ui) {
       // A single trace is not enough, as the method compares the records of different receivers.
       ui.Enable(parameter.i_data_kind <= kDataWaveform && parameter.i_number_of_traces >= 2);
     }},
    {ID_CCA_FILE_LIST, [](View& v) { v.OnCalculateCca(1); }, [](View&, CCmdUI& ui) {
       // The file-list run keeps the conditions on the record in memory and adds that the list
       // holds files, so a filled list alone does not enable it.
       ui.Enable(parameter.i_data_kind <= kDataWaveform && parameter.i_number_of_traces >= 2 && ListHoldsFiles());
     }},
    {ID_CCA_PHASE_VELOCITY, [](View& v) { v.OnCcaPhaseVelocity(); },
     [](View&, CCmdUI& ui) { ui.Enable(parameter.i_data_kind == kDataCcaRatio); }},

    // F-K array spectra.
    {ID_FK_SPECTRUM_2D_FILE_LIST, [](View& v) { v.OnFkSpectrum2D(1); },
     [](View&, CCmdUI& ui) { ui.Enable(TracesLoaded() && ListHoldsFiles()); }},
    {ID_FK_SPECTRUM_2D_RECORD, [](View& v) { v.OnFkSpectrum2D(0); }, Loaded},
    {ID_FK_SPECTRUM_1D, [](View& v) { v.OnFkSpectrum1D(); }, Loaded},
};

// H/V spectra, gathers and averaged spectra of the file list.
const platform::CommandRow<View> kSpectrumCommands[] = {
    // H/V spectra.
    {ID_SHOW_HV_SPECTRUM, [](View& v) {
       v.ShowHvSpectrum("", parameter.cs_data_title);
       v.Invalidate();
     }, [](View&, CCmdUI& ui) {
       // At least three traces are needed, and they must already be spectra.
       ui.Enable(parameter.i_data_domain == kDomainFrequency && parameter.i_number_of_traces > 2);
     }},
    {ID_HV_MAXIMUM_FREQUENCY, [](View& v) { v.OnHvMaximumFrequency(); }},

    // Gathers and averaged spectra of the file list.
    {ID_COMMON_SPACING_GATHER, [](View& v) { v.OnCommonSpacingGather(); }, [](View&, CCmdUI& ui) {
       // The allocation flag and the cell count are both tested, since a table may be allocated
       // and still have no cells.
       ui.Enable(g_FileGroup.bTableAllocated == 1 && g_FileGroup.nTableCells > 0);
     }},
    // Enabled with traces in memory by the shared option rules.
    {ID_STACK_EQUAL_RECEIVER_TRACES, [](View& v) {
       // The view is redrawn only when the function returns 1; any other result leaves the display
       // as it is. The two SCC commands below follow the same rule.
       if (CMarlock95Functions(&v).StackEqualReceiverTraces(1) == 1) v.Invalidate();
     }},
    {ID_CALCULATE_SCC_GATHER, [](View& v) {
       if (CMarlock95Functions(&v).CalculateSccGatherOfRecord() == 1) v.Invalidate();
     }, [](View&, CCmdUI& ui) { ui.Enable(parameter.i_number_of_traces > 1); }},
    {ID_SCC_GATHERS_FILE_LIST, [](View& v) {
       if (CMarlock95Functions(&v).CalculateSccGathersOfFileList() == 1) v.Invalidate();
     }, ListHoldsFilesRule},
    {ID_FOURIER_SPECTRUM_FILE_LIST, [](View& v) { v.CalculateFourierSpectrum(); }, ListHoldsFilesRule},
    {ID_REMOVE_DC_BEFORE_SPECTRUM, [](View&) { g_FileGroup.ToggleRemoveDC(); },
     [](View&, CCmdUI& ui) { ui.SetCheck(g_FileGroup.Group_bRemoveDC == 1 ? 1 : 0); }},
    {ID_REMOVE_TREND_BEFORE_SPECTRUM, [](View&) { g_FileGroup.ToggleRemoveTrend(); },
     [](View&, CCmdUI& ui) { ui.SetCheck(g_FileGroup.Group_bRemoveTrend == 1 ? 1 : 0); }},
};

}  // namespace view_surfacewave_commands_detail

// Prepares what the surface-wave commands share before adding them: the SPAC buffers, the binding
// of the document's array and the hook for axis units. The commands then come from four places:
// the tau-p ones, the two tables above and the active-source ones, registered between those
// tables.
void CMarlock95View::RegisterSurfacewaveCommands() {
  using namespace view_surfacewave_commands_detail;
  RegisterTaupCommands();
  // A negative capacity is raised to 0 before the cast below; converted to an unsigned size, -1
  // would ask for an enormous buffer.
  const int samples = std::max(g_TraceStore.nMaxSamples, 0);
  // Both SPAC buffers get one zeroed value per sample a trace can hold, so the same sample index
  // is valid in either. They are sized here once from the capacity at registration; a later change
  // of nMaxSamples does not resize them.
  pSpacVelocities.assign(static_cast<std::size_t>(samples), 0.0f);
  pSpacFrequencies.assign(static_cast<std::size_t>(samples), 0.0f);
  BindDocumentMamArray(*this);
  // The hook lets the display code pass on its unit choice without knowing the surface-wave
  // settings. It captures nothing and writes only to the program-wide g_SurfaceWaveParams, so it
  // does not depend on the lifetime of this view.
  g_DisplayCommandHooks.axisUnits = [](const std::string& length, const std::string& velocity, int longUnits) {
    g_SurfaceWaveParams.csLengthUnit = length;
    g_SurfaceWaveParams.csVelocityUnit = velocity;
    g_SurfaceWaveParams.i_km = longUnits;
  };

  // The rows hold no view of their own; this view is supplied here, so the constant tables can
  // serve every view that registers.
  platform::AddCommands<CMarlock95View>(m_commands, *this, kArrayCommands);
  RegisterActiveSurfaceWaveCommands();
  platform::AddCommands<CMarlock95View>(m_commands, *this, kSpectrumCommands);
}
