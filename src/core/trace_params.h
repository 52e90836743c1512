#pragma once
// Everything that goes with a set of traces besides samples and headers: the
// number of traces, the display extents and scales, the data kind and domain,
// and the per-trace arrays (amplitudes, display factors, picks, pick flags,
// selection flags). `parameter` describes the traces in memory;
// `parameterUndo1` and `parameterUndo2` the two undo levels of the store.
// The per-trace arrays are columns of the trace store (core/store/trace_columns.h):
// they move with their traces and travel with the undo levels.
#include <cstdint>
#include <string>
#include <memory>

class CHeader;
struct CKeptFile;
struct CRecordFacts;

// A pick time below zero means "no pick".
inline constexpr float kNoPick = -0.001f;

// The display variant of time-domain data whose traces stand at slownesses
// p (s/km, the receiver positions read as p) rather than at distances: the
// tau-p transform's result.
inline constexpr std::int32_t kSlownessDisplayVariant = 4;

// Values of i_plot_direction (View > Advanced options > Horizontal / Vertical
// direction): time runs to the right with the traces stacked downwards, or
// time runs downwards with the traces side by side.
inline constexpr std::int32_t kPlotDirectionHorizontal = 0;
inline constexpr std::int32_t kPlotDirectionVertical = 1;

// What the traces in memory are, the codes i_data_kind holds; it chooses
// the display-parameter set and the title.
enum DataKind : int {
  kDataWaveform = 0,       // waveforms
  kDataPhaseVelocity = 1,  // phase velocities (a dispersion image)
  kDataCoherence = 2,      // coherences
  kDataSpectrum = 3,       // spectra
  kDataCcaRatio = 4,       // CCA ratios
};

// The domain of the traces in memory, the codes i_data_domain holds; it
// chooses the axis titles, the sample source and the shading.
enum DataDomain : int {
  kDomainModelCells = -2,  // velocity-model cells: levels kept, no legend
  kDomainTime = 0,         // time
  kDomainFrequency = 1,    // frequency
  kDomainFk = 2,           // F-K domain, or the real part of a Fourier display (coherences too)
  kDomainImaginary = 3,    // the imaginary part of a Fourier display
  kDomainTestModel = 4,    // a test model (the velocity model is marked " Test ")
};

// One display-parameter set: the scales and shading mode kept for a kind of
// data (0 time-domain waveforms, 1 spectra/coherence/frequency data,
// 2 phase-velocity images, 3 tau-p data, whose slowness axis is scaled
// apart from the distances of the waveforms it was made from).
inline constexpr int kDisplaySets = 4;
struct CDisplaySet {
  float hscale = 1.0f;
  float vscale = 0.01f;
  float plotscale = 20.0f;
  std::int32_t i_plot_mode = 0;
};

// The names of the trace parameters' settings (section "General"), read by
// LoadSettings / AllocateArrays and written by the commands that change
// them: the plot mode, the end of the H/V frequency axis and the
// correlation lag time.
inline constexpr const char* kPlotModeSetting = "iPlotMode";
inline constexpr const char* kMaxHpvFrequencySetting = "fMaxHPVFrequency";
inline constexpr const char* kCorrelationLagTimeSetting = "CorrelationLagTime";

class CTraceParams {
 public:
  CTraceParams();
  ~CTraceParams();
  CTraceParams(const CTraceParams&) = delete;
  CTraceParams& operator=(const CTraceParams&) = delete;

  // Display defaults and the settings iPlotMode and fMaxHPVFrequency.
  void LoadSettings();
  // (Re-)allocates the six per-trace arrays with `capacity` slots each (any
  // previous arrays are released), takes the scales of display set 0, reads
  // CorrelationLagTime, and sets every pick to kNoPick and every selection
  // flag to 0. A capacity below 1 is refused (returns false, nothing changes).
  bool AllocateArrays(int capacity);
  // Releases the per-trace arrays (i_capacity becomes 0).
  void FreeArrays();
  // Copies the description of the set (count, extents, scales, axes,
  // maximum, kind, domain, variant, time offset, unit, H/V frequency; see
  // the .cpp), no per-trace value.
  void CopyDescriptionTo(CTraceParams& target) const;

  void SelectDisplaySet(int type);
  void StoreDisplaySet(int type);
  // Index of the display set that belongs to the data kind and domain.
  int DisplaySetForData() const;
  // Marks the traces as tau-p data (their receiver positions read as
  // slownesses) and gives them display set 3, taken from the set of the
  // data they were made from with the distance scale changed so that the
  // slowness range is drawn as long as the distance span was: the scales of
  // the waveforms stay as they were for an Undo.
  void BeginSlownessDisplay(float distanceSpan);

  void ClearPicks();
  void ClearSelection();
  int AnySelected() const;
  int CountSelected() const;

  // Sets pf_pick of every trace whose receiver position (f_receiver / 100,
  // metres) matches a table position within 1e-6; logs the matches to
  // the log "SearchFirstBreak.txt" among the program's logs. Returns the match count.
  int SetPicksFromTable(const CHeader* headers, int count, int n, const float* positions, const float* times);
  // One line "%d %d %f \n" per trace: index, i_receiver, pf_pick.
  // False when the list could not be written whole.
  bool WritePickList(const std::string& fileName, const CHeader* headers) const;

  std::int32_t i_arrays_allocated = 0;
  std::int32_t i_capacity = 0;
  std::int32_t i_number_of_traces = 0;
  std::int32_t i_traces_shown = 0;
  std::int32_t i_max_samples = 0;
  std::int32_t i_samples_shown = 0;
  float f_sampling_ms = 0.0f;
  float f_time_end = 0.0f;
  float f_time_start = 0.0f;
  float f_first_receiver = 0.0f;
  float f_last_receiver = 0.0f;
  float hscale = 1.0f;
  float vscale = 0.01f;
  float plotscale = 20.0f;
  std::int32_t b_fixed_range = 0;
  std::int32_t i_plot_mode = 0;
  std::int32_t i_normalize = 0;
  std::int32_t i_vertical_axis = 0;
  std::int32_t i_horizontal_axis = 0;
  std::int32_t i_plot_direction = kPlotDirectionHorizontal;
  float f_max_amplitude = 0.0f;
  float* pf_max_amplitude = nullptr;
  float f_max_amplitude_im = 0.0f;
  float* pf_max_amplitude_im = nullptr;
  float* pf_trace_scale = nullptr;
  float* pf_pick = nullptr;
  std::int32_t* pi_pick_flag = nullptr;
  std::int32_t* pi_selected = nullptr;
  std::int32_t i_data_kind = kDataWaveform;    // one of DataKind
  std::int32_t i_data_domain = kDomainTime;  // one of DataDomain
  // What the axes of transformed data show, which the axis titles name
  // (set with the data kind by every command that makes such data): 0 the
  // distance (or depth) of the traces against time or frequency; 1 wave
  // number against frequency (F-K); 2 frequency (or depth, for a depth
  // image) against phase velocity; 3 distance against phase velocity;
  // kSlownessDisplayVariant the slowness p of tau-p data against time.
  std::int32_t i_display_variant = 0;
  float f_time_offset = 0.0f;
  float f_correlation_lag_time = 0.0f;
  float f_max_hpv_frequency = 0.0f;
  std::string cs_amplitude_unit;
  // The file the traces were read from as one record (the record shown),
  // and the document file-type code of its reader: what "Overwrite current
  // file" rewrites. Set where a record is read into memory (a file opened as
  // new data, a file of the list shown); empty when the traces are not one
  // file's record as read (appended, gathered, read from the list by a
  // command that works on every file). It moves with the traces through the
  // undo levels.
  std::string cs_record_path;
  std::int32_t i_record_type = 0;
  // The folder of the file the record shown is, or was made from (a file's
  // own folder, also for a file of a list kept elsewhere; the list's for a
  // gather of its trace table; a record made by a command keeps the one of
  // the record it came from): where results and logs that belong with the
  // data go (core/result_folder.h). Empty: no file's.
  std::string cs_data_folder;
  // What the record shown keeps of its file (core/kept_file.h): its state
  // when read and its own strings, which a rewrite gives back; null when
  // the reader keeps nothing.
  std::shared_ptr<const CKeptFile> kept_file;
  // What the file of the record shown said of its record that its writers
  // give back (core/record_facts.h): its acquisition time, a shuttle
  // file's header. Null for a record no file gave them to (a record made by
  // a command keeps none of the record it came from).
  std::shared_ptr<const CRecordFacts> record_facts;
  // 1 when the traces stand at their shots' positions: a common-receiver
  // gather, whose headers hold each trace's source position as its receiver
  // position and the receiver's as its source position
  // (core/store/trace_shots.h). Set by the record install; it moves with the
  // traces through the undo levels.
  std::int32_t i_positions_exchanged = 0;
  // Which record these traces are: a number the record install gives every
  // record it puts in memory (0: none yet). It moves with the traces
  // through the undo levels, so an undo level that holds a snapshot of the
  // record shown can be told from one that holds an earlier record.
  std::int32_t i_record_serial = 0;
  // The job the record belongs to (CTraceStore::nJob when it was installed;
  // 0: none known). Undo and Redo never bring back a record of another job.
  std::int32_t i_job = 0;
  // The record's title (the file's name, or what the command that made it
  // calls it) and a second title line: the caption under the plot, the
  // title pane and the printed page's name. Undo and Redo give it back with
  // the traces.
  std::string cs_data_title;
  std::string cs_data_title2;
  // What the file read said of itself: its receiver's geographic position
  // (known: 1) and the start time of a recorder's record (seconds since
  // 1970, local time; 0 when none).
  std::int32_t i_receiver_location_known = 0;
  double d_receiver_latitude = 0.0;
  double d_receiver_longitude = 0.0;
  std::int64_t t_record_start = 0;
  // The trace labels the record asks for (the view's iAxisLabelMode
  // values), -1: the user's choice. A recorder's record and the H/V spectra
  // ask their own; the next record asks none.
  std::int32_t i_axis_label_mode = -1;
  // 1: the record's distances are in km (kft) and long times in s: a
  // recorder's record and a spread longer than 5 km.
  std::int32_t i_long_units = 0;
  // 1: the traces are records of the strong-motion data set in use (read
  // from its files or shown by the earthquake views), whose commands apply.
  std::int32_t i_strong_motion = 0;
  CDisplaySet display_set[kDisplaySets];
};

extern CTraceParams parameter;
extern CTraceParams parameterUndo1;
extern CTraceParams parameterUndo2;
