// The recording parameters in the profile (section "General") and the
// measuring-conditions round trip.
#include <algorithm>

#include "acquisition/acquisition.h"
#include "acquisition/backend/acquisition_dialogs.h"
#include "acquisition/backend/acquisition_geometry.h"
#include "acquisition/survey_line.h"
#include "core/globals.h"
#include "core/settings_section.h"
#include "platform/text.h"

using platform::Format;

namespace acquisition_settings_detail {

// A byte value: read as an int and kept within [low, high].
void GetByte(CSettingsSection& s, const std::string& name, std::uint8_t& value, int low, int high) {
  int v = value;
  s.GetInt(name, v);
  value = static_cast<std::uint8_t>(std::clamp(v, low, high));
}

void GetClamped(CSettingsSection& s, const std::string& name, int& value, int low, int high) {
  s.GetInt(name, value);
  value = std::clamp(value, low, high);
}

void GetFlag(CSettingsSection& s, const std::string& name, int& value) { GetClamped(s, name, value, 0, 1); }

}  // namespace acquisition_settings_detail

void CAcquisition::LoadSettings() {
  using namespace acquisition_settings_detail;
  CSettingsSection s;
  if (g_pSurveyLine) GetClamped(s, "LineName", g_pSurveyLine->m_iLine, -1, 675);
  GetClamped(s, "NextID", NextID, 0, 9999);
  GetByte(s, "setPRM.disp_ch", setPRM.disp_ch, 0, MaxChannelCode());
  GetByte(s, "setPRM.m_size", setPRM.m_size, 0, 4);
  GetByte(s, "setPRM.rate", setPRM.rate, 0, nSampleIntervals - 1);
  GetByte(s, "setPRM.pre_trig", setPRM.pre_trig, 0, 1);
  GetByte(s, "setPRM.stk_flg", setPRM.stk_flg, 0, 3);
  GetClamped(s, "TriggerMode", TriggerMode, 0, kSignalTriggerMode);
  for (int i = 0; i < 24; ++i) {
    int gain = gain_bf[i];
    GetClamped(s, Format("gain_bf_%d", i), gain, 0, nGainCount - 1);
    gain_bf[i] = static_cast<unsigned char>(gain);
    int hold = hold_bf[i];
    GetFlag(s, Format("hold_bf_%d", i), hold);
    hold_bf[i] = static_cast<unsigned char>(hold);
  }
  GetFlag(s, "iCableChannel", iCableChannel);
  GetFlag(s, "iDirectionFirst", iDirectionFirst);
  GetFlag(s, "iDirectionSecond", iDirectionSecond);
  GetFlag(s, "iDirectionThird", iDirectionThird);
  GetFlag(s, "iDirectionFourth", iDirectionFourth);
  GetFlag(s, "iDirectionFirst24", iDirectionFirst24);
  GetFlag(s, "iDirectionSecond24", iDirectionSecond24);
  s.GetFloat("SignalTriggerLevel", SignalTriggerLevel);
  if (!(SignalTriggerLevel >= 0.0f)) SignalTriggerLevel = 10.0f;
  GetFlag(s, "bAutomaticShift", bAutomaticShift);
  GetClamped(s, "iReferenceChannel", iReferenceChannel, 0, 24);
  GetFlag(s, "bAutomaticRearm", bAutomaticRearm);
  GetFlag(s, "SaveAux", SaveAux);
  GetFlag(s, "bUseModelessDialog", bUseModelessDialog);
  GetFlag(s, "bManualReceiverInterval", bManualReceiverInterval);
  for (int i = 0; i < 25; ++i) {
    nChannelOffset[i] = 0;
    s.GetInt(Format("KVD-XP24-Offset-%d", i), nChannelOffset[i]);
  }
  for (int i = 0; i < kAcquisitionChannels; ++i) s.GetInt(Format("iReceiverDistance-%d", i), iReceiverDistance[i]);
  for (int i = 0; i < kAcquisitionChannels; ++i) GetFlag(s, Format("bSignalTriggerActive-%d", i), bSignalTriggerActive[i]);
  nDrawChannels = ChannelCount();
  setPRM.trig_level = static_cast<std::uint8_t>(TriggerMode == kSignalTriggerMode ? 0 : TriggerMode);
}

void CAcquisition::SaveSettings() {
  CSettingsSection s;
  if (g_pSurveyLine) {
    if (g_pSurveyLine->m_csLineName.empty() && g_pSurveyLine->m_iLine < 0) g_pSurveyLine->m_iLine = 0;
    s.PutInt("LineName", g_pSurveyLine->m_iLine);
  }
  s.PutInt("NextID", NextID);
  s.PutInt("setPRM.disp_ch", setPRM.disp_ch);
  s.PutInt("setPRM.m_size", setPRM.m_size);
  s.PutInt("setPRM.rate", setPRM.rate);
  s.PutInt("setPRM.pre_trig", setPRM.pre_trig);
  s.PutInt("setPRM.stk_flg", setPRM.stk_flg);
  s.PutInt("TriggerMode", TriggerMode);
  for (int i = 0; i < 24; ++i) {
    s.PutInt(Format("gain_bf_%d", i), gain_bf[i]);
    s.PutInt(Format("hold_bf_%d", i), hold_bf[i]);
  }
  s.PutInt("iCableChannel", iCableChannel);
  s.PutInt("iDirectionFirst", iDirectionFirst);
  s.PutInt("iDirectionSecond", iDirectionSecond);
  s.PutInt("iDirectionThird", iDirectionThird);
  s.PutInt("iDirectionFourth", iDirectionFourth);
  s.PutInt("iDirectionFirst24", iDirectionFirst24);
  s.PutInt("iDirectionSecond24", iDirectionSecond24);
  s.PutFloat("SignalTriggerLevel", SignalTriggerLevel);
  s.PutInt("bAutomaticShift", bAutomaticShift);
  s.PutInt("iReferenceChannel", iReferenceChannel);
  s.PutInt("bAutomaticRearm", bAutomaticRearm);
  s.PutInt("SaveAux", SaveAux);
  s.PutInt("bUseModelessDialog", bUseModelessDialog);
  s.PutInt("bManualReceiverInterval", bManualReceiverInterval);
  for (int i = 0; i < 25; ++i) s.PutInt(Format("KVD-XP24-Offset-%d", i), nChannelOffset[i]);
  for (int i = 0; i < kAcquisitionChannels; ++i) s.PutInt(Format("iReceiverDistance-%d", i), iReceiverDistance[i]);
  for (int i = 0; i < kAcquisitionChannels; ++i) s.PutInt(Format("bSignalTriggerActive-%d", i), bSignalTriggerActive[i]);
}

void CAcquisition::FillLengthList(CDlgDataAcquisition& dialog) {
  dialog.m_csLengthTexts.clear();
  for (int samples : kSamplesOfLengthCode) dialog.m_csLengthTexts.push_back(Format("%d", samples));
}

void CAcquisition::FillRateList(CDlgDataAcquisition& dialog) {
  FillLengthList(dialog);
  dialog.m_csRateTexts.clear();
  dialog.m_fRateValues.clear();
  for (int i = 0; i < nSampleIntervals; ++i) {
    dialog.m_csRateTexts.push_back(Format("%d", static_cast<int>(fSampleIntervals[i])));
    dialog.m_fRateValues.push_back(fSampleIntervals[i]);
  }
}

void CAcquisitionXP24::FillRateList(CDlgDataAcquisition& dialog) {
  CAcquisition::FillRateList(dialog);
  dialog.m_csRateTexts[0] = Format("%.3f", static_cast<double>(fSampleIntervals[0]));
}

int CAcquisition::EditSettings(CMarlock95View* view, int channels) {
  return EditSettings(view, channels, BackEndOptionDialogs(view));
}

int CAcquisition::EditSettings(CMarlock95View* view, int channels, const CAcquisitionOptionDialogs& optionDialogs) {
  const int code = ChannelCodeFor(channels);
  if (code < 5) iDirectionFirst = 0;
  const int recorded = kChannelCountOfCode[std::min(code, 7)];

  CDlgDataAcquisition dialog(optionDialogs);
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

  CSettingsChange change;
  ApplySettingsDialog(change, dialog, view);
  dialog.ApplyLineChoice();
  // In a downhole line the location asked is the receiver depth.
  if (g_pSurveyLine && g_pSurveyLine->m_iType == 6 && g_pSurveyLine->m_pProcedure)
    g_pSurveyLine->m_pProcedure->SetDepth(fSourcePosition);
  if (ChannelCodeFor(channels) < 5) iDirectionFirst = 0;
  if (bManualReceiverInterval == 1) {
    const int n = std::min<int>(static_cast<int>(dialog.m_nReceiverDistances.size()), kAcquisitionChannels);
    std::copy_n(dialog.m_nReceiverDistances.begin(), n, iReceiverDistance);
  }
  SaveSettings();
  return 1;
}

void CAcquisition::ApplySettingsDialog(CSettingsChange& result, CDlgDataAcquisition& dialog, CMarlock95View*) {
  result = CSettingsChange{};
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
  SetAcquisitionReceiverInterval(dialog.m_fReceiverInterval);
  if (g_pSurveyLine) g_pSurveyLine->SetLineIdText(dialog.m_csLineId);
  bAutomaticRearm = dialog.m_iAutomaticRearm != 0 ? 1 : 0;
  SaveAux = dialog.m_iSaveAux != 0 ? 1 : 0;
  bManualReceiverInterval = dialog.m_bIrregularInterval != 0 ? 1 : 0;
  SignalTriggerLevel = dialog.m_fSignalTriggerLevel;
  nDrawChannels = ChannelCount();
}

int CAcquisition::EditTriggerLevel() {
  CDlgSignalTriggerLevel dialog;
  dialog.m_fLevel = SignalTriggerLevel;
  if (dialog.DoModal() != platform::IDOK) return 0;
  SignalTriggerLevel = dialog.m_fLevel;
  CSettingsSection().PutFloat("SignalTriggerLevel", SignalTriggerLevel);
  return 1;
}
