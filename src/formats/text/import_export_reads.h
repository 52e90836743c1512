#pragma once
// The readers of the import commands' own small text formats
// (import_export_commands.cpp): the Hioki key file that renumbers and
// scales the traces, the frequency-domain data file (and its writer) and
// the laboratory ("lab2") file. Each reads a whole file into scratch; what was cut or left
// it says into the report, and it refuses (false, the reason in the report)
// a file that cannot be read, so that the traces in memory change only when
// the file was read.
#include <cstdio>
#include <string>
#include <vector>

class CReadReport;

// A key file: records of six values (channel, receiver, source, two not
// used, factor); a last record the file cuts short is left out (and said).
struct CKeyRecord {
  long channel = 0;
  long receiver = 0;
  long source = 0;
  double factor = 1.0;
};
bool ReadKeyFile(std::FILE* fp, const std::string& path, std::vector<CKeyRecord>& records, CReadReport& report);

// A frequency-domain data file: " n m sampling spacing", then per trace m
// real parts and m imaginary parts; at most maxTraces traces of maxSamples
// samples (the rest of each trace is passed over).
struct CFrequencyDomainData {
  int samples = 0;        // per trace, as kept
  double sampling = 0.0;  // as the file gives it (a number a float holds)
  double spacing = 0.0;   // receiver spacing (m)
  std::vector<std::vector<float>> real, imaginary;
};
bool ReadFrequencyDomainFile(std::FILE* fp, const std::string& path, int maxTraces, int maxSamples,
                             CFrequencyDomainData& out, CReadReport& report);
// Writes that file: n traces of m samples, their real parts from `real`
// and their imaginary parts from `imaginary`. An existing file is replaced
// only by a whole one; false, with the path and the reason as the report's
// refusal, when the file could not be written.
bool WriteFrequencyDomainFile(const std::string& path, const float* const* real, const float* const* imaginary, int n,
                              int m, double sampling, double spacing, CReadReport& report);

// A lab2 file: records (trace, time, amplitude), a new trace where the
// trace number changes; amplitudes stored with inverted sign. At most
// maxTraces traces of maxSamples samples (the trace store's capacity).
struct CLabTraces {
  std::vector<std::vector<float>> rows;
  int samples = 0;        // per trace: the records of the last trace, as kept
  long lastCount = 0;     // the records of the last trace
  double lastTime = 0.0;  // the time of the last record
};
bool ReadLabFile(std::FILE* fp, const std::string& path, int maxTraces, int maxSamples, CLabTraces& out,
                 CReadReport& report);
