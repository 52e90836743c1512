// Reading by file name: open the named file, call the reader, close it.
// Also the identifiers cut out of file names. (The scan of only the SEG-2
// descriptors lives beside the SEG-2 reader, whose checks it shares.)
#include <cctype>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/header.h"
#include "core/store/trace_store.h"
#include "core/utilities.h"
#include "formats/seg2/seg2_file.h"
#include "formats/seg2/seg2_layout.h"
#include "platform/files/file.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"

using namespace platform;

namespace {

// One entry per slot of the trace store, so that a reader can fill coordinates the caller did not
// ask for. At least one entry is made, which keeps data() a usable pointer even when the store has
// no slots.
std::vector<CHeaderXY> ScratchCoordinates() {
  return std::vector<CHeaderXY>(static_cast<std::size_t>(std::max(g_TraceStore.nMaxTraces, 1)));
}

}  // namespace

// For callers without interest in the note, which is read and dropped here.
int CSeg2File::OpenSeg2File(const std::string& path, float** rows, CHeader* headers, int first, int step) {
  std::string note;
  return OpenSeg2FileWithNote(path, rows, headers, first, step, note);
}

// Returns -1 when the file cannot be opened; otherwise the reader's own result is passed on
// unchanged. The other Open methods here follow the same rule.
int CSeg2File::OpenSeg2FileWithNote(const std::string& path, float** rows, CHeader* headers, int first, int step,
                                    std::string& note) {
  CFile file;
  if (!file.Open(path, CFile::modeRead)) return -1;
  return ReadSeg2WithScratchCoordinates(file, rows, headers, first, step, note);
}

int CSeg2File::OpenSeg2FileWithCoordinates(const std::string& path, float** rows, CHeader* headers, int first,
                                           int step, CHeaderXY* coordinates) {
  CFile file;
  if (!file.Open(path, CFile::modeRead)) return -1;
  return ReadSeg2WithCoordinates(file, rows, headers, first, step, coordinates);
}

// The coordinates and the record info go into temporaries further down the chain, so the caller
// receives just the headers, from slot 0 on.
int CSeg2File::OpenSeg2Headers(const std::string& path, CHeader* headers) {
  CFile file;
  if (!file.Open(path, CFile::modeRead)) return -1;
  return ReadSeg2HeadersWithScratchCoordinates(file, headers, 0);
}

int CSeg2File::OpenSeg2HeadersWithCoordinates(const std::string& path, CHeader* headers, CHeaderXY* coordinates,
                                              CRecordInfo& info) {
  CFile file;
  if (!file.Open(path, CFile::modeRead)) return -1;
  return ReadSeg2Headers(file, headers, 0, coordinates, info);
}

// The coordinates last as long as this call. A caller who wants to keep them uses
// OpenSeg2FileWithCoordinates or ReadSeg2WithCoordinates.
int CSeg2File::ReadSeg2WithScratchCoordinates(CFile& file, float** rows, CHeader* headers, int first, int step,
                                              std::string& note) {
  std::vector<CHeaderXY> coordinates = ScratchCoordinates();
  return ReadSeg2WithScratchInfo(file, rows, headers, first, step, coordinates.data(), note);
}

// The reverse of the method above: the coordinates go to the caller and the note is dropped.
int CSeg2File::ReadSeg2WithCoordinates(CFile& file, float** rows, CHeader* headers, int first, int step,
                                       CHeaderXY* coordinates) {
  std::string note;
  return ReadSeg2WithScratchInfo(file, rows, headers, first, step, coordinates, note);
}

int CSeg2File::ReadSeg2HeadersWithScratchCoordinates(CFile& file, CHeader* headers, int first) {
  std::vector<CHeaderXY> coordinates = ScratchCoordinates();
  return ReadSeg2HeadersWithScratchInfo(file, headers, first, coordinates.data());
}

// Supplies the last argument that ReadSeg2Headers needs; the info is discarded on return.
int CSeg2File::ReadSeg2HeadersWithScratchInfo(CFile& file, CHeader* headers, int first, CHeaderXY* coordinates) {
  CRecordInfo info;
  return ReadSeg2Headers(file, headers, first, coordinates, info);
}

// Expects two digits from 00 to 59 at positions 9 and 10, counted from 0, and the extension sg2 in
// lower case. "ABCDEFGH_37.sg2" gives 1; "ABCDEFGH_75.sg2" and "ABCDEFGH_37.SG2" give 0.
int CSeg2File::IsMinuteSeg2FileName(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || name.substr(dot + 1) != "sg2") return 0;
  // Positions 9 and 10 are read next, so the name must have at least 11 characters.
  if (name.size() < 11) return 0;
  // The casts matter because isdigit is undefined for negative values, which a plain char can hold
  // in names with non-ASCII bytes.
  const unsigned char a = static_cast<unsigned char>(name[9]), b = static_cast<unsigned char>(name[10]);
  if (!std::isdigit(a) || !std::isdigit(b)) return 0;
  return (a - '0') * 10 + (b - '0') <= 59 ? 1 : 0;
}

// The text may stand anywhere in the name, but its case must match.
int CSeg2File::IsOskaFileName(const std::string& name) {
  return name.find("TarvexMT_OSK") != std::string::npos ? 1 : 0;
}

// The fixed patterns are tried first, and names that match none go to KeepNumericCharacters. A
// return of 2 or 4 tells which pattern matched, not that id is filled: a name too short for its
// pattern gives an empty id.
int CSeg2File::IdFromFileName(const std::string& name, std::string& id) {
  if (IsMinuteSeg2FileName(name) || IsWinFileName(name)) {
    // The minute test has already assured 11 characters, so the length check here matters for
    // names accepted by IsWinFileName.
    id = name.size() >= 11 ? name.substr(9, 2) : std::string();
    return 2;
  }
  if (IsOskaFileName(name)) {
    // The id takes positions 24 to 27, hence the minimum of 28 characters.
    id = name.size() >= 28 ? name.substr(24, 4) : std::string();
    return 4;
  }
  return KeepNumericCharacters(name, id);
}
