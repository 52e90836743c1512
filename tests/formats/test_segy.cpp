// SEG-Y and SU reading: every format and byte order of the files that an
// independent implementation (segyio) wrote must read as it reads them;
// damaged files are refused with memory unchanged; capacity, first index,
// sample clamp, gather files, offsets beyond 4 GB and the SU command.
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <sstream>

#include "formats/segy/segy_layout.h"
#include "formats/seg2/seg2_input.h"
#include "formats/segy/su_dialogs.h"
#include "formats/recorders/recorder_command_ids.h"
#include "support/store_state.h"
#include "support/user_report.h"
#include "filelist/group/file_list.h"
#include "formats/common/view_exchange_commands.h"
#include "core/dialogs/generic_dialogs.h"
#include "platform/files/file.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "test_eight_header_env.h"
#include "test_segy_support.h"

using namespace exchtest;
using namespace segytest;
using platform::IDCANCEL;
using platform::IDNO;
using platform::IDOK;
using platform::IDYES;

namespace {

// The path is built from __FILE__, two folders up from this source, so the source tree has to be
// present where the tests run. Everything under the folder is input to be read; tests that open a
// fixture for reading by name go through FixtureCopy instead.
std::string FixtureFolder() {
  return (std::filesystem::path(__FILE__).parent_path().parent_path() / "fixtures" / "segy").string();
}

// A fixture copied to `to` (the test's own folder), where the reader's logs
// go when it is opened, never into the source tree.
std::string FixtureCopy(const std::string& name, const std::string& to) {
  // overwrite_existing lets a test copy the same fixture twice to one name; without it copy_file
  // throws when the target exists.
  std::filesystem::copy_file(FixtureFolder() + "/" + name, to, std::filesystem::copy_options::overwrite_existing);
  return to;
}

// One file of expected.txt: what segyio read from it.
struct Expected {
  // The header field is 1 when the file starts with a file header, which an SU file may or may not
  // have, so the tests choose the way to open it from kind and header together.
  std::string name, kind, endian;
  int header = 1, format = 0, ensemble = 0, samples = 0, interval = 0;
  // sx, gx and values run in parallel, one entry per trace in file order; LoadExpected appends to
  // all three at once.
  std::vector<int> sx, gx;
  std::vector<std::vector<float>> values;
};

// Parses lines of two sorts: "file" starts a new entry with key and value pairs in any order, and
// each "trace" line after it belongs to the latest entry. Lines with another first word are
// skipped, and so are trace lines before the first file. A missing expected.txt gives an empty
// list, which Find then reports by throwing.
std::vector<Expected> LoadExpected() {
  std::ifstream in(FixtureFolder() + "/expected.txt");
  std::vector<Expected> all;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream s(line);
    std::string word;
    s >> word;
    if (word == "file") {
      Expected e;
      std::string key;
      // Read so that its value is taken off the line, but not kept: the number of values rows is
      // what CheckAgainst compares with.
      int traces = 0;
      s >> e.name;
      while (s >> key) {
        if (key == "kind") s >> e.kind;
        else if (key == "endian") s >> e.endian;
        else if (key == "header") s >> e.header;
        else if (key == "format") s >> e.format;
        else if (key == "ensemble") s >> e.ensemble;
        else if (key == "samples") s >> e.samples;
        else if (key == "interval") s >> e.interval;
        else if (key == "traces") s >> traces;
      }
      all.push_back(e);
    } else if (word == "trace" && !all.empty()) {
      // The index and the two label words are read to get past them. A trace's number is its place
      // among the trace lines, so these must stand in file order.
      int index = 0, sx = 0, gx = 0;
      std::string k1, k2;
      s >> index >> k1 >> sx >> k2 >> gx;
      all.back().sx.push_back(sx);
      all.back().gx.push_back(gx);
      std::vector<float> v;
      // Values are parsed as double and then narrowed to float, the type of the stored samples,
      // because the tests compare them for exact equality.
      double x;
      while (s >> x) v.push_back(static_cast<float>(x));
      all.back().values.push_back(v);
    }
  }
  return all;
}

// The list is parsed on the first call and kept until the program ends, so the references that
// Find hands out stay valid for the whole test.
const std::vector<Expected>& AllExpected() {
  static const std::vector<Expected> all = LoadExpected();
  return all;
}

}  // namespace

// ---- Cross-check against the files segyio wrote ----

class SegyFixtures : public StoreTest, public ::testing::WithParamInterface<std::string> {
 protected:
  // An unknown name throws instead of returning an empty entry, so a fixture without expected
  // values fails its test rather than passing with nothing compared.
  const Expected& Find() const {
    for (const Expected& e : AllExpected())
      if (e.name == GetParam()) return e;
    throw std::runtime_error("no expected values for " + GetParam());
  }
  // The count is asserted first because the loop indexes headers, data and e.values by it.
  // Positions are expected at 100 per trace (100 units are one metre), numbered by place in memory
  // and not taken from the trace headers: trace 3 is at 300 on channel 4. The next test covers the
  // positions that the trace headers hold.
  void CheckAgainst(const Expected& e, int count) {
    ASSERT_EQ(count, static_cast<int>(e.values.size())) << e.name;
    for (int i = 0; i < count; ++i) {
      EXPECT_EQ(headers[i].i_samples, e.samples);
      EXPECT_EQ(headers[i].f_sampling, static_cast<float>(e.interval));
      EXPECT_EQ(headers[i].i_receiver, 100 * i);
      EXPECT_EQ(headers[i].i_channel, i + 1);
      for (int k = 0; k < e.samples; ++k) ASSERT_EQ(data[i][k], e.values[i][k]) << e.name << " trace " << i << " " << k;
    }
  }
};

// Each fixture is opened by the route that suits it: the SEG-Y open, the SU open with a file
// header, or the SU open without one. All three must give the same result, so one check serves
// them.
TEST_P(SegyFixtures, ReadsWhatSegyioReads) {
  const Expected& e = Find();
  const std::string path = FixtureCopy(e.name, File(e.name));
  CSeg2File reader;
  int count = 0;
  if (e.kind == "segy") {
    count = reader.OpenSegyFile(path, rows.data(), headers.data(), 0, 0, 0, UserReport());
  } else if (e.header == 1) {
    // IEEE floats as they are; the counts; no gather files.
    for (int a : {IDNO, IDOK, IDOK, IDNO}) ui().QueueAnswer(a);
    count = reader.OpenSuFile(path, rows.data(), headers.data(), 0, 0, 0, 0, 0.0f, UserReport());
  } else {
    // A standard SU file: the entered counts are wrong on purpose, the
    // trace headers describe the file.
    for (int a : {IDNO, IDOK, IDOK, IDNO}) ui().QueueAnswer(a);
    count = reader.OpenSuFile(path, rows.data(), headers.data(), 0, 0, 24, 1024, 1.0f, UserReport());
  }
  CheckAgainst(e, count);
}

// Reads the second gather directly with ReadSegyShot, below the open calls. At this level source
// and receiver come from the trace headers, whereas the open calls number the receivers evenly.
TEST_P(SegyFixtures, GatherHeadersCarryTheTraceHeaderPositions) {
  const Expected& e = Find();
  platform::CFile file;
  ASSERT_TRUE(file.Open(FixtureFolder() + "/" + e.name, platform::CFile::modeRead));
  CSeg2FileInput input(file);
  CSeg2File::CSegyLayout layout;
  std::string reason;
  if (e.header == 1) {
    ASSERT_TRUE(segy::LayoutFromFileHeader(input, layout, reason)) << reason;
    EXPECT_EQ(layout.i_format_code, e.format);
    EXPECT_EQ(layout.b_little_endian, e.endian == "little" ? 1 : 0);
    EXPECT_EQ(layout.i_traces_per_gather, e.ensemble);
  } else {
    // An SU file without a file header has its layout worked out from the trace header at offset
    // 0. Nothing there gives the gather size, so the test sets it from the expected values before
    // it reads a shot.
    ASSERT_TRUE(segy::LayoutFromTraceHeader(input, 0, true, layout));
    EXPECT_EQ(layout.b_little_endian, e.endian == "little" ? 1 : 0);
    layout.i_traces_per_gather = e.ensemble;
  }
  std::vector<CHeader> gather(3);
  int running = 0;
  CSeg2File reader;
  // Shots count from 0, so with three traces to a gather shot 1 holds file traces 3, 4 and 5. That
  // is why the expected values below are taken at 3 + i, while the samples land in rows 0 to 2.
  ASSERT_EQ(reader.ReadSegyShot(1, gather.data(), rows.data(), 0, running, layout, input, 8, nullptr), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(gather[i].i_source, e.sx[3 + i]);
    EXPECT_EQ(gather[i].i_receiver, e.gx[3 + i]);
    EXPECT_EQ(gather[i].f_sampling, static_cast<float>(e.interval));
    for (int k = 0; k < e.samples; ++k) ASSERT_EQ(data[i][k], e.values[3 + i][k]);
  }
}

INSTANTIATE_TEST_SUITE_P(FormatsAndByteOrders, SegyFixtures,
                         ::testing::Values("segy_ibm_be.sgy", "segy_ibm_le.sgy", "segy_int32_be.sgy",
                                           "segy_int32_le.sgy", "segy_int16_be.sgy", "segy_int16_le.sgy",
                                           "segy_ieee_be.sgy", "segy_ieee_le.sgy", "segy_ieee_be_ext2.sgy",
                                           "segy_ibm_le_ext1.sgy", "segy_int32_le_ext1.sgy",
                                           "segy_int8_be_ext3.sgy", "su_native_le.su", "su_be.su",
                                           "su_with_header.su"),
                         [](const auto& info) {
                           // GoogleTest accepts only letters, digits and underscores in a
                           // parameter's name, so "su_be.su" becomes "su_be_su". Two fixtures
                           // whose names differ only in punctuation would collide.
                           std::string n = info.param;
                           // The cast to unsigned char in the test below is needed because isalnum
                           // has undefined behaviour for negative char values.
                           for (char& c : n)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

// The words can be worked out by hand. IBM 0x42640000 has exponent 0x42 - 64 = 2 and fraction 0x64
// / 256, so 100 / 256 * 16^2 = 100; 0xC2 is the same with the sign bit set. IEEE 0x42C80000 has
// exponent 133 - 127 = 6 and mantissa 1.5625, so 1.5625 * 64 = 100.
TEST(SegyDecode, IbmAndIeeeWords) {
  const unsigned char words[] = {0x42, 0x64, 0x00, 0x00, 0xC2, 0x64, 0x00, 0x00, 0x42, 0xC8, 0x00, 0x00};
  CSeg2File::CSegyLayout layout;  // big-endian words
  layout.b_little_endian = 0;
  // The output starts at 7, a value none of the decodings gives, so a sample the decoder leaves
  // alone cannot pass for a decoded one.
  float out[3] = {7, 7, 7};
  layout.i_format_code = 1;  // IBM System/360 single precision
  layout.i_decoding = 0;
  CSeg2File::DecodeSegySamples(words, out, 2, layout);
  EXPECT_EQ(out[0], 100.0f);
  EXPECT_EQ(out[1], -100.0f);
  layout.i_format_code = 5;  // IEEE 754 single
  layout.i_decoding = 1;
  // The offset into words is in bytes and the one into out is in samples: byte 8 starts the third
  // word, the IEEE one.
  CSeg2File::DecodeSegySamples(words + 8, out + 2, 1, layout);
  EXPECT_EQ(out[2], 100.0f);
  layout.i_format_code = 99;  // a code no format has gives silence, not the bytes
  CSeg2File::DecodeSegySamples(words, out, 3, layout);
  EXPECT_EQ(out[0], 0.0f);
  EXPECT_EQ(out[2], 0.0f);
}

// ---- Damaged files: refused, memory unchanged ----

struct MalformedCase {
  const char* name;
  // A function instead of the bytes themselves, so that a case's file is built when its test runs
  // and not when the table is set up.
  std::function<std::string()> bytes;
  const char* message = "";  // a part of the reason the refusal gives
};

// Runs one table row per test on the store of StoreTest, whose Untouched tells whether a read
// changed any of it.
class SegyMalformed : public StoreTest, public ::testing::WithParamInterface<MalformedCase> {};

// The reader says why into its report and shows nothing itself.
TEST_P(SegyMalformed, IsRefusedWithMemoryUnchanged) {
  testsupport::WriteFileBytes(File("bad.sgy"), GetParam().bytes());
  CSeg2File reader;
  // The two opens get a report each, so that the loop at the end can prove that both the full read
  // and the header-only read refuse the file and give the same reason.
  CReadReport read, counted;
  EXPECT_EQ(reader.OpenSegyFile(File("bad.sgy"), rows.data(), headers.data(), 0, 0, 0, read), 0);
  EXPECT_EQ(reader.OpenSegyHeaders(File("bad.sgy"), headers.data(), 0, counted), 0);
  EXPECT_TRUE(Untouched());
  // Other tests pass UserReport(), whose texts reach the user interface. Here a CReadReport
  // collects them, so any message shown would come from the reader itself.
  EXPECT_TRUE(ui().messages.empty()) << ui().LastMessage();
  for (const CReadReport* report : {&read, &counted}) {
    EXPECT_TRUE(report->Refused());
    EXPECT_NE(report->Text().find("Cannot read this SEG-Y file"), std::string::npos) << report->Text();
    EXPECT_NE(report->Text().find(GetParam().message), std::string::npos) << report->Text();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SegyMalformed,
    ::testing::Values(
        MalformedCase{"empty", [] { return std::string(); }},
        MalformedCase{"shorter than the file header", [] { return SegyBytes(SegySpec{}).substr(0, 3599); }},
        MalformedCase{"unknown format code",
                      [] {
                        SegySpec s;
                        s.code = 0x7777;
                        return SegyBytes(s);
                      }},
        MalformedCase{"fixed point with gain",
                      [] {
                        SegySpec s;
                        s.code = 4;
                        return SegyBytes(s);
                      }},
        MalformedCase{"no samples anywhere",
                      [] {
                        // Both the sample count and the count in the trace headers are zero, so
                        // nothing in the file gives a trace its length.
                        SegySpec s;
                        s.samples = 0;
                        s.headerSamples = 0;
                        return SegyBytes(s);
                      }},
        MalformedCase{"no complete trace",
                      [] {
                        // The cut leaves one whole 240-byte trace header and 100 bytes of samples,
                        // where 400 samples of four bytes need 1600. The file header itself is
                        // complete and valid.
                        SegySpec s;
                        s.samples = 400;
                        return SegyBytes(s).substr(0, 3600 + 240 + 100);
                      }},
        MalformedCase{"unknown code of a little-endian file",
                      [] {
                        // The message must name 13 in both byte orders. Read in the wrong order
                        // the two-byte code would be 0x0D00, or 3328, so the number shows that the
                        // reader settled the byte order even for a code it refuses.
                        SegySpec s;
                        s.little = true;
                        s.code = 13;
                        return SegyBytes(s);
                      },
                      "format code is not one this program reads: 13"},
        MalformedCase{"unknown code of a big-endian file",
                      [] {
                        SegySpec s;
                        s.code = 13;
                        return SegyBytes(s);
                      },
                      "format code is not one this program reads: 13"},
        MalformedCase{"extended textual records beyond the file",
                      [] {
                        // Forty records of 3200 bytes would put the first trace at 3600 + 128000 =
                        // 131600, but the file is cut to 10000 bytes, room for two records.
                        SegySpec s;
                        s.textRecords = 40;
                        return SegyBytes(s).substr(0, 3600 + 3200 * 2);
                      },
                      "after 40 extended textual header records"},
        MalformedCase{"a negative count of extended textual records",
                      [] {
                        // A count of -1 means that the records run up to an EndText stanza, as in
                        // the next case and in the layout test; other negative counts have no
                        // meaning and are refused.
                        SegySpec s;
                        s.textRecords = -2;
                        return SegyBytes(s);
                      },
                      "gives -2 extended textual header records"},
        MalformedCase{"extended textual records without the EndText stanza",
                      [] {
                        // The count promises a closing stanza and the records are written without
                        // one, so the reader cannot tell where the traces begin and has to refuse
                        // the file.
                        SegySpec s;
                        s.textRecords = -1;
                        s.endTextAfter = 1;
                        s.stanza = false;
                        return SegyBytes(s);
                      },
                      "do not end with an EndText stanza"},
        MalformedCase{"additional trace headers",
                      [] {
                        SegySpec s;
                        s.revision = 2;
                        s.additionalHeaders = 1;
                        return SegyBytes(s);
                      },
                      "carry up to 1 additional trace headers"}),
    [](const auto& info) {
      // The same naming rule as for the fixtures: "no samples anywhere" becomes
      // "no_samples_anywhere".
      std::string n = info.param.name;
      for (char& c : n)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return n;
    });

// ---- Every layout the standard allows ----

// Extended textual headers, revision 2's fields and traces of their own
// lengths, and every sample format, read through the document's open, the
// header-only open of file lists and (with a file header) the SU open: the
// traces as the file holds them.
TEST_F(StoreTest, EveryLayoutTheStandardAllowsReadsAsLaidOut) {
  // A row holds what to write and the interval to expect. The expected samples are not listed,
  // since Stored works them out from the same spec.
  struct Case {
    const char* name;
    SegySpec spec;
    float interval = 1000.0f;  // the traces' interval (us)
  };
  // Applies a change to a default SegySpec, so that each row below states just what sets its file
  // apart from a plain one.
  const auto spec = [](auto&& change) {
    SegySpec s;
    change(s);
    return s;
  };
  const std::vector<Case> cases = {
      {"two extended textual records", spec([](SegySpec& s) { s.textRecords = 2; })},
      {"records up to an ASCII EndText stanza", spec([](SegySpec& s) { s.textRecords = -1, s.endTextAfter = 2; })},
      {"records up to an EBCDIC EndText stanza",
       spec([](SegySpec& s) { s.textRecords = -1, s.ebcdicText = true, s.code = 2, s.little = true; })},
      {"revision 2, little-endian by its constant, uint32",
       spec([](SegySpec& s) { s.revision = 2, s.little = true, s.code = 10; })},
      {"revision 2, extended counts, fractional interval",
       spec([](SegySpec& s) { s.revision = 2, s.extendedCounts = true, s.extendedInterval = 62.5; }), 62.5f},
      {"revision 2, declared traces and a data trailer",
       spec([](SegySpec& s) { s.revision = 2, s.declared = 3, s.trailerRecords = 2; })},
      {"revision 2, the first trace after a gap",
       spec([](SegySpec& s) { s.revision = 2, s.textRecords = 1, s.firstTraceGap = 1000; })},
      {"revision 1, traces of their own lengths",
       spec([](SegySpec& s) { s.revision = 1, s.fixedLength = false, s.ownSamples = {4, 2, 6}; })},
      {"revision 1, not of fixed length but all alike", spec([](SegySpec& s) { s.revision = 1, s.fixedLength = false; })},
      {"doubles", spec([](SegySpec& s) { s.code = 6; })},
      {"int24 little-endian", spec([](SegySpec& s) { s.code = 7, s.little = true; })},
      {"int8 little-endian", spec([](SegySpec& s) { s.code = 8, s.little = true; })},
      {"int64", spec([](SegySpec& s) { s.code = 9; })},
      {"uint16 little-endian", spec([](SegySpec& s) { s.code = 11, s.little = true; })},
      {"uint64", spec([](SegySpec& s) { s.code = 12; })},
      {"uint24", spec([](SegySpec& s) { s.code = 15; })},
      {"uint8 little-endian", spec([](SegySpec& s) { s.code = 16, s.little = true; })},
  };
  for (const Case& c : cases) {
    testsupport::WriteFileBytes(File("layout.sgy"), SegyBytes(c.spec));
    // Messages pile up over the loop, and the SU open further down adds notes, so they are cleared
    // before the check that this SEG-Y open shows none.
    ui().messages.clear();
    CSeg2File reader;
    ASSERT_EQ(reader.OpenSegyFile(File("layout.sgy"), rows.data(), headers.data(), 0, 0, 0, UserReport()), 3)
        << c.name << ": " << ui().LastMessage();
    EXPECT_TRUE(ui().messages.empty()) << c.name << ": " << ui().LastMessage();
    for (int t = 0; t < 3; ++t) {
      // With lengths of 4, 2 and 6 samples the traces are not evenly spaced, so finding the third
      // one depends on the length of the second.
      const int samples = c.spec.ownSamples.empty() ? c.spec.samples : c.spec.ownSamples[t];
      EXPECT_EQ(headers[t].i_samples, samples) << c.name;
      EXPECT_EQ(headers[t].f_sampling, c.interval) << c.name;
      for (int k = 0; k < samples; ++k) ASSERT_EQ(data[t][k], Stored(c.spec, t, k)) << c.name << " " << t << " " << k;
    }
    // The header-only open writes into its own eight headers. It must count the same three traces
    // as the full read, or a file list would disagree with the opened file.
    std::vector<CHeader> counted(8);
    EXPECT_EQ(reader.OpenSegyHeaders(File("layout.sgy"), counted.data(), 0, UserReport()), 3) << c.name;
    // The same file opened as SU with a file header (IEEE floats as they
    // are, two notes, no gather files).
    if (c.spec.code != 5) continue;
    // The SU open asks four questions in this order. The check that no answer is left over proves
    // that it asked all of them.
    for (int a : {IDNO, IDOK, IDOK, IDNO}) ui().QueueAnswer(a);
    EXPECT_EQ(reader.OpenSuFile(File("layout.sgy"), rows.data(), headers.data(), 0, 0, 0, 0, 0.0f, UserReport()), 3)
        << c.name;
    EXPECT_EQ(data[2][3], Stored(c.spec, 2, 3)) << c.name;
    EXPECT_EQ(ui().PendingAnswers(), 0u) << c.name;
  }
}

// A file that declares more traces than it holds says how many it holds,
// with the count it declares (up to the largest one a count holds).
TEST_F(StoreTest, AFileHoldingFewerTracesThanItDeclaresSaysSo) {
  // The largest 64-bit count is in the table because multiplying it by the bytes of a trace
  // overflows. The reader has to arrive at 3 without that, and print the declared number in full.
  for (const auto& [declared, said] : std::vector<std::pair<std::int64_t, std::string>>{
           {5, "it holds 3 complete traces of the 5 it declares"},
           {10, "it holds 3 complete traces of the 10 it declares"},
           {std::numeric_limits<std::int64_t>::max(), "it holds 3 complete traces of the 9223372036854775807 it declares"}}) {
    SegySpec s;
    s.revision = 2;
    s.declared = declared;
    // One extended record moves the first trace from byte 3600 to 6800, so the traces held must be
    // counted from there and not from the end of the fixed header.
    s.textRecords = 1;
    testsupport::WriteFileBytes(File("short.sgy"), SegyBytes(s));
    ui().messages.clear();
    CSeg2File reader;
    ASSERT_EQ(reader.OpenSegyFile(File("short.sgy"), rows.data(), headers.data(), 0, 0, 0, UserReport()), 3) << declared;
    EXPECT_TRUE(MessageShown(said)) << ui().LastMessage();
  }
}

// ---- Counts, capacity, first index ----

TEST_F(StoreTest, AFileCutInsideATraceSaysHowManyTracesWereRead) {
  SegySpec s;
  s.traces = 6;
  const std::string whole = SegyBytes(s);
  // Seven bytes less cut into the samples of the sixth trace. The five before it are whole and are
  // read; the broken one is left out rather than filled up.
  testsupport::WriteFileBytes(File("cut.sgy"), whole.substr(0, whole.size() - 7));
  CSeg2File reader;
  ASSERT_EQ(reader.OpenSegyFile(File("cut.sgy"), rows.data(), headers.data(), 0, 0, 0, UserReport()), 5);
  EXPECT_TRUE(MessageShown("5 complete traces of the 6")) << ui().LastMessage();
  // A whole file says nothing of the kind.
  ui().messages.clear();
  testsupport::WriteFileBytes(File("whole.sgy"), whole);
  ASSERT_EQ(reader.OpenSegyFile(File("whole.sgy"), rows.data(), headers.data(), 0, 0, 0, UserReport()), 6);
  EXPECT_FALSE(MessageShown("complete traces of the"));
}

// The limit of 100 traces falls inside the third gather of 48, after 96 + 4, so a gather can be
// taken in part. The last trace kept has index 99 and receiver 99 * 100 = 9900.
TEST_F(StoreTest, CapacityKeepsTheFirstTracesOneMetreApartAndSaysSo) {
  Capacity(100, 16);
  SegySpec s;
  s.perGather = 48;
  s.traces = 144;
  testsupport::WriteFileBytes(File("big.sgy"), SegyBytes(s));
  CSeg2File reader;
  ASSERT_EQ(reader.OpenSegyFile(File("big.sgy"), rows.data(), headers.data(), 0, 0, 0, UserReport()), 100);
  EXPECT_TRUE(MessageShown("Caution : Could not read all traces into Marlock."));
  EXPECT_EQ(headers[99].i_receiver, 9900);
  EXPECT_EQ(headers[99].i_source, 0);
  EXPECT_EQ(headers[99].i_gain, 10);
  EXPECT_EQ(data[99][3], Stored(s, 99, 3));
}

// The store holds eight traces, so from index 5 there is room for three of the file's five.
// Channel and position follow the place in memory (index 5 gives channel 6 and 500), while the
// samples follow the file: row 7 holds file trace 2. Rows 0 to 4 must keep the fill value kMark.
TEST_F(StoreTest, AppendFillsFromTheFirstIndexAndLeavesTheTracesBefore) {
  SegySpec s;
  s.traces = 5;
  s.code = 2;
  s.little = true;
  testsupport::WriteFileBytes(File("a.sgy"), SegyBytes(s));
  CSeg2File reader;
  ASSERT_EQ(reader.OpenSegyFile(File("a.sgy"), rows.data(), headers.data(), 0, 5, 0, UserReport()), 3);
  for (int t = 0; t < 5; ++t) EXPECT_EQ(data[t][0], kMark) << t;
  EXPECT_EQ(headers[5].i_channel, 6);
  EXPECT_EQ(headers[5].i_receiver, 500);
  EXPECT_EQ(data[7][2], Stored(s, 2, 2));
  EXPECT_TRUE(MessageShown("Caution"));
}

// Cutting the samples must not change the step from trace to trace. Fifty two-byte samples make a
// trace of 240 + 100 = 340 bytes; stepping by the 16 samples kept would give 272 and land inside
// the wrong trace, which the check on trace 2 would show.
TEST_F(StoreTest, SamplesBeyondTheRowsAreCutAndZeroTracesPerGatherMeansOne) {
  Capacity(8, 16);
  SegySpec s;
  s.samples = 50;
  s.perGather = 0;
  s.code = 3;
  testsupport::WriteFileBytes(File("long.sgy"), SegyBytes(s));
  CSeg2File reader;
  ASSERT_EQ(reader.OpenSegyFile(File("long.sgy"), rows.data(), headers.data(), 0, 0, 0, UserReport()), 3);
  EXPECT_EQ(headers[2].i_samples, 16);
  EXPECT_EQ(data[2][15], Stored(s, 2, 15));
  EXPECT_TRUE(MessageShown("Maximum sample number is 16"));
}

// Five traces in gathers of two make files 0, 1 and 2, the last with a single trace. Reading that
// one back shows that an incomplete gather is saved as well.
TEST_F(StoreTest, SavedGathersAreSeg2FilesWithTheTraceHeaderPositions) {
  SegySpec s;
  s.perGather = 2;
  s.traces = 5;
  testsupport::WriteFileBytes(File("g.sgy"), SegyBytes(s));
  CSeg2File reader;
  // IEEE, three notes, save gathers, new list.
  for (int a : {IDYES, IDOK, IDOK, IDOK, IDYES, IDYES}) ui().QueueAnswer(a);
  // Mind the first answer: in the SEG-Y open Yes means that the samples are IEEE, while in the SU
  // open No keeps the IEEE floats as they are.
  ASSERT_EQ(reader.OpenSegyFile(File("g.sgy"), rows.data(), headers.data(), 0, 0, 1, UserReport()), 5);
  for (int g = 0; g < 3; ++g) EXPECT_TRUE(platform::FileExists(File(platform::Format("WaveformData_Shot_%d.sg2", g))));
  EXPECT_TRUE(MessageShown("No file list was made"));
  // The gather is read back into separate buffers, so its values cannot be left over from the
  // first read. The row pointers in r point into d, which must not be resized while they are in
  // use.
  std::vector<std::vector<float>> d(8, std::vector<float>(4096));
  std::vector<float*> r;
  for (auto& x : d) r.push_back(x.data());
  std::vector<CHeader> h(8);
  CSeg2File seg2;
  ASSERT_EQ(seg2.ReadSeg2(File("WaveformData_Shot_2.sg2"), r.data(), h.data(), {}, UserReport()), 1);
  // These are the positions in the header of file trace 4. Its receiver is 407, while the open
  // call would place the trace at 400, so the difference of 7 tells the two sources apart.
  EXPECT_EQ(h[0].i_source, 4000);
  EXPECT_EQ(h[0].i_receiver, 407);
  EXPECT_EQ(d[0][3], Stored(s, 4, 3));
}

// Writes a file of over 4 GB that takes little disk space where the file system supports holes:
// the header, a gap, and one real trace at the end. An offset kept in 32 bits would miss that
// trace.
TEST_F(StoreTest, TracesBeyondFourGigabytesAreFoundByTheirOffset) {
  SegySpec s;
  s.samples = 1000;
  // With no traces SegyBytes gives just the 3600 bytes of the file header.
  s.traces = 0;
  const std::string header = SegyBytes(s);
  const std::uint64_t traceBytes = 240 + 4 * 1000;
  // Rounds down to a whole trace: 4294971392 / 4240 gives 1012964. That trace starts at 3600 +
  // 1012964 * 4240 = 4294970960, which is 3664 past 4 GB; cut to 32 bits the offset would be 3664,
  // close to the start of the file.
  const std::int64_t t = ((std::uint64_t(1) << 32) + 4096) / traceBytes;
  const std::string path = File("huge.sgy");
  {
    int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, header.data(), header.size(), 0), static_cast<ssize_t>(header.size()));
    // The record carries the contents of trace 3 although it stands at index t. The gap before it
    // reads as zeros, so receiver 307 and the samples of trace 3 prove that the right place was
    // read.
    const std::string record = TraceRecord(s, 3, s.samples);
    ASSERT_EQ(::pwrite(fd, record.data(), record.size(), static_cast<off_t>(3600 + t * traceBytes)),
              static_cast<ssize_t>(record.size()));
    ::close(fd);
  }
  platform::CFile file;
  ASSERT_TRUE(file.Open(path, platform::CFile::modeRead));
  CSeg2FileInput input(file);
  CSeg2File::CSegyLayout layout;
  std::string reason;
  ASSERT_TRUE(segy::LayoutFromFileHeader(input, layout, reason)) << reason;
  // The count comes from the file's size, so it includes the traces that lie in the gap.
  EXPECT_EQ(layout.i_trace_count, t + 1);
  CHeader gather;
  int running = 0;
  CSeg2File reader;
  // With one trace to a gather the shot number equals the trace number, so shot t is the record
  // just written.
  ASSERT_EQ(reader.ReadSegyShot(static_cast<int>(t), &gather, rows.data(), 0, running, layout, input, 8, nullptr), 1);
  EXPECT_EQ(gather.i_receiver, 307);
  EXPECT_EQ(data[0][999], SampleValue(3, 999));
  file.Close();
  std::filesystem::remove(path);
}

// ---- SU ----

TEST_F(StoreTest, SuSplitByTraceCountWritesShotFiles) {
  const std::string path = FixtureCopy("su_native_le.su", File("su_native_le.su"));
  CSeg2File reader;
  // IEEE, two notes, many shots, save them, then the prompt with 4 traces.
  for (int a : {IDNO, IDOK, IDOK, IDYES, IDYES}) ui().QueueAnswer(a);
  // Four traces to a shot divide the six of the file into shots of four and two, hence files 0 and
  // 1 and no file 2.
  ui().QueueDialog({CDlgIntegerInput::IDD, {{CDlgIntegerInput::IDC_VALUE, "4"}}, {}, nullptr, IDOK});
  ASSERT_EQ(reader.OpenSuFile(path, rows.data(), headers.data(), 0, 0, 6, 40, 0.25f, UserReport()), 6);
  EXPECT_TRUE(platform::FileExists(File("SU_WaveformData_Shot_0.sg2")));
  EXPECT_TRUE(platform::FileExists(File("SU_WaveformData_Shot_1.sg2")));
  EXPECT_FALSE(platform::FileExists(File("SU_WaveformData_Shot_2.sg2")));
  // The number entered at the prompt is also kept in the settings.
  int stored = 0;
  CSettingsSection().GetInt("SU_nTraceInShot", stored);
  EXPECT_EQ(stored, 4);
}

// The prompt for the traces in a shot comes after the questions and before any trace reaches
// memory, so cancelling it returns 0 and leaves the store as it was.
TEST_F(StoreTest, SuPromptCancelReadsNothing) {
  const std::string path = FixtureCopy("su_native_le.su", File("su_native_le.su"));
  CSeg2File reader;
  for (int a : {IDNO, IDOK, IDOK, IDYES, IDYES}) ui().QueueAnswer(a);
  ui().QueueDialog(CDlgIntegerInput::IDD, IDCANCEL);
  EXPECT_EQ(reader.OpenSuFile(path, rows.data(), headers.data(), 0, 0, 6, 40, 0.25f, UserReport()), 0);
  EXPECT_TRUE(Untouched());
}

TEST_F(StoreTest, SuWithoutUsableHeadersTakesTheEnteredCounts) {
  // Trace headers that give no sample count: the entered 4 samples hold.
  SegySpec s;
  s.little = true;
  s.headerSamples = 0;
  s.traces = 3;
  // Dropping the first 3600 bytes takes off the file header, which leaves the bare run of traces
  // that an SU file is.
  testsupport::WriteFileBytes(File("raw.su"), SegyBytes(s).substr(3600));
  CSeg2File reader;
  for (int a : {IDNO, IDOK, IDOK, IDNO}) ui().QueueAnswer(a);
  ASSERT_EQ(reader.OpenSuFile(File("raw.su"), rows.data(), headers.data(), 0, 0, 3, 4, 2.0f, UserReport()), 3);
  // The interval is entered in milliseconds and stored in microseconds: 2.0 becomes 2000.
  EXPECT_EQ(headers[0].f_sampling, 2000.0f);  // the entered interval
  EXPECT_EQ(data[2][3], SampleValue(2, 3));
}

// Runs whole commands through the view and document of ExchangeViewTest, with files, dialogs and
// answers queued beforehand, where the StoreTest cases call the reader directly.
class SuCommandTest : public ExchangeViewTest {};

// The command sets the headers differently from OpenSuFile: each trace gets channel 1 and the
// first receiver stands at 100 instead of 0, so the sixth is at 600, which the parameters hold as
// 6.0 metres. The entered 48 traces are wrong for this file of six, yet 48 is what the settings
// keep.
TEST_F(SuCommandTest, OpenSuGivesHeadersOneMetreApartFromOneMetre) {
  // A read writes nothing beside the file: its log goes among the program's logs.
  const auto names = [] {
    std::set<std::string> in;
    for (const auto& e : std::filesystem::directory_iterator(FixtureFolder())) in.insert(e.path().filename().string());
    return in;
  };
  const std::set<std::string> before = names();
  // The log is deleted first, so that finding it at the end proves this read wrote it.
  std::filesystem::remove(platform::LogPath("segy_su_read.txt"));
  ui().QueueFile(FixtureFolder() + "/su_native_le.su");
  ui().QueueDialog({CDlgIntegerInput2::IDD,
                    {{CDlgIntegerInput2::IDC_VALUE1, "48"}, {CDlgIntegerInput2::IDC_VALUE2, "40"}}, {}, nullptr, IDOK});
  ui().QueueDialog({CDlgFloatInput::IDD, {{CDlgFloatInput::IDC_VALUE, "0.25"}}, {}, nullptr, IDOK});
  for (int a : {IDNO, IDOK, IDOK, IDNO, IDOK}) ui().QueueAnswer(a);
  Run(ID_FILE_OPEN_SU);
  ASSERT_EQ(Count(), 6);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(H(i).i_channel, 1);
    EXPECT_EQ(H(i).i_receiver, 100 * (i + 1));
  }
  EXPECT_FLOAT_EQ(parameter.f_sampling_ms, 0.25f);
  EXPECT_FLOAT_EQ(parameter.f_last_receiver, 6.0f);
  int traces = 0;
  CSettingsSection().GetInt("N_SU_TRACES", traces);
  EXPECT_EQ(traces, 48);
  EXPECT_EQ(names(), before);
  EXPECT_TRUE(platform::FileExists(platform::LogPath("segy_su_read.txt")));
}

// The counts are stored as soon as their dialog is confirmed, before the sampling time is asked
// for. Cancelling the second dialog therefore stops the read but leaves 99 in the settings.
TEST_F(SuCommandTest, CancellingTheSamplingTimeKeepsTheTracesButStoresTheCounts) {
  ui().QueueFile(FixtureCopy("su_native_le.su", File("su_native_le.su")));
  ui().QueueDialog({CDlgIntegerInput2::IDD,
                    {{CDlgIntegerInput2::IDC_VALUE1, "12"}, {CDlgIntegerInput2::IDC_VALUE2, "99"}}, {}, nullptr, IDOK});
  ui().QueueDialog(CDlgFloatInput::IDD, IDCANCEL);
  const Snapshot before = Take();
  Run(ID_FILE_OPEN_SU);
  EXPECT_TRUE(Take() == before);
  int samples = 0;
  CSettingsSection().GetInt("N_SU_SAMPLES", samples);
  EXPECT_EQ(samples, 99);
}

TEST_F(SuCommandTest, ARefusedSegyOpenKeepsTracesBothUndoLevelsAndTheDisplayKind) {
  Load(4, 8, 1000.0f, [](int t, int k) { return static_cast<float>(t * 10 + k); });
  SaveUndoSnapshot();
  // Sample 0 of trace 0 tells the states apart: 0 in the first snapshot, 99 in the second and 77
  // in memory. A refused open that pushed a snapshot or put one back would show up in the
  // comparison.
  g_TraceStore.ppData[0][0] = 99.0f;
  SaveUndoSnapshot();
  g_TraceStore.ppData[0][0] = 77.0f;
  parameter.i_data_kind = kDataSpectrum;
  const testsupport::StoreState before = testsupport::StoreState::Take();
  ASSERT_EQ(before.snapshots, 2);
  SegySpec bad;
  bad.code = 0x7777;
  testsupport::WriteFileBytes(File("bad.sgy"), SegyBytes(bad));
  ui().QueueFile(File("bad.sgy"));
  Run(ID_OPEN_SEGY_FILE);
  EXPECT_TRUE(MessageShown("Cannot read this SEG-Y file"));
  EXPECT_TRUE(testsupport::StoreState::Take() == before);
  EXPECT_EQ(parameter.i_data_kind, kDataSpectrum);
  EXPECT_EQ(g_TraceStore.bRedoAvailable, 0);
  // A file read afterwards makes the traces before it undo level 1.
  ui().QueueFile(File("good.sgy"));
  testsupport::WriteFileBytes(File("good.sgy"), SegyBytes(SegySpec{}));
  Run(ID_OPEN_SEGY_FILE);
  ASSERT_EQ(Count(), 3);
  // The good file has three traces and the earlier state four, so the count alone shows that undo
  // went back; 77 shows that it reached the state just before the read and not an older snapshot.
  view->ReplaceRecordShown([&] { view->OnUndo(); });
  EXPECT_EQ(Count(), 4);
  EXPECT_EQ(S(0, 0), 77.0f);
}

// A file with IBM code 1 brings up a question about converting the header; Yes changes the code to
// 5, and a question about the samples follows. A file that already has code 5 gets just the second
// question.
TEST_F(SuCommandTest, OpeningAnIbmFileAsksAboutTheHeaderAndThenTheSamples) {
  std::filesystem::copy_file(FixtureFolder() + "/segy_ibm_be.sgy", File("ibm.sgy"));
  std::filesystem::copy_file(FixtureFolder() + "/segy_ieee_be.sgy", File("ieee.sgy"));
  struct Case {
    const char* file;
    std::vector<int> answers;  // the questions, three notes, no gather files
    const char* code;
    bool decodedRight;  // the samples read as the file stores them
  };
  // The third case answers wrongly on purpose. The IBM word for 100 is 0x42640000, and read as
  // IEEE it is 1.78125 * 32 = 57, so the sample compared below is no longer 100.
  const Case cases[] = {
      {"ibm.sgy", {IDNO, IDOK, IDOK, IDOK, IDNO}, "code = 1 IEEE = 0", true},            // code kept: IBM
      {"ibm.sgy", {IDYES, IDNO, IDOK, IDOK, IDOK, IDNO}, "code = 5 IEEE = 0", true},     // code 5, IBM samples
      {"ibm.sgy", {IDYES, IDYES, IDOK, IDOK, IDOK, IDNO}, "code = 5 IEEE = 0", false},   // code 5, IEEE samples
      {"ieee.sgy", {IDYES, IDOK, IDOK, IDOK, IDNO}, "code = 5 IEEE = 0", true},          // no header question
  };
  for (const Case& c : cases) {
    ui().messages.clear();
    for (int a : c.answers) ui().QueueAnswer(a);
    ASSERT_TRUE(doc->OnOpenDocument(File(c.file))) << c.file;
    // The cases queue five or six answers. None left over means that the header question was asked
    // exactly where the case expects it.
    EXPECT_EQ(ui().PendingAnswers(), 0u) << c.file;
    EXPECT_EQ(MessageShown("Convert header from IEEE format ?"), std::string(c.file) == "ibm.sgy") << c.file;
    // Adding 7 skips "code = " at the start of the string, so the text looked for is, for example,
    // "Data sample format code = 1 IEEE = 0".
    EXPECT_TRUE(MessageShown(std::string("Data sample format code = ") + (c.code + 7))) << c.file << " " << c.code;
    ASSERT_EQ(Count(), 6);
    EXPECT_EQ(S(0, 1) == 100.0f, c.decodedRight) << c.file << " " << c.code;
  }
}

// Saving the gathers and making a list replaces the plain result of the open: the five traces
// become three gather files, and the command then shows file 0 of the list with its two traces.
TEST_F(SuCommandTest, AFileHeaderWithANewFileListShowsTheListsFirstFile) {
  SegySpec spec;
  spec.perGather = 2;
  spec.traces = 5;
  testsupport::WriteFileBytes(File("line.su"), SegyBytes(spec));
  ui().QueueFile(File("line.su"));
  // The 24 traces and 1024 samples entered do not fit the file; its own file header gives the
  // layout.
  ui().QueueDialog({CDlgIntegerInput2::IDD,
                    {{CDlgIntegerInput2::IDC_VALUE1, "24"}, {CDlgIntegerInput2::IDC_VALUE2, "1024"}}, {}, nullptr, IDOK});
  ui().QueueDialog({CDlgFloatInput::IDD, {{CDlgFloatInput::IDC_VALUE, "1.0"}}, {}, nullptr, IDOK});
  // IEEE as stored, two notes, save the gathers, make a new list.
  for (int a : {IDNO, IDOK, IDOK, IDYES, IDYES}) ui().QueueAnswer(a);
  Run(ID_FILE_OPEN_SU);
  EXPECT_EQ(ui().PendingAnswers(), 0u);
  CFileList& g = g_FileList;
  EXPECT_EQ(g.nFiles, 3);
  EXPECT_EQ(g.bGroupBrowsing, 1);
  EXPECT_EQ(g.iCurrentFile, 0);
  // File 0 of the list (the first gather) is in memory, not the whole file.
  ASSERT_EQ(Count(), 2);
  EXPECT_EQ(H(1).i_receiver, 100);
  EXPECT_EQ(S(1, 3), SampleValue(1, 3));
  EXPECT_EQ(parameter.i_traces_shown, 2);
  // The file list is a global that outlives the test, so it is emptied and group browsing switched
  // off, or later tests would start with a list of these files.
  g.nFiles = 0;
  g.bGroupBrowsing = 0;
}
