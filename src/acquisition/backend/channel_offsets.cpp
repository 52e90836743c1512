// The DC offsets of the 24-bit recorder's channels, measured from a record
// taken with the calibration settings.
#include <cstdio>

#include "acquisition/acquisition.h"
#include "core/settings_section.h"
#include "platform/paths.h"
#include "platform/files/safe_file.h"
#include "platform/text.h"

int CAcquisitionXP24::MeasureChannelOffsets() {
  for (int c = 0; c < kLibraryInputRows; ++c) {
    const std::int32_t* row = RawRow(c);
    long long sum = 0;
    for (int j = kOffsetFirstSample; j < kOffsetEndSample; ++j) sum += row[j];
    nChannelOffset[c] = static_cast<int>(sum / (kOffsetEndSample - kOffsetFirstSample));
  }
  CSettingsSection settings;
  for (int c = 0; c < kLibraryInputRows; ++c) settings.PutInt(platform::Format("KVD-XP24-Offset-%d", c), nChannelOffset[c]);

  // The raw samples behind the offsets: a log of the calibration, among the
  // program's logs (the offsets themselves are the profile values).
  const std::string path = platform::LogPath("offset.txt");
  platform::SafeStream stream(path);
  std::FILE* fp = stream.get();
  if (!fp) return 1;
  for (int j = 0; j < kOffsetEndSample; ++j) {
    std::fprintf(fp, " %d ", j);
    for (int c = 0; c < kLibraryInputRows; ++c) std::fprintf(fp, " %ld ", static_cast<long>(RawRow(c)[j]));
    std::fprintf(fp, "\n");
  }
  stream.Commit();
  return 1;
}
