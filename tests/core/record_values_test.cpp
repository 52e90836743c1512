// The check of a record's values where it enters the trace store: each
// field it guards, named with the trace and the value.
#include "core/record_values.h"

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/store/trace_store.h"

namespace record_values_test {

// Indexes in the cases count from 0 but messages count from 1: headers[1] is reported as "Trace 2"
// and data[1][39] as sample 40.
constexpr int kTraces = 3;
constexpr int kSamples = 40;

// A record that passes the check until a case damages it. The rows point into the record's own
// data, so its vectors must not be resized after construction, and a copied record would still
// point at the original's samples.
struct Record {
  std::vector<CHeader> headers = std::vector<CHeader>(kTraces);
  std::vector<CHeaderXY> coordinates = std::vector<CHeaderXY>(kTraces);
  std::vector<std::vector<float>> data = std::vector<std::vector<float>>(kTraces, std::vector<float>(kSamples, 0.5f));
  std::vector<float*> rows;
  Record() {
    for (auto& r : data) rows.push_back(r.data());
    for (CHeader& h : headers) {
      h.f_sampling = 250.0f;
      h.i_samples = kSamples;
    }
  }
};

}  // namespace record_values_test

// Each case damages one field and looks for the trace, the field or the value in the refusal. The
// limits are tried from both sides where it matters: an interval of 1e9 passes and 2e9 is refused,
// and a NaN just past a trace's own sample count is ignored.
TEST(RecordValues, EachFieldIsCheckedAndNamedWithItsTraceAndValue) {
  using record_values_test::Record;
  // The store is allocated at the record's size before any check runs; a header claiming 41
  // samples, one more than the 40 allocated, is refused.
  ASSERT_TRUE(AllocateTraceStore(record_values_test::kTraces, record_values_test::kSamples));
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    std::function<void(Record&)> damage;
    // When true, a zero or negative interval is let through, but NaN is still refused.
    bool intervalAsked;
    const char* problem;  // empty: the record passes
  };
  const std::vector<Case> cases = {
      {"sound record", [](Record&) {}, false, ""},
      {"interval 0", [](Record& r) { r.headers[1].f_sampling = 0.0f; }, false, "Trace 2: the sampling interval is 0 "},
      {"interval 0, asked for", [](Record& r) { r.headers[1].f_sampling = 0.0f; }, true, ""},
      {"negative interval, asked for", [](Record& r) { r.headers[1].f_sampling = -5.0f; }, true, ""},
      {"NaN interval, asked for", [=](Record& r) { r.headers[1].f_sampling = nan; }, true, "interval is nan"},
      {"interval above 1000 s", [](Record& r) { r.headers[2].f_sampling = 2e9f; }, false,
       "Trace 3: the sampling interval is 2e+09"},
      {"interval 1000 s", [](Record& r) { r.headers[2].f_sampling = 1e9f; }, false, ""},
      {"interval of almost nothing", [](Record& r) { r.headers[0].f_sampling = 1e-9f; }, false,
       "Open 8 header file (older)"},
      {"NaN delay", [=](Record& r) { r.headers[0].f_delay = nan; }, false, "Trace 1: the delay is nan"},
      {"infinite receiver", [=](Record& r) { r.headers[0].f_receiver = -inf; }, false, "receiver position is -inf"},
      {"too many samples", [](Record& r) { r.headers[1].i_samples = 41; }, false, "number of samples is 41"},
      {"negative samples", [](Record& r) { r.headers[1].i_samples = -1; }, false, "number of samples is -1"},
      {"NaN x", [=](Record& r) { r.coordinates[2].f_x = nan; }, false, "Trace 3: the x coordinate is nan"},
      {"infinite latitude", [=](Record& r) { r.coordinates[0].f_latitude = inf; }, false, "latitude is inf"},
      {"NaN sample", [=](Record& r) { r.data[1][39] = nan; }, false, "Trace 2: sample 40 is nan"},
      {"infinite sample", [=](Record& r) { r.data[0][0] = -inf; }, false, "Trace 1: sample 1 is -inf"},
      {"NaN beyond the samples", [=](Record& r) { r.headers[0].i_samples = 10, r.data[0][10] = nan; }, false, ""},
  };
  for (const Case& c : cases) {
    // Built anew for each case, so damage from one never reaches the next.
    Record r;
    c.damage(r);
    const std::string problem = RecordValueRefusal("", r.headers.data(), r.rows.data(), record_values_test::kTraces,
                                                   r.coordinates.data(), c.intervalAsked);
    // A passing record needs its own exact comparison, because searching for an empty text
    // succeeds in any message. For the others a substring is enough, which leaves the rest of the
    // wording free to change.
    if (*c.problem == '\0') EXPECT_EQ(problem, "") << c.what;
    else EXPECT_NE(problem.find(c.problem), std::string::npos) << c.what << ": " << problem;
  }
  // Reached even when a case fails, since the checks in the loop are EXPECT and don't leave the
  // test.
  FreeTraceStore();
}
