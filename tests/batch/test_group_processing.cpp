// Each-file processing of the file group: the processed files beside the
// inputs, the list switched to them (only where a file was written), the
// questions and the sample-shift table; the text conversion and the spread
// reversal of the trace table.
#include <cmath>

#include "core/settings_section.h"
#include "batch_fixture.h"
#include "filelist/group/file_list.h"
#include "core/commands/marlock95_functions.h"

using batchtest::BatchTest;
using batchtest::MakeRecord;
using batchtest::ReadRecord;
using batchtest::Record;
using batchtest::WriteRecord;

namespace {

// Puts small SEG-2 files on disk and into the global g_FileList, which the processing functions
// read and then change. Name shows the change: a record takes the output's name only when that
// output was written.
class GroupProcessingTest : public BatchTest {
 protected:
  // Files s01.sg2 .. s0n.sg2 in folder d listed in the group (ids 1 .. n);
  // trace t of file k: (k + 1) * 10 + t + j * j / 100 over 64 samples at 2 ms.
  std::vector<std::string> ListFiles(int files, const std::string& sub = "d") {
    const std::string folder = File(sub);
    std::vector<std::string> names;
    for (int k = 0; k < files; ++k) {
      const std::string name = platform::Format("s%02d.sg2", k + 1);
      WriteRecord(folder + "/" + name, MakeRecord(3, 64, 2000.0f, [k](int t, int j) {
                    return static_cast<float>((k + 1) * 10 + t + j * j / 100.0);
                  }));
      names.push_back(name);
    }
    filelist_test::ListLine(g_FileList, names, folder);
    return names;
  }
  std::string Name(int i) { return g_FileList.Record(i).file_name; }
  // Answers the number prompt. The text the dialog offers is copied to shown before it is
  // replaced, so a test can check the default; shown must outlive the processing call.
  void AnswerFloat(const std::string& value, std::string* shown = nullptr) {
    platform::DialogResponse r;
    r.templateId = 329;
    r.action = [value, shown](platform::CDialog& d) {
      if (shown) *shown = d.GetDlgItemText(1380);
      d.SetDlgItemText(1380, value);
    };
    ui().QueueDialog(r);
  }
};

}  // namespace

TEST_F(GroupProcessingTest, DifferentialWritesTaggedFilesAndTheListNamesThem) {
  ListFiles(3);
  EXPECT_EQ(CMarlock95Functions().DifferentiateGroupFiles(nullptr, g_FileList), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Name(i), platform::Format("Diff_s%02d.sg2", i + 1));
  const Record in = ReadRecord(File("d/s02.sg2"));
  const Record out = ReadRecord(File("d/Diff_s02.sg2"));
  ASSERT_EQ(out.Count(), 3);
  for (int j = 0; j < 63; ++j)
    EXPECT_NEAR(out.rows[1][j], (in.rows[1][j + 1] - in.rows[1][j]) / 0.002f, 1e-2) << j;
  // The last sample has no successor, so it repeats the difference before it.
  EXPECT_EQ(out.rows[1][63], out.rows[1][62]);
  // The list now names the Diff_ files, so a second call works on those and the tags pile up.
  EXPECT_EQ(CMarlock95Functions().DifferentiateGroupFiles(nullptr, g_FileList), 3);
  EXPECT_EQ(Name(0), "Diff_Diff_s01.sg2");
  EXPECT_TRUE(platform::FileExists(File("d/Diff_Diff_s03.sg2")));
}

TEST_F(GroupProcessingTest, AFileThatCannotBeReadKeepsItsRecord) {
  ListFiles(3);
  // Spoiled after it was listed, so the failure comes in the middle of the run. The files before
  // and after it are still processed, and the result counts only files written.
  testsupport::WriteFileBytes(File("d/s02.sg2"), "not a waveform file");
  EXPECT_EQ(CMarlock95Functions().DifferentiateGroupFiles(nullptr, g_FileList), 2);
  EXPECT_EQ(Name(0), "Diff_s01.sg2");
  EXPECT_EQ(Name(1), "s02.sg2") << "the list never names a file that was not written";
  EXPECT_EQ(Name(2), "Diff_s03.sg2");
  EXPECT_FALSE(platform::FileExists(File("d/Diff_s02.sg2")));
  EXPECT_NE(ui().LastMessage().find("s02.sg2: could not be read"), std::string::npos);
}

TEST_F(GroupProcessingTest, RecordsKeepTheirFolderAndTakeTheSeg2Type) {
  WriteRecord(File("d/sub/a1.8hd"), MakeRecord(2, 32, 1000.0f, [](int t, int j) { return static_cast<float>(t + j); }));
  filelist_test::ResetGroup(g_FileList);
  // The same file is listed twice, by a path relative to the current folder and by its full path.
  // Each record must keep its own form of path when its name changes.
  g_FileList.AddNumberedFile("sub/a1.8hd", 0.0f, 0.0f, 1.0f);
  g_FileList.AddNumberedFile(File("d/sub/a1.8hd"), 0.0f, 0.0f, 1.0f);
  g_FileList.csCurrentFolder = File("d");
  g_FileList.apply_source_position[2] = g_FileList.apply_receiver_position[2] = 1;
  ASSERT_EQ(CMarlock95Functions().DifferentiateGroupFiles(nullptr, g_FileList), 2);
  EXPECT_EQ(Name(0), "sub/Diff_a1.sg2");
  // The second record names the same file: its output takes the next free name.
  EXPECT_EQ(Name(1), File("d/sub/Diff_a1_1.sg2"));
  for (int i = 0; i < 2; ++i) {
    // The type has to change together with the name: the input was 8-header, the output is SEG-2,
    // and ReadGroupFile must be able to read the new file through the record.
    EXPECT_EQ(g_FileList.Record(i).file_type, kFileSeg2);
    filelist_test::Buffers b(64, 4097);
    EXPECT_EQ(g_FileList.ReadGroupFile(b.rows.data(), b.headers.data(), i), 2) << i;
  }
}

// Covers refusal on both sides of the range, then a valid percentage. A refused value writes no
// file, leaves the list alone and does not replace the stored setting, which is still -30
// afterwards.
TEST_F(GroupProcessingTest, TruncationRefusesThresholdsOutsideZeroToHundred) {
  ListFiles(1);
  CSettingsSection().PutFloat("fThresholdValue", -30.0f);
  std::string shown;
  for (const char* value : {"120", "-10"}) {
    AnswerFloat(value, &shown);
    EXPECT_EQ(CMarlock95Functions().TruncateGroupFiles(nullptr, g_FileList, 1), 0) << value;
    EXPECT_TRUE(MessageShown("Wrong threshhold value !"));
    EXPECT_FLOAT_EQ(std::stof(shown), 30.0f) << "a stored -30 is offered as 30";
  }
  float stored = 0.0f;
  CSettingsSection().GetFloat("fThresholdValue", stored);
  EXPECT_FLOAT_EQ(stored, -30.0f);
  EXPECT_EQ(Name(0), "s01.sg2");
  AnswerFloat("50");
  EXPECT_EQ(CMarlock95Functions().TruncateGroupFiles(nullptr, g_FileList, 1), 1);
  const Record out = ReadRecord(File("d/Trun_s01.sg2"));
  ASSERT_EQ(out.Count(), 3);
  const float largest = *std::max_element(out.rows[0].begin(), out.rows[0].end());
  const Record in = ReadRecord(File("d/s01.sg2"));
  // The threshold is a percentage of the trace's largest value. Trace 0 ends at 10 + 63 * 63 / 100
  // = 49.69, so 50 percent cuts it at about 24.85.
  EXPECT_FLOAT_EQ(largest, 0.5f * *std::max_element(in.rows[0].begin(), in.rows[0].end()));
}

TEST_F(GroupProcessingTest, CrossCorrelationWritesTheLagOfEveryTraceByFileId) {
  const std::string folder = File("d");
  std::vector<std::string> names;
  for (int k = 1; k <= 3; ++k) {
    // Traces 1 and 2 peak 1 sample after and 3 samples before trace 0.
    const std::string name = platform::Format("r%d.sg2", k);
    WriteRecord(folder + "/" + name,
                MakeRecord(3, 64, 1000.0f, [](int t, int j) { return j == (t == 2 ? 17 : 20 + t) ? 1.0f : 0.0f; }));
    names.push_back(name);
  }
  filelist_test::ListLine(g_FileList, names, folder);
  g_FileList.SetCurrentFolder(folder);
  EXPECT_EQ(CMarlock95Functions().CrossCorrelateGroupFiles(nullptr, g_FileList, 1), 3);
  // One line for each file, with the id counted from 1 and then the lag of each trace against
  // trace 0. The pulses lie at samples 20, 21 and 17, so the lags are 0, 1 and -3; a trace that
  // comes earlier has a negative lag.
  EXPECT_EQ(testsupport::ReadFileBytes(folder + "/SampleShift.txt"), "1 : 0 1 -3\n2 : 0 1 -3\n3 : 0 1 -3\n");
  EXPECT_EQ(Name(2), "CC_r3.sg2");
}

TEST_F(GroupProcessingTest, TextConversionCountsOnlyTheFilesWritten) {
  ListFiles(2);
  WriteRecord(File("d/shot3.dat"), MakeRecord(2, 5, 1000.0f, [](int t, int j) { return static_cast<float>(t * 10 + j); }));
  g_FileList.AddNumberedFile("shot3.dat", 0.0f, 0.0f, 1.0f);
  g_FileList.AddNumberedFile("missing4.sg2", 0.0f, 0.0f, 1.0f);  // no such file
  // Four files are listed and three are written: the missing one is passed over without ending the
  // conversion.
  EXPECT_EQ(CMarlock95Functions().ConvertGroupFilesToText(g_FileList), 3);
  EXPECT_TRUE(platform::FileExists(File("d/s01.asc")));
  // The text starts with the trace count and the sample count, here 2 traces of 5 samples.
  EXPECT_EQ(testsupport::ReadFileBytes(File("d/shot3.asc")).substr(0, 4), "2 5\n");
  EXPECT_EQ(Name(0), "s01.sg2") << "the list is not changed";
}

TEST_F(GroupProcessingTest, ReverseSpreadReversesTheDataOfChannelsOneToTwentyFour) {
  const std::vector<std::string> names = filelist_test::WriteLine(File("line"));
  filelist_test::ListLine(g_FileList, names, File("line"));
  // The order matters: the geometry sorts the listed files into gathers, the gathers are then
  // loaded, and only after that is there a trace table to reverse.
  ASSERT_GE(g_FileList.BuildGeometry(nullptr, 0), 1);
  g_FileList.LoadGatherTraces(nullptr, 0);
  ASSERT_EQ(g_FileList.bTracesLoaded, 1);
  EXPECT_EQ(CMarlock95Functions().ReverseSpread24InGroup(g_FileList), 1);
  filelist_test::Buffers b(64, 4097);
  for (int s : {0, 9}) {
    ASSERT_EQ(g_FileList.GetShotGather(b.rows.data(), b.headers.data(), s), 24);
    for (int k = 0; k < 24; ++k) {
      // Channel k now holds what channel 23 - k recorded, so position 0 has the data of channel
      // 23. Data move while receiver positions stay; if both were reversed, the section would not
      // change.
      EXPECT_EQ(b.data[k][0], filelist_test::Mark(s, 23 - k)) << s << " " << k;
      EXPECT_EQ(b.headers[k].i_receiver, filelist_test::ReceiverCm(s, k)) << "positions keep their places";
    }
  }
  EXPECT_EQ(parameter.i_number_of_traces, 24);
  EXPECT_EQ(g_TraceStore.ppData[0][0], filelist_test::Mark(9, 23)) << "memory holds the last gather";
}
