// The recording parameters in the profile, the measuring-conditions round
// trip, the conversion of raw counts into traces and the stacking
// accumulator.
#include "acquisition/backend/acquisition_dialogs.h"
#include "acquisition_fixture.h"
#include "platform/text.h"

#include <type_traits>


namespace acqtest {

namespace settings_conversion_test {

// One key of the recording parameters: its name, a value that is not the
// fresh default, and the variable it is stored from and read into.
struct StoredKey {
  std::string name;
  int value;
  // Takes an int whatever the field's own type is, so that settings of different types fit in one
  // table.
  std::function<void(CAcquisition&, int)> set;
  std::function<int(CAcquisition&)> get;
};

// ref maps an acquisition to the variable behind the key and must return a reference. Both
// closures keep a copy of it and receive the object at call time, so one key can be set on one
// acquisition and read from another.
template <class Ref>
StoredKey Key(std::string name, int value, Ref ref) {
  return {std::move(name), value,
          [ref](CAcquisition& a, int v) {
            auto& var = ref(a);
            // The cast goes to the variable's own type, taken from the reference, so the same code
            // stores into an int or a narrower field.
            var = static_cast<std::remove_reference_t<decltype(var)>>(v);
          },
          [ref](CAcquisition& a) { return static_cast<int>(ref(a)); }};
}

// A new integer setting needs a line here to be covered by the round trip. Its value must differ
// from the one a new CAcquisition holds. LineName ignores the object passed in and goes through
// g_pSurveyLine, so a survey line must exist before its set or get is called.
std::vector<StoredKey> EveryIntKey() {
  std::vector<StoredKey> keys = {
      Key("LineName", 300, [](CAcquisition&) -> auto& { return g_pSurveyLine->m_iLine; }),
      Key("NextID", 42, [](CAcquisition& a) -> auto& { return a.NextID; }),
      Key("setPRM.disp_ch", 5, [](CAcquisition& a) -> auto& { return a.setPRM.disp_ch; }),
      Key("setPRM.m_size", 3, [](CAcquisition& a) -> auto& { return a.setPRM.m_size; }),
      Key("setPRM.rate", 2, [](CAcquisition& a) -> auto& { return a.setPRM.rate; }),
      Key("setPRM.pre_trig", 0, [](CAcquisition& a) -> auto& { return a.setPRM.pre_trig; }),
      Key("setPRM.stk_flg", 2, [](CAcquisition& a) -> auto& { return a.setPRM.stk_flg; }),
      Key("TriggerMode", 7, [](CAcquisition& a) -> auto& { return a.TriggerMode; }),
      Key("iCableChannel", 1, [](CAcquisition& a) -> auto& { return a.iCableChannel; }),
      Key("iDirectionFirst", 1, [](CAcquisition& a) -> auto& { return a.iDirectionFirst; }),
      Key("iDirectionSecond", 0, [](CAcquisition& a) -> auto& { return a.iDirectionSecond; }),
      Key("iDirectionThird", 1, [](CAcquisition& a) -> auto& { return a.iDirectionThird; }),
      Key("iDirectionFourth", 0, [](CAcquisition& a) -> auto& { return a.iDirectionFourth; }),
      Key("iDirectionFirst24", 1, [](CAcquisition& a) -> auto& { return a.iDirectionFirst24; }),
      Key("iDirectionSecond24", 1, [](CAcquisition& a) -> auto& { return a.iDirectionSecond24; }),
      Key("bAutomaticShift", 0, [](CAcquisition& a) -> auto& { return a.bAutomaticShift; }),
      Key("iReferenceChannel", 20, [](CAcquisition& a) -> auto& { return a.iReferenceChannel; }),
      Key("bAutomaticRearm", 1, [](CAcquisition& a) -> auto& { return a.bAutomaticRearm; }),
      Key("SaveAux", 0, [](CAcquisition& a) -> auto& { return a.SaveAux; }),
      Key("bUseModelessDialog", 0, [](CAcquisition& a) -> auto& { return a.bUseModelessDialog; }),
      Key("bManualReceiverInterval", 1, [](CAcquisition& a) -> auto& { return a.bManualReceiverInterval; }),
  };
  const int gains[] = {0, 2, 3};  // all but the default 1
  // The gain codes cycle through the three values: channel 0 gets 0, channel 1 gets 2, channel 2
  // gets 3, channel 3 gets 0 again. Neighbouring channels therefore differ, and an index off by
  // one shows.
  for (int i = 0; i < 24; ++i) {
    keys.push_back(Key(platform::Format("gain_bf_%d", i), gains[i % 3], [i](CAcquisition& a) -> auto& { return a.gain_bf[i]; }));
    keys.push_back(Key(platform::Format("hold_bf_%d", i), 1, [i](CAcquisition& a) -> auto& { return a.hold_bf[i]; }));
  }
  // Each row gets its own negative value, -1 for row 0 and -6 for row 5, which tests the sign and
  // the index together.
  for (int i = 0; i < kLibraryInputRows; ++i)
    keys.push_back(Key(platform::Format("KVD-XP24-Offset-%d", i), -1 - i, [i](CAcquisition& a) -> auto& { return a.nChannelOffset[i]; }));
  for (int i = 0; i < kAcquisitionChannels; ++i) {
    keys.push_back(
        Key(platform::Format("iReceiverDistance-%d", i), 100 + i, [i](CAcquisition& a) -> auto& { return a.iReceiverDistance[i]; }));
    keys.push_back(Key(platform::Format("bSignalTriggerActive-%d", i), 0,
                       [i](CAcquisition& a) -> auto& { return a.bSignalTriggerActive[i]; }));
  }
  return keys;
}

// Rows and headers of the test's own, sized like a recorder's record.
struct Rows {
  // Every sample starts at 7, a marker that tells a sample nobody wrote from one that was set to
  // zero.
  explicit Rows(int n = 50, int samples = 16384) : data(n, std::vector<float>(samples, 7.0f)), headers(n) {
    for (auto& r : data) pointers.push_back(r.data());
  }
  std::vector<std::vector<float>> data;
  // These point into the buffers of data. Resizing an inner vector would leave them dangling, and
  // a copy of Rows would still point at the rows of the object it was copied from.
  std::vector<float*> pointers;
  std::vector<CHeader> headers;
  float** rows() { return pointers.data(); }
};

// Raw row c holds c * 1000 + j counts.
void FillRaw(CAcquisition& a) {
  // Up to sample 999 a count names its origin: 3010 can only be row 3, sample 10. The conversion
  // tests rely on this to see which raw row a trace came from.
  for (int c = 0; c < kRawRowCount; ++c)
    for (int j = 0; j < kRawRowSamples; ++j) a.RawRow(c)[j] = c * 1000 + j;
}

}  // namespace settings_conversion_test


TEST_F(AcquisitionTest, AFreshProfileGivesTheDefaults) {
  CAcquisition a;
  // A value other than the expected 0, so the check below proves that loading sets the trigger
  // level and doesn't just leave it alone.
  a.setPRM.trig_level = 5;
  a.LoadSettings();
  EXPECT_EQ(a.NextID, 1);
  EXPECT_EQ(a.TriggerMode, 11);
  EXPECT_EQ(a.setPRM.trig_level, 0);
  // Code 4 stands for 12 channels, as the next check shows; codes 5 and 6 stand for 16 and 24 in
  // the tests below.
  EXPECT_EQ(a.setPRM.disp_ch, 4);
  EXPECT_EQ(a.nDrawChannels, 12);
  EXPECT_FLOAT_EQ(a.SignalTriggerLevel, 10.0f);
  EXPECT_EQ(a.SaveAux, 1);
  EXPECT_EQ(a.bUseModelessDialog, 1);
}

TEST_F(AcquisitionTest, SettingsRoundTripAndHandEditedValuesAreKeptInRange) {
  {
    // The first object lives only in this block, so the second can get the values from nowhere but
    // the stored profile.
    CAcquisition a;
    a.NextID = 42;
    a.setPRM.disp_ch = 6;
    a.setPRM.m_size = 2;
    a.setPRM.stk_flg = 0;
    a.TriggerMode = 4;
    a.gain_bf[5] = 3;
    a.hold_bf[6] = 1;
    a.SignalTriggerLevel = 2.5f;
    a.iReceiverDistance[49] = 777;
    a.bSignalTriggerActive[3] = 0;
    a.nChannelOffset[2] = -17;
    a.SaveSettings();
  }
  CAcquisition b;
  b.LoadSettings();
  EXPECT_EQ(b.NextID, 42);
  EXPECT_EQ(b.ChannelCount(), 24);
  EXPECT_EQ(b.RecordSamples(), 4096);
  EXPECT_EQ(b.setPRM.stk_flg, 0);
  EXPECT_EQ(b.TriggerMode, 4);
  // The trigger level was not set above. It follows from the trigger mode on loading: mode 4 gives
  // level 4, while the default mode 11 gives 0.
  EXPECT_EQ(b.setPRM.trig_level, 4);
  EXPECT_EQ(b.gain_bf[5], 3);
  EXPECT_EQ(b.hold_bf[6], 1);
  EXPECT_FLOAT_EQ(b.SignalTriggerLevel, 2.5f);
  EXPECT_EQ(b.iReceiverDistance[49], 777);
  EXPECT_EQ(b.bSignalTriggerActive[3], 0);
  EXPECT_EQ(b.nChannelOffset[2], -17);

  CSettingsSection s;
  // These values are written past SaveSettings, as a hand edit would do. Loading brings them into
  // range instead of refusing them: 200 becomes 6, -3 becomes 0, and 123456 becomes 9999. Trigger
  // mode 99 becomes 11, which is also the fresh default.
  s.PutInt("setPRM.disp_ch", 200);
  s.PutInt("setPRM.rate", -3);
  s.PutInt("gain_bf_0", 9);
  s.PutInt("TriggerMode", 99);
  s.PutInt("NextID", 123456);
  CAcquisitionXP24 c;
  c.LoadSettings();
  EXPECT_EQ(c.setPRM.disp_ch, 6);  // the library's recorders have 24 inputs
  EXPECT_EQ(c.setPRM.rate, 0);
  EXPECT_EQ(c.gain_bf[0], 2);  // the 24-bit recorder has three gains
  EXPECT_EQ(c.TriggerMode, 11);
  EXPECT_EQ(c.NextID, 9999);
}

// Every key is stored under its name by a save and read back by a load.
TEST_F(AcquisitionTest, EverySettingIsStoredUnderItsKeyAndReadBack) {
  using settings_conversion_test::StoredKey;
  // Needed before the first key is used, because LineName reads and writes through this pointer.
  g_pSurveyLine = new CSurveyLine();
  const std::vector<StoredKey> keys = settings_conversion_test::EveryIntKey();
  {
    CAcquisition a;
    for (const StoredKey& k : keys) {
      // Checks the table itself: with a value equal to the default, a load that skipped the key
      // would still pass.
      EXPECT_NE(k.get(a), k.value) << k.name << " has the test's value as its default";
      k.set(a, k.value);
    }
    // Tested apart from the table, whose int values would cut 3.75 down to 3.
    a.SignalTriggerLevel = 3.75f;
    a.SaveSettings();
  }
  // The line number belongs to the shared survey line, not to the first acquisition. Without this
  // reset the 300 set above would still be there, and the check would pass even if the load never
  // read it.
  g_pSurveyLine->m_iLine = -1;
  CSettingsSection s;
  CAcquisition b;
  b.LoadSettings();
  for (const StoredKey& k : keys) {
    // No key stores this value, so a read that leaves the variable untouched fails the comparison.
    int stored = -99999;
    s.GetInt(k.name, stored);
    // Reading by name catches a key that is saved and loaded under the same wrong name, which the
    // comparison with the loaded object alone would miss.
    EXPECT_EQ(stored, k.value) << k.name;
    EXPECT_EQ(k.get(b), k.value) << k.name;
  }
  float level = 0.0f;
  s.GetFloat("SignalTriggerLevel", level);
  EXPECT_FLOAT_EQ(level, 3.75f);
  EXPECT_FLOAT_EQ(b.SignalTriggerLevel, 3.75f);
}

TEST_F(AcquisitionTest, MeasuringConditionsDialogRoundTrip) {
  StartAcquisition();
  // Set to reversed first, so that the 0 expected after the dialog shows a real change.
  a().iDirectionFirst = 1;
  DialogResponse r;
  r.templateId = CDlgDataAcquisition::IDD;
  r.texts[CDlgDataAcquisition::IDC_ID] = "17";
  r.texts[CDlgDataAcquisition::IDC_SOURCE] = "-2.5";
  r.texts[CDlgDataAcquisition::IDC_INTERVAL] = "2";
  r.texts[CDlgDataAcquisition::IDC_LINE_ID] = "cd";
  // The offset of the radio button within its group becomes the stored code: 6 for the channels,
  // and 3 for the rate below.
  r.values[CDlgDataAcquisition::IDC_CHANNELS_FIRST + 6] = 1;  // 24 channels
  r.values[CDlgDataAcquisition::IDC_RATE_FIRST + 3] = 1;      // 200 us
  r.values[1153] = 1;                                          // Signal
  r.values[CDlgDataAcquisition::IDC_AUX_OFF] = 1;
  // The answer must be queued before EditSettings runs, since the dialog takes it when it opens.
  ui().QueueDialog(r);
  ASSERT_EQ(a().EditSettings(view.get(), 12), 1);
  EXPECT_EQ(a().iDirectionFirst, 0);  // 12 channels or fewer: the first cable runs forwards
  EXPECT_EQ(a().NextID, 17);
  EXPECT_FLOAT_EQ(a().fSourcePosition, -2.5f);
  EXPECT_FLOAT_EQ(g_SurfaceWaveParams.ReceiverInterval, 2.0f);
  EXPECT_EQ(g_pSurveyLine->LineIdText(), "cd");
  EXPECT_EQ(a().ChannelCount(), 24);
  EXPECT_EQ(a().setPRM.rate, 3);
  EXPECT_EQ(a().TriggerMode, 11);
  EXPECT_EQ(a().SaveAux, 0);
  int stored = 0;
  // Read from the profile through a new section: accepting the dialog also saves the settings.
  CSettingsSection().GetInt("NextID", stored);
  EXPECT_EQ(stored, 17);

  // Cancel changes nothing.
  ui().QueueDialog(CDlgDataAcquisition::IDD, IDCANCEL);
  EXPECT_EQ(a().EditSettings(view.get(), 48), 0);
  EXPECT_EQ(a().NextID, 17);
}

TEST_F(AcquisitionTest, IrregularReceiverIntervalsGiveOneDistancePerChannel) {
  StartAcquisition();
  a().bManualReceiverInterval = 1;
  // Code 6 gives 24 channels, hence the 24 distances the dialog must offer.
  a().setPRM.disp_ch = 6;
  DialogResponse r;
  r.templateId = CDlgDataAcquisition::IDD;
  r.action = [](CDialog& d) {
    auto& dialog = static_cast<CDlgDataAcquisition&>(d);
    EXPECT_EQ(dialog.m_nReceiverDistances.size(), 24u);
    dialog.m_nReceiverDistances[5] = 999;
  };
  ui().QueueDialog(r);
  ASSERT_EQ(a().EditSettings(view.get(), 24), 1);
  EXPECT_EQ(a().iReceiverDistance[5], 999);
}

TEST_F(AcquisitionTest, SignalTriggerLevelDialogStepsAndStores) {
  EXPECT_NEAR(CDlgSignalTriggerLevel::StepUp(0.05f), 0.06f, 1e-6f);
  EXPECT_NEAR(CDlgSignalTriggerLevel::StepDown(0.05f), 0.04f, 1e-6f);
  // At 10 the step size changes: up goes by 5 to 15, down goes by 1 to 9. The ends are held too,
  // with 0.011 going down to 0 and 99 going up to 100.
  EXPECT_FLOAT_EQ(CDlgSignalTriggerLevel::StepUp(10.0f), 15.0f);
  EXPECT_FLOAT_EQ(CDlgSignalTriggerLevel::StepDown(10.0f), 9.0f);
  EXPECT_FLOAT_EQ(CDlgSignalTriggerLevel::StepDown(0.011f), 0.0f);
  EXPECT_FLOAT_EQ(CDlgSignalTriggerLevel::StepUp(99.0f), 100.0f);
  StartAcquisition();
  DialogResponse r;
  r.templateId = CDlgSignalTriggerLevel::IDD;
  r.action = [](CDialog& d) {
    d.PressKey(VK_UP);  // 10 -> 15
  };
  ui().QueueDialog(r);
  ASSERT_EQ(a().EditTriggerLevel(), 1);
  EXPECT_FLOAT_EQ(a().SignalTriggerLevel, 15.0f);
  float stored = 0.0f;
  CSettingsSection().GetFloat("SignalTriggerLevel", stored);
  EXPECT_FLOAT_EQ(stored, 15.0f);
}

TEST_F(AcquisitionTest, ConversionTakesTheGainOutAndAddsTheAuxiliaryTrace) {
  CAcquisition a;
  settings_conversion_test::FillRaw(a);
  a.iDirectionFirst = 0;
  a.gain_bf[3] = 2;  // 256
  // The map must be built after the gains and cable directions are set and before the conversion,
  // which takes its gains from it.
  a.BuildGainMap();
  settings_conversion_test::Rows r;
  const float f = 1.6f / 32768.0f;
  // Twelve channels and the auxiliary trace.
  EXPECT_EQ(a.ConvertRecord(r.rows(), r.headers.data()), 13);
  // Sample 10 of raw row 3 is 3010 counts, divided by the gain of 256 and then scaled by f.
  EXPECT_FLOAT_EQ(r.data[3][10], 3010.0f / 256.0f * f);
  EXPECT_EQ(r.headers[3].i_gain, 256);
  EXPECT_EQ(r.headers[3].i_samples, 1024);
  EXPECT_FLOAT_EQ(r.headers[3].f_sampling, 1000.0f);
  EXPECT_EQ(r.headers[3].i_receiver, 300);
  EXPECT_EQ(r.headers[3].i_source, -50);
  EXPECT_EQ(r.headers[3].i_component, 1);
  // The auxiliary trace: raw row 24 with its own gain.
  EXPECT_EQ(r.headers[12].i_channel, 12);
  // Sample 5 of raw row 24 is 24005 counts; 64 is the factor of the default gain code.
  EXPECT_FLOAT_EQ(r.data[12][5], 24005.0f / 64.0f * f);
  a.SaveAux = 0;
  EXPECT_EQ(a.ConvertRecord(r.rows(), r.headers.data()), 12);
}

// With 16 channels and the second cable reversed, inputs 12-15 lie at
// receivers 23-20: traces 12-15 are raw rows 15-12 at receivers 20-23 (the
// unrecorded receivers 12-19 get no trace), the auxiliary trace after them.
TEST_F(AcquisitionTest, ConversionFollowsTheCableDirections) {
  CAcquisition a;
  settings_conversion_test::FillRaw(a);
  a.iDirectionFirst = 1;
  a.iDirectionSecond = 1;
  a.gain_bf[0] = 3;  // channel 0: 1024, recorded on raw row 11
  a.setPRM.disp_ch = 5;  // 16 channels
  a.BuildGainMap();
  settings_conversion_test::Rows r;
  const float f = 1.6f / 32768.0f;
  ASSERT_EQ(a.ConvertRecord(r.rows(), r.headers.data()), 17);
  EXPECT_FLOAT_EQ(r.data[0][0], 11000.0f / 1024.0f * f);
  EXPECT_EQ(r.headers[0].i_gain, 1024);
  for (int i = 12; i < 16; ++i) {
    // Trace 12 comes from raw row 27 - 12 = 15 and lies at receiver 20, position 2000; trace 15
    // comes from row 12 at position 2300.
    EXPECT_FLOAT_EQ(r.data[i][0], (27 - i) * 1000.0f / 64.0f * f) << i;
    EXPECT_EQ(r.headers[i].i_receiver, 100 * (i + 8)) << i;
  }
  // The auxiliary trace is placed after receiver 23, at 24 * 100, and not at its trace index 16.
  EXPECT_EQ(r.headers[16].i_receiver, 2400);
}

TEST_F(AcquisitionTest, HeldChannelsKeepTheirRowAndStartAsZeros) {
  CAcquisition a;
  settings_conversion_test::FillRaw(a);
  a.BuildGainMap();
  a.hold_bf[2] = 1;
  settings_conversion_test::Rows r;
  a.ConvertRecord(r.rows(), r.headers.data());
  EXPECT_EQ(r.data[2][0], 0.0f);  // first record of a stack
  // A count above zero means a stack is under way, so a held row must keep what it has instead of
  // being zeroed again.
  a.nStackCount = 1;
  r.data[2][0] = 5.0f;
  a.ConvertRecord(r.rows(), r.headers.data());
  EXPECT_EQ(r.data[2][0], 5.0f);
}

TEST_F(AcquisitionTest, Xp24ConversionRemovesTheChannelOffsets) {
  CAcquisitionXP24 a;
  settings_conversion_test::FillRaw(a);
  a.nChannelOffset[1] = 1000;
  a.BuildGainMap();
  settings_conversion_test::Rows r;
  a.ConvertRecord(r.rows(), r.headers.data());
  // Raw row 1 holds 1007 at sample 7. The offset of 1000 comes off before the gain of 32 is
  // divided out, which leaves 7 counts.
  EXPECT_FLOAT_EQ(r.data[1][7], 7.0f / 32.0f * (2.5f / 8388608.0f));
}

TEST_F(AcquisitionTest, FillChannelTableDescribesAnEmptyScreen) {
  CAcquisition a;
  g_SurfaceWaveParams.ReceiverInterval = 2.0f;
  a.fFirstReceiver = 5.0f;
  std::vector<CHeader> h(50);
  EXPECT_EQ(a.FillChannelTable(h.data()), 13);
  // Channel 3 at an interval of 2 gives 3 * 2 * 100 = 600; the first receiver's 5 is not added.
  EXPECT_EQ(h[3].i_receiver, 600);
  EXPECT_EQ(h[3].i_gain, 10);
  EXPECT_EQ(h[3].i_source, 0);
  EXPECT_EQ(h[3].i_samples, 1024);
}

TEST_F(AcquisitionTest, StackingSumsRecordsAndANewStackClearsTheOldOne) {
  CAcquisition a;
  const int capacity = 64;
  settings_conversion_test::Rows acc(4, capacity), rec(4, capacity);
  std::vector<CHeader> stackHeaders(4);
  for (auto& h : rec.headers) h.i_samples = 32;
  // Filled to the full capacity, although the headers declare only 32 samples, so that summing too
  // far would show.
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < capacity; ++j) rec.data[i][j] = 1.0f;
  a.StackRecord(4, acc.rows(), stackHeaders.data(), rec.rows(), rec.headers.data(), capacity);
  a.StackRecord(4, acc.rows(), stackHeaders.data(), rec.rows(), rec.headers.data(), capacity);
  EXPECT_EQ(a.nStackCount, 2);
  // Two records of 1 give 2, not 9: the first record of a stack replaces the marker 7 instead of
  // adding to it.
  EXPECT_EQ(acc.data[3][31], 2.0f);
  EXPECT_EQ(acc.data[3][32], 0.0f);  // beyond the records' samples: nothing of before
  a.ResetStack();
  // A new stack of two shorter traces: the old traces and samples are gone.
  for (auto& h : rec.headers) h.i_samples = 16;
  a.StackRecord(2, acc.rows(), stackHeaders.data(), rec.rows(), rec.headers.data(), capacity);
  EXPECT_EQ(acc.data[0][15], 1.0f);
  // This sample held 2 in the old stack and lies beyond the 16 samples of the new one, so the new
  // stack has to clear it.
  EXPECT_EQ(acc.data[0][20], 0.0f);
  EXPECT_EQ(acc.data[3][0], 0.0f);
  settings_conversion_test::Rows shown(4, capacity);
  std::vector<CHeader> shownHeaders(4);
  // Returns the number of traces in the stack, which the accumulator remembers from StackRecord,
  // as it is not passed in here.
  EXPECT_EQ(a.ShowStack(acc.rows(), stackHeaders.data(), shown.rows(), shownHeaders.data(), capacity), 2);
  EXPECT_EQ(shown.data[1][15], 1.0f);
  EXPECT_EQ(shown.data[1][16], 0.0f);
  EXPECT_EQ(shown.data[2][0], 7.0f);  // rows beyond the stack are left alone
  EXPECT_EQ(shownHeaders[0].i_samples, 16);
}

}  // namespace acqtest
