// Writing traces as SEG-2 files.
//
// Layout written: the 32-byte fixed part; a trace pointer sub-block of
// 4 x N bytes at byte 32 (its size in the size field); the file descriptor
// strings right after it; then per trace a descriptor block sized to its
// strings, followed by the samples. Everything is checked before the first
// byte is written, and the path wrappers write under a temporary name and
// rename, so a save that cannot be done leaves an existing file alone.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <ctime>

#include "core/globals.h"
#include "core/header.h"
#include "core/read_report.h"
#include "formats/seg2/seg2_file.h"
#include "formats/seg2/seg2_layout.h"
#include "formats/seg2/seg2_safe_file.h"
#include "platform/files/file.h"
#include "platform/text.h"
#include "platform/ui.h"

using platform::Format;

// WriteSeg2Body hands memory straight to file.Write, both the caller's floats and the converted
// 32-bit integers, so another byte order would need swapping there first.
static_assert(std::endian::native == std::endian::little, "the SEG-2 writer stores samples in host order");

namespace {

constexpr double kTwoTo31 = 2147483648.0;
constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Appends one string (length word, text, terminator); returns its position.
std::size_t AppendString(std::vector<unsigned char>& block, const std::string& text) {
  std::size_t at = block.size();
  // Text longer than kMaxStringText is cut here without any report to the caller.
  std::size_t n = std::min(text.size(), seg2::kMaxStringText);
  block.resize(at + 2 + n + 1, 0);
  // The length word counts itself and the terminator as well as the text: "STACK 1" has 7
  // characters and stores 10. The resize above has already zeroed the terminator.
  seg2::StoreU16(block.data() + at, static_cast<std::uint16_t>(n + 3));
  std::memcpy(block.data() + at + 2, text.data(), n);
  return at;
}

// Rounded length of a block that ends at `end` (after the NOTE's zeros),
// counted from `start`.
std::size_t RoundedLength(std::size_t start, std::size_t end) { return 4 * ((end - start + 2) / 4) + 4; }

}  // namespace

// Turns microseconds into seconds as text, with three decimals for whole milliseconds and up to
// six otherwise: 250000 gives "0.250", while 1500 gives "0.001500", trimmed to "0.0015".
std::string CSeg2File::FormatDelay(double delayUs) {
  // The clamp keeps llround in range and the negation below free of overflow. The sign is taken
  // after rounding, so -0.3 prints as "0.000" without a minus.
  long long us = std::llround(std::clamp(delayUs, -1.0e15, 1.0e15));
  const char* sign = us < 0 ? "-" : "";
  long long a = us < 0 ? -us : us;
  if (a % 1000 == 0) {
    long long ms = a / 1000;
    return Format("%s%lld.%03lld", sign, ms / 1000, ms % 1000);
  }
  // The trimming loop cannot reach the decimal point: a % 1000 is not zero here, so one of the
  // last three digits stops it.
  std::string s = Format("%s%lld.%06lld", sign, a / 1000000, a % 1000000);
  while (s.back() == '0') s.pop_back();
  return s;
}

namespace {

// Strings in the file end at a zero byte, so one inside the text would cut it short for a reader.
// A space in its place keeps the length unchanged.
std::string SanitisedText(std::string text) {
  for (char& c : text)
    if (c == '\0') c = ' ';
  return text;
}

}  // namespace

// ---------------------------------------------------------------------------
// Checks and the core write
// ---------------------------------------------------------------------------

bool CSeg2File::CheckSeg2Write(float** rows, const CHeader* headers, int count, std::string* reason) {
  auto fail = [&](const std::string& why) {
    if (reason) *reason = why;
    return false;
  };
  if (count < 0) return fail("The number of traces is negative.");
  if (count > seg2::kMaxTraces)
    return fail(Format("%d traces are more than one SEG-2 file can hold (%d).", count, seg2::kMaxTraces));
  if (count > 0 && (!rows || !headers)) return fail("There are no traces to write.");
  // Summed in 64 bits so that the total cannot wrap before it is compared. Trace pointers are
  // 32-bit offsets from the start of the file, hence the limit; each trace is counted with the
  // largest descriptor allowed.
  std::uint64_t total = seg2::kFixedPartSize + 4 * std::uint64_t(std::max(count, 1)) + 4096;
  for (int i = 0; i < count; ++i) {
    if (headers[i].i_samples < 0) return fail(Format("Trace %d has a negative number of samples.", i + 1));
    if (headers[i].i_samples > 0 && !rows[i]) return fail(Format("Trace %d has no samples in memory.", i + 1));
    total += seg2::kMaxDescriptorSize + 4 * std::uint64_t(headers[i].i_samples);
  }
  if (total > 0xFFFFFFFFull) return fail("The traces are too large for one SEG-2 file (4 GB).");
  // A file holds numbers only: a sample that is not a finite number would
  // make a file no reader (this program's included) can take.
  const std::string nonFinite = NonFiniteSample(rows, headers, count);
  // Left until last because it reads the samples themselves and relies on the tests above having
  // refused null arrays and negative counts.
  if (!nonFinite.empty()) return fail(nonFinite);
  return true;
}

// Returns a message for the first such sample, counted from 1, or an empty string when there is
// none. Null rows are passed over, as a trace with no samples may have one.
std::string CSeg2File::NonFiniteSample(float* const* rows, const CHeader* headers, int count) {
  for (int i = 0; i < count; ++i) {
    if (!rows[i]) continue;
    for (int k = 0; k < headers[i].i_samples; ++k)
      if (!std::isfinite(rows[i][k]))
        return Format(Tr("Sample %d of trace %d is %s; a SEG-2 file holds finite numbers only.",
                         "サンプル %d（トレース %d）が%sです。SEG-2ファイルには有限の数値しか保存できません。"),
                      k + 1, i + 1, std::isnan(rows[i][k]) ? Tr("not a number", "数値でない値") : Tr("infinite", "無限大"));
  }
  return std::string();
}

// Works in three stages: set the members that the string builders read, build all descriptors so
// that the offsets are known, then write in exactly the order those offsets assume. It does not
// repeat the tests of CheckSeg2Write, which must have passed. A failed write leaves by exception,
// which WriteSeg2File catches.
void CSeg2File::WriteSeg2Body(platform::CFile& file, float** rows, const CHeader* headers, int count,
                              const CSeg2WriteOptions& options) {
  const bool integers = options.format == seg2::kInt32;
  const CRecordInfo none;
  const CRecordInfo& info = options.info ? *options.info : none;
  const CHeaderXY* coordinates = options.coordinates;

  // File descriptor values.
  f_base_interval =
      count > 1 ? static_cast<float>(CmToMetres<double>(headers[1].i_receiver - double(headers[0].i_receiver))) : 0.0f;
  f_phone_increment = 0.0f;
  f_shot_increment = 0.0f;
  i_agc_window = 0;
  t_acquisition = info.t_acquisition;
  i_acquisition_ms = info.i_acquisition_ms;
  // BuildTraceDescriptor adds this tag to the NOTE of every trace.
  cs_trace_note_tag = SanitisedText(options.note);

  // Has to come before the integer scale: it sizes pf_descaling_factor and fills it with 1, which
  // the integer branch then overwrites and a float file keeps.
  SetDefaultChannelDescriptors(count, headers);

  // Integer scale: fullScale maps to 2^31; without a usable full scale the
  // largest magnitude of the traces does, and all-zero traces use 1.
  double multiplier = 1.0;
  if (integers) {
    double full = options.fullScale;
    // The negated comparison also catches NaN, which would pass a test for full <= 0.
    if (!(full > 0.0) || !std::isfinite(full)) {
      full = 0.0;
      for (int i = 0; i < count; ++i)
        for (int k = 0; k < headers[i].i_samples; ++k)
          if (std::isfinite(rows[i][k])) full = std::max(full, std::fabs(double(rows[i][k])));
    }
    if (!(full > 0.0)) full = 1.0;
    // With a full scale of 2 the multiplier is 2^30, so 0.5 is stored as 536870912; the descaling
    // factor of 2 / 2^31 in the descriptor turns that back into 0.5.
    multiplier = kTwoTo31 / full;
    for (int i = 0; i < count; ++i) pf_descaling_factor[i] = static_cast<float>(full / kTwoTo31);
  }

  unsigned char fixed[seg2::kFixedPartSize];
  std::vector<unsigned char> strings;
  BuildFileDescriptor(count, fixed, strings);
  // One pointer is reserved even when there are no traces, matching the size that
  // BuildFileDescriptor stores; it then stays zero.
  const std::uint32_t pointerBlock = 4u * static_cast<std::uint32_t>(std::max(count, 1));

  std::string filterText1, filterText2;
  std::vector<std::string> filterList;
  BuildFilterStrings(filterText1, filterText2, filterList);

  // Every descriptor first, so that the pointers are known.
  std::vector<std::vector<unsigned char>> descriptors(count);
  std::vector<std::uint32_t> pointers(count);
  // Runs along with the file offset of the next descriptor. With two traces and 400 bytes of
  // strings the first is at 32 + 8 + 400 = 440; if it takes 600 bytes and has 1000 samples, the
  // second is at 440 + 600 + 4000 = 5040.
  std::uint64_t position = seg2::kFixedPartSize + pointerBlock + strings.size();
  for (int i = 0; i < count; ++i) {
    const CHeader& h = headers[i];
    // Microseconds to nanoseconds: 250 becomes 250000. The clamp keeps llround within 64 bits
    // whatever the header holds.
    std::int64_t intervalNs = std::llround(std::clamp(double(h.f_sampling) * 1000.0, -9.0e15, 9.0e15));
    float latitude = coordinates ? coordinates[i].f_latitude : kNoGeographicPosition;
    float longitude = coordinates ? coordinates[i].f_longitude : kNoGeographicPosition;
    std::uint32_t dataBytes = 4u * static_cast<std::uint32_t>(h.i_samples);
    BuildTraceDescriptor(i, dataBytes, static_cast<std::uint32_t>(h.i_samples), descriptors[i], "test", filterList,
                         1, intervalNs, h.f_delay, h.i_component, h.i_recorded_channel, latitude, longitude,
                         integers ? seg2::kInt32 : seg2::kFloat32);
    pointers[i] = static_cast<std::uint32_t>(position);
    position += descriptors[i].size() + dataBytes;
  }

  std::vector<unsigned char> pointerBytes(pointerBlock, 0);
  for (int i = 0; i < count; ++i) seg2::StoreU32(pointerBytes.data() + 4 * i, pointers[i]);
  // These three writes and the loop below must follow the order in which position was added up, or
  // the pointers would miss their descriptors.
  file.Write(fixed, sizeof fixed);
  file.Write(pointerBytes.data(), pointerBytes.size());
  file.Write(strings.data(), strings.size());

  std::vector<std::int32_t> work;
  for (int i = 0; i < count; ++i) {
    const int n = headers[i].i_samples;
    file.Write(descriptors[i].data(), descriptors[i].size());
    // A trace without samples keeps its descriptor and its pointer and has no data after them.
    if (n <= 0) continue;
    if (!integers) {
      file.Write(rows[i], 4 * std::size_t(n));
      continue;
    }
    work.resize(n);
    for (int k = 0; k < n; ++k) {
      double v = double(rows[i][k]) * multiplier;
      // A very small fullScale can make the product overflow even for a finite sample. Infinities
      // go to the end of the range and NaN to 0, because converting either to an integer is
      // undefined.
      if (!std::isfinite(v)) v = std::isnan(v) ? 0.0 : (v > 0 ? 2147483647.0 : -2147483648.0);
      // The range is not symmetric: a sample of -fullScale fits exactly as -2147483648, while
      // +fullScale comes to 2147483648 and is held at 2147483647.
      v = std::clamp(std::nearbyint(v), -2147483648.0, 2147483647.0);
      work[k] = static_cast<std::int32_t>(v);
    }
    file.Write(work.data(), 4 * std::size_t(n));
  }
  ReleaseChannelArrays();
}

// ---------------------------------------------------------------------------
// Writing to a path
// ---------------------------------------------------------------------------

int CSeg2File::WriteSeg2File(const std::string& path, float** rows, const CHeader* headers, int count,
                             CReadReport& report, const CSeg2WriteOptions& options) {
  // Reports the refusal with the path and the reason, and supplies the 0 that callers get for a
  // failed save.
  auto failed = [&](const std::string& why) {
    report.Refuse(Format("%s\n%s\n%s", Tr("Failed to save the file.", "ファイルを保存できませんでした。"), path.c_str(),
                         why.c_str()),
                  platform::MB_OK | platform::MB_ICONERROR);
    return 0;
  };
  std::string reason;
  if (!CheckSeg2Write(rows, headers, count, &reason)) return failed(reason);
  CSeg2SafeFile out;
  if (!out.Begin(path, &reason)) return failed(reason);
  try {
    WriteSeg2Body(out.File(), rows, headers, count, options);
  } catch (const platform::CFileException& e) {
    // The exception skipped the release at the end of WriteSeg2Body, so the channel arrays are
    // dropped here instead.
    ReleaseChannelArrays();
    return failed(e.m_strReason);
  }
  // Reached only when the whole body was written without an exception; until then the file is not
  // put in place under its path.
  if (!out.Commit(&reason)) return failed(reason);
  return 1;
}

// ---------------------------------------------------------------------------
// Building blocks
// ---------------------------------------------------------------------------

std::size_t CSeg2File::AppendFileDescriptorStrings(std::vector<unsigned char>& block, bool withMilliseconds) {
  std::time_t t = static_cast<std::time_t>(t_acquisition);
  std::tm tm{};
  // A time that cannot be converted leaves all fields zero, which prints as 00/Jan/1900 instead of
  // uninitialised values.
  if (!localtime_r(&t, &tm)) std::memset(&tm, 0, sizeof tm);
  int month = tm.tm_mon >= 0 && tm.tm_mon < 12 ? tm.tm_mon : 0;
  AppendString(block, Format("ACQUISITION_DATE %02d/%s/%04d", tm.tm_mday, kMonths[month], tm.tm_year + 1900));
  if (withMilliseconds)
    AppendString(block, Format("ACQUISITION_TIME %02d:%02d:%02d.%03d", tm.tm_hour, tm.tm_min, tm.tm_sec,
                               std::clamp<int>(i_acquisition_ms, 0, 999)));
  else
    AppendString(block, Format("ACQUISITION_TIME %02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec));
  AppendString(block, "COMPANY Halbrook");
  AppendString(block, "INSTRUMENT HALBROOK CARDUNE CONTROLLER 0000");
  AppendString(block, "JOB_ID 0000");
  AppendString(block, "OBSERVER Observer");
  AppendString(block, "TRACE_SORT AS_ACQUIRED");
  AppendString(block, b_metres ? "UNITS METERS" : "UNITS FEET");
  // NOTE has to be the last string appended, since AppendNoteText extends whatever string ends the
  // block.
  std::size_t last = AppendString(
      block, Format("NOTE \n %s %.2f \n %s %.2f \n %s %.2f \n %s %d \n %s %d %d \n", "BASE_INTERVAL",
                    double(f_base_interval), "SHOT_INCREMENT", double(f_shot_increment), "PHONE_INCREMENT",
                    double(f_phone_increment), "AGC_WINDOW", i_agc_window, "DISPLAY_FILTERS", 0, 0));
  return AppendNoteText(block, last, SanitisedText(cs_note));
}

// Fills the fixed part and the padded strings and returns the length of the strings alone; the
// pointer block that belongs between them is left to the caller.
int CSeg2File::BuildFileDescriptor(int count, unsigned char fixedPart[32], std::vector<unsigned char>& strings) {
  std::memset(fixedPart, 0, seg2::kFixedPartSize);
  seg2::StoreU16(fixedPart, seg2::kFileBlockId);
  seg2::StoreU16(fixedPart + 2, 1);
  // The size field never goes below one pointer, although the trace count after it can be 0: 24
  // traces store 96 and 24, none store 4 and 0.
  seg2::StoreU16(fixedPart + 4, static_cast<std::uint16_t>(4 * std::clamp(count, 1, seg2::kMaxTraces)));
  seg2::StoreU16(fixedPart + 6, static_cast<std::uint16_t>(std::clamp(count, 0, seg2::kMaxTraces)));
  fixedPart[8] = 1;     // string terminator: one byte,
  fixedPart[9] = 0;     // zero
  fixedPart[11] = 1;    // line terminator: one byte,
  fixedPart[12] = 0x0A; // LF
  strings.clear();
  std::size_t end = AppendFileDescriptorStrings(strings, true);
  // Rounds up to a multiple of 4 with 3 to 6 zero bytes after the end: 10 and 13 both give 16, and
  // 14 gives 20. The trace descriptors that follow therefore start on 4-byte boundaries.
  std::size_t length = RoundedLength(0, end);
  strings.resize(length, 0);
  return static_cast<int>(length);
}

// Gives each channel array one entry per trace, partly constants and partly header values.
// BuildTraceDescriptor indexes these arrays, so this has to run first.
void CSeg2File::SetDefaultChannelDescriptors(int count, const CHeader* headers) {
  cs_line_id = "1";
  i_trace_type_mode = 0;
  // Clearing before the early return leaves no values of an earlier write behind when there are no
  // traces.
  ReleaseChannelArrays();
  if (count <= 0) return;
  pi_channel_number.resize(count);
  pf_descaling_factor.assign(count, 1.0f);
  pi_fixed_gain.resize(count);
  pf_receiver_location.resize(count);
  pf_skew.assign(count, -0.000625836f);
  pf_source_location.resize(count);
  pi_stack.assign(count, std::max(i_stack_count, 1));
  pi_trace_type_flags.assign(count, 1);
  pi_display_scale.assign(count, 1);
  pcs_channel_note.assign(count, std::string());
  for (int i = 0; i < count; ++i) {
    pi_channel_number[i] = i + 1;
    pi_fixed_gain[i] = headers[i].i_gain;
    pf_receiver_location[i] = CmToMetres<double>(headers[i].i_receiver);
    pf_source_location[i] = CmToMetres<double>(headers[i].i_source);
  }
}

// Gives BuildTraceDescriptor two filter strings in keyword order followed by a sentinel. A filter
// that is out still gets a string, with zero frequencies.
void CSeg2File::BuildFilterStrings(std::string& text1, std::string& text2, std::vector<std::string>& list) {
  text1 = filter1.GetText();
  text2 = filter2.GetText();
  const bool out1 = filter1.i_type == CFilt::kOut, out2 = filter2.i_type == CFilt::kOut;
  if (out1 && out2) {
    text1 = "LOW_CUT_FILTER 0 0";
    text2 = "NOTCH_FREQUENCY 0";
  } else if (out1) {
    // The placeholder must not repeat the keyword of the filter in use: beside a LOW_CUT_FILTER it
    // becomes NOTCH_FREQUENCY 0, and beside anything else LOW_CUT_FILTER 0 0.
    text1 = text2.compare(0, 5, "LOW_C") != 0 ? "LOW_CUT_FILTER 0 0" : "NOTCH_FREQUENCY 0";
  } else if (out2) {
    text2 = text1.compare(0, 5, "LOW_C") != 0 ? "LOW_CUT_FILTER 0 0" : "NOTCH_FREQUENCY 0";
  }
  list.clear();
  if (text1.substr(0, 5) < text2.substr(0, 5)) {
    list.push_back(text1);
    list.push_back(text2);
  } else {
    list.push_back(text2);
    list.push_back(text1);
  }
  list.push_back("zzzzz");
}

// Extends the block's last string with text and returns the new end of the block. Callers must not
// append anything between making that string and calling this, as its terminator is taken to be
// the block's final byte.
std::size_t CSeg2File::AppendNoteText(std::vector<unsigned char>& block, std::size_t lastString,
                                      const std::string& text) {
  // The last string runs from lastString to its terminator at the end of the block.
  std::size_t textStart = lastString + 2;
  std::size_t terminator = block.size() - 1;
  if (block.size() >= textStart + 4 && std::memcmp(block.data() + textStart, "NOTE", 4) == 0) {
    // The old terminator becomes a line feed, so the added text continues the same string on a new
    // line.
    block[terminator] = '\n';
  } else {
    block.resize(textStart);
    const char* head = "NOTE \n";
    block.insert(block.end(), head, head + std::strlen(head));
  }
  // Room is what the string's present text leaves of kMaxStringText. The comparison comes first
  // because the unsigned subtraction would wrap; text that does not fit is cut.
  std::size_t room = seg2::kMaxStringText > block.size() - textStart ? seg2::kMaxStringText - (block.size() - textStart) : 0;
  std::size_t n = std::min(text.size(), room);
  block.insert(block.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n));
  std::size_t textLength = block.size() - textStart;
  block.push_back(0);
  block.push_back(0);
  // Counts the length word, the text and both zeros, one more than AppendString does: 20
  // characters of text store 24.
  seg2::StoreU16(block.data() + lastString, static_cast<std::uint16_t>(textLength + 4));
  return block.size();
}

// Builds one trace's complete descriptor block, padding included, and returns its length, or 0
// with an empty block when the channel has no values. The samples are not part of it; only their
// size and count are recorded.
int CSeg2File::BuildTraceDescriptor(int channel, std::uint32_t dataBytes, std::uint32_t samples,
                                    std::vector<unsigned char>& descriptor, const std::string& rawRecord,
                                    const std::vector<std::string>& filterList, int shotSequence,
                                    std::int64_t intervalNs, double delayUs, int component, int recordedChannel,
                                    float latitude, float longitude, int formatCode, bool robust) {
  const int c = channel;
  if (c < 0 || c >= static_cast<int>(pi_channel_number.size()) || c >= static_cast<int>(pcs_channel_note.size())) {
    descriptor.clear();  // no channel values for this channel
    return 0;
  }
  // The keys up to TRACE_TYPE are in alphabetical order, which the merge with the filter strings
  // below depends on; a new key has to go in at its sorted place.
  std::vector<std::string> keys;
  keys.reserve(24);
  keys.push_back(Format("ALIAS_FILTER %.2f %d", double(AliasFilterFrequency(intervalNs)), 0));
  keys.push_back("AMPLITUDE_RECOVERY NONE");
  keys.push_back(Format("CHANNEL_NUMBER %d", pi_channel_number[c]));
  keys.push_back("DELAY " + FormatDelay(delayUs));
  float descaling = pf_descaling_factor[c];
  // Ten significant digits are enough for a reader to recover the exact float, so integer samples
  // are scaled back with the same factor they were written for.
  keys.push_back(descaling == 1.0f ? Format("DESCALING_FACTOR %E", double(descaling))
                                   : Format("DESCALING_FACTOR %.9E", double(descaling)));
  keys.push_back("DIGITAL_HIGH_CUT_FILTER 0 0");
  keys.push_back("DIGITAL_LOW_CUT_FILTER 0 0");
  keys.push_back(Format("FIXED_GAIN %2d DB", pi_fixed_gain[c]));
  keys.push_back("LINE_ID " + SanitisedText(cs_line_id));
  keys.push_back("RAW_RECORD " + SanitisedText(rawRecord));
  keys.push_back(Format("RECEIVER_LOCATION %.2f", pf_receiver_location[c]));
  keys.push_back("SAMPLE_INTERVAL " + FormatSampleInterval(intervalNs));
  keys.push_back(Format("SHOT_SEQUENCE_NUMBER %d", shotSequence));
  keys.push_back("SKEW " + FormatSampleInterval(static_cast<std::int64_t>(pf_skew[c])));
  keys.push_back(Format("SOURCE_LOCATION %.2f", pf_source_location[c]));
  keys.push_back(Format("STACK %d", pi_stack[c]));
  const bool testData = (pi_trace_type_flags[c] & 4) != 0;
  // Mode 2 writes the type as a word. Otherwise the component number is written, or no TRACE_TYPE
  // at all when robust is set.
  if (i_trace_type_mode == 2)
    keys.push_back(testData ? "TRACE_TYPE TEST_DATA" : "TRACE_TYPE SEISMIC_DATA");
  else if (!robust)
    keys.push_back(Format("TRACE_TYPE %d", component));
  if (!robust) {
    keys.push_back(Format("MANUAL_CHANNEL_NUMBER %d", recordedChannel));
    // The position is written as a pair or not at all: either value at -1000 or below, or NaN,
    // drops both lines.
    if (latitude > -1000.0f && longitude > -1000.0f) {
      keys.push_back(Format("LATITUDE %f", double(latitude)));
      keys.push_back(Format("LONGITUDE %f", double(longitude)));
    }
  }
  std::string noteHead = "NOTE \n";
  if (!cs_trace_note_tag.empty()) noteHead += " " + cs_trace_note_tag + " \n";
  if (i_trace_type_mode == 2 && testData)
    noteHead += Format(" %s %d \n AUTO CORRELATED PILOT\n", "DISPLAY_SCALE", pi_display_scale[c]);
  else
    noteHead += Format(" %s %d  \n", "DISPLAY_SCALE", pi_display_scale[c]);

  // Reserves the fixed part as zeros; its fields are filled in at the end, once the length is
  // known.
  descriptor.assign(seg2::kFixedPartSize, 0);
  // Keyword strings and filter strings merged by their first five characters.
  std::size_t k = 0, f = 0;
  const std::size_t filters = filterList.size() > 0 ? filterList.size() - 1 : 0;  // the sentinel is not written
  while (k < keys.size() || f < filters) {
    // On equal prefixes the filter string goes first. With both placeholders in the list the order
    // comes out as LINE_ID, LOW_CUT_FILTER, NOTCH_FREQUENCY, RAW_RECORD.
    if (k < keys.size() && (f >= filters || keys[k].compare(0, 5, filterList[f], 0, 5) < 0))
      AppendString(descriptor, keys[k++]);
    else
      AppendString(descriptor, filterList[f++]);
  }
  std::size_t last = AppendString(descriptor, noteHead);
  // The channel note may not make the block larger than its 16-bit size field.
  std::string channelNote = SanitisedText(pcs_channel_note[c]);
  // The 8 bytes held back cover the padding: a note cut to fit ends the block at limit - 1, and
  // RoundedLength adds at most 6 to that.
  std::size_t limit = seg2::kMaxDescriptorSize - 8;
  if (descriptor.size() + 1 + channelNote.size() + 2 > limit)
    channelNote.resize(limit > descriptor.size() + 3 ? limit - descriptor.size() - 3 : 0);
  std::size_t end = AppendNoteText(descriptor, last, channelNote);
  std::size_t length = RoundedLength(0, end);
  descriptor.resize(length, 0);

  seg2::StoreU16(descriptor.data(), seg2::kTraceBlockId);
  // The length includes the fixed part, so the samples begin this many bytes after the trace's
  // pointer.
  seg2::StoreU16(descriptor.data() + 2, static_cast<std::uint16_t>(length));
  seg2::StoreU32(descriptor.data() + 4, dataBytes);
  seg2::StoreU32(descriptor.data() + 8, samples);
  descriptor[12] = static_cast<unsigned char>(formatCode);
  return static_cast<int>(length);
}

// Looks the interval up by exact match: 250000 ns gives 1666.66, while an interval not in the
// table, such as 100000, gives 0.
float CSeg2File::AliasFilterFrequency(std::int64_t intervalNs) {
  static const struct {
    std::int64_t ns;
    float hz;
  } table[] = {{20833, 20000.0f},   {31250, 13333.33f},  {62500, 6666.66f},   {125000, 3333.33f},
               {250000, 1666.66f},  {500000, 833.33f},   {1000000, 416.66f},  {2000000, 208.33f},
               {4000000, 104.16f},  {8000000, 52.08f},   {16000000, 26.04f}};
  for (const auto& e : table)
    if (e.ns == intervalNs) return e.hz;
  return 0.0f;
}

// Turns nanoseconds into seconds as text without trailing zeros, keeping at least one decimal.
std::string CSeg2File::FormatSampleInterval(std::int64_t intervalNs) {
  const bool negative = intervalNs < 0;
  // Magnitude, kept away from the one value whose negation overflows.
  std::uint64_t a = negative ? std::uint64_t(-(intervalNs + 1)) + 1 : std::uint64_t(intervalNs);
  std::string s;
  // Up to 312500 ns the full nanoseconds are kept, so 31250 gives "0.00003125". Longer intervals
  // are rounded to microseconds: 500000 gives "0.0005".
  if (a <= 312500) {
    s = Format("0.%09llu", static_cast<unsigned long long>(a));
  } else {
    std::uint64_t us = (a + 500) / 1000;
    s = Format("%llu.%06llu", static_cast<unsigned long long>(us / 1000000), static_cast<unsigned long long>(us % 1000000));
  }
  while (s.back() == '0') s.pop_back();
  // Trimming a whole number of seconds leaves a bare point: "1.000000" becomes "1." and then
  // "1.0".
  if (s.back() == '.') s.push_back('0');
  return negative ? "-" + s : s;
}
