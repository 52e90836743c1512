// Readers of damaged or cut-short files, run with no user interface: each
// refuses, its report holds the reason (the value or the file), no message
// box is shown while it reads, and the traces in memory are as they were.
// The command that ran the reader shows the report.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/header.h"
#include "core/read_report.h"
#include "core/store/trace_store.h"
#include "filelist/group/file_type_table.h"
#include "formats/format_fixtures.h"
#include "formats/radar/gpr_radar_read.h"
#include "formats/recorders/hioki/hioki_file.h"
#include "formats/recorders/instruments/pemry_file.h"
#include "formats/recorders/instruments/seismometer_file.h"
#include "formats/recorders/tarvex/org_tarvex_read.h"
#include "formats/recorders/tarvex/tarvex3_file.h"
#include "formats/test_recorder_support.h"
#include "formats/test_win_support.h"
#include "formats/text/import_export_reads.h"
#include "formats/text/text_imports.h"
#include "platform/files/file.h"
#include "platform/files/stdio_file.h"
#include "support/scripted_ui.h"
#include "support/temp_home.h"

namespace {

// A reader as its callers run it, on the file at path into rows 0 ...
using Reader = std::function<int(const std::string& path, float** rows, CHeader* headers, CReadReport& report)>;

struct Refusal {
  const char* name;   // the file's name
  std::string bytes;  // its contents
  Reader read;
  const char* reason;  // a part of the report's text: the value refused, or the file
};

// The document's open of a type through its row of the file-type table.
Reader DocumentOpen(int type) {
  return [type](const std::string& path, float** rows, CHeader* headers, CReadReport& report) {
    platform::CFile file;
    if (!file.Open(path, platform::CFile::modeRead)) return -1;
    CFileTypeRead read;
    read.path = path;
    read.file = &file;
    read.rows = rows;
    read.headers = headers;
    const int n = FileTypeRowOf(type)->open(read);
    report = std::move(read.report);
    return n;
  };
}

// A file list's read of a type by path.
Reader ListRead(int type) {
  return [type](const std::string& path, float** rows, CHeader* headers, CReadReport& report) {
    CFileTypeRead read;
    read.path = path;
    read.rows = rows;
    read.headers = headers;
    const int n = FileTypeReaderFor(type, kReadByList)(read);
    report = std::move(read.report);
    return n;
  };
}

class ReaderReportTest : public ::testing::Test {
 protected:
  static constexpr int kTraces = 8, kSamples = 4000;
  void SetUp() override { ASSERT_TRUE(AllocateTraceStore(kTraces, kSamples)); }
  void TearDown() override { FreeTraceStore(); }

  void ExpectRefusals(const std::vector<Refusal>& cases) {
    for (const Refusal& c : cases) {
      SCOPED_TRACE(c.name);
      for (int t = 0; t < kTraces; ++t)
        for (int j = 0; j < kSamples; ++j) g_TraceStore.ppData[t][j] = 0.5f;
      std::vector<CHeader> headers(kTraces);
      const std::string path = home.Path(c.name);
      testsupport::WriteFileBytes(path, c.bytes);
      scripted.ui.messages.clear();
      CReadReport report;
      EXPECT_LT(c.read(path, g_TraceStore.ppData, headers.data(), report), 1);
      EXPECT_TRUE(scripted.ui.messages.empty()) << scripted.ui.messages.front().text;
      EXPECT_TRUE(report.Refused());
      EXPECT_NE(report.Text().find(c.reason), std::string::npos) << report.Text();
      bool untouched = true;
      for (int t = 0; t < kTraces; ++t) {
        untouched = untouched && headers[t].i_samples == 0;
        for (int j = 0; j < kSamples; ++j) untouched = untouched && g_TraceStore.ppData[t][j] == 0.5f;
      }
      EXPECT_TRUE(untouched);
      report.Show();
      ASSERT_FALSE(scripted.ui.messages.empty());
      EXPECT_NE(scripted.ui.messages.back().text.find(c.reason), std::string::npos);
    }
  }

  testsupport::TempHome home;
  platform::ScopedScriptedUi scripted;
};

}  // namespace

TEST_F(ReaderReportTest, WinReadersSayWhatTheyRefused) {
  std::string badCode = wintest::File(1, 3, 100, 1);
  badCode[10 + 2] = static_cast<char>((badCode[10 + 2] & 0x0F) | 0x70);  // the first block's size code: 7
  ExpectRefusals({
      {"rate.win", wintest::File(2, 3, 500, 1), DocumentOpen(kFileWin), "Sampling rate = 500 Hz."},
      {"code.win", badCode, ListRead(kFileWin), "sample size code 7"},
      {"short.win", wintest::File(2, 3, 100, 1).substr(0, 8), DocumentOpen(kFileWin), "cannot be read"},
  });
}

TEST_F(ReaderReportTest, RadarTextReaderSaysWhatItRefused) {
  const Reader gpr = [](const std::string& path, float** rows, CHeader*, CReadReport& report) {
    int samples = 0, scans = 0;
    float interval = 0.0f;
    return CRadarRead().ReadRadarTextPath(path, samples, interval, scans, rows, report);
  };
  const std::string good = fixtures::GprScan(10, 0.001, {0.0, 6.0}, 1);
  std::string interval = good;
  interval.replace(interval.find("0.001000"), 8, "1e300");
  ExpectRefusals({
      {"interval.txt", interval, gpr, "1e300"},
      {"gains.txt", fixtures::GprScan(10, 0.001, std::vector<double>(11, 0.0), 1), gpr, "11 gain points"},
      {"cut.txt", good.substr(0, good.size() - 8), gpr, "cut.txt"},
      {"short.dzt", std::string(100, '\0'), DocumentOpen(kFileDzt), "short.dzt"},
      {"scanless.dzt", fixtures::DztFile(0, 16, 10.0f, 0), DocumentOpen(kFileDzt), "no samples per scan"},
  });
}

TEST_F(ReaderReportTest, DataLoggerReadersSayWhatTheyRefused) {
  auto csv = [](const std::string& frequency, const std::string& rows) {
    return "Recorder,1\nFrequency," + frequency + ",Hz\nx\nx\nx\nChannels,3\nTime,CH1\n" + rows;
  };
  ExpectRefusals({
      {"rate.csv", csv("0", "0,1,2,3\n"), DocumentOpen(kFileCsv), "Sampling frequency is not positive !"},
      {"word.csv", csv("100", "0,abc,2,3\n"), ListRead(kFileCsv), "\"abc\""},
      {"empty.txt", "", DocumentOpen(kFileLoggerText), "No data in the file !"},
      {"bad.cdm", "h1\nh2\n       0 00:00:00.000   abcdefgh\n", DocumentOpen(kFileCdm), "bad.cdm"},
  });
}

// The partner maker's recorder and logging files, through their own commands'
// readers (after a file dialog) and through the file-type table; the
// suspension readers' question is answered by the report ("no") without a
// word to the user.
TEST_F(ReaderReportTest, TarvexReadersSayWhatTheyRefused) {
  auto chosen = [this](auto read) {
    return [this, read](const std::string& path, float** rows, CHeader* headers, CReadReport& report) {
      scripted.ui.QueueFile(path);
      return read(rows, headers, report);
    };
  };
  const Reader org = chosen([](float** rows, CHeader*, CReadReport& report) {
    int m = 0, n = 0;
    float interval = 0.0f;
    return CTarvexRead().Read417File(m, interval, n, rows, report);
  });
  const Reader suspension = chosen(
      [](float** rows, CHeader* headers, CReadReport& report) { return CTarvexRead().ReadSuspensionFile(rows, headers, report); });
  const Reader tarvex3 = [](const std::string& path, float**, CHeader*, CReadReport& report) {
    std::vector<std::vector<float>> traces;
    float interval = 0.0f;
    int first = 0;
    return tarvex3::ReadTarvex3Traces(path, 0, traces, interval, first, report);
  };
  rectest::OrgFile noTraces;
  noTraces.traces = "ab";
  ExpectRefusals({
      {"TX001.ORG", noTraces.Bytes(), org, "TX001.ORG"},
      {"SUSPE001.ORG", std::string(40, 'x'), suspension, "SUSPE001.ORG"},
      {"SUSPE002.ORG", std::string(40, 'x'), DocumentOpen(kFileSuspension), "SUSPE002.ORG"},
      {"t3.txt", "", tarvex3, "The Tarvex-3 file is empty."},
      {"TX002.ORG", noTraces.Bytes(), DocumentOpen(kFileOrg), "TX002.ORG"},
      {"a.dat", std::string(20, ' '), DocumentOpen(kFileSeg1), "too short for a SEG1 header"},
      {"v.log", std::string(20, ' '), ListRead(kFileVelocityLog), "v.log"},
  });
}

// The text and binary imports, read as their commands read them once the
// user has answered their dialogs.
TEST_F(ReaderReportTest, TextImportsSayWhatTheyRefused) {
  using Import = std::function<bool(const std::string& bytes, const std::string& path, imports::CScratchTraces& out,
                                    CReadReport& report)>;
  auto read = [](Import import) {
    return [import](const std::string& path, float**, CHeader*, CReadReport& report) {
      std::string bytes;
      if (!imports::LoadFile(path, bytes)) return -1;
      imports::CScratchTraces traces;
      return import(bytes, path, traces, report) ? traces.Count() : 0;
    };
  };
  const Reader values = read([](const std::string& bytes, const std::string& path, auto& out, CReadReport& report) {
    return textimport::ReadValueTraceFile(bytes, path, 2, kTraces, kSamples, out, report);
  });
  const Reader pairs = read([](const std::string& bytes, const std::string& path, auto& out, CReadReport& report) {
    float interval = 0.0f;
    return textimport::ReadTimeValueFile(bytes, path, kSamples, out, interval, report);
  });
  const Reader nagoya = read([](const std::string& bytes, const std::string& path, auto& out, CReadReport& report) {
    textimport::CNagoyaTraces traces;
    const bool read = textimport::ReadNagoyaFile(bytes, path, 2, kTraces, traces, report);
    out = traces.values;
    return read;
  });
  const Reader words = read([](const std::string& bytes, const std::string&, auto& out, CReadReport& report) {
    return textimport::ReadBinaryWordFile(bytes, 2, kTraces, out, report);
  });
  const Reader dornay = read([](const std::string& bytes, const std::string& path, auto& out, CReadReport& report) {
    imports::CTextScanner scan(bytes, path);
    int n = 0, m = 0;
    return textimport::ReadDornayCounts(scan, n, m, report) &&
           textimport::ReadDornayTraces(scan, n, m, kTraces, kSamples, out, report);
  });
  using Stream = std::function<bool(std::FILE* fp, const std::string& path, CReadReport& report)>;
  auto stream = [](Stream import) {
    return [import](const std::string& path, float**, CHeader*, CReadReport& report) {
      platform::StdioFile fp(platform::OpenStreamForReading(path));
      return fp && import(fp.get(), path, report) ? 1 : 0;
    };
  };
  const Reader keys = stream([](std::FILE* fp, const std::string& path, CReadReport& report) {
    std::vector<CKeyRecord> records;
    return ReadKeyFile(fp, path, records, report);
  });
  const Reader spectra = stream([](std::FILE* fp, const std::string& path, CReadReport& report) {
    CFrequencyDomainData data;
    return ReadFrequencyDomainFile(fp, path, kTraces, kSamples, data, report);
  });
  const Reader lab = stream([](std::FILE* fp, const std::string& path, CReadReport& report) {
    CLabTraces traces;
    return ReadLabFile(fp, path, kTraces, kSamples, traces, report);
  });
  ExpectRefusals({
      {"values.txt", "1 2\n3 x4\n", values, "\"x4\""},
      {"key.txt", "1 2 3 4 5 1.0\n2 3 y 5 6 1.0\n", keys, "\"y\""},
      {"cut.key", "1 2 3\n", keys, "cut.key"},
      {"spectra.txt", " 2 abc 1.0 1.0\n", spectra, "abc"},
      {"short.txt", " 1 3 1.0 1.0\n 1 2\n", spectra, "short.txt"},
      {"lab.txt", "1 0.0\n", lab, "lab.txt"},
      {"pairs.txt", "0.0 1.0\n", pairs, "fewer than two time-value pairs"},
      {"nagoya.txt", "0.0 1\n0.1 2\n0.0 3\n0.1 x\n", nagoya, "\"x\""},
      {"cut.txt", "0.0 1\n", nagoya, "no complete trace of 2 samples"},
      {"words.bin", "abcdefg", words, "no complete trace of 2 samples"},
      {"counts.txt", "abc\n1\n", dornay, "abc"},
      {"long.txt", " 2 5000 0 \n 1 \n", dornay, "5000 samples per trace"},
      {"word.txt", " 2 3 0 \n 1 \n y \n", dornay, "word.txt"},
  });
}

// The memory recorders', Pemry's, the seismometers', the laser doppler's, the
// .mtd and the accelerometer logs' readers: through their commands' readers
// (after a file dialog) and through the file-type table.
TEST_F(ReaderReportTest, InstrumentReadersSayWhatTheyRefused) {
  auto chosen = [this](auto read) {
    return [this, read](const std::string& path, float** rows, CHeader* headers, CReadReport& report) {
      scripted.ui.QueueFile(path);
      return read(rows, headers, report);
    };
  };
  const Reader hioki8840 = chosen([](float** rows, CHeader*, CReadReport& report) {
    int m = 0, n = 0;
    float interval = 0.0f;
    return CMRRead().ReadHioki8840File(m, interval, n, rows, report);
  });
  const Reader hioki8860 = chosen([](float** rows, CHeader*, CReadReport& report) {
    int m = 0, n = 0;
    float interval = 0.0f;
    return CMRRead().ReadHioki8860File(m, interval, n, rows, report);
  });
  const Reader pemry = chosen([](float** rows, CHeader*, CReadReport& report) {
    int m = 0, n = 0;
    float interval = 0.0f;
    return ReadPemryFile(m, interval, n, rows, report);
  });
  const Reader laser =
      chosen([](float** rows, CHeader* headers, CReadReport& report) { return ReadLaserDopplerFile(rows, headers, report); });
  std::string noChannel = fixtures::MtdFile(2, "    128", "  100", 1, [](int, int) { return 1; });
  fixtures::PutAt(noChannel, 28, " 0");
  ExpectRefusals({
      {"a.mem", fixtures::File8840({{2048, 2848}, {2088, 2048}}).substr(0, 100), hioki8840, "Hioki 8840"},
      {"b.mem", std::string(100, ' '), hioki8860, "512-byte header"},
      {"p.bin", fixtures::PemryFile(4, 50, 0), pemry, "no complete trace"},
      {"vib.txt", fixtures::LaserDopplerText(0, 3, {{1}, {2}, {3}}), laser, "header of the laser doppler file"},
      {"a.shz", "1 STN 2 3 4 5 6 7.5\n1 2 3\n", DocumentOpen(kFileSeismometerText), "no sampling frequency"},
      {"short.mtd", std::string(300, ' '), DocumentOpen(kFileMtd), "512-byte header of a .mtd file"},
      {"none.mtd", noChannel, ListRead(kFileMtd), "declares no channel"},
      {"phone.gaa", "1 2 3\n", DocumentOpen(kFileAccelerometerLog), "phone.gaa"},
  });
}
