#include "modelling/modelling_menus.h"

#include <string>

#include "app/command_ids.h"
#include "modelling/modelling_command_ids.h"

using platform::MenuItem;

namespace modelling_menus_detail {

MenuItem ModelItem(const char* text, int id) { return MenuItem{text, id, {}}; }
MenuItem ModelSeparator() { return MenuItem{}; }
MenuItem ModelPopup(const char* text, std::vector<MenuItem> items) { return MenuItem{text, 0, std::move(items)}; }

// The popup of this text directly under `parent`, appended when missing.
MenuItem& ModelPopupUnder(MenuItem& parent, const std::string& text) {
  for (MenuItem& item : parent.items)
    if (item.id == 0 && item.text == text && !item.items.empty()) return item;
  parent.items.push_back(MenuItem{text, 0, {}});
  return parent.items.back();
}

}  // namespace modelling_menus_detail

void AddModellingMenuEntries(platform::MenuResource& menu, int language) {
  using namespace modelling_menus_detail;
  (void)language;  // the entries have English texts in both languages
  MenuItem* option = menu.FindPopupOf(ID_INPUT_SOURCE_LOCATION_ETC);
  if (!option) return;
  MenuItem& processing = ModelPopupUnder(*option, "Processing");
  processing.items.push_back(ModelSeparator());
  processing.items.push_back(ModelPopup(
      "Migration(Post-stack data)",
      {ModelItem("Kirchhoff migration(Homogeneous)", ID_KIRCHHOFF_MIGRATION),
       ModelItem("F-K(Stolt) migration", ID_STOLT_MIGRATION),
       ModelItem("Phase shift method(Gazdag)", ID_PHASE_SHIFT_MIGRATION),
       ModelItem("15\xC2\xB0" "FD(Claerbout)", ID_FINITE_DIFFERENCE_MIGRATION_15),
       ModelItem("Reverse time migration", ID_REVERSE_TIME_MIGRATION_POST_STACK)}));
  processing.items.push_back(ModelPopup("Migration(Pre-stack data)",
                                        {ModelItem("Reverse time migration", ID_REVERSE_TIME_MIGRATION_PRE_STACK),
                                         ModelItem("Diffraction stacking", ID_DIFFRACTION_STACKING)}));
  MenuItem& etc = ModelPopupUnder(*option, "etc.");
  etc.items.push_back(ModelPopup(
      "Velocity model",
      {ModelItem("New model(Homogeneous)", ID_NEW_MODEL_HOMOGENEOUS),
       ModelItem("New model(2 layers)", ID_NEW_MODEL_TWO_LAYERS),
       ModelItem("Open velocity model", ID_OPEN_VELOCITY_MODEL), ModelSeparator(),
       ModelItem("Raytracing", ID_RAYTRACING), ModelItem("Velocity model smoothing", ID_VELOCITY_MODEL_SMOOTHING),
       ModelSeparator(), ModelItem("Acoustic Finite Difference", ID_ACOUSTIC_FINITE_DIFFERENCE),
       ModelItem("Continue", ID_FINITE_DIFFERENCE_CONTINUE), ModelItem("Finish", ID_FINITE_DIFFERENCE_FINISH)}));
  etc.items.push_back(ModelPopup("Contour", {ModelItem("Waveform data", ID_CONTOUR_WAVEFORM_DATA),
                                             ModelItem("Velocity model", ID_CONTOUR_VELOCITY_MODEL),
                                             ModelItem("Traveltime", ID_CONTOUR_TRAVELTIME)}));
}
