// Per-trace parameters of a trace set and the three global instances.
#include "core/trace_params.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

#include "core/settings_section.h"
#include "core/arrays.h"
#include "core/header.h"
#include "platform/paths.h"
#include "platform/files/safe_file.h"

// TraceLevelParams hands these three out as the current level and undo levels 1 and 2, so the
// store's columns read and swap the arrays inside them directly.
CTraceParams parameter;
CTraceParams parameterUndo1;
CTraceParams parameterUndo2;

// Gives every display set usable scales before any settings are read. The values stand in the
// order hscale, vscale, plotscale, plot mode.
CTraceParams::CTraceParams() {
  for (CDisplaySet& set : display_set) set = CDisplaySet{1.0f, 0.01f, 20.0f, 0};
}

CTraceParams::~CTraceParams() { FreeArrays(); }

void CTraceParams::LoadSettings() {
  CSettingsSection settings;
  hscale = 1.0f;
  vscale = 0.01f;
  plotscale = 20.0f;
  display_set[0] = CDisplaySet{1.0f, 0.01f, 20.0f, 0};
  int plotMode = 0;
  settings.GetInt(kPlotModeSetting, plotMode);
  // The mode goes into set 0 only. The live i_plot_mode takes it when AllocateArrays or
  // SelectDisplaySet copies a set out.
  display_set[0].i_plot_mode = plotMode;

  i_number_of_traces = 0;
  // The arrays stay with the object; AllocateArrays replaces them.
  display_set[1].hscale = 20.0f;
  display_set[1].plotscale = 20.0f;
  display_set[1].i_plot_mode = 1;
  display_set[2] = CDisplaySet{5.0f, 0.01f, 25.0f, 1};
  // Copied after the plot mode was read, so set 3 starts with that mode too.
  display_set[3] = display_set[0];

  f_max_hpv_frequency = 20.0f;
  settings.GetFloat(kMaxHpvFrequencySetting, f_max_hpv_frequency);
  i_data_domain = kDomainTime;
}

// Nulls the pointers after deleting, so a repeated call is harmless and the null checks in the
// other methods hold. The trace count goes to 0 as well, which makes TraceLevelCount report an
// empty level.
void CTraceParams::FreeArrays() {
  delete[] pf_max_amplitude;
  delete[] pf_max_amplitude_im;
  delete[] pf_trace_scale;
  delete[] pf_pick;
  delete[] pi_pick_flag;
  delete[] pi_selected;
  pf_max_amplitude = pf_max_amplitude_im = pf_trace_scale = pf_pick = nullptr;
  pi_pick_flag = pi_selected = nullptr;
  i_arrays_allocated = 0;
  i_capacity = 0;
  i_number_of_traces = 0;
}

// A capacity below 1 is refused before anything changes. Otherwise the old values are lost and the
// trace count is 0 afterwards, so the caller sets the count after this call.
bool CTraceParams::AllocateArrays(int capacity) {
  if (capacity < 1) return false;
  hscale = display_set[0].hscale;
  vscale = display_set[0].vscale;
  plotscale = display_set[0].plotscale;
  i_plot_mode = display_set[0].i_plot_mode;

  FreeArrays();
  pf_max_amplitude = NewArrayOrExit<float>(capacity, "per-trace amplitudes");
  pf_max_amplitude_im = NewArrayOrExit<float>(capacity, "per-trace amplitudes");
  pf_trace_scale = NewArrayOrExit<float>(capacity, "per-trace display factors");
  pf_pick = NewArrayOrExit<float>(capacity, "per-trace picks");
  pi_pick_flag = NewArrayOrExit<std::int32_t>(capacity, "per-trace pick flags");
  pi_selected = NewArrayOrExit<std::int32_t>(capacity, "per-trace selection flags");
  i_capacity = capacity;
  i_arrays_allocated = 1;

  f_time_offset = 0.0f;
  f_correlation_lag_time = 0.0f;
  CSettingsSection().GetFloat(kCorrelationLagTimeSetting, f_correlation_lag_time);
  i_data_kind = kDataWaveform;
  i_display_variant = 0;

  // Fills the whole capacity, not just the traces in use, with the same neutral values the store's
  // columns use for cleared traces: scale 1, kNoPick, flags 0.
  std::fill_n(pf_max_amplitude, capacity, 0.0f);
  std::fill_n(pf_max_amplitude_im, capacity, 0.0f);
  std::fill_n(pf_trace_scale, capacity, 1.0f);
  std::fill_n(pf_pick, capacity, kNoPick);
  std::fill_n(pi_pick_flag, capacity, 0);
  std::fill_n(pi_selected, capacity, 0);
  return true;
}

// Copies the description only. The per-trace arrays, their capacity and the display sets remain
// the target's own.
void CTraceParams::CopyDescriptionTo(CTraceParams& target) const {
  if (&target == this) return;
  // Copied without regard to the target's capacity, which is why the methods that loop over traces
  // clamp the count to i_capacity.
  target.i_number_of_traces = i_number_of_traces;
  target.i_traces_shown = i_traces_shown;
  target.i_max_samples = i_max_samples;
  target.i_samples_shown = i_samples_shown;
  target.f_sampling_ms = f_sampling_ms;
  target.f_time_end = f_time_end;
  target.f_time_start = f_time_start;
  target.f_first_receiver = f_first_receiver;
  target.f_last_receiver = f_last_receiver;
  target.hscale = hscale;
  target.vscale = vscale;
  target.plotscale = plotscale;
  target.i_normalize = i_normalize;
  target.i_vertical_axis = i_vertical_axis;
  target.i_horizontal_axis = i_horizontal_axis;
  target.f_max_amplitude = f_max_amplitude;
  target.i_plot_direction = i_plot_direction;
  target.b_fixed_range = b_fixed_range;
  target.i_data_kind = i_data_kind;
  target.i_data_domain = i_data_domain;
  target.i_display_variant = i_display_variant;
  target.f_time_offset = f_time_offset;
  target.cs_amplitude_unit = cs_amplitude_unit;
  target.f_max_hpv_frequency = f_max_hpv_frequency;
  target.cs_record_path = cs_record_path;
  target.cs_data_folder = cs_data_folder;
  target.i_record_type = i_record_type;
  target.kept_file = kept_file;
  target.record_facts = record_facts;
  target.i_positions_exchanged = i_positions_exchanged;
  target.i_record_serial = i_record_serial;
  target.i_job = i_job;
  target.cs_data_title = cs_data_title;
  target.cs_data_title2 = cs_data_title2;
  target.i_receiver_location_known = i_receiver_location_known;
  target.d_receiver_latitude = d_receiver_latitude;
  target.d_receiver_longitude = d_receiver_longitude;
  target.t_record_start = t_record_start;
  target.i_axis_label_mode = i_axis_label_mode;
  target.i_long_units = i_long_units;
  target.i_strong_motion = i_strong_motion;
}

void CTraceParams::SelectDisplaySet(int type) {
  if (type < 0 || type >= kDisplaySets) return;
  hscale = display_set[type].hscale;
  vscale = display_set[type].vscale;
  plotscale = display_set[type].plotscale;
  i_plot_mode = display_set[type].i_plot_mode;
}

// An unknown type falls back to set 0, unlike SelectDisplaySet, which ignores it: -1 overwrites
// set 0 here but changes nothing there.
void CTraceParams::StoreDisplaySet(int type) {
  if (type < 1 || type >= kDisplaySets) type = 0;
  display_set[type] = CDisplaySet{hscale, vscale, plotscale, i_plot_mode};
}

// The order of the tests matters: coherence and spectra get set 1 in any domain. Up to
// kDomainTime, a waveform in the slowness variant gets set 3 and the rest set 0; beyond it,
// waveforms get set 1 and other kinds set 2.
int CTraceParams::DisplaySetForData() const {
  if (i_data_kind == kDataCoherence || i_data_kind == kDataSpectrum) return 1;
  if (i_data_domain <= kDomainTime) return i_data_kind == kDataWaveform && i_display_variant == kSlownessDisplayVariant ? 3 : 0;
  if (i_data_kind == kDataWaveform) return 1;
  return 2;
}

// Expects the first and last receiver to hold the slowness range already. The starting set is
// chosen before the variant changes, since afterwards a time-domain waveform would select set 3.
void CTraceParams::BeginSlownessDisplay(float distanceSpan) {
  CDisplaySet set = display_set[DisplaySetForData()];
  const float slownessSpan = f_last_receiver - f_first_receiver;
  // Keeps plotscale times span constant: 20 with a distance span of 100 and a slowness span of 0.5
  // becomes 4000, and both products are 2000. A span that is zero, negative or not finite leaves
  // the scale alone.
  if (std::isfinite(distanceSpan) && distanceSpan > 0.0f && std::isfinite(slownessSpan) && slownessSpan > 0.0f)
    set.plotscale *= distanceSpan / slownessSpan;
  i_display_variant = kSlownessDisplayVariant;
  display_set[3] = set;
  SelectDisplaySet(3);
}

void CTraceParams::ClearPicks() {
  if (pf_pick) std::fill_n(pf_pick, i_capacity, kNoPick);
}

// Resets only the traces in use; ClearPicks covers the whole capacity.
void CTraceParams::ClearSelection() {
  if (!pi_selected) return;
  std::fill_n(pi_selected, std::clamp(i_number_of_traces, 0, i_capacity), 0);
}

int CTraceParams::AnySelected() const { return CountSelected() > 0 ? 1 : 0; }

int CTraceParams::CountSelected() const {
  if (!pi_selected) return 0;
  const int n = std::clamp(i_number_of_traces, 0, i_capacity);
  // Only a flag of exactly 1 counts as selected.
  return static_cast<int>(std::count(pi_selected, pi_selected + n, 1));
}

// Returns the number of traces that got a pick, not of table entries used: two traces at one
// position both count. Traces without a match keep their earlier pick.
int CTraceParams::SetPicksFromTable(const CHeader* headers, int count, int n, const float* positions,
                                    const float* times) {
  platform::SafeStream logStream(platform::LogPath("SearchFirstBreak.txt"));  // among the program's logs
  std::FILE* log = logStream.get();
  int matched = 0;
  const int traces = pf_pick ? std::clamp(count, 0, i_capacity) : 0;
  for (int i = 0; i < traces; ++i) {
    const float position = CmToMetres(headers[i].f_receiver);
    for (int j = 0; j < n; ++j) {
      if (std::fabs(position - positions[j]) < 1e-6f) {
        pf_pick[i] = times[j];
        ++matched;
        if (log)
          std::fprintf(log, "Found! i=%d j= %d %f %f \n", i, j, static_cast<double>(position),
                       static_cast<double>(times[j]));
        // The first matching entry wins, so later duplicates in the table are ignored.
        break;
      }
    }
  }
  // The result is not checked: a log that fails does not affect the picks or the count returned.
  logStream.Commit();
  return matched;
}

// Traces without a pick are listed too, with the value kNoPick. With no pick array the list is
// empty, but the file is still committed.
bool CTraceParams::WritePickList(const std::string& fileName, const CHeader* headers) const {
  platform::SafeStream stream(fileName);
  std::FILE* fp = stream.get();
  if (!fp) return false;
  const int n = pf_pick ? std::clamp(i_number_of_traces, 0, i_capacity) : 0;
  for (int i = 0; i < n; ++i)
    std::fprintf(fp, "%d %d %f \n", i, headers[i].i_receiver, static_cast<double>(pf_pick[i]));
  return stream.Commit();
}
