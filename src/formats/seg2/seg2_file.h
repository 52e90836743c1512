#pragma once
// CSeg2File: the file object through which the program reads and writes
// waveform files. A command builds one on its stack, calls one operation and
// lets it go. Besides the operations it holds the state of one SEG-2 write:
// the file descriptor values, the per-channel values of the trace
// descriptors (the channel arrays, which exist only during a write) and two
// filter descriptors.
//
// The class is shared by all format families: each family declares its
// members in its own section below and defines them in its own .cpp file
// (SEG-2 in seg2_*.cpp, the trace-set utilities in trace_set_utils.cpp, ...).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/file_type.h"
#include "core/parallel/parallel_for.h"
#include "core/sample_scan.h"
#include "core/record_info.h"

struct CKeptFile;

namespace platform {
class CFile;
class OutputRun;
}
class CHeader;
class CHeaderXY;
class CReadReport;
class CTraceParams;
class CSeg2Input;

// How a SEG-2 file is written. The defaults are the program's usual save:
// 32-bit float samples as they are in memory, without coordinates, note or
// acquisition time of their own.
struct CSeg2WriteOptions {
  // 2 writes 32-bit integers scaled so that fullScale maps to 2^31
  // (clamped; the scale goes into DESCALING_FACTOR; a full scale that is
  // not above 0 takes the largest magnitude of the traces); any other value
  // writes 32-bit floats.
  int format = 4;
  float fullScale = 1.0f;
  const CHeaderXY* coordinates = nullptr;  // the traces' planar coordinates, when given
  std::string note = {};                   // the NOTE text (the data-domain tag)
  const CRecordInfo* info = nullptr;       // the acquisition time (none: the time of the write)
};

// How a SEG-2 file is read and what the read gives besides the traces.
// The defaults read every sample of every trace into rows and headers from
// the first on.
struct CSeg2ReadOptions {
  int first = 0;                     // the first row and header written
  int step = 1;                      // every step-th sample is kept
  // Only the file and trace descriptors: the headers (and coordinates,
  // note, info) as the read gives them, without the samples; rows are not
  // used (may be null).
  bool headersOnly = false;
  CHeaderXY* coordinates = nullptr;  // receives each trace's latitude and longitude, when given
  std::string* note = nullptr;       // receives the first word of the first trace's NOTE ("TIMEDOMAIN" without one)
  // Receives the acquisition time (a read of the descriptors also gives
  // the first trace's latitude and longitude); its other members stay.
  CRecordInfo* info = nullptr;
};

// A filter descriptor of a SEG-2 write.
class CFilt {
 public:
  enum Type : std::int32_t { kOut = 0, kLowCut = 1, kHighCut = 2, kNotch = 3 };

  // Formats the SEG-2 keyword string of the descriptor into cs_text:
  // "OUT", "LOW_CUT_FILTER %d %d", "HIGH_CUT_FILTER %d %d",
  // "NOTCH_FREQUENCY %d" or "INVALID FILTER".
  const std::string& GetText();

  std::int32_t i_type = kOut;
  std::int32_t i_frequency = 0;  // Hz
  std::int32_t i_slope = 0;      // dB per octave (low and high cut)
  std::string cs_text;
};

class CSeg2File {
 public:
  CSeg2File();
  ~CSeg2File();
  CSeg2File(const CSeg2File&) = delete;
  CSeg2File& operator=(const CSeg2File&) = delete;

  // ------------------------------------------------------------------
  // State of one SEG-2 write (and the reader's work-buffer capacity)
  // ------------------------------------------------------------------
  std::int32_t i_sample_buffer_size = 0;  // 32-bit samples the reader's work buffer holds
  float** pp_channel_data = nullptr;      // rows of a robust write (owned by SaveRobustSeg2)
  std::int32_t i_channels = 0;            // channels of a robust write
  std::int32_t i_channel_samples = 0;     // samples per channel of a robust write
  std::int32_t i_interval_ns = 0;         // sampling interval of a robust write, ns
  std::int32_t i_delay_ms = 0;            // delay of a robust write, ms
  std::string cs_note;                    // appended to the file descriptor NOTE
  std::int32_t b_metres = 1;              // 1: UNITS METERS, 0: UNITS FEET
  std::string cs_line_id;                 // LINE_ID of the trace descriptors
  std::int32_t i_trace_type_mode = 0;     // 2: TRACE_TYPE SEISMIC_DATA/TEST_DATA; else the component
  std::int32_t i_data_format = 4;         // data format code of float writes
  std::int32_t i_agc_window = 0;          // AGC_WINDOW of the file descriptor NOTE
  std::int32_t i_stack_count = 1;         // STACK of every trace: the shots summed into the record
  std::int64_t t_acquisition = 0;         // acquisition time, seconds since 1970
  std::int32_t i_acquisition_ms = 0;
  float f_base_interval = 0.0f;           // BASE_INTERVAL, metres
  float f_phone_increment = 0.0f;
  float f_shot_increment = 0.0f;
  // Channel arrays: one entry per trace of the write (SetDefaultChannelDescriptors).
  std::vector<std::int32_t> pi_channel_number;
  std::vector<float> pf_descaling_factor;
  std::vector<std::int32_t> pi_fixed_gain;
  std::vector<double> pf_receiver_location;  // metres
  std::vector<float> pf_skew;
  std::vector<double> pf_source_location;    // metres
  std::vector<std::int32_t> pi_stack;
  std::vector<std::int32_t> pi_trace_type_flags;  // value 4 set: TEST_DATA
  std::vector<std::int32_t> pi_display_scale;
  std::vector<std::string> pcs_channel_note;
  CFilt filter1;
  CFilt filter2;
  // Word written first in every trace NOTE (the data-domain tag of the
  // document), so that the reader gives it back as the note. Empty: none.
  std::string cs_trace_note_tag;

  // Frees the channel arrays; harmless when they do not exist.
  void ReleaseChannelArrays();

  // ------------------------------------------------------------------
  // Sample processing
  // ------------------------------------------------------------------
  // Subtracts the mean of the first count samples from each of them.
  static void RemoveMean(float* samples, int count);

  // ------------------------------------------------------------------
  // SEG-2 reading (seg2_reader.cpp)
  // ------------------------------------------------------------------
  // Reads a SEG-2 file into rows[first ...] and headers[first ...] (see
  // CSeg2ReadOptions for what else it gives). Returns the number of traces
  // read; 0 when the file is refused, with the reason in the report, and
  // rows, headers, coordinates, note and info untouched. A read of only the
  // descriptors (headersOnly) says nothing of a file the read refuses (it
  // describes no trace). Notices (traces or samples beyond the store's
  // capacity) go into the report too; the caller shows it. By path: -1
  // when the file cannot be opened.
  int ReadSeg2(const std::string& path, float** rows, CHeader* headers, const CSeg2ReadOptions& options,
               CReadReport& report);
  int ReadSeg2(platform::CFile& file, float** rows, CHeader* headers, const CSeg2ReadOptions& options,
               CReadReport& report);
  // With m_bFindPeaks set, the SEG-2, SEG-Y and SU readers also give the
  // scan of every trace they store (index 0: trace `first`) in
  // m_traceScans: its peak and its first sample that is not finite, found
  // in the one pass that puts the samples into the row.
  bool m_bFindPeaks = false;
  std::vector<CSampleScan> m_traceScans;
  // What the last read of a file (SEG-2 or 8-header, from an open file)
  // kept of it for a rewrite (core/kept_file.h); null after a refused read.
  // A read into the rows of the set in memory from the first row also
  // leaves it for the install of the record (LeaveKeptFile).
  std::shared_ptr<CKeptFile> m_keptFile;
  // Acquisition time from the file descriptor text ($GPZDA sentence, else
  // ACQUISITION_DATE / ACQUISITION_TIME). Returns 1 when a date or time was found.
  static int ParseAcquisitionTime(const std::string& text, std::string& timeText, std::int64_t& time,
                                  std::int32_t& milliseconds, std::int32_t& source);
  // Geographic position written by the partner maker's recorders in the
  // first NOTE of the text. Returns 1 when a position was found.
  static int ReadGpsPositionFromNote(const std::string& text, float& latitude, float& longitude);
  // When all count headers have the same receiver: positions 0, 1, 2 ... m; returns 1.
  static int SetDefaultReceiverSpacing(int count, CHeader* headers);

  // ------------------------------------------------------------------
  // SEG-2 writing (seg2_writer.cpp)
  // ------------------------------------------------------------------
  // Writes to a path: the traces are checked first and the file is written
  // under a temporary name in the same folder, then renamed; a save that
  // fails leaves an existing file as it was. Returns 1 when written; 0
  // otherwise, with the reason (the path and what failed) in the report,
  // which the command that saves shows. The options default to the
  // program's usual save.
  int WriteSeg2File(const std::string& path, float** rows, const CHeader* headers, int count, CReadReport& report,
                    const CSeg2WriteOptions& options = {});
  // True when the traces can be written as SEG-2; otherwise the reason.
  static bool CheckSeg2Write(float** rows, const CHeader* headers, int count, std::string* reason);
  // The first sample of the traces that is not a finite number, said as
  // the reason a file cannot hold it; empty when every sample is one.
  static std::string NonFiniteSample(float* const* rows, const CHeader* headers, int count);

  // Building blocks of a write.
  // Fills the 32-byte fixed part and the file descriptor string block
  // (which follows the trace pointer sub-block of 4 x count bytes) and
  // returns the string block's length, a multiple of four.
  int BuildFileDescriptor(int count, unsigned char fixedPart[32], std::vector<unsigned char>& strings);
  // Allocates and fills the channel arrays for count traces.
  void SetDefaultChannelDescriptors(int count, const CHeader* headers);
  // The two filter strings and the list of them in order, closed by "zzzzz".
  void BuildFilterStrings(std::string& text1, std::string& text2, std::vector<std::string>& list);
  // Fills one trace descriptor block (fixed part and strings) and returns
  // its length, a multiple of four, which is also its size field.
  int BuildTraceDescriptor(int channel, std::uint32_t dataBytes, std::uint32_t samples,
                           std::vector<unsigned char>& descriptor, const std::string& rawRecord,
                           const std::vector<std::string>& filterList, int shotSequence, std::int64_t intervalNs,
                           double delayUs, int component, int recordedChannel, float latitude, float longitude,
                           int formatCode, bool robust = false);
  // Appends text to the NOTE string that starts at lastString (or turns
  // that string into a NOTE) and returns the position after it.
  static std::size_t AppendNoteText(std::vector<unsigned char>& block, std::size_t lastString,
                                    const std::string& text);
  // Alias-filter frequency of a sampling interval (0 for intervals not in the table).
  static float AliasFilterFrequency(std::int64_t intervalNs);
  // Seconds text of an interval given in nanoseconds: 125000 -> "0.000125".
  static std::string FormatSampleInterval(std::int64_t intervalNs);
  // A DELAY value (microseconds given): "0.001", "-0.002" for whole
  // milliseconds, else seconds to the microsecond.
  static std::string FormatDelay(double delayUs);

  // ------------------------------------------------------------------
  // Robust SEG-2 writing (seg2_robust_writer.cpp)
  // ------------------------------------------------------------------
  // Saves the traces as a new numbered file in the data folder ("c:\Data",
  // that is ~/Data); never overwrites a file. Returns 1 when written; 0
  // with the reason in the report when it failed, and 0 without writing
  // when a robust write is already under way (pp_channel_data set).
  int SaveRobustSeg2(const std::string& path, float** rows, const CHeader* headers, int count, CReadReport& report);
  // Writes the object's channels to <folder>/<number>.dat (or <number>a.dat
  // ... <number>x.dat when it exists). Returns 0 and the file's size, or an
  // error number.
  int WriteRobustSeg2File(const std::string& folder, int number, std::int64_t& size);
  int BuildRobustFileDescriptor(int count, bool withPointerArea, std::vector<unsigned char>& buffer);
  int BuildChannelDescriptor(int channel, std::uint32_t bytesPerChannel, int samples,
                             std::vector<unsigned char>& descriptor, const std::string& rawRecord,
                             const std::vector<std::string>& filterList, int shotSequence);
  int WriteChannelSamples(int channel, std::int64_t& position, std::vector<unsigned char>& buffer, int samples,
                          std::uint32_t bytesPerChannel, int fd);
  std::string cs_robust_path;  // the file the last robust write created

  // ------------------------------------------------------------------
  // Trace-set utilities (trace_set_utils.cpp)
  // ------------------------------------------------------------------
  // Stable sort of the traces by receiver position. Every header member,
  // the samples, the per-trace value and the coordinates move together.
  // Without a coordinates array, the trace store's coordinates move when
  // the headers are the trace store's current headers. The current set of
  // the trace store (its headers and rows) moves whole, with everything
  // that belongs to its traces (MoveTraceRows, core/store/trace_rows.h).
  static void SortTracesByReceiver(int count, CHeader* headers, float** rows, float* perTrace,
                                   CHeaderXY* coordinates = nullptr);
  static void SortTracesByReceiverWithScratch(float** rows, float** scratch, CHeader* headers, int count,
                                              CHeaderXY* coordinates = nullptr);
  // The stable receiver order: order[j] is the trace that goes to position j.
  static std::vector<int> ReceiverSortOrder(int count, const CHeader* headers);
  // The sort of the three forms above; returns the order applied (empty
  // when nothing was sorted).
  static std::vector<int> SortTraces(int count, CHeader* headers, float** rows, void* perTrace4,
                                     CHeaderXY* coordinates);
  // Moves the traces into the given order (headers, samples, the 4-byte
  // per-trace values and the coordinates, each when given).
  static void ApplyTraceOrder(const std::vector<int>& order, CHeader* headers, float** rows, void* perTrace4,
                              CHeaderXY* coordinates);
  static int HasDuplicatePositions(int count, const CHeader* headers);
  static int MaxSampleCount(int count, const CHeader* headers);
  static void RemoveLinearTrend(float* samples, int count);
  // Time (s) from the first to the last sample whose magnitude exceeds ratio
  // times the trace's largest magnitude, over the header's sample count; 0
  // when no sample or only one exceeds it.
  static float SignalDuration(CHeader header, float ratio, const float* samples);
  // Median smoothing of a picked curve over a window of windowLength values.
  static void MedianSmoothCurve(int count, float* values, int windowLength);
  // The traces a key file (rows of six whole numbers) names, keyed; 0
  // when it cannot be read, -1 with *refusal naming the line and the text
  // when it holds a row that is not six whole numbers.
  static int ApplyKeyFile(float** rows, float** scratch, CHeader* headers, int count, const std::string& path,
                          std::string* refusal = nullptr);
  static int ListSelectedTraces(int* indices, const std::int32_t* flags);
  static void WriteMaxAmplitudeLags(float** rows, const CHeader* headers, int count, std::FILE* stream);

  // ------------------------------------------------------------------
  // Rewriting a kept file
  // ------------------------------------------------------------------
  // Writing a file back in its own format (seg2_rewrite.cpp): a patch of
  // the file `kept` describes, read again and refused when it is no longer
  // as it was read, written to `output`. The traces given (places[i]: the
  // place in the file of trace i; -1 for a trace that is not the file's)
  // replace the file's traces at their places; every byte of the file the
  // traces did not change stays (its strings, each untouched trace's
  // descriptor and samples, the traces and samples beyond those memory
  // held, what follows the last trace); a file's trace memory held and no
  // longer holds is left out, a trace that is not the file's follows the
  // file's. 1 when written; 0 with the reason in the report, nothing
  // written. `written` receives what the file holds now (its traces
  // memory holds, in the new order; its state is the caller's to take once
  // the file is in place), `placesAfter` where each trace is in it.
  static bool CanRewriteInOwnFormat(int type) { return type == kFileSeg2 || type == kFile8hd; }
  int RewriteKeptFile(const CKeptFile& kept, const std::string& output, float** rows, const CHeader* headers,
                      const int* places, int count, const CHeaderXY* coordinates, CReadReport& report,
                      CKeptFile* written = nullptr, std::vector<int>* placesAfter = nullptr);
  // The file of `kept` whole, when it is still in the state it was read in.
  static bool ReadFileAsRead(const CKeptFile& kept, std::string& bytes, std::string& reason);
  // The 8-header file's patch (eight_header_rewrite.cpp), as above; empty
  // with the reason when it cannot be written.
  static std::string Patch8hd(const std::string& file, const CKeptFile& kept, float** rows, const CHeader* headers,
                              const int* places, int count, CKeptFile& after, std::vector<int>& placesAfter,
                              std::string& reason);
  // The channel number of the trace at a place of a kept file (a SEG-2
  // trace's CHANNEL_NUMBER, else its place + 1; an 8-header record's
  // first word); 0 for a place the file does not have.
  static int KeptChannelNumber(const CKeptFile& kept, int place);
  // The channel numbers of the traces of a SEG-2 or 8-header file, in the
  // file's order (none when it cannot be read).
  std::vector<int> FileChannelNumbers(const std::string& path, int type);

  // ------------------------------------------------------------------
  // Other formats: declared below by their families.
  // ------------------------------------------------------------------

  // ------------------------------------------------------------------
  // File-type identification (file_type.cpp, file_type_probes.cpp)
  // ------------------------------------------------------------------
  // Codes 0 to 20 of the waveform formats (0: SEG-2, the default); the
  // names are tested by substring on the file-name part of the path, with
  // the letter case listed, first matching rule wins. With askContent 1 the
  // rules may open the file. For .coh and .pvi names the data kind and
  // domain of params are set.
  static int FileTypeFromName(const std::string& path, int askContent, CTraceParams& params);
  // The code used when files are appended or listed; -1 when nothing matches.
  static int ListFileTypeFromName(const std::string& path, int askContent);
  // Content probes on the open file first, then FileTypeFromName.
  static int FileTypeOfOpenFile(const std::string& path, int askContent, platform::CFile& file,
                                CTraceParams& params);
  // 1 for ".win"/".WIN" names and extensions "00" to "59".
  static int IsWinFileName(const std::string& name);
  // Probes of a named file (opened for reading and closed again); 0 when
  // the file cannot be opened.
  static int IsOrgFile(const std::string& path);
  static int IsVelocityLogFile(const std::string& path);
  static int IsSeg1File(const std::string& path);
  static int IsSuspensionFile(const std::string& path);
  // Probes of an open file: read from the start and seek back to it.
  static int IsVelocityLogOpenFile(platform::CFile& file);
  static int IsSeg1OpenFile(platform::CFile& file);
  static int IsSuspensionOpenFile(platform::CFile& file);

 private:
  int ReadSeg2From(CSeg2Input& input, float** rows, CHeader* headers, const CSeg2ReadOptions& options,
                   CReadReport& report, CKeptFile* keep);
  int ReadSeg2Descriptors(platform::CFile& file, CHeader* headers, const CSeg2ReadOptions& options,
                          CReadReport& report);
  // A new record of what a read of the open file keeps (its path, type and
  // state now); the read fills it, and on success it becomes m_keptFile.
  static std::shared_ptr<CKeptFile> StartKeeping(platform::CFile& file, int type);
  void FinishKeeping(std::shared_ptr<CKeptFile> kept, int count, float** rows, int first);
  // Appends the nine file descriptor strings; returns the position after
  // the NOTE string's closing zeros.
  std::size_t AppendFileDescriptorStrings(std::vector<unsigned char>& block, bool withMilliseconds);
  void WriteSeg2Body(platform::CFile& file, float** rows, const CHeader* headers, int count,
                     const CSeg2WriteOptions& options);
  std::vector<unsigned char> m_readBuffer;  // raw samples of one trace, sized from the file

  // Readers and writers of the other waveform formats, declared by their
  // own files.
#include "formats/seg2/seg2_file_exchange_members.inc"
#include "formats/seg2/seg2_file_recorder_members.inc"
#include "formats/seg2/seg2_file_instrument_members.inc"

};
