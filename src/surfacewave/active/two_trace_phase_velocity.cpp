#include "surfacewave/active/two_trace_phase_velocity.h"

#include <cmath>
#include <complex>
#include <cstdio>

#include "core/globals.h"
#include "core/header.h"
#include "picking/common/text_number_lines.h"
#include "platform/text.h"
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

std::vector<CTwoTracePoint> TwoTracePhaseVelocities(const float* first, const float* second, int count, float dtMs,
                                                    float dx, int shift, float minFrequency, int automaticShift) {
  std::vector<CTwoTracePoint> points;
  if (count < 2 || !(dtMs > 0.0f)) return points;
  const int nfft = NextPowerOfTwo(count, 1);
  const double df = (500.0 / dtMs) / (nfft / 2.0);
  std::vector<double> re1(static_cast<std::size_t>(nfft)), im1(re1.size()), re2(re1.size()), im2(re1.size());
  SamplesToComplex(count, nfft, first, re1.data(), im1.data());
  SamplesToComplex(count, nfft, second, re2.data(), im2.data());
  Fft(re1.data(), im1.data(), nfft, 0, 0);
  Fft(re2.data(), im2.data(), nfft, 0, 0);
  const double pi = 3.1415927;
  double previous = 0.0;
  bool any = false;
  for (int k = 1; k < nfft / 4; ++k) {
    const double f = k * df;
    if (f < minFrequency) continue;
    const std::complex<double> c = std::complex<double>(re1[k], im1[k]) * std::conj(std::complex<double>(re2[k], im2[k]));
    const double phase = std::atan2(c.imag(), c.real());
    if (automaticShift == 1 && any) {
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
                                 std::string* error) {
  records.clear();
  std::vector<CTextNumberLine> lines;
  if (!ReadTextNumberLines(path, kMaxPhaseVelocityResultLines, lines, error)) return false;
  // The numbers stand anywhere on their lines: a cursor over the fields.
  std::size_t line = 0, field = 0;
  int lineNumber = 1;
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
  long long count = 0;
  if (!countText) return refuse(Tr("the file is empty: no record is read.", "ファイルが空です。レコードを読めません。"));
  if (!ParseWholeNumber(*countText, count))
    return refuse(platform::Format(Tr("the record count \"%s\" is not a whole number: no record is read.",
                                      "レコード数 \"%s\" が整数ではありません。レコードを読めません。"),
                                   PrintableText(*countText).c_str()));
  if (count < 1)
    return refuse(platform::Format(Tr("the file holds %lld records: no record is read.",
                                      "レコード数が %lld です。レコードを読めません。"),
                                   count));
  // Reading stops at the end of the file or at a value that is not a
  // number; the count never allocates beyond what is read.
  std::string stop;
  for (long long i = 0; i < count && stop.empty(); ++i) {
    double v[4] = {};
    for (double& value : v) {
      const std::string* text = next();
      if (!text) {
        stop = Tr("the file ends before the first record: no record is read.",
                  "最初のレコードの前でファイルが終わっています。レコードを読めません。");
        break;
      }
      if (!ParseRealNumber(*text, value) || std::fabs(value) > 3.0e38) {
        stop = platform::Format(Tr("\"%s\" is not a number: no record is read.",
                                   "\"%s\" が数ではありません。レコードを読めません。"),
                                PrintableText(*text).c_str());
        break;
      }
    }
    if (stop.empty())
      records.push_back({static_cast<float>(v[0]), static_cast<float>(v[2]), static_cast<float>(v[3])});
  }
  if (records.empty()) return refuse(stop);
  return true;
}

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
      if (!(nearest < 0.1f)) continue;
    }
    picks[at] = r.velocity;
    flags[at] = quality;
    if (extra) extra[at] = r.extra;
  }
  return matched;
}
