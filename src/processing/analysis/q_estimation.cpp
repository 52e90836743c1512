/*
 * Turns amplitude spectra, one per receiver, into one Q value per frequency bin. The dialog only
 * collects the maximum frequency and the velocity; the calculation receives them as arguments and
 * keeps no state between calls. It converts the receiver positions once, then fits each bin's
 * logarithms against them, keeping the logarithms beside the estimate. Both result texts are built
 * from these kept values after the last bin and handed over in a single write.
 */
#include "processing/analysis/q_estimation.h"

#include <cmath>

#include "core/header.h"
#include "processing/core/linear_regression.h"
#include "core/result_file.h"
#include "platform/text.h"

CDlgQCalculation::CDlgQCalculation() : CDialog(IDD, "Q calculation") {
  BindEdit(IDC_MAXIMUM_FREQUENCY, "Maximum frequency (Hz)", m_fMaxFrequency);
  BindEdit(IDC_VELOCITY, "Velocity (m/s)", m_fVelocity);
  AddControl(platform::IDOK, platform::ControlKind::Button, "OK");
  AddControl(platform::IDCANCEL, platform::ControlKind::Button, "Cancel");
}

std::vector<CQEstimate> CalculateQ(int count, const CHeader* headers, float** spectra, float maxFrequency,
                                   float velocity, CQFiles* files) {
  std::vector<CQEstimate> estimates;
  if (files) *files = {};  // nothing written yet
  if (count <= 0 || !headers || !spectra) return estimates;
  std::vector<float> x(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) x[i] = CmToMetres(headers[i].i_receiver);
  const int n = headers[0].i_samples;
  const float df = headers[0].f_sampling / 1000.0f;
  std::vector<std::vector<float>> logs;  // per frequency used, per trace
  std::vector<float> y(static_cast<std::size_t>(count));
  // Bin 0 is skipped because its frequency is 0 and would make Q 0. With 1024 samples the last bin
  // possible is 511, whatever maximum was entered.
  for (int j = 1; j < n / 2; ++j) {
    const float f = static_cast<float>(j) * df;
    if (f > maxFrequency) break;
    for (int i = 0; i < count; ++i) y[i] = std::log(spectra[i][j]);
    float intercept = 0.0f;
    // The sign is dropped because it depends only on whether positions grow away from or towards
    // the source.
    const float slope = std::fabs(LinearRegression(count, x.data(), y.data(), &intercept));
    CQEstimate e;
    e.bin = j;
    e.frequency = f;
    e.slope = slope;
    // At 50 Hz, a slope of 0.01 per metre and 500 m/s, this is 157.08 / 5, about 31.4.
    e.q = static_cast<double>(f) * M_PI / (static_cast<double>(slope) * velocity);
    estimates.push_back(e);
    logs.push_back(y);
  }
  // Both files are put in place together (or neither): the command names
  // them in one message.
  std::string qText, amplitudeText;
  for (const CQEstimate& e : estimates)
    qText += platform::Format("%d %f %f %f \n", e.bin, static_cast<double>(e.frequency), static_cast<double>(e.slope), e.q);
  for (const CQEstimate& e : estimates) amplitudeText += platform::Format(" %fHz ", static_cast<double>(e.frequency));
  amplitudeText += "\n";
  for (int i = 0; i < count; ++i) {
    amplitudeText += platform::Format(" %f ", static_cast<double>(x[i]));
    for (const auto& column : logs) amplitudeText += platform::Format(" %f ", static_cast<double>(column[i]));
    amplitudeText += "\n";
  }
  const std::vector<CResultText> results{{"Q_value.txt", qText}, {"LogNAmplitude.txt", amplitudeText}};
  const std::vector<std::string> paths = WriteResultFiles("", results);
  // Fewer paths than results means the write failed, and files keeps the cleared state set at the
  // start.
  if (files && paths.size() == results.size()) *files = {true, paths[0], paths[1], results};
  return estimates;
}
