// Program option commands of the view: language, length unit, menu type,
// display and picking switches, numeric options kept in the settings, and
// the trace store's dimensions; also the shared enabling rules that serve
// commands of many menus.
#include "app/option_commands.h"

#include <algorithm>

#include "app/command_ids.h"
#include "app/view_setting_names.h"
#include "core/globals.h"
#include "app/main_frame.h"
#include "core/settings_section.h"
#include "app/view.h"
#include "app/view_state.h"
#include "core/dialogs/generic_dialogs.h"
#include "core/trace_params.h"
#include "core/store/trace_store.h"
#include "display/display_state.h"
#include "downhole/dlg_polarization_setup.h"
#include "downhole/downhole_table.h"
#include "filelist/group/file_list.h"
#include "links/links_command_ids.h"
#include "platform/command_rows.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "platform/compiler_reports.h"

using namespace platform;

// These two switches hold 1 or -1, not 1 or 0: their commands flip the sign, and the menu ticks
// them when the value is 1. A value of 0 would stay 0 at each flip and could not be switched on.
int g_iShowMouseLocation = 1;
int g_iContinuousPicking = 1;

// The controls are bound to the members, so RunDimensionDialog fills these before DoModal and
// reads them after it. The number of files is for display only.
CDlgProperty::CDlgProperty() : CDialog(IDD, "Dimension size") {
  BindEdit(IDC_MAX_SAMPLES, "Present maximum samples", m_nMaxSamples);
  BindEdit(IDC_MAX_TRACES, "Present maximum traces", m_nMaxTraces);
  BindEdit(IDC_MAX_FILES, "Maximum files", m_nMaxFiles).readOnly = true;
  BindCheck(IDC_CHANGE, "Change dimension size", m_bChange);
  AddControl(IDC_WARNING, ControlKind::Static,
             "WARNING: The default program dimensions may be increased; however, your PC memory may be insufficient "
             "for larger dimensions. You may encounter an error next time you try to open the program and the "
             "dimensions will need to be reduced. ");
  AddControl(IDC_SHIFT_NOTE, ControlKind::Static,
             "To reduce the dimensions, press the Shift key when double-clicking the program icon (consult the "
             "manual for full details).");
  AddControl(IDOK, ControlKind::Button, "OK");
  AddControl(IDCANCEL, ControlKind::Button, "Cancel");
}

namespace {

// Anything other than 1 becomes 1, so a stray value such as -1 or 2 turns into a proper flag at
// the first use: 0 gives 1, 1 gives 0, 2 gives 1.
int Toggle01(int flag) { return flag != 1 ? 1 : 0; }

}  // namespace

namespace option_commands_detail {

using View = CMarlock95View;

// Each row joins a command id to its action and, where given, to the rule that enables or ticks
// its menu entry. The lambdas capture nothing and get the view as an argument, so one constant
// table can serve whichever view registers it.
const platform::CommandRow<View> kCommands[] = {
    {ID_OPTION_ENGLISH, [](View& v) { v.OnOptionEnglish(); },
     [](View&, CCmdUI& ui) { ui.SetCheck(g_iLanguage != 1 ? 1 : 0); }},
    {ID_OPTION_METERS, [](View& v) { v.OnOptionMeters(); }, [](View&, CCmdUI& ui) {
       // The unit in use is ticked and disabled, so only a change can be chosen. With "m" set,
       // this entry is ticked and grey while Feet is open to choice.
       ui.Enable(g_csUnit == "ft");
       ui.SetCheck(g_csUnit != "ft" ? 1 : 0);
     }},
    {ID_OPTION_FEET, [](View& v) { v.OnOptionFeet(); }, [](View&, CCmdUI& ui) {
       ui.Enable(g_csUnit == "m");
       ui.SetCheck(g_csUnit != "m" ? 1 : 0);
     }},
    {ID_MENU_TYPE_SIMPLE, [](View& v) { v.OnOptionMenuTypeSimple(); }, [](View&, CCmdUI& ui) {
       ui.Enable(true);
       // The entry names the simple menu, so the tick is the reverse of g_bCompleteMenu.
       ui.SetCheck(g_bCompleteMenu != 1 ? 1 : 0);
     }},
    {ID_SHOW_MOUSE_LOCATION, [](View& v) { v.OnShowMouseLocation(); },
     [](View&, CCmdUI& ui) { ui.SetCheck(g_iShowMouseLocation == 1 ? 1 : 0); }},
    {ID_PICK_CONTINUOUSLY, [](View& v) { v.OnPickContinuously(); },
     [](View&, CCmdUI& ui) { ui.SetCheck(g_iContinuousPicking == 1 ? 1 : 0); }},
    {ID_REVERSE_EXPORT_TEXT, [](View& v) { v.OnReverseExportText(); },
     [](View&, CCmdUI& ui) { ui.SetCheck(g_bReverseExportText == 1 ? 1 : 0); }},
    {ID_SETUP_COORDINATE, [](View& v) { v.OnSetupCoordinate(); }},
    {ID_NEGLECT_RECEIVER_LOCATION, [](View& v) { v.OnNeglectReceiverLocation(); },
     [](View& v, CCmdUI& ui) { ui.SetCheck(v.bNeglectReceiverLocationInTraceHeader == 1 ? 1 : 0); }},
    {ID_CORRELATION_LAG_TIME, [](View& v) { v.OnCorrelationLagTime(); }},
    {ID_MAXIMUM_DATA_LENGTH, [](View& v) { v.OnMaximumDataLength(); },
     [](View& v, CCmdUI& ui) { ui.Enable(g_FileGroup.nFiles > 0 && v.bMaximumDataLength == 1); }},
    {ID_SQRT_IN_AUTOCORRELATION, [](View& v) { v.OnSqrtInAutoCorrelation(); }},
    {ID_DYNAMIC_FUNCTIONS, [](View& v) { v.OnDynamicFunctions(); },
     [](View& v, CCmdUI& ui) { ui.SetCheck(v.bDynamicFunctions == 1 ? 1 : 0); }},
    {ID_POLARIZATION_SETUP, [](View& v) { v.OnPolarizationSetup(); }},
    {ID_DIMENSION_SIZE, [](View& v) { v.OnDimensionSize(); }},
};

}  // namespace option_commands_detail

void CMarlock95View::RegisterOptionCommands() {
  platform::AddCommands<CMarlock95View>(m_commands, *this, option_commands_detail::kCommands);

  // Shared enabling rules (the commands themselves belong to other menus).
  for (int id : kEnabledWithTraces)
    m_commands.OnUpdate(id, [](CCmdUI& ui) { ui.Enable(parameter.i_number_of_traces > 0); });
  // These rules read parameter each time an entry is updated, so they follow the record shown
  // without being registered again.
  for (int id : kEnabledInTimeDomain) m_commands.OnUpdate(id, [](CCmdUI& ui) { ui.Enable(parameter.i_data_domain == kDomainTime); });
}

void CMarlock95View::OnOptionEnglish() {
  // Any value other than 0 goes back to 0, and 0 goes to 1, the value the Japanese texts are
  // chosen by.
  g_iLanguage = g_iLanguage ? 0 : 1;
  // The language is stored twice, once through SetVoskSettingInt and once through SetFamilyInt,
  // under the same name. Both must be written, or the two stores would disagree.
  SetVoskSettingInt(kLanguageSetting, g_iLanguage);
  SetFamilyInt(kLanguageSetting, g_iLanguage);
  // The menu of the other language replaces the one in use.
  if (CMainFrame* frame = GetFrame()) frame->RebuildMenu();
  Invalidate();
}

MARLOCK_BEGIN_IGNORING_STRING_COPY_REPORTS
void CMarlock95View::OnOptionMeters() {
  // Only the name of the unit changes; no stored length is converted here. The redraw lets the
  // display pick it up.
  g_csUnit = "m";
  Invalidate();
}
MARLOCK_END_IGNORING_STRING_COPY_REPORTS

void CMarlock95View::OnOptionFeet() {
  g_csUnit = "ft";
  Invalidate();
}

void CMarlock95View::OnOptionMenuTypeSimple() {
  // Going back to the simple menu needs no question; going to the complete one does, with Cancel
  // as the default button, so that pressing Enter does not switch by accident.
  if (g_bCompleteMenu == 1) {
    g_bCompleteMenu = 0;
  } else {
    if (GetUi().MessageBox(
            " WARNING: Only use the Simple menu \n unless instructed otherwise by Korvane \n Customer Support.",
            "Marlock", MB_OKCANCEL | MB_DEFBUTTON2) != IDOK)
      return;
    g_bCompleteMenu = 1;
  }
  // The menu in use is not rebuilt here, in contrast to the change of language.
  AfxMessageBox("Please re-start the program !");
}

void CMarlock95View::OnShowMouseLocation() { g_iShowMouseLocation = -g_iShowMouseLocation; }

void CMarlock95View::OnPickContinuously() { g_iContinuousPicking = -g_iContinuousPicking; }

// This flag changes in memory only; the switches further down also write theirs to the settings.
void CMarlock95View::OnReverseExportText() { g_bReverseExportText = Toggle01(g_bReverseExportText); }

void CMarlock95View::OnSetupCoordinate() {
  CDlgIntegerInput dlg;
  dlg.m_csPrompt = "XY Coordinate";
  dlg.m_nValue = iCoordinate;
  // Until OK the value lives in the dialog alone, so Cancel leaves both the view and the settings
  // as they were. The other input commands here follow the same pattern.
  if (dlg.DoModal() != IDOK) return;
  iCoordinate = dlg.m_nValue;
  CSettingsSection().PutInt(kCoordinateSetting, iCoordinate);
}

void CMarlock95View::OnNeglectReceiverLocation() {
  bNeglectReceiverLocationInTraceHeader = Toggle01(bNeglectReceiverLocationInTraceHeader);
  CSettingsSection().PutInt(kNeglectReceiverLocationSetting, bNeglectReceiverLocationInTraceHeader);
}

void CMarlock95View::OnCorrelationLagTime() {
  CDlgFloatInput dlg;
  dlg.m_csPrompt = "Enter lag time (msec)";
  dlg.m_fValue = parameter.f_correlation_lag_time;
  if (dlg.DoModal() != IDOK) return;
  // The lag time is kept in parameter, in milliseconds, and written to the settings from there, so
  // the two hold the same value.
  parameter.f_correlation_lag_time = dlg.m_fValue;
  CSettingsSection().PutFloat(kCorrelationLagTimeSetting, parameter.f_correlation_lag_time);
}

void CMarlock95View::OnMaximumDataLength() {
  // The menu rule also asks for files, but the test is repeated here for a call that does not come
  // through an enabled menu entry.
  if (g_FileGroup.nFiles <= 0) return;
  CDlgIntegerInput dlg;
  dlg.m_csPrompt = "Maximum data length";
  dlg.m_nValue = nMaximumDataLength;
  if (dlg.DoModal() != IDOK) return;
  nMaximumDataLength = dlg.m_nValue;
  // Accepting a length also switches the limit on; this command has no way to switch it off. Flag
  // and length are written together, so a later start does not find one without the other.
  bMaximumDataLength = 1;
  CSettingsSection settings;
  settings.PutInt(kMaximumDataLengthOnSetting, bMaximumDataLength);
  settings.PutInt(kMaximumDataLengthSetting, nMaximumDataLength);
}

void CMarlock95View::OnSqrtInAutoCorrelation() {
  bSQRT_in_AutoCorrelation = Toggle01(bSQRT_in_AutoCorrelation);
  CSettingsSection().PutInt(kSqrtInAutoCorrelationSetting, bSQRT_in_AutoCorrelation);
}

void CMarlock95View::OnDynamicFunctions() {
  bDynamicFunctions = Toggle01(bDynamicFunctions);
  CSettingsSection().PutInt(kDynamicFunctionsSetting, bDynamicFunctions);
}

void CMarlock95View::OnPolarizationSetup() {
  CDownholeTable* table = g_pDownholeTable;
  // Without a downhole table there is nothing to set up, and the command ends silently.
  if (!table) return;
  CDlgPolarizationSetup dlg;
  // The dialog works on copies of the four values. They return to the table together after OK, and
  // only then are they saved and the view redrawn.
  dlg.m_bRotateCommonAngle = table->m_bRotateCommonAngle;
  dlg.m_bUseTimeWindow = table->m_bUseTimeWindow;
  dlg.m_fWindowStart = table->m_fWindowStart;
  dlg.m_fWindowEnd = table->m_fWindowEnd;
  if (dlg.DoModal() != IDOK) return;
  table->m_bRotateCommonAngle = dlg.m_bRotateCommonAngle;
  table->m_bUseTimeWindow = dlg.m_bUseTimeWindow;
  table->m_fWindowStart = dlg.m_fWindowStart;
  table->m_fWindowEnd = dlg.m_fWindowEnd;
  table->SavePolarizationSettings();
  Invalidate();
}

// Returns 1 only when new sizes have been accepted and put into g_TraceStore; each other way out
// returns 0 and leaves the store's sizes alone. It allocates nothing: that is left to the caller.
int CMarlock95View::RunDimensionDialog() {
  CDlgProperty dlg;
  dlg.m_nMaxSamples = g_TraceStore.nMaxSamples;
  dlg.m_nMaxTraces = g_TraceStore.nMaxTraces;
  dlg.m_nMaxFiles = g_FileGroup.nMaxWorkGroupFiles;
  // The box starts clear each time, so pressing OK without ticking it changes nothing, even if the
  // numbers were edited.
  dlg.m_bChange = 0;
  if (dlg.DoModal() != IDOK || dlg.m_bChange != 1) return 0;
  std::string reason;
  // Sizes the store can't take are refused here with the reason; the question below is for sizes
  // that are possible but large.
  if (!CheckTraceStoreCapacity(dlg.m_nMaxTraces, dlg.m_nMaxSamples, &reason)) {
    AfxMessageBox("The dimensions can not be used.\n" + reason);
    return 0;
  }
  // The product is formed in 64 bits because it can pass the range of int: 100000 samples times
  // 50000 traces is 5000000000, while a 32-bit int ends at 2147483647.
  if (static_cast<long long>(dlg.m_nMaxSamples) * dlg.m_nMaxTraces > kDimensionWarningSamples &&
      GetUi().MessageBox("The dimensions may be too large for the PC memory. \nIf so, the program may not open and "
                         "report an error.\nIn this case, re-open the program while pressing the shift key.\nThis "
                         "will open the Dimensions dialog box to allow you to reduce the dimensions.\n\n  Proceed ?",
                         "Marlock", MB_YESNO) != IDYES)
    return 0;
  g_TraceStore.nMaxSamples = dlg.m_nMaxSamples;
  g_TraceStore.nMaxTraces = dlg.m_nMaxTraces;
  return 1;
}

void CMarlock95View::OnDimensionSize() {
  // The old sizes must be noted before the dialog runs, since it overwrites them in g_TraceStore;
  // they are the way back if the allocation fails.
  const int oldTraces = g_TraceStore.nMaxTraces, oldSamples = g_TraceStore.nMaxSamples;
  if (RunDimensionDialog() != 1) return;
  const int nTraces = g_TraceStore.nMaxTraces, nSamples = g_TraceStore.nMaxSamples;
  // The record is emptied before its memory is replaced, so its old counts can't be used with
  // arrays of another size.
  parameter.i_number_of_traces = 0;
  parameter.i_max_samples = 0;
  std::string reason;
  // The store, its undo levels and the per-trace arrays of the three
  // parameter sets are all allocated again at the new capacity; the view's
  // work arrays follow, so nothing sized by the old capacity stays in use.
  if (!::AllocateTraceStore(nTraces, nSamples, &reason)) {
    // The old sizes go back first, and the store is then allocated again at them. The record shown
    // before is not brought back; its counts stay at 0.
    g_TraceStore.nMaxTraces = oldTraces;
    g_TraceStore.nMaxSamples = oldSamples;
    ::AllocateTraceStore(oldTraces, oldSamples);
    AfxMessageBox("The dimensions can not be used.\n" + reason);
  }
  // The size is read from g_TraceStore, not from nTraces, so it is also right when the old sizes
  // have been restored.
  m_pfTraceGain.assign(static_cast<std::size_t>(g_TraceStore.nMaxTraces), 1.0f);
  // The loop runs to the capacity, not to the number of traces, which is 0 by now. Each slot must
  // start with no pick, flag 1 and scale 1, because later records will use them.
  for (int i = 0; i < parameter.i_capacity; ++i) {
    parameter.pf_pick[i] = kNoPick;
    parameter.pi_pick_flag[i] = 1;
    parameter.pf_trace_scale[i] = 1.0f;
  }
  // The buffer holds three points for each sample and two more: a capacity of 1000 samples gives
  // 3002 points.
  g_pPointBuffer.assign(static_cast<std::size_t>(3 * g_TraceStore.nMaxSamples + 2), Point{});
  AfxMessageBox("Memory size has been changed ! \n\n Please re-start the program");
  Invalidate();
}
