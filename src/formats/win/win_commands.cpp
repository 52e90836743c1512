// The view's WIN-format commands: the channel-selection option of the WIN
// reader, the channel the array analyses take from each WIN file, the
// explicit open command, and the completion step that the WIN and SEG1
// opens share.
#include <algorithm>
#include <exception>

#include "app/recent_file_list.h"
#include "app/document.h"
#include "app/record_install.h"
#include "core/file_type.h"
#include "core/record_values.h"
#include "core/globals.h"
#include "core/settings_exchange.h"
#include "core/settings_section.h"
#include "app/view.h"
#include "app/view_loading.h"
#include "app/view_state.h"
#include "core/dialogs/generic_dialogs.h"
#include "core/header.h"
#include "core/read_report.h"
#include "core/trace_params.h"
#include "core/store/trace_rows.h"
#include "core/store/trace_store.h"
#include "core/utilities.h"
#include "formats/common/ask_questions.h"
#include "formats/common/dlg_shot_location.h"
#include "formats/recorders/velocity_logging/sonic_log_converter.h"
#include "formats/seg2/seg2_commands.h"
#include "formats/seg2/seg2_file.h"
#include "formats/strong_motion/earthquake_command_ids.h"
#include "formats/win/win_file_reader.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "platform/command_rows.h"

using namespace platform;

void CMarlock95View::SetWinFormatMode(int mode) {
  if (!m_pDocument) return;
  m_pDocument->iWinFormatMode = mode;
  CSettingsSection().PutInt(kWinFormatModeSetting, mode);
}

namespace win_commands_detail {

// The channel in use before the last channel was chosen.
constexpr const char* kWinChannelBeforeLastSetting = "iWinFormatChannelToUseTemp";

}  // namespace win_commands_detail

void CMarlock95View::OnWinLastChannel() {
  if (!m_pDocument) return;
  int& channel = m_pDocument->iWinFormatChannelToUse;
  CSettingsSection settings;
  const auto exchange = [&](CSettingsExchange& x) { x.Int(win_commands_detail::kWinChannelBeforeLastSetting, channel); };
  if (channel == -1) {
    ReadSettings(settings, exchange);
  } else {
    WriteSettings(settings, exchange);
    channel = -1;
  }
  settings.PutInt(kWinChannelToUseSetting, channel);
}

void CMarlock95View::OnWinSetChannelToUse() {
  if (!m_pDocument) return;
  int& channel = m_pDocument->iWinFormatChannelToUse;
  CSettingsSection settings;
  int value = channel;
  if (channel == -1) settings.GetInt(win_commands_detail::kWinChannelBeforeLastSetting, value);
  // The last-channel option without a remembered channel: the prompt offers
  // channel 0, a value it takes.
  if (value < 0 || value > 5) value = 0;
  while (true) {
    CDlgIntegerInput dlg;
    dlg.m_csPrompt = "Enter channel number to use (starts from 0) ";
    dlg.m_nValue = value;
    if (dlg.DoModal() != IDOK) return;
    if (dlg.m_nValue >= 0 && dlg.m_nValue <= 5) {
      channel = dlg.m_nValue;
      settings.PutInt(kWinChannelToUseSetting, channel);
      return;
    }
    AfxMessageBox("Channel number must be 0 to 5");
    value = dlg.m_nValue;
  }
}

void CMarlock95View::OnReadWinFile() {
  CTraceStore& s = g_TraceStore;
  if (!s.ppData || !s.pHeaders) return;
  // The traces in memory become undo level 1 once a file is read; a
  // cancelled or refused open leaves memory and both undo levels as they were.
  CTraceStoreLoad load(true, true);
  const int before = parameter.i_number_of_traces;
  int first = 0;
  int append = 0;
  if (before > 0) {
    CDlgOpenStatus status;
    status.m_iChoice = 0;
    if (status.DoModal() != IDOK) return;
    if (status.m_iChoice == 1) {
      first = before;
      append = 1;
    }
  }
  FileDialogSpec spec;
  spec.title = "Win format file";
  spec.filter = "Win format file(*.*)|*.*||";
  spec.initialName = "*.*";
  spec.initialFolder = g_csDataFolder;
  auto path = GetUi().GetOpenFileName(spec);
  if (!path || path->empty()) return;


  // As many channels as the file's first second holds; of four to six, the
  // first three.
  CWinFileReader reader;
  CReadReport report = CReadReport::ForUser();
  int result = 0;
  try {
    result = reader.ReadWinFile(*path, 0, 1.0f, s.ppData, s.pHeaders, first, 1, report);
  } catch (const std::exception&) {
    result = 0;
  }
  report.Show();
  // A reading that failed, or gave values the program cannot live with,
  // leaves the traces in memory as they were; so does a question of the
  // completion that is cancelled (the interval, the source location).
  if (result < 1 || !AdmitRecordValues(*path, s.pHeaders + first, s.ppData + first, result, nullptr, true)) return;
  for (int t = first; t < first + result; ++t) {
    CSeg2File::RemoveMean(s.ppData[t], s.pHeaders[t].i_samples);
    CSeg2File::RemoveLinearTrend(s.ppData[t], s.pHeaders[t].i_samples);
  }
  g_csDataFolder = GetFolderPart(*path);
  if (FinishOpenedFile(*path, append, first, first + result) != 1) return;
  load.Commit();
  Invalidate();
}

int CMarlock95View::FinishOpenedFile(const std::string& path, int append, int firstNew, int count) {
  CTraceStore& s = g_TraceStore;
  if (!s.pHeaders || count < 1) return 0;

  parameter.i_max_samples = CSeg2File::MaxSampleCount(count, s.pHeaders);
  parameter.f_sampling_ms = s.pHeaders[0].f_sampling / 1000.0f;
  if (parameter.f_sampling_ms <= 0.0f && !AskSamplingTime()) return 0;

  if (append == 1) {
    // The appended traces' own shot is offered (see OpenSeg2FileWithDialog).
    const int offered = std::clamp(firstNew, 0, count - 1);
    CDlgShotLocation dlg;
    dlg.m_bChangeComponent = 1;
    dlg.m_iComponent = CDlgShotLocation::ComponentChoice(s.pHeaders[offered].i_component);
    dlg.m_fSourceLocation = CmToMetres(s.pHeaders[offered].i_source);
    if (dlg.DoModal() != IDOK) return 0;
    for (int t = std::max(firstNew, 0); t < count; ++t) {
      if (dlg.m_bChangeComponent) s.pHeaders[t].i_component = dlg.m_iComponent + 1;
      s.pHeaders[t].i_source = TruncatedCentimetres(dlg.m_fSourceLocation);
    }
  }

  parameter.f_time_start = 0.0f;
  parameter.i_samples_shown = parameter.i_max_samples;
  parameter.f_time_end = parameter.i_max_samples * parameter.f_sampling_ms;
  parameter.i_traces_shown = count;
  CNewRecord record;
  record.origin = append == 1 ? RecordOrigin::kAppended : RecordOrigin::kFile;
  record.first = firstNew;
  record.count = count;
  record.path = path;
  record.fileType = kFileOtherFormat;
  InstallRecord(record);
  SortTraceRowsByReceiver(count);
  parameter.f_first_receiver = CmToMetres(s.pHeaders[0].i_receiver);
  parameter.f_last_receiver = CmToMetres(s.pHeaders[count - 1].i_receiver);
  // Every question answered: the file names the window and joins the
  // recent files.
  ::AddToRecentFileList(path);
  SetWindowTitleFromPath(path);
  return 1;
}

void CMarlock95View::OnConvertSonicLog() {
  FileDialogSpec spec;
  spec.title = "Sonic data file";
  spec.filter = "Sonic data file(*.LGX)|*.LGX||";
  spec.initialName = "*.LGX";
  spec.overwritePrompt = false;
  auto path = GetUi().GetSaveFileName(spec);
  if (!path || path->empty()) return;
  CSonicLogConverter converter;
  converter.SetNames(*path);
  AfxMessageBox(Format("Nmuber of total traces = %d", converter.Convert()));
}

namespace win_commands_detail {

using View = CMarlock95View;

// How many channels a WIN file is read with (0 all, 1 the first three, 2
// the latter three).
template <int Mode>
void WinFormatMode(View& v) { v.SetWinFormatMode(Mode); }
template <int Mode>
void WinFormatModeRule(View& v, CCmdUI& ui) {
  CMarlock95Doc* document = v.GetDocument();
  const bool current = document && document->iWinFormatMode == Mode;
  ui.SetCheck(current ? 1 : 0);
  ui.Enable(document && !current);
}

const platform::CommandRow<View> kCommands[] = {
    {ID_WIN_READ_ALL_CHANNELS, WinFormatMode<0>, WinFormatModeRule<0>},
    {ID_WIN_READ_FIRST_THREE, WinFormatMode<1>, WinFormatModeRule<1>},
    {ID_WIN_READ_LATTER_THREE, WinFormatMode<2>, WinFormatModeRule<2>},
    {ID_WIN_LAST_CHANNEL, [](View& v) { v.OnWinLastChannel(); }, [](View& v, CCmdUI& ui) {
       CMarlock95Doc* document = v.GetDocument();
       ui.Enable(document != nullptr);
       ui.SetCheck(document && document->iWinFormatChannelToUse == -1 ? 1 : 0);
     }},
    {ID_WIN_SET_CHANNEL_TO_USE, [](View& v) { v.OnWinSetChannelToUse(); },
     [](View& v, CCmdUI& ui) { ui.Enable(v.GetDocument() != nullptr); }},
    {ID_WIN_READ_FILE, [](View& v) { v.OnReadWinFile(); }, nullptr, platform::kReplacesRecord},
    {ID_SONIC_LOG_CONVERSION, [](View& v) { v.OnConvertSonicLog(); }},
};

}  // namespace win_commands_detail

void CMarlock95View::RegisterWinFormatCommands() {
  platform::AddCommands<CMarlock95View>(m_commands, *this, win_commands_detail::kCommands);
}
