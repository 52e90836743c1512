/*
 * Routes a document's file type to the matching CSeg2File reader or writer and brings the results
 * to one form. An unknown type gives -2 before the other arguments are looked at, so a caller can
 * try elsewhere.
 */
#include "formats/recorders/recorder_document_io.h"

#include "core/file_type.h"
#include "core/header.h"
#include "core/trace_store.h"
#include "formats/seg2/seg2_file.h"
#include "platform/file.h"

namespace {

bool IsRecorderType(int type) {
  return type == kFileOrg || type == kFileSeg1 || type == kFileDzt || type == kFileCdm || type == kFileVelocityLog ||
         type == kFileSuspension;
}

// The readers by path open the file themselves.
void CloseReadFile(platform::CFile& file) {
  // The file was only read, so a failed close loses no data and the reader by path can go ahead.
  try {
    file.Close();
  } catch (const platform::CFileException&) {
  }
}

}  // namespace

int ReadRecorderDocumentFile(int type, platform::CFile& file, const std::string& path, float** rows,
                             CHeader* headers, int index) {
  CTraceStore& s = g_TraceStore;
  if (!IsRecorderType(type)) return -2;
  if (!rows || !headers || index < 0 || index >= s.nMaxTraces) return 0;
  CSeg2File seg2;
  switch (type) {
    case kFileOrg:
      return seg2.ReadOrg(file, rows, headers, index);
    case kFileSeg1:
      return seg2.ReadSeg1(file, rows, headers, index);
    case kFileDzt:
      // The index is taken off to leave the number of new traces: 34 with index 10 gives 24.
      return seg2.ReadDzt(file, rows, index, headers) - index;
    case kFileCdm: {
      CloseReadFile(file);
      const int n = seg2.ReadCdmFile(path, headers[index], rows[index], s.nMaxSamples);
      // The receiver position follows from the trace's place in memory: index 3 gives 300.
      if (n > 0) headers[index].i_receiver = index * 100;
      return n;
    }
    case kFileVelocityLog:
      return seg2.ReadVelocityLogFile(file, rows, headers, index);
    case kFileSuspension:
      CloseReadFile(file);
      return seg2.OpenSuspensionFile(path, rows, headers, 1, index);
    default:
      return -2;
  }
}

int WriteRecorderDocumentFile(int type, const std::string& path, float** rows, const CHeader* headers, int count) {
  if (type != kFileOrg) return -2;
  CSeg2File seg2;
  return seg2.WriteOrgFile(path, rows, headers, count);
}
