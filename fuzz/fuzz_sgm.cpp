// libFuzzer target of the strong-motion files: every input is loaded as a
// set file (".sgm") and imported as a strong-motion text, then the set is
// filled into a small trace store in every view mode, saved and its time
// offsets computed; the fill of all traces is drawn when the entry check
// passes. Counts from the input must never reach beyond the station table,
// the component slots, the bytes present or the store.
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <string>
#include <vector>

#include "core/header.h"
#include "core/store/trace_store.h"
#include "core/read_report.h"
#include "formats/strong_motion/strong_motion_data_set.h"
#include "platform/files/file.h"
#include "platform/paths.h"
#include "platform/headless_ui.h"
#include "platform/ui.h"

#include "fuzz_store.h"

namespace {

constexpr int kTraces = 12;
constexpr int kSamples = 512;

struct Harness : FuzzStore<kTraces, kSamples> {
  MemoryFile input{"sgm-input"}, output{"sgm-output"};
};

void Exercise(CStrongMotionDataSet& set, Harness& h) {
  for (int mode : {0, 1, 3, 6, 9}) {
    set.i_view_mode = mode;
    set.i_station_index = mode == 9 ? 1 : 0;
    const int filled = set.FillTraces(0, h.headers.data(), h.rows.data(), 0);
    if (mode == 0) h.Paint(filled);
    set.ComputeTimeOffsets();
    CReadReport report;  // what is said is not shown
    set.ApplyTimeAlignment(h.rows.data(), h.headers.data(), report);
    for (int t = 0; t <= kTraces; ++t) set.IsInAngleWindow(t);
  }
  platform::CFile out;
  if (out.Open(h.output.path(), platform::CFile::modeCreate | platform::CFile::modeWrite)) {
    try {
      set.Save(out);
      out.Close();
    } catch (const platform::CFileException&) {
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  static Harness h;
  if (!h.input.Fill(bytes, size)) return 0;
  CStrongMotionDataSet set;
  set.Allocate();
  CReadReport report;  // what the readers say is not shown
  platform::CFile in;
  if (in.Open(h.input.path(), platform::CFile::modeRead)) set.Load(in, report);
  in.Close();
  Exercise(set, h);

  CStrongMotionDataSet text;
  text.Allocate();
  text.OpenKNetTextFile(h.input.path(), report);
  text.OpenKNetTextFile(h.input.path(), report);
  Exercise(text, h);
  return 0;
}
