#include "picking/picking_menus.h"

#include "app/command_ids.h"
#include "picking/picking_command_ids.h"
#include "platform/types.h"

using platform::MenuItem;

void AddPickingMenuEntries(platform::MenuResource& menu, int language) {
  (void)language;  // the entries have English texts in both languages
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
