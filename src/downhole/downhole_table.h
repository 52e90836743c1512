#pragma once
// The downhole traveltime table: the picks of a downhole survey kept by file
// row and by depth, so that switching between the gathers of a borehole
// keeps them; the monitor and static time shifts of the downhole gathers;
// cumulative traveltimes of two-receiver probes; the polarization settings;
// and the link to the logging program Brisca (its shared blocks and
// messages). Depths are receiver positions: header centimetres / 100.
#include <array>
#include <string>
#include <vector>

#include "core/group/file_columns.h"
#include "links/shared_block.h"
#include "platform/ipc/message_bus.h"

class CHeader;
class CTraceParams;
class CXmlNumbers;
namespace pugi {
class xml_node;
}

// The setting (section "General") of the logging program's path.
inline constexpr const char* kBriscaPathSetting = "Brisca";

class CDownholeTable {
 public:
  static constexpr int kColumns = 5;        // picks kept per file row
  static constexpr float kDepthTolerance = 0.001f;
  using Row = std::array<float, kColumns>;

  // Capacity: the trace store's maximum trace count (at least 1).
  CDownholeTable();
  explicit CDownholeTable(int capacity);
  CDownholeTable(const CDownholeTable&) = delete;
  CDownholeTable& operator=(const CDownholeTable&) = delete;
  // Grows the tables (keeping what they hold) to a larger capacity.
  void EnsureCapacity(int capacity);
  // Writes the polarization settings (read by the constructor): the common
  // rotation angle, the time window and its ends.
  void SavePolarizationSettings();
  // Nothing of a survey is kept: no pick of any file row or depth, no
  // monitor pick, static shift or manual rotation (the settings stay).
  void ClearPicks();
  // True when no pick of any file row or depth is kept.
  bool HoldsNoPicks() const;
  // The file rows are a column of the file list (core/group/file_columns.h):
  // row j takes the picks of row from[j] (-1 or beyond: none), rows beyond
  // from none; a new list keeps none.
  void MoveFileRows(const std::vector<int>& from);
  void ClearFileRows();
  int Capacity() const { return m_nCapacity; }

  // ---- Picks by file row and by depth (downhole_table.cpp)
  // 1 with the manual rotation flag and angle (degrees) of the depth of the
  // main depth list that matches (within 0.001 m), else 0.
  int FindDepth(float depth, int& iValue, float& fValue) const;
  // Counts the distinct depths of the traces (ascending) into the main list,
  // or into the vertical list when the display mode is neither 0 nor 2 and
  // the group's downhole mode is not 0. Returns the count.
  int CountDistinctDepths(int n, const CHeader* headers, int groupDownholeMode);
  // Stores the positive picks of the shown traces into the per-depth tables
  // of the display mode (after counting the depths). Returns 1.
  int StoreDepthPicks(const CHeader* headers, int n, const float* picks, int groupDownholeMode);
  // Picks from the depth tables of the display mode: the first trace of
  // each depth gets the pick; with skipFlag, modes 0 and 1 get none.
  // Returns the number of picks set.
  int GetDepthPicks(const CHeader* headers, int n, float* picks, int skipFlag);
  // The positive picks of the traces as file row `row` (at most five).
  int StoreFilePicks(const CHeader* headers, int n, const float* picks, int row);
  // Clears the picks to -0.001 and restores those of file row `row`;
  // returns the number restored.
  int RestoreFilePicks(const CHeader* headers, int n, float* picks, int row);
  // Depth list and cumulative traveltimes of two-receiver probe rows;
  // returns the number of depths (the outputs hold up to Capacity()).
  int CumulativeTimes(std::vector<float>& depths, std::vector<float>& times);
  // Static shifts of the monitor-less gathers (by component); returns the
  // number of traces shifted.
  int ApplyStaticShifts(int n, const CHeader* headers, float** rows, int components);
  // Monitor picks plus static shifts at each trace's depth; returns the
  // number of traces shifted.
  int ApplyMonitorShifts(int n, const CHeader* headers, float** rows, int components);
  // The display mode: 0 individual files, 1 left and right shot files,
  // 2 pre-processed files, 3 vertical-shot files, 4..6 left, right and
  // vertical monitor traces.
  void SetDisplayMode(int mode);

  // ---- Downhole items of the XML file list (downhole_xml.cpp)
  void WriteXml(pugi::xml_node& parent) const;
  // Reads the items, each number whole: one that is not is left as it was,
  // and said.
  void ReadXml(const pugi::xml_node& parent);
  void ReadXmlItems(const pugi::xml_node& parent, CXmlNumbers& numbers);

  // ---- The logging program (brisca_link.cpp)
  // Refreshes "Data1024" and "WaveformDataSharedMemoryPS" from the table and
  // the traces; 1 when depths were written.
  int FillBriscaSharedMemory(const CTraceParams& info, const CHeader* headers, float** rows,
                             const std::string& unit, int groupDownholeMode, float preTriggerShiftMs);
  // The same for the "Sub" blocks with the vertical-shot depths and picks.
  int FillBriscaSharedMemorySub(const CTraceParams& info, const CHeader* headers, float** rows,
                                const std::string& unit, int groupDownholeMode, float preTriggerShiftMs);
  // Starts the logging program with " -Marlock95 -%s -%s -%d -%d"; on
  // failure shows its message and lets the user locate it. 1 when started.
  // The two numbers are the group's downhole layout (Downhole_iDownholeMode)
  // and whether the P-wave shots are analysed together
  // (Downhole_bAnalyzePWaveTogether).
  int LaunchBrisca(const std::string& dataKind, const std::string& layoutWord, int downholeMode,
                   int analyzePWaveTogether);
  // Finds the logging program's endpoint; 1 when found.
  int FindBriscaWindow();
  // Sends a text to the logging program; 0 when it is not found.
  int SendToBrisca(const std::string& text);

  // 1 once Downhole seismic analysis started the logging program: Register
  // first break picks then refreshes its blocks and tells it so.
  int m_bLaunched = 0;
  int m_bRefresh = 0;
  int m_iMode = 0;  // the display mode
  int m_iComponentMode = 0;
  int m_bRotateCommonAngle = 1;
  int m_bUseTimeWindow = 0;
  float m_fWindowStart = -50.0f;
  float m_fWindowEnd = 100.0f;
  std::string m_csBriscaPath;  // kept in the setting kBriscaPathSetting
  int m_bWindowFound = 0;
  platform::EndpointId m_hwndBrisca;

  // ---- The tables (all zero at construction)
  int m_nCapacity = 0;  // file rows and depths the tables hold
  int m_iFirstRow = 0;  // first used file row (capacity when none)
  int m_iLastRow = 0;   // last used file row
  int m_nDepth = 0;     // entries of the main depth list (column 0 of m_D)
  int m_nDepthSub = 0;  // entries of the vertical depth list
  std::vector<Row> m_T;               // pick times (ms), file rows or depth j in column 0
  std::vector<Row> m_D;               // depths (m) of those picks
  std::vector<int> m_nRowPicks;       // picks per file row; 1 when depth j was picked
  std::vector<Row> m_TSub;            // vertical-shot picks, column 0
  std::vector<Row> m_DSub;            // vertical depths, column 0
  std::vector<int> m_bSubPicked;      // 1 when a vertical pick was stored at depth j
  std::vector<float> m_fMonitorLeft;  // monitor picks (ms) at depth j
  std::vector<float> m_fMonitorRight;
  std::vector<float> m_fMonitorPWave;
  float m_fStaticLeft = 0.0f;  // static shifts (ms) added to the monitor picks
  float m_fStaticRight = 0.0f;
  float m_fStaticPWave = 0.0f;
  std::vector<int> m_bManualRotation;    // per depth: 1 when a manual angle is set
  std::vector<float> m_fManualRotation;  // per depth: the angle (degrees)
  int m_bBatchPolarize = 0;
  int m_bBatchShift = 0;

  // The picks of the file rows, as a column of the file list.
  class CFileRows final : public CFileColumn {
   public:
    explicit CFileRows(CDownholeTable& table) : CFileColumn("downhole picks of the file"), m_table(table) {}
    void Move(const std::vector<int>& from) override { m_table.MoveFileRows(from); }
    void Clear() override { m_table.ClearFileRows(); }

   private:
    CDownholeTable& m_table;
  };
  CFileRows m_fileRows{*this};

  // The logging program's blocks, mapped once and kept mapped.
  CSharedBlock m_Data1024;
  CSharedBlock m_Waveform;
  CSharedBlock m_Data1024Sub;
  CSharedBlock m_WaveformSub;

 private:
  // The depths and traveltimes handed over (main or vertical list); returns
  // the number of traces whose waveforms go with them.
  int HandOverList(int groupDownholeMode, bool vertical, int traces, std::vector<float>& depths,
                   std::vector<float>& times);
  int FillBlocks(CSharedBlock& data, const char* dataName, CSharedBlock& wave, const char* waveName,
                 const std::vector<float>& depths, const std::vector<float>& times, const CTraceParams& info,
                 const CHeader* headers, float** rows, int traces, float shiftMs, const std::string& label);
  // Index of the depth in a list (column 0 of the first count rows), or -1.
  static int FindInList(const std::vector<Row>& list, int count, float depth);
  int ShiftTraces(int n, const CHeader* headers, float** rows, int components, bool monitor);
};

// Created by the view's constructor and kept for the run of the program.
extern CDownholeTable* g_pDownholeTable;

// The shared blocks of the logging program.
namespace brisca {
inline constexpr const char* kDataBlock = "Data1024";
inline constexpr const char* kDataBlockSub = "Data1024Sub";
inline constexpr const char* kWaveBlock = "WaveformDataSharedMemoryPS";
inline constexpr const char* kWaveBlockSub = "WaveformDataSharedMemoryPSSub";
inline constexpr std::size_t kDataSize = 8356;
inline constexpr std::size_t kDepths = 4;
inline constexpr std::size_t kTimes = 4100;
inline constexpr std::size_t kLabel = 8196;
inline constexpr std::size_t kLabelSize = 160;
inline constexpr int kMaxDepths = 1024;
inline constexpr std::size_t kWaveSize = 8396808;
inline constexpr std::size_t kTraceDepths = 4;
inline constexpr std::size_t kTraceIntervals = 2052;
inline constexpr std::size_t kTraceSamples = 4100;
inline constexpr std::size_t kTraceComponents = 6148;
inline constexpr std::size_t kPlotMode = 8196;
inline constexpr std::size_t kSamples = 8200;
inline constexpr int kMaxTraces = 512;
inline constexpr int kMaxSamples = 4096;
}  // namespace brisca
