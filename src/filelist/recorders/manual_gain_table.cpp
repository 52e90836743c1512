#include "filelist/recorders/manual_gain_table.h"

#include <cstdio>

#include "core/header.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/stdio_file.h"
#include "platform/text.h"
#include "platform/ui.h"

CManualGainTable ReadManualGainTable(const std::string& folder) {
  CManualGainTable table;
  platform::StdioFile fp(platform::OpenStreamForReading(platform::JoinPath(folder, CManualGainTable::kFileName), "r"));
  if (!fp) return table;
  char line[512];
  while (table.count < CManualGainTable::kMaxEntries && std::fgets(line, sizeof line, fp.get())) {
    int recorder = 0;
    float factor = 0.0f;
    if (std::sscanf(line, "%d%f", &recorder, &factor) != 2) continue;
    table.recorders[table.count] = recorder;
    table.factors[table.count] = factor;
    ++table.count;
  }
  return table;
}

int ApplyManualGains(const CManualGainTable& table, int n, float** rows, const CHeader* headers, int message) {
  int changed = 0;
  for (int i = 0; i < n; ++i) {
    for (int e = 0; e < table.count; ++e) {
      if (table.recorders[e] != headers[i].i_recorded_channel) continue;
      float* row = rows[i];
      const float factor = table.factors[e];
      for (int k = 0; k < headers[i].i_samples; ++k) row[k] *= factor;
      ++changed;
    }
  }
  if (changed > 0 && message == 1)
    platform::AfxMessageBox(platform::Format("Gain of %d traces were manualy changed.", changed));
  return changed;
}
