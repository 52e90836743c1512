#include "formats/text/text_imports_menus.h"

#include <string>

#include "app/command_ids.h"
#include "app/view.h"
#include "core/trace_params.h"
#include "core/trace_store.h"

using platform::CCmdUI;
using platform::MenuItem;
using platform::MenuResource;

void CMarlock95View::RegisterOlderInstrumentCommands() {
  auto hasTraces = [](CCmdUI& ui) { ui.Enable(parameter.i_number_of_traces > 0 && g_TraceStore.ppData != nullptr); };
  m_commands.On(ID_OPEN_TARVEX3_FILE, [this] { OnOpenTarvex3File(); });
  m_commands.On(ID_OPEN_416MX_SEG1_FILE, [this] { OnOpen416MXSeg1File(); });
  m_commands.On(ID_OPEN_HIOKI_8840_FILE, [this] { OnOpenHiokiFile(); });
  m_commands.On(ID_OPEN_HIOKI_8826_FILE, [this] { OnOpenHioki8826File(); });
  m_commands.On(ID_OPEN_HIOKI_8860_FILE, [this] { OnOpenHioki8860File(); });
  m_commands.On(ID_HIOKI_INPUT_GAIN, [this] { OnHiokiInputGain(); }, hasTraces);
  m_commands.On(ID_READ_LASER_DOPPLER_FILE, [this] { OnReadLaserDopplerFile(); });
  m_commands.On(ID_READ_PEMRY_FILE, [this] { OnReadPemryFile(); });
  m_commands.On(ID_OPEN_TEXT_DATA_FILE, [this] { OnOpenTextDataFile(); });
  m_commands.On(ID_READ_ARLO_VENN_FILE, [this] { OnReadArloVennFile(); });
  m_commands.On(ID_READ_NAGOYA_TEXT_FILE, [this] { OnReadNagoyaTextFile(); });
  m_commands.On(ID_OPEN_BINARY_WAVEFORM_FILE, [this] { OnOpenBinaryWaveformFile(); });
  m_commands.On(ID_READ_OSTBY_FENNICK_FILE, [this] { OnReadOstbyFennickFile(); });
  m_commands.On(ID_READ_DORNAY_FENNICK_FILE, [this] { OnReadDornayFennickFile(); });
  m_commands.On(ID_WRITE_DORNAY_FENNICK_FILE, [this] { OnWriteDornayFennickFile(); }, hasTraces);
}

void AddOlderInstrumentMenuEntries(MenuResource& menu, int language) {
  (void)language;
  MenuItem* file = menu.FindPopupOf(ID_APP_EXIT);
  if (!file) return;
  if (menu.id == IDR_COMPLETE_MENU) {
    MenuItem& tarvex = file->PopupNamed("QEL Tarvex series", ID_START_NEW_PROCESSING);
    tarvex.AddCommand("Open Tarvex3 file", ID_OPEN_TARVEX3_FILE);
    tarvex.AddCommand("Open QEL 416MX (SEG1) file", ID_OPEN_416MX_SEG1_FILE);
  } else {
    file->AddCommand("Open Tarvex-3 file", ID_OPEN_TARVEX3_FILE, ID_START_NEW_PROCESSING);
    file->AddCommand("Open QEL 416MX (SEG1) file", ID_OPEN_416MX_SEG1_FILE, ID_START_NEW_PROCESSING);
  }

  MenuItem& option = file->PopupNamed("Option", ID_START_NEW_PROCESSING);
  option.AddCommand("Open text data file", ID_OPEN_TEXT_DATA_FILE);
  MenuItem& recorder = option.PopupNamed("Memory recorder");
  recorder.AddCommand("Open Hioki memory recorder (8840) file", ID_OPEN_HIOKI_8840_FILE);
  recorder.AddCommand("Open Hioki memory recorder (8826, 8841, 8842) file", ID_OPEN_HIOKI_8826_FILE);
  recorder.AddCommand("Open Hioki memory recorder (8860, 8861) file", ID_OPEN_HIOKI_8860_FILE);
  recorder.AddCommand("Input gain", ID_HIOKI_INPUT_GAIN);
  MenuItem& etc = option.PopupNamed("etc.");
  etc.AddCommand("Read laser doppler file", ID_READ_LASER_DOPPLER_FILE);
  etc.AddCommand("Read Pemry's file", ID_READ_PEMRY_FILE);
  etc.AddCommand("Read Arlo Venn's file", ID_READ_ARLO_VENN_FILE);
  etc.AddCommand("Read Ostby Fennick's file", ID_READ_OSTBY_FENNICK_FILE);
  etc.AddCommand("Read Dornay Fennick's file", ID_READ_DORNAY_FENNICK_FILE);
  etc.AddCommand("Write Dornay Fennick's file", ID_WRITE_DORNAY_FENNICK_FILE);
}
