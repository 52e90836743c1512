#pragma once
// CStrongMotionDataSet: the earthquake (strong-motion) records kept beside
// the trace store, station by station with up to six component records. A
// fill copies the records chosen by the view mode into the trace store as
// ordinary traces and keeps a per-trace copy of each shown record, through
// which the display and the time correction reach it by trace index.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "formats/strong_motion/strong_motion_records.h"

namespace platform {
class CFile;
}
class CCorollaryOrigin;
class CReadReport;

class CStrongMotionDataSet {
 public:
  static constexpr int kMaxStations = 1024;

  CStrongMotionDataSet();
  ~CStrongMotionDataSet();
  CStrongMotionDataSet(const CStrongMotionDataSet&) = delete;
  CStrongMotionDataSet& operator=(const CStrongMotionDataSet&) = delete;

  // Creates the storage (once).
  void Allocate();

  // The set file (".sgm"). Save throws platform::CFileException on a write
  // error. Load reads the whole file into a new set and replaces the
  // stations in memory only when it is sound; it returns the record count,
  // or -1 with the reason in the report when the file is damaged (the set
  // is then as it was).
  void Save(platform::CFile& file);
  int Load(platform::CFile& file, CReadReport& report);

  // Copies the records chosen by i_view_mode into rows[first ...] and
  // headers[first ...]; returns the index after the last trace written.
  // `flag` is not used.
  int FillTraces(int first, CHeader* headers, float** rows, int flag);
  int FillAllTraces(int first, CHeader* headers, float** rows);
  int FillComponentTraces(int first, CHeader* headers, float** rows, int slot);
  int FillStationTraces(int first, CHeader* headers, float** rows);
  // The trace view of a record with the receiver position of the offset mode.
  static CHeader& ToHeader(const CStrongGroundMotionTraceHeader& record, CHeader& header, int offsetMode);
  // 1 when the angle of the record shown as trace `index` lies in the
  // window (or no record is shown there), else 0.
  int IsInAngleWindow(int index) const;
  // the log "StrongGroudMotionData.txt" among the program's logs.
  void WriteSummary();

  // Reads one strong-motion text file into the set (strong_motion_text_import.cpp).
  // 1 when a record with samples was added, else 0 (with the reason in the
  // report when the file could not be read).
  int OpenKNetTextFile(const std::string& path, CReadReport& report);

  // Time correction and station coordinates (earthquake_time_correction.cpp).
  int ToPlaneXY(double latitude, double longitude, double& x, double& y, int manualOrigin) const;
  CSmDateTime EarliestRecordTime() const;
  void ComputeTimeOffsets();
  // Says into the report when the earthquake time does not fit the records.
  void ApplyTimeAlignment(float** rows, CHeader* headers, CReadReport& report);
  int SetCorollary(CCorollaryOrigin& origin);

  // Questions of the earthquake commands (earthquake_view_commands.cpp).
  int EditEarthquakeTime();
  int SelectStation();

  // Stations in set order.
  int StationCount() const { return static_cast<int>(pp_stations.size()); }
  CStrongMotionStation* Station(int index) const;
  // The first station whose name contains the code; -1 when none does or
  // the code is empty.
  int FindStation(const std::string& code) const;
  // The per-trace records follow their traces: record j takes record
  // order[j]; the first `kept` stay shown. Records that are not one per
  // trace of the order (the filled traces differ from its length) are no
  // longer shown on any trace.
  void MoveRecords(const std::vector<int>& order, int kept);
  // Records of the last fill (the per-trace copies in use).
  int FilledTraces() const { return i_filled_traces; }
  const CStrongGroundMotionTraceHeader* Record(int trace) const;

  std::int32_t i_view_mode = 0;
  std::int32_t i_offset_mode = 0;
  std::int32_t i_station_index = 0;
  std::int32_t b_allocated = 0;
  float f_min_angle = 0.0f;
  float f_max_angle = 360.0f;
  std::unique_ptr<CStrongMotionSetHeader> p_set_header;
  // Per-trace copies of the shown records; grows with the fills, at most nMaxTraces.
  std::vector<CStrongGroundMotionTraceHeader> p_records;
  std::vector<std::unique_ptr<CStrongMotionStation>> pp_stations;
  // Traces written by the last fill (p_records 0 .. i_filled_traces - 1 are current).
  std::int32_t i_filled_traces = 0;

 private:
  // Copies a station slot to trace a; false when the trace store is full.
  bool CopySlot(const CStrongMotionStation& station, int slot, int& a, CHeader* headers, float** rows,
                int receiverOverride);
};

// The set in use (an empty one at the start of a run and after a record
// that is not the set's) and its in-use flag.
extern CStrongMotionDataSet* g_pStrongMotion;
extern int g_bStrongMotion;

// The data set with its storage allocated: creates g_pStrongMotion when there
// is none, allocates and sets g_bStrongMotion to 1.
CStrongMotionDataSet& UseStrongMotionDataSet();
// A set file read as new data: a set of its own (with the view choices of
// the set in use) becomes the set in use when it is sound; the set before
// stays with the record it belongs to (an undo level brings it back). The
// record count, or -1 (the set in use then as it was).
int LoadNewStrongMotionDataSet(platform::CFile& file, CReadReport& report);
// A new empty set becomes the set in use (not in use until a read fills
// it); with `keepViewChoices` it takes the view mode, offset mode and angle
// window of the set before. The set before stays with the record it
// belongs to (an undo level brings it back).
void StartNewStrongMotionDataSet(bool keepViewChoices);
// True while the set in use holds no station.
bool StrongMotionSetIsNew();
// True while the view choices of the set in use are those a set starts with.
bool StrongMotionViewChoicesAreFirst();
// True when the data set is in use (g_bStrongMotion 1 and storage present).
bool StrongMotionInUse();
