// libFuzzer target of the trace-table document (".m95"): every input is
// opened as the document's open does it (the table read whole into a table
// of its own and swapped in, the first shot gather into the store); the
// reader must refuse what is not a document, before it allocates for counts
// the file cannot hold, and leave the table in memory as it was. A gather
// read is drawn when the entry check passes, and so are a CMP gather and a
// receiver gather of the table; then the table before is taken back, so
// that every input meets the same (empty) table.
#include <cstddef>
#include <cstdint>

#include "filelist/group/file_list.h"
#include "filelist/table/trace_table_document.h"
#include "platform/files/file.h"

#include "fuzz_store.h"

namespace {

constexpr int kTraces = 24;
constexpr int kSamples = 256;

using Store = FuzzStore<kTraces, kSamples>;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  static Store store;
  static MemoryFile document("fuzz_m95");
  platform::CFile file;
  if (!document.FillAndOpen(bytes, size, file)) return 0;
  CFileList& g = g_FileList;
  store.Paint(OpenTraceTableDocument(file, store.rows.data(), store.headers.data(), kTraces));
  if (g.bTracesLoaded == 1) {
    if (g.nCdp > 0) {
      store.Paint(g.GetCdpGather(store.rows.data(), store.headers.data(), 0, kTraces));
      store.Paint(g.GetCdpGather(store.rows.data(), store.headers.data(), g.nCdp / 2, kTraces));
    }
    store.Paint(g.GetReceiverGather(store.rows.data(), store.headers.data(), 0, 0, kTraces));
  }
  g_FileGroup.RestoreTableBeforeOpen();
  return 0;
}
