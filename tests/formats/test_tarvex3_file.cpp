// Tarvex-3 text files and the 416MX SEG1 open command.
#include <string>

#include "app/command_ids.h"
#include "assembly/menus.h"
#include "app/test_view_env.h"
#include "formats/recorders/tarvex/tarvex3_file.h"
#include "formats/text/text_imports_menus.h"
#include "platform/paths.h"

using namespace viewtest;
using platform::DialogResponse;
using platform::IDCANCEL;
using platform::IDOK;

namespace {

// Line 1: fields at 24, 28 and 32, interval (us) at 41; then `values`
// integers, trace t's sample j being t * 10000 + j.
std::string Tarvex3Text(int values, const char* field24 = "  1k") {
  // The offsets hold only while this text is 24 characters long and field24 is 4: " 500" then
  // starts at 28, "  20" at 32 and, after five blanks, "250" at 41.
  std::string line = "TARVEX3 2013/05/21 10:00";  // 24 characters
  line += field24;
  line += " 500  20     250 end";
  std::string text = line + "\n";
  // A trace takes 990 values, so k = 990 is sample 0 of trace 1 and is written as 10000. Three
  // full traces need 2970 values.
  for (int k = 0; k < values; ++k) text += std::to_string((k / 990) * 10000 + k % 990) + (k % 10 == 9 ? "\n" : " ");
  return text;
}

// Answers dialog 157, the receiver and source geometry, with the texts as a user would type them.
// Passing IDCANCEL as the button refuses it.
DialogResponse KeyMake(const char* first, const char* interval, const char* source, int button = IDOK) {
  return DialogResponse{157, {{1109, first}, {1110, interval}, {1107, source}}, {}, nullptr, button};
}

}  // namespace

class Tarvex3Test : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    // The geometry is a global, so without this reset the values keyed in one test would still be
    // there in the next.
    g_KeyFileGeometry = CKeyFileGeometry();
  }
  // The command asks its questions while Run is working, so a test must queue its dialog answers
  // before calling this.
  void Open(const std::string& text) {
    testsupport::WriteFileBytes(File("t3.txt"), text);
    ui().QueueFile(File("t3.txt"));
    Run(ID_OPEN_TARVEX3_FILE);
  }
};

TEST_F(Tarvex3Test, FirstFileMakesThreeTracesWithTheKeyGeometryAndScales) {
  ui().QueueDialog(KeyMake("10", "2", "5"));
  Open(Tarvex3Text(2970));
  ASSERT_EQ(Count(), 3);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(H(k).i_channel, k + 1);
    // The headers hold 100 times the keyed position: first receiver 10 and interval 2 give 10, 12
    // and 14, stored as 1000, 1200 and 1400. The source, 5, becomes 500 likewise.
    EXPECT_EQ(H(k).i_receiver, 1000 + 200 * k);
    EXPECT_EQ(H(k).i_source, 500);
    EXPECT_EQ(H(k).i_component, 1);
    EXPECT_EQ(H(k).i_samples, 990);
    // The header keeps the interval in microseconds as the file gives it, while the parameter
    // below holds it in milliseconds: 250 and 0.25.
    EXPECT_FLOAT_EQ(H(k).f_sampling, 250.0f);
    // The last sample of each trace; a split at any length but 990 would put another number here.
    EXPECT_EQ(S(k, 989), k * 10000 + 989.0f);
  }
  EXPECT_FLOAT_EQ(parameter.f_sampling_ms, 0.25f);
  EXPECT_FLOAT_EQ(parameter.f_first_receiver, 10.0f);
  EXPECT_FLOAT_EQ(parameter.f_last_receiver, 14.0f);
  EXPECT_FLOAT_EQ(parameter.plotscale, 200.0f);
  EXPECT_FLOAT_EQ(parameter.hscale, 10.0f);
  EXPECT_FLOAT_EQ(parameter.vscale, 0.05f);
  EXPECT_EQ(g_nLoadCount, 1);
  EXPECT_FLOAT_EQ(g_KeyFileGeometry.fReceiverInterval, 2.0f);
  const std::string log = testsupport::ReadFileBytes(platform::LogPath("tarvex3.txt"));
  EXPECT_NE(log.find("10000 \n500 \n20 \n250 \n"), std::string::npos) << log;

  // A second file keeps the scales.
  parameter.plotscale = 33.0f;
  // With traces in memory, dialog 174 comes before the geometry one. Its option 1119 replaces
  // them, as the count stays 3 instead of growing to 6.
  ui().QueueDialog(DialogResponse{174, {}, {{1119, 1}}, nullptr, IDOK});
  ui().QueueDialog(KeyMake("0", "1", "0"));
  // "1234" leaves no blank between the time and the field, so the line reads "10:001234 500" and
  // can be split only by offset.
  Open(Tarvex3Text(2970, "1234"));
  EXPECT_EQ(Count(), 3);
  EXPECT_FLOAT_EQ(parameter.plotscale, 33.0f);
  EXPECT_TRUE(ui().dialogErrors.empty());
}

TEST_F(Tarvex3Test, AppendingToTwentyFourTracesNumbersTheNewOnesTwentyFiveToTwentySeven) {
  Shot shot;
  shot.traces = 24;
  shot.Write(File("in.sg2"));
  OpenNew(File("in.sg2"));
  ASSERT_EQ(Count(), 24);
  ui().QueueDialog(174);  // "Append to present data" is preselected
  // Appending asks one question more than replacing does: dialog 143, between 174 and the
  // geometry. The answers must be queued in that order.
  ui().QueueDialog(DialogResponse{143, {{1000, "7"}}, {{1097, 1}}, nullptr, IDOK});
  ui().QueueDialog(KeyMake("30", "1", "7"));
  Open(Tarvex3Text(2970));
  ASSERT_EQ(Count(), 27);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(H(24 + k).i_channel, 25 + k);
    // First receiver 30 and interval 1 give 3000, 3100 and 3200; the numbering of positions starts
    // from the keyed value, not from the 24 traces before.
    EXPECT_EQ(H(24 + k).i_receiver, 3000 + 100 * k);
    EXPECT_EQ(H(24 + k).i_component, 3);
    EXPECT_EQ(S(24 + k, 5), k * 10000 + 5.0f);
  }
  EXPECT_FLOAT_EQ(g_KeyFileGeometry.fSourcePosition, 7.0f);
  EXPECT_TRUE(ui().dialogErrors.empty());
}

TEST_F(Tarvex3Test, WrongValueCountsAndCancelledQuestionsChangeNothing) {
  Shot shot;
  shot.Write(File("in.sg2"));
  OpenNew(File("in.sg2"));
  // One sample and one header, taken before the cases run, stand for the state that each of them
  // must leave alone.
  const float s00 = S(0, 0);
  const CHeader h0 = H(0);
  struct Case {
    const char* what;
    std::string text;
    // Answers in the order the command asks for them; the list ends at the last question the case
    // should reach.
    std::vector<DialogResponse> dialogs;
  };
  // 2969 and 2971 lie one below and one above three full traces. These cases queue no geometry
  // answer, and the empty file queues none at all.
  const Case cases[] = {
      {"2969 values", Tarvex3Text(2969), {DialogResponse{174, {}, {{1119, 1}}, nullptr, IDOK}}},
      {"2971 values", Tarvex3Text(2971), {DialogResponse{174, {}, {{1119, 1}}, nullptr, IDOK}}},
      {"empty", "", {}},
      {"open status closed", Tarvex3Text(2970), {DialogResponse{174, {}, {}, nullptr, IDCANCEL}}},
      {"shot location cancelled", Tarvex3Text(2970), {DialogResponse{174, {}, {}, nullptr, IDOK}, DialogResponse{143, {}, {}, nullptr, IDCANCEL}}},
      {"key cancelled", Tarvex3Text(2970),
       {DialogResponse{174, {}, {{1119, 1}}, nullptr, IDOK}, KeyMake("0", "1", "0", IDCANCEL)}},
  };
  for (const Case& c : cases) {
    for (const auto& d : c.dialogs) ui().QueueDialog(d);
    Open(c.text);
    // The shot written above has 12 traces. The cases share one view, so a change made by one
    // would also show in those after it.
    EXPECT_EQ(Count(), 12) << c.what;
    EXPECT_EQ(S(0, 0), s00) << c.what;
    EXPECT_EQ(H(0).i_receiver, h0.i_receiver) << c.what;
    EXPECT_EQ(H(0).i_samples, h0.i_samples) << c.what;
    // An answer left over would mean the command stopped before the question meant for it, and it
    // would then be taken by the next case.
    EXPECT_EQ(ui().PendingDialogs(), 0u) << c.what;
  }
}

TEST_F(Tarvex3Test, Seg1OpenRefusesWhatItCannotRead) {
  Shot shot;
  shot.Write(File("in.sg2"));
  OpenNew(File("in.sg2"));
  const float s00 = S(0, 0);
  // Not confirmed: nothing asked further.
  ui().QueueDialog(174, IDCANCEL);
  Run(ID_OPEN_416MX_SEG1_FILE);
  EXPECT_EQ(ui().fileDialogs.size(), 1u);  // the SEG-2 open only
  // A file that is not a SEG1 file.
  testsupport::WriteFileBytes(File("x.seg1"), std::string(300, 'z'));
  ui().QueueDialog(DialogResponse{174, {}, {{1119, 1}}, nullptr, IDOK});
  ui().QueueFile(File("x.seg1"));
  Run(ID_OPEN_416MX_SEG1_FILE);
  EXPECT_EQ(Count(), 12);
  EXPECT_EQ(S(0, 0), s00);
  ui().QueueDialog(DialogResponse{174, {}, {{1119, 1}}, nullptr, IDOK});
  // This file is never written, so the open itself fails, unlike the one above, which opens but
  // holds only the letter z.
  ui().QueueFile(File("missing.seg1"));
  Run(ID_OPEN_416MX_SEG1_FILE);
  EXPECT_TRUE(MessageShown("error in opening file"));
  EXPECT_EQ(Count(), 12);
}

TEST_F(Tarvex3Test, MenuEntriesOfTheFullAndTheShortMenus) {
  platform::MenuResource full = LoadMenuResource(IDR_COMPLETE_MENU, 0);
  const platform::MenuItem* tarvex = full.FindPopupOf(ID_OPEN_TARVEX3_FILE);
  ASSERT_NE(tarvex, nullptr);
  EXPECT_EQ(tarvex->text, "QEL Tarvex series");
  // Compares pointers: both commands must stand in the very same popup, not just in two with equal
  // text.
  EXPECT_EQ(full.FindPopupOf(ID_OPEN_416MX_SEG1_FILE), tarvex);
  ASSERT_NE(full.FindPopupOf(ID_OPEN_HIOKI_8860_FILE), nullptr);
  EXPECT_EQ(full.FindPopupOf(ID_OPEN_HIOKI_8860_FILE)->text, "Memory recorder");
  EXPECT_EQ(full.FindPopupOf(ID_READ_PEMRY_FILE)->text, "etc.");

  platform::MenuResource shortMenu = LoadMenuResource(IDR_MAINFRAME, 0);
  // The short menu has the command in the popup that also holds Exit.
  EXPECT_EQ(shortMenu.FindPopupOf(ID_OPEN_TARVEX3_FILE), shortMenu.FindPopupOf(ID_APP_EXIT));
  // The Nagoya and binary imports have no menu item.
  for (int id : full.CommandIds()) EXPECT_TRUE(id != ID_READ_NAGOYA_TEXT_FILE && id != ID_OPEN_BINARY_WAVEFORM_FILE) << id;
  // The list includes the two imports without a menu item: their commands must still be registered
  // with the view.
  for (int id : {ID_OPEN_TARVEX3_FILE, ID_OPEN_416MX_SEG1_FILE, ID_OPEN_HIOKI_8840_FILE, ID_OPEN_HIOKI_8826_FILE,
                 ID_OPEN_HIOKI_8860_FILE, ID_HIOKI_INPUT_GAIN, ID_READ_LASER_DOPPLER_FILE, ID_READ_PEMRY_FILE,
                 ID_OPEN_TEXT_DATA_FILE, ID_READ_ARLO_VENN_FILE, ID_READ_NAGOYA_TEXT_FILE, ID_OPEN_BINARY_WAVEFORM_FILE,
                 ID_READ_OSTBY_FENNICK_FILE, ID_READ_DORNAY_FENNICK_FILE, ID_WRITE_DORNAY_FENNICK_FILE})
    EXPECT_TRUE(view->m_commands.Has(id)) << id;
}
