// Suspension logging files tagged "SUSPENS" through the file object
// (document type 17 and the file list).
#include "core/header.h"
#include "core/read_report.h"
#include "formats/recorders/recorder_fields.h"
#include "formats/seg2/seg2_file.h"
#include "formats/recorders/velocity_logging/suspension_layout.h"
#include "platform/files/file.h"

namespace {

// Puts the question only when ask is exactly 1. With other values the answer is true, so a caller
// that does not ask gets depth order.
bool AskDepthOrder(int ask, CReadReport& report) {
  if (ask != 1) return true;
  return report.Ask("Sort by depth?");
}

// A failed close is swallowed because the traces are already in memory by then and the result no
// longer depends on the file.
void CloseQuietly(platform::CFile& file) {
  try {
    file.Close();
  } catch (const platform::CFileException&) {
  }
}

}  // namespace

int CSeg2File::ReadSuspensionFile(platform::CFile& file, float** rows, CHeader* headers, int ask, int first,
                                  CReadReport& report) {
  const bool depthOrder = AskDepthOrder(ask, report);
  CReadTraces traces;
  std::string reason;
  // The headers are offset so that previous[i] is the header now in slot first + i, the slot that
  // trace i of this file will take. A null array stays null instead of being offset.
  const bool ok = suspension::ReadSuspension(file, depthOrder, headers ? headers + first : nullptr, first, traces, reason,
                                             report);
  const std::string path = file.GetFilePath();
  CloseQuietly(file);
  if (!ok) {
    recorder::ShowRefusal(report, path, reason);
    return 0;
  }
  return traces.StoreInto(rows, headers, first);
}

// Runs the same full read as ReadSuspensionFile but passes null rows to StoreInto. A refusal gives
// 0 without a message.
int CSeg2File::ReadSuspensionHeaders(platform::CFile& file, CHeader* headers, int ask, CReadReport& report) {
  const bool depthOrder = AskDepthOrder(ask, report);
  CReadTraces traces;
  std::string reason;
  const bool ok = suspension::ReadSuspension(file, depthOrder, headers, 0, traces, reason, report);
  CloseQuietly(file);
  if (!ok) return 0;
  return traces.StoreInto(nullptr, headers, 0);
}
