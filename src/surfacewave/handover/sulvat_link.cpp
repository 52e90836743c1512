/*
 * Builds the argument words that start Sulvat and fills the shared memory block that carries
 * coherence traces beside a curve. The points launches narrow down to LaunchSulvat, which stores
 * the current folder and then passes the words of SulvatCurveArguments to the common Launch; the
 * 2D and H/V launches build their short lists themselves. FillSpacSharedBlock is separate from the
 * launches: it needs a block already mapped at the exact size and writes it at fixed offsets.
 */
#include "surfacewave/handover/sulvat_link.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/globals.h"
#include "core/settings_section.h"
#include "core/header.h"
#include "links/shared_block.h"
#include "links/sibling_launch.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "core/trace_params.h"

namespace sulvat_link_detail {

int Launch(std::string& path, const std::vector<std::string>& args) {
  return LaunchSibling(path, SulvatProgram(), args) ? 1 : 0;
}

// The words of a mode word (" " has none).
void AppendModeWords(std::vector<std::string>& args, const std::string& mode) {
  for (const std::string& w : SiblingArguments(mode)) args.push_back(w);
}

}  // namespace sulvat_link_detail

std::vector<std::string> SulvatCurveArguments(int n, const float* x, const float* pick, const float* extra,
                                              const std::string& mode, const std::string& dataName, int coherence) {
  std::vector<std::string> args;
  args.push_back(platform::Format("-%d", coherence == 1 ? 3 : 1));
  sulvat_link_detail::AppendModeWords(args, mode);
  // The count word must equal the number of triples after it, so a negative n is sent as 0 with no
  // points. For n = 1, x = -5, pick = 0.2, extra = 1 and the name "my line", the words end "-1"
  // "-5.000000" "-0.200000" "-1.000000" "-my_line".
  n = std::max(n, 0);
  args.push_back(platform::Format("-%d", n));
  for (int i = 0; i < n; ++i) {
    args.push_back(platform::Format("-%f", std::fabs(static_cast<double>(x[i]))));
    args.push_back(platform::Format("-%f", std::fabs(static_cast<double>(pick[i]))));
    args.push_back(platform::Format("-%f", static_cast<double>(extra[i])));
  }
  std::string name = dataName;
  std::replace(name.begin(), name.end(), ' ', '_');
  args.push_back("-" + name);
  return args;
}

int CSulvatLink::LaunchSulvat(std::string& path, int n, const float* x, const float* pick, const float* extra,
                              const std::string& mode, const std::string& dataName, int coherence) {
  // Written before the start, so the value is in place when the program runs; without a data
  // folder the process's current folder stands in.
  SetFamilyString(kCurrentFolderSetting, g_csDataFolder.empty() ? platform::CurrentFolder() : g_csDataFolder);
  return sulvat_link_detail::Launch(path, SulvatCurveArguments(n, x, pick, extra, mode, dataName, coherence));
}

int CSulvatLink::LaunchSulvatForCurrentFile(std::string& path, int n, const float* x, const float* pick,
                                            const float* extra, const std::string& mode, int coherence) {
  return LaunchSulvat(path, n, x, pick, extra, mode, parameter.cs_data_title, coherence);
}

int CSulvatLink::LaunchSulvatWithCurve(std::string& path, int n, const float* x, const float* values) {
  // The size is cut at 0 because a negative n cast to size_t would ask for a huge vector.
  const std::vector<float> extra(static_cast<std::size_t>(std::max(n, 0)), 1.0f);
  return LaunchSulvatForCurrentFile(path, n, x, values, extra.data(), " ", 0);
}

int CSulvatLink::LaunchSulvatCurves2D(std::string& path, const std::string& mode, const std::string& dataName) {
  std::vector<std::string> args = {"-2"};
  sulvat_link_detail::AppendModeWords(args, mode);
  args.push_back("-" + dataName);
  return sulvat_link_detail::Launch(path, args);
}

int CSulvatLink::LaunchSulvatHv(std::string& path, const std::string& mode, const std::string& dataName, float,
                                float) {
  std::vector<std::string> args = {"-0"};
  sulvat_link_detail::AppendModeWords(args, mode);
  args.push_back("-" + dataName);
  return sulvat_link_detail::Launch(path, args);
}

int FillSpacSharedBlock(CSharedBlock& block, int traces, const CHeader* headers, float** rows, int points,
                        const float* frequencies, int spacKind) {
  if (!block.IsMapped() || block.Size() != kSpacSharedBlockBytes || !headers || !rows) return -1;
  const int T = std::clamp(traces, 0, kSpacBlockTraces);
  const int P = std::clamp(points, 0, kSpacBlockPoints);
  const std::size_t word = 4;
  // Offsets count 4-byte words: the trace count is word 0, 256 point counts start at 1 and 256
  // distances at 257. Values start at 513 and fill 256 * 16384 = 4194304 words, which puts the
  // frequencies at 4194817 and the kind at 8389121, the last word of the block. A changed limit
  // moves every later offset and the block size.
  const std::size_t countsAt = word, distancesAt = 257 * word, valuesAt = 513 * word;
  const std::size_t frequenciesAt = 4194817 * word, kindAt = 8389121 * word;
  const std::int32_t t32 = T, kind32 = spacKind;
  bool ok = block.Write(0, &t32, word, false) && block.Write(kindAt, &kind32, word, false);
  for (int k = 0; ok && k < T; ++k) {
    const std::int32_t p32 = P;
    const float distance = static_cast<float>(headers[k].i_receiver / 100);
    ok = block.Write(countsAt + k * word, &p32, word, false) && block.Write(distancesAt + k * word, &distance, word, false);
  }
  if (!ok) return -1;
  // The sample of each curve frequency (first match within 1e-5 Hz).
  const int samples = headers[0].i_samples;
  // The first header's sampling and sample count serve all traces, so each row must reach as far
  // as the first. With f_sampling 100 the step is 0.1 Hz: a curve frequency of 2.5 matches sample
  // 25, while 2.55 matches none and stays -1.
  const double step = headers[0].f_sampling / 1000.0;
  std::vector<int> sampleOf(static_cast<std::size_t>(P), -1);
  int found = 0;
  for (int i = 0; i < P; ++i) {
    for (int j = 0; j < samples; ++j)
      if (std::fabs(j * step - frequencies[i]) < 0.00001) {
        sampleOf[static_cast<std::size_t>(i)] = j;
        ++found;
        break;
      }
  }
  // Each trace's slots are read, the found points set and written back, so
  // that slots without a match keep what they held.
  std::vector<float> values(kSpacBlockPoints), freqs(kSpacBlockPoints);
  // One trace owns a full slot of 65536 bytes however few points are used, so trace 1 has its
  // values 65536 bytes after those of trace 0.
  const std::size_t slotBytes = kSpacBlockPoints * word;
  for (int k = 0; k < T; ++k) {
    const std::size_t v = valuesAt + static_cast<std::size_t>(k) * slotBytes;
    const std::size_t f = frequenciesAt + static_cast<std::size_t>(k) * slotBytes;
    if (!block.Read(v, values.data(), slotBytes, false) || !block.Read(f, freqs.data(), slotBytes, false)) return -1;
    for (int i = 0; i < P; ++i) {
      const int j = sampleOf[static_cast<std::size_t>(i)];
      if (j < 0) continue;
      values[static_cast<std::size_t>(i)] = rows[k][j];
      freqs[static_cast<std::size_t>(i)] = frequencies[i];
    }
    if (!block.Write(v, values.data(), slotBytes, false) || !block.Write(f, freqs.data(), slotBytes, false)) return -1;
  }
  // Counts curve frequencies, not values written: 10 matches over 4 traces return 10. A result of
  // 0 still means the block was written.
  return found;
}
