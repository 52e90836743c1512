// The measuring-conditions dialog driven by its keys: the row marker, the
// values and their limits for each recorder, the rows' dialogs opened with
// Enter, and Cancel giving back everything the dialog and its rows changed.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "acquisition/backend/acquisition_dialogs.h"
#include "acquisition/backend/option_dialogs.h"
#include "acquisition/procedures/geometry_entry_dialogs.h"
#include "acquisition_fixture.h"
#include "filelist/group/file_list.h"
#include "core/group/file_group.h"
#include "filelist/lists/line_list.h"
#include "picking/geometry/dlg_header_read.h"

namespace acqtest {

using Dlg = CDlgDataAcquisition;

class MeasuringConditionsTest : public AcquisitionTest {
 protected:
  void TearDown() override {
    g_FileGroup.StartNewList(home.Path("Data"));
    AcquisitionTest::TearDown();
  }
  // A dialog as EditSettings fills it for a back-end, not shown.
  static void Prepare(Dlg& d, CAcquisition& backEnd) {
    d.m_iChannelCode = backEnd.setPRM.disp_ch;
    d.m_iRateCode = backEnd.setPRM.rate;
    d.m_iLengthCode = backEnd.setPRM.m_size;
    d.m_iPreTrigger = backEnd.setPRM.pre_trig;
    d.m_iStackMode = backEnd.setPRM.stk_flg;
    d.m_iTriggerMode = backEnd.TriggerMode;
    d.m_iSaveAux = backEnd.SaveAux;
    backEnd.FillRateList(d);
    d.OnInitDialog();
  }
  static void Press(Dlg& d, const std::vector<int>& keys) {
    for (int vk : keys) d.PressKey(vk);
  }
  static std::vector<int> Repeat(int vk, int n) { return std::vector<int>(static_cast<std::size_t>(n), vk); }
  static std::vector<int> Then(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }
};

// Up and Down move the marker, Left and Right change the marked value
// within its limits (the plain recorder: seven sample intervals).
TEST_F(MeasuringConditionsTest, KeysMoveTheMarkerAndChangeValuesWithinTheirLimits) {
  CAcquisition backEnd;
  struct Case {
    const char* what;
    std::vector<int> keys;
    std::function<int(const Dlg&)> value;
    int expected;
  } cases[] = {
      {"channels up", Then(Repeat(VK_DOWN, 1), {VK_RIGHT}), [](const Dlg& d) { return d.m_iChannelCode; }, 5},
      // The library's recorders have 24 inputs: no "48".
      {"channels top", Then(Repeat(VK_DOWN, 1), Repeat(VK_RIGHT, 9)), [](const Dlg& d) { return d.m_iChannelCode; }, 6},
      {"channels bottom", Then(Repeat(VK_DOWN, 1), Repeat(VK_LEFT, 9)), [](const Dlg& d) { return d.m_iChannelCode; }, 0},
      {"rate top", Then(Repeat(VK_DOWN, 2), Repeat(VK_RIGHT, 9)), [](const Dlg& d) { return d.m_iRateCode; }, 6},
      {"length top", Then(Repeat(VK_DOWN, 3), Repeat(VK_RIGHT, 9)), [](const Dlg& d) { return d.m_iLengthCode; }, 4},
      {"pre-trigger on", Then(Repeat(VK_DOWN, 4), {VK_LEFT}), [](const Dlg& d) { return d.m_iPreTrigger; }, 0},
      {"stack top", Then(Repeat(VK_DOWN, 5), Repeat(VK_RIGHT, 9)), [](const Dlg& d) { return d.m_iStackMode; }, 3},
      {"trigger off", Then(Repeat(VK_DOWN, 6), Repeat(VK_LEFT, 20)), [](const Dlg& d) { return d.m_iTriggerMode; }, 0},
      {"trigger 300 mV", Then(Then(Repeat(VK_DOWN, 6), Repeat(VK_LEFT, 20)), Repeat(VK_RIGHT, 3)),
       [](const Dlg& d) { return d.m_iTriggerMode; }, 3},
      {"re-arm on", Then(Repeat(VK_DOWN, 16), {VK_RIGHT}), [](const Dlg& d) { return d.m_iAutomaticRearm; }, 1},
      {"auxiliary off", Then(Repeat(VK_DOWN, 17), {VK_RIGHT}), [](const Dlg& d) { return d.m_iSaveAux; }, 0},
      {"down stops at 17", Repeat(VK_DOWN, 30), [](const Dlg& d) { return d.m_iRow; }, 17},
      {"up stops at 0", Then(Repeat(VK_DOWN, 2), Repeat(VK_UP, 5)), [](const Dlg& d) { return d.m_iRow; }, 0},
      {"left on a button row changes nothing", Then(Repeat(VK_DOWN, 8), {VK_LEFT}), [](const Dlg& d) { return d.m_iChannelCode; }, 4},
  };
  for (const Case& c : cases) {
    Dlg d;
    Prepare(d, backEnd);
    Press(d, c.keys);
    ASSERT_TRUE(d.UpdateData(true)) << c.what;
    EXPECT_EQ(c.value(d), c.expected) << c.what;
    EXPECT_FALSE(d.IsEnded()) << c.what;
  }
  // The record length follows the codes: 16384 samples of 2000 us.
  Dlg d;
  Prepare(d, backEnd);
  Press(d, Then(Then(Repeat(VK_DOWN, 2), Repeat(VK_RIGHT, 9)), Then({VK_DOWN}, Repeat(VK_RIGHT, 9))));
  EXPECT_EQ(d.GetDlgItemText(Dlg::IDC_RECORD_LENGTH), "32.768");
}

// The focus follows the marker to the row's button; Left and Right move
// between a row's box and its button; Enter on a value row accepts.
TEST_F(MeasuringConditionsTest, FocusFollowsTheRowsButtons) {
  CAcquisitionOptionDialogs options;
  options.editGains = [](CAcquisition&, int) {};
  options.editAllGains = [](CAcquisition&, int) {};
  CAcquisition backEnd;
  Dlg d(options);
  Prepare(d, backEnd);
  EXPECT_EQ(d.FocusItem(), IDOK);
  d.PressKey(VK_UP);
  EXPECT_EQ(d.FocusItem(), Dlg::IDC_SETUP_ID);
  d.PressKey(VK_LEFT);
  EXPECT_EQ(d.FocusItem(), Dlg::IDC_ID);
  d.PressKey(VK_RIGHT);
  EXPECT_EQ(d.FocusItem(), Dlg::IDC_SETUP_ID);
  Press(d, Repeat(VK_DOWN, 7));
  EXPECT_EQ(d.FocusItem(), Dlg::IDC_GAIN1);
  d.PressKey(VK_RIGHT);
  EXPECT_EQ(d.FocusItem(), Dlg::IDC_GAIN2);
  Press(d, Repeat(VK_DOWN, 5));
  EXPECT_EQ(d.m_iRow, Dlg::kRowInterval);
  d.PressKey(VK_LEFT);
  EXPECT_EQ(d.FocusItem(), Dlg::IDC_INTERVAL);
  Press(d, Then(Repeat(VK_UP, 20), {VK_DOWN}));  // row 1: a value row
  EXPECT_EQ(d.m_iRow, Dlg::kRowChannels);
  EXPECT_EQ(d.FocusItem(), IDOK);
  d.PressKey(VK_RETURN);
  EXPECT_TRUE(d.IsEnded());
  EXPECT_EQ(d.Result(), IDOK);
}

// What each recorder offers: the networked recorder has 11 intervals, no
// auxiliary row and no channels beyond its own; the 24-bit recorder takes
// 16384 samples only below its fastest rate; a downhole line sets no
// surface receivers.
TEST_F(MeasuringConditionsTest, RowsAndLimitsFollowTheRecorder) {
  {
    CAcquisitionPellow pellow;
    pellow.nPellowChanneles = 24;
    Dlg d;
    d.m_bNetworked = 1;
    d.m_nRecorderChannels = 24;
    Prepare(d, pellow);
    EXPECT_EQ(d.m_csRateTexts, (std::vector<std::string>{"20.833", "31.25", "62.5", "125", "250", "500", "1000",
                                                          "2000", "4000", "8000", "16000"}));
    Press(d, Then(Repeat(VK_DOWN, 2), Repeat(VK_RIGHT, 12)));
    EXPECT_EQ(d.m_iRateCode, 10);  // reachable with the networked recorder only
    Press(d, Then({VK_UP}, Repeat(VK_RIGHT, 5)));
    EXPECT_EQ(d.m_iChannelCode, 6);  // 24 channels
    EXPECT_FALSE(d.FindControl(Dlg::IDC_CHANNELS_FIRST + 7)->visible);
    EXPECT_TRUE(d.FindControl(Dlg::IDC_CHANNELS_FIRST + 6)->visible);
    EXPECT_FALSE(d.FindControl(Dlg::IDC_AUX_ON)->visible);
    Press(d, Repeat(VK_DOWN, 30));
    EXPECT_EQ(d.m_iRow, 16);
  }
  {
    // Eight channels: no spread; the marker passes its row.
    CAcquisitionPellow pellow;
    Dlg d;
    d.m_bNetworked = 1;
    d.m_nRecorderChannels = 8;
    Prepare(d, pellow);
    EXPECT_FALSE(d.FindControl(Dlg::IDC_SPREAD)->enabled);
    Press(d, Repeat(VK_DOWN, 8));
    EXPECT_EQ(d.m_iRow, Dlg::kRowHold);
    d.PressKey(VK_DOWN);
    EXPECT_EQ(d.m_iRow, Dlg::kRowSource);
  }
  {
    CAcquisitionXP24 xp24;
    xp24.setPRM.m_size = 4;
    xp24.setPRM.rate = 1;
    Dlg d;
    d.m_bXP24 = 1;
    Prepare(d, xp24);
    EXPECT_TRUE(d.FindControl(Dlg::IDC_LENGTH_16384)->visible);
    Press(d, Then(Repeat(VK_DOWN, 2), {VK_LEFT}));
    EXPECT_EQ(d.m_iRateCode, 0);
    EXPECT_EQ(d.m_iLengthCode, 3);
    EXPECT_FALSE(d.FindControl(Dlg::IDC_LENGTH_16384)->visible);
    Press(d, {VK_DOWN, VK_RIGHT});
    EXPECT_EQ(d.m_iLengthCode, 3);
    Press(d, {VK_UP, VK_RIGHT, VK_DOWN, VK_RIGHT});
    EXPECT_EQ(d.m_iLengthCode, 4);
  }
  {
    CAcquisition plain;
    Dlg d;
    d.m_iProcedureKind = 6;
    Prepare(d, plain);
    EXPECT_EQ(d.FindControl(Dlg::IDC_SETUP_SOURCE)->label, "Setup receiver location");
    EXPECT_FALSE(d.FindControl(Dlg::IDC_FIRST_RECEIVER)->visible);
    Press(d, Repeat(VK_DOWN, 10));
    EXPECT_EQ(d.m_iRow, Dlg::kRowSource);
    d.PressKey(VK_DOWN);
    EXPECT_EQ(d.m_iRow, Dlg::kRowLineID);
  }
}

// F2 on the acquisition screen opens the dialog; its keys set the
// recording parameters, which are stored; Esc changes nothing.
TEST_F(MeasuringConditionsTest, DrivenFromTheAcquisitionScreen) {
  StartAcquisition();
  a().setPRM.disp_ch = 4;
  a().setPRM.m_size = 0;
  a().setPRM.stk_flg = 1;
  DialogResponse r;
  r.templateId = Dlg::IDD;
  r.action = [](CDialog& d) {
    for (int vk : {VK_DOWN, VK_RIGHT, VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_DOWN, VK_RIGHT, VK_RETURN}) d.PressKey(vk);
  };
  ui().QueueDialog(r);
  Key(VK_F2);
  EXPECT_EQ(a().setPRM.disp_ch, 5);
  EXPECT_EQ(a().setPRM.m_size, 1);
  EXPECT_EQ(a().setPRM.stk_flg, 2);
  int stored = 0;
  CSettingsSection().GetInt("setPRM.m_size", stored);
  EXPECT_EQ(stored, 1);

  r.action = [](CDialog& d) {
    for (int vk : {VK_DOWN, VK_LEFT, VK_LEFT, VK_DOWN, VK_DOWN, VK_RIGHT, VK_ESCAPE}) d.PressKey(vk);
  };
  ui().QueueDialog(r);
  Key(VK_F2);
  EXPECT_EQ(a().setPRM.disp_ch, 5);
  EXPECT_EQ(a().setPRM.m_size, 1);
  EXPECT_TRUE(ui().dialogErrors.empty()) << ui().dialogErrors.front();
}

// Enter on a row with a button opens the row's dialog. With Cancel, all the
// row dialogs changed goes back (the stored trigger level too); with OK it
// stays.
// Without other dialogs put in their place, the Gain1 row opens the
// back-end's own gain dialog; its change is kept on OK.
TEST_F(MeasuringConditionsTest, GainRowOpensTheBackEndsOwnDialog) {
  StartAcquisition();
  a().gain_bf[0] = 1;
  a().setPRM.disp_ch = 6;  // 24 channels
  DialogResponse outer;
  outer.templateId = Dlg::IDD;
  outer.button = IDOK;
  outer.action = [](CDialog& dialog) {
    auto& d = static_cast<Dlg&>(dialog);
    d.PressKey(VK_UP);
    for (int i = 0; i < 7; ++i) d.PressKey(VK_DOWN);
    d.PressKey(VK_RETURN);  // Gain1 (Individual)
    EXPECT_EQ(d.m_bSubDialogChanged, 1);
  };
  ui().QueueDialog(outer);
  DialogResponse gain;
  gain.templateId = CDlgGain::IDD;
  gain.button = IDOK;
  gain.action = [](CDialog& d) { d.PressKey(VK_RIGHT); };
  ui().QueueDialog(gain);
  EXPECT_EQ(a().EditSettings(view.get(), 48), 1);
  EXPECT_EQ(ui().shownDialogs, (std::vector<int>{Dlg::IDD, CDlgGain::IDD}));
  EXPECT_TRUE(ui().dialogErrors.empty()) << ui().dialogErrors.front();
  EXPECT_EQ(a().gain_bf[0], 2);
}

TEST_F(MeasuringConditionsTest, RowDialogsAndCancel) {
  StartAcquisition();
  a().NextID = 1;
  a().fSourcePosition = 2.0f;
  a().gain_bf[0] = 1;
  a().bAutomaticShift = 1;
  a().iReferenceChannel = 11;
  a().iCableChannel = 0;
  a().SignalTriggerLevel = 10.0f;
  a().setPRM.disp_ch = 6;  // 24 channels
  int gainChannels = 0;
  CAcquisitionOptionDialogs options;
  options.editGains = [&](CAcquisition& backEnd, int channels) {
    backEnd.gain_bf[0] = 3;
    gainChannels = channels;
  };
  options.editSpread = [](CSpreadSettings& s, int) {
    s.iCableChannel = 1;
    return true;
  };
  options.editAutomaticShift = [](int& shift, int& reference, int) {
    shift = 0;
    reference = 40;
    return true;
  };
  for (const int button : {IDCANCEL, IDOK}) {
    ui().shownDialogs.clear();
    DialogResponse outer;
    outer.templateId = Dlg::IDD;
    outer.button = button;
    outer.action = [&](CDialog& dialog) {
      auto& d = static_cast<Dlg&>(dialog);
      d.PressKey(VK_UP);
      d.PressKey(VK_RETURN);  // Setup ID
      for (int i = 0; i < 7; ++i) d.PressKey(VK_DOWN);
      d.PressKey(VK_RETURN);  // Gain1 (Individual)
      d.PressKey(VK_DOWN);
      d.PressKey(VK_DOWN);
      d.PressKey(VK_RETURN);  // Spread
      d.PressKey(VK_DOWN);
      d.PressKey(VK_RETURN);  // Setup source location
      for (int i = 0; i < 4; ++i) d.PressKey(VK_DOWN);
      d.PressKey(VK_RETURN);  // Setup signal trigger level
      d.PressKey(VK_DOWN);
      d.PressKey(VK_RETURN);  // Setup automatic shift stack
      EXPECT_EQ(d.m_nID, 2);
      EXPECT_FLOAT_EQ(d.m_fSourcePosition, 3.0f);
      EXPECT_FLOAT_EQ(d.m_fSignalTriggerLevel, 15.0f);
      EXPECT_EQ(d.m_bSubDialogChanged, 1);
      EXPECT_FALSE(d.IsEnded());
    };
    ui().QueueDialog(outer);
    DialogResponse up;
    up.action = [](CDialog& d) { d.PressKey(VK_UP); };
    up.templateId = CDlgSetID::IDD;
    ui().QueueDialog(up);
    up.templateId = CDlgSetPosition::IDD;
    ui().QueueDialog(up);
    up.templateId = CDlgSignalTriggerLevel::IDD;
    ui().QueueDialog(up);
    EXPECT_EQ(a().EditSettings(view.get(), 48, options), button == IDOK ? 1 : 0);
    EXPECT_EQ(ui().shownDialogs, (std::vector<int>{Dlg::IDD, CDlgSetID::IDD, CDlgSetPosition::IDD,
                                                   CDlgSignalTriggerLevel::IDD}));
    EXPECT_TRUE(ui().dialogErrors.empty()) << ui().dialogErrors.front();
    EXPECT_EQ(gainChannels, 24);
    float storedLevel = 0.0f;
    CSettingsSection().GetFloat("SignalTriggerLevel", storedLevel);
    if (button == IDCANCEL) {
      EXPECT_EQ(a().NextID, 1);
      EXPECT_FLOAT_EQ(a().fSourcePosition, 2.0f);
      EXPECT_EQ(a().gain_bf[0], 1);
      EXPECT_EQ(a().iCableChannel, 0);
      EXPECT_EQ(a().bAutomaticShift, 1);
      EXPECT_EQ(a().iReferenceChannel, 11);
      EXPECT_FLOAT_EQ(a().SignalTriggerLevel, 10.0f);
      EXPECT_FLOAT_EQ(storedLevel, 10.0f);
    } else {
      EXPECT_EQ(a().NextID, 2);
      EXPECT_FLOAT_EQ(a().fSourcePosition, 3.0f);
      EXPECT_EQ(a().gain_bf[0], 3);
      EXPECT_EQ(a().iCableChannel, 1);
      EXPECT_EQ(a().bAutomaticShift, 0);
      EXPECT_EQ(a().iReferenceChannel, 24);  // kept within 0-24
      EXPECT_FLOAT_EQ(a().SignalTriggerLevel, 15.0f);
      EXPECT_FLOAT_EQ(storedLevel, 15.0f);
    }
  }
}

// With "Irregular receiver interval" the interval row opens the table of
// one receiver distance per recorded channel; its OK takes the distances.
TEST_F(MeasuringConditionsTest, IrregularIntervalsAreEditedInTheChannelTable) {
  StartAcquisition();
  a().bManualReceiverInterval = 1;
  a().setPRM.disp_ch = 6;  // 24 channels
  for (int i = 0; i < kAcquisitionChannels; ++i) a().iReceiverDistance[i] = 100 * i;
  DialogResponse outer;
  outer.templateId = Dlg::IDD;
  outer.action = [](CDialog& d) {
    for (int i = 0; i < 12; ++i) d.PressKey(VK_DOWN);
    d.PressKey(VK_RETURN);  // Setup receiver interval
  };
  ui().QueueDialog(outer);
  DialogResponse table;
  table.templateId = CDlgHeaderRead::IDD;
  table.action = [](CDialog& d) {
    EXPECT_EQ(static_cast<CDlgHeaderRead&>(d).m_nTraces, 24);
    d.SetDlgItemText(CDlgHeaderRead::CellId(2, CDlgHeaderRead::kReceiver), "250");
  };
  ui().QueueDialog(table);
  ASSERT_EQ(a().EditSettings(view.get(), 24), 1);
  EXPECT_TRUE(ui().dialogErrors.empty()) << ui().dialogErrors.front();
  EXPECT_EQ(a().iReceiverDistance[2], 250);
  EXPECT_EQ(a().iReceiverDistance[3], 300);
}

// "Setup line ID": a new line ID asks whether to start a new file list and
// whether to append to the line's existing list; both take effect on OK only.
TEST_F(MeasuringConditionsTest, NewLineIdTakesEffectOnOk) {
  StartAcquisition();
  ASSERT_EQ(g_pSurveyLine->LineIdText(), "aa");
  const std::string folder = CAcquisition::DataFolder();
  ASSERT_TRUE(platform::FolderExists(folder) || platform::MakeFolders(folder));
  // The list of line "cd" holds two records; the group in memory one of line "aa".
  for (const char* name : {"rlcd0001.sg2", "rlcd0002.sg2", "rlaa0001.sg2"}) std::ofstream(platform::JoinPath(folder, name)) << "x";
  g_FileGroup.StartNewList(folder);
  ASSERT_EQ(g_FileGroup.TryAddDownholeDepthFile("rlcd0001.sg2", 0.0f, 0.0f, 1.0f, 0), 1);
  ASSERT_EQ(g_FileGroup.TryAddDownholeDepthFile("rlcd0002.sg2", 1.0f, 0.0f, 1.0f, 0), 2);
  CLineListRecord line;
  line.lineIndex = 2 * 26 + 3;
  ASSERT_FALSE(FileGroupWriteLineList(g_FileList, platform::JoinPath(folder, "rlcd.xml"), line, nullptr).empty());
  g_FileGroup.StartNewList(folder);
  ASSERT_EQ(g_FileGroup.TryAddDownholeDepthFile("rlaa0001.sg2", 0.0f, 0.0f, 1.0f, 0), 1);

  for (const int button : {IDCANCEL, IDOK}) {
    ui().messages.clear();
    DialogResponse outer;
    outer.templateId = Dlg::IDD;
    outer.button = button;
    outer.action = [](CDialog& d) {
      for (int i = 0; i < 13; ++i) d.PressKey(VK_DOWN);
      d.PressKey(VK_RETURN);  // Setup line ID
      EXPECT_EQ(static_cast<Dlg&>(d).GetDlgItemText(Dlg::IDC_LINE_ID), "cd");
    };
    ui().QueueDialog(outer);
    DialogResponse lineId;
    lineId.templateId = CDlgSetLineID::IDD;
    lineId.action = [](CDialog& d) {
      for (int vk : {VK_UP, VK_UP, VK_UP, VK_LEFT, VK_UP, VK_UP}) d.PressKey(vk);  // "cd"
    };
    ui().QueueDialog(lineId);
    ui().QueueAnswer(IDYES);  // a new file list
    ui().QueueAnswer(IDYES);  // append to rlcd.xml
    a().EditSettings(view.get(), 48);
    ASSERT_EQ(ui().messages.size(), 2u) << ui().LastMessage();
    EXPECT_EQ(ui().messages[0].text, "Line ID was changed. Make new file list?");
    EXPECT_EQ(ui().messages[1].text,
              "rlcd.xml already exists. Append to this file ? \n\n(If no, the file will be overwritten.)");
    if (button == IDCANCEL) {
      EXPECT_EQ(g_pSurveyLine->LineIdText(), "aa");
      ASSERT_EQ(g_FileList.nFiles, 1);
    } else {
      EXPECT_EQ(g_pSurveyLine->LineIdText(), "cd");
      EXPECT_EQ(g_FileList.nFiles, 2);
    }
  }
}

}  // namespace acqtest
