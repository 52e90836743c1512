#include "modelling/synthetics/synthetics_menus.h"

#include "app/command_ids.h"
#include "modelling/synthetics/synthetics_command_ids.h"

using platform::MenuItem;

namespace synthetics_menus_detail {

MenuItem MenuEntry(const char* text, int id) { return MenuItem{text, id, {}}; }
MenuItem MenuSeparator() { return MenuItem{}; }
MenuItem MenuPopup(const char* text, std::vector<MenuItem> items) { return MenuItem{text, 0, std::move(items)}; }

}  // namespace synthetics_menus_detail

void AddSyntheticsMenuEntries(platform::MenuResource& menu, int language) {
  using namespace synthetics_menus_detail;
  (void)language;  // the entries have English texts in both languages
  MenuItem* option = menu.FindPopupOf(ID_INPUT_SOURCE_LOCATION_ETC);
  if (!option) return;
  option->items.push_back(MenuPopup(
      "Genarate waveform data",
      {MenuEntry("Select a wavelet", ID_SELECT_WAVELET), MenuEntry("Random seed", ID_RANDOM_SEED), MenuSeparator(),
       MenuEntry("Diffraction", ID_SYNTHETIC_DIFFRACTION), MenuEntry("VSP", ID_SYNTHETIC_VSP),
       MenuEntry("Reflection(Dipping structure)", ID_SYNTHETIC_REFLECTION),
       MenuEntry("Horizontal 2-layer model", ID_SYNTHETIC_TWO_LAYER), MenuSeparator(),
       MenuPopup("Zero Offset Section",
                 {MenuEntry("Point diffractors", ID_ZERO_OFFSET_DIFFRACTORS),
                  MenuPopup("Dipping reflectors", {MenuEntry("Zero offset section", ID_ZERO_OFFSET_DIPPING),
                                                   MenuEntry("Desired migration", ID_ZERO_OFFSET_DESIRED_MIGRATION),
                                                   MenuEntry("3 sets of 10 layers", ID_THIN_LAYER_MODEL)}),
                  MenuEntry("Complex structure", ID_ZERO_OFFSET_COMPLEX),
                  MenuEntry("Impulse", ID_ZERO_OFFSET_IMPULSE), MenuEntry("De-ghost model", ID_DEGHOST_MODEL)}),
       MenuEntry("Noise model(Back ground)", ID_NOISE_MODEL_BACKGROUND),
       MenuEntry("Deconvolution Model", ID_DECONVOLUTION_MODEL), MenuEntry("Noise model(Hum)", ID_NOISE_MODEL_HUM),
       MenuSeparator(), MenuEntry("Generate in time domain", ID_GENERATE_TIME_DOMAIN),
       MenuEntry("Generate in frequency domain", ID_GENERATE_FREQUENCY_DOMAIN),
       MenuEntry("Generate in F-K domain", ID_GENERATE_FK_DOMAIN), MenuSeparator(),
       MenuEntry("Add random noise in time domain", ID_ADD_NOISE_TIME_DOMAIN),
       MenuEntry("Add random noise in frequency domain", ID_ADD_NOISE_FREQUENCY_DOMAIN),
       MenuEntry("Random noise with correlation functions", ID_CORRELATED_NOISE), MenuSeparator(),
       MenuEntry("Dispersive surface wave", ID_DISPERSIVE_SURFACE_WAVE),
       MenuEntry("Microtremor array data", ID_MICROTREMOR_ARRAY_DATA),
       MenuEntry("Read traveltime data file for delta function", ID_DELTA_TRACES_FROM_TRAVELTIMES),
       MenuPopup("Under construction",
                 {MenuEntry("Random noise with correlation functions(old)", ID_CORRELATED_NOISE_OLD)})}));
}
