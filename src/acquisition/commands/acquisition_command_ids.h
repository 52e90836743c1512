#pragma once
// Command ids of the acquisition commands (Data acquisition menu).
inline constexpr int ID_NOISE_MONITOR_START = 33700;
inline constexpr int ID_NOISE_MONITOR_STOP = 33701;
inline constexpr int ID_MANUAL_TRIGGER = 33702;
inline constexpr int ID_ARM = 33703;
inline constexpr int ID_SIGNAL_TRIGGER_LEVEL = 33704;
inline constexpr int ID_ACQUISITION_SETTING = 33705;
inline constexpr int ID_CALIBRATION = 33706;
inline constexpr int ID_EXTERNAL_DEVICE_D = 33707;
inline constexpr int ID_EXTERNAL_DEVICE_E = 33708;
inline constexpr int ID_SHUTDOWN_SYSTEM = 33709;
// Data acquisition > Display (F5): normalisation and shading.
inline constexpr int ID_ACQUISITION_DISPLAY = 33710;
// Option > Serial I/O > Receive GPS.
inline constexpr int ID_RECEIVE_GPS = 33618;
// The monitor log (no menu entry).
inline constexpr int ID_MONITOR_LOG = 33203;

// View timers of acquisition: the acquisition timer (records, 50 ms), the
// serial GPS poll (100 ms) and the GPS status timer (1 s).
inline constexpr int kAcquisitionTimerId = 1;
inline constexpr int kSerialGpsTimerId = 213;
inline constexpr int kGpsStatusTimerId = 1026;
// Data acquisition > Option: the key panel and continuous measurement.
inline constexpr int ID_SHOW_TOUCH_PANEL = 33716;
inline constexpr int ID_CONTINUOUS_MEASUREMENT = 33717;
// Data acquisition > Option: the stacking questions' box and the networked
// recorder's controller window.
inline constexpr int ID_USE_MODELESS_DIALOG = 33730;
inline constexpr int ID_SHOW_PELLOW_CONTROLLER = 33731;
// The networked recorder is armed only once its controller is ready: the
// view waits for it 20 times 100 ms.
inline constexpr int kArmWaitTimerId = 817;
inline constexpr int kArmWaitTickMs = 100;
inline constexpr int kArmWaitTicks = 20;
