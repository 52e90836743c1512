// Numeric and text helpers shared by many commands.
#include "core/utilities.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <numeric>

#include "core/globals.h"
#include "platform/files/file.h"
#include "platform/files/output_gate.h"
#include "platform/ui.h"

int InsertSortedUniqueFloat(int& count, float* list, float value, float tolerance) {
  if (count <= 0) {
    list[0] = value;
    count = 1;
    return -1;
  }
  // The whole list is tested before a slot is sought, because a near-equal entry can lie on either
  // side of the value.
  for (int i = 0; i < count; ++i)
    if (std::fabs(list[i] - value) < tolerance) return -1;
  // Stops at the first larger entry, so an equal one stays in front: 3 into {1, 2, 4} takes slot 2
  // and only the 4 moves up.
  int slot = 0;
  while (slot < count && !(list[slot] > value)) ++slot;
  std::memmove(list + slot + 1, list + slot, static_cast<std::size_t>(count - slot) * sizeof(float));
  list[slot] = value;
  ++count;
  return slot;
}

// The means come first, then the sums of centred products: x = 0, 1, 2 with y = 1, 3, 5 gives
// slope 4 / 2 = 2 and intercept 1, which leaves y at zero.
void RemoveLinearTrendXY(int n, const float* x, float* y) {
  if (n <= 0) return;
  float sx = 0.0f;
  float sy = 0.0f;
  for (int i = 0; i < n; ++i) {
    sx += x[i];
    sy += y[i];
  }
  const float mx = sx / static_cast<float>(n);
  const float my = sy / static_cast<float>(n);
  float sxy = 0.0f;
  float sxx = 0.0f;
  for (int i = 0; i < n; ++i) {
    sxy += (y[i] - my) * (x[i] - mx);
    sxx += (x[i] - mx) * (x[i] - mx);
  }
  // Without spread in x there is no slope: remove the mean only.
  const float b = (sxx > 0.0f && std::isfinite(sxx)) ? sxy / sxx : 0.0f;
  const float a = my - b * mx;
  for (int i = 0; i < n; ++i) y[i] = y[i] - (a + b * x[i]);
}

// Gets the angle theta between AB and AP from their slopes, with vertical directions handled apart
// to avoid dividing by zero. For A (0, 0), B (10, 0) and P (3, 4), r is 5 and tan(theta) 4/3,
// giving distance 4 and return value 3.
double ProjectPointOnLine(double x0, double y0, double x1, double y1, double x2, double y2, double& distance) {
  const double ux = x1 - x0, uy = y1 - y0;
  const double vx = x2 - x0, vy = y2 - y0;
  double theta = 0.0;
  const bool uVertical = ux == 0.0;
  const bool vVertical = vx == 0.0;
  if (!uVertical && !vVertical) {
    const double su = uy / ux;
    const double sv = vy / vx;
    const double den = 1.0 + su * sv;
    theta = den == 0.0 ? M_PI / 2.0 : std::atan((sv - su) / den);
  } else if (uVertical && !vVertical) {
    theta = vy == 0.0 ? M_PI / 2.0 : std::atan(vx / vy);
  } else if (!uVertical && vVertical) {
    theta = uy == 0.0 ? M_PI / 2.0 : std::atan(ux / uy);
  }
  const double r = std::sqrt(vx * vx + vy * vy);
  distance = std::fabs(r * std::sin(theta));
  // The arctangent covers only -90 to 90 degrees, so the cosine cannot tell a foot behind A; the
  // sign of the dot product does.
  const double sign = (ux * vx + uy * vy) >= 0.0 ? 1.0 : -1.0;
  return sign * r * std::cos(theta);
}

int KeepNumericCharacters(const char* text, char* out) {
  int n = 0;
  const char* p = text;
  while (*p && !(std::isdigit(static_cast<unsigned char>(*p)) || *p == '-')) ++p;
  if (*p) {
    // Taken without a further test, since it may be the minus sign; a later minus ends the number,
    // so "x-12-3" gives "-12".
    out[n++] = *p++;
    while (*p >= '0' && *p <= '9') out[n++] = *p++;
  }
  out[n] = '\0';
  return n;
}

int KeepNumericCharacters(const std::string& text, std::string& out) {
  std::string buffer(text.size() + 1, '\0');
  const int n = KeepNumericCharacters(text.c_str(), buffer.data());
  out.assign(buffer.data(), static_cast<std::size_t>(n));
  return n;
}

bool ConfirmOverwrite(const std::string& path) {
  // The name the user settled on may be written, replacing its file once
  // the user agreed (the output gate's door).
  std::FILE* fp = platform::OpenStreamForReading(path, "rb");
  if (fp) {
    std::fclose(fp);
    const char* text = g_iLanguage == 1 ? "上書きしますか？" : "Are you sure you want to over write?";
    if (platform::AfxMessageBox(text, platform::MB_OKCANCEL) != platform::IDOK) return false;
  }
  platform::ConfirmSavePath(path);
  return true;
}

std::string AddExtensionIfMissing(const std::string& text, const std::string& suffix1, const std::string& suffix2) {
  if (text.find(suffix1) != std::string::npos || text.find(suffix2) != std::string::npos) return text;
  return text + suffix1;
}

std::string AddExtensionIfMissing4(const std::string& text, const std::string& suffix1, const std::string& suffix2,
                                   const std::string& suffix3, const std::string& suffix4) {
  for (const std::string* s : {&suffix1, &suffix2, &suffix3, &suffix4})
    if (text.find(*s) != std::string::npos) return text;
  return text + suffix1;
}

std::string GetFolderPart(const std::string& path) {
  const std::size_t pos = path.find_last_of("\\/");
  return pos == std::string::npos ? std::string() : path.substr(0, pos);
}

// Counts years from March, which puts the leap day last, in eras of 400 years or 146097 days. For
// 1970-01-01 the year becomes 1969, era 4, yoe 369 and doy 306: 584388 + 135080 - 719468 = 0.
std::int64_t DaysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d) {
  y -= m <= 2;
  // Integer division truncates toward zero, so negative years are shifted first: year -1 falls in
  // era -1 with yoe 399.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

double FloorOfRatio(double a, double b) {
  const double q = a / b;
  const double whole = std::round(q);
  // Single-precision inputs leave a whole ratio at most a few float steps
  // below the whole number; a ratio farther below is a fraction of its own.
  const double tolerance = 4.0 * std::numeric_limits<float>::epsilon() * std::max(1.0, std::fabs(q));
  // 0.7f / 0.1f is about 6.9999998 and gives 7, while 6.99 gives 6. An infinite or NaN quotient
  // skips this and passes through floor.
  if (std::isfinite(q) && whole >= q && whole - q <= tolerance) return whole;
  return std::floor(q);
}
