#include "display/commands/display_commands_menus.h"

#include "app/command_ids.h"
#include "display/commands/display_commands_ids.h"

using platform::MenuItem;
using platform::MenuResource;

namespace {

MenuItem Item(const char* text, int id) { return MenuItem{text, id, {}}; }
MenuItem Separator() { return MenuItem{}; }
MenuItem Popup(const char* text, std::vector<MenuItem> items) { return MenuItem{text, 0, std::move(items)}; }

std::vector<MenuItem> ViewEntries() {
  return {
      Separator(),
      Item("Fit in window", ID_FIT_IN_WINDOW),
      Item("Axis configuration...\tCtrl+A", ID_AXIS_CONFIGURATION),
      Separator(),
      Item("Normalize traces ", ID_NORMALIZE_TRACES),
      Popup("Normalize", {Item("Re-normalize", ID_RENORMALIZE), Item("By each trace", ID_NORMALIZE_BY_TRACE),
                          Item("By file", ID_NORMALIZE_BY_FILE)}),
      Item("Clip traces", ID_CLIP_TRACES),
      Popup("Trace shading", {Item("Shade positive side", ID_SHADE_POSITIVE),
                              Item("No shading (wiggle trace)", ID_NO_SHADING),
                              Item("Shade negative side", ID_SHADE_NEGATIVE)}),
      Item("Pre-trigger shift", ID_PRE_TRIGGER_SHIFT),
      Separator(),
      Popup("# of samples shown",
            {Item("50", ID_SAMPLES_50), Item("100", ID_SAMPLES_100), Item("200", ID_SAMPLES_200),
             Item("500", ID_SAMPLES_500), Item("1000", ID_SAMPLES_1000), Item("2000", ID_SAMPLES_2000),
             Item("4000", ID_SAMPLES_4000), Item("8000", ID_SAMPLES_8000), Separator(),
             Item("Show all samples", ID_SAMPLES_ALL)}),
      Popup("Number of traces shown", {Item("12", ID_TRACES_12), Item("24", ID_TRACES_24), Item("48", ID_TRACES_48),
                                       Item("Show all traces", ID_TRACES_ALL), Separator(),
                                       Item("Arbitrary", ID_TRACES_ARBITRARY)}),
      Item("Select components to be plotted", ID_SELECT_PLOT_COMPONENTS),
      Separator(),
      Item("Show curves", ID_SHOW_CURVES),
      Item("Vertical axis title (Distance or Depth)", ID_VERTICAL_AXIS_TITLE),
      Item("Horizontal axis title (Time or Depth)", ID_HORIZONTAL_AXIS_TITLE),
      Item("meter/feet", ID_METER_FEET),
      Popup("Show amplitude", {Item("Show maximum amplitude", ID_SHOW_MAXIMUM_AMPLITUDE),
                               Item("Setup constants", ID_SETUP_AMPLITUDE_CONSTANT)}),
      Popup("Advanced options",
            {Item("1:1 display ratio", ID_DISPLAY_RATIO_1_1),
             Item("Setup color scale", ID_SETUP_COLOR_SCALE),
             Separator(),
             Item("Waveform data", ID_DISPLAY_WAVEFORM_DATA),
             Item("Velocity model", ID_DISPLAY_VELOCITY_MODEL),
             Item("Geometry", ID_DISPLAY_GEOMETRY),
             Item("GPS", ID_DISPLAY_GPS),
             Separator(),
             Item("Vertical direction", ID_VERTICAL_DIRECTION),
             Item("Horizontal direction", ID_HORIZONTAL_DIRECTION),
             Separator(),
             Item("Color <-> monochrome", ID_COLOR_MONOCHROME),
             Item("Color", ID_COLORING),
             Item("Bitmap", ID_BITMAP),
             Item("Show color scale", ID_SHOW_COLOR_SCALE),
             Item("Reversed sense", ID_REVERSED_SENSE),
             Separator(),
             Item("Shoew depth or distance", ID_LABEL_DISTANCE),
             Item("Show 3 component label(NS,EW,UD)", ID_LABEL_COMPONENTS),
             Item("Show channel number", ID_LABEL_CHANNELS),
             Item("Show instrument ID", ID_LABEL_INSTRUMENTS),
             Item("Show observation station code etc.", ID_SHOW_STATION_LABELS),
             Separator(),
             Item("Apply current configuration(scale and time axis)", ID_APPLY_CONFIGURATION),
             Item("Apply current configuration(distance axis)", ID_APPLY_CONFIGURATION_DISTANCE)}),
  };
}

}  // namespace

void AddDisplayMenuEntries(MenuResource& menu, int language) {
  (void)language;  // the entries have English texts in both languages
  if (MenuItem* view = menu.FindPopupOf(ID_VIEW_TOOLBAR)) {
    for (MenuItem& item : ViewEntries()) view->items.push_back(std::move(item));
  }
  if (MenuItem* edit = menu.FindPopupOf(ID_EDIT_UNDO_TRACES)) {
    edit->items.push_back(Separator());
    edit->items.push_back(Item("Copy to clipboard\tCtrl+C", ID_COPY_TO_CLIPBOARD));
    edit->items.push_back(Item("Save display image to a file\tCtrl+I", ID_SAVE_DISPLAY_IMAGE));
  }
}

void AddDisplayToolbarButtons(platform::ToolbarResource& toolbar) {
  const std::vector<platform::ToolButton> buttons = {
      {0, "", ""},
      {ID_ENLARGE_AMPLITUDE, "Enlarge waveform amplitude", "marlock-amplitude-up"},
      {ID_REDUCE_AMPLITUDE, "Reduce waveform amplitude", "marlock-amplitude-down"},
      {ID_ENLARGE_AMPLITUDE_FAST, "Enlarge waveform amplitude (fast)", "marlock-amplitude-up-fast"},
      {ID_REDUCE_AMPLITUDE_FAST, "Reduce waveform amplitude (fast)", "marlock-amplitude-down-fast"},
      {ID_ENLARGE_HORIZONTAL_SCALE, "Enlarge horizontal scale", "marlock-horizontal-scale-up"},
      {ID_REDUCE_HORIZONTAL_SCALE, "Reduce horizontal scale", "marlock-horizontal-scale-down"},
      {ID_ENLARGE_VERTICAL_SCALE, "Enlarge vertical scale", "marlock-vertical-scale-up"},
      {ID_REDUCE_VERTICAL_SCALE, "Reduce vertical scale", "marlock-vertical-scale-down"},
      {ID_CLIP_TRACES_TOOL, "Clip traces", "marlock-clip"},
      {0, "", ""},
      {ID_SHOW_LEFT_WAVEFORMS, "Show left side waveforms", "marlock-previous-window"},
      {ID_SHOW_RIGHT_WAVEFORMS, "Show right side waveforms", "marlock-next-window"},
      {0, "", ""},
      {ID_PLOT_COLOR_CONTOUR, "Color contour plot", "marlock-color-contour"},
      {ID_PLOT_FINE_COLOR_CONTOUR, "Fine color contour plot", "marlock-fine-color-contour"},
      {ID_PLOT_LINE, "Line plot", "marlock-line-plot"},
      {0, "", ""},
      {ID_DISPLAY_WAVEFORM_DATA, "Show waveform file", "marlock-waveforms"},
      {ID_DISPLAY_GEOMETRY, "Show geometry", "marlock-geometry"},
      {ID_SHOW_CURVES_TOOL, "Overlay traveltime curves on waveform files", "marlock-curves"},
  };
  toolbar.buttons.insert(toolbar.buttons.end(), buttons.begin(), buttons.end());
  // The other plot kinds on the second row, where there is room for them.
  const std::vector<platform::ToolButton> plotKinds = {
      {0, "", ""},
      {ID_PLOT_FINE_CONTOUR_LINES, "Fine color contour plot with contour lines", "marlock-fine-contour-lines"},
      {ID_PLOT_CONTOUR_LINES, "Contour lines", "marlock-contour-lines"},
      {ID_PLOT_WIGGLE, "Wiggle plot", "marlock-wiggle-plot"},
      {ID_PLOT_DENSITY, "Variable density plot", "marlock-density-plot"},
  };
  toolbar.secondRow.insert(toolbar.secondRow.end(), plotKinds.begin(), plotKinds.end());
}

void AddDisplayAccelerators(std::vector<platform::Accelerator>& accelerators) {
  using namespace platform;
  accelerators.push_back({'A', MOD_CTRL, ID_AXIS_CONFIGURATION});
  accelerators.push_back({'C', MOD_CTRL, ID_COPY_TO_CLIPBOARD});
  accelerators.push_back({'I', MOD_CTRL, ID_SAVE_DISPLAY_IMAGE});
}
