#include "surfacewave/handover/sulvat_link.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/globals.h"
#include "app/settings_section.h"
#include "links/sibling_launch.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace sulvat_link_detail {

int Launch(std::string& path, const std::string& commandLine) {
  return LaunchSibling(path, SulvatProgram(), SiblingArguments(commandLine)) ? 1 : 0;
}

}  // namespace sulvat_link_detail

int CSulvatLink::LaunchSulvat(std::string& path, int n, const float* x, const float* pick, const float* extra,
                              const std::string& mode, const std::string& dataName, int coherence) {
  SetFamilyString("CurrentFolderPath", g_csDataFolder.empty() ? platform::CurrentFolder() : g_csDataFolder);
  n = std::max(n, 0);
  std::string line = platform::Format(" -%d %s ", coherence == 1 ? 3 : 1, mode.c_str());
  line += platform::Format("-%d ", n);
  for (int i = 0; i < n; ++i)
    line += platform::Format(" -%f -%f -%f ", std::fabs(static_cast<double>(x[i])), std::fabs(static_cast<double>(pick[i])),
                             static_cast<double>(extra[i]));
  std::string name = dataName;
  std::replace(name.begin(), name.end(), ' ', '_');
  line += platform::Format(" -%s ", name.c_str());
  return sulvat_link_detail::Launch(path, line);
}

int CSulvatLink::LaunchSulvatWithCurve(std::string& path, int n, const float* x, const float* values) {
  const std::vector<float> extra(static_cast<std::size_t>(std::max(n, 0)), 1.0f);
  return LaunchSulvat(path, n, x, values, extra.data(), " ", g_csDataTitle, 0);
}

int CSulvatLink::LaunchSulvatHv(std::string& path, const std::string& mode, const std::string& dataName, float,
                                float) {
  const std::string line = platform::Format(" -%d %s ", 0, mode.c_str()) + platform::Format(" -%s ", dataName.c_str());
  return sulvat_link_detail::Launch(path, line);
}
