#pragma once
// Two single-purpose text formats:
//  - one-component seismometer recordings (document file type 19; the file
//    group's batch reader uses the same reader): line 1
//    "%d%s%d%d%d%d%d%f%f", whose last number is the sampling frequency in
//    Hz, then up to 13 integer samples per line. The component comes from
//    the file name (".SHE"/".she"/".SLE"/".shl" east-west 1,
//    ".SHN"/".shn"/".SLN"/".sln" north-south 2, ".SHZ"/".shz"/".SLZ"/".slz"
//    vertical 3);
//  - multi-channel laser-doppler vibrometer exports (read by a command of
//    the view).
#include <string>

class CHeader;
class CReadReport;

// Reads one trace of at most maxSamples samples into row and header
// (i_samples, f_sampling and, when the name tells it, i_component; the
// other members are the caller's) and removes its mean and linear trend.
// Returns the number of samples; -1 when the file cannot be opened, has no
// first line or no sampling frequency above 0 (the report says why); 0 when
// it holds no sample. Row and header change only when samples were read.
int ReadSeismometerTextFile(const std::string& path, CHeader& header, float* row, int maxSamples,
                            CReadReport& report);

// The component a seismometer file name gives: 1, 2 or 3; 0 when the name
// tells none.
int SeismometerComponentFromName(const std::string& path);

// Shows the open dialog "laser doppler file(*.*)" and reads the n channels
// of the chosen file into rows 0 .. n - 1 and headers 0 .. n - 1: interval
// (ms x 1000.0001 microseconds), delay and sample count of each channel,
// samples with inverted sign. Returns n; 0 when the file cannot be opened
// ("error in opening file") or is refused (the report says why), in which
// case nothing changed. Channels and rows beyond the trace store's capacity
// are not read (the report says so).
int ReadLaserDopplerFile(float** rows, CHeader* headers, CReadReport& report, std::string* chosen = nullptr);
// The reading step on the text of a file, into the given capacity.
int ReadLaserDopplerText(const std::string& text, float** rows, CHeader* headers, int maxTraces, int maxSamples,
                         const std::string& path, CReadReport& report);
