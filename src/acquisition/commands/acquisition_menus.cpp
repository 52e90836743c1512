#include "acquisition/commands/acquisition_menus.h"

#include "acquisition/commands/acquisition_command_ids.h"

void AddAcquisitionMenuEntries(platform::MenuResource& menu, int language) {
  if (platform::MenuItem* options = menu.FindTop(language == 1 ? "オプション(&O)" : "Option (&O)"))
    options->PopupNamed("Serial I/O").AddCommand("Receive GPS", ID_RECEIVE_GPS);
  platform::MenuItem* top = menu.FindTop("Data acquisition (&D)");
  if (!top) return;
  top->AddCommand("Setting\tF2", ID_ACQUISITION_SETTING);
  AddProcedureMenuEntries(*top);
  top->AddCommand("Display(&P)\tF5", ID_ACQUISITION_DISPLAY);
  platform::MenuItem& monitor = top->PopupNamed("Noise monitor");
  monitor.AddCommand("Start\tCtrl+M", ID_NOISE_MONITOR_START);
  monitor.AddCommand("Stop\tEsc", ID_NOISE_MONITOR_STOP);
  platform::MenuItem& trigger = top->PopupNamed("Trigger");
  trigger.AddCommand("Manual trigger\tCtrl+T", ID_MANUAL_TRIGGER);
  trigger.AddCommand("Arm\tF3", ID_ARM);
  platform::MenuItem& option = top->PopupNamed("Option");
  option.AddCommand("Signal trigger level", ID_SIGNAL_TRIGGER_LEVEL);
  option.AddCommand("Calibration", ID_CALIBRATION);
  option.AddCommand("Continuous measurement", ID_CONTINUOUS_MEASUREMENT);
  option.AddCommand("Show touch panel", ID_SHOW_TOUCH_PANEL);
  option.AddCommand("Use modeless dialog", ID_USE_MODELESS_DIALOG);
  option.AddCommand("Show Pellow controller", ID_SHOW_PELLOW_CONTROLLER);
  platform::MenuItem& device = option.PopupNamed("External device");
  device.AddCommand("D", ID_EXTERNAL_DEVICE_D);
  device.AddCommand("E", ID_EXTERNAL_DEVICE_E);
  top->AddCommand("Shut down the computer\tShift+F5", ID_SHUTDOWN_SYSTEM);
}

void AddAcquisitionAccelerators(std::vector<platform::Accelerator>& accelerators) {
  // Arm keeps F3 only: Ctrl+A is View > Axis configuration.
  accelerators.push_back({'M', platform::MOD_CTRL, ID_NOISE_MONITOR_START});
  accelerators.push_back({'T', platform::MOD_CTRL, ID_MANUAL_TRIGGER});
}
