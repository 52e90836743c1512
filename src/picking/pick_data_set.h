#pragma once
// The shot-by-pick data set: per shot the source position and the picks
// (receiver position, time, flag). Filled by picking and handed to the
// traveltime program.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "links/shared_block.h"
#include "picking/pick_data_set_services.h"

class CHeader;
struct CTextNumberLine;

// The blocks the traveltime program writes into its pick files; carried
// from reading to writing unchanged.
struct CPickGridRow {
  std::vector<float> fLine1;  // its first value is the row value
  std::vector<float> fLine2;
};
struct CPickCurve {
  float fValue1 = 0.0f, fValue2 = 0.0f, fValue3 = 0.0f;
  std::vector<float> fX, fY;
};
struct CPickLayerRow {
  float fValue = 0.0f, fValue2 = 0.0f;
  std::vector<float> fLine1;  // columns - 1 values
  std::vector<float> fLine2;  // columns values
};
struct CPickCarriedBlocks {
  int iGridColumns = 0;
  std::vector<CPickGridRow> grid;
  std::vector<CPickCurve> curves;
  int iLayerColumns = 0;
  std::vector<CPickLayerRow> layers;
};

class CPickDataSet {
 public:
  static constexpr int kMaxShots = 1001;
  static constexpr int kMaxPicksPerShot = 8001;
  static constexpr int kMaxBlockRows = 8001;
  static constexpr int kMaxBlockColumns = 201;
  static constexpr int kMaxCurves = 1001;
  static constexpr int kMaxCurvePoints = 8001;
  // The traveltime program's shared block and what it carries.
  static constexpr std::size_t kSharedBlockSize = 2016672;
  static constexpr int kSharedShots = 251;
  static constexpr int kSharedPicks = 401;

  CPickDataSet() = default;
  CPickDataSet(const CPickDataSet&) = delete;
  CPickDataSet& operator=(const CPickDataSet&) = delete;

  int bHasData = 0;
  // 0 first-arrival picks, 3 pick lines with a fifth value, 10..19 amplitude
  // picks, 20 phase-velocity picks.
  int iKind = 0;
  int iFormatLevel = 0;   // second number of a pick file's first line
  float fSpacing = 0.0f;  // receiver spacing of the second line (m)
  // Pick times a file may hold, in the file's unit.
  struct CPickTimeRange {
    float low = 0.0f;
    float high = 0.0f;
  };

  std::vector<CShotPicks> shots;
  CPickCarriedBlocks blocks;
  int ShotCount() const { return static_cast<int>(shots.size()); }
  void Clear() { shots.clear(); bHasData = 0; }
  // Nothing of the job before: no shots, no carried blocks, the kind and
  // spacing of a new set (the program's shared block, when mapped, follows).
  void Reset();

  // The pick text file (".vs" version 1996, ".pvs" version 2000 with
  // phaseVelocity 1, which also sets the kind to 20). With seconds 1 times
  // are written in seconds. A spacing below 0.01 m is first taken from the
  // first shot's first two picks (kept).
  std::string FormatPickFile(int seconds, int phaseVelocity);
  bool WritePickFile(const std::string& path, int seconds, int phaseVelocity, std::string* error);
  // Reads a pick file of either version (or the older form without a
  // version line) in place of the shots and blocks held. Returns the number
  // of shots stored (shots without picks are skipped); 0 with the reason in
  // *error, and nothing changed, when the file cannot be read or holds a
  // bad line. A file that ends after its shots ends reading quietly. With
  // keepEmptyShots 1 shots without picks are kept too. With a range, a pick
  // time (in the file's unit; amplitudes are not times) outside it is a bad
  // line too.
  int ReadPickFile(const std::string& path, std::string* error = nullptr, int keepEmptyShots = 0,
                   const CPickTimeRange* range = nullptr);
  // The same from a pick file's text held in memory (named `name` in
  // messages); shots without picks are kept.
  int ReadPickText(const std::string& name, const std::string& text, std::string* error);
  // Divides every extra value by the largest one (nothing when it is not
  // above 0).
  void NormalizeExtraValues();

  // The shared block "DremlinData" of the traveltime program. Map returns 1
  // when it mapped it now, 0 when it was mapped already or cannot be.
  int MapSharedBlock();
  int IsSharedBlockMapped() const { return m_SharedBlock.IsMapped() ? 1 : 0; }
  int SetSharedParameter(int slot, float value);
  int SetSharedListPath(const std::string& text);
  // Writes the command word, the shot count, the first 251 shots with their
  // first 401 picks and the text (cut to 299 characters). 1 when written.
  int PublishToSharedBlock(int command, const std::string& text);
  int RefreshSharedBlock() { return PublishToSharedBlock(-1, std::string()); }
  void UnmapSharedBlock() { m_SharedBlock.Close(); }
  // Maps the block when it is not mapped yet and writes the data set into it
  // (what the traveltime program reads when it starts or refreshes).
  void PublishToTraveltimeProgram() {
    MapSharedBlock();
    RefreshSharedBlock();
  }

  // Merges the positive picks of count traces, each into its own shot
  // (core/store/trace_shots.h: the source position of its header, or with
  // positionsExchanged its receiver position; a new shot when none
  // matches), replacing a pick at the same receiver position; with data kind
  // 1 a pick below -0.1 deletes the shot's pick there. Then drops deleted
  // picks and sorts. Sets *merged to 1. A phase-velocity image carries the
  // shot it was made from in its headers. Shots beyond kMaxShots and picks
  // beyond kMaxPicksPerShot are not added.
  // A trace at the receiver position of the trace before it (within
  // SamePositionTolerance, of the same source) repeats it: its pick becomes
  // none (-1, flag 3) and is not merged.
  void MergePicks(const CHeader* headers, int count, float* picks, std::int32_t* flags, int dataKind,
                  int positionsExchanged = 0, int* merged = nullptr);
  // Keeps the picks above -1000 and sorts the shots by source position and
  // each shot's picks by receiver position (stable).
  void DropDeletedAndSort();
  // Index of the first shot within tolerance of the position, -1 when none.
  int FindShot(float sourcePosition, float tolerance) const;

 private:
  int ReadPickLines(const std::string& path, const std::vector<CTextNumberLine>& lines, std::string* error,
                    int keepEmptyShots, const CPickTimeRange* range);
  CSharedBlock m_SharedBlock;
};

extern CPickDataSet g_PickDataSet;
// 1 when the pick data set holds amplitudes instead of times.
extern int g_bAmplitudePicks;

// The position (m) of the shot a phase-velocity image's picks belong to,
// which the transformation writes into the image's headers: the centre of
// the spread of the gather the image is computed from (half the spread from
// its first to its last receiver, header centimetres, plus the source
// offset: the gather's first receiver position, m). With useSourcePosition
// (a CMP gather) or without a gather it is the source position. Other data
// kinds: the source position.
float PickShotPosition(int dataKind, float sourcePosition, float sourceOffset, const CHeader* gather,
                       int gatherCount, int useSourcePosition);

// Clears picks and flags of count traces (kNoPick, flag 3; not with
// keepUnmatched) and gives each trace of a waveform record the pick of its
// own shot (core/store/trace_shots.h) at its receiver (within 0.0001 m), calling
// taken for each. Returns 1 when a trace's shot is in the set (waveforms
// and phase-velocity images).
int LoadShotPicks(const CPickDataSet& set, const CHeader* headers, int count, int dataKind, int positionsExchanged,
                  float* picks, std::int32_t* flags, bool keepUnmatched = false,
                  const std::function<void(int trace, float time)>& taken = {});

// The shots of the set that traces of the record belong to, in the set's
// order.
std::vector<const CShotPicks*> ShotsOfRecord(const CPickDataSet& set, const CHeader* headers, int count,
                                             int positionsExchanged);
