// Writing a file back in its own format: a patch of the file as it is on
// disk, read anew and checked against the state its read kept
// (core/kept_file.h). Every byte the command did not change stays: the
// file's own blocks and strings, each untouched trace's descriptor and
// samples (format, byte order, descriptor space), the traces and samples
// beyond what memory held, and whatever follows the last trace. A changed
// trace gets new strings for the values it now holds otherwise than as it
// was installed, and its samples patched in its own words
// (seg2_sample_patch.h). What cannot be written so is refused with its
// reason before a byte goes out.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

#include "core/globals.h"
#include "core/header.h"
#include "core/kept_file.h"
#include "core/read_report.h"
#include "formats/seg2/seg2_descriptor_patch.h"
#include "formats/seg2/seg2_file.h"
#include "formats/seg2/seg2_layout.h"
#include "formats/seg2/seg2_rewrite_plan.h"
#include "formats/seg2/seg2_safe_file.h"
#include "formats/seg2/seg2_sample_patch.h"
#include "platform/files/file.h"
#include "platform/text.h"
#include "platform/ui.h"

using platform::Format;

namespace seg2_rewrite_detail {

// Where each trace of a SEG-2 file lies.
struct CMappedTrace {
  std::uint64_t at = 0;           // its descriptor block
  std::size_t descriptorSize = 0;
  std::uint64_t dataBytes = 0;    // its data block (as far as the file holds it)
  std::uint32_t samples = 0;
  int format = 0;
  // First byte after the trace's data. PatchSeg2 takes the bytes from here to the next block as
  // belonging to neither trace, and a value past the next block's start means the two overlap.
  std::uint64_t End() const { return at + descriptorSize + dataBytes; }
};

// The layout MapSeg2 finds. Its offsets count from the start of the string that was mapped, so
// they are of use only with that same string.
struct CSeg2Map {
  bool bigEndian = false;
  // Size in bytes of the pointer sub-block as the file gives it. It can be larger than four bytes
  // per trace, and the spare words are kept.
  unsigned pointerBlock = 0;
  std::vector<CMappedTrace> traces;  // by place
  std::uint64_t firstBlock = 0;      // where the first trace block begins
};

// Walks the pointers and checks each offset and size against the file's length before it is used,
// so that the later substr calls and pointer reads stay within the string. On false the reason is
// set and the map may be only partly filled, so it must not be used.
bool MapSeg2(const std::string& b, CSeg2Map& map, std::string& reason) {
  const auto* p = reinterpret_cast<const unsigned char*>(b.data());
  const std::uint64_t size = b.size();
  if (size < seg2::kFixedPartSize) return (reason = "The file is too short for a SEG-2 file.", false);
  // The block id tells the byte order: if it does not match when read as little-endian, big-endian
  // is assumed, and the second comparison with the id confirms that or refuses the file.
  map.bigEndian = seg2::LoadU16(p, false) != seg2::kFileBlockId;
  const bool be = map.bigEndian;
  if (seg2::LoadU16(p, be) != seg2::kFileBlockId) return (reason = "The file is no longer a SEG-2 file.", false);
  map.pointerBlock = seg2::LoadU16(p + 4, be);
  const unsigned n = seg2::LoadU16(p + 6, be);
  // The count must fit both the sub-block's stated size and the real file: 3 traces need a
  // sub-block of at least 12 bytes and 12 bytes after the fixed part.
  if (4ull * n > map.pointerBlock || seg2::kFixedPartSize + 4ull * n > size)
    return (reason = "The trace pointers do not fit the file.", false);
  // Starting from the file's size lets the minimum below work, and in a file with no traces makes
  // the whole file the head.
  map.firstBlock = size;
  for (unsigned i = 0; i < n; ++i) {
    CMappedTrace t;
    t.at = seg2::LoadU32(p + seg2::kFixedPartSize + 4 * i, be);
    // The bounds test stands first, so the id is read only where the file has bytes for it. The
    // offset is held in 64 bits, so adding to a pointer near 4 GB does not wrap.
    if (t.at + seg2::kFixedPartSize > size || seg2::LoadU16(p + t.at, be) != seg2::kTraceBlockId)
      return (reason = Format("Trace %u is not where its pointer says.", i + 1), false);
    t.descriptorSize = seg2::LoadU16(p + t.at + 2, be);
    if (t.descriptorSize < seg2::kFixedPartSize || t.at + t.descriptorSize > size)
      return (reason = Format("The descriptor of trace %u does not fit the file.", i + 1), false);
    t.samples = seg2::LoadU32(p + t.at + 8, be);
    t.format = p[t.at + 12];
    // A trace whose data the file cuts short is accepted with what is there: in a file of 10000
    // bytes, a block at 9000 with a 200-byte descriptor gets at most 800 data bytes. The
    // descriptor check above keeps the subtraction from going below zero.
    t.dataBytes = std::min(seg2::BytesForSamples(t.format, t.samples), size - t.at - t.descriptorSize);
    map.firstBlock = std::min(map.firstBlock, t.at);
    map.traces.push_back(t);
  }
  // PatchSeg2 copies the head only up to firstBlock and writes the new pointers into that copy, so
  // every pointer word has to lie before the first trace.
  if (map.firstBlock < seg2::kFixedPartSize + 4ull * n)
    return (reason = "A trace block lies within the trace pointers.", false);
  return true;
}

// The strings of trace h that the command changed (for a trace that is not
// the file's: every value).
std::vector<seg2::CStringChange> ChangedValues(const CKeptTrace* kept, const CHeader& h, const CHeaderXY* xy,
                                               const std::string& descriptor, bool be) {
  // The values to compare with. They are those memory was given when the trace was installed, not
  // the file's text, so rounding done on reading does not count as a change. Null makes each test
  // below treat its value as new.
  const CHeader* was = kept && kept->installed ? &kept->header : nullptr;
  std::vector<seg2::CStringChange> c;
  // Whether the trace's own descriptor already has these two keywords, which decides how the
  // component and the channel are written. The empty descriptor NewTrace passes leaves both false.
  bool component = false, manual = false;
  if (descriptor.size() >= seg2::kFixedPartSize) {
    const seg2::CSeg2Keywords keys(reinterpret_cast<const unsigned char*>(descriptor.data()), seg2::kFixedPartSize,
                                   descriptor.size(), be);
    component = keys.Find("RECEIVER_COMPONENT").has_value();
    manual = keys.Find("MANUAL_CHANNEL_NUMBER").has_value();
  }
  // Locations are held in centimetres, so two decimals lose nothing: 1234 is written as 12.34.
  if (!was || h.i_receiver != was->i_receiver)
    c.push_back({"RECEIVER_LOCATION", Format("%.2f", CmToMetres<double>(h.i_receiver))});
  if (!was || h.i_source != was->i_source)
    c.push_back({"SOURCE_LOCATION", Format("%.2f", CmToMetres<double>(h.i_source))});
  if (!was || h.f_delay != was->f_delay) c.push_back({"DELAY", CSeg2File::FormatDelay(h.f_delay)});
  // A sampling value of 0.25 is passed on as 250. The clamp keeps the product within what llround
  // can return as a 64-bit integer.
  if (!was || h.f_sampling != was->f_sampling)
    c.push_back({"SAMPLE_INTERVAL", CSeg2File::FormatSampleInterval(
                                        std::llround(std::clamp(double(h.f_sampling) * 1000.0, -9.0e15, 9.0e15)))});
  if (!was || h.i_gain != was->i_gain) c.push_back({"FIXED_GAIN", Format("%2d DB", h.i_gain)});
  // The component goes under the keyword the descriptor already uses, so a trace with
  // RECEIVER_COMPONENT does not gain a second, competing string.
  if (!was || h.i_component != was->i_component)
    c.push_back({component ? "RECEIVER_COMPONENT" : "TRACE_TYPE", Format("%d", h.i_component)});
  // A channel of zero is written only over a MANUAL_CHANNEL_NUMBER the trace already has;
  // otherwise no string is added for it.
  if ((!was || h.i_recorded_channel != was->i_recorded_channel) && (h.i_recorded_channel != 0 || manual))
    c.push_back({"MANUAL_CHANNEL_NUMBER", Format("%d", h.i_recorded_channel)});
  // A coordinate of -1000 or less counts as not set, and both must be set. The two are written as
  // a pair even when only one changed. Reading kept here is sound because a non-null was implies a
  // non-null kept.
  if (xy && xy->f_latitude > -1000.0f && xy->f_longitude > -1000.0f &&
      (!was || xy->f_latitude != kept->latitude || xy->f_longitude != kept->longitude)) {
    c.push_back({"LATITUDE", Format("%f", double(xy->f_latitude))});
    c.push_back({"LONGITUDE", Format("%f", double(xy->f_longitude))});
  }
  return c;
}

// One trace of the file written: its descriptor and data blocks.
struct CWrittenTrace {
  // Both blocks are complete bytes in the file's byte order, ready to be joined to the body as
  // they are.
  std::string descriptor, data;
  int format = seg2::kFloat32;
  float scale = 1.0f;
};

// A trace of the file that memory holds, patched: false with the reason.
bool PatchTrace(const std::string& file, const CSeg2Map& map, const CKeptTrace& kept, int place, const float* row,
                const CHeader& h, const CHeaderXY* xy, CWrittenTrace& out, CReadReport& report, std::string& reason) {
  const CMappedTrace& t = map.traces[static_cast<std::size_t>(place)];
  const bool be = map.bigEndian;
  seg2::CTraceData data;
  // Points into the file's string without a copy, so that string must stay unchanged while the
  // samples are patched.
  data.bytes = reinterpret_cast<const unsigned char*>(file.data()) + t.at + t.descriptorSize;
  data.size = static_cast<std::size_t>(t.dataBytes);
  data.format = t.format;
  data.bigEndian = be;
  data.scale = kept.scale;
  data.samples = t.samples;
  // There are three outcomes: refused stops the whole rewrite, same keeps the file's own data
  // bytes, and otherwise the returned bytes replace the data block, possibly in another format or
  // with another count.
  const seg2::CPatchedSamples samples = seg2::PatchSamples(data, row, h.i_samples, kept.header.i_samples);
  if (samples.refused) {
    reason = Format(Tr("Trace %d of the file: %s.", "ファイルのトレース %d: %s。"), place + 1, samples.reason.c_str());
    return false;
  }
  const std::string own = file.substr(static_cast<std::size_t>(t.at), t.descriptorSize);
  // An empty result means the patched descriptor does not fit; its size has to go into a 16-bit
  // word.
  out.descriptor = seg2::PatchDescriptor(own, be, ChangedValues(&kept, h, xy, own, be));
  if (out.descriptor.empty()) {
    reason = Format("The descriptor of trace %d would be too large.", place + 1);
    return false;
  }
  out.format = samples.same ? t.format : samples.format;
  // Float words hold the values themselves, so their scale is 1; the other formats carry on the
  // scale the trace was kept with.
  out.scale = out.format == seg2::kFloat32 || out.format == seg2::kFloat64 ? 1.0f : kept.scale;
  if (samples.same) {
    out.data = file.substr(static_cast<std::size_t>(t.at + t.descriptorSize), static_cast<std::size_t>(t.dataBytes));
  } else {
    out.data = samples.bytes;
    // The data size at byte 4, the sample count at byte 8 and the format at byte 12 are touched
    // only when the format or the count differs. A trace of 1000 samples that turns into 32-bit
    // floats gets 4000, 1000 and the float code.
    if (samples.format != t.format || samples.samples != t.samples) {
      seg2::Put32At(out.descriptor, 4, static_cast<std::uint32_t>(samples.bytes.size()), be);
      seg2::Put32At(out.descriptor, 8, static_cast<std::uint32_t>(samples.samples), be);
      out.descriptor[12] = static_cast<char>(samples.format);
    }
    if (samples.becameFloat)
      report.Say(Format(Tr("Trace %d of the file: its new samples do not fit its %s; it is written as 32-bit floats.",
                           "ファイルのトレース %d: 新しいサンプルが %s に収まらないため、32ビット浮動小数点で書きます。"),
                        place + 1, seg2::FormatName(t.format)));
  }
  return true;
}

// A trace that is not the file's: a descriptor of its own values, its
// samples as 32-bit floats in the file's byte order.
CWrittenTrace NewTrace(const float* row, const CHeader& h, const CHeaderXY* xy, int channel, bool be) {
  CWrittenTrace out;
  std::vector<std::string> strings = {Format("CHANNEL_NUMBER %d", channel)};
  // With no kept trace and no descriptor, ChangedValues gives all the values, except a zero
  // recorded channel and coordinates that are not set.
  for (const seg2::CStringChange& c : ChangedValues(nullptr, h, xy, std::string(), be))
    strings.push_back(c.keyword + " " + c.value);
  // A negative count is taken as no samples, which leaves a trace with a descriptor and an empty
  // data block.
  const int n = std::max(h.i_samples, 0);
  out.descriptor.assign(seg2::kFixedPartSize, '\0');
  seg2::Put16At(out.descriptor, 0, seg2::kTraceBlockId, be);
  seg2::Put32At(out.descriptor, 4, static_cast<std::uint32_t>(4 * n), be);
  seg2::Put32At(out.descriptor, 8, static_cast<std::uint32_t>(n), be);
  out.descriptor[12] = static_cast<char>(seg2::kFloat32);
  seg2::AppendStringBlock(out.descriptor, 0, strings, be);
  // The descriptor's size is known only once the strings are appended, so this word is filled in
  // last.
  seg2::Put16At(out.descriptor, 2, static_cast<unsigned>(out.descriptor.size()), be);
  out.data = seg2::FloatSamples(row, n, be);
  return out;
}

}  // namespace seg2_rewrite_detail

// Matches the traces in memory to the file's places and settles the new order: surviving held
// traces in file order, then added ones, then those the file has beyond what memory held. With
// places {2, 0, -1}, held 3 and fileTraces 5, memoryOf is {1, -1, 0, -1, -1}, added is {2} and
// written is {0, 2, -1, 3, 4}.
CRewritePlan PlanRewrite(const int* places, int count, int held, int fileTraces) {
  CRewritePlan plan;
  plan.held = std::clamp(held, 0, fileTraces);
  plan.fileTraces = fileTraces;
  plan.memoryOf.assign(static_cast<std::size_t>(fileTraces), -1);
  for (int i = 0; i < count; ++i) {
    // Without a list of places, every trace in memory counts as added.
    const int p = places ? places[i] : -1;
    // The first trace to claim a place gets it. A second one with the same place, such as a copy,
    // becomes an added trace, as does one whose place is out of range.
    if (p >= 0 && p < plan.held && plan.memoryOf[static_cast<std::size_t>(p)] < 0)
      plan.memoryOf[static_cast<std::size_t>(p)] = i;
    else
      plan.added.push_back(i);
  }
  for (int p = 0; p < plan.held; ++p)
    if (plan.memoryOf[static_cast<std::size_t>(p)] >= 0) plan.written.push_back(p);
  // Added traces are coded as negative numbers to tell them from places: added[0] is -1, added[1]
  // is -2, and -1 - w turns the code back into the index.
  for (std::size_t k = 0; k < plan.added.size(); ++k) plan.written.push_back(-1 - static_cast<int>(k));
  for (int p = plan.held; p < fileTraces; ++p) plan.written.push_back(p);
  return plan;
}

// Gives each trace in memory its place in the new file, for use as places in the next rewrite. The
// example at PlanRewrite gives {1, 0, 2}; traces beyond the held ones have no memory index and are
// passed over.
std::vector<int> PlacesAfter(const CRewritePlan& plan, int count) {
  std::vector<int> after(static_cast<std::size_t>(std::max(count, 0)), -1);
  for (std::size_t j = 0; j < plan.written.size(); ++j) {
    const int w = plan.written[j];
    const int i = w >= 0 ? plan.memoryOf[static_cast<std::size_t>(w)] : plan.added[static_cast<std::size_t>(-1 - w)];
    if (i >= 0 && i < count) after[static_cast<std::size_t>(i)] = static_cast<int>(j);
  }
  return after;
}

namespace seg2_rewrite_detail {

// The patched file; empty with the reason when it cannot be written.
std::string PatchSeg2(const std::string& file, const CKeptFile& kept, float** rows, const CHeader* headers,
                      const int* places, int count, const CHeaderXY* coordinates, CKeptFile& after,
                      std::vector<int>& placesAfter, CReadReport& report, std::string& reason) {
  CSeg2Map map;
  if (!MapSeg2(file, map, reason)) return {};
  const bool be = map.bigEndian;
  const int fileTraces = static_cast<int>(map.traces.size());
  const CRewritePlan plan = PlanRewrite(places, count, static_cast<int>(kept.traces.size()), fileTraces);
  const int total = static_cast<int>(plan.written.size());
  if (total > seg2::kMaxTraces) {
    reason = Format("%d traces are more than one SEG-2 file can hold (%d).", total, seg2::kMaxTraces);
    return {};
  }
  // Each trace's blocks: the file's own, patched, or new.
  std::vector<CWrittenTrace> traces(map.traces.size());
  // Marks held places that no trace in memory claims any more; their descriptor and data are left
  // out of the body.
  std::vector<char> dropped(map.traces.size(), 0);
  for (int p = 0; p < fileTraces; ++p) {
    CWrittenTrace& w = traces[static_cast<std::size_t>(p)];
    const int i = plan.memoryOf[static_cast<std::size_t>(p)];
    const CMappedTrace& t = map.traces[static_cast<std::size_t>(p)];
    // Being absent from memory means deleted only below plan.held. From there on memory never had
    // the trace, so its blocks are copied whole.
    if (p < plan.held && i < 0) {
      dropped[static_cast<std::size_t>(p)] = 1;
    } else if (i < 0) {
      w.format = t.format;
      w.descriptor = file.substr(static_cast<std::size_t>(t.at), t.descriptorSize);
      w.data = file.substr(static_cast<std::size_t>(t.at + t.descriptorSize), static_cast<std::size_t>(t.dataBytes));
    } else if (!PatchTrace(file, map, kept.traces[static_cast<std::size_t>(p)], p, rows[i], headers[i],
                           coordinates ? &coordinates[i] : nullptr, w, report, reason)) {
      return {};
    }
  }
  // Added traces are numbered above both the trace count and the highest kept channel number: with
  // 24 traces and a highest number of 48, the first added one gets 49.
  long nextChannel = fileTraces;
  for (int p = 0; p < fileTraces; ++p)
    nextChannel = std::max<long>(nextChannel, CSeg2File::KeptChannelNumber(kept, p));
  std::vector<CWrittenTrace> added;
  for (int i : plan.added)
    added.push_back(NewTrace(rows[i], headers[i], coordinates ? &coordinates[i] : nullptr,
                             static_cast<int>(++nextChannel), be));

  // The head: the file's own bytes up to the first trace, the pointer
  // sub-block made larger only when the traces need it.
  std::string head = file.substr(0, static_cast<std::size_t>(map.firstBlock));
  unsigned pointerBlock = map.pointerBlock;
  if (4u * static_cast<unsigned>(total) > pointerBlock) {
    const std::size_t end = seg2::kFixedPartSize + pointerBlock;
    // If the stated sub-block runs past the first trace block, there is no place in the head where
    // words could be inserted.
    if (end > head.size()) {
      reason = "The trace pointer sub-block cannot be made larger.";
      return {};
    }
    pointerBlock = 4u * static_cast<unsigned>(total);
    // The new zero words go at the end of the sub-block, and what follows moves back: with 40
    // bytes and 12 traces, 8 bytes are inserted. This has to come before the trace offsets are
    // worked out, since they count from head.size().
    head.insert(end, pointerBlock - map.pointerBlock, '\0');
    seg2::Put16At(head, 4, pointerBlock, be);
  }
  if (seg2::LoadU16(reinterpret_cast<const unsigned char*>(head.data()) + 6, be) != static_cast<unsigned>(total))
    seg2::Put16At(head, 6, static_cast<unsigned>(total), be);

  // The bodies in the file's own order of bytes, each with what follows it
  // in the file (up to the next trace, or the end of the file).
  std::vector<int> byOffset(map.traces.size());
  // Pointers need not be in the order of the blocks on disk, so the places are sorted by offset
  // while their numbers stay as they are.
  std::iota(byOffset.begin(), byOffset.end(), 0);
  std::stable_sort(byOffset.begin(), byOffset.end(),
                   [&](int a, int b) { return map.traces[a].at < map.traces[b].at; });
  // New offsets: one slot for each old place, then one for each added trace. A dropped trace's
  // slot stays 0 and is not read, because its place is not in plan.written.
  std::vector<std::uint64_t> at(map.traces.size() + added.size(), 0);
  std::string body;
  for (std::size_t j = 0; j < byOffset.size(); ++j) {
    const int p = byOffset[j];
    const CMappedTrace& t = map.traces[static_cast<std::size_t>(p)];
    const std::uint64_t next = j + 1 < byOffset.size() ? map.traces[byOffset[j + 1]].at : file.size();
    // This also catches two pointers to the same block. It must come before the append below,
    // where next - t.End() would otherwise wrap round to a huge length.
    if (t.End() > next) {
      reason = "The traces of the file overlap one another.";
      return {};
    }
    if (!dropped[static_cast<std::size_t>(p)]) {
      at[static_cast<std::size_t>(p)] = head.size() + body.size();
      body += traces[static_cast<std::size_t>(p)].descriptor;
      body += traces[static_cast<std::size_t>(p)].data;
    }
    // The gap is taken from the old file's positions, whatever the patched trace's new length, and
    // is kept even when the trace before it was dropped.
    body.append(file, static_cast<std::size_t>(t.End()), static_cast<std::size_t>(next - t.End()));
  }
  for (std::size_t k = 0; k < added.size(); ++k) {
    at[map.traces.size() + k] = head.size() + body.size();
    body += added[k].descriptor + added[k].data;
  }
  // Pointers are 32-bit words, so the total must stay within that range before offsets are
  // narrowed to them.
  if (head.size() + body.size() > 0xFFFFFFFFull) {
    reason = "The traces are too large for one SEG-2 file (4 GB).";
    return {};
  }
  // Goes through the whole sub-block, so that pointers of removed traces are cleared. With 12
  // words and a file going from 10 traces to 8, words 0 to 7 get offsets, 8 and 9 become zero, and
  // 10 and 11 are left alone.
  for (int j = 0; j < static_cast<int>(pointerBlock / 4); ++j) {
    std::uint32_t pointer = 0;
    if (j < total) {
      const int w = plan.written[static_cast<std::size_t>(j)];
      // For an added trace the index comes to the number of old places plus its own index: w = -1
      // gives the first slot after the old places, w = -2 the second.
      pointer = static_cast<std::uint32_t>(w >= 0 ? at[static_cast<std::size_t>(w)] : at[map.traces.size() - 1 - w]);
    } else if (j >= fileTraces) {
      continue;  // a word the file had unused stays as it was
    }
    seg2::Put32At(head, seg2::kFixedPartSize + 4 * static_cast<std::size_t>(j), pointer, be);
  }

  // What the file holds now: the traces memory holds, in the new order.
  after.bigEndian = be;
  placesAfter = PlacesAfter(plan, count);
  // Added traces are negative and the file's further traces come last, so stopping at the first
  // place not below held covers just the traces memory holds. They thus stand first in the new
  // file, as the next PlanRewrite expects of kept traces.
  for (std::size_t j = 0; j < plan.written.size() && plan.written[j] < plan.held; ++j) {
    const int w = plan.written[j];
    const CWrittenTrace& t = w >= 0 ? traces[static_cast<std::size_t>(w)] : added[static_cast<std::size_t>(-1 - w)];
    const int i = w >= 0 ? plan.memoryOf[static_cast<std::size_t>(w)] : plan.added[static_cast<std::size_t>(-1 - w)];
    CKeptTrace k;
    k.descriptor = t.descriptor;
    k.format = t.format;
    k.scale = t.scale;
    // The values just written become the ones the next rewrite compares with.
    k.installed = true;
    k.header = headers[i];
    if (coordinates) {
      k.latitude = coordinates[i].f_latitude;
      k.longitude = coordinates[i].f_longitude;
    }
    after.traces.push_back(std::move(k));
  }
  return head + body;
}

}  // namespace seg2_rewrite_detail

// Builds the whole new file in memory, then writes it to output. Returns 1 on success; on failure
// it reports the reason, returns 0 and leaves written and placesAfter as they were.
int CSeg2File::RewriteKeptFile(const CKeptFile& kept, const std::string& output, float** rows,
                               const CHeader* headers, const int* places, int count, const CHeaderXY* coordinates,
                               CReadReport& report, CKeptFile* written, std::vector<int>* placesAfter) {
  namespace d = seg2_rewrite_detail;
  CKeptFile after;
  after.path = kept.path;
  after.type = kept.type;
  std::vector<int> newPlaces;
  // An empty reason means that all has gone well so far, so each step that fails must set it.
  // ReadFileAsRead sets it itself, which is why its branch below has no body.
  std::string reason;
  std::string bytes;
  std::string file;
  // A count of zero is allowed, even with null rows and headers.
  if (count < 0 || (count > 0 && (!rows || !headers))) {
    reason = "There are no traces to write.";
  } else if (!CanRewriteInOwnFormat(kept.type)) {
    reason = "The file cannot be written back in its own format.";
  } else if (!ReadFileAsRead(kept, file, reason)) {
  } else if (kept.type == kFileSeg2) {
    // Samples are checked before any patching; a text returned here becomes the reason and skips
    // PatchSeg2.
    reason = NonFiniteSample(rows, headers, count);
    if (reason.empty())
      bytes = d::PatchSeg2(file, kept, rows, headers, places, count, coordinates, after, newPlaces, report, reason);
  } else {
    bytes = Patch8hd(file, kept, rows, headers, places, count, after, newPlaces, reason);
  }
  if (reason.empty()) {
    CSeg2SafeFile out;
    if (out.Begin(output, &reason)) {
      try {
        out.File().Write(bytes.data(), bytes.size());
        // A failure must leave some reason, or the test below would take it for success; hence the
        // general text when Commit gives none.
        if (!out.Commit(&reason) && reason.empty()) reason = "the file could not be written";
      } catch (const platform::CFileException& e) {
        reason = e.m_strReason.empty() ? std::string("the file could not be written") : e.m_strReason;
      }
    }
  }
  if (reason.empty()) {
    if (written) *written = std::move(after);
    if (placesAfter) *placesAfter = std::move(newPlaces);
    return 1;
  }
  report.Refuse(Format("%s\n%s\n%s", Tr("Failed to save the file.", "ファイルを保存できませんでした。"),
                       kept.path.c_str(), reason.c_str()),
                platform::MB_OK | platform::MB_ICONERROR);
  return 0;
}

// Reads the file again only if its state equals the one kept from the first read, since the patch
// relies on the kept descriptors and places still matching the bytes.
bool CSeg2File::ReadFileAsRead(const CKeptFile& kept, std::string& bytes, std::string& reason) {
  platform::CFile file;
  platform::FileState now;
  // The state is asked of the open stream, not of the path, so it belongs to the very file whose
  // bytes are read next, even if the path is replaced meanwhile.
  if (!file.Open(kept.path, platform::CFile::modeRead) || !file.Stream() ||
      !platform::StateOfOpen(fileno(file.Stream()), now)) {
    reason = Tr("The file cannot be read again.", "ファイルを読み直せません。");
    return false;
  }
  if (!(now == kept.state)) {
    reason = Tr("The file was changed or replaced since it was read; it is not rewritten.",
                "ファイルは読み込んだ後に変更または置き換えられたため、書き直しません。");
    return false;
  }
  bytes.resize(static_cast<std::size_t>(std::max<long long>(now.size, 0)));
  // An empty file needs no read; a read that gives fewer bytes than the state's size is refused,
  // so no patch is made from part of a file.
  if (!bytes.empty() && file.Read(bytes.data(), bytes.size()) != bytes.size()) {
    reason = Tr("The file cannot be read again.", "ファイルを読み直せません。");
    return false;
  }
  return true;
}
