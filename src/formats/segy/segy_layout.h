#pragma once
// How a SEG-Y or SU file is laid out, judged from its headers, and the
// gather-by-gather reading that the SEG-Y and SU readers share.
//
// SEG-Y: a 3200-byte textual header, a 400-byte binary header, then trace
// records of a 240-byte trace header and the samples. SU: the same trace
// records, with or without the 3600 bytes in front; a standard SU file has
// none and holds its samples as floats in the byte order of the machine
// that wrote it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/seg2/seg2_file.h"

class CSeg2Input;
namespace platform {
class SafeStream;
}

namespace segy {

using Layout = CSeg2File::CSegyLayout;

inline constexpr std::uint64_t kTextHeaderBytes = 3200;
inline constexpr std::uint64_t kFileHeaderBytes = 3600;
inline constexpr std::uint64_t kTraceHeaderBytes = 240;

// Byte positions in the 400-byte binary file header, counted from its start
// (file byte 3200); the byte order is the file's.
inline constexpr std::size_t kBinaryTracesPerGather = 12;          // uint16: traces per gather (ensemble)
inline constexpr std::size_t kBinarySampleInterval = 16;           // uint16: sample interval (us)
inline constexpr std::size_t kBinarySamples = 20;                  // uint16: samples per trace
inline constexpr std::size_t kBinaryFormatCode = 24;               // uint16: sample format code
inline constexpr std::size_t kBinaryExtendedTracesPerGather = 60;  // int32 (revision 2)
inline constexpr std::size_t kBinaryExtendedSamples = 68;          // int32 (revision 2)
inline constexpr std::size_t kBinaryExtendedInterval = 72;         // IEEE double, us (revision 2)
inline constexpr std::size_t kBinaryByteOrderConstant = 96;        // uint32 0x01020304 (revision 2)
inline constexpr std::size_t kBinaryRevision = 300;                // major revision byte (uint16 before revision 2)
inline constexpr std::size_t kBinaryFixedLengthFlag = 302;         // uint16: 1 all traces of one length
inline constexpr std::size_t kBinaryExtendedTextRecords = 304;     // int16: extended textual header records
inline constexpr std::size_t kBinaryExtraTraceHeaders = 306;       // int32: additional trace headers (revision 2)
inline constexpr std::size_t kBinaryTraceCount = 312;              // uint64: traces in the file (revision 2)
inline constexpr std::size_t kBinaryFirstTraceOffset = 320;        // uint64: byte offset of the first trace (revision 2)
inline constexpr std::size_t kBinaryTrailerRecords = 328;          // int32: data trailer stanza records (revision 2)

// Byte positions in the 240-byte trace header.
inline constexpr std::size_t kTraceSourceX = 72;         // int32: source X coordinate
inline constexpr std::size_t kTraceReceiverX = 80;       // int32: group (receiver) X coordinate
inline constexpr std::size_t kTraceSamples = 114;        // uint16: samples of this trace
inline constexpr std::size_t kTraceSampleInterval = 116; // uint16: sample interval (us) of this trace

// Bytes per sample of the format codes read (1 IBM float, 2 int32, 3 int16,
// 5 IEEE float, 6 IEEE double, 7 int24, 8 int8, 9 int64, 10 uint32,
// 11 uint16, 12 uint64, 15 uint24, 16 uint8); 0 for any other code.
int BytesPerSample(int code);

// Fills byte order, format, revision, samples, interval and traces per
// gather from the 3600-byte file header (a sample count or interval of 0
// is taken from the first trace header; revision 2's extended fields where
// the short ones are 0), where the traces begin (after the extended textual
// header records: their count, or up to the EndText stanza, or revision
// 2's offset of the first trace), the traces of their own lengths
// (revision 1 on, not of fixed length), then the trace size and count,
// within the traces the file declares (revision 2) and before its data
// trailer. False with the reason when the file cannot be read as SEG-Y.
bool LayoutFromFileHeader(CSeg2Input& input, Layout& layout, std::string& reason);

// The offset of trace record t and its samples.
std::uint64_t TraceOffset(const Layout& layout, std::int64_t t);
int TraceSamples(const Layout& layout, std::int64_t t);

// The traces the file promises: those its binary header declares, else
// the complete ones and one more when bytes of a cut trace follow them.
std::int64_t DeclaredTraces(const Layout& layout, std::uint64_t fileSize);

// A file without file header: the byte order in which the first trace
// header's sample count tiles the file exactly (preferring the one whose
// count is expectedSamples, then preferLittle). False when neither does.
bool LayoutFromTraceHeader(CSeg2Input& input, int expectedSamples, bool preferLittle, Layout& layout);

// Trace size and the number of complete trace records from the samples.
// False when no complete trace record is there.
bool CompleteLayout(Layout& layout, std::uint64_t fileSize);

// The textual header as text (EBCDIC turned into ASCII; zeros into blanks).
// ebcdicText 1 or 0 says whether the bytes are EBCDIC; -1 (the default)
// judges by them.
std::string TextHeaderAsText(const unsigned char* bytes, std::size_t n, int ebcdicText = -1);

// Reading of all gathers.
struct GatherJob {
  bool saveGathers = false;   // every gather also as a SEG-2 file in the data folder
  bool newList = false;       // and entered into the file group
  bool suHeaders = false;     // gather headers of the SU reader (positions from the gather layout)
  const char* filePattern = "WaveformData_Shot_%d.sg2";
};

// Reads the file into rows[first ...] and headers[first ...] (default
// headers 1 m apart); returns the traces stored. Says the caution into the
// report when not all traces fit. With fileList 1 the gathers saved may be
// entered into the file group (job.newList).
int ReadGathers(CSeg2File& reader, CSeg2Input& input, const Layout& layout, float** rows, CHeader* headers,
                int first, int fileList, const GatherJob& job, CReadReport& report);

// Default headers[first ... first + count - 1]: channel from 1, receivers
// 1 m apart from first x 1 m, gain 10, component 1.
void DefaultHeaders(CHeader* headers, int first, int count, const Layout& layout);

// Opens a read log (text) in the program's log folder into `log` and returns its
// stream; null when logs are off or it cannot be created. The log replaces
// the one before it when `log` is committed or destroyed.
std::FILE* OpenLog(const CSeg2File& reader, const char* name, platform::SafeStream& log);

}  // namespace segy
