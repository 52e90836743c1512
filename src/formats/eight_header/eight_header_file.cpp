// The 8-header file: per trace the 32-byte header record and its samples as
// little-endian floats, record after record to the end of the file.
//
// Reading plans every record first (its header words, where its samples
// lie, how many of them the file holds) and stores rows and headers only
// when the plan is complete. Writing checks every trace's sample count
// against the rows before the first byte goes out.
#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#include "core/arrays.h"
#include "core/globals.h"
#include "core/header.h"
#include "core/kept_file.h"
#include "core/store/trace_store.h"
#include "core/read_report.h"
#include "formats/eight_header/eight_header_reader.h"
#include "formats/seg2/seg2_file.h"
#include "formats/seg2/seg2_input.h"
#include "formats/seg2/seg2_layout.h"
#include "formats/seg2/seg2_safe_file.h"
#include "formats/recorders/recorder_fields.h"
#include "platform/files/file.h"
#include "platform/text.h"

using platform::Format;

namespace eighthd {

namespace {

float FloatOfWord(std::uint32_t word) { return std::bit_cast<float>(word); }
std::uint32_t WordOfFloat(float value) { return std::bit_cast<std::uint32_t>(value); }

// Little-endian floats into a row; the words are in file order.
void StoreFloats(const unsigned char* bytes, float* out, std::size_t n, int step) {
  if (step == 1 && std::endian::native == std::endian::little) {
    std::memcpy(out, bytes, 4 * n);
    return;
  }
  for (std::size_t k = 0; k < n; ++k) out[k] = FloatOfWord(seg2::LoadU32(bytes + 4 * k * step, false));
}

}  // namespace

CHeader HeaderFromRecord(const unsigned char record[kRecordBytes], bool intTimes) {
  std::uint32_t w[8];
  for (int k = 0; k < 8; ++k) w[k] = seg2::LoadU32(record + 4 * k, false);
  CHeader h;
  h.i_channel = static_cast<std::int32_t>(w[0]);
  h.i_receiver = static_cast<std::int32_t>(w[1]);
  h.i_source = static_cast<std::int32_t>(w[2]);
  h.i_gain = static_cast<std::int32_t>(w[3]);
  h.i_component = static_cast<std::int32_t>(w[4]);
  if (intTimes) {
    h.f_delay = static_cast<float>(static_cast<std::int32_t>(w[5]));
    h.f_sampling = static_cast<float>(static_cast<std::int32_t>(w[6]));
  } else {
    h.f_delay = FloatOfWord(w[5]);
    h.f_sampling = FloatOfWord(w[6]);
  }
  h.i_samples = static_cast<std::int32_t>(w[7]);
  h.f_receiver = static_cast<float>(h.i_receiver);
  return h;
}

void RecordFromHeader(const CHeader& h, unsigned char record[kRecordBytes]) {
  const std::uint32_t w[8] = {static_cast<std::uint32_t>(h.i_channel),   static_cast<std::uint32_t>(h.i_receiver),
                              static_cast<std::uint32_t>(h.i_source),    static_cast<std::uint32_t>(h.i_gain),
                              static_cast<std::uint32_t>(h.i_component), WordOfFloat(h.f_delay),
                              WordOfFloat(h.f_sampling),                 static_cast<std::uint32_t>(h.i_samples)};
  for (int k = 0; k < 8; ++k) seg2::StoreU32(record + 4 * k, w[k]);
}

CPlan PlanRecords(CSeg2Input& input, std::uint64_t start, int maxRecords, bool intTimes) {
  CPlan plan;
  const std::uint64_t size = input.Size();
  std::uint64_t offset = start;
  unsigned char record[kRecordBytes];
  while (offset <= size && size - offset >= kRecordBytes) {
    if (static_cast<int>(plan.records.size()) >= maxRecords) {
      plan.moreRecords = true;
      break;
    }
    if (!input.ReadAt(offset, record, kRecordBytes)) break;
    CRecordPlan r;
    r.header = HeaderFromRecord(record, intTimes);
    if (r.header.i_samples < 0) {
      plan.negativeCount = true;
      plan.negativeRecord = static_cast<int>(plan.records.size()) + 1;
      break;
    }
    r.dataOffset = offset + kRecordBytes;
    const std::uint64_t wanted = 4 * static_cast<std::uint64_t>(r.header.i_samples);
    const std::uint64_t left = size - r.dataOffset;
    r.present = static_cast<std::int64_t>(std::min(wanted, left) / 4);
    plan.records.push_back(r);
    offset = r.dataOffset + wanted;
  }
  return plan;
}

int ReadRecords(CSeg2Input& input, std::uint64_t start, float** rows, CHeader* headers, int first,
                const CReadOptions& options, std::vector<unsigned char>& scratch, CReadReport& report) {
  const CTraceStore& s = g_TraceStore;
  if (!rows || !headers || first < 0 || first > s.nMaxTraces) return 0;
  const int step = std::max(options.step, 1);
  const int maxSamples = std::max(s.nMaxSamples, 0);
  CPlan plan = PlanRecords(input, start, s.nMaxTraces - first, options.intTimes);
  const std::uint64_t size = input.Size();
  if (plan.records.empty() && !plan.negativeCount && !plan.moreRecords) {
    report.Refuse(Format(Tr("No trace in the file: it holds %llu bytes, fewer than the %d bytes of a trace header.",
                            "ファイルにトレースがありません: %llu バイトで、トレースヘッダー (%d バイト) より短いです。"),
                         static_cast<unsigned long long>(size > start ? size - start : 0), kRecordBytes));
    return 0;
  }
  if (plan.negativeCount)
    report.Say(Format("%s %d (%s)", Tr("A trace record with a negative number of samples ends the file at trace",
                                       "サンプル数が負のトレースで読み込みを終了しました: トレース"),
                      plan.negativeRecord, Tr("the traces before it are read", "それ以前のトレースを読みます")));

  // How many samples each trace keeps, and the largest stretch to read.
  bool samplesCut = false;
  std::vector<std::size_t> kept(plan.records.size());
  std::uint64_t largest = 0;
  for (std::size_t i = 0; i < plan.records.size(); ++i) {
    const std::uint64_t perStep = static_cast<std::uint64_t>(plan.records[i].present) / step;
    if (perStep > static_cast<std::uint64_t>(maxSamples)) samplesCut = true;
    kept[i] = static_cast<std::size_t>(std::min<std::uint64_t>(perStep, maxSamples));
    if (kept[i] > 0) largest = std::max<std::uint64_t>(largest, 4 * ((kept[i] - 1) * std::uint64_t(step) + 1));
  }
  const bool direct = step == 1 && std::endian::native == std::endian::little;
  if (!direct && largest > scratch.size()) scratch.assign(static_cast<std::size_t>(largest), 0);

  const int count = static_cast<int>(plan.records.size());
  if (plan.moreRecords && options.fullMessage)
    report.Say(Format("The number of traces was too large ! \n Maximum trace number is  %d", s.nMaxTraces));
  if (samplesCut)
    recorder::ShowTooManySamples(report, maxSamples);
  // The pages the samples go to are put into memory at once, as the SEG-2
  // reader puts them, instead of one page fault each (and the first
  // command's rows are readied beside the read).
  std::vector<int> filled(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) filled[static_cast<std::size_t>(i)] = static_cast<int>(kept[static_cast<std::size_t>(i)]);
  const CReaderRows readerRows(rows, first, count, maxSamples, filled.data());

  for (int i = 0; i < count; ++i) {
    const CRecordPlan& r = plan.records[static_cast<std::size_t>(i)];
    const std::size_t n = kept[static_cast<std::size_t>(i)];
    float* row = rows[first + i];
    if (n > 0) {
      if (direct) {
        if (!input.ReadAt(r.dataOffset, row, 4 * n)) return i;
      } else {
        const std::size_t bytes = 4 * ((n - 1) * static_cast<std::size_t>(step) + 1);
        if (!input.ReadAt(r.dataOffset, scratch.data(), bytes)) return i;
        StoreFloats(scratch.data(), row, n, step);
      }
    }
    CHeader h = r.header;
    h.i_samples = static_cast<std::int32_t>(n);
    h.f_sampling *= static_cast<float>(step);
    headers[first + i] = h;
  }
  return count;
}

}  // namespace eighthd

int CSeg2File::Read8hd(platform::CFile& file, float** rows, CHeader* headers, int first, int step,
                       CReadReport& report) {
  m_keptFile.reset();
  CSeg2FileInput input(file);
  if (!input.Ok()) return 0;
  std::int64_t start = 0;
  try {
    start = std::max<std::int64_t>(file.GetPosition(), 0);
  } catch (const platform::CFileException&) {
    return 0;
  }
  // What a rewrite keeps: the file read whole from its start, each trace's
  // record (which its header as read gives back word for word).
  std::shared_ptr<CKeptFile> kept = step == 1 && start == 0 ? StartKeeping(file, kFile8hd) : nullptr;
  eighthd::CReadOptions options;
  options.step = step;
  const int n = eighthd::ReadRecords(input, static_cast<std::uint64_t>(start), rows, headers, first, options,
                                     m_readBuffer, report);
  if (kept && n > 0) {
    kept->traces.assign(static_cast<std::size_t>(n), CKeptTrace{});
    for (int i = 0; i < n; ++i) {
      unsigned char record[eighthd::kRecordBytes];
      eighthd::RecordFromHeader(headers[first + i], record);
      kept->traces[static_cast<std::size_t>(i)].descriptor.assign(reinterpret_cast<const char*>(record), sizeof record);
    }
  }
  FinishKeeping(std::move(kept), n, rows, first);
  return n;
}

int CSeg2File::Open8hdFile(const std::string& path, float** rows, CHeader* headers, int first, int step,
                           CReadReport& report) {
  platform::CFile file;
  if (!file.Open(path, platform::CFile::modeRead)) return -1;
  return Read8hd(file, rows, headers, first, step, report);
}

int CSeg2File::Scan8hdHeaders(platform::CFile& file, CHeader* headers) {
  CSeg2FileInput input(file);
  if (!input.Ok() || !headers) return 0;
  std::int64_t start = 0;
  try {
    start = std::max<std::int64_t>(file.GetPosition(), 0);
  } catch (const platform::CFileException&) {
    return 0;
  }
  const eighthd::CPlan plan =
      eighthd::PlanRecords(input, static_cast<std::uint64_t>(start), std::max(g_TraceStore.nMaxTraces, 0), false);
  const int count = static_cast<int>(plan.records.size());
  for (int i = 0; i < count; ++i) {
    CHeader h = plan.records[static_cast<std::size_t>(i)].header;
    h.i_samples = static_cast<std::int32_t>(
        std::min<std::int64_t>(plan.records[static_cast<std::size_t>(i)].present, g_TraceStore.nMaxSamples));
    headers[i] = h;
  }
  return count;
}

int CSeg2File::Open8hdHeaders(const std::string& path, CHeader* headers) {
  platform::CFile file;
  if (!file.Open(path, platform::CFile::modeRead)) return -1;
  return Scan8hdHeaders(file, headers);
}

namespace {

// Why the traces cannot be written, or empty.
std::string Check8hdWrite(float** rows, const CHeader* headers, int count) {
  if (count < 0) return "negative trace count";
  if (count > 0 && (!rows || !headers)) return "no traces";
  for (int i = 0; i < count; ++i) {
    const int n = headers[i].i_samples;
    if (n < 0 || n > g_TraceStore.nMaxSamples)
      return Format("trace %d has %d samples; a trace holds 0 to %d", i + 1, n, g_TraceStore.nMaxSamples);
    if (n > 0 && !rows[i]) return Format("trace %d has no samples", i + 1);
  }
  return {};
}

}  // namespace

int CSeg2File::Write8hd(platform::CFile& file, float** rows, const CHeader* headers, int count) {
  const std::string reason = Check8hdWrite(rows, headers, count);
  if (!reason.empty()) throw platform::CFileException(file.GetFilePath(), reason);
  std::vector<unsigned char> buffer;
  for (int i = 0; i < count; ++i) {
    const std::size_t n = static_cast<std::size_t>(headers[i].i_samples);
    buffer.resize(eighthd::kRecordBytes + 4 * n);
    eighthd::RecordFromHeader(headers[i], buffer.data());
    if (std::endian::native == std::endian::little) {
      if (n) std::memcpy(buffer.data() + eighthd::kRecordBytes, rows[i], 4 * n);
    } else {
      for (std::size_t k = 0; k < n; ++k)
        seg2::StoreU32(buffer.data() + eighthd::kRecordBytes + 4 * k, std::bit_cast<std::uint32_t>(rows[i][k]));
    }
    file.Write(buffer.data(), buffer.size());
  }
  return count;
}

int CSeg2File::Write8hdFile(const std::string& path, float** rows, const CHeader* headers, int count,
                            CReadReport& report) {
  const auto refuse = [&](const std::string& why) {
    report.Refuse(Format("%s\n%s\n%s", Tr("Cannot save the 8 header file.", "8ヘッダーファイルを保存できません。"),
                         path.c_str(), why.c_str()));
    return 0;
  };
  const std::string reason = Check8hdWrite(rows, headers, count);
  if (!reason.empty()) return refuse(reason);
  CSeg2SafeFile out;
  std::string error;
  bool ok = out.Begin(path, &error);
  if (ok) {
    try {
      Write8hd(out.File(), rows, headers, count);
      ok = out.Commit(&error);
    } catch (const platform::CFileException& e) {
      error = e.m_strReason;
      ok = false;
    }
  }
  if (!ok) return refuse(error);
  return 1;
}
