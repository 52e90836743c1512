#pragma once
// Small text and binary waveform formats from colleagues and laboratories:
//  - text data files: one value per token, traces one after another of a
//    sample count the user enters (mode 0), or time-value pairs, one trace
//    (mode 1, Arlo Venn's files);
//  - Nagoya univ's text files: time-value pairs, traces of m samples, each
//    also written as an 8-header file "mam<t>_<name>.8hd";
//  - binary waveform files: consecutive little-endian signed 32-bit words,
//    traces of a sample count the user enters;
//  - Ostby's files: five (or, with "Data" in line 2, six) header lines, the
//    sixth naming one "V" column per trace, then rows of a time in seconds
//    and one value per trace;
//  - Dornay Fennick's files: " %d %d %d" (traces, samples per trace, 0),
//    then every sample of every trace, one per line, stored with inverted
//    sign (written unchanged).
//
// The reading steps below work on the file's contents and read into
// scratch; the commands store what was read only when the file was read,
// so that a refused file leaves the traces in memory as they were.
#include <string>
#include <string_view>
#include <vector>

#include "formats/text/text_imports_support.h"
#include "platform/dialog.h"

class CHeader;
class CMarlock95View;

// "Read text-format file": sample count (1 to 5,000,000) and sampling time
// (ms); DoModal returns IDOK when the values were confirmed.
class CDlgTextIn : public platform::CDialog {
 public:
  enum { IDD = 156, IDC_SAMPLES = 1092, IDC_SAMPLING_TIME = 1093, IDC_SAMPLING_TIME_UNIT = 2000 };
  CDlgTextIn();

  int m_nSamples = 1024;
  float m_fSamplingTime = 1.0f;  // ms
};

// "Receiver location": a position in metres.
class CDlgReceiverLocation : public platform::CDialog {
 public:
  enum { IDD = 146, IDC_RECEIVER_LOCATION = 1311, IDC_RECEIVER_LOCATION_UNIT = 2000 };
  CDlgReceiverLocation();

  float m_fReceiverLocation = 0.0f;
};

namespace textimport {

// Mode 0: complete traces of m values, at most maxTraces; `more` is set
// when values are left after the last trace read.
// A token that is no number stops every reader here: scan.Refused() then
// says where, and the caller refuses the file.
void ReadValueTraces(imports::CTextScanner& scan, int m, int maxTraces, imports::CScratchTraces& out, bool& more);
// Time-value pairs: up to maxPairs values into `values`; the times of the
// first two pairs; `more` when pairs are left. Returns the pairs read.
int ReadTimeValuePairs(imports::CTextScanner& scan, int maxPairs, std::vector<float>& values, double& time0,
                       double& time1, bool& more);
// Binary words: traces of m little-endian signed 32-bit integers, complete
// traces only, at most maxTraces.
void ReadBinaryWordTraces(std::string_view bytes, int m, int maxTraces, imports::CScratchTraces& out, bool& more);
// Ostby's file: the traces (at most maxTraces of the n the file names, at
// most maxSamples rows) and n headers' interval; returns n, 0 when the file
// holds fewer than two rows (the reason in the report).
struct COstbyData {
  int traces = 0;       // n of the file
  int rows = 0;
  double intervalUs = 0.0;
  imports::CScratchTraces values;
};
int ReadOstbyText(std::string_view text, const std::string& path, int maxTraces, int maxSamples, COstbyData& out,
                  CReadReport& report);
// Dornay Fennick's file after its first line: n traces of m values,
// inverted; values missing at the end of the file are 0.
// Returns the values read (n x m when the file holds them all).
long long ReadDornayValues(imports::CTextScanner& scan, int n, int m, imports::CScratchTraces& out);

// The files as their commands read them, after the user's answers: the
// traces into `out` (at most maxTraces of at most maxSamples samples), what
// was cut or left said into the report; false, with the reason as the
// report's refusal, when the file is refused.
// Values, traces of m samples.
bool ReadValueTraceFile(std::string_view text, const std::string& path, int m, int maxTraces, int maxSamples,
                        imports::CScratchTraces& out, CReadReport& report);
// Time-value pairs: one trace and the interval of its first two times (ms).
bool ReadTimeValueFile(std::string_view text, const std::string& path, int maxSamples, imports::CScratchTraces& out,
                       float& intervalMs, CReadReport& report);
// Nagoya univ's file: traces of m time-value pairs one after another, at
// most maxTraces, each with the interval of its first two times. A last
// trace the file cuts short is left out (and said).
struct CNagoyaTraces {
  imports::CScratchTraces values;
  std::vector<float> intervalsMs;  // per trace
};
bool ReadNagoyaFile(std::string_view text, const std::string& path, int m, int maxTraces, CNagoyaTraces& out,
                    CReadReport& report);
// Binary words, traces of m samples.
bool ReadBinaryWordFile(std::string_view bytes, int m, int maxTraces, imports::CScratchTraces& out,
                        CReadReport& report);
// "The file holds more traces than the trace store's capacity: the first
// <read> are read."
void SayMoreTraces(CReadReport& report, int read);
// Dornay Fennick's file: its first line (n traces, m samples per trace),
// then, once the user has given the sampling time, its values.
bool ReadDornayCounts(imports::CTextScanner& scan, int& n, int& m, CReadReport& report);
bool ReadDornayTraces(imports::CTextScanner& scan, int n, int m, int maxTraces, int maxSamples,
                      imports::CScratchTraces& out, CReadReport& report);

}  // namespace textimport

// Command bodies of the view's import commands (text_imports_commands.cpp).
// Mode 0: values, mode 1: time-value pairs.
void ReadTextDataFile(CMarlock95View& view, int mode);
// Nagoya univ's text files with m samples per trace.
void ReadNagoyaTextFile(CMarlock95View& view, int m);
// Returns the number of traces read (0 when nothing was read).
int ReadBinaryWaveformFile(CMarlock95View& view);
// Shows its open dialog and reads Ostby's file into rows and headers;
// returns the trace count n, 0 when nothing was read (rows and headers
// unchanged).
int ReadOstbyFennickFile(float** rows, CHeader* headers, std::string* chosen = nullptr);
