/*
 * Builds a K-NET text record from a few settings, so a test can change one field and know what a
 * reader should find. Text() puts the header before the counts and Write() stores it at a path.
 * With no counts given, the samples come from Count(), which MeanCount() also sums, so the
 * expected mean follows the data written.
 */
#pragma once
// Strong-motion fixtures: K-NET ASCII texts with their 17 header lines, the
// "NDATA=" form and the binary form, written into a test's folder.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/text.h"
#include "support/temp_home.h"

namespace smtest {

struct KNetFile {
  std::string code = "NIG019";
  double epicentreLat = 37.0, epicentreLon = 138.5;
  double stationLat = 37.1, stationLon = 138.5;
  std::string recordTime = "2004/10/23 17:56:16";
  int frequency = 100;
  int duration = 2;
  std::string scale = "980(gal)/512";
  std::vector<int> counts;  // empty: frequency x duration values of Count(i)

  // Repeats every 17 values between -20 and 28: Count(16) is 28 and Count(17) is -20 again.
  static int Count(int i) { return (i % 17) * 3 - 20; }

  std::string Text() const {
    auto line = [](const char* label, const std::string& value) {
      std::string l = label;
      // Pads or cuts the label, so that each value starts at offset 18.
      l.resize(18, ' ');
      return l + value + "\n";
    };
    std::string t;
    t += line("Origin Time", "2004/10/23 17:56:00");
    t += line("Lat.", platform::Format("%.4f", epicentreLat));
    t += line("Long.", platform::Format("%.4f", epicentreLon));
    t += line("Depth. (km)", "13");
    t += line("Mag.", "6.8");
    t += line("Station Code", code);
    t += line("Station Lat.", platform::Format("%.4f", stationLat));
    t += line("Station Long.", platform::Format("%.4f", stationLon));
    t += line("Station Height(m)", "40");
    t += line("Record Time", recordTime);
    t += line("Sampling Freq(Hz)", platform::Format("%dHz", frequency));
    t += line("Duration Time(s)", platform::Format("%d", duration));
    t += line("Dir.", "N-S");
    t += line("Scale Factor", scale);
    t += line("Max. Acc. (gal)", "1500.3");
    t += line("Last Correction", "2004/10/23 17:56:01");
    t += line("Memo.", "");
    const int n = counts.empty() ? frequency * duration : static_cast<int>(counts.size());
    for (int i = 0; i < n; ++i) {
      t += platform::Format("%8d", counts.empty() ? Count(i) : counts[static_cast<std::size_t>(i)]);
      // Eight counts to a line; the second condition ends a short last line.
      if (i % 8 == 7 || i == n - 1) t += "\n";
    }
    return t;
  }
  void Write(const std::string& path) const { testsupport::WriteFileBytes(path, Text()); }
};

// The mean of the K-NET fixture's counts over n values.
inline double MeanCount(int n) {
  // n must be above 0. Over one period, n = 17, the sum is 68 and the mean 4.
  double sum = 0.0;
  for (int i = 0; i < n; ++i) sum += KNetFile::Count(i);
  return sum / n;
}

}  // namespace smtest
