// Suspension logging files tagged "SUSPENS" through the file object
// (document type 17 and the file list).
#include "core/header.h"
#include "formats/recorders/recorder_fields.h"
#include "formats/seg2/seg2_file.h"
#include "formats/recorders/velocity_logging/suspension_layout.h"
#include "platform/files/file.h"
#include "platform/ui.h"

namespace {

bool AskDepthOrder(int ask) {
  if (ask != 1) return true;
  return platform::AfxMessageBox("Sort by depth?", platform::MB_YESNO) == platform::IDYES;
}

void CloseQuietly(platform::CFile& file) {
  try {
    file.Close();
  } catch (const platform::CFileException&) {
  }
}

}  // namespace

int CSeg2File::ReadSuspensionFile(platform::CFile& file, float** rows, CHeader* headers, int ask, int first) {
  const bool depthOrder = AskDepthOrder(ask);
  CReadTraces traces;
  std::string reason;
  const bool ok = suspension::ReadSuspension(file, depthOrder, headers ? headers + first : nullptr, first, traces, reason);
  const std::string path = file.GetFilePath();
  CloseQuietly(file);
  if (!ok) {
    recorder::ShowRefusal(path, reason);
    return 0;
  }
  return traces.StoreInto(rows, headers, first);
}

int CSeg2File::ReadSuspensionHeaders(platform::CFile& file, CHeader* headers, int ask) {
  const bool depthOrder = AskDepthOrder(ask);
  CReadTraces traces;
  std::string reason;
  const bool ok = suspension::ReadSuspension(file, depthOrder, headers, 0, traces, reason);
  CloseQuietly(file);
  if (!ok) return 0;
  return traces.StoreInto(nullptr, headers, 0);
}
