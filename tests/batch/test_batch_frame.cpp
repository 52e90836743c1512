// The batch frame: output names, excluded channels, reading a file by its
// type, outputs through temporary files, the summary and Cancel.
#include <cmath>
#include <cstdint>

#include "platform/files/output_gate.h"
#include "batch/blocks/block_dividing.h"
#include "batch/frame/batch_processing.h"
#include "batch/frame/batch_run.h"
#include "batch_fixture.h"
#include "core/group/file_group.h"
#include "filelist/group/file_type_table.h"
#include "formats/test_win_support.h"

using batchtest::BatchTest;

namespace {

// One row of the naming table. The meaning of mode depends on the rule: for "processed" and "8hd"
// 0 puts the tag after the stem and 1 puts it before, for "type" it is a FileType value, and
// "text" and "stem" do not use it.
struct NameCase {
  const char* rule;
  const char* path;
  const char* tag;
  int mode;
  const char* expected;
};

std::string NameBy(const NameCase& c) {
  const std::string rule = c.rule;
  if (rule == "processed") return CBatchProcessing::MakeProcessedFileName(c.path, c.tag, c.mode);
  if (rule == "8hd") return CBatchProcessing::MakeProcessed8hdFileName(c.path, c.tag, c.mode);
  if (rule == "text") return CBatchProcessing::MakeTextFileName(c.path);
  if (rule == "stem") return CBatchProcessing::MakeTaggedFileStem(c.path, c.tag);
  if (rule == "type") return CBatchProcessing::MakeOutputNameByType(c.path, c.tag, static_cast<FileType>(c.mode));
  // No row expects "?", so a misspelt rule fails its case and does not pass by accident.
  return "?";
}

}  // namespace

TEST_F(BatchTest, OutputNamesCutTheFileNameAtItsTypesExtension) {
  // An empty expected name means that the rule refuses the path and the caller has no output to
  // write. The cut is made at the type's extension text and not at the last dot: "/d/a.dat.sg2" is
  // cut at ".dat", which leaves "a" and gives "a_AC.sg2".
  const NameCase cases[] = {
      {"processed", "/d/s01.sg2", "BPF_", 1, "/d/BPF_s01.sg2"},
      {"processed", "/d/Shot.dat", "_AC", 0, "/d/Shot_AC.sg2"},
      // A folder whose name holds an extension text never takes the cut.
      {"processed", "/d/a.dat/b.dat", "_AC", 0, "/d/a.dat/b_AC.sg2"},
      {"processed", "/d/a.dat/b.dat", "CC_", 1, "/d/a.dat/CC_b.sg2"},
      {"processed", "/d/a.dat.sg2", "_AC", 0, "/d/a_AC.sg2"},
      {"processed", "s01.sg2", "CC_", 1, "CC_s01.sg2"},
      {"processed", "/d/x.ORG", "Diff_", 1, "/d/Diff_x.sg2"},
      // A type whose extension texts are not searched keeps its whole name.
      {"processed", "/d/16010203.win", "_AC", 0, "/d/16010203.win_AC.sg2"},
      // No text of the type in the name: no output.
      {"processed", "/d/shot.xyz", "_AC", 0, ""},
      {"8hd", "/d/shot.SG2", "BPF_", 1, ""},
      {"8hd", "/d/x.ORG", "IAGC_", 1, "/d/IAGC_x.8hd"},
      {"8hd", "/d/x.8HD", "BPF_", 1, "/d/BPF_x.8hd"},
      {"text", "/d/x.8hd", "", 0, "/d/x.txt"},
      {"stem", "/d/wave_x_10_y_-20.sg2", ".ns", 0, "/d/wave_x_10_y_-20.ns"},
      {"type", "/d/shot.dat", "", kFileTextColumns, "/d/shot.asc"},
      {"type", "/d/shot.DAT", "_key", kFile8hd, "/d/shot_key.8hd"},
      {"type", "/d/shot.8HD", "_f", kFileSeg2, "/d/shot_f.sg2"},
      // A file type the batch does not write (kFileOrg is not the 8-header output).
      {"type", "/d/shot.dat", "", kFileOrg, ""},
      {"type", "/d/shot.dat", "", kFileStrongMotionText, ""},
  };
  for (const NameCase& c : cases) EXPECT_EQ(NameBy(c), c.expected) << c.rule << " " << c.path;
}

// The parser returns how many numbers it read, not how many channels it cleared: "3 5 40" returns
// 3 but clears only two flags. Channel n, counted from 1, belongs to flags[n - 1], and the caller
// fills the flags with 1 beforehand.
TEST_F(BatchTest, ExcludedChannelsClearOnlyChannelsOfTheFile) {
  std::vector<std::int32_t> flags(24, 1);
  EXPECT_EQ(CBatchProcessing::ParseExcludedChannels("3 5 40", 24, flags.data()), 3);
  for (int i = 0; i < 24; ++i) EXPECT_EQ(flags[i], i == 2 || i == 4 ? 0 : 1) << i;
  // Filled again before the next call, so zeros left by the last list cannot be taken for its
  // work.
  flags.assign(24, 1);
  // These are the values at the edges: 0 would address flags[-1] and 25 would address flags[24],
  // one past the end. They still count as numbers read.
  EXPECT_EQ(CBatchProcessing::ParseExcludedChannels("0 -1 25", 24, flags.data()), 3);
  EXPECT_EQ(flags, std::vector<std::int32_t>(24, 1)) << "numbers outside 1 .. 24 touch nothing";
  std::string many;
  for (int n = 1; n <= 25; ++n) many += platform::Format("%d ", n);
  flags.assign(24, 1);
  // At most twenty numbers are read. Number 20 clears flags[19]; number 21, a valid channel of
  // this file, leaves flags[20] at 1.
  EXPECT_EQ(CBatchProcessing::ParseExcludedChannels(many, 24, flags.data()), 20);
  EXPECT_EQ(flags[19], 0);
  EXPECT_EQ(flags[20], 1) << "numbers after the twentieth are not read";
  EXPECT_EQ(CBatchProcessing::ParseExcludedChannels("", 24, flags.data()), 0);
}

// The result of OpenBatchFile has three meanings: a positive trace count, 0 for a type the batch
// does not read, such as c.cdm, and -1 for a file that is not there. The file without an extension
// is still read, with its two traces.
TEST_F(BatchTest, BatchInputsAreReadByTheirType) {
  auto ramp = [](int t, int j) { return static_cast<float>(t * 10 + j); };
  ASSERT_TRUE(batchtest::WriteRecord(File("a.sg2"), batchtest::MakeRecord(3, 50, 500.0f, ramp)));
  ASSERT_TRUE(batchtest::WriteRecord(File("b.8hd"), batchtest::MakeRecord(4, 40, 500.0f, ramp)));
  ASSERT_TRUE(batchtest::WriteRecord(File("unnamed"), batchtest::MakeRecord(2, 30, 500.0f, ramp)));
  ASSERT_TRUE(batchtest::WriteRecord(File("c.cdm"), batchtest::MakeRecord(1, 30, 500.0f, ramp)));
  // OpenBatchFile is given no sizes, so the buffers must hold the largest record the trace store
  // allows.
  filelist_test::Buffers b(g_TraceStore.nMaxTraces, g_TraceStore.nMaxSamples + 1);
  struct Case {
    const char* name;
    int traces;
  } cases[] = {{"a.sg2", 3}, {"b.8hd", 4}, {"unnamed", 2}, {"c.cdm", 0}, {"missing.sg2", -1}};
  for (const Case& c : cases)
    EXPECT_EQ(CBatchProcessing::OpenBatchFile(File(c.name), b.rows.data(), b.headers.data()), c.traces) << c.name;
  // Read again because the cases above have used the same buffers for other files. Sample 39 of
  // trace 3 is 3 * 10 + 39 = 69, the very last value of the file, so the rows are checked to their
  // end.
  CBatchProcessing::OpenBatchFile(File("b.8hd"), b.rows.data(), b.headers.data());
  EXPECT_EQ(b.data[3][39], 69.0f);
}

// A batch input is read by the file-type table's read, as a file list reads
// the same file: a WIN input takes the list's channel mode (it once took
// mode 0 of its own; three channels a second read alike in every mode).
TEST_F(BatchTest, BatchInputsReadAsTheFileListReadsThem) {
  // Two seconds of three channels at 100 samples a second, which gives the 3 traces of 200 samples
  // expected below.
  testsupport::WriteFileBytes(File("24031510.win"), wintest::File(2, 3, 100, 1));
  // Two separate sets of buffers, so that the second read cannot overwrite the first before they
  // are compared.
  filelist_test::Buffers batch(g_TraceStore.nMaxTraces, g_TraceStore.nMaxSamples + 1);
  filelist_test::Buffers list(g_TraceStore.nMaxTraces, g_TraceStore.nMaxSamples + 1);
  // The WIN option is a global of the file group; it is kept here and put back after the loop.
  const int kept = g_FileGroup.iWinOption;
  for (int mode : {0, 1, 2}) {
    // The batch takes the mode from this global, while the list's read gets it through winMode.
    // Both must be given the same value for the comparison to mean anything.
    g_FileGroup.iWinOption = mode;
    ASSERT_EQ(CBatchProcessing::OpenBatchFile(File("24031510.win"), batch.rows.data(), batch.headers.data()), 3) << mode;
    CFileTypeRead read;
    read.path = File("24031510.win");
    read.rows = list.rows.data();
    read.headers = list.headers.data();
    read.winMode = mode;
    ASSERT_EQ(FileTypeReaderFor(kFileWin, kReadByList)(read), 3) << mode;
    for (int t = 0; t < 3; ++t) {
      EXPECT_EQ(batch.headers[t].i_samples, 200) << mode;
      EXPECT_EQ(batch.headers[t].i_samples, list.headers[t].i_samples) << mode;
      for (int j = 0; j < 200; ++j) ASSERT_EQ(batch.data[t][j], list.data[t][j]) << mode << " " << t << " " << j;
    }
  }
  g_FileGroup.iWinOption = kept;
  // Each path reads only the types its rows name.
  EXPECT_NE(FileTypeReaderFor(kFileWin, kReadByBatch), nullptr);
  // A null reader is the table's way to say that a path does not take a type, so callers have to
  // test the pointer before they call it. The batch reads WIN files, but appending does not.
  EXPECT_EQ(FileTypeReaderFor(kFileWin, kReadByAppend), nullptr);
  EXPECT_EQ(FileTypeReaderFor(kFileSegy, kReadByBatch), nullptr);
  EXPECT_NE(FileTypeReaderFor(kFileOrg, kReadByFolderWatch), nullptr);
  EXPECT_EQ(FileTypeReaderFor(kFile8hd, kReadByFolderWatch), nullptr);
  EXPECT_EQ(FileTypeReaderFor(kFileCdm, kReadByList), nullptr);
  // kFileTypeCount is used as a type that has no row; the lookup must answer null for it too.
  EXPECT_EQ(FileTypeReaderFor(kFileTypeCount, kReadByList), nullptr);
}

// Follows an output through its life: WriteOutput picks a free final name and has the callback
// fill a temporary file, and Finish then gives all outputs their final names together. The second
// half makes one write fail and expects the whole run to leave no trace.
TEST_F(BatchTest, OutputsTakeFreeNamesAndAppearTogetherOnlyWhenTheRunCommits) {
  const std::string folder = File("out");
  platform::MakeFolders(folder);
  testsupport::WriteFileBytes(folder + "/old.txt", "old");
  testsupport::WriteFileBytes(folder + "/in.txt", "input");
  // Builds the callback that WriteOutput calls: it gets the temporary path, not the final one, and
  // its return value tells whether the write succeeded. The captured pointer is to a string
  // literal, so it stays valid.
  const auto text = [](const char* bytes) {
    return [bytes](const std::string& temporary) {
      testsupport::WriteFileBytes(temporary, bytes);
      return true;
    };
  };
  {
    CBatchRun run(nullptr, 3);
    // The inputs are made known before the first output, so that no output can take the place of a
    // file the run reads.
    run.ProtectInputs({folder + "/in.txt"});
    const CBatchRun::Output* fresh = run.WriteOutput(folder + "/in.txt", folder + "/new.txt", text("new"));
    const CBatchRun::Output* clash = run.WriteOutput(folder + "/in.txt", folder + "/old.txt", text("clash"));
    // The path is spelt with "/./" but names the input itself; the output must still step aside to
    // in_1.txt.
    const CBatchRun::Output* input = run.WriteOutput(folder + "/in.txt", folder + "/./in.txt", text("over input"));
    ASSERT_TRUE(fresh && clash && input);
    // This pointer came from the second WriteOutput and is read after the third, so adding outputs
    // must not move the earlier ones in memory.
    EXPECT_EQ(clash->name, "old_1.txt");
    EXPECT_EQ(input->name, "in_1.txt");
    // Nothing under a final name before the commit.
    for (const std::string& name : batchtest::FolderNames(folder))
      EXPECT_TRUE(name == "old.txt" || name == "in.txt" || name[0] == '.') << name;
    run.Finish("Done !");
    EXPECT_TRUE(run.Committed());
  }
  // Both existing files keep their names and contents, three outputs appear beside them, and the
  // dot-named temporaries are gone.
  EXPECT_EQ(batchtest::FolderNames(folder),
            (std::vector<std::string>{"in.txt", "in_1.txt", "new.txt", "old.txt", "old_1.txt"}));
  EXPECT_EQ(testsupport::ReadFileBytes(folder + "/old.txt"), "old");
  EXPECT_EQ(testsupport::ReadFileBytes(folder + "/in.txt"), "input");
  EXPECT_EQ(testsupport::ReadFileBytes(folder + "/old_1.txt"), "clash");
  EXPECT_NE(ui().LastMessage().find("Done !"), std::string::npos);
  // The summary has to report a changed name, because the user would otherwise look for the result
  // in old.txt.
  EXPECT_NE(ui().LastMessage().find("old.txt -> old_1.txt"), std::string::npos);
  // A write that fails: nothing of the run is written, the ones before it neither.
  const std::vector<std::string> before = batchtest::FolderNames(folder);
  {
    CBatchRun run(nullptr, 2);
    EXPECT_TRUE(run.WriteOutput(folder + "/in.txt", folder + "/more.txt", text("more")));
    // The callback writes some bytes and then reports failure, so a partly filled temporary file
    // exists and has to be removed.
    EXPECT_FALSE(run.WriteOutput(folder + "/in.txt", folder + "/half.txt", [](const std::string& temporary) {
      testsupport::WriteFileBytes(temporary, "half");
      return false;
    }));
    EXPECT_FALSE(run.NextFile(folder + "/in.txt")) << "the run stops";
    run.Finish(std::string());
    EXPECT_FALSE(run.Committed());
  }
  // more.txt was written without error before the failure, yet it is withheld as well: the outputs
  // of a run appear all together or not at all.
  EXPECT_EQ(batchtest::FolderNames(folder), before) << "no output and no temporary file stays";
  EXPECT_NE(ui().LastMessage().find("nothing was written"), std::string::npos);
}

// A temporary file lies in the user's folder while a run is going on, where a listing of that
// folder can meet it. Its name must therefore not lead to any waveform type, although the final
// name ends in .8hd.
TEST_F(BatchTest, TemporaryNamesAreNeverTakenForWaveformFiles) {
  platform::OutputRun run;
  const platform::OutputRun::Output* out = run.Add(home.Home(), "BPF_s01.8hd");
  ASSERT_TRUE(out);
  const std::string name = platform::FileNameOf(out->temporary);
  EXPECT_EQ(platform::FolderOf(out->temporary), home.Home());
  EXPECT_EQ(name[0], '.');
  EXPECT_EQ(name.find_first_of("0123456789"), std::string::npos);
  // -1 is the answer for a name that belongs to no listed type.
  EXPECT_EQ(CSeg2File::ListFileTypeFromName(out->temporary, 0), -1);
}

// Block b starts at b * L / 2 until a block would reach the end; that one is moved back to length
// - L and is the last. With L = 1024 and length 3000, block 4 would cover 2048 to 3072, so it
// starts at 3000 - 1024 = 1976. In 2048 samples block 2 ends exactly at the end and nothing
// follows. A record shorter than a block gives one block at 0, not a negative start.
TEST_F(BatchTest, BlocksAdvanceByHalfABlockAndTheLastEndsTheRecord) {
  struct Case {
    int L, length;
    std::vector<int> starts;
  } cases[] = {{4096, 10000, {0, 2048, 4096, 5904}},
               {1024, 3000, {0, 512, 1024, 1536, 1976}},
               {1024, 2048, {0, 512, 1024}},
               {4096, 1000, {0}}};
  for (const Case& c : cases) {
    std::vector<int> starts;
    bool last = false;
    // The limit of 100 only ends the loop if last is not set; the list of starts would then be too
    // long and the comparison would fail.
    for (int b = 0; !last && b < 100; ++b) starts.push_back(BlockStart(b, c.L, c.length, &last));
    EXPECT_EQ(starts, c.starts) << c.L << " " << c.length;
  }
}
