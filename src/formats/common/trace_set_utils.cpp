// Operations on a whole set of traces: the stable sort by receiver
// position, duplicate test, amplitude maxima, peak normalisation, linear
// detrending, median smoothing of picked curves, the key-file geometry and
// two list helpers. They keep no state and work in place.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <utility>

#include "core/arrays.h"
#include "core/header.h"
#include "core/reader_text.h"
#include "core/trace_params.h"
#include "core/store/trace_rows.h"
#include "core/store/trace_maxima.h"
#include "core/store/trace_store.h"
#include "core/utilities.h"
#include "formats/seg2/seg2_file.h"
#include "platform/files/file.h"
#include "platform/number_scanner.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace trace_set_utils_detail {

// The limit is tested before a row is added, so 100000 rows pass and the next one refuses the
// file.
constexpr int kMaxKeyFileRows = 100000;

// The store's coordinates go with the store's current headers.
CHeaderXY* CoordinatesFor(const CHeader* headers, CHeaderXY* given) {
  // Coordinates given by the caller win. Null means that the headers are not the store's and no
  // coordinates are known for them.
  if (given) return given;
  if (headers && headers == g_TraceStore.pHeaders) return g_TraceStore.pHeadersXY;
  return nullptr;
}

// The headers and rows of the current set of the trace store.
bool IsCurrentTraceSet(const CHeader* headers, float* const* rows) {
  // Both pointers must be the store's own. Store headers paired with other rows do not count, and
  // such a set takes the plain reordering path.
  return headers && headers == g_TraceStore.pHeaders && rows && rows == g_TraceStore.ppData;
}

// One of the per-trace arrays of `parameter`, which move with the set anyway.
bool IsCurrentPerTraceArray(const void* values) {
  const CTraceParams& p = parameter;
  // Null counts as a member, which lets SortTraces skip its extra pass when there is no array at
  // all.
  return !values || values == p.pf_max_amplitude || values == p.pf_max_amplitude_im || values == p.pf_trace_scale ||
         values == p.pf_pick || values == p.pi_pick_flag || values == p.pi_selected;
}

}  // namespace trace_set_utils_detail

std::vector<int> CSeg2File::ReceiverSortOrder(int count, const CHeader* headers) {
  return ReceiverOrder(count, headers);
}

// `order[j]` is the old index of the trace that goes to place j: with order {2, 0, 1}, the values
// a, b, c become c, a, b. The order must name each index from 0 to n - 1 once. SortTraces passes
// null for the parts it does not want moved.
void CSeg2File::ApplyTraceOrder(const std::vector<int>& order, CHeader* headers, float** rows, void* perTrace4,
                                CHeaderXY* coordinates) {
  const int n = static_cast<int>(order.size());
  if (n <= 1) return;
  if (rows && headers) {
    std::vector<int> length(static_cast<std::size_t>(n));
    // The lengths are read while the headers still stand in the old order; once the headers have
    // moved, they would no longer belong to these rows.
    for (int i = 0; i < n; ++i) length[static_cast<std::size_t>(i)] = std::max(headers[i].i_samples, 0);
    PermuteRows(rows, order, length);
  }
  PermuteValues(headers, order);
  PermuteValues(coordinates, order);
  if (perTrace4) {
    auto* bytes = static_cast<unsigned char*>(perTrace4);
    // The values are moved as raw groups of four bytes, so float and 32-bit integer arrays both
    // work. The copy is needed because a place may be overwritten before its old value has been
    // used.
    std::vector<unsigned char> copy(bytes, bytes + 4 * std::size_t(n));
    for (int j = 0; j < n; ++j) std::memcpy(bytes + 4 * j, copy.data() + 4 * order[j], 4);
  }
}

// Returns the order applied, so that a caller can move further arrays the same way. An empty
// result means that nothing was moved.
std::vector<int> CSeg2File::SortTraces(int count, CHeader* headers, float** rows, void* perTrace4,
                                       CHeaderXY* coordinates) {
  if (count <= 1 || !headers) return {};
  std::vector<int> order = ReceiverSortOrder(count, headers);
  if (trace_set_utils_detail::IsCurrentTraceSet(headers, rows)) {
    // The traces in memory move whole, with everything that belongs to
    // them; a caller's own per-trace array goes along.
    MoveTraceRows(order, count);
    // The arrays of `parameter` have already moved with the set; permuting one again would part
    // its values from their traces.
    if (!trace_set_utils_detail::IsCurrentPerTraceArray(perTrace4))
      ApplyTraceOrder(order, nullptr, nullptr, perTrace4, nullptr);
  } else {
    ApplyTraceOrder(order, headers, rows, perTrace4, trace_set_utils_detail::CoordinatesFor(headers, coordinates));
  }
  return order;
}

void CSeg2File::SortTracesByReceiver(int count, CHeader* headers, float** rows, float* perTrace,
                                     CHeaderXY* coordinates) {
  SortTraces(count, headers, rows, perTrace, coordinates);
}

// The scratch rows are not used, so null will do, as in ApplyKeyFile.
void CSeg2File::SortTracesByReceiverWithScratch(float** rows, float** /*scratch*/, CHeader* headers, int count,
                                                CHeaderXY* coordinates) {
  SortTraces(count, headers, rows, nullptr, coordinates);
}

// Two traces are duplicates only when receiver and source both agree: (100, 0) and (100, 200) are
// distinct. The positions are compared as whole numbers, without tolerance, and the search ends at
// the first repeat.
int CSeg2File::HasDuplicatePositions(int count, const CHeader* headers) {
  std::set<std::pair<int, int>> seen;
  for (int i = 0; i < count; ++i)
    if (!seen.insert({headers[i].i_receiver, headers[i].i_source}).second) return 1;
  return 0;
}

// Starting from 0 makes an empty set, or one with only negative counts, give 0.
int CSeg2File::MaxSampleCount(int count, const CHeader* headers) {
  int m = 0;
  for (int i = 0; i < count; ++i) m = std::max(m, headers[i].i_samples);
  return m;
}

// The sample index serves as x, so the fit needs no sampling interval.
void CSeg2File::RemoveLinearTrend(float* samples, int count) {
  if (!samples || count <= 0) return;
  std::vector<float> x(count);
  for (int i = 0; i < count; ++i) x[i] = static_cast<float>(i);
  RemoveLinearTrendXY(count, x.data(), samples);
}

// Medians are taken from a copy of the input, so a value already smoothed does not influence the
// next one. The value at index 0 is neither changed nor used in a window.
void CSeg2File::MedianSmoothCurve(int count, float* values, int windowLength) {
  if (windowLength <= 0 || count <= 1 || !values) return;
  std::vector<float> original(values, values + count);
  std::vector<float> window;
  window.reserve(windowLength);
  for (int i = 1; i < count; ++i) {
    // Negative values stay as they are. The negated form also skips NaN, which `< 0` would let
    // through.
    if (!(original[i] >= 0.0f)) continue;
    window.clear();
    for (int k = 0; k < windowLength; ++k) {
      // The window is centred on i: length 5 at i = 10 covers 8 to 12, while length 4 covers 8 to
      // 11. Near the ends it shrinks: length 5 at i = 1 keeps only 1, 2 and 3.
      int at = k + i - windowLength / 2;
      if (at > 0 && at < count) window.push_back(original[at]);
    }
    values[i] = MedianOfDistinctValues(static_cast<int>(window.size()), window.data(), original[i]);
  }
}

// Returns the number of traces kept, 0 when the arguments or the file give nothing to work with or
// no row names a trace, and -1 when the file is refused. The whole file is parsed before a trace
// is touched, so a refusal leaves the set as it was. Each kept row needs room for the first
// trace's sample count.
int CSeg2File::ApplyKeyFile(float** rows, float** /*scratch*/, CHeader* headers, int count, const std::string& path,
                            std::string* refusal) {
  if (count <= 0 || !rows || !headers) return 0;
  std::string text;
  if (!platform::ReadWholeFile(path, text)) return 0;
  struct KeyRow {
    int trace, receiver, source, component;
  };
  // Rows of six whole numbers; a token that is not one, or a row the file
  // cuts short, refuses the key file (-1).
  std::vector<KeyRow> keys;
  platform::CNumberScanner scan(text, path);
  int unused1 = 0, unused2 = 0;
  KeyRow r{};
  while (!scan.AtEnd()) {
    // The first two numbers of a row are read only to step over them. Reading stops at the first
    // failure, so the refusal concerns that token.
    if (!scan.Int(unused1) || !scan.Int(unused2) || !scan.Int(r.trace) || !scan.Int(r.receiver) ||
        !scan.Int(r.source) || !scan.Int(r.component)) {
      // If the scanner has not recorded a refusal itself, one is made here so that the message
      // below has something to report.
      if (!scan.Refused()) scan.RefuseNext(platform::NumberForm<int>());
      if (refusal) *refusal = RefusalMessage(scan.Refusal());
      return -1;
    }
    if (static_cast<int>(keys.size()) >= trace_set_utils_detail::kMaxKeyFileRows) {
      if (refusal) *refusal = platform::Format("%s holds more than %d key rows.", platform::FileNameOf(path).c_str(),
                                               trace_set_utils_detail::kMaxKeyFileRows);
      return -1;
    }
    keys.push_back(r);
  }

  // The first trace sets the length and interval for all. Both are read now because another trace
  // may stand first after the move.
  const int samples = std::max(headers[0].i_samples, 0);
  const float interval = headers[0].f_sampling;
  CHeaderXY* coordinates = trace_set_utils_detail::CoordinatesFor(headers, nullptr);

  // The traces the key names, in trace order, move to the front whole (the
  // traces in memory with every value of them); each then takes its header
  // from the key and `samples` samples (zeros behind its own).
  std::vector<int> kept, had;
  std::vector<KeyRow> named;
  std::vector<char> taken(static_cast<std::size_t>(count), 0);
  for (int k = 0; k < count; ++k) {
    // Trace numbers in the file count from 1, so k = 2 looks for 3. If several rows name a trace,
    // the first one decides; numbers outside 1 to `count` match nothing.
    auto it = std::find_if(keys.begin(), keys.end(), [k](const KeyRow& row) { return row.trace == k + 1; });
    if (it == keys.end()) continue;
    kept.push_back(k);
    // Recorded before the headers move, in step with `kept` and `named`. With a common length of
    // 1000, a trace of 800 samples later gets 200 zeros, and one of 1200 counts as 1000.
    had.push_back(std::clamp(headers[k].i_samples, 0, samples));
    named.push_back(*it);
    taken[static_cast<std::size_t>(k)] = 1;
  }
  if (trace_set_utils_detail::IsCurrentTraceSet(headers, rows)) {
    MoveTraceRows(kept, count);
  } else {
    // ApplyTraceOrder needs a complete permutation, so the traces without a key row follow the
    // kept ones in their old order. With four traces and kept {1, 3}, the order is {1, 3, 0, 2}.
    std::vector<int> order = kept;
    for (int k = 0; k < count; ++k)
      if (!taken[static_cast<std::size_t>(k)]) order.push_back(k);
    ApplyTraceOrder(order, headers, rows, nullptr, coordinates);
  }
  const int n = static_cast<int>(kept.size());
  for (int t = 0; t < n; ++t) {
    const KeyRow& key = named[static_cast<std::size_t>(t)];
    CHeader& h = headers[t];
    // Channels are numbered before the sort below, so they keep the original trace order and need
    // not rise with receiver position.
    h.i_channel = t;
    h.i_receiver = key.receiver;
    h.f_receiver = static_cast<float>(key.receiver);
    h.i_source = key.source;
    h.i_gain = 1;
    h.i_component = key.component;
    h.f_delay = 0.0f;
    h.f_sampling = interval;
    h.i_samples = samples;
    std::fill(rows[t] + had[static_cast<std::size_t>(t)], rows[t] + samples, 0.0f);
  }
  // Only the first n traces are sorted; in a set outside the store, those without a key row stay
  // behind them.
  SortTracesByReceiverWithScratch(rows, nullptr, headers, n, coordinates);
  return n;
}

// The time between the first and last sample whose absolute value exceeds `ratio` times the peak.
// The divisor turns microseconds into seconds: samples 100 to 600 at an interval of 500 give 500 x
// 500 / 1.0e6 = 0.25 s.
float CSeg2File::SignalDuration(CHeader header, float ratio, const float* samples) {
  const int n = std::max(header.i_samples, 0);
  const float threshold = PeakAbsolute(samples, n) * ratio;
  int first = -1, last = -1;
  for (int i = 0; i < n; ++i)
    if (std::fabs(samples[i]) > threshold) {
      if (first < 0) first = i;
      last = i;
    }
  // The comparison is strict, so a trace of zeros, or a ratio of 1 or more, finds no sample and
  // gives 0.
  if (first < 0) return 0.0f;
  return static_cast<float>(last - first) * header.f_sampling / 1.0e6f;
}

// Both arrays need room for the current number of traces, as every trace may be selected. Only a
// flag of exactly 1 counts.
int CSeg2File::ListSelectedTraces(int* indices, const std::int32_t* flags) {
  int n = 0;
  for (int j = 0; j < parameter.i_number_of_traces; ++j)
    if (flags[j] == 1) indices[n++] = j;
  return n;
}

void CSeg2File::WriteMaxAmplitudeLags(float** rows, const CHeader* headers, int count, std::FILE* stream) {
  for (int i = 0; i < count; ++i) {
    const int n = headers[i].i_samples;
    int k = 0;
    // Starting below zero lets sample 0 win in a trace of zeros; among equal peaks the first is
    // kept.
    float best = -1.0f;
    for (int s = 0; s < n; ++s) {
      float a = std::fabs(rows[i][s]);
      if (a > best) {
        best = a;
        k = s;
      }
    }
    // The second half of the trace holds negative lags, as in a circular correlation: with n =
    // 1024, sample 1000 gives -24, while sample 512 stays 512.
    int lag = k > n / 2 ? k - n : k;
    if (stream) std::fprintf(stream, " %d", lag);
  }
  if (stream) std::fprintf(stream, "\n");
}
