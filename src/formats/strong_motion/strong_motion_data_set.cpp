// The strong-motion data set: storage, the set file, the fills of the trace
// store by view mode, the angle window and the summary text.
#include "formats/strong_motion/strong_motion_data_set.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/globals.h"
#include "core/header.h"
#include "core/store/trace_columns.h"
#include "core/store/trace_rows.h"
#include "core/store/trace_store.h"
#include "core/read_report.h"
#include "formats/seg2/seg2_file.h"
#include "formats/strong_motion/strong_motion_log.h"
#include "platform/files/file.h"
#include "platform/text.h"
#include "platform/ui.h"

CStrongMotionDataSet* g_pStrongMotion = nullptr;
int g_bStrongMotion = 0;

namespace {

// The set in use. The records column's undo levels hold the set their
// records are of, so that Undo and Redo bring a record back with its set.
std::shared_ptr<CStrongMotionDataSet>& OwnedDataSet() {
  static std::shared_ptr<CStrongMotionDataSet> owned;
  return owned;
}

void MakeCurrent(std::shared_ptr<CStrongMotionDataSet> set) {
  OwnedDataSet() = std::move(set);
  g_pStrongMotion = OwnedDataSet().get();
}

// The records shown as traces (the data set in use), a column of the trace
// store: they move with their traces and travel with the undo levels. The
// records of new traces are written by the fill that writes the traces,
// as the samples are: a clear leaves them, and a set whose traces the
// records no longer match one to one shows none (MoveRecords).
class CStrongMotionRecordsColumn final : public CTraceColumn {
 public:
  CStrongMotionRecordsColumn() : CTraceColumn("strong-motion record") {}

  void Move(const std::vector<int>& order, int kept) override {
    if (StrongMotionInUse()) g_pStrongMotion->MoveRecords(order, kept);
  }
  void Clear(int /*first*/, int /*last*/) override {}
  void CopyLevel(int from, int to) override {
    if (from == to) return;
    if (to != kCurrentLevel) {
      m_levels[to - 1] = Read(from);
    } else {
      Write(m_levels[from - 1]);
    }
  }
  void SwapLevels(int a, int b) override {
    if (a == b) return;
    if (a != kCurrentLevel && b != kCurrentLevel) {
      std::swap(m_levels[a - 1], m_levels[b - 1]);
      return;
    }
    Shown& other = m_levels[(a == kCurrentLevel ? b : a) - 1];
    Shown current = Read(kCurrentLevel);
    Write(other);
    other = std::move(current);
  }
  void AppendValues(std::string& out, int first, int last) const override {
    const int filled = StrongMotionInUse() ? g_pStrongMotion->i_filled_traces : 0;
    unsigned char bytes[kSmRecordBytes];
    for (int i = std::max(first, 0); i < last; ++i) {
      const CStrongGroundMotionTraceHeader* record = i < filled ? g_pStrongMotion->Record(i) : nullptr;
      AppendValue(out, record ? 1 : 0);
      if (!record) continue;
      record->ToBytes(bytes);
      out.append(reinterpret_cast<const char*>(bytes), sizeof bytes);
    }
  }
  // The set of the record a level holds.
  std::shared_ptr<CStrongMotionDataSet> SetAt(int level) const { return Read(level).set; }

 private:
  struct Shown {
    std::vector<CStrongGroundMotionTraceHeader> records;
    std::int32_t filled = 0;
    int inUse = 0;  // the set's records were the traces shown
    std::shared_ptr<CStrongMotionDataSet> set;  // the set they are records of
  };
  Shown Read(int level) const {
    if (level != kCurrentLevel) return m_levels[level - 1];
    if (!SetAllocated()) return {{}, 0, g_bStrongMotion, OwnedDataSet()};
    const CStrongMotionDataSet& set = *g_pStrongMotion;
    return {set.p_records, set.i_filled_traces, g_bStrongMotion, OwnedDataSet()};
  }
  // The set the records are of becomes the set in use again, and takes the
  // records and whether they are the traces shown (so that a read given up
  // leaves the mark as it was); without a set nothing is shown.
  static void Write(const Shown& shown) {
    g_bStrongMotion = shown.inUse;
    if (shown.set && shown.set != OwnedDataSet()) MakeCurrent(shown.set);
    if (!SetAllocated()) return;
    g_pStrongMotion->p_records = shown.records;
    g_pStrongMotion->i_filled_traces = std::min(shown.filled, static_cast<std::int32_t>(shown.records.size()));
  }

  static bool SetAllocated() { return g_pStrongMotion && g_pStrongMotion->b_allocated == 1; }

  Shown m_levels[kTraceLevels - 1];
};

CStrongMotionRecordsColumn g_recordsColumn;

// A file read into rows of its own (CTraceStoreLoad) has the record shown
// when it began set aside, with its set, and rows of another record in
// place: the set a strong-motion read adds to, or takes its view choices
// from, is the set of the record it began on.
void FollowRecordTheReadBeganOn() {
  const CTraceStoreLoad* load = CTraceStoreLoad::Current();
  const int before = load ? load->LevelBefore() : -1;
  if (before <= 0) return;
  std::shared_ptr<CStrongMotionDataSet> set = g_recordsColumn.SetAt(before);
  if (set && set != OwnedDataSet()) MakeCurrent(std::move(set));
}

// A new empty set with the view choices of the set in use.
std::shared_ptr<CStrongMotionDataSet> NewSetWithViewChoices() {
  auto set = std::make_shared<CStrongMotionDataSet>();
  if (const CStrongMotionDataSet* before = g_pStrongMotion) {
    set->i_view_mode = before->i_view_mode;
    set->i_offset_mode = before->i_offset_mode;
    set->f_min_angle = before->f_min_angle;
    set->f_max_angle = before->f_max_angle;
  }
  return set;
}

}  // namespace

CStrongMotionDataSet& UseStrongMotionDataSet() {
  FollowRecordTheReadBeganOn();
  if (!g_pStrongMotion) MakeCurrent(std::make_shared<CStrongMotionDataSet>());
  g_pStrongMotion->Allocate();
  g_bStrongMotion = 1;
  return *g_pStrongMotion;
}

int LoadNewStrongMotionDataSet(platform::CFile& file, CReadReport& report) {
  FollowRecordTheReadBeganOn();
  auto set = NewSetWithViewChoices();
  const int records = set->Load(file, report);
  if (records < 0) return records;
  MakeCurrent(std::move(set));
  g_bStrongMotion = 1;
  return records;
}

void StartNewStrongMotionDataSet(bool keepViewChoices) {
  MakeCurrent(keepViewChoices ? NewSetWithViewChoices() : std::make_shared<CStrongMotionDataSet>());
  g_bStrongMotion = 0;
}

bool StrongMotionSetIsNew() { return !g_pStrongMotion || g_pStrongMotion->StationCount() == 0; }

bool StrongMotionViewChoicesAreFirst() {
  const CStrongMotionDataSet first;
  const CStrongMotionDataSet* set = g_pStrongMotion;
  return !set || (set->i_view_mode == first.i_view_mode && set->i_offset_mode == first.i_offset_mode &&
                  set->f_min_angle == first.f_min_angle && set->f_max_angle == first.f_max_angle);
}

bool StrongMotionInUse() { return g_bStrongMotion == 1 && g_pStrongMotion && g_pStrongMotion->b_allocated == 1; }

CStrongMotionDataSet::CStrongMotionDataSet() = default;
CStrongMotionDataSet::~CStrongMotionDataSet() = default;

void CStrongMotionDataSet::Allocate() {
  if (b_allocated == 1) return;
  p_set_header = std::make_unique<CStrongMotionSetHeader>();
  p_records.clear();
  pp_stations.clear();
  i_filled_traces = 0;
  b_allocated = 1;
}

CStrongMotionStation* CStrongMotionDataSet::Station(int index) const {
  return index >= 0 && index < StationCount() ? pp_stations[static_cast<std::size_t>(index)].get() : nullptr;
}

int CStrongMotionDataSet::FindStation(const std::string& code) const {
  if (code.empty()) return -1;
  for (int i = 0; i < StationCount(); ++i)
    if (SmText(pp_stations[static_cast<std::size_t>(i)]->sz_name).find(code) != std::string::npos) return i;
  return -1;
}

const CStrongGroundMotionTraceHeader* CStrongMotionDataSet::Record(int trace) const {
  if (trace < 0 || trace >= i_filled_traces || trace >= static_cast<int>(p_records.size())) return nullptr;
  return &p_records[static_cast<std::size_t>(trace)];
}

void CStrongMotionDataSet::Save(platform::CFile& file) {
  if (b_allocated != 1) return;
  p_set_header->i_stations = StationCount();
  p_set_header->Write(file);
  for (const auto& station : pp_stations) station->Write(file);
}

int CStrongMotionDataSet::Load(platform::CFile& file, CReadReport& report) {
  Allocate();
  std::int64_t bytesLeft = file.GetLength() - file.GetPosition();
  auto header = std::make_unique<CStrongMotionSetHeader>();
  std::string reason;
  std::vector<std::unique_ptr<CStrongMotionStation>> stations;
  if (bytesLeft < 1048 || !header->Read(file)) {
    reason = "its header is missing or unreadable";
  } else if (header->i_stations < 0 || header->i_stations > kMaxStations) {
    reason = platform::Format("it states %d stations (at most %d)", header->i_stations, kMaxStations);
  } else {
    bytesLeft -= 1048;
    for (int i = 0; i < header->i_stations; ++i) {
      auto station = std::make_unique<CStrongMotionStation>();
      if (!station->Read(file, bytesLeft, reason)) break;
      stations.push_back(std::move(station));
    }
  }
  if (!reason.empty()) {
    report.Refuse(platform::Format("%s\n\nThe strong-motion data set cannot be read: %s.", file.GetFilePath().c_str(),
                                   reason.c_str()));
    return -1;
  }
  header->i_traces = std::max(header->i_traces, 0);
  p_set_header = std::move(header);
  pp_stations = std::move(stations);
  i_filled_traces = 0;
  return p_set_header->i_traces;
}

CHeader& CStrongMotionDataSet::ToHeader(const CStrongGroundMotionTraceHeader& record, CHeader& header,
                                        int offsetMode) {
  header = CHeader();
  header.i_samples = std::min(record.i_samples, g_TraceStore.nMaxSamples);
  header.f_delay = record.f_delay;
  header.i_gain = record.i_gain;
  header.i_component = record.i_component;
  if (offsetMode == 0) header.i_receiver = StationCentimetres(record.f_station_x);
  else if (offsetMode == 1) header.i_receiver = StationCentimetres(record.f_station_y);
  else if (offsetMode == 2) header.i_receiver = StationCentimetres(record.f_source_offset);
  header.f_sampling = record.f_sampling;
  header.i_channel = record.i_channel;
  header.i_source = record.i_source;
  return header;
}

bool CStrongMotionDataSet::CopySlot(const CStrongMotionStation& station, int slot, int& a, CHeader* headers,
                                    float** rows, int receiverOverride) {
  const int capacity = g_TraceStore.nMaxTraces;
  if (a < 0 || a >= capacity) return false;
  if (static_cast<int>(p_records.size()) <= a) p_records.resize(static_cast<std::size_t>(a) + 1);
  p_records[static_cast<std::size_t>(a)] = station.records[slot];
  CHeader h;
  ToHeader(station.records[slot], h, i_offset_mode);
  if (receiverOverride >= 0) h.i_receiver = receiverOverride;
  h.i_samples = station.samples[slot].CopyTo(rows[a]);
  headers[a] = h;
  ++a;
  return a < capacity;
}

int CStrongMotionDataSet::FillAllTraces(int first, CHeader* headers, float** rows) {
  int a = first;
  for (const auto& station : pp_stations)
    for (int s = 0; s < kSmComponents; ++s)
      if (station->SlotUsed(s) && station->samples[s].i_count > 0 && !CopySlot(*station, s, a, headers, rows, -1))
        return a;
  return a;
}

int CStrongMotionDataSet::FillComponentTraces(int first, CHeader* headers, float** rows, int slot) {
  int a = first;
  if (slot < 0 || slot >= kSmComponents) return a;
  for (const auto& station : pp_stations)
    if (station->SlotUsed(slot) && station->samples[slot].i_count > 0 &&
        !CopySlot(*station, slot, a, headers, rows, -1))
      return a;
  return a;
}

int CStrongMotionDataSet::FillStationTraces(int first, CHeader* headers, float** rows) {
  int a = first;
  const CStrongMotionStation* station = Station(i_station_index);
  if (!station) return a;
  parameter.cs_data_title = SmText(station->sz_name);
  for (int s = 0; s < kSmComponents; ++s)
    if (station->SlotUsed(s) && station->samples[s].i_count > 0 && !CopySlot(*station, s, a, headers, rows, 100 * s))
      return a;
  return a;
}

int CStrongMotionDataSet::FillTraces(int first, CHeader* headers, float** rows, int /*flag*/) {
  if (b_allocated != 1 || !headers || !rows || first < 0 || first >= g_TraceStore.nMaxTraces) return first < 0 ? 0 : first;
  if (p_set_header->i_traces <= 6) i_view_mode = 0;
  int a = 0;
  if (i_view_mode == 0) a = FillAllTraces(first, headers, rows);
  else if (i_view_mode >= 1 && i_view_mode <= 6) a = FillComponentTraces(first, headers, rows, i_view_mode - 1);
  else if (i_view_mode == 9) a = FillStationTraces(first, headers, rows);
  else return 0;
  i_filled_traces = a;
  return a;
}

int CStrongMotionDataSet::IsInAngleWindow(int index) const {
  const CStrongGroundMotionTraceHeader* r = Record(index);
  if (!r) return 1;
  return f_min_angle <= r->f_angle && r->f_angle <= f_max_angle ? 1 : 0;
}

void CStrongMotionDataSet::WriteSummary() {
  if (b_allocated != 1) return;
  CStrongMotionLog log("StrongGroudMotionData.txt");
  if (!log.Stream()) return;
  log.Printf("Number of stations = %d\n", StationCount());
  log.Printf("Number of traces = %d\n", p_set_header->i_traces);
  for (const auto& station : pp_stations) {
    log.Printf("%s \n", SmText(station->sz_name).c_str());
    for (int s = 0; s < kSmComponents; ++s) {
      if (!station->SlotUsed(s)) continue;
      CHeader h;
      ToHeader(station->records[s], h, i_offset_mode);
      h.Print(log.Stream());
    }
    log.Printf("\n");
  }
}

void CStrongMotionDataSet::MoveRecords(const std::vector<int>& order, int kept) {
  const int count = static_cast<int>(order.size());
  if (i_filled_traces != count || static_cast<int>(p_records.size()) < count) {
    // The records do not describe these traces one to one (traces of other
    // files were added to them): no record is shown on a trace rather than
    // one on the wrong trace. The view modes fill them again.
    i_filled_traces = 0;
    return;
  }
  PermuteValues(p_records.data(), order);
  i_filled_traces = std::clamp(kept, 0, count);
}

void CSeg2File::SortTracesWithRecords(int count, CHeader* headers, float** rows, float* perTrace,
                                      CStrongMotionDataSet* dataSet) {
  // The set in use follows the trace store's rows by itself.
  const bool followsStore = dataSet == g_pStrongMotion && StrongMotionInUse() && headers == g_TraceStore.pHeaders &&
                            rows == g_TraceStore.ppData;
  const std::vector<int> order = SortTraces(count, headers, rows, perTrace, nullptr);
  if (dataSet && !followsStore && !order.empty()) dataSet->MoveRecords(order, count);
}
