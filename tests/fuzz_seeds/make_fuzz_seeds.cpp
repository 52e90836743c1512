// Makes the seed corpora of the fuzz targets (fuzz/corpus/<target>/): small
// valid files written by the program's own writers where it has one, and by
// the tests' layout builders where it only reads the format. Running it again
// gives the same files.
//   make_fuzz_seeds <corpus folder> <source folder>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/header.h"
#include "core/store/trace_store.h"
#include "core/read_report.h"
#include "filelist/group/file_list.h"
#include "formats/format_fixtures.h"
#include "formats/seg2/seg2_file.h"
#include "formats/strong_motion/strong_motion_data_set.h"
#include "formats/test_segy_support.h"
#include "formats/test_strong_motion_support.h"
#include "formats/test_win_support.h"
#include "platform/files/file.h"
#include "platform/headless_ui.h"
#include "platform/paths.h"
#include "platform/ui.h"

namespace fs = std::filesystem;

namespace {

struct Traces {
  Traces(int count, int samples, float intervalUs) : data(count, std::vector<float>(samples)), headers(count) {
    for (int i = 0; i < count; ++i) {
      for (int k = 0; k < samples; ++k) data[i][k] = static_cast<float>(std::sin(0.1 * k + i) * (100 + i));
      rows.push_back(data[i].data());
      CHeader& h = headers[i];
      h.i_channel = i + 1;
      h.i_receiver = i * 100;
      h.f_receiver = i * 100.0f;
      h.i_source = -100;
      h.i_component = 1;
      h.f_sampling = intervalUs;
      h.i_samples = samples;
    }
    g_TraceStore.nMaxTraces = count;
    g_TraceStore.nMaxSamples = samples;
  }
  std::vector<std::vector<float>> data;
  std::vector<float*> rows;
  std::vector<CHeader> headers;
  int count() const { return static_cast<int>(rows.size()); }
};

void WriteBytes(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::FILE* fp = std::fopen(path.c_str(), "wb");
  if (!fp || std::fwrite(bytes.data(), 1, bytes.size(), fp) != bytes.size() || std::fclose(fp) != 0) {
    std::fprintf(stderr, "make_fuzz_seeds: cannot write %s\n", path.c_str());
    std::exit(1);
  }
}

int Wave(int c, int j) { return static_cast<int>(1000 * std::sin(0.05 * j + c)); }

// A trace-table document by the group's writer: three shots 2 m apart over
// four receivers 1 m apart, every cell holding 32 samples but one (shot 1,
// receiver 2) that holds none.
std::string TraceTableDocument(const fs::path& path) {
  Traces t(4, 32, 1000.0f);
  CTraceTableState table;
  table.n_souurce = 3;
  table.n_receiver = 4;
  table.sourcePositions = {-100, 100, 300};
  table.receiverPositions = {0, 100, 200, 300};
  table.rows.resize(3);
  for (int s = 0; s < 3; ++s)
    for (int r = 0; r < 4; ++r) {
      if (s == 1 && r == 2) continue;
      CHeader h = t.headers[static_cast<std::size_t>(r)];
      h.i_source = table.sourcePositions[static_cast<std::size_t>(s)];
      CGroupTrace cell;
      cell.SetPrimary(t.rows[static_cast<std::size_t>(r)], h);
      table.rows[static_cast<std::size_t>(s)].columns.push_back(r);
      table.rows[static_cast<std::size_t>(s)].cells.push_back(std::move(cell));
    }
  table.bTableAllocated = 1;
  table.nTableCells = 12;
  table.nTableTraces = 11;
  CFileList group;
  group.ExchangeTable(table);
  platform::CFile file;
  fs::create_directories(path.parent_path());
  if (!file.Open(path.string(), platform::CFile::modeCreate | platform::CFile::modeWrite)) {
    std::fprintf(stderr, "make_fuzz_seeds: cannot write %s\n", path.c_str());
    std::exit(1);
  }
  group.WriteTraceTable(file);
  file.Close();
  std::FILE* fp = std::fopen(path.c_str(), "rb");
  std::string bytes;
  char buffer[4096];
  for (std::size_t n; fp && (n = std::fread(buffer, 1, sizeof buffer, fp)) > 0;) bytes.append(buffer, n);
  if (fp) std::fclose(fp);
  return bytes;
}

std::string WithWord(std::string bytes, std::size_t at, std::int32_t word) {
  if (bytes.size() >= at + 4) std::memcpy(&bytes[at], &word, 4);
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: make_fuzz_seeds <corpus folder> <source folder>\n");
    return 2;
  }
  const fs::path out = argv[1], source = argv[2];
  platform::HeadlessUi ui(true);
  platform::SetUi(&ui);
  // The strong-motion import leaves its logs in the working folder.
  const fs::path scratch = fs::temp_directory_path() / "marlock-fuzz-seeds";
  fs::create_directories(scratch);
  platform::SetCurrentFolder(scratch.string());

  {  // 8-header files and the partner maker's 417f/RL recordings, by our writers.
    Traces t(3, 64, 500.0f);
    CSeg2File file;
    fs::create_directories(out / "8hd");
    fs::create_directories(out / "org");
    CReadReport report;
    if (!file.Write8hdFile((out / "8hd" / "three_traces.8hd").string(), t.rows.data(), t.headers.data(), t.count(),
                           report) ||
        !file.WriteOrgFile((out / "org" / "three_channels_rl.ORG").string(), t.rows.data(), t.headers.data(),
                           t.count(), report)) {
      std::fprintf(stderr, "make_fuzz_seeds: a writer refused\n");
      return 1;
    }
  }
  // SEG-Y and SU: the files the SEG-Y tests read (made with segyio), and
  // the layouts segyio does not write, by the tests' layout builder:
  // extended textual records up to an EndText stanza, revision 2 (byte-
  // order constant, declared traces, data trailer) and traces of their own
  // lengths.
  fs::create_directories(out / "segy");
  for (const char* name : {"segy_ibm_be.sgy", "segy_ieee_le.sgy", "segy_int16_be.sgy", "segy_ieee_be_ext2.sgy",
                           "segy_int8_be_ext3.sgy", "su_be.su", "su_with_header.su"})
    fs::copy_file(source / "tests/fixtures/segy" / name, out / "segy" / name, fs::copy_options::overwrite_existing);
  {
    segytest::SegySpec stanza;
    stanza.textRecords = -1;
    stanza.endTextAfter = 1;
    WriteBytes(out / "segy" / "end_text_stanza.sgy", segytest::SegyBytes(stanza));
    segytest::SegySpec second;
    second.revision = 2;
    second.little = true;
    second.code = 10;
    second.declared = 3;
    second.trailerRecords = 1;
    WriteBytes(out / "segy" / "revision2_uint32_le.sgy", segytest::SegyBytes(second));
    segytest::SegySpec own;
    own.revision = 1;
    own.fixedLength = false;
    own.ownSamples = {4, 2, 6};
    WriteBytes(out / "segy" / "own_lengths.sgy", segytest::SegyBytes(own));
  }
  // WIN: two seconds of three channels at 100 Hz, with 2- and 4-byte differences.
  WriteBytes(out / "win" / "three_channels_size2.win", wintest::File(2, 3, 100, 2));
  WriteBytes(out / "win" / "one_channel_size4.win", wintest::File(2, 1, 20, 4));
  // Instruments whose files the program only reads.
  WriteBytes(out / "dzt" / "sixteen_bit.dzt", fixtures::DztFile(64, 16, 10.0f, 4));
  WriteBytes(out / "dzt" / "eight_bit.dzt", fixtures::DztFile(32, 8, 20.0f, 3));
  WriteBytes(out / "hioki" / "model_8840.mem", fixtures::File8840({{100, 200, 300}, {400, 500, 600}}));
  WriteBytes(out / "hioki" / "model_8826.mem", fixtures::File8826(8826, 4, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}));
  WriteBytes(out / "hioki" / "model_8860.mem", fixtures::File8860(40, Wave));
  WriteBytes(out / "mtd" / "two_channels.mtd",
             fixtures::MtdFile(2, "    256", "  200", 2, [](int c, int k) { return (c + 1) * 1000 + k; }));
  WriteBytes(out / "pemry" / "three_traces.bin", fixtures::PemryFile(3, 40, 3));
  // Microtremor recorder files: the reader tests' numpy-made files.
  fs::create_directories(out / "mtn");
  for (const char* name : {"three_channel.mtn", "one_channel.mtn", "format_two.mtn"})
    fs::copy_file(source / "tests/fixtures/recorders" / name, out / "mtn" / name, fs::copy_options::overwrite_existing);
  // Strong motion: a K-NET text, and the set file our writer makes of it.
  {
    smtest::KNetFile knet;
    const fs::path text = out / "sgm" / "knet_station.NS";
    WriteBytes(text, knet.Text());
    CStrongMotionDataSet set;
    set.Allocate();
    CReadReport report;
    set.OpenKNetTextFile(text.string(), report);
    platform::CFile file;
    const std::string sgm = (out / "sgm" / "one_station.sgm").string();
    if (!file.Open(sgm, platform::CFile::modeCreate | platform::CFile::modeWrite)) return 1;
    set.Save(file);
    file.Close();
    // The short text form of the simulation export.
    WriteBytes(out / "sgm" / "short_form.NS", "NDATA=    4 dT= 0.010\n1.5 -2.25\n0 3e-3\n");
  }
  // Trace-table documents: one whole, and damaged forms of it (cut inside
  // a cell, counts beyond the file, a samples flag of 7, a NaN sample, an
  // interval of nothing in a cell with samples). The first cell starts
  // after the signature, the three counts and the seven positions.
  {
    const std::string whole = TraceTableDocument(out / "m95" / "three_shots.m95");
    const std::size_t cell = 10 + 12 + 4 * 7;
    const float nan = std::nanf("");
    std::int32_t nanWord = 0;
    std::memcpy(&nanWord, &nan, 4);
    WriteBytes(out / "m95" / "cut_in_a_cell.m95", whole.substr(0, cell + 60));
    WriteBytes(out / "m95" / "counts_beyond_the_file.m95", WithWord(WithWord(whole, 14, 2000), 18, 4000));
    WriteBytes(out / "m95" / "samples_flag_7.m95", WithWord(whole, cell + 36, 7));
    WriteBytes(out / "m95" / "nan_sample.m95", WithWord(whole, cell + 40 + 4 * 5, nanWord));
    WriteBytes(out / "m95" / "no_interval.m95", WithWord(whole, cell + 24, 0));
  }
  fs::remove_all(scratch);
  return 0;
}
