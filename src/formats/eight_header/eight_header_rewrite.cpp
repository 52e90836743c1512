// The 8-header file written back as a patch of itself: each record memory
// holds keeps the words the command did not change and its samples' own
// words (seg2_sample_patch.h); the records beyond what memory held and the
// bytes after the last record stay as the file has them.
#include <algorithm>
#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/header.h"
#include "core/kept_file.h"
#include "formats/eight_header/eight_header_reader.h"
#include "formats/seg2/seg2_descriptor_patch.h"
#include "formats/seg2/seg2_file.h"
#include "formats/seg2/seg2_layout.h"
#include "formats/seg2/seg2_rewrite_plan.h"
#include "formats/seg2/seg2_sample_patch.h"
#include "platform/text.h"

namespace eight_header_rewrite_detail {

struct CMappedRecord {
  std::size_t at = 0;
  std::size_t dataBytes = 0;  // as far as the file holds them
};

// The records from the file's start; `end`: where the bytes after the
// last record begin (a record counting fewer than no samples is one of
// them, as the read stops there).
std::vector<CMappedRecord> MapRecords(const std::string& file, std::size_t& end) {
  std::vector<CMappedRecord> records;
  const std::size_t size = file.size();
  std::size_t at = 0;
  const auto* p = reinterpret_cast<const unsigned char*>(file.data());
  while (size - at >= static_cast<std::size_t>(eighthd::kRecordBytes)) {
    const auto samples = static_cast<std::int32_t>(seg2::LoadU32(p + at + 28, false));
    if (samples < 0) break;
    CMappedRecord r;
    r.at = at;
    const std::size_t left = size - at - eighthd::kRecordBytes;
    r.dataBytes = static_cast<std::size_t>(std::min<std::uint64_t>(4ull * static_cast<std::uint32_t>(samples), left)) / 4 * 4;
    records.push_back(r);
    at += eighthd::kRecordBytes + r.dataBytes;
    if (r.dataBytes < 4ull * static_cast<std::uint32_t>(samples)) {
      at = size - (left - r.dataBytes);  // a cut last record: its odd bytes follow
      break;
    }
  }
  end = at;
  return records;
}

}  // namespace eight_header_rewrite_detail

std::string CSeg2File::Patch8hd(const std::string& file, const CKeptFile& kept, float** rows, const CHeader* headers,
                                const int* places, int count, CKeptFile& after, std::vector<int>& placesAfter,
                                std::string& reason) {
  using namespace eight_header_rewrite_detail;
  constexpr std::size_t kRecord = eighthd::kRecordBytes;
  std::size_t end = 0;
  const std::vector<CMappedRecord> records = MapRecords(file, end);
  const CRewritePlan plan =
      PlanRewrite(places, count, static_cast<int>(kept.traces.size()), static_cast<int>(records.size()));
  std::string out;
  for (const int w : plan.written) {
    std::string record(kRecord, '\0'), data;
    if (w >= 0 && w >= plan.held) {
      // Beyond what memory held: as the file has it.
      const CMappedRecord& r = records[static_cast<std::size_t>(w)];
      out.append(file, r.at, kRecord + r.dataBytes);
      continue;
    }
    const int i = w >= 0 ? plan.memoryOf[static_cast<std::size_t>(w)] : plan.added[static_cast<std::size_t>(-1 - w)];
    const CHeader& h = headers[i];
    const int n = std::max(h.i_samples, 0);
    if (n > 0 && !rows[i]) {
      reason = platform::Format("trace %d has no samples", i + 1);
      return {};
    }
    unsigned char now[kRecord];
    eighthd::RecordFromHeader(h, now);
    if (w < 0) {
      record.assign(reinterpret_cast<const char*>(now), kRecord);
      data = seg2::FloatSamples(rows[i], n, false);
    } else {
      const CMappedRecord& r = records[static_cast<std::size_t>(w)];
      const CKeptTrace& k = kept.traces[static_cast<std::size_t>(w)];
      record = file.substr(r.at, kRecord);
      unsigned char was[kRecord];
      eighthd::RecordFromHeader(k.header, was);
      for (std::size_t word = 0; word < 7; ++word)
        if (std::memcmp(now + 4 * word, was + 4 * word, 4) != 0)
          record.replace(4 * word, 4, reinterpret_cast<const char*>(now + 4 * word), 4);
      seg2::CTraceData samples;
      samples.bytes = reinterpret_cast<const unsigned char*>(file.data()) + r.at + kRecord;
      samples.size = r.dataBytes;
      samples.format = seg2::kFloat32;
      samples.samples = r.dataBytes / 4;
      const seg2::CPatchedSamples patched = seg2::PatchSamples(samples, rows[i], n, k.header.i_samples);
      if (patched.refused) {
        reason = platform::Format(Tr("Trace %d of the file: %s.", "ファイルのトレース %d: %s。"), w + 1,
                                  patched.reason.c_str());
        return {};
      }
      data = patched.same ? file.substr(r.at + kRecord, r.dataBytes) : patched.bytes;
      if (h.i_samples != k.header.i_samples) seg2::Put32At(record, 28, static_cast<std::uint32_t>(n), false);
    }
    out += record;
    out += data;
    CKeptTrace written;
    written.descriptor = record;
    written.installed = true;
    written.header = h;
    after.traces.push_back(std::move(written));
  }
  out.append(file, std::min(end, file.size()), std::string::npos);
  placesAfter = PlacesAfter(plan, count);
  return out;
}
