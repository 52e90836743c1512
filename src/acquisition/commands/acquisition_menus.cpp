/*
 * Supplies the menu rows of the acquisition commands as one constant table and appends two
 * keyboard shortcuts to a list owned by the caller. Each row joins a menu path, an English text, a
 * Japanese text and a command ID, so both languages lead to the same command. The two functions
 * share no changing state and can be called in either order. A key named in a menu text is part of
 * the label and binds nothing here, so a text and its shortcut have to be changed together.
 */
#include "acquisition/commands/acquisition_menus.h"

#include "acquisition/commands/acquisition_command_ids.h"
#include "acquisition/procedures/downhole_procedure_commands.h"
#include "acquisition/procedures/procedure_command_ids.h"

namespace acquisition_menus_detail {

// A row with ID_MENU_POPUP gives the title of the submenu at its path and stands ahead of the
// commands with that path: "acquisition/trigger" is titled Trigger first, then gets Manual trigger
// and Arm. The part after \t is the shortcut shown beside the text, and & marks the mnemonic
// letter.
const platform::MenuEntry kEntries[] = {
    {"option/serial", "Serial I/O", "シリアル入出力", ID_MENU_POPUP},
    {"option/serial", "Receive GPS", "GPSの受信", ID_RECEIVE_GPS},
    {"acquisition", "Setting\tF2", "設定\tF2", ID_ACQUISITION_SETTING},
    // The field procedures.
    {"acquisition", "KVD menu\tShift+F1", "KVDメニュー\tShift+F1", ID_KVD_MENU},
    {"acquisition", "Disk(&K)\tF4", "ディスク(&K)\tF4", ID_ACQUISITION_DISK},
    {"acquisition/geometry", "Geometry", "ジオメトリ", ID_MENU_POPUP},
    {"acquisition/geometry", "Setup\tShift+F2", "設定\tShift+F2", ID_GEOMETRY_SETUP},
    {"acquisition/geometry", "Setup number of receiver", "受振点数の設定", ID_GEOMETRY_NUMBER_OF_RECEIVERS},
    {"acquisition/geometry", "Setup first receiver location", "最初の受振点位置の設定", ID_GEOMETRY_FIRST_RECEIVER},
    {"acquisition/downhole", "Downhole seismic", "ダウンホール", ID_MENU_POPUP},
    {"acquisition/downhole", "Set up geometry", "ジオメトリの設定", ID_DOWNHOLE_ACQ_GEOMETRY},
    {"acquisition/downhole", "Setting", "設定", ID_DOWNHOLE_ACQ_SETTING},
    {"acquisition/downhole", "Left shot (S)", "左叩き (S)", ID_DOWNHOLE_ACQ_LEFT},
    {"acquisition/downhole", "Right shot (S)", "右叩き (S)", ID_DOWNHOLE_ACQ_RIGHT},
    {"acquisition/downhole", "Vertical shot (P)", "上下叩き (P)", ID_DOWNHOLE_ACQ_VERTICAL},
    {"acquisition/downhole", "Deeper", "深く", ID_DOWNHOLE_ACQ_DEEPER},
    {"acquisition/downhole", "Shallower", "浅く", ID_DOWNHOLE_ACQ_SHALLOWER},
    // The recorder.
    {"acquisition", "Display(&P)\tF5", "表示(&P)\tF5", ID_ACQUISITION_DISPLAY},
    {"acquisition/monitor", "Noise monitor", "ノイズモニター", ID_MENU_POPUP},
    {"acquisition/monitor", "Start\tCtrl+M", "開始\tCtrl+M", ID_NOISE_MONITOR_START},
    {"acquisition/monitor", "Stop\tEsc", "停止\tEsc", ID_NOISE_MONITOR_STOP},
    {"acquisition/trigger", "Trigger", "トリガー", ID_MENU_POPUP},
    {"acquisition/trigger", "Manual trigger\tCtrl+T", "手動トリガー\tCtrl+T", ID_MANUAL_TRIGGER},
    {"acquisition/trigger", "Arm\tF3", "測定待ち\tF3", ID_ARM},
    {"acquisition/option", "Option", "オプション", ID_MENU_POPUP},
    {"acquisition/option", "Signal trigger level", "信号トリガーのレベル", ID_SIGNAL_TRIGGER_LEVEL},
    {"acquisition/option", "Calibration", "校正", ID_CALIBRATION},
    {"acquisition/option", "Continuous measurement\tF6", "連続測定\tF6", ID_CONTINUOUS_MEASUREMENT},
    {"acquisition/option", "Show touch panel\tF9", "タッチパネルを表示\tF9", ID_SHOW_TOUCH_PANEL},
    {"acquisition/option", "Use modeless dialog", "モードレスダイアログを使う", ID_USE_MODELESS_DIALOG},
    {"acquisition/option", "Show Pellow controller", "Pellowコントローラーを表示", ID_SHOW_PELLOW_CONTROLLER},
    {"acquisition/option/device", "External device", "外部機器", ID_MENU_POPUP},
    {"acquisition/option/device", "D", "", ID_EXTERNAL_DEVICE_D},
    {"acquisition/option/device", "E", "", ID_EXTERNAL_DEVICE_E},
    {"acquisition", "Shut down the computer\tShift+F5", "コンピューターの電源を切る\tShift+F5", ID_SHUTDOWN_SYSTEM},
};

}  // namespace acquisition_menus_detail

// The rows have static storage, so the result stays usable for the whole run even where it only
// refers to them.
platform::MenuTable AcquisitionMenuEntries() { return acquisition_menus_detail::kEntries; }

// Entries already in the list are kept. Calling this twice on one list adds both shortcuts twice.
void AddAcquisitionAccelerators(std::vector<platform::Accelerator>& accelerators) {
  // Arm keeps F3 only: Ctrl+A is View > Axis configuration.
  accelerators.push_back({'M', platform::MOD_CTRL, ID_NOISE_MONITOR_START});
  // The ID is the one in the Manual trigger row, so key and menu issue the same command.
  accelerators.push_back({'T', platform::MOD_CTRL, ID_MANUAL_TRIGGER});
}
