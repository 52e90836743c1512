#include "surfacewave/surfacewave_menus.h"

#include "app/command_ids.h"
#include "surfacewave/surfacewave_command_ids.h"

using platform::MenuItem;

void AddSurfaceWaveMenuEntries(platform::MenuResource& menu, int language) {
  MenuItem* option = menu.FindPopupOf(ID_INPUT_SOURCE_LOCATION_ETC);
  if (!option) return;
  // Option > Surface wave analysis.
  MenuItem& sa = option->PopupNamed("Surface wave analysis");
  sa.AddCommand("Spatial Autocorrelation (1D SPAC)", ID_SPAC_1D);
  sa.AddCommand("Spatial Autocorrelation (2D SPAC:MAM)", ID_SPAC_2D);
  sa.AddCommand("Set up MAM geometry", ID_SET_UP_MAM_GEOMETRY);
  sa.AddCommand("Show SPAC function", ID_SHOW_SPAC_FUNCTION);
  sa.AddCommand("Calculate phase velocity from coherence", ID_PHASE_VELOCITY_FROM_COHERENCE);
  sa.AddCommand("From two traces(cross correlation)", ID_TWO_TRACE_PHASE_VELOCITY);
  sa.AddCommand("Group velocity analysis", ID_GROUP_VELOCITY_ANALYSIS);
  MenuItem& saOption = sa.PopupNamed("Option");
  saOption.AddCommand("Use min. and max. phase velocity", ID_USE_MIN_MAX_PHASE_VELOCITY);
  saOption.AddCommand("From two traces (Phase subtraction)", ID_TWO_TRACE_PHASE_SUBTRACTION);
  saOption.AddCommand("From all traces (phase difference average)", ID_PHASE_DIFFERENCE_AVERAGE);
  saOption.AddCommand("From all traces (cross correlation average)", ID_CROSS_CORRELATION_AVERAGE);
  saOption.AddCommand("Velocity-depth transformation", ID_VELOCITY_DEPTH_TRANSFORMATION);
  saOption.AddCommand("Successive cross correlation", ID_SUCCESSIVE_CROSS_CORRELATION);
  saOption.AddCommand("Spatial autocorrelation (1D SPAC based on 1 trace)", ID_SPAC_1D_FROM_FIRST_TRACE);
  saOption.AddCommand("Divide SPAC by coherence", ID_DIVIDE_SPAC_BY_COHERENCE);
  MenuItem& cca = saOption.PopupNamed("CCA");
  cca.AddCommand("Calculate CCA", ID_CCA);
  cca.AddCommand("Calculate CCA (file list)", ID_CCA_FILE_LIST);
  cca.AddCommand("Phase velocity-frequency transformation", ID_CCA_PHASE_VELOCITY);

  // Surface wave analysis (the top menu where the menu has one).
  MenuItem* top = menu.FindTop(language == 1 ? "表面波解析(&S)" : "Surface wave analysis (&S)");
  MenuItem& surface = top ? *top : sa;
  surface.AddCommand("Phase velocity-frequency transformation\tCtrl+D", ID_PHASE_VELOCITY_TRANSFORMATION);
  surface.AddCommand("Pick phase velocities (1D)", ID_PICK_PHASE_VELOCITIES);
  surface.AddCommand("Show phase velocity curve (1D) <launches Sulvat>", ID_SHOW_PHASE_VELOCITY_CURVE);
  surface.AddCommand("Calculate CMP Cross-Correlation (CMPCC) gathers", ID_CALCULATE_CMPCC_GATHERS);
  surface.AddCommand("Phase velocity-frequency transformation and picking (2D)", ID_TRANSFORM_AND_PICK_2D);
  surface.AddCommand("2D Spatial Autocorrelation (SPAC)", ID_SPAC_2D_FILE_LIST);
  surface.AddCommand("Calculate Fourier spectrum", ID_FOURIER_SPECTRUM_FILE_LIST);
  MenuItem& scc = surface.PopupNamed("Calculate Shot Cross-Correlation (SCC) gathers");
  scc.AddCommand("Calculate SCC gather", ID_CALCULATE_SCC_GATHER);
  scc.AddCommand("Stack SCC gathers", ID_STACK_EQUAL_RECEIVER_TRACES);
  surface.AddCommand("Show H/V spectrum <launches Sulvat>", ID_SHOW_HV_SPECTRUM);
  MenuItem& advanced = surface.PopupNamed("Advanced options");
  advanced.AddCommand("Setup maximum frequency for H/V", ID_HV_MAXIMUM_FREQUENCY);
  advanced.AddCommand("Use coherence in Sulvat", ID_USE_COHERENCE_IN_SULVAT);
  advanced.AddCommand("Setup phase velocity-frequency view", ID_SETUP_PHASE_VELOCITY_VIEW);
  advanced.AddCommand("Remove DC before calculating Fourier spectrum", ID_REMOVE_DC_BEFORE_SPECTRUM);
  advanced.AddCommand("Remove linear trend before calculating Fourier spectrum", ID_REMOVE_TREND_BEFORE_SPECTRUM);

  // File > Option.
  MenuItem* file = menu.FindPopupOf(ID_APP_EXIT);
  if (file) file->PopupNamed("Option", ID_APP_EXIT).AddCommand("Open phase velocity file (.rst)", ID_OPEN_PHASE_VELOCITY_FILE);

  // Group (File list) > Surface wave analysis.
  MenuItem* group = menu.FindTop(language == 1 ? "グループ(ファイルリスト)(&G)" : "Group (File list) (&G)");
  if (!group && file) group = &file->PopupNamed("Group (File list)", ID_START_NEW_PROCESSING);
  if (!group) return;
  MenuItem& groupSa = group->PopupNamed("Surface wave analysis");
  groupSa.AddCommand("Set up MAM geometry from GPS (for group)", ID_MAM_GEOMETRY_FROM_GROUP_GPS);
  groupSa.AddCommand("Partial SPAC for linear array", ID_PARTIAL_SPAC_LINEAR_ARRAY);
  MenuItem& groupOption = groupSa.PopupNamed("Option");
  groupOption.AddCommand("FK spectrum (2D)", ID_FK_SPECTRUM_2D_FILE_LIST);
  groupOption.AddCommand("Calculate Shot Cross-Correlation (SCC) gathers (all files)", ID_SCC_GATHERS_FILE_LIST);
  groupOption.AddCommand("Common spacing gather", ID_COMMON_SPACING_GATHER);
  groupOption.AddCommand("Phase velocity (common source)", ID_PHASE_VELOCITY_COMMON_SOURCE);
  groupOption.AddCommand("Phase velocity (one CMP)", ID_PHASE_VELOCITY_ONE_CMP);
  groupOption.AddCommand("Phase velocity (CMP)", ID_PHASE_VELOCITY_CMP);
  groupOption.AddCommand("Extrapolate CMPCC gathers", ID_EXTRAPOLATE_CMPCC_GATHERS);
}

void AddSurfaceWaveAccelerators(std::vector<platform::Accelerator>& accelerators) {
  accelerators.push_back({'D', platform::MOD_CTRL, ID_PHASE_VELOCITY_TRANSFORMATION});
}
