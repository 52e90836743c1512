/*
 * Saves a pick set to a file that other programs may also write, by merging shot by shot. The set
 * is first formatted as it stands; platform::WriteSharedFile may then call back with the file's
 * current text and, if there is one, an earlier base text. The merge starts from the file's shots
 * and puts in those of the set that differ from the base, so shots changed elsewhere survive.
 */
#include "picking/picks/shared_pick_file.h"

#include <map>
#include <utility>
#include <vector>

#include "picking/pick_data_set.h"
#include "platform/text.h"

namespace shared_pick_file_detail {

// How long a save waits for another program's write of the file.
constexpr int kLockWaitMs = 3000;

// The shots under keys that name them whoever wrote them: the source
// position as the file writes it, and its place among shots of the same
// position.
std::vector<std::pair<std::string, const CShotPicks*>> KeyedShots(const std::vector<CShotPicks>& shots) {
  std::vector<std::pair<std::string, const CShotPicks*>> keyed;
  std::map<std::string, int> seen;
  for (const CShotPicks& shot : shots) {
    const std::string position = platform::Format("%f", static_cast<double>(shot.fSource));
    // Two shots at 10 get the keys "10.000000#0" and "10.000000#1". The pointers refer into shots,
    // which must outlive the result.
    keyed.emplace_back(position + "#" + std::to_string(seen[position]++), &shot);
  }
  return keyed;
}

// A shot as text: what tells whether its picks changed.
std::string ShotText(const CShotPicks& shot) {
  // Receivers, times and flags are indexed without a length check, so the columns must be even;
  // formatting the set beforehand sees to that.
  std::string text = platform::Format("%f", static_cast<double>(shot.fShotValue));
  for (std::size_t k = 0; k < shot.fTime.size(); ++k)
    text += platform::Format("\n%f %f %d %f %f", static_cast<double>(shot.fReceiver[k]),
                             static_cast<double>(shot.fTime[k]), shot.iFlag[k],
                             static_cast<double>(k < shot.fExtra.size() ? shot.fExtra[k] : 0.0f),
                             static_cast<double>(k < shot.fFifth.size() ? shot.fFifth[k] : 0.0f));
  return text;
}

std::string HeaderText(const CPickDataSet& set) {
  return platform::Format("%d %f", set.iKind, static_cast<double>(set.fSpacing));
}

bool Merge(CPickDataSet& own, const std::string& name, const std::string& current, const std::string* base,
           int phaseVelocity, std::string& bytes, std::string& why) {
  CPickDataSet file, before;
  // 0 shots alone is no failure, since a file may hold none; the message decides.
  if (file.ReadPickText(name, current, &why) == 0 && !why.empty()) return false;
  std::string ignored;
  // A base that can't be read counts as no base and doesn't stop the save.
  const bool haveBase = base && (before.ReadPickText(name, *base, &ignored) > 0 || ignored.empty());
  std::map<std::string, std::string> baseShots;
  if (haveBase)
    for (const auto& [key, shot] : KeyedShots(before.shots)) baseShots[key] = ShotText(*shot);
  std::map<std::string, std::size_t> fileIndex;
  {
    std::size_t k = 0;
    for (const auto& entry : KeyedShots(file.shots)) fileIndex[entry.first] = k++;
  }
  std::vector<CShotPicks> merged = file.shots;
  for (const auto& [key, shot] : KeyedShots(own.shots)) {
    const std::string text = ShotText(*shot);
    const auto b = baseShots.find(key);
    // A shot the set hasn't changed is passed over, which leaves the file's version in place.
    if (!platform::OursChanged(&text, b == baseShots.end() ? nullptr : &b->second)) continue;
    const auto at = fileIndex.find(key);
    if (at != fileIndex.end()) merged[at->second] = *shot;
    else merged.push_back(*shot);
  }
  file.shots = std::move(merged);
  const std::string header = HeaderText(own), baseHeader = HeaderText(before);
  // Kind and spacing are compared and replaced as a pair. The format level and the carried blocks
  // stay those of the file.
  if (platform::OursChanged(&header, haveBase ? &baseHeader : nullptr)) {
    file.iKind = own.iKind;
    file.fSpacing = own.fSpacing;
  }
  bytes = file.FormatPickFile(0, phaseVelocity);
  return true;
}

}  // namespace shared_pick_file_detail

platform::SharedFileWrite WriteSharedPickFile(CPickDataSet& set, const std::string& path, int phaseVelocity) {
  namespace d = shared_pick_file_detail;
  // This must run before the merge, because formatting also evens the columns and may set iKind
  // and fSpacing, which the merge compares.
  const std::string ours = set.FormatPickFile(0, phaseVelocity);
  return platform::WriteSharedFile(
      path, ours, d::kLockWaitMs, true,
      [&](const std::string& current, const std::string* base, std::string& bytes, std::string& why) {
        return d::Merge(set, path, current, base, phaseVelocity, bytes, why);
      });
}
