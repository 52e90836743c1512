#include "modelling/synthetics/synthetics_menus.h"

#include "app/command_ids.h"
#include "modelling/synthetics/synthetics_command_ids.h"

using platform::MenuItem;

namespace synthetics_menus_detail {

MenuItem MenuSeparator() { return MenuItem{}; }

}  // namespace synthetics_menus_detail

void AddSyntheticsMenuEntries(platform::MenuResource& menu, int language) {
  using namespace synthetics_menus_detail;
  (void)language;  // the entries have English texts in both languages
  MenuItem* option = menu.FindPopupOf(ID_INPUT_SOURCE_LOCATION_ETC);
  if (!option) return;
  MenuItem& generate = option->PopupNamed("Genarate waveform data");
  if (!generate.items.empty()) return;
  generate.items = {
      platform::MenuCommand("Select a wavelet", ID_SELECT_WAVELET),
      platform::MenuCommand("Random seed", ID_RANDOM_SEED),
      MenuSeparator(),
      platform::MenuCommand("Diffraction", ID_SYNTHETIC_DIFFRACTION),
      platform::MenuCommand("VSP", ID_SYNTHETIC_VSP),
      platform::MenuCommand("Reflection(Dipping structure)", ID_SYNTHETIC_REFLECTION),
      platform::MenuCommand("Horizontal 2-layer model", ID_SYNTHETIC_TWO_LAYER),
      MenuSeparator(),
      platform::MenuPopup(
          "Zero Offset Section",
          {platform::MenuCommand("Point diffractors", ID_ZERO_OFFSET_DIFFRACTORS),
           platform::MenuPopup("Dipping reflectors",
                               {platform::MenuCommand("Zero offset section", ID_ZERO_OFFSET_DIPPING),
                                platform::MenuCommand("Desired migration", ID_ZERO_OFFSET_DESIRED_MIGRATION),
                                platform::MenuCommand("3 sets of 10 layers", ID_THIN_LAYER_MODEL)}),
           platform::MenuCommand("Complex structure", ID_ZERO_OFFSET_COMPLEX),
           platform::MenuCommand("Impulse", ID_ZERO_OFFSET_IMPULSE),
           platform::MenuCommand("De-ghost model", ID_DEGHOST_MODEL)}),
      platform::MenuCommand("Noise model(Back ground)", ID_NOISE_MODEL_BACKGROUND),
      platform::MenuCommand("Deconvolution Model", ID_DECONVOLUTION_MODEL),
      platform::MenuCommand("Noise model(Hum)", ID_NOISE_MODEL_HUM),
      MenuSeparator(),
      platform::MenuCommand("Generate in time domain", ID_GENERATE_TIME_DOMAIN),
      platform::MenuCommand("Generate in frequency domain", ID_GENERATE_FREQUENCY_DOMAIN),
      platform::MenuCommand("Generate in F-K domain", ID_GENERATE_FK_DOMAIN),
      MenuSeparator(),
      platform::MenuCommand("Add random noise in time domain", ID_ADD_NOISE_TIME_DOMAIN),
      platform::MenuCommand("Add random noise in frequency domain", ID_ADD_NOISE_FREQUENCY_DOMAIN),
      platform::MenuCommand("Random noise with correlation functions", ID_CORRELATED_NOISE),
      MenuSeparator(),
      platform::MenuCommand("Dispersive surface wave", ID_DISPERSIVE_SURFACE_WAVE),
      platform::MenuCommand("Microtremor array data", ID_MICROTREMOR_ARRAY_DATA),
      platform::MenuCommand("Read traveltime data file for delta function", ID_DELTA_TRACES_FROM_TRAVELTIMES),
      platform::MenuPopup("Under construction", {platform::MenuCommand("Random noise with correlation functions(old)",
                                                                       ID_CORRELATED_NOISE_OLD)})};
}
