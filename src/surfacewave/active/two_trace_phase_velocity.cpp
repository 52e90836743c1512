/*
 * Measures phase velocity from the phase difference of two traces, and brings velocities saved as
 * text back as picks. The measuring half transforms both traces, takes the phase of their cross
 * spectrum bin by bin and turns each phase into a velocity with the shift asked for in the dialog.
 * The reading half works in two steps: the file is first parsed into records, and these are then
 * laid on the traces whose receiver position stands for the same frequency. The parser leaves the
 * picks alone, so a caller can drop a refused file before anything is changed.
 */
#include "surfacewave/active/two_trace_phase_velocity.h"

#include <climits>
#include <cmath>
#include <complex>
#include <cstdio>

#include "core/globals.h"
#include "core/header.h"
#include "picking/common/text_number_lines.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "processing/correlation/correlation_routines.h"
#include "processing/spectral/spectral_toolbox.h"

using platform::ControlKind;

CDlgPhaseVelocity::CDlgPhaseVelocity() : CDialog(IDD, "Phase velocity curve") {
  BindEdit(IDC_N_SHIFT, "N shift", m_nShift);
  BindEdit(IDC_MIN_FREQUENCY, "Minimum frequency", m_fMinFrequency);
  AddControl(IDC_FREQUENCY_UNIT, ControlKind::Static, "Hz");
  BindEdit(IDC_MAX_FREQUENCY, "Maximum frequency", m_fMaxFrequency);
  BindEdit(IDC_MIN_OFFSET, "Minimum offset", m_fMinOffset, 0.0f, 100.0f);
  BindCheck(IDC_SHOW_PHASE, "Show phase difference", m_bShowPhase);
  BindCheck(IDC_AUTOMATIC_SHIFT, "Automatic shift", m_bAutomaticShift);
  BindCheck(IDC_SHOW_CURVE, "Show phase velocity curve", m_bShowCurve);
  BindEdit(IDC_RESOLUTION, "Resolution improvement", m_nResolution, 1, 10);
  BindEdit(IDC_MIN_APPARENT_VELOCITY, "Minimum apparent vel.", m_fMinApparentVelocity, 0.0f, 10000.0f);
  BindEdit(IDC_MAX_APPARENT_VELOCITY, "Maximum apparent vel.", m_fMaxApparentVelocity, 0.0f, 10000.0f);
  AddControl(IDC_APPARENT_VELOCITY_UNIT, ControlKind::Static, "km/s");
  BindEdit(IDC_MIN_SEPARATION, "Minimum separation", m_nMinSeparation, 1, 30);
  BindEdit(IDC_MAX_SEPARATION, "Maximum separation", m_nMaxSeparation, 1, 400);
  AddControl(platform::IDOK, ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, ControlKind::Button, "Cancel");
}

// Each velocity is 2 pi f dx / (phase + shift pi). At 10 Hz, 5 m apart and with a phase of pi/2,
// shift 0 gives 200 m/s and shift 2 (one more cycle) gives 40 m/s.
std::vector<CTwoTracePoint> TwoTracePhaseVelocities(const float* first, const float* second, int count, float dtMs,
                                                    float dx, int shift, float minFrequency, int automaticShift) {
  std::vector<CTwoTracePoint> points;
  if (count < 2 || !(dtMs > 0.0f)) return points;
  const int nfft = NextPowerOfTwo(count, 1);
  // 500 / dtMs is the Nyquist frequency in Hz, spread over nfft / 2 bins: 1 ms and nfft 1024 give
  // 500 / 512 = 0.977 Hz per bin.
  const double df = (500.0 / dtMs) / (nfft / 2.0);
  std::vector<double> re1(static_cast<std::size_t>(nfft)), im1(re1.size()), re2(re1.size()), im2(re1.size());
  SamplesToComplex(count, nfft, first, re1.data(), im1.data());
  SamplesToComplex(count, nfft, second, re2.data(), im2.data());
  Fft(re1.data(), im1.data(), nfft, 0, 0);
  Fft(re2.data(), im2.data(), nfft, 0, 0);
  const double pi = 3.1415927;
  double previous = 0.0;
  bool any = false;
  // Bin 0 has frequency 0 and could give no velocity. The end at nfft / 4 is half the Nyquist
  // frequency, 250 Hz for 1 ms samples.
  for (int k = 1; k < nfft / 4; ++k) {
    const double f = k * df;
    if (f < minFrequency) continue;
    const double phase = std::arg(CrossSpectrumBin({re1[k], im1[k]}, {re2[k], im2[k]}));
    if (automaticShift == 1 && any) {
      // The measured phase stays within -pi to pi, so a steady rise shows as a sudden drop. From
      // 3.0 to -3.0 the drop is 6.0, the shift grows by 2 half cycles, and the unwrapped phase
      // goes on at 3.28. The new shift holds for the bins that follow.
      if (previous - phase > 1.0) shift += 2;
      if (phase - previous > 6.2831855) shift -= 2;
    }
    previous = phase;
    any = true;
    const double unwrapped = phase + shift * pi;
    if (unwrapped == 0.0) continue;
    points.push_back({static_cast<float>(f), static_cast<float>(2.0 * pi * f * dx / unwrapped), static_cast<float>(phase)});
  }
  return points;
}

bool ReadPhaseVelocityResultFile(const std::string& path, std::vector<CPhaseVelocityRecord>& records,
                                 std::string* error, std::string* shortNote) {
  records.clear();
  std::vector<CTextNumberLine> lines;
  if (!ReadTextNumberLines(path, kMaxPhaseVelocityResultLines, lines, error)) return false;
  // The numbers stand anywhere on their lines: a cursor over the fields.
  std::size_t line = 0, field = 0;
  int lineNumber = 1;
  // Gives the next field wherever the line breaks fall, passing over lines without fields, or null
  // at the end. It also moves lineNumber, which the refusals below quote, so a message names the
  // line of the last field taken.
  auto next = [&]() -> const std::string* {
    while (line < lines.size() && field >= lines[line].fields.size()) {
      ++line;
      field = 0;
    }
    if (line >= lines.size()) return nullptr;
    lineNumber = lines[line].number;
    return &lines[line].fields[field++];
  };
  auto refuse = [&](const std::string& why) {
    if (error) *error = TextLinePrefix(path, lineNumber) + why;
    return false;
  };
  const std::string* countText = next();
  if (!countText) return refuse(Tr("the file is empty: no record is read.", "ファイルが空です。レコードを読めません。"));
  platform::CNumberRefusal refusal;
  auto refuseNumber = [&]() {
    if (error) *error = RefusalMessage(refusal);
    return false;
  };
  int count = 0;
  if (!platform::ReadNumberAt(*countText, count, {path, lineNumber, {}}, &refusal, 1, INT_MAX)) return refuseNumber();
  // Every value of every record is a number: a record that is not refuses
  // the file. The count never allocates beyond what is read; a file that
  // ends before it says so.
  for (int i = 0; i < count; ++i) {
    float v[4] = {};
    for (int k = 0; k < 4; ++k) {
      const std::string* text = next();
      if (!text && i == 0)
        return refuse(Tr("the file ends before the first record: no record is read.",
                         "最初のレコードの前でファイルが終わっています。レコードを読めません。"));
      // Values of a record cut short are dropped. With a count of 5 and 10 values, the third
      // record ends after two of its four values, so two records are kept and the note says 2 of
      // 5.
      if (!text) {
        if (shortNote)
          *shortNote = platform::FileNameOf(path) +
                       platform::Format(Tr(": the file holds %d whole records of the %d it declares; the %d are read.",
                                           ": ファイルには宣言された %2$d 個のうち %1$d 個の完全なレコードしかありません。%3$d 個を読みます。"),
                                        i, count, i);
        return true;
      }
      // The records read so far stay in the list on this refusal, so the caller must not use them
      // after false.
      if (!platform::ReadNumberAt(*text, v[k], {path, lineNumber, {}}, &refusal)) return refuseNumber();
    }
    records.push_back({v[0], v[2], v[3]});
  }
  return true;
}

// A trace with f_receiver 1250 stands for 12.5 Hz. With no other trace near, a record at 12.505 Hz
// is placed and counted, one at 12.55 Hz is placed but not counted, and one at 12.7 Hz is dropped.
// If several records reach the same trace, the last one stays.
int ApplyPhaseVelocityRecords(const std::vector<CPhaseVelocityRecord>& records, const CHeader* headers, int count,
                              float* picks, int* flags, float* extra, int quality) {
  int matched = 0;
  for (const CPhaseVelocityRecord& r : records) {
    int at = -1;
    for (int i = 0; i < count && at < 0; ++i)
      if (std::fabs(headers[i].f_receiver / 100.0f - r.frequency) < 0.01f) at = i;
    if (at >= 0) {
      ++matched;
    } else {
      float nearest = 1000.0f;
      for (int i = 0; i < count; ++i) {
        const float d = std::fabs(headers[i].f_receiver / 100.0f - r.frequency);
        if (d < nearest) {
          nearest = d;
          at = i;
        }
      }
      // Also catches an image without traces: nearest is then still 1000, and at = -1 never
      // becomes an index.
      if (!(nearest < 0.1f)) continue;
    }
    picks[at] = r.velocity;
    flags[at] = quality;
    if (extra) extra[at] = r.extra;
  }
  return matched;
}
