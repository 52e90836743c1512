#include "processing/processing_menus.h"

#include <string>

#include "app/command_ids.h"
#include "processing/processing_command_ids.h"

using platform::MenuItem;
using platform::MenuResource;

namespace processing_menus_detail {

MenuItem Item(const char* text, int id) { return MenuItem{text, id, {}}; }
MenuItem Separator() { return MenuItem{}; }
MenuItem Popup(const char* text, std::vector<MenuItem> items) { return MenuItem{text, 0, std::move(items)}; }

// The popup of this text directly under `parent`, appended when missing.
MenuItem& PopupUnder(MenuItem& parent, const std::string& text) {
  for (MenuItem& item : parent.items)
    if (item.id == 0 && item.text == text && !item.items.empty()) return item;
  parent.items.push_back(MenuItem{text, 0, {}});
  return parent.items.back();
}

void Append(MenuItem& popup, std::vector<MenuItem> items) {
  for (MenuItem& item : items) popup.items.push_back(std::move(item));
}

// Puts the popup at the end of `parent`; a popup of its text that another
// subsystem made there before is taken into it (its entries after a
// separator), so the menu shows one popup with all the entries.
void PutPopupTakingEarlierOne(MenuItem& parent, MenuItem popup) {
  for (auto it = parent.items.begin(); it != parent.items.end(); ++it) {
    if (!it->IsPopup() || it->text != popup.text) continue;
    MenuItem earlier = std::move(*it);
    parent.items.erase(it);
    popup.items.push_back(Separator());
    Append(popup, std::move(earlier.items));
    break;
  }
  parent.items.push_back(std::move(popup));
}

}  // namespace processing_menus_detail

namespace {
void AddTimeProcessingMenuEntries(MenuResource& menu);
void AddTransformMenuEntries(MenuResource& menu);
}

// ---- Correlation, convolution, stacking and time-domain operations.
namespace processing_menus_correlation_detail {

void AddCorrelationAndTimeEntries(MenuResource& menu, int language) {
  MenuItem* option = menu.FindPopupOf(ID_INPUT_SOURCE_LOCATION_ETC);
  if (!option) return;
  MenuItem& processing = option->PopupNamed("Processing");
  processing.AddCommand("Cross correlation", ID_CROSS_CORRELATION);
  processing.AddCommand("Auto correlation", ID_AUTO_CORRELATION);
  processing.AddCommand("Convolution", ID_CONVOLUTION);
  processing.AddCommand("Remove DC", ID_REMOVE_DC);
  processing.AddCommand("Remove linear trend", ID_REMOVE_LINEAR_TREND);
  MenuItem& options = processing.PopupNamed("Option");
  options.AddCommand("Correlation(time domain)", ID_CORRELATION_TIME_DOMAIN);
  options.AddCommand("Convolution(time domain)", ID_CONVOLUTION_TIME_DOMAIN);
  options.AddCommand("Differential", ID_DIFFERENTIAL);
  options.AddCommand("Integration in time", ID_INTEGRATION_IN_TIME);
  options.AddCommand("Total energy", ID_TOTAL_ENERGY);
  MenuItem& vsp = processing.PopupNamed("VSP");
  vsp.AddCommand("2-Way Time transform", ID_TWO_WAY_TIME_TRANSFORM);
  vsp.AddCommand("Vertical Summation", ID_VERTICAL_SUMMATION);
  option->PopupNamed("Fourier analysis").AddCommand("Source convolution", ID_SOURCE_CONVOLUTION);
  option->PopupNamed("etc.").PopupNamed("etc.").PopupNamed("Old FFT").AddCommand("Cross correlation (up to 2048)",
                                                                                  ID_CROSS_CORRELATION_OLD_FFT);
  // Group (File list) > Option, where the file-list menu puts its options.
  MenuItem* group = menu.FindTop(language == 1 ? "グループ(ファイルリスト)(&G)" : "Group (File list) (&G)");
  MenuItem* file = menu.FindPopupOf(ID_APP_EXIT);
  if (!group && file) group = &file->PopupNamed("Group (File list)", ID_START_NEW_PROCESSING);
  if (!group) return;
  MenuItem& groupOption = group->PopupNamed("Option");
  groupOption.AddCommand("Cross correlation", ID_GROUP_CROSS_CORRELATION);
  groupOption.AddCommand("Coherence", ID_GROUP_COHERENCE);
}

}  // namespace processing_menus_correlation_detail

void AddProcessingMenuEntries(MenuResource& menu, int language) {
  using namespace processing_menus_detail;
  (void)language;  // the entries have English texts in both languages
  if (MenuItem* edit = menu.FindPopupOf(ID_EDIT_UNDO_TRACES)) {
    edit->items.push_back(Separator());
    edit->items.push_back(Popup("Filter", {Item("Filter", ID_FILTER_OFF), Item("Up\tCtrl+L", ID_FILTER_UP),
                                           Item("Down\tCtrl+H", ID_FILTER_DOWN)}));
    edit->items.push_back(
        Popup("Selected traces", {Item("Show Fourier amplitude spectrum", ID_SHOW_AMPLITUDE_SPECTRUM)}));
    edit->items.push_back(Popup("Option", {Item("Show Fourier amplitude spectrum (multi compnents)",
                                                ID_SHOW_AMPLITUDE_SPECTRA_3C)}));
  }
  if (MenuItem* pick = menu.FindPopupOf(ID_REGISTER_FIRST_BREAK_PICKS)) pick->items.push_back(Item("BPF", ID_BPF));
  MenuItem* option = menu.FindPopupOf(ID_INPUT_SOURCE_LOCATION_ETC);
  if (!option) return;
  option->items.push_back(Separator());
  option->items.push_back(Popup(
      "Processing",
      {Item("Power spectrum(&F)\tCtrl+F", ID_POWER_SPECTRUM), Item("BPF(cos function taper)", ID_BPF_COSINE_TAPER),
       Item("Filter test", ID_FILTER_TEST), Item("WFFT", ID_WFFT),
       Popup("Option",
             {Item("Selected trace only", ID_SELECTED_TRACE_ONLY), Separator(), Item("BPF(Precise)", ID_BPF_PRECISE),
              Item("BPF(DFT)", ID_BPF_DFT), Separator(), Item("Spectrum(DFT)", ID_SPECTRUM_DFT),
              Item("Spectrum(DFT,dB)", ID_SPECTRUM_DFT_DB), Item("Phase spectrum(FFT)", ID_PHASE_SPECTRUM),
              Item("Extract single frequency", ID_EXTRACT_SINGLE_FREQUENCY), Separator(),
              Item("Integration", ID_INTEGRATION), Item("Truncate spike noise", ID_TRUNCATE_SPIKE_NOISE)})}));
  PutPopupTakingEarlierOne(*option, Popup(
      "Fourier analysis",
      {Item("Fourier transform(FFT)", ID_FFT), Item("Inverse Fourier transform(FFT)", ID_INVERSE_FFT), Separator(),
       Item("Show real part (cos)", ID_SHOW_REAL_PART), Item("Show imaginary part (sin)", ID_SHOW_IMAGINARY_PART),
       Separator(), Item("BPF", ID_BPF_SPECTRUM), Item("Time shift", ID_SPECTRUM_TIME_SHIFT),
       Item("Show waveform file in time domain", ID_SHOW_TIME_DOMAIN),
       Popup("Option", {Item("Fourier transform(DFT)", ID_DFT), Item("Inverse Fourier transform(DFT)", ID_INVERSE_DFT)})}));
  option->items.push_back(Popup("Frequency domain", {Item("Parzen window", ID_PARZEN_WINDOW),
                                                     Item("Division", ID_SPECTRAL_DIVISION),
                                                     Item("Division (by a selected trace)",
                                                          ID_SPECTRAL_DIVISION_SELECTED),
                                                     Item("Log window", ID_LOG_WINDOW)}));
  MenuItem& etc = PopupUnder(*option, "etc.");
  Append(etc, {Separator(), Item("Shade spectrum", ID_SHADE_SPECTRUM),
               Item("Considering current waveform as frequency domain", ID_CONSIDER_FREQUENCY_DOMAIN),
               Item("Considering current waveform as time domain", ID_CONSIDER_TIME_DOMAIN),
               Item("Considering current waveform as phase velocity-frequency domain", ID_CONSIDER_PHASE_VELOCITY),
               Popup("Amplitude correction",
                     {Item("Default", ID_AMPLITUDE_DEFAULT), Item("Memory present amplitude", ID_AMPLITUDE_MEMORY_PRESENT),
                      Item("Normalize by each trace", ID_AMPLITUDE_NORMALIZE_EACH),
                      Item("Set maximum amplitude to 1", ID_AMPLITUDE_MAXIMUM_TO_ONE),
                      Item("Multiply constant", ID_AMPLITUDE_MULTIPLY_CONSTANT), Separator(),
                      Item("Open correction file", ID_AMPLITUDE_OPEN_CORRECTION),
                      Item("Save correction file", ID_AMPLITUDE_SAVE_CORRECTION)}),
               Popup("etc.", {Popup("Old FFT", {Item("BPF (up to 2048)", ID_BPF_OLD_FFT)})})});
  option->items.push_back(Popup("Under construction", {Item("test", ID_UNDER_CONSTRUCTION_TEST),
                                                       Item("test999", ID_UNDER_CONSTRUCTION_TEST999)}));
  AddTimeProcessingMenuEntries(menu);
  // Correlation, convolution, stacking and time-domain operations.
  processing_menus_correlation_detail::AddCorrelationAndTimeEntries(menu, language);
  AddTransformMenuEntries(menu);
}

void AddProcessingAccelerators(std::vector<platform::Accelerator>& accelerators) {
  accelerators.push_back({'F', platform::MOD_CTRL, ID_POWER_SPECTRUM});
  accelerators.push_back({'L', platform::MOD_CTRL, ID_FILTER_UP});
  accelerators.push_back({'H', platform::MOD_CTRL, ID_FILTER_DOWN});
}

// ==== Time-domain processing: median and notch filters, event detection, Q
// estimation, resampling, NMO, AGC, deconvolution and trace combination.
namespace {

void AddTimeProcessingMenuEntries(MenuResource& menu) {
  using namespace processing_menus_detail;
  if (MenuItem* edit = menu.FindPopupOf(ID_EDIT_UNDO_TRACES))
    Append(PopupUnder(*edit, "Resample data"),
           {Item("Re-sampling (use spline interpolatiopn)", ID_RESAMPLE_SPLINE),
            Item("Time interpolation(Freq. domain)", ID_TIME_INTERPOLATION)});
  if (MenuItem* pick = menu.FindPopupOf(ID_REGISTER_FIRST_BREAK_PICKS)) {
    pick->items.push_back(Item("Notch filetr", ID_NOTCH_FILTER));
    Append(PopupUnder(*pick, "Option"), {Item("Notch filter(Least Square Method)", ID_NOTCH_FILTER_LSM)});
  }
  MenuItem* option = menu.FindPopupOf(ID_INPUT_SOURCE_LOCATION_ETC);
  if (!option) return;
  MenuItem& processing = PopupUnder(*option, "Processing");
  Append(processing,
         {Separator(),
          Popup("Median filter", {Item("Subtract first arrival time", ID_MEDIAN_SUBTRACT_FIRST_ARRIVAL),
                                  Item("Enhance vertical trajectories", ID_MEDIAN_ENHANCE_VERTICAL),
                                  Item("Add first arrival time", ID_MEDIAN_ADD_FIRST_ARRIVAL),
                                  Item("Subtract vertical trajectories", ID_MEDIAN_SUBTRACT_VERTICAL)}),
          Popup("Velocity filter", {Item("Median", ID_VELOCITY_FILTER_MEDIAN)}),
          Popup("AGC", {Item("QEL AGC", ID_QEL_AGC), Item("Instantaneous AGC", ID_INSTANTANEOUS_AGC)}),
          Popup("De-convolution", {Item("Compute Wiener filter opereaor", ID_WIENER_OPERATORS),
                                   Item("Known wavelet", ID_DECONVOLUTION_KNOWN_WAVELET),
                                   Item("Unknown wavelet", ID_DECONVOLUTION_UNKNOWN_WAVELET)}),
          Item("NMO correction", ID_NMO_CORRECTION), Item("Zero Offset transform", ID_ZERO_OFFSET_TRANSFORM),
          Popup("Event detection", {Item("Detect events", ID_DETECT_EVENTS),
                                    Item("Show detected events", ID_SHOW_DETECTED_EVENTS)})});
  Append(PopupUnder(processing, "Option"),
         {Separator(), Item("Connect (concatenate)", ID_CONNECT_TRACES), Item("Subtract", ID_SUBTRACT_REPEATS),
          Item("Show RMSE", ID_SHOW_RMSE), Item("Subtract (selected trace)", ID_SUBTRACT_SELECTED_TRACE)});
  Append(PopupUnder(*option, "Frequency domain"), {Item("Calculate Q", ID_CALCULATE_Q)});
  Append(PopupUnder(*option, "etc."), {Item("Sort respect to trace distance(depth)", ID_SORT_BY_DISTANCE)});
  Append(PopupUnder(*option, "Under construction"),
         {Item("Cutting dominant frequency", ID_CUT_DOMINANT_FREQUENCY),
          Item("Time interpolation(Freq. domain, Unaliased)", ID_TIME_INTERPOLATION_UNALIASED)});
  Append(PopupUnder(*option, "Batch processing"),
         {Item("BPF(cos function taper)", ID_BATCH_BPF_COSINE_TAPER),
          Item("AGC(Instantaneous)", ID_BATCH_AGC_INSTANTANEOUS)});
}

}  // namespace

// ==== Transforms: F-K and tau-p transforms and velocity filters, trace
// interpolation, spectral analyses and frequency-domain commands.
namespace {

void AddTransformMenuEntries(MenuResource& menu) {
  MenuItem* option = menu.FindPopupOf(ID_INPUT_SOURCE_LOCATION_ETC);
  if (!option) return;
  MenuItem& processing = option->PopupNamed("Processing");
  processing.items.push_back(MenuItem{});
  processing.AddCommand("F-K spectrum", ID_FK_SPECTRUM);
  processing.AddCommand("tau-P transform", ID_TAUP_TRANSFORM);
  processing.AddCommand("Coherence", ID_COHERENCE);
  MenuItem& velocity = processing.PopupNamed("Velocity filter");
  velocity.AddCommand("F-K", ID_VELOCITY_FILTER_FK);
  velocity.AddCommand("tau-P", ID_VELOCITY_FILTER_TAUP);
  velocity.AddCommand("Spacial filter", ID_VELOCITY_FILTER_SPATIAL);
  MenuItem& processingOption = processing.PopupNamed("Option");
  processingOption.items.push_back(MenuItem{});
  processingOption.AddCommand("Fourier decomposition", ID_FOURIER_DECOMPOSITION);
  processingOption.AddCommand("Wavelet convolution", ID_WAVELET_CONVOLUTION);
  MenuItem& fourier = option->PopupNamed("Fourier analysis");
  fourier.items.push_back(MenuItem{});
  fourier.AddCommand("Transform to F-K domain(FFT)", ID_TRANSFORM_TO_FK);
  fourier.AddCommand("Inverse transform from F-K domain(FFT)", ID_INVERSE_FROM_FK);
  fourier.items.push_back(MenuItem{});
  fourier.AddCommand("Differential", ID_SPECTRUM_DIFFERENTIAL);
  MenuItem& frequency = option->PopupNamed("Frequency domain");
  frequency.items.push_back(MenuItem{});
  frequency.AddCommand("Octave analysis", ID_OCTAVE_ANALYSIS);
  frequency.AddCommand("1/3 Octave analysis", ID_THIRD_OCTAVE_ANALYSIS);
  MenuItem& etc = option->PopupNamed("etc.");
  etc.AddCommand("Trace interpolation(FK)", ID_TRACE_INTERPOLATION_FK);
  etc.PopupNamed("etc.").PopupNamed("Old FFT").AddCommand("Power spectrum(up to 2048)", ID_OLD_FFT_POWER_SPECTRUM);
  MenuItem& construction = option->PopupNamed("Under construction");
  construction.AddCommand("Trace interpolation(FK, Unaliased)", ID_TRACE_INTERPOLATION_FK_UNALIASED);
  construction.AddCommand("Trace interpolation(FX, Unaliased)", ID_TRACE_INTERPOLATION_FX_UNALIASED);
  MenuItem& refraction = construction.PopupNamed("Refraction analysis");
  refraction.AddCommand("Convolution", ID_REFRACTION_CONVOLUTION);
  refraction.AddCommand("Reversed convolution", ID_REFRACTION_REVERSED_CONVOLUTION);
}

}  // namespace

void AddProcessingFileListMenuEntries(MenuResource& menu, int language) {
  MenuItem* group = menu.FindTop(language == 1 ? "グループ(ファイルリスト)(&G)" : "Group (File list) (&G)");
  if (!group)
    if (MenuItem* file = menu.FindPopupOf(ID_APP_EXIT)) group = &file->PopupNamed("Group (File list)", ID_START_NEW_PROCESSING);
  if (group)
    group->PopupNamed("Option").PopupNamed("Processing").AddCommand("Velocity filter (FK)",
                                                                    ID_VELOCITY_FILTER_FK_FILE_LIST);
}
