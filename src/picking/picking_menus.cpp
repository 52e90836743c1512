#include "picking/picking_menus.h"

#include <vector>

#include "app/command_ids.h"
#include "links/links_command_ids.h"
#include "picking/picking_command_ids.h"
#include "platform/types.h"
#include "surfacewave/surfacewave_command_ids.h"

using platform::MenuItem;

namespace picking_menus_detail {
void AddFirstArrivalMenuEntries(platform::MenuResource& menu);
}
using picking_menus_detail::AddFirstArrivalMenuEntries;

void AddPickingMenuEntries(platform::MenuResource& menu, int language) {
  // The entries have English texts in both languages.
  MenuItem* group = menu.FindTop(language == 1 ? "グループ(ファイルリスト)(&G)" : "Group (File list) (&G)");
  if (!group)
    if (MenuItem* file = menu.FindPopupOf(ID_APP_EXIT)) group = &file->PopupNamed("Group (File list)", ID_START_NEW_PROCESSING);
  if (group)
    group->PopupNamed("Option").PopupNamed("Processing").AddCommand("Mute(apparent velocity)",
                                                                    ID_GROUP_MUTE_APPARENT_VELOCITY);
  MenuItem* edit = menu.FindPopupOf(ID_EDIT_UNDO_TRACES);
  if (!edit) return;
  edit->AddCommand("Select trace", ID_SELECT_TRACE);
  edit->AddCommand("Select all traces", ID_SELECT_ALL_TRACES);
  MenuItem& selected = edit->PopupNamed("Selected traces");
  selected.AddCommand("Reverse polarity", ID_REVERSE_POLARITY);
  selected.AddCommand("Kill trace(s)", ID_KILL_TRACES);
  selected.AddCommand("Delete traces(s)\tDel", ID_DELETE_TRACES);
  selected.AddCommand("Reverse(group files)", ID_REVERSE_GROUP_FILES);
  edit->AddCommand("Show/edit source/receiver locations etc....\tCtrl+E", ID_SHOW_EDIT_HEADERS);
  edit->AddCommand("Edit source/receiver locations\tCtrl+R", ID_EDIT_SOURCE_RECEIVER_LOCATIONS);
  MenuItem& locations = edit->PopupNamed("Edit sorce/receiver locations");
  locations.AddCommand("Setup geometry\tCtrl+K", ID_SETUP_GEOMETRY);
  locations.AddCommand("Open geometry(Key) file", ID_OPEN_GEOMETRY_KEY_FILE);
  locations.AddCommand("Save geometry(Key) file", ID_SAVE_GEOMETRY_KEY_FILE);
  edit->AddCommand("Receiver interval...\tCtrl+J", ID_RECEIVER_INTERVAL);
  MenuItem& truncate = edit->PopupNamed("Truncate traces (shorten record length)");
  truncate.AddCommand("1024", ID_TRUNCATE_1024);
  truncate.AddCommand("2048", ID_TRUNCATE_2048);
  truncate.AddCommand("4096", ID_TRUNCATE_4096);
  truncate.AddCommand("8192", ID_TRUNCATE_8192);
  truncate.AddCommand("16384", ID_TRUNCATE_16384);
  truncate.AddCommand("Arbitrary", ID_TRUNCATE_ARBITRARY);
  MenuItem& resample = edit->PopupNamed("Resample data");
  resample.AddCommand("Every other", ID_RESAMPLE_EVERY_OTHER);
  resample.AddCommand("Every 4th", ID_RESAMPLE_EVERY_4TH);
  resample.AddCommand("Every 8th", ID_RESAMPLE_EVERY_8TH);
  resample.AddCommand("Every 5th", ID_RESAMPLE_EVERY_5TH);
  resample.AddCommand("Change sampling time\tCtrl+B", ID_CHANGE_SAMPLING_TIME);
  MenuItem& shift = edit->PopupNamed("Time shift traces");
  shift.AddCommand("Set time-shift(all traces)", ID_TIME_SHIFT_ALL);
  shift.AddCommand("Set time-shift(each trace)", ID_TIME_SHIFT_EACH);
  shift.AddCommand("Read time-shift file", ID_READ_TIME_SHIFT_FILE);
  MenuItem& automatic = shift.PopupNamed("Automatic shift");
  automatic.AddCommand("Correlation", ID_AUTOMATIC_SHIFT_CORRELATION);
  automatic.AddCommand("Correlation(loop)", ID_AUTOMATIC_SHIFT_CORRELATION_LOOP);
  automatic.AddCommand("Semblance", ID_AUTOMATIC_SHIFT_SEMBLANCE);
  shift.AddCommand("Edit pre-trigger", ID_EDIT_PRE_TRIGGER);
  shift.AddCommand("Time-shift (by component)", ID_TIME_SHIFT_BY_COMPONENT);
  MenuItem& sWaves = shift.PopupNamed("Automatic correction for S-waves");
  sWaves.AddCommand("Correlation", ID_S_WAVE_CORRECTION_CORRELATION);
  sWaves.AddCommand("Semblance", ID_S_WAVE_CORRECTION_SEMBLANCE);
  edit->AddCommand("Correct shot time", ID_CORRECT_SHOT_TIME);
  edit->AddCommand("Exit edit mode", ID_EXIT_EDIT_MODE);
  MenuItem& option = edit->PopupNamed("Option");
  MenuItem& component = option.PopupNamed("Select component to be edited");
  component.AddCommand("All components", ID_EDIT_ALL_COMPONENTS);
  const char* const names[6] = {"1st component", "2nd component", "3rd component",
                                "4th component", "5th component", "6th component"};
  for (int c = 0; c < 6; ++c) component.AddCommand(names[c], kEditComponentIds[c]);
  option.AddCommand("Insert trace", ID_INSERT_TRACE);
  option.PopupNamed("etc.").AddCommand("Trace thinning out", ID_TRACE_THINNING_OUT);
  option.PopupNamed("Reverse spread").AddCommand("1 to 24", ID_REVERSE_SPREAD_24);
  MenuItem& units = option.PopupNamed("meter/feet");
  units.AddCommand("meter to feet", ID_METER_TO_FEET);
  units.AddCommand("feet to meter", ID_FEET_TO_METER);
  AddFirstArrivalMenuEntries(menu);
}

void picking_menus_detail::AddFirstArrivalMenuEntries(platform::MenuResource& menu) {
  for (MenuItem& top : menu.top) {
    const bool pick = top.text.rfind("Pick first arrivals", 0) == 0 || top.text.rfind("初動の読み取り", 0) == 0;
    if (!pick) continue;
    top.AddCommand("Pick first breaks manually", ID_PICK_FIRST_BREAKS_MANUALLY, ID_REGISTER_FIRST_BREAK_PICKS);
    top.AddCommand("Pick first breaks automatically", ID_PICK_FIRST_BREAKS_AUTOMATICALLY);
    top.AddCommand("Set up", ID_AUTOMATIC_PICKING_SETUP);
    top.AddCommand("Linear velocity line", ID_LINEAR_VELOCITY_LINE);
    top.AddCommand("Delete all velocity lines", ID_DELETE_ALL_VELOCITY_LINES);
    top.AddCommand("Delete all picks", ID_DELETE_ALL_PICKS);
    MenuItem& model = top.PopupNamed("Thoretical traveltime");
    MenuItem& dialogs = model.PopupNamed("Use dialog-box");
    dialogs.AddCommand("2-layer model", ID_TWO_LAYER_MODEL_DIALOG);
    dialogs.AddCommand("VSP", ID_VSP_MODEL_DIALOG);
    model.AddCommand("2 layer model", ID_TWO_LAYER_MODEL_MOUSE);
    MenuItem& setup = model.PopupNamed("Setup");
    setup.AddCommand("2 layer model （refraction and reflection）", ID_MODEL_TWO_LAYER);
    setup.AddCommand("Ground water table", ID_MODEL_GROUND_WATER);
    MenuItem& option = top.PopupNamed("Option");
    option.AddCommand("Delete theoretical traveltime", ID_DELETE_THEORETICAL_TRAVELTIME);
    option.AddCommand("Change traveltime symbol", ID_CHANGE_TRAVELTIME_SYMBOL);
    option.AddCommand("Pick time of maximum amplitude", ID_PICK_MAXIMUM_AMPLITUDE_TIME);
    MenuItem& fitting = option.PopupNamed("Automatic fitting of reflection traveltimes");
    fitting.AddCommand("2-layer model", ID_FIT_TWO_LAYER_REFLECTION);
    fitting.AddCommand("VSP(give velocity)", ID_FIT_VSP_GIVEN_VELOCITY);
    fitting.AddCommand("VSP(velocity is unknown)", ID_FIT_VSP_UNKNOWN_VELOCITY);
    MenuItem& amplitude = option.PopupNamed("Read amplitude");
    amplitude.AddCommand("Pick amplitude", ID_PICK_AMPLITUDE);
    amplitude.AddCommand("Read maximium amplitude", ID_READ_MAXIMUM_AMPLITUDE);
    amplitude.AddCommand("Use file", ID_AMPLITUDE_USE_FILE);
  }
  if (MenuItem* file = menu.FindPopupOf(ID_APP_EXIT)) {
    file->AddCommand("Save pick file", ID_SAVE_PICK_FILE, ID_APP_EXIT);
    file->AddCommand("Open pick file", ID_OPEN_PICK_FILE, ID_APP_EXIT);
    MenuItem& option = file->PopupNamed("Option", ID_APP_EXIT);
    option.AddCommand("Open first arrival file", ID_OPEN_FIRST_ARRIVAL_FILE);
    option.AddCommand("Save first arrival file", ID_SAVE_FIRST_ARRIVAL_FILE);
  }
  if (MenuItem* option = menu.FindPopupOf(ID_INPUT_SOURCE_LOCATION_ETC)) {
    MenuItem& mute = option->PopupNamed("Processing").PopupNamed("Mute");
    mute.AddCommand("Mute(picked arrivale)", ID_MUTE_PICKED_ARRIVAL);
    mute.AddCommand("Mute(apparent velocity)", ID_MUTE_APPARENT_VELOCITY);
    mute.AddCommand("Mute wavform data, area is selected by mouse ", ID_MANUAL_MUTE);
  }
}

void AddPickingToolbarButtons(platform::ToolbarResource& toolbar) {
  // The traveltime quality buttons are on the toolbar only; each shows its
  // prompt as its tip.
  // The picking buttons lead the second row; what other subsystems put
  // there stays after them.
  const std::vector<platform::ToolButton> picking = {
      {ID_PICK_FIRST_BREAKS_MANUALLY, "Pick first breaks manually", "marlock-pick-manually"},
      {0, "", ""},
      {ID_TRAVELTIME_QUALITY_1, "Set traveltime quality to 1 ", "marlock-quality-1"},
      {ID_TRAVELTIME_QUALITY_2, "Set traveltime quality to 2", "marlock-quality-2"},
      {ID_TRAVELTIME_QUALITY_3, "Set traveltime quality to 3", "marlock-quality-3"},
      {0, "", ""},
      {ID_REGISTER_FIRST_BREAK_PICKS, "Register first break picks", "marlock-register-picks"},
      {ID_LINEAR_VELOCITY_LINE, "Linear velocity line", "marlock-velocity-line"},
      {ID_PICK_FIRST_BREAKS_AUTOMATICALLY, "Pick first breaks automatically", "marlock-pick-automatically"},
      {0, "", ""},
      {ID_SHOW_TRAVELTIME_CURVE, "Show traveltime curve <launches Dremlin>", "marlock-traveltime-program"},
  };
  toolbar.secondRow.insert(toolbar.secondRow.begin(), picking.begin(), picking.end());
}

void AddPickingAccelerators(std::vector<platform::Accelerator>& accelerators) {
  using platform::MOD_CTRL;
  accelerators.push_back({'E', MOD_CTRL, ID_SHOW_EDIT_HEADERS});
  accelerators.push_back({'R', MOD_CTRL, ID_EDIT_SOURCE_RECEIVER_LOCATIONS});
  accelerators.push_back({'K', MOD_CTRL, ID_SETUP_GEOMETRY});
  accelerators.push_back({'J', MOD_CTRL, ID_RECEIVER_INTERVAL});
  accelerators.push_back({'B', MOD_CTRL, ID_CHANGE_SAMPLING_TIME});
  accelerators.push_back({platform::VK_DELETE, platform::MOD_NONE, ID_DELETE_TRACES});
}
