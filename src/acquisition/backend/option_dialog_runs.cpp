// The back-end's option dialogs: each is filled from the back-end's fields
// and, when accepted, gives its values back.
#include <algorithm>

#include "acquisition/acquisition.h"
#include "acquisition/backend/measuring_conditions_dialog.h"
#include "acquisition/backend/option_dialogs.h"
#include "app/view.h"

namespace option_dialog_runs_detail {

// Runs a channel-code dialog over `codes`; 1 when accepted with a change.
int RunChannelCodes(CChannelCodeDialog& dialog, unsigned char* codes, int channels, int maxCode, CMarlock95View* view) {
  dialog.m_pCodes = codes;
  // The dialog keeps its codes in arrays of kMaxRows entries, so a count of 60 is cut to 48 and a
  // negative one becomes 0.
  dialog.m_nChannels = std::clamp(channels, 0, CChannelCodeDialog::kMaxRows);
  dialog.m_iMaxCode = maxCode;
  // Runs while the dialog is still open, because the codes are written into the back-end at each
  // change; a null view just gets no repaint.
  dialog.m_onChange = [view] {
    if (view) view->Invalidate();
  };
  // Cancel and an accepted run without a change both give 0, so a caller cannot tell them apart.
  if (dialog.DoModal() != platform::IDOK) return 0;
  return dialog.Changed() ? 1 : 0;
}

// The spread dialog over `spread` (cable type and directions, each 0 or 1);
// true when accepted.
bool RunSpread(CSpreadSettings& spread, int channels) {
  CDlgSpread dialog;
  dialog.m_nChannels = channels;
  dialog.m_iCableChannel = spread.iCableChannel;
  const int sections[4] = {spread.iDirectionFirst, spread.iDirectionSecond, spread.iDirectionThird,
                           spread.iDirectionFourth};
  std::copy_n(sections, 4, dialog.m_iDirection);
  dialog.m_iDirection24[0] = spread.iDirectionFirst24;
  dialog.m_iDirection24[1] = spread.iDirectionSecond24;
  // The dialog worked on its own copies, so returning here leaves `spread` as it was.
  if (dialog.DoModal() != platform::IDOK) return false;
  // Maps everything but 1 to 0, the normal order or the 12-channel cables, so the settings hold
  // nothing but 0 and 1.
  const auto flag = [](int v) { return v == 1 ? 1 : 0; };
  spread.iCableChannel = flag(dialog.m_iCableChannel);
  spread.iDirectionFirst = flag(dialog.m_iDirection[0]);
  spread.iDirectionSecond = flag(dialog.m_iDirection[1]);
  spread.iDirectionThird = flag(dialog.m_iDirection[2]);
  spread.iDirectionFourth = flag(dialog.m_iDirection[3]);
  spread.iDirectionFirst24 = flag(dialog.m_iDirection24[0]);
  spread.iDirectionSecond24 = flag(dialog.m_iDirection24[1]);
  return true;
}

// The automatic shift stack dialog over the switch and the reference
// channel; true when accepted.
bool RunAutomaticShift(int& automaticShift, int& referenceChannel, int channels) {
  CDlgAutomaticShiftStack dialog;
  dialog.m_bAutomaticShift = automaticShift;
  dialog.m_iReferenceChannel = referenceChannel;
  dialog.m_nChannels = channels;
  if (dialog.DoModal() != platform::IDOK) return false;
  automaticShift = dialog.m_bAutomaticShift;
  referenceChannel = dialog.m_iReferenceChannel;
  return true;
}

}  // namespace option_dialog_runs_detail

// The highest gain code is one below the number of gains, held within the four code columns: 3
// gains give 2, and a count of 0 still gives 0. The networked recorder has two columns, hence 1.
int CAcquisition::MaxGainCode() const {
  if (dynamic_cast<const CAcquisitionPellow*>(this)) return 1;
  return std::clamp(nGainCount - 1, 0, 3);
}

int CAcquisition::MaxChannelCode() const {
  if (dynamic_cast<const CAcquisitionPellow*>(this)) return 7;
  return ChannelCodeFor(kLibraryChannels);
}

// The recorder kind is set before the run because it decides which gain columns the dialog offers.
int CAcquisition::EditGains(CMarlock95View* view, int channels) {
  CDlgGain dialog;
  dialog.m_bNetworked = dynamic_cast<CAcquisitionPellow*>(this) != nullptr;
  dialog.m_bXP24 = dynamic_cast<CAcquisitionXP24*>(this) != nullptr;
  return option_dialog_runs_detail::RunChannelCodes(dialog, gain_bf, channels, MaxGainCode(), view);
}

// Edits the same gain_bf array as EditGains, under the same highest code.
int CAcquisition::EditAllGains(CMarlock95View* view, int channels) {
  CDlgGain2 dialog;
  return option_dialog_runs_detail::RunChannelCodes(dialog, gain_bf, channels, MaxGainCode(), view);
}

int CAcquisition::EditHolds(CMarlock95View* view, int channels) {
  CDlgHold dialog;
  return option_dialog_runs_detail::RunChannelCodes(dialog, hold_bf, channels, 1, view);
}

// The callbacks keep the bare view pointer, so the view must outlive the returned set. The spread
// and shift runs need no view, as they change just the values passed to them.
CAcquisitionOptionDialogs BackEndOptionDialogs(CMarlock95View* view) {
  CAcquisitionOptionDialogs dialogs;
  dialogs.editGains = [view](CAcquisition& backEnd, int channels) { backEnd.EditGains(view, channels); };
  dialogs.editAllGains = [view](CAcquisition& backEnd, int channels) { backEnd.EditAllGains(view, channels); };
  dialogs.editHolds = [view](CAcquisition& backEnd, int channels) { backEnd.EditHolds(view, channels); };
  dialogs.editSpread = option_dialog_runs_detail::RunSpread;
  dialogs.editAutomaticShift = option_dialog_runs_detail::RunAutomaticShift;
  return dialogs;
}

// Gives 1 on every accepted run, even with both values unchanged, unlike the gain and hold runs;
// Cancel leaves both arguments alone.
int CAcquisition::EditDisplay(int& normalize, int& plotMode) {
  CDlgDisplay dialog;
  dialog.m_iNormalize = normalize;
  dialog.m_iPlotMode = plotMode;
  if (dialog.DoModal() != platform::IDOK) return 0;
  normalize = dialog.m_iNormalize;
  plotMode = dialog.m_iPlotMode;
  return 1;
}
