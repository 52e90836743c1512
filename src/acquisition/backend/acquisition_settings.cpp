// The recording parameters in the profile (section "General") and the
// measuring-conditions round trip.
#include <algorithm>

#include "acquisition/acquisition.h"
#include "acquisition/backend/acquisition_dialogs.h"
#include "acquisition/backend/acquisition_geometry.h"
#include "acquisition/recording_services.h"
#include "acquisition/survey_line.h"
#include "core/globals.h"
#include "core/settings_exchange.h"
#include "core/settings_section.h"
#include "platform/text.h"

using platform::Format;

namespace acquisition_settings_detail {

// Kept apart from ExchangeSettings() so that SaveTriggerLevel() can write this one key under the
// same name. It gives no range; LoadSettings() checks the value after reading.
void ExchangeTriggerLevel(float& level, CSettingsExchange& x) { x.Float("SignalTriggerLevel", level); }

// The recording parameters: each key once, with its variable and the range
// a read brings it into. A line without a name is stored as line 0.
void ExchangeSettings(CAcquisition& a, CSettingsExchange& x) {
  // Without a survey line its key is neither read nor written, and the rest of the exchange goes
  // on.
  if (g_pSurveyLine) {
    CSurveyLine& line = *g_pSurveyLine;
    if (!x.Reading() && line.m_csLineName.empty() && line.m_iLine < 0) line.m_iLine = 0;
    x.Int(kLineNameSetting, line.m_iLine, -1, 675);
  }
  x.Int(kNextRecordSetting, a.NextID, 0, 9999);
  x.Byte("setPRM.disp_ch", a.setPRM.disp_ch, 0, a.MaxChannelCode());
  x.Byte("setPRM.m_size", a.setPRM.m_size, 0, 4);
  // The upper limit comes from the back-end in use, so a rate code stored with a longer interval
  // list is brought into this one's range. The gain codes below follow nGainCount in the same way.
  x.Byte("setPRM.rate", a.setPRM.rate, 0, a.nSampleIntervals - 1);
  x.Byte("setPRM.pre_trig", a.setPRM.pre_trig, 0, 1);
  x.Byte("setPRM.stk_flg", a.setPRM.stk_flg, 0, 3);
  x.Int("TriggerMode", a.TriggerMode, 0, kSignalTriggerMode);
  // The profile holds gains and holds for indices 0 to 23; an entry beyond these keeps its value
  // in memory on a read.
  for (int i = 0; i < 24; ++i) {
    x.Byte(Format("gain_bf_%d", i), a.gain_bf[i], 0, a.nGainCount - 1);
    x.Byte(Format("hold_bf_%d", i), a.hold_bf[i], 0, 1);
  }
  x.Int("iCableChannel", a.iCableChannel, 0, 1);
  x.Int("iDirectionFirst", a.iDirectionFirst, 0, 1);
  x.Int("iDirectionSecond", a.iDirectionSecond, 0, 1);
  x.Int("iDirectionThird", a.iDirectionThird, 0, 1);
  x.Int("iDirectionFourth", a.iDirectionFourth, 0, 1);
  x.Int("iDirectionFirst24", a.iDirectionFirst24, 0, 1);
  x.Int("iDirectionSecond24", a.iDirectionSecond24, 0, 1);
  ExchangeTriggerLevel(a.SignalTriggerLevel, x);
  x.Int("bAutomaticShift", a.bAutomaticShift, 0, 1);
  x.Int("iReferenceChannel", a.iReferenceChannel, 0, 24);
  x.Int("bAutomaticRearm", a.bAutomaticRearm, 0, 1);
  x.Int("SaveAux", a.SaveAux, 0, 1);
  x.Int(kModelessDialogSetting, a.bUseModelessDialog, 0, 1);
  x.Int("bManualReceiverInterval", a.bManualReceiverInterval, 0, 1);
  for (int i = 0; i < kLibraryInputRows; ++i) x.Int(Format("KVD-XP24-Offset-%d", i), a.nChannelOffset[i]);
  for (int i = 0; i < kAcquisitionChannels; ++i) x.Int(Format("iReceiverDistance-%d", i), a.iReceiverDistance[i]);
  for (int i = 0; i < kAcquisitionChannels; ++i)
    x.Int(Format("bSignalTriggerActive-%d", i), a.bSignalTriggerActive[i], 0, 1);
}

}  // namespace acquisition_settings_detail

// A channel offset that is not stored is 0; a stored trigger level below 0
// (or not a number) gives the default 10.
void CAcquisition::LoadSettings() {
  std::fill_n(nChannelOffset, kLibraryInputRows, 0);
  CSettingsSection s;
  CSettingsExchange read(s, CSettingsExchange::Direction::Read);
  acquisition_settings_detail::ExchangeSettings(*this, read);
  // The comparison is negated on purpose: NaN fails every ordered comparison, so a plain test for
  // less than 0 would let it through.
  if (!(SignalTriggerLevel >= 0.0f)) SignalTriggerLevel = 10.0f;
  nDrawChannels = ChannelCount();
  // trig_level is derived, not stored: the signal trigger mode gives 0 and another mode passes its
  // own number. ApplySettingsDialog() repeats this rule, so change both together.
  setPRM.trig_level = static_cast<std::uint8_t>(TriggerMode == kSignalTriggerMode ? 0 : TriggerMode);
}

void CAcquisition::SaveSettings() {
  CSettingsSection s;
  // Saving runs the same exchange as loading, with the direction reversed, so a key added to
  // ExchangeSettings() is both read and written.
  CSettingsExchange write(s, CSettingsExchange::Direction::Write);
  acquisition_settings_detail::ExchangeSettings(*this, write);
}

void CAcquisition::FillLengthList(CDlgDataAcquisition& dialog) {
  dialog.m_csLengthTexts.clear();
  for (int samples : kSamplesOfLengthCode) dialog.m_csLengthTexts.push_back(Format("%d", samples));
}

void CAcquisition::FillRateList(CDlgDataAcquisition& dialog) {
  FillLengthList(dialog);
  dialog.m_csRateTexts.clear();
  dialog.m_fRateValues.clear();
  // Text and value are added in pairs, so one index serves both lists and is also the rate code
  // kept in setPRM.rate. The text drops the fraction: an interval of 33.333 would show as 33.
  for (int i = 0; i < nSampleIntervals; ++i) {
    dialog.m_csRateTexts.push_back(Format("%d", static_cast<int>(fSampleIntervals[i])));
    dialog.m_fRateValues.push_back(fSampleIntervals[i]);
  }
}

void CAcquisitionXP24::FillRateList(CDlgDataAcquisition& dialog) {
  // The base fills the lists first, since the next line replaces an entry that must already exist:
  // 33 becomes 33.333.
  CAcquisition::FillRateList(dialog);
  dialog.m_csRateTexts[0] = Format("%.3f", static_cast<double>(fSampleIntervals[0]));
}

int CAcquisition::EditSettings(CMarlock95View* view, int channels) {
  return EditSettings(view, channels, BackEndOptionDialogs(view));
}

// Fills the dialog from the back-end, runs it, and after OK takes the values over and stores them.
// Returns 1 when they are taken, and 0 when the dialog is cancelled or the stacked shots may not
// be ended; in the second case nothing has been applied yet.
int CAcquisition::EditSettings(CMarlock95View* view, int channels, const CAcquisitionOptionDialogs& optionDialogs) {
  const int code = ChannelCodeFor(channels);
  if (code < 5) iDirectionFirst = 0;
  // ChannelCodeFor() can answer 9, which is past the end of the table, hence the limit of 7.
  const int recorded = kChannelCountOfCode[std::min(code, 7)];

  CDlgDataAcquisition dialog(optionDialogs);
  // The stored channel code is offered no higher than the one that fits the channels asked for: a
  // stored 6 with a fitting code of 4 shows as 4.
  dialog.m_iChannelCode = std::min<int>(setPRM.disp_ch, code);
  dialog.m_iLengthCode = setPRM.m_size;
  dialog.m_iRateCode = setPRM.rate;
  dialog.m_iPreTrigger = setPRM.pre_trig;
  dialog.m_iStackMode = setPRM.stk_flg;
  dialog.m_iTriggerMode = TriggerMode;
  dialog.m_nID = NextID;
  dialog.m_fSourcePosition = fSourcePosition;
  dialog.m_fFirstReceiver = fFirstReceiver;
  dialog.m_fReceiverInterval = AcquisitionReceiverInterval();
  dialog.m_csLineId = g_pSurveyLine ? g_pSurveyLine->LineIdText() : std::string();
  dialog.m_iAutomaticRearm = bAutomaticRearm;
  dialog.m_iSaveAux = SaveAux;
  dialog.m_fSignalTriggerLevel = SignalTriggerLevel;
  dialog.m_bIrregularInterval = bManualReceiverInterval;
  // The list covers the recorded channels but stops at the size of the distance array, so the copy
  // cannot run past its end.
  dialog.m_nReceiverDistances.assign(iReceiverDistance, iReceiverDistance + std::min(recorded, kAcquisitionChannels));

  iProcedureKind = g_pSurveyLine && g_pSurveyLine->m_pProcedure ? g_pSurveyLine->m_pProcedure->GetKindCode() : 0;
  dialog.m_csPositionLabel = iProcedureKind == 6 ? Tr("Receiver location", "受振点位置")
                                                 : Tr("Source location", "起振点位置");
  dialog.m_iProcedureKind = iProcedureKind;
  dialog.m_pAcquisition = this;
  dialog.m_pView = view;
  dialog.m_nViewChannels = channels;
  dialog.m_bXP24 = dynamic_cast<CAcquisitionXP24*>(this) != nullptr;
  if (const auto* networked = dynamic_cast<CAcquisitionPellow*>(this)) {
    dialog.m_bNetworked = 1;
    dialog.m_nRecorderChannels = networked->nPellowChanneles;
  }
  FillRateList(dialog);
  if (dialog.DoModal() != platform::IDOK) return 0;
  // Another stack mode, or a new line ID whose new file list begins a new
  // job, ends the shots stacked so far: they are saved or discarded first,
  // or nothing of the dialog is taken.
  const bool otherStackMode = std::clamp(dialog.m_iStackMode, 0, 3) != setPRM.stk_flg;
  // Without a view the question is skipped. When both reasons apply, the new line is the one
  // named.
  if (view && (otherStackMode || dialog.m_bEmptyFileGroup) &&
      !MayEndUnsavedRecording(*view, dialog.m_bEmptyFileGroup ? RecordingBoundary::kNewLine
                                                               : RecordingBoundary::kStackMode))
    return 0;

  CSettingsChange change;
  // Sets fSourcePosition, which SetDepth() below passes on as the receiver depth, so the order
  // matters.
  ApplySettingsDialog(change, dialog, view);
  dialog.ApplyLineChoice();
  // In a downhole line the location asked is the receiver depth.
  if (g_pSurveyLine && g_pSurveyLine->m_iType == 6 && g_pSurveyLine->m_pProcedure)
    g_pSurveyLine->m_pProcedure->SetDepth(fSourcePosition);
  if (ChannelCodeFor(channels) < 5) iDirectionFirst = 0;
  if (bManualReceiverInterval == 1) {
    // The list may be shorter than the array, so only as many distances as both hold are copied;
    // the rest of the array keeps its values.
    const int n = std::min<int>(static_cast<int>(dialog.m_nReceiverDistances.size()), kAcquisitionChannels);
    std::copy_n(dialog.m_nReceiverDistances.begin(), n, iReceiverDistance);
  }
  // Comes last so that the spread and the distances set above are stored as well.
  SaveSettings();
  return 1;
}

// Takes the dialog's values over and reports in result what differs. Each value is compared before
// it is stored, or no difference would be seen. Length, rate, pre-trigger, trigger mode and
// sub-dialog changes set bChanged; a new channel code, stack mode or position does not.
void CAcquisition::ApplySettingsDialog(CSettingsChange& result, CDlgDataAcquisition& dialog, CMarlock95View*) {
  result = CSettingsChange{};
  // The clamp comes before the narrowing: a code of -1 would otherwise turn into 255, while here
  // it becomes 0.
  setPRM.disp_ch = static_cast<std::uint8_t>(std::clamp(dialog.m_iChannelCode, 0, 7));
  const int length = std::clamp(dialog.m_iLengthCode, 0, 4);
  if (length != setPRM.m_size) result.bChanged = 1;
  setPRM.m_size = static_cast<std::uint8_t>(length);
  const int rate = std::clamp(dialog.m_iRateCode, 0, nSampleIntervals - 1);
  if (rate != setPRM.rate) result.bChanged = result.bRateChanged = 1;
  setPRM.rate = static_cast<std::uint8_t>(rate);
  if (dialog.m_bSubDialogChanged) result.bChanged = 1;
  const int preTrigger = std::clamp(dialog.m_iPreTrigger, 0, 1);
  if (preTrigger != setPRM.pre_trig) result.bChanged = 1;
  setPRM.pre_trig = static_cast<std::uint8_t>(preTrigger);
  setPRM.stk_flg = static_cast<std::uint8_t>(std::clamp(dialog.m_iStackMode, 0, 3));
  const int trigger = std::clamp(dialog.m_iTriggerMode, 0, kSignalTriggerMode);
  if (trigger != TriggerMode) result.bChanged = result.bTriggerChanged = 1;
  TriggerMode = trigger;
  setPRM.trig_level = static_cast<std::uint8_t>(TriggerMode == kSignalTriggerMode ? 0 : TriggerMode);
  NextID = std::clamp(dialog.m_nID, 0, 9999);
  fFirstReceiver = dialog.m_fFirstReceiver;
  fSourcePosition = dialog.m_fSourcePosition;
  // The interval is kept in the shared surface-wave parameters rather than in this object, so the
  // new value reaches their other readers too.
  SetAcquisitionReceiverInterval(dialog.m_fReceiverInterval);
  if (g_pSurveyLine) g_pSurveyLine->SetLineIdText(dialog.m_csLineId);
  bAutomaticRearm = dialog.m_iAutomaticRearm != 0 ? 1 : 0;
  SaveAux = dialog.m_iSaveAux != 0 ? 1 : 0;
  bManualReceiverInterval = dialog.m_bIrregularInterval != 0 ? 1 : 0;
  SignalTriggerLevel = dialog.m_fSignalTriggerLevel;
  // Follows the channel code set at the top; LoadSettings() does the same after reading it.
  nDrawChannels = ChannelCount();
}

// Returns 1 after OK, with the level stored at once, and 0 on cancel, with the level unchanged.
int CAcquisition::EditTriggerLevel() {
  CDlgSignalTriggerLevel dialog;
  dialog.m_fLevel = SignalTriggerLevel;
  if (dialog.DoModal() != platform::IDOK) return 0;
  SignalTriggerLevel = dialog.m_fLevel;
  SaveTriggerLevel();
  return 1;
}

// Writes the one key, so other settings changed in memory but not yet saved stay out of the
// profile.
void CAcquisition::SaveTriggerLevel() {
  CSettingsSection s;
  WriteSettings(s, SignalTriggerLevel, acquisition_settings_detail::ExchangeTriggerLevel);
}
