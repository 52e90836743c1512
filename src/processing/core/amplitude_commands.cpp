// Option > etc. > Amplitude correction and the truncation commands.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/globals.h"
#include "core/reader_text.h"
#include "core/settings_exchange.h"
#include "core/settings_section.h"
#include "app/view.h"
#include "core/arrays.h"
#include "core/dialogs/generic_dialogs.h"
#include "core/header.h"
#include "core/trace_params.h"
#include "core/store/trace_maxima.h"
#include "core/store/trace_store.h"
#include "platform/number_scanner.h"
#include "platform/paths.h"
#include "platform/files/safe_file.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "core/commands/command_transaction.h"
#include "core/commands/marlock95_functions.h"

namespace amplitude_commands_detail {

// The trace count the commands here may loop over: the smaller of the number of traces and the
// capacity, held between 0 and the store's maximum. 48 traces with a capacity of 24 give 24.
// Without arrays it is 0, so callers skip their loops before touching a null pointer.
int TracesInMemory() {
  if (!g_TraceStore.ppData || !g_TraceStore.pHeaders) return 0;
  return std::clamp(std::min(parameter.i_number_of_traces, parameter.i_capacity), 0, g_TraceStore.nMaxTraces);
}

int SamplesPerTrace() { return std::clamp(parameter.i_max_samples, 0, g_TraceStore.nMaxSamples); }

// The truncation's threshold (percent), offered again the next time.
void ExchangeThreshold(float& percent, CSettingsExchange& x) { x.Float("fThresholdValue", percent); }

}  // namespace amplitude_commands_detail

// Each trace is divided by its own peak, so amplitude differences between traces are lost. The
// transaction begins after the empty test and before the first sample changes, since its snapshot
// must hold the old data.
void CMarlock95View::NormalizeEachTrace() {
  using namespace amplitude_commands_detail;
  const int count = TracesInMemory();
  if (count == 0) return;
  CCommandTransaction transaction;
  transaction.Begin();
  const int n = SamplesPerTrace();
  for (int i = 0; i < count; ++i) {
    // An all-zero trace keeps its scale.
    if (NormalizeByPeakAbsolute(g_TraceStore.ppData[i], n) != 0.0f) parameter.pf_trace_scale[i] = 1.0f;
  }
  // The stored maxima still describe the samples before normalising, so they are measured again.
  RefreshMaxAmplitudes(count, n);
  g_TraceStore.bDataModified = 1;
}

// One common divisor keeps the ratios between traces: with a maximum of 250, a sample of 250
// becomes 1 and one of -50 becomes -0.2. Unlike NormalizeEachTrace, it begins no transaction
// itself.
void CMarlock95View::SetMaximumAmplitudeToOne() {
  using namespace amplitude_commands_detail;
  const int count = TracesInMemory();
  const float m = parameter.f_max_amplitude;
  // Nothing to scale when every trace is zero (or the maximum is unusable).
  if (count == 0 || !(m > 0.0f) || !std::isfinite(m)) return;
  const int n = SamplesPerTrace();
  for (int i = 0; i < count; ++i) {
    float* x = g_TraceStore.ppData[i];
    for (int j = 0; j < n; ++j) x[j] /= m;
  }
  MaxAbsAmplitudes(count, parameter.pf_max_amplitude, g_TraceStore.ppData, n);
  parameter.f_max_amplitude = 1.0f;
  g_TraceStore.bDataModified = 1;
}

// Only the scale factors return to 1; the samples stay as they are, so there is no transaction and
// no modified flag.
void CMarlock95View::OnAmplitudeDefault() {
  const int count = amplitude_commands_detail::TracesInMemory();
  for (int i = 0; i < count; ++i) parameter.pf_trace_scale[i] = 1.0f;
  Invalidate();
}

void CMarlock95View::OnAmplitudeMemoryPresent() {
  const int count = amplitude_commands_detail::TracesInMemory();
  if (count == 0) return;
  // Traces not drawn yet keep their amplitudes (gain 1).
  std::vector<float> gains(static_cast<std::size_t>(count), 1.0f);
  // m_pfTraceGain may be shorter than the trace count, hence the second bound. A gain that is not
  // finite is passed over, because multiplying by it would destroy the trace's samples.
  for (int i = 0; i < count && i < static_cast<int>(m_pfTraceGain.size()); ++i)
    if (std::isfinite(m_pfTraceGain[i])) gains[i] = m_pfTraceGain[i];
  CCommandTransaction transaction;
  transaction.Begin();
  // The gains go over as a bare pointer without a length, so the array must hold a factor for
  // every trace in memory.
  CMarlock95Functions(this).MultiplyByTraceFactors(gains.data());
  g_TraceStore.bDataModified = 1;
  Invalidate();
}

void CMarlock95View::OnAmplitudeMultiplyConstant() {
  CDlgFloatInput dlg;
  dlg.m_csPrompt = "Enter float multiplier !";
  dlg.m_fValue = 1.0f;
  if (dlg.DoModal() != platform::IDOK) return;
  const float c = dlg.m_fValue;
  // An infinite or NaN multiplier would spoil the samples, so it is refused before the transaction
  // begins.
  if (!std::isfinite(c)) {
    platform::AfxMessageBox(Tr("The multiplier must be a number !", "乗数は数値でなければなりません！"));
    return;
  }
  const int count = amplitude_commands_detail::TracesInMemory();
  if (count == 0) return;
  CCommandTransaction transaction;
  transaction.Begin();
  for (int i = 0; i < count; ++i) {
    // Each trace's own length is used here, not the common SamplesPerTrace(), and is held within
    // the store's maximum.
    const int n = std::clamp(g_TraceStore.pHeaders[i].i_samples, 0, g_TraceStore.nMaxSamples);
    float* x = g_TraceStore.ppData[i];
    for (int j = 0; j < n; ++j) x[j] *= c;
    parameter.pf_max_amplitude[i] *= c;
  }
  parameter.f_max_amplitude *= c;
  g_TraceStore.bDataModified = 1;
  Invalidate();
}

void CMarlock95View::OnAmplitudeSaveCorrectionFile() {
  platform::FileDialogSpec spec;
  spec.filter = "All files(*.*)|*.*||";
  const auto path = platform::GetUi().GetSaveFileName(spec);
  if (!path) return;
  platform::SafeStream file(*path);
  std::FILE* f = file.get();
  if (!f) {
    platform::AfxMessageBox("error in opening file");
    return;
  }
  const int count = amplitude_commands_detail::TracesInMemory();
  // A row holds the trace number counted from 1, the position in metres, the maximum and the
  // scale. OnAmplitudeOpenCorrectionFile reads the four in this order, so a change of format must
  // be made in both.
  for (int i = 0; i < count; ++i)
    std::fprintf(f, " %d %f %f %f \n", i + 1, CmToMetres(g_TraceStore.pHeaders[i].i_receiver),
                 parameter.pf_max_amplitude[i], parameter.pf_trace_scale[i]);
  // The save counts as done only when Commit succeeds, so its result is tested and not that of the
  // single prints.
  if (!file.Commit()) platform::AfxMessageBox("error in writing file");
}

void CMarlock95View::OnAmplitudeOpenCorrectionFile() {
  platform::FileDialogSpec spec;
  spec.filter = "Amplitude correction file(*.*)|*.*||";
  const auto path = platform::GetUi().GetOpenFileName(spec);
  if (!path) return;
  std::string text;
  if (!platform::FileExists(*path) || !platform::ReadWholeFile(*path, text)) {
    platform::AfxMessageBox("error in opening file");
    return;
  }
  // Per trace its number, position, maximum and scale, each a whole token;
  // a token that is not its number refuses the file (no scale changes), a
  // file with fewer rows than traces says so.
  const int count = amplitude_commands_detail::TracesInMemory();
  platform::CNumberScanner scan(text, *path);
  // The scales are collected here and copied to the traces only after the scan has ended without a
  // refusal.
  std::vector<float> scales;
  // Rows are matched to traces by their order: the number, position and maximum are read but not
  // compared with the trace. Rows beyond the trace count are not read.
  for (int i = 0; i < count; ++i) {
    int number = 0;
    float position = 0.0f, maximum = 0.0f, scale = parameter.pf_trace_scale[i];
    // This break is taken both at the end of the file and at a bad token; Refused() after the loop
    // tells the two apart.
    if (!scan.Int(number) || !scan.Float(position) || !scan.Float(maximum)) break;
    // A scale that is not finite (the file's writer prints one as "inf" or
    // "nan") is not taken: the trace keeps its own.
    std::string_view word;
    // The line is noted before Word moves the scanner on, so the message names the line where the
    // scale was looked for.
    const int line = scan.LineNumber();
    if (!scan.AtEnd() && scan.Word(word) && !platform::IsNonFiniteText(word) && !platform::ReadNumber(word, scale)) {
      platform::AfxMessageBox(RefusalMessage({{*path, line, {}}, std::string(word), platform::NumberForm<float>()}));
      return;
    }
    // An empty word means the text ended after the third value; the incomplete row is not counted.
    if (word.empty()) break;
    scales.push_back(scale);
  }
  if (scan.Refused()) {
    platform::AfxMessageBox(RefusalMessage(scan.Refusal()));
    return;
  }
  // Only the rows read are copied: with 20 rows for 24 traces, the last 4 keep their scales.
  std::copy(scales.begin(), scales.end(), parameter.pf_trace_scale);
  if (static_cast<int>(scales.size()) < count)
    platform::AfxMessageBox(platform::Format("%s holds the scales of %d of the %d traces: the others keep theirs.",
                                             platform::FileNameOf(*path).c_str(), static_cast<int>(scales.size()),
                                             count));
  Invalidate();
}

// percent is assigned before the range test, so it may hold a refused value; callers must use it
// only when true is returned. Both limits are accepted, and NaN fails the comparison and is
// refused.
bool CMarlock95Functions::AskTruncationPercent(float& percent) {
  float threshold = 50.0f;
  CSettingsSection settings;
  ReadSettings(settings, threshold, amplitude_commands_detail::ExchangeThreshold);
  CDlgFloatInput dlg;
  dlg.m_csPrompt = "Enter threshold ratio(percent:0 to 100)";
  dlg.m_fValue = std::fabs(threshold);
  if (dlg.DoModal() != platform::IDOK) return false;
  percent = dlg.m_fValue;
  if (percent >= 0.0f && percent <= 100.0f) return true;
  platform::AfxMessageBox("Wrong threshhold value !");
  return false;
}

// Storing is separate from asking, so that the caller decides when an accepted value is kept.
void CMarlock95Functions::KeepTruncationPercent(float percent) {
  CSettingsSection settings;
  WriteSettings(settings, percent, amplitude_commands_detail::ExchangeThreshold);
}

// The empty test comes before the value is stored and before the question about selected traces,
// so without traces the command ends with nothing changed.
void CMarlock95View::OnTruncateTraces(int mode) {
  float value = 0.0f;
  // The value is tested before the snapshot: a refused value uses no undo level.
  if (!CMarlock95Functions::AskTruncationPercent(value)) return;
  if (amplitude_commands_detail::TracesInMemory() == 0) return;
  CMarlock95Functions::KeepTruncationPercent(value);
  // Stays 0, meaning all traces, when none is selected or the answer is no.
  int selectedOnly = 0;
  if (parameter.AnySelected() &&
      platform::AfxMessageBox("Apply truncation to only selected traces ?", platform::MB_YESNO) == platform::IDYES)
    selectedOnly = 1;
  CCommandTransaction transaction;
  transaction.Begin();
  CMarlock95Functions(this).TruncateTraces(g_TraceStore.ppData, g_TraceStore.pHeaders, value, mode, selectedOnly);
  g_TraceStore.bDataModified = 1;
  Invalidate();
}
