// Rewriting what the user sees: "Overwrite current file ?" on Next writes
// the file of the record shown (carried with the traces, through Undo too),
// never the file some command read last, and every rewrite keeps what it
// did not change: the traces' positions, the acquisition time, the note and
// the components. Reverse(group files) over the files themselves keeps them
// the same way.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/command_ids.h"
#include "filelist/commands/filelist_command_ids.h"
#include "filelist/dialogs/file_list_dialog.h"
#include "filelist/group/file_list.h"
#include "filelist/lists/xml_file_list.h"
#include "filelist_fixture.h"
#include "formats/seg2/seg2_file.h"
#include "picking/picking_command_ids.h"
#include "platform/files/file.h"
#include "platform/paths.h"
#include "processing/processing_command_ids.h"
#include "support/user_report.h"
#include "support/view_harness.h"
#include "support/user_report.h"

namespace shown_record_tests {

using testsupport::ReadFileBytes;

// What a SEG-2 file holds: traces, headers, coordinates, note and time.
struct Seg2Record {
  std::vector<std::vector<float>> rows;
  std::vector<CHeader> headers;
  std::vector<CHeaderXY> coordinates;
  std::string note;
  CRecordInfo info;
};

class ShownRecordTest : public testsupport::ViewHarness {
 public:
  static constexpr int kTraces = 3, kSamples = 64;

  void SetUp() override {
    filelist_test::ResetGroup(g_FileList);
    OpenView(16, 256);
    folder = File("line");
    platform::MakeFolders(folder);
    for (int k = 0; k < 2; ++k) WriteShot(k);
    CFileList g;
    filelist_test::ListLine(g, {"s00.sg2", "s01.sg2"}, folder);
    ASSERT_EQ(CXmlFileList().Write(&g, platform::JoinPath(folder, "line.xml"), nullptr, nullptr), 1);
    ui().QueueFile(platform::JoinPath(folder, "line.xml"));
    ui().QueueDialog(CDlgFileListDialogId());
    ASSERT_EQ(ThroughLeaveStep(*view, [&] { return view->OpenFileList(1); }), 1);
    ASSERT_EQ(ShotShown(), 0);
  }
  void TearDown() override {
    DestroyView();
    filelist_test::ResetGroup(g_FileList);
  }
  static int CDlgFileListDialogId() { return CDlgFileList::IDD; }
  std::string Shot(int k) const { return platform::JoinPath(folder, platform::Format("s%02d.sg2", k)); }
  int ShotShown() const { return static_cast<int>(S(0, 1) + 0.5f) / 100; }

  // Shot k: trace t holds 100 k + t + a ramp, at receiver t m; each trace
  // has its own position, component t + 1, a note and a time in 2001.
  void WriteShot(int k) {
    std::vector<std::vector<float>> data(kTraces, std::vector<float>(kSamples));
    std::vector<float*> rows;
    std::vector<CHeader> headers(kTraces);
    std::vector<CHeaderXY> xy(kTraces);
    for (int t = 0; t < kTraces; ++t) {
      for (int j = 0; j < kSamples; ++j) data[t][j] = static_cast<float>(100 * k + t) + 0.25f * j;
      rows.push_back(data[t].data());
      headers[t].i_channel = t + 1;
      headers[t].i_receiver = 100 * t;
      headers[t].f_receiver = 100.0f * t;
      headers[t].i_component = t + 1;
      headers[t].f_sampling = 1000.0f;
      headers[t].i_samples = kSamples;
      xy[t].f_latitude = 35.5f + 0.001f * t;
      xy[t].f_longitude = 139.25f + 0.001f * t;
    }
    CRecordInfo info;
    info.t_acquisition = 978350400 + 60 * k;  // 2001-01-01
    ASSERT_EQ(CSeg2File().WriteSeg2File(Shot(k), rows.data(), headers.data(), kTraces, UserReport(),
                                        {.coordinates = xy.data(), .note = "TIMEDOMAIN", .info = &info}),
              1);
  }
  static Seg2Record Read(const std::string& path) {
    Seg2Record r;
    std::vector<std::vector<float>> data(16, std::vector<float>(257));
    std::vector<float*> rows;
    for (auto& d : data) rows.push_back(d.data());
    r.headers.resize(16);
    r.coordinates.resize(16);
    platform::CFile file;
    EXPECT_TRUE(file.Open(path, platform::CFile::modeRead));
    const int n =
        CSeg2File().ReadSeg2(file, rows.data(), r.headers.data(),
                             {.coordinates = r.coordinates.data(), .note = &r.note, .info = &r.info}, UserReport());
    r.headers.resize(static_cast<std::size_t>(std::max(n, 0)));
    for (int t = 0; t < n; ++t) r.rows.emplace_back(data[t].begin(), data[t].begin() + r.headers[t].i_samples);
    return r;
  }
  // Everything but the samples is as written; the samples are `rows`.
  static void ExpectRewritten(const Seg2Record& before, const Seg2Record& after,
                              const std::vector<std::vector<float>>& rows) {
    ASSERT_EQ(after.headers.size(), before.headers.size());
    EXPECT_EQ(after.info.t_acquisition, before.info.t_acquisition) << "the acquisition time";
    EXPECT_EQ(after.note, before.note);
    for (std::size_t t = 0; t < before.headers.size(); ++t) {
      EXPECT_EQ(after.headers[t].i_receiver, before.headers[t].i_receiver) << t;
      EXPECT_EQ(after.headers[t].i_component, before.headers[t].i_component) << t;
      EXPECT_FLOAT_EQ(after.coordinates[t].f_latitude, before.coordinates[t].f_latitude) << t;
      EXPECT_FLOAT_EQ(after.coordinates[t].f_longitude, before.coordinates[t].f_longitude) << t;
      EXPECT_EQ(after.rows[t], rows[t]) << t;
    }
  }
  std::vector<std::vector<float>> TracesShown() const {
    std::vector<std::vector<float>> rows;
    for (int t = 0; t < kTraces; ++t) rows.emplace_back(g_TraceStore.ppData[t], g_TraceStore.ppData[t] + kSamples);
    return rows;
  }
  std::string folder;
};

// Yes to "Overwrite current file ?" writes shot 0, the shot shown, after
// `between` ran on its changed traces.
void ExpectOverwriteWritesTheShotShown(ShownRecordTest& t, const std::function<void()>& between) {
  const Seg2Record shot0 = ShownRecordTest::Read(t.Shot(0));
  const std::string shot1 = ReadFileBytes(t.Shot(1));
  ASSERT_TRUE(t.Run(ID_REMOVE_LINEAR_TREND));
  ASSERT_EQ(g_TraceStore.bDataModified, 1);
  between();
  const std::vector<std::vector<float>> changed = t.TracesShown();
  t.ui().QueueAnswer(platform::IDYES);
  t.Run(ID_SHOW_NEXT_WAVEFORM_FILE);
  EXPECT_TRUE(t.MessageShown("Overwrite current file"));
  EXPECT_EQ(ReadFileBytes(t.Shot(1)), shot1) << "the shot not shown stays";
  ShownRecordTest::ExpectRewritten(shot0, ShownRecordTest::Read(t.Shot(0)), changed);
}

TEST_F(ShownRecordTest, AfterACommandThatReadEveryFileOverwriteWritesTheRecordShown) {
  ExpectOverwriteWritesTheShotShown(*this, [this] { Run(ID_SAVE_GEOMETRY_TO_FILES); });
}

TEST_F(ShownRecordTest, AfterAnUndoPastANextOverwriteWritesTheRecordShown) {
  ExpectOverwriteWritesTheShotShown(*this, [this] {
    ui().QueueAnswer(platform::IDNO);  // not written
    Run(ID_SHOW_NEXT_WAVEFORM_FILE);
    ASSERT_EQ(ShotShown(), 1);
    view->m_commands.Execute(ID_EDIT_UNDO_TRACES);
    ASSERT_EQ(ShotShown(), 0);
    // Changed again, the traces of shot 0 are to be written.
    ASSERT_TRUE(Run(ID_REMOVE_LINEAR_TREND));
  });
}

// Reverse(group files) answered Yes rewrites every file in place: only the
// samples of the selected trace change sign.
TEST_F(ShownRecordTest, ReversingTheFilesThemselvesKeepsEverythingButThePolarity) {
  const Seg2Record before[2] = {Read(Shot(0)), Read(Shot(1))};
  parameter.pi_selected[1] = 1;
  ui().QueueAnswer(platform::IDYES);  // over the files themselves
  Run(ID_REVERSE_GROUP_FILES);
  for (int k = 0; k < 2; ++k) {
    std::vector<std::vector<float>> rows = before[k].rows;
    for (float& v : rows[1]) v = -v;
    ExpectRewritten(before[k], Read(Shot(k)), rows);
  }
  EXPECT_EQ(g_FileList.Record(0).file_name, "s00.sg2") << "the list still names the files";
}

}  // namespace shown_record_tests
