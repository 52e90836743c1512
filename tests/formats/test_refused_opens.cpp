// The open commands that read a file straight into the trace store read it
// beside the traces in memory: a file the reader takes but whose values the
// program cannot live with (an interval of 3e38 or infinity, a sample that
// is not a number, an interval of nothing in a file that gives one), or a
// cancelled question for a missing interval, leaves the traces, both undo
// levels, the picks, the view's per-trace values, the title, the data folder
// and the window title exactly as they were. A file kept makes the traces
// before it undo level 1.
#include <filesystem>
#include <functional>
#include <limits>

#include "app/command_ids.h"
#include "core/dialogs/generic_dialogs.h"
#include "formats/common/ask_questions.h"
#include "formats/common/view_exchange_commands.h"
#include "formats/recorders/recorder_command_ids.h"
#include "formats/seg2/seg2_commands.h"
#include "formats/segy/su_dialogs.h"
#include "support/framed_view.h"
#include "support/store_state.h"
#include "support/user_report.h"
#include "test_eight_header_env.h"

using platform::IDCANCEL;
using platform::IDNO;
using platform::IDOK;

namespace refused_opens {

namespace fs = std::filesystem;

// Everything a refused open could have changed.
struct Memory {
  testsupport::StoreState store;
  std::vector<float> picks, gains;
  std::string title, folder, window;
  int loads = 0, redo = 0;
  bool operator==(const Memory& o) const {
    return store == o.store && picks == o.picks && gains == o.gains && title == o.title && folder == o.folder &&
           window == o.window && loads == o.loads && redo == o.redo;
  }
};

std::string Patched(const std::string& fixture, std::size_t at, float value) {
  const fs::path path = fs::path(__FILE__).parent_path().parent_path() / "fixtures" / "segy" / fixture;
  std::string bytes = testsupport::ReadFileBytes(path.string());
  EXPECT_GE(bytes.size(), at + 4) << fixture;
  if (bytes.size() >= at + 4) std::memcpy(&bytes[at], &value, 4);  // the fixtures are little-endian
  return bytes;
}

class RefusedOpenTest : public testsupport::WithFrame<exchtest::ExchangeViewTest> {
 protected:
  // A record of six traces with two undo levels behind it, picks, display
  // gains, a title, a folder and a window title.
  void MakeRecord() {
    Load(6, 64, 500.0f, [](int t, int k) { return static_cast<float>(t * 10 + k); });
    SaveUndoSnapshot();
    g_TraceStore.ppData[0][0] = 99.0f;
    SaveUndoSnapshot();
    g_TraceStore.ppData[0][0] = 77.0f;
    for (int i = 0; i < Count(); ++i) {
      parameter.pf_pick[i] = 2.5f * i;
      parameter.pi_pick_flag[i] = 1;
    }
    view->m_pfTraceGain.assign(6, 2.0f);
    parameter.cs_data_title = "record.sg2";
    g_csDataFolder = File("line");
    view->SetWindowTitleFromPath(File("line/record.sg2"));
  }
  Memory Take() const {
    Memory m;
    m.store = testsupport::StoreState::Take();
    for (int i = 0; i < Count(); ++i) m.picks.push_back(parameter.pf_pick[i]);
    m.gains = view->m_pfTraceGain;
    m.title = parameter.cs_data_title;
    m.folder = g_csDataFolder;
    m.window = frameHost.title;
    m.loads = g_nLoadCount;
    m.redo = g_TraceStore.bRedoAvailable;
    return m;
  }
  // An 8-header file of two traces of 20 samples (in the oldest layout when
  // `oldest`, the second with an interval of 500 us); the second, or both,
  // changed by `damage`.
  static std::string EightHeader(const std::function<void(exchtest::Record&)>& damage, bool both = false,
                                 bool oldest = false) {
    std::vector<exchtest::Record> r(2);
    for (exchtest::Record& one : r) {
      one.samples = exchtest::Ramp(20);
      one.intTimes = oldest;
    }
    r[1].sampling = 500.0f;
    if (both) damage(r[0]);
    damage(r[1]);
    return exchtest::EightHeaderBytes(r);
  }
  // A float SEG-2 file of four traces whose third holds a NaN at sample 6
  // (the program writes numbers only: a mark written is made a NaN).
  std::string Seg2WithNaN() {
    std::vector<CHeader> headers(4);
    std::vector<std::vector<float>> rows(4, std::vector<float>(30, 1.0f));
    std::vector<float*> p;
    for (int i = 0; i < 4; ++i) {
      headers[i].i_channel = i + 1;
      headers[i].i_receiver = 100 * i;
      headers[i].f_sampling = 250.0f;
      headers[i].i_samples = 30;
      p.push_back(rows[i].data());
    }
    rows[2][5] = 12345.678f;
    CSeg2File seg2;
    EXPECT_EQ(seg2.WriteSeg2File(File("made.sg2"), p.data(), headers.data(), 4, UserReport()), 1);
    return testsupport::ReplaceFloat(testsupport::ReadFileBytes(File("made.sg2")), 12345.678f,
                                     std::numeric_limits<float>::quiet_NaN());
  }
};

}  // namespace refused_opens

using refused_opens::RefusedOpenTest;

TEST_F(RefusedOpenTest, EveryOpenReadsBesideTheTracesAndARefusalChangesNothing) {
  using refused_opens::Patched;
  MakeRecord();
  const refused_opens::Memory before = Take();
  ASSERT_EQ(before.store.snapshots, 2);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::string interval3e38 = EightHeader([](exchtest::Record& r) { r.sampling = 3e38f; });
  const std::string nanSample = EightHeader([nan](exchtest::Record& r) { r.samples[4] = nan; });
  const std::string noInterval = EightHeader([](exchtest::Record& r) { r.sampling = 0.0f; }, true);
  const std::string oldest = EightHeader([](exchtest::Record& r) { r.sampling = r.sampling > 300.0f ? 2.0e9f : 500.0f; },
                                         true, true);
  struct Case {
    const char* what;
    int command;
    const char* name;
    std::string bytes;
    std::function<void()> before, after;  // questions before and after the file
    const char* message;                  // what the refusal names ("" when a question was cancelled)
  };
  const auto none = [] {};
  const auto su = [this] {
    ui().QueueDialog({CDlgIntegerInput2::IDD,
                      {{CDlgIntegerInput2::IDC_VALUE1, "24"}, {CDlgIntegerInput2::IDC_VALUE2, "1024"}}, {}, nullptr,
                      IDOK});
    ui().QueueDialog({CDlgFloatInput::IDD, {{CDlgFloatInput::IDC_VALUE, "1.0"}}, {}, nullptr, IDOK});
    for (int a : {IDNO, IDOK, IDOK, IDNO}) ui().QueueAnswer(a);  // IEEE as stored, two notes, one shot
  };
  const auto status = [this](int choice) {
    return [this, choice] {
      ui().QueueDialog({CDlgOpenStatus::IDD, {}, {{choice, 1}}, nullptr, IDOK});
    };
  };
  const auto skip = [this] { ui().QueueDialog({CDlgSkip::IDD, {{CDlgSkip::IDC_SKIP, "1"}}, {}, nullptr, IDOK}); };
  const std::vector<Case> cases = {
      {"synthetic 8-header, interval 3e38", ID_FILE_OPEN_SYNTHETIC_8HD, "big.8hd", interval3e38, none, none,
       "sampling interval is 3e+38"},
      {"8-header with sample skip, new", ID_FILE_OPEN_8HD_SKIP, "big.8hd", interval3e38, skip,
       status(CDlgOpenStatus::IDC_NEW_FILE), "sampling interval is 3e+38"},
      {"8-header with sample skip, appended", ID_FILE_OPEN_8HD_SKIP, "nan.8hd", nanSample, skip,
       status(CDlgOpenStatus::IDC_APPEND), "Trace 2: sample 5 is nan"},
      {"8-header with sample skip, interval question cancelled", ID_FILE_OPEN_8HD_SKIP, "zero.8hd", noInterval, skip,
       [this] {
         ui().QueueDialog({CDlgOpenStatus::IDD, {}, {{CDlgOpenStatus::IDC_NEW_FILE, 1}}, nullptr, IDOK});
         ui().QueueDialog(CDlgSamplingTime::IDD, IDCANCEL);
       },
       ""},
      {"8-header text form, interval 3e38", ID_FILE_OPEN_8HD_TEXT, "fd.txt", "1 0 0 1 1 0 3e38 2 1 2\n", none, none,
       "Trace 1: the sampling interval is 3e+38"},
      {"oldest 8-header, interval 2e9", ID_FILE_OPEN_OLDEST_8HD, "oldest.8hd", oldest, none, none,
       "sampling interval is 2e+09"},
      {"old 8-header appended, NaN sample", ID_FILE_APPEND_OLD_8HD, "nan.8hd", nanSample, none, none,
       "Trace 2: sample 5 is nan"},
      {"old 8-header, NaN sample", ID_FILE_OPEN_OLD_8HD_CONVERTER, "nan.8hd", nanSample, none, none,
       "Trace 2: sample 5 is nan"},
      {"SU, NaN sample", ID_FILE_OPEN_SU, "nan.su", Patched("su_native_le.su", 240, nan), none, su,
       "Trace 1: sample 1 is nan"},
      {"SEG-Y, NaN sample", ID_OPEN_SEGY_FILE, "nan.sgy", Patched("segy_ieee_le.sgy", 3840, nan), none,
       [this] { ui().QueueAnswer(IDNO); },  // IEEE as stored
       "Trace 1: sample 1 is nan"},
      {"SEG-2 with sample skip, NaN sample", ID_FILE_OPEN_SEG2_SKIP, "nan.sg2", Seg2WithNaN(), skip,
       status(CDlgOpenStatus::IDC_APPEND), "Trace 3: sample 6 is nan"},
      {"text columns, one time on every row", ID_FILE_OPEN_TEXT_COLUMNS, "columns.txt", "2 3\n0 1 2\n0 3 4\n0 5 6\n",
       none, none, "sampling interval is 0 microseconds"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::WriteFileBytes(File(c.name), c.bytes);
    ui().messages.clear();
    c.before();
    ui().QueueFile(File(c.name));
    c.after();
    ASSERT_TRUE(Enabled(c.command));
    Run(c.command);
    EXPECT_EQ(ui().PendingDialogs(), 0u);
    EXPECT_EQ(ui().PendingAnswers(), 0u);
    if (*c.message) {
      EXPECT_TRUE(MessageShown(c.message)) << ui().LastMessage();
    }
    EXPECT_TRUE(Take() == before);
  }

  // InterPacific files are chosen after the component.
  testsupport::WriteFileBytes(File("far_Z.dat"), "InterPacific\nSTATION ABC_CN05 x\na b c 3\nDT = 1e30s\nDATA\n1\n2\n3\n");
  ui().QueueDialog({CDlgSelectReceiverComponent::IDD, {}, {{CDlgSelectReceiverComponent::IDC_ALL, 1}}, nullptr, IDOK});
  ui().QueueFiles({File("far_Z.dat")});
  Run(ID_FILE_OPEN_INTERPACIFIC);
  EXPECT_TRUE(MessageShown("Line 4 of far_Z.dat: \"1e30\" is not a number from 0 to 1000.")) << ui().LastMessage();
  EXPECT_TRUE(Take() == before);

  // A file kept replaces the record, which becomes undo level 1.
  testsupport::WriteFileBytes(File("good.8hd"), EightHeader([](exchtest::Record&) {}));
  ui().QueueFile(File("good.8hd"));
  Run(ID_FILE_OPEN_SYNTHETIC_8HD);
  ASSERT_EQ(Count(), 2);
  EXPECT_EQ(parameter.cs_data_title, "good.8hd");
  Run(ID_EDIT_UNDO_TRACES);
  EXPECT_EQ(testsupport::StoreState::Take().rows, before.store.rows);
  EXPECT_EQ(view->m_pfTraceGain, before.gains);
}
