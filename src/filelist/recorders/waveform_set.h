#pragma once
// A small holder of traces read by the recorder readers: one microtremor
// recorder file made into traces (one trace for a one-channel file, X, Y
// and Z for a three-channel one), and the traces of several recorders
// joined through the time table.
//
// Traces of a recorder file (trace i counted from 1 within the file): trace
// number i, receiver 100 (i - 1) cm, source 0, gain 10, component 3 for a
// one-channel file else i, delay 0, the file's interval (us), the samples
// read, recorded channel number = the recorder number. Every sample is
// divided by the sensor constant 1 / 490.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/header.h"

class COskaInfoHeaderEx;

inline constexpr float kOskaSensorDivisor = 0.0020408160f;  // 1 / 490

class CWaveformSet {
 public:
  // The manual gain table of the folder (the program's folder in the
  // program) is applied to every trace read.
  explicit CWaveformSet(std::string gainTableFolder) : m_csGainTableFolder(std::move(gainTableFolder)) {}
  CWaveformSet(const CWaveformSet&) = delete;
  CWaveformSet& operator=(const CWaveformSet&) = delete;

  int nTraces = 0;
  int nSamples = 0;
  int nRecorders = 0;
  std::vector<CHeader> pHeaders;
  std::vector<std::vector<float>> ppData;  // nTraces rows of nSamples
  std::vector<double> pLatitude;
  std::vector<double> pLongitude;

  // Reads one recorder file into rows and headers first, first + 1 (and
  // first + 2) of the caller, at most the trace store's maximum samples per
  // trace. Returns the traces written (1 or 3); 0 when the file cannot be
  // opened or is not a recorder file (no message), or when its traces do
  // not fit behind `first` or it holds no sample (with a message when
  // message is 1). Stores the file's start time as the last recorder start
  // time. With removeTrend 1 each trace loses its mean and then its linear
  // trend; the manual gain table is applied.
  int ReadOskaFile(const std::string& path, float** rows, CHeader* headers, int first, int removeTrend, int message);
  // The same within an explicit capacity of the caller's arrays.
  int ReadOskaFile(const std::string& path, float** rows, CHeader* headers, int first, int removeTrend, int message,
                   int maxTraces, int maxSamples);
  // The headers of a file (1 or 3) without reading its samples: headers 0,
  // 1 (and 2) as above but the recorded channel number; 0 when not a
  // recorder file or the traces do not fit the trace store.
  int ReadOskaFileHeaders(const std::string& path, CHeader* headers);

  // The multi-recorder import through the time table of a folder: the
  // traces of one window of the chosen recorders, all starting together,
  // in ppData / pHeaders. Returns the number of traces, or -1 when the user
  // cancelled, no table row exists, or the samples were written to a text
  // file. The start time and nSamples are stored through the pointers.
  int ReadOskaTimeTable(const std::string& folder, std::int64_t* start, int* samples, int removeTrend, int message);

  // Replaces the trace arrays by m zeroed rows of n samples (headers and
  // coordinates sized to m); false when memory runs out (the set is then empty).
  bool Allocate(int m, int n);
  void Release();
  std::vector<float*> Rows();

 private:
  std::string m_csGainTableFolder;
};

// The header values of trace i (from 1) of a recorder file.
void FillOskaTraceHeader(CHeader& header, int i, int component, float intervalUs, int samples, int recorder);
