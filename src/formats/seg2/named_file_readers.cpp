// Reading by file name: open the named file, call the reader, close it.
// Also the scan of only the SEG-2 descriptors (geometry of many files
// without their samples) and the identifiers cut out of file names.
#include <cctype>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/header.h"
#include "core/trace_store.h"
#include "core/utilities.h"
#include "formats/seg2/seg2_file.h"
#include "formats/seg2/seg2_layout.h"
#include "platform/file.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/ui.h"

using namespace platform;

namespace {

std::vector<CHeaderXY> ScratchCoordinates() {
  return std::vector<CHeaderXY>(static_cast<std::size_t>(std::max(g_TraceStore.nMaxTraces, 1)));
}

bool ReadAt(CFile& file, std::int64_t offset, void* buffer, std::size_t n) {
  try {
    file.Seek(offset, CFile::begin);
  } catch (const CFileException&) {
    return false;
  }
  return file.Read(buffer, n) == n;
}

// Up to n bytes from offset with line feeds and zeros as blanks.
std::string BlankedText(CFile& file, std::int64_t offset, std::size_t n) {
  std::string text(n, ' ');
  try {
    file.Seek(offset, CFile::begin);
  } catch (const CFileException&) {
    return std::string();
  }
  text.resize(file.Read(text.data(), n));
  for (char& c : text)
    if (c == '\n' || c == '\0') c = ' ';
  return text;
}

std::optional<double> Number(const std::string& text, const char* keyword) {
  const std::size_t at = text.find(keyword);
  if (at == std::string::npos) return std::nullopt;
  return seg2::ParseNumber(std::string_view(text).substr(at + std::strlen(keyword)));
}

std::optional<long> Integer(const std::string& text, const char* keyword) {
  const std::size_t at = text.find(keyword);
  if (at == std::string::npos) return std::nullopt;
  return seg2::ParseInteger(std::string_view(text).substr(at + std::strlen(keyword)));
}

// Position in metres to centimetres: +0.01 for positions not below zero,
// truncated toward zero, held within the int range.
int Centimetres(float metres) {
  double cm = static_cast<double>(metres) * 100.0;
  if (metres >= 0.0f) cm += 0.01;
  if (!(cm == cm)) return 0;
  return static_cast<int>(std::clamp(cm, -2147483520.0, 2147483520.0));
}


}  // namespace

int CSeg2File::OpenSeg2File(const std::string& path, float** rows, CHeader* headers, int first, int step) {
  std::string note;
  return OpenSeg2FileWithNote(path, rows, headers, first, step, note);
}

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

int CSeg2File::ReadSeg2WithScratchCoordinates(CFile& file, float** rows, CHeader* headers, int first, int step,
                                              std::string& note) {
  std::vector<CHeaderXY> coordinates = ScratchCoordinates();
  return ReadSeg2WithScratchInfo(file, rows, headers, first, step, coordinates.data(), note);
}

int CSeg2File::ReadSeg2WithCoordinates(CFile& file, float** rows, CHeader* headers, int first, int step,
                                       CHeaderXY* coordinates) {
  std::string note;
  return ReadSeg2WithScratchInfo(file, rows, headers, first, step, coordinates, note);
}

int CSeg2File::ReadSeg2HeadersWithScratchCoordinates(CFile& file, CHeader* headers, int first) {
  std::vector<CHeaderXY> coordinates = ScratchCoordinates();
  return ReadSeg2HeadersWithScratchInfo(file, headers, first, coordinates.data());
}

int CSeg2File::ReadSeg2HeadersWithScratchInfo(CFile& file, CHeader* headers, int first, CHeaderXY* coordinates) {
  CRecordInfo info;
  return ReadSeg2Headers(file, headers, first, coordinates, info);
}

int CSeg2File::ReadSeg2Headers(CFile& file, CHeader* headers, int first, CHeaderXY* coordinates,
                               CRecordInfo& info) {
  const int maxTraces = g_TraceStore.nMaxTraces;
  const int maxSamples = g_TraceStore.nMaxSamples;
  if (!headers || !coordinates || first < 0) return 0;

  // A position in the file's note stands for every trace.
  float noteLatitude = kNoGeographicPosition, noteLongitude = kNoGeographicPosition;
  const bool noteHasGps = ReadGpsPositionFromNote(BlankedText(file, 0, 256), noteLatitude, noteLongitude) == 1;

  unsigned char head[32];
  if (!ReadAt(file, 0, head, sizeof head)) return 0;
  bool bigEndian = false;
  if (seg2::LoadU16(head, false) == seg2::kFileBlockId)
    bigEndian = false;
  else if (seg2::LoadU16(head, true) == seg2::kFileBlockId)
    bigEndian = true;
  else
    return 0;
  int count = seg2::LoadU16(head + 6, bigEndian);
  std::vector<unsigned char> raw(static_cast<std::size_t>(count) * 4);
  if (!raw.empty() && !ReadAt(file, 32, raw.data(), raw.size())) return 0;
  if (count > maxTraces) {
    AfxMessageBox(Format("Number of traces is too large ! \n\n Maximum trace number is  %d", maxTraces));
    count = maxTraces;
  }

  bool samplesMessageShown = false;
  bool allReceiversZero = true;
  int described = 0;
  for (int idx = 0; idx < count && first + idx < maxTraces; ++idx) {
    const int e = first + idx;
    const std::int64_t pointer = seg2::LoadU32(raw.data() + 4 * idx, bigEndian);
    unsigned char fixed[48];
    if (!ReadAt(file, pointer, fixed, sizeof fixed)) break;
    const std::string text = BlankedText(file, pointer + 48, 1024);

    const float interval = static_cast<float>(Number(text, "SAMPLE_INTERVAL").value_or(0.0));
    const float receiver = static_cast<float>(Number(text, "RECEIVER_LOCATION").value_or(idx));
    const float source = static_cast<float>(Number(text, "SOURCE_LOCATION").value_or(0.0));
    const int component = static_cast<int>(Integer(text, "RECEIVER_COMPONENT").value_or(1));
    if (auto v = Number(text, "LATITUDE")) coordinates[e].f_latitude = static_cast<float>(*v);
    if (auto v = Number(text, "LONGITUDE")) coordinates[e].f_longitude = static_cast<float>(*v);
    if (auto v = Integer(text, "MANUAL_CHANNEL_NUMBER")) headers[e].i_recorded_channel = static_cast<int>(*v);
    if (idx == 0) {
      info.d_latitude = coordinates[e].f_latitude;
      info.d_longitude = coordinates[e].f_longitude;
    }

    std::int64_t samples = static_cast<std::int32_t>(seg2::LoadU32(fixed + 8, bigEndian));
    if (samples < 0) samples = -samples;
    if (samples > maxSamples) {
      samples = maxSamples;
      if (!samplesMessageShown)
        AfxMessageBox(Format("Number of samples is too large ! \n\n Maximum sample number is %d ", maxSamples));
      samplesMessageShown = true;
    }
    CHeader& h = headers[e];
    h.i_channel = e;
    h.i_receiver = Centimetres(receiver);
    h.i_source = Centimetres(source);
    h.i_gain = 0;
    h.i_component = component;
    h.f_delay = 0.0f;
    h.f_sampling = interval * 1000000.0f;
    h.i_samples = static_cast<int>(samples);
    if (noteHasGps) {
      coordinates[e].f_latitude = noteLatitude;
      coordinates[e].f_longitude = noteLongitude;
    }
    if (receiver != 0.0f) allReceiversZero = false;
    ++described;
  }
  if (allReceiversZero)
    for (int idx = 0; idx < described; ++idx) headers[first + idx].i_receiver = idx * 100;
  return described;
}

int CSeg2File::IsMinuteSeg2FileName(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || name.substr(dot + 1) != "sg2") return 0;
  if (name.size() < 11) return 0;
  const unsigned char a = static_cast<unsigned char>(name[9]), b = static_cast<unsigned char>(name[10]);
  if (!std::isdigit(a) || !std::isdigit(b)) return 0;
  return (a - '0') * 10 + (b - '0') <= 59 ? 1 : 0;
}

int CSeg2File::IsOskaFileName(const std::string& name) {
  return name.find("TarvexMT_OSK") != std::string::npos ? 1 : 0;
}

int CSeg2File::IdFromFileName(const std::string& name, std::string& id) {
  if (IsMinuteSeg2FileName(name) || IsWinFileName(name)) {
    id = name.size() >= 11 ? name.substr(9, 2) : std::string();
    return 2;
  }
  if (IsOskaFileName(name)) {
    id = name.size() >= 28 ? name.substr(24, 4) : std::string();
    return 4;
  }
  return KeepNumericCharacters(name, id);
}
