/*
 * Takes numbers out of file and recorder names, keeps a sorted float list free of near-duplicates,
 * locates a point along a polyline and rewrites paths. The functions share no state; results come
 * back by return value or through the caller's pointers. RelativeToFolder compares paths as plain
 * text, so target and folder must already be written in the same form for a match.
 */
#include "filelist/group/group_helpers.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "core/utilities.h"
#include "filelist/group/file_list.h"
#include "platform/number_reader.h"
#include "platform/paths.h"

bool FirstNumberInText(const std::string& text, int& value) {
  const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
  const std::size_t first = text.find_first_of("-0123456789");
  if (first == std::string::npos) return false;
  // The scan starts one past the first hit so that a leading minus sign stays in the number:
  // "shot-12" gives -12. In "L-A7" the minus sign is the first hit, so the piece read is "-" alone
  // and the 7 is not reached.
  std::size_t end = first + 1;
  while (end < text.size() && digit(text[end])) ++end;
  return platform::ReadNumber(std::string_view(text).substr(first, end - first), value);
}

bool FileNumberOf(const std::string& path, int& value) {
  const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
  const std::string name = GetFileNamePart(path);
  const std::size_t dot = name.rfind('.');
  const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
  std::size_t end = stem.size();
  while (end > 0 && !digit(stem[end - 1])) --end;
  if (end == 0) return false;
  std::size_t begin = end;
  while (begin > 0 && digit(stem[begin - 1])) --begin;
  // A line's record ends in its four-digit record number; an int holds nine.
  const bool lineRecord = end == stem.size() && begin >= 2 && stem.compare(0, 2, "rl") == 0;
  // For "rlL120003" the digit run starts at 3 and ends at 9; keeping four digits moves begin to 5,
  // which reads "0003". The inner min stops a shorter run from reaching back into the letters.
  begin = std::max(begin, end - std::min<std::size_t>(end - begin, lineRecord ? 4 : 9));
  return platform::ReadNumber(std::string_view(stem).substr(begin, end - begin), value, 0);
}

std::string GetFileNamePart(const std::string& path) {
  const std::size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

int InsertSortedUniqueFloatRel(int* count, float* list, float value, float tolerance, int capacity) {
  if (*count <= 0) {
    list[0] = value;
    *count = 1;
    return -1;
  }
  // The tolerance is relative to the stored entry: with 10 in the list and 0.01, 10.05 (0.005) is
  // dropped and 10.2 (0.02) goes on to be inserted.
  for (int i = 0; i < *count; ++i)
    if (std::fabs(list[i] - value) / list[i] < tolerance) return -1;
  // A full list drops the value silently. The shift below writes one element past the current
  // count, so capacity must not exceed the real array size.
  if (*count >= capacity) return -1;
  int slot = 0;
  while (slot < *count && !(list[slot] > value)) ++slot;
  std::memmove(list + slot + 1, list + slot, static_cast<std::size_t>(*count - slot) * sizeof(float));
  list[slot] = value;
  ++*count;
  return -1;
}

namespace group_helpers_detail {
// Both ends are inclusive, and the first non-digit ends the number: "R12-0345" from 1 to 2 gives
// 12, from 4 to 7 gives 345.
int DigitsAt(const std::string& name, std::size_t from, std::size_t to) {
  int v = 0;
  for (std::size_t i = from; i <= to && i < name.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(name[i]))) break;
    v = v * 10 + (name[i] - '0');
  }
  return v;
}
}  // namespace group_helpers_detail

void SplitRecorderName(const std::string& name, int* first, int* second) {
  if (first) *first = group_helpers_detail::DigitsAt(name, 1, 2);
  if (second) *second = group_helpers_detail::DigitsAt(name, 4, 7);
}

void SplitRecorderNameLetter(const std::string& name, int* letter, int* number) {
  if (letter) *letter = name.empty() ? 0 : static_cast<unsigned char>(name[0]);
  if (number) *number = group_helpers_detail::DigitsAt(name, 1, 7);
}

double NearestPolylineSegment(int n, const CPickedPolylinePoint* points, double px, double py, double* perpendicular,
                              int* segment) {
  if (perpendicular) *perpendicular = 0.0;
  if (segment) *segment = 0;
  if (n < 2 || !points) return 0.0;
  double bestAlong = 0.0, bestDistance = 0.0;
  int best = 0;
  for (int k = 0; k + 1 < n; ++k) {
    const CPickedPolylinePoint& a = points[k];
    const CPickedPolylinePoint& b = points[k + 1];
    double distance = 0.0;
    const double along = ProjectPointOnLine(a.x, a.y, b.x, b.y, px, py, distance);
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    // The first segment is taken unconditionally, so there is a result even when the point lies
    // beside none. Later ones must be strictly nearer and may be overrun by 5 units at either end:
    // a segment 10 long accepts -5 to 15.
    if (k == 0 || (along >= -5.0 && along <= length + 5.0 && distance < bestDistance)) {
      best = k;
      bestAlong = along;
      bestDistance = distance;
    }
  }
  if (perpendicular) *perpendicular = bestDistance;
  if (segment) *segment = best;
  return bestAlong + points[best].distance;
}

std::string NormalizeRecordName(const std::string& name) {
  if (name.find('\\') == std::string::npos && !(name.size() >= 2 && name[1] == ':')) return name;
  return platform::MapWindowsPath(name);
}

bool IsAbsoluteRecordName(const std::string& name) {
  return !name.empty() && (name[0] == '/' || name[0] == '\\' || (name.size() >= 2 && name[1] == ':'));
}

std::string RelativeToFolder(const std::string& target, const std::string& folder) {
  if (folder.empty() || target.empty() || target[0] != '/') return target;
  std::string base = folder;
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  if (base == "/") return target.substr(1);
  // The separator check keeps "/data/line10" from counting as inside "/data/line1"; the length
  // check leaves the folder itself unchanged.
  if (target.size() <= base.size() + 1 || target.compare(0, base.size(), base) != 0 || target[base.size()] != '/')
    return target;
  const std::string rest = target.substr(base.size() + 1);
  if (rest.find("/../") != std::string::npos || rest.rfind("../", 0) == 0 || rest.rfind("./", 0) == 0) return target;
  return rest;
}

std::string CFileGroup::MakeSuffixedFileName(const std::string& path, const std::string& tag) {
  return platform::WithoutExtension(path) + tag + ".sg2";
}

std::string NormalizedAbsolutePath(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path p = std::filesystem::absolute(std::filesystem::path(path), ec);
  // Normalizing works on the text alone, so the file need not exist and symbolic links are not
  // resolved. If no absolute path can be made, the given path is normalized as it is.
  return (ec ? std::filesystem::path(path) : p).lexically_normal().string();
}

