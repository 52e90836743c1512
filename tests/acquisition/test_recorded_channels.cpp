// Every channel a crew records is saved at its receiver, from the recorder
// to the saved file, for every channel count each recorder offers and
// every cable arrangement and direction: the simulated recorders mark each
// input with its number, so that the trace a saved file holds can be traced
// back to the input that recorded it; the noise monitor shows the same
// inputs on the same rows. The measuring conditions say when a channel
// count leaves receivers of a reversed cable unrecorded.
#include <algorithm>
#include <cmath>
#include <set>

#include "acquisition/backend/measuring_conditions_dialog.h"
#include "acquisition_fixture.h"
#include "core/dialogs/generic_dialogs.h"
#include "display/plots/plot_geometry.h"
#include "saved_records.h"
#include "support/recording_canvas.h"

namespace acqtest {


class RecordedChannels : public AcquisitionTest {
 protected:
  // Arms with F3, looks at the monitor, triggers with Enter and saves;
  // the saved file's path.
  std::string ShootAndSave() {
    ui().QueueDialog(CDlgMyMessageBox::IDD, IDOK);  // Save to HDD? Yes
    const int id = a().NextID;
    Key(VK_F3);
    EXPECT_TRUE(RunUntil([&] { return loop()->PassesDrawn() >= 2; }));
    monitor.assign(loop()->Values(), loop()->Values() + kMonitorValueCount);
    monitorRows = loop()->Rows();
    Key(VK_RETURN);
    EXPECT_TRUE(RunUntil([&] { return a().bArmed == 0 && a().bRecordReady == 1; }));
    return DataFile(platform::Format("rl%s%04d.sg2", g_pSurveyLine->LineIdText().c_str(), id));
  }
  std::vector<std::int32_t> monitor;
  int monitorRows = 0;
};

// The three simulated libraries, each channel count they offer (1 to 24:
// the recorders have 24 inputs), every spread: the saved file holds one
// trace per recorded input, at the input's receiver, in receiver order,
// with the gain chosen for that trace, and the auxiliary trace after the
// last receiver; the monitor shows each input on its receiver's row, and
// the record drawn after the shot has every trace inside its frame.
TEST_F(RecordedChannels, EveryInputOfEveryLibraryIsSavedAtItsReceiver) {
  for (const Kind kind : {Kind::Plain, Kind::XP, Kind::XP24}) {
    TearDown();
    SetUp();
    StartAcquisition(kind);
    sim.Set("input_marks", 1);
    a().bUseModelessDialog = 0;
    a().setPRM.stk_flg = kStackNo;
    const float f = a().fFullScaleVolts / static_cast<float>(a().nFullScaleCounts);
    for (int t = 0; t < 24; ++t) a().gain_bf[t] = static_cast<unsigned char>(t % a().nGainCount);
    for (int code = 0; code <= 6; ++code) {
      const int channels = kChannelCountOfCode[code];
      for (const CSpreadSettings& spread : SpreadsOf(channels)) {
        const std::string name = std::string(a().BackEndName()) + " " + SpreadName(channels, spread);
        a().setPRM.disp_ch = static_cast<std::uint8_t>(code);
        a().SetSpread(spread);
        const std::string path = ShootAndSave();
        const SavedRecord saved = ReadSaved(path);
        ASSERT_EQ(saved.count, channels + 1) << name << ": " << ui().LastMessage();
        std::set<int> inputs;
        int lastReceiver = -1;
        for (int t = 0; t < channels; ++t) {
          const CHeader& h = saved.headers[static_cast<std::size_t>(t)];
          const int input = static_cast<int>(std::lround(saved.rows[t][5] * static_cast<float>(h.i_gain) / f / 100.0f)) - 1;
          const int receiver = ReceiverOfInput(input, spread);
          EXPECT_TRUE(inputs.insert(input).second) << name << ": input " << input << " twice";
          EXPECT_EQ(h.i_receiver, 100 * receiver) << name << " trace " << t << " input " << input;
          EXPECT_GT(receiver, lastReceiver) << name << " trace " << t;
          lastReceiver = receiver;
          EXPECT_EQ(h.i_gain, static_cast<int>(a().GainOfCode(a().gain_bf[t]))) << name << " trace " << t;
          EXPECT_EQ(monitor[static_cast<std::size_t>(receiver)], 100 * (input + 1)) << name << " row " << receiver;
        }
        EXPECT_EQ(inputs.size(), static_cast<std::size_t>(channels)) << name;
        EXPECT_TRUE(inputs.empty() || (*inputs.begin() == 0 && *inputs.rbegin() == channels - 1)) << name;
        // Rows of receivers no input records show nothing; the auxiliary
        // input follows the last row.
        ASSERT_EQ(monitorRows, lastReceiver + 1) << name;
        for (int row = 0; row < monitorRows; ++row)
          if (std::find_if(inputs.begin(), inputs.end(), [&](int i) { return ReceiverOfInput(i, spread) == row; }) ==
              inputs.end())
            EXPECT_EQ(monitor[static_cast<std::size_t>(row)], 0) << name << " row " << row;
        EXPECT_EQ(monitor[static_cast<std::size_t>(monitorRows)], 100 * (kLibraryAuxRow + 1)) << name;
        const CHeader& aux = saved.headers[static_cast<std::size_t>(channels)];
        EXPECT_EQ(aux.i_receiver, 100 * (lastReceiver + 1)) << name;
        EXPECT_NEAR(saved.rows[channels][5] * static_cast<float>(aux.i_gain) / f, 100.0f * (kLibraryAuxRow + 1), 0.5f)
            << name;
        // The record as the screen shows it after the save: the frame
        // reaches from the first receiver to the auxiliary trace.
        platform::RecordingCanvas canvas(Rect{0, 0, 2500, -1800});
        view->OnDraw(canvas);
        ASSERT_FALSE(view->m_timeGridLines.empty()) << name;
        const int frameTop = -view->m_timeGridLines.front().top, frameBottom = -view->m_timeGridLines.front().bottom;
        for (int t = 0; t < parameter.i_number_of_traces; ++t) {
          const float y = (TracePositionMetres(g_TraceStore.pHeaders[t], parameter.i_data_kind) - g_fDistanceAxisStart) *
                              parameter.plotscale + static_cast<float>(YORG_0);
          EXPECT_GE(y, static_cast<float>(frameTop)) << name << " trace " << t;
          EXPECT_LE(y, static_cast<float>(frameBottom)) << name << " trace " << t;
        }
      }
    }
  }
}

// Measuring conditions (F2): a channel count that records a reversed cable
// only in part is named with the receivers it leaves unrecorded, as the
// count changes and as the spread does; a count that records whole cables
// says nothing.
TEST_F(RecordedChannels, MeasuringConditionsSayWhichReceiversAreNotRecorded) {
  StartAcquisition();
  std::vector<std::string> notes;
  DialogResponse settings;
  settings.templateId = CDlgDataAcquisition::IDD;
  settings.button = IDCANCEL;
  settings.action = [&](CDialog& d) {
    auto note = [&d] {
      const Control* c = d.FindControl(CDlgDataAcquisition::IDC_SPREAD_NOTE);
      return c && c->visible ? c->label : std::string("(none)");
    };
    notes.push_back(note());  // 12 channels
    d.PressKey(VK_DOWN);      // the channels row
    d.PressKey(VK_RIGHT);     // 16
    notes.push_back(note());
    d.PressKey(VK_RIGHT);  // 24
    notes.push_back(note());
    d.PressKey(VK_LEFT);
    d.PressKey(VK_LEFT);
    d.PressKey(VK_LEFT);  // 8: the first cable is laid from the recorder
    notes.push_back(note());
    d.PressKey(VK_RIGHT);
    d.PressKey(VK_RIGHT);  // 16 again, and the second cable turned round
    d.PressButton(CDlgDataAcquisition::IDC_SPREAD);
    notes.push_back(note());
  };
  DialogResponse spread;
  spread.templateId = CDlgSpread::IDD;
  spread.action = [](CDialog& d) {
    d.PressKey(VK_DOWN);  // the second cable
    d.PressKey(VK_LEFT);  // 13 to 24
  };
  ui().QueueDialog(settings);
  ui().QueueDialog(spread);
  Key(VK_F2);
  ASSERT_EQ(notes.size(), 5u);
  EXPECT_EQ(notes[0], "(none)");
  EXPECT_EQ(notes[1],
            "With 16 channels the reversed second cable (24 to 13) is recorded only in part: its recorded channels lie "
            "at receivers 21-24; receivers 13-20 are not recorded.");
  EXPECT_EQ(notes[2], "(none)");
  EXPECT_EQ(notes[3], "(none)");
  EXPECT_EQ(notes[4], "(none)");
  // Cancel: the count and the spread as they were.
  EXPECT_EQ(a().setPRM.disp_ch, 4);
  EXPECT_EQ(a().iDirectionSecond, 1);
}

}  // namespace acqtest
