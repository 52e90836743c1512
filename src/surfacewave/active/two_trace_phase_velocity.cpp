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
  AddControl(IDC_N_SHIFT, ControlKind::Edit, "N shift");
  AddControl(IDC_MIN_FREQUENCY, ControlKind::Edit, "Minimum frequency");
  AddControl(IDC_FREQUENCY_UNIT, ControlKind::Static, "Hz");
  AddControl(IDC_MAX_FREQUENCY, ControlKind::Edit, "Maximum frequency");
  AddControl(IDC_MIN_OFFSET, ControlKind::Edit, "Minimum offset");
  AddControl(IDC_SHOW_PHASE, ControlKind::Check, "Show phase difference");
  AddControl(IDC_AUTOMATIC_SHIFT, ControlKind::Check, "Automatic shift");
  AddControl(IDC_SHOW_CURVE, ControlKind::Check, "Show phase velocity curve");
  AddControl(IDC_RESOLUTION, ControlKind::Edit, "Resolution improvement");
  AddControl(IDC_MIN_APPARENT_VELOCITY, ControlKind::Edit, "Minimum apparent vel.");
  AddControl(IDC_MAX_APPARENT_VELOCITY, ControlKind::Edit, "Maximum apparent vel.");
  AddControl(IDC_APPARENT_VELOCITY_UNIT, ControlKind::Static, "km/s");
  AddControl(IDC_MIN_SEPARATION, ControlKind::Edit, "Minimum separation");
  AddControl(IDC_MAX_SEPARATION, ControlKind::Edit, "Maximum separation");
  AddControl(platform::IDOK, ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, ControlKind::Button, "Cancel");
}

void CDlgPhaseVelocity::DoDataExchange(platform::CDataExchange* pDX) {
  using namespace platform;
  DDX_Text(pDX, IDC_N_SHIFT, m_nShift);
  DDX_Text(pDX, IDC_MIN_FREQUENCY, m_fMinFrequency);
  DDX_Text(pDX, IDC_MAX_FREQUENCY, m_fMaxFrequency);
  DDX_Text(pDX, IDC_MIN_OFFSET, m_fMinOffset);
  DDV_MinMaxFloat(pDX, m_fMinOffset, 0.0f, 100.0f);
  DDX_Check(pDX, IDC_SHOW_PHASE, m_bShowPhase);
  DDX_Check(pDX, IDC_AUTOMATIC_SHIFT, m_bAutomaticShift);
  DDX_Check(pDX, IDC_SHOW_CURVE, m_bShowCurve);
  DDX_Text(pDX, IDC_RESOLUTION, m_nResolution);
  DDV_MinMaxInt(pDX, m_nResolution, 1, 10);
  DDX_Text(pDX, IDC_MIN_APPARENT_VELOCITY, m_fMinApparentVelocity);
  DDV_MinMaxFloat(pDX, m_fMinApparentVelocity, 0.0f, 10000.0f);
  DDX_Text(pDX, IDC_MAX_APPARENT_VELOCITY, m_fMaxApparentVelocity);
  DDV_MinMaxFloat(pDX, m_fMaxApparentVelocity, 0.0f, 10000.0f);
  DDX_Text(pDX, IDC_MIN_SEPARATION, m_nMinSeparation);
  DDV_MinMaxInt(pDX, m_nMinSeparation, 1, 30);
  DDX_Text(pDX, IDC_MAX_SEPARATION, m_nMaxSeparation);
  DDV_MinMaxInt(pDX, m_nMaxSeparation, 1, 400);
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
