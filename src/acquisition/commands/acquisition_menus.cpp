#include "acquisition/commands/acquisition_menus.h"

#include "acquisition/commands/acquisition_command_ids.h"

void AddAcquisitionMenuEntries(platform::MenuResource& menu, int language) {
  using platform::AddCommandOnce;
  using platform::FindOrAddPopup;
  platform::MenuItem* top = menu.FindTop("Data acquisition (&D)");
  if (!top) return;
  AddCommandOnce(*top, "Setting\tF2", ID_ACQUISITION_SETTING);
  platform::MenuItem& monitor = FindOrAddPopup(*top, "Noise monitor");
  AddCommandOnce(monitor, "Start\tF1", ID_NOISE_MONITOR_START);
  AddCommandOnce(monitor, "Stop\tEsc", ID_NOISE_MONITOR_STOP);
  platform::MenuItem& trigger = FindOrAddPopup(*top, "Trigger");
  AddCommandOnce(trigger, "Manual trigger\tEnter", ID_MANUAL_TRIGGER);
  AddCommandOnce(trigger, "Arm\tF3", ID_ARM);
  platform::MenuItem& option = FindOrAddPopup(*top, "Option");
  AddCommandOnce(option, "Signal trigger level", ID_SIGNAL_TRIGGER_LEVEL);
  AddCommandOnce(option, "Calibration", ID_CALIBRATION);
  platform::MenuItem& device = FindOrAddPopup(option, "External device");
  AddCommandOnce(device, "D", ID_EXTERNAL_DEVICE_D);
  AddCommandOnce(device, "E", ID_EXTERNAL_DEVICE_E);
  AddCommandOnce(*top, "Shut down the computer\tShift+F5", ID_SHUTDOWN_SYSTEM);
}
