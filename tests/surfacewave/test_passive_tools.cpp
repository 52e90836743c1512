// H/V channel choice, the averaged spectra and the common spacing gather
// of the file list, and the partial SPAC of a linear array window by
// window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/command_ids.h"
#include "core/globals.h"
#include "core/settings_section.h"
#include "core/dialogs/generic_dialogs.h"
#include "filelist/dialogs/file_list_small_dialogs.h"
#include "filelist/group/file_list.h"
#include "links/family_data.h"
#include "formats/seg2/seg2_file.h"
#include "platform/paths.h"
#include "core/commands/marlock95_functions.h"
#include "processing/stacking/stack.h"
#include "support/user_report.h"
#include "surfacewave/gathers/spacing_gathers.h"
#include "surfacewave/hv/hv_spectra.h"
#include "surfacewave/spac/partial_spac.h"
#include "surfacewave/surfacewave_command_ids.h"
#include "support/store_state.h"
#include "surfacewave_test_env.h"

using surfacewavetest::SurfaceWaveTest;

namespace passive_tools_test {

// Runs the passive surface-wave tools on synthetic records whose results can be worked out by
// hand: spikes at chosen samples, cosines, constants and repeatable noise. Load fills the trace
// store, while AddFile writes SEG-2 files and enters them in the global file list. Dialog answers
// are queued before a command runs, because the dialog takes its answer during the call. Results
// are then read from the trace store, the record parameters, the settings, the written files and
// the messages. The store and the list are globals, so the list tests that use files begin with
// StartList.
class ListTest : public SurfaceWaveTest {
 protected:
  // Setting the count to 0 makes the next AddFile the first entry. Both filter switches are
  // cleared too, so a test that wants one must set it after this call.
  void StartList() {
    g_FileList.nFiles = 0;
    g_FileList.iCurrentFileType = kFileSeg2;
    g_FileList.ApplyHeaderPositions(0);
    g_FileList.Group_bRemoveDC = 0;
    g_FileList.Group_bRemoveTrend = 0;
  }
  // Four traces 1 m apart with the source at `sourceCm`; trace i holds a
  // spike at sample 5 + 2 x its distance from the source in metres (trace
  // `silent` none).
  void LoadSpikes(int sourceCm, int silent = -1, int lastReceiverCm = 300) {
    // The delay is cut to a whole sample: with the source at 150 cm the distances 1.5, 0.5, 0.5
    // and 1.5 m put the spikes at samples 8, 6, 6 and 8.
    Load(4, 64, 1000.0f, [silent, sourceCm](int i, int j) {
      return i != silent && j == 5 + static_cast<int>(2.0 * std::fabs(i - sourceCm / 100.0)) ? 1.0f : 0.0f;
    });
    // The spikes only imply a source position; the headers must name the same one, since the
    // gather decides from them which traces lie on the same side.
    for (int i = 0; i < 4; ++i) g_TraceStore.pHeaders[i].i_source = sourceCm;
    g_TraceStore.pHeaders[3].i_receiver = lastReceiverCm;
  }
  void AddFile(const std::string& name, int traces, int samples, float dtUs, float spacingCm,
               const std::function<float(int, int)>& sample) {
    // All rows get their full size before their addresses are collected, so the pointers stay
    // valid until the file is written.
    std::vector<std::vector<float>> rows(static_cast<std::size_t>(traces), std::vector<float>(static_cast<std::size_t>(samples)));
    std::vector<float*> pointers;
    std::vector<CHeader> headers(static_cast<std::size_t>(traces));
    for (int t = 0; t < traces; ++t) {
      for (int j = 0; j < samples; ++j) rows[t][j] = sample(t, j);
      pointers.push_back(rows[t].data());
      headers[t].i_channel = t + 1;
      headers[t].i_receiver = static_cast<int>(spacingCm * t);
      headers[t].f_sampling = dtUs;
      headers[t].i_samples = samples;
    }
    const std::string path = File(name);
    // A failed ASSERT leaves only this helper. The calling test goes on, with the file missing
    // from the list.
    ASSERT_EQ(CSeg2File().WriteSeg2File(path, pointers.data(), headers.data(), traces, UserReport()), 1);
    g_FileList.AddNumberedFile(path, 0.0f, 0.0f, 1.0f);
  }
};

}  // namespace passive_tools_test

using passive_tools_test::ListTest;

TEST(HvSpectra, BlankedTextAndTheChannelButtons) {
  EXPECT_EQ(BlankedText("abc"), "___");
  EXPECT_EQ(BlankedText(""), "");
  EXPECT_EQ(BlankedText("a b c"), "_____");
  platform::ScopedScriptedUi scripted;
  CDlgHPV dlg;
  // Three traces allow the channels 0 to 2. H1 already stands at the top and V at the bottom, so
  // their presses must change nothing.
  dlg.m_nTraces = 3;
  dlg.m_iH1 = 2;
  dlg.m_iV = 0;
  dlg.UpdateData(false);
  dlg.PressButton(CDlgHPV::IDC_H1_UP);
  dlg.PressButton(CDlgHPV::IDC_V_DOWN);
  dlg.PressButton(CDlgHPV::IDC_H2_UP);
  EXPECT_EQ(dlg.m_iH1, 2);
  EXPECT_EQ(dlg.m_iV, 0);
  EXPECT_EQ(dlg.m_iH2, 2);
}

TEST_F(SurfaceWaveTest, HvTakesTheChannelsByTheirComponentCodes) {
  Load(3, 256, 1000.0f, [](int i, int j) { return static_cast<float>(std::sin(0.2 * (i + 1) * j)); });
  // The codes 3, 1, 2 sit on traces 0, 1, 2, so the first horizontal is trace 1, the second trace
  // 2 and the vertical trace 0.
  g_TraceStore.pHeaders[0].i_component = 3;
  g_TraceStore.pHeaders[1].i_component = 1;
  g_TraceStore.pHeaders[2].i_component = 2;
  platform::DialogResponse r;
  r.templateId = CDlgHPV::IDD;
  // The action runs while the dialog is open and sees the fields as they were filled in
  // beforehand. The numbers shown count traces from 0.
  r.action = [](platform::CDialog& d) {
    EXPECT_EQ(d.GetDlgItemText(CDlgHPV::IDC_H1), "1");
    EXPECT_EQ(d.GetDlgItemText(CDlgHPV::IDC_H2), "2");
    EXPECT_EQ(d.GetDlgItemText(CDlgHPV::IDC_V), "0");
  };
  ui().QueueDialog(r);
  EXPECT_EQ(view->ShowHvSpectrum("", "site A"), 1);
  EXPECT_TRUE(DialogErrors().empty());
  // Starts at -1 because 0 is the expected channel and must not be mistaken for a value that was
  // never read.
  int vertical = -1;
  CSettingsSection().GetInt("HPV_CHANNEL_VERTICAL", vertical);
  EXPECT_EQ(vertical, 0);
  EXPECT_EQ(view->AxisLabelMode(), 1) << "the H/V spectra ask their own labels";
  // Without codes the stored channels come back, limited to the traces.
  for (int i = 0; i < 3; ++i) g_TraceStore.pHeaders[i].i_component = 0;
  // Channel 7 does not exist in a record of three traces; the field must show the last one, 2.
  CSettingsSection().PutInt("HPV_CHANNEL_HORIZONTAL_1", 7);
  r.action = [](platform::CDialog& d) { EXPECT_EQ(d.GetDlgItemText(CDlgHPV::IDC_H1), "2"); };
  r.button = platform::IDCANCEL;
  ui().QueueDialog(r);
  EXPECT_EQ(view->ShowHvSpectrum("", "x"), 0);
  EXPECT_EQ(H(0).i_component, 0) << "Cancel sets no component codes";
}

// The H/V hand-over puts its frequency range (both ends 0: the dispersion
// program chooses it) into the family block at bytes 80 and 88 first.
TEST_F(SurfaceWaveTest, HvHandOverPutsItsFrequencyRangeIntoTheFamilyBlock) {
  Load(3, 256, 1000.0f, [](int i, int j) { return static_cast<float>(std::sin(0.2 * (i + 1) * j)); });
  // Only the domain is declared here; the samples remain sines in time, which is enough because
  // the test looks at the handed-over range and not at the spectrum.
  parameter.i_data_domain = kDomainFrequency;
  ASSERT_NE(view->m_pFamilyData, nullptr);
  // Non-zero values first, so the zeros found later must have been written by this hand-over.
  ASSERT_TRUE(view->m_pFamilyData->PutHvValues(7.0, 9.0));  // left by an earlier hand-over
  ASSERT_TRUE(Enabled(ID_SHOW_HV_SPECTRUM));
  platform::DialogResponse r;
  r.templateId = CDlgHPV::IDD;
  ui().QueueDialog(r);
  ASSERT_TRUE(Run(ID_SHOW_HV_SPECTRUM));
  const std::uint8_t* block = view->m_pFamilyData->m_pData;
  ASSERT_NE(block, nullptr);
  double low = -1.0, high = -1.0;
  // The block is plain bytes; memcpy reads a double from it without relying on alignment.
  std::memcpy(&low, block + kFamilyHvValue1Offset, sizeof low);
  std::memcpy(&high, block + kFamilyHvValue2Offset, sizeof high);
  EXPECT_EQ(low, 0.0);
  EXPECT_EQ(high, 0.0);
}

TEST_F(ListTest, AveragedSpectraOfTheListLeaveOutFilesOfOtherLength) {
  StartList();
  AddFile("spec1.sg2", 2, 256, 1000.0f, 100.0f, [](int, int j) { return static_cast<float>(std::cos(0.5 * j)); });
  AddFile("spec2.sg2", 2, 256, 1000.0f, 100.0f, [](int, int j) { return 3.0f * static_cast<float>(std::cos(0.5 * j)); });
  // If this file took part, its constant 100 would swamp bin 0 and the cosine would be averaged
  // over three files instead of two.
  AddFile("spec3.sg2", 2, 600, 1000.0f, 100.0f, [](int, int) { return 100.0f; });
  Load(2, 256, 1000.0f, [](int, int) { return 0.0f; });
  ASSERT_TRUE(Run(ID_FOURIER_SPECTRUM_FILE_LIST));
  // The title runs from the first to the last file of the list, even though the last one is left
  // out of the mean.
  EXPECT_EQ(parameter.cs_data_title, "spec1.sg2-spec3.sg2");
  EXPECT_EQ(Count(), 2);
  EXPECT_EQ(H(0).i_samples, 128);
  // In the frequency domain this field holds the bin width in millihertz: 256 samples of 1 ms last
  // 0.256 s, which gives 3.90625 Hz or 3906.25.
  EXPECT_FLOAT_EQ(H(0).f_sampling, 1000.0f * 1000.0f / 256.0f);
  EXPECT_EQ(parameter.i_data_domain, kDomainFrequency);
  // The mean of amplitudes 1 and 3 times that of the cosine; DC stays small.
  const float* spectrum = g_TraceStore.ppData[0];
  const int top = static_cast<int>(std::max_element(spectrum, spectrum + 128) - spectrum);
  EXPECT_EQ(top, 20) << "0.5 rad per sample is bin 256 * 0.5 / 2 pi";
  // The mean amplitude is 2, and half of it falls on the positive frequencies. The cosine lies at
  // bin 20.37, between two bins, which lowers the peak to about 0.8 of that.
  EXPECT_NEAR(spectrum[top], 2.0f * 0.5f * 0.8f, 0.3f);
  // With DC removal a constant list gives a zero spectrum.
  StartList();
  // Has to follow StartList, which clears this switch.
  g_FileList.Group_bRemoveDC = 1;
  AddFile("dc1.sg2", 1, 128, 1000.0f, 100.0f, [](int, int) { return 7.0f; });
  ASSERT_TRUE(Run(ID_FOURIER_SPECTRUM_FILE_LIST));
  for (int b = 0; b < 64; ++b) ASSERT_NEAR(S(0, b), 0.0f, 1e-6f) << b;
  g_FileList.Group_bRemoveDC = 0;
  // The switches toggle and show their state.
  Run(ID_REMOVE_TREND_BEFORE_SPECTRUM);
  EXPECT_EQ(g_FileList.Group_bRemoveTrend, 1);
  EXPECT_EQ(Query(ID_REMOVE_TREND_BEFORE_SPECTRUM).m_check, 1);
  Run(ID_REMOVE_TREND_BEFORE_SPECTRUM);
  EXPECT_EQ(g_FileList.Group_bRemoveTrend, 0);
}

TEST_F(ListTest, CommonSpacingGatherTakesTheClosestTraceOfEverySource) {
  CFileList& g = g_FileList;
  g.FreeTraceTable();
  ASSERT_GT(g.AllocateTraceTable(3, 3), 0);
  g.n_souurce = 3;
  g.n_receiver = 3;
  // The receiver value itself is compared with the wanted spacing of 500 cm, not its difference
  // from the source: source 2 stands at 2000 and still matches through 530.
  const int receivers[3][3] = {{480, 510, 900}, {530, 470, 2000}, {2000, 3000, 4000}};
  std::vector<float> samples(16);
  for (int s = 0; s < 3; ++s)
    for (int r = 0; r < 3; ++r) {
      CHeader h;
      h.i_source = 1000 * (s + 1);
      h.i_receiver = receivers[s][r];
      h.i_samples = 16;
      h.f_sampling = 1000.0f;
      // The sample value names its cell, 10 * source + receiver, so a row of the gather tells
      // where it came from: 1 is source 0, receiver 1, and 10 is source 1, receiver 0.
      std::fill(samples.begin(), samples.end(), static_cast<float>(10 * s + r));
      g.CellForWrite(s, r)->SetPrimary(samples.data(), h);
    }
  // The gather goes straight into the rows of the trace store, while its headers land in a
  // separate vector.
  std::vector<float*> rows;
  for (int i = 0; i < g_TraceStore.nMaxTraces; ++i) rows.push_back(g_TraceStore.ppData[i]);
  std::vector<CHeader> headers(static_cast<std::size_t>(g_TraceStore.nMaxTraces));
  // 5 m: source 1 takes 510 (10 cm off) over 480; source 2 takes 530 and 470
  // equally near, the first; source 3 has nothing within 1 m.
  ASSERT_EQ(g_FileGroup.BuildCommonSpacingGather(5.0f, rows.data(), headers.data(), g_TraceStore.nMaxTraces, 8192), 2);
  EXPECT_EQ(rows[0][3], 1.0f);
  EXPECT_EQ(rows[1][3], 10.0f);
  EXPECT_EQ(headers[0].i_receiver, 1000) << "the source position takes the receiver's place";
  EXPECT_EQ(headers[1].i_receiver, 2000);
  // The chosen cell is marked as used in the table.
  EXPECT_EQ(g.Cell(0, 1)->bUsed, 1);
  // The command asks the spacing and empties the list.
  g.nTableCells = 9;
  Answer(CDlgOffset::IDD, {{CDlgOffset::IDC_OFFSET, "5"}});
  ASSERT_TRUE(Enabled(ID_COMMON_SPACING_GATHER));
  Run(ID_COMMON_SPACING_GATHER);
  EXPECT_TRUE(MessageShown("The number of traces = 2"));
  EXPECT_EQ(Count(), 2);
  EXPECT_EQ(g.nFiles, 0);
  // The table and its cell count are global; both are reset so that later tests do not find them
  // filled.
  g.FreeTraceTable();
  g.nTableCells = 0;
}

TEST(PartialSpac, FilesAreNamedByTheCentreInCentimetres) {
  // 12345.6 cm is cut, not rounded, to 12345 and padded with zeros to six digits.
  EXPECT_EQ(PartialSpacFileName(123.456f), "cmp_012345.coh");
  EXPECT_EQ(PartialSpacFileName(0.75f), "cmp_000075.coh");
}

TEST_F(ListTest, PartialSpacWritesOneFilePerWindowAlsoBelowAMetreSpacing) {
  // Twelve receivers 0.5 m apart; two files of the line.
  auto noise = [](int t, int j) {
    surfacewavetest::Uniform u(static_cast<std::uint64_t>(t) * 7919u + static_cast<std::uint64_t>(j));
    return static_cast<float>(u.Next() - 0.5);
  };
  StartList();
  AddFile("line1.sg2", 12, 128, 1000.0f, 50.0f, noise);
  AddFile("line2.sg2", 12, 128, 1000.0f, 50.0f, noise);
  Load(12, 128, 1000.0f, noise);
  // The header positions must agree with the receiver spacing of 0.5 m given in the dialog.
  for (int i = 0; i < 12; ++i) g_TraceStore.pHeaders[i].i_receiver = 50 * i;
  Answer(CDlgPartialSpacForLinearArray::IDD,
         {{CDlgPartialSpacForLinearArray::IDC_TRACES, "6"},
          {CDlgPartialSpacForLinearArray::IDC_MINIMUM, "4"},
          {CDlgPartialSpacForLinearArray::IDC_SPAC_SPACING, "0.5"},
          {CDlgPartialSpacForLinearArray::IDC_RECEIVER_SPACING, "0.5"}});
  const int written = CMarlock95Functions(view.get()).CalculateLinearArraySpac(1, 0, 1, "m");
  EXPECT_TRUE(DialogErrors().empty());
  EXPECT_TRUE(MessageShown("CMP files have been calculated !"));
  // Window 0 (receivers 0..2) is too short; window 1 (0..3) is centred at
  // 0.75 m; windows clipped at the ends move by a quarter metre and every
  // second one is skipped; the others advance by half a metre up to the
  // last window, 8..11 at 4.75 m.
  ASSERT_EQ(written, 9);
  for (const char* name : {"cmp_000075.coh", "cmp_000125.coh", "cmp_000175.coh", "cmp_000425.coh", "cmp_000475.coh"})
    EXPECT_TRUE(platform::FileExists(File(name))) << name;
  // 1.00 m is the skipped window 0..4. A name of zero would mean that the centre 0.75 m was cut to
  // whole metres.
  EXPECT_FALSE(platform::FileExists(File("cmp_000100.coh")));
  EXPECT_FALSE(platform::FileExists(File("cmp_000000.coh")));
  EXPECT_EQ(g_FileList.nFiles, written) << "the list holds the coherence files";
  EXPECT_NE(g_FileList.GetRecordFileName(0).find("cmp_000075.coh"), std::string::npos);
  int step = 0;
  CSettingsSection().GetInt("nSpacing", step);
  // The step is stored in receivers, not metres: 0.5 / 0.5 = 1.
  EXPECT_EQ(step, 1);
  EXPECT_EQ(parameter.i_data_kind, kDataCoherence);
  EXPECT_EQ(H(0).i_source, 475) << "the traces hold the last window";
}

// Cancel in the windows' progress changes nothing: the record, both undo
// levels, the list and the folder are as they were, and the user is told.
TEST_F(ListTest, CancelInThePartialSpacProgressChangesNothing) {
  auto noise = [](int t, int j) { return static_cast<float>(((t * 31 + j * 17) % 13) - 6); };
  StartList();
  AddFile("line1.sg2", 12, 128, 1000.0f, 50.0f, noise);
  AddFile("line2.sg2", 12, 128, 1000.0f, 50.0f, noise);
  Load(12, 128, 1000.0f, noise);
  for (int i = 0; i < 12; ++i) g_TraceStore.pHeaders[i].i_receiver = 50 * i;
  // Two edits: both undo levels hold something.
  SaveUndoSnapshot();
  SaveUndoSnapshot();
  // Taken after both snapshots and before the command, so it holds the record together with the
  // two undo levels.
  const testsupport::StoreState before = testsupport::StoreState::Take();
  testsupport::CancellingUi cancelling;
  // The replacement UI is a local object, so the previous one has to be put back before the test
  // returns. No ASSERT stands between the two SetUi calls, since its early return would leave the
  // pointer dangling.
  platform::Ui* previous = platform::SetUi(&cancelling);
  // The dialog itself is accepted with OK; the cancel therefore comes from the progress of the
  // windows.
  cancelling.QueueDialog({CDlgPartialSpacForLinearArray::IDD,
                          {{CDlgPartialSpacForLinearArray::IDC_TRACES, "6"},
                           {CDlgPartialSpacForLinearArray::IDC_MINIMUM, "4"},
                           {CDlgPartialSpacForLinearArray::IDC_SPAC_SPACING, "0.5"},
                           {CDlgPartialSpacForLinearArray::IDC_RECEIVER_SPACING, "0.5"}},
                          {}, nullptr, platform::IDOK});
  cancelling.QueueAnswer(platform::IDOK);  // "Make new file list ?"
  view->m_commands.Execute(ID_PARTIAL_SPAC_LINEAR_ARRAY);
  platform::SetUi(previous);
  EXPECT_TRUE(testsupport::StoreState::Take() == before) << "the record and both undo levels";
  EXPECT_EQ(g_TraceStore.nUndoSnapshots, 2);
  EXPECT_EQ(g_FileList.nFiles, 2) << "the list is as it was";
  // This would be the first window's file, so not even the earliest result is left in the folder.
  EXPECT_FALSE(platform::FileExists(File("cmp_000075.coh")));
  EXPECT_NE(cancelling.LastMessage().find("Stopped"), std::string::npos) << cancelling.LastMessage();
}

TEST_F(ListTest, APartialSpacWithoutAUsableFileKeepsTheListAndTheRecord) {
  auto noise = [](int t, int j) { return static_cast<float>(((t * 31 + j * 17) % 13) - 6); };
  StartList();
  AddFile("gone1.sg2", 12, 128, 1000.0f, 50.0f, noise);
  // Removed only after it was listed: the list keeps an entry whose file cannot be opened.
  std::remove(File("gone1.sg2").c_str());
  Load(12, 128, 1000.0f, noise);
  Answer(CDlgPartialSpacForLinearArray::IDD, {{CDlgPartialSpacForLinearArray::IDC_TRACES, "12"},
                                              {CDlgPartialSpacForLinearArray::IDC_MINIMUM, "4"},
                                              // A step far beyond the line leaves one window.
                                              {CDlgPartialSpacForLinearArray::IDC_SPAC_SPACING, "1e30"},
                                              {CDlgPartialSpacForLinearArray::IDC_RECEIVER_SPACING, "1"}});
  ui().QueueAnswer(platform::IDOK);  // "Make new file list ?"
  EXPECT_EQ(view->RunPartialSpac(1), 0);
  EXPECT_FALSE(MessageShown("CMP files have been calculated !"));
  EXPECT_EQ(g_FileList.nFiles, 1) << "the list is as it was";
  EXPECT_NE(g_FileList.GetRecordFileName(0).find("gone1.sg2"), std::string::npos);
  EXPECT_EQ(parameter.i_data_kind, kDataWaveform) << "the traces are still the record";
  EXPECT_EQ(parameter.i_number_of_traces, 12);
  int step = 0;
  CSettingsSection().GetInt("nSpacing", step);
  // The quotient 1e30 / 1 is limited to the 12 traces of the line. The setting is stored even
  // though no window gave a result.
  EXPECT_EQ(step, 12);
}

TEST_F(SurfaceWaveTest, TracesOfOneReceiverPositionStackIntoOne) {
  // Receivers at 2, 0, 2, 0, 2 m: two positions after the sort.
  const int receivers[] = {200, 0, 200, 0, 200};
  // Trace t holds the constant t + 1, so any sample of a stacked trace shows which traces went
  // into it.
  Load(5, 8, 1000.0f, [](int t, int j) { return static_cast<float>(t + 1) + 0.0f * j; });
  for (int i = 0; i < 5; ++i) g_TraceStore.pHeaders[i].i_receiver = receivers[i];
  Answer(CStack::IDD, {{CStack::IDC_WINDOW, "2"}}, {}, platform::IDCANCEL);
  EXPECT_EQ(CMarlock95Functions(view.get()).StackEqualReceiverTraces(1), 0);
  EXPECT_EQ(parameter.i_number_of_traces, 5) << "Cancel changes nothing";
  EXPECT_EQ(H(0).i_receiver, 200);
  Answer(CStack::IDD, {{CStack::IDC_WINDOW, "2"}}, {{CStack::IDC_AVERAGE, 0}});
  ASSERT_EQ(CMarlock95Functions(view.get()).StackEqualReceiverTraces(1), 1);
  ASSERT_EQ(parameter.i_number_of_traces, 2);
  EXPECT_EQ(H(0).i_receiver, 0);
  EXPECT_EQ(H(1).i_receiver, 200);
  // A plain sum would give 2 + 4 = 6 here and 1 + 3 + 5 = 9 for the other position, so 3 in both
  // rows proves the division by the number of traces.
  EXPECT_FLOAT_EQ(g_TraceStore.ppData[0][3], 3.0f) << "mean of traces 2 and 4";
  EXPECT_FLOAT_EQ(g_TraceStore.ppData[1][3], 3.0f) << "mean of traces 1, 3 and 5";
  EXPECT_EQ(parameter.pi_selected[1], 1);
  // Undo gives the five traces back in their own order.
  view->m_commands.Execute(ID_EDIT_UNDO_TRACES);
  // The stack also sorted the traces by position, so undo has to restore the order as well as the
  // count.
  EXPECT_EQ(parameter.i_number_of_traces, 5);
  EXPECT_EQ(H(1).i_receiver, 0);
  EXPECT_FLOAT_EQ(g_TraceStore.ppData[4][0], 5.0f);
}

// ---------------------------------------------------------------- SCC gathers

TEST_F(ListTest, SccGatherStacksOneSidedPairsBySeparationNearerTraceFirst) {
  struct Case {
    const char* what;
    int sourceCm, silent;
    int rows;                        // separations with a pair
    std::vector<float> lagValues;   // row s at lag 2s: the number of pairs
  };
  // Pairs include a trace with itself. With the source at 150 cm, traces 0 and 1 lie on one side
  // and 2 and 3 on the other: four self pairs at separation 0, two pairs at 1 m and none beyond.
  // In the silent case traces 0, 1 and 3 remain and give 3, 1, 1 and 1.
  const Case cases[] = {
      {"source before the spread: every pair", -100, -1, 4, {4, 3, 2, 1}},
      {"source amid the spread: no pair across it", 150, -1, 2, {4, 2}},
      {"a receiver at the source pairs with nothing", 100, -1, 2, {3, 1}},
      {"a silent trace pairs with nothing", -100, 2, 4, {3, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    // The gather replaces the record, so each case loads its spikes anew.
    LoadSpikes(c.sourceCm, c.silent);
    ASSERT_TRUE(Enabled(ID_CALCULATE_SCC_GATHER)) << c.what;
    Run(ID_CALCULATE_SCC_GATHER);
    ASSERT_EQ(Count(), c.rows) << c.what;
    EXPECT_EQ(g_TraceStore.nUndoSnapshots, 1) << c.what;
    for (int s = 0; s < c.rows; ++s) {
      EXPECT_EQ(g_TraceStore.pHeaders[s].i_receiver, 100 * s) << c.what;
      // Nearer trace first: the farther trace's later spike puts the peak at +2s.
      EXPECT_NEAR(g_TraceStore.ppData[s][2 * s], c.lagValues[static_cast<std::size_t>(s)], 1e-4) << c.what << " " << s;
    }
  }
}

TEST_F(ListTest, SccGatherRefusesUnequalSpacingAndChangesNothing) {
  // The last receiver at 350 cm makes the spacings 100, 100 and 150 cm.
  LoadSpikes(-100, -1, 350);
  // Copies the samples; the store's own row could be overwritten by the command.
  const std::vector<float> before(g_TraceStore.ppData[3], g_TraceStore.ppData[3] + 64);
  Run(ID_CALCULATE_SCC_GATHER);
  EXPECT_TRUE(MessageShown("Error : Receiver spacings are not unique !"));
  EXPECT_EQ(Count(), 4);
  EXPECT_EQ(g_TraceStore.nUndoSnapshots, 0);
  EXPECT_EQ(std::vector<float>(g_TraceStore.ppData[3], g_TraceStore.ppData[3] + 64), before);
}

TEST_F(ListTest, SccGathersOfTheFileListAreWrittenBesideTheirFiles) {
  StartList();
  AddFile("shot1.sg2", 3, 64, 1000.0f, 100.0f, [](int i, int j) { return j == 5 + 2 * i ? 1.0f : 0.0f; });
  // With 1.5 m between receivers and 3 samples of delay per trace, this file's gather cannot be
  // confused with that of shot1, which has 1 m and 2 samples.
  AddFile("shot2.sg2", 3, 64, 1000.0f, 150.0f, [](int i, int j) { return j == 5 + 3 * i ? 1.0f : 0.0f; });
  // No record is loaded in this test; the file list alone is enough to enable the command.
  ASSERT_TRUE(Enabled(ID_SCC_GATHERS_FILE_LIST));
  Run(ID_SCC_GATHERS_FILE_LIST);
  EXPECT_TRUE(std::filesystem::exists(File("shot1_ccg.sg2")));
  EXPECT_TRUE(std::filesystem::exists(File("shot2_ccg.sg2")));
  // The last file's gather stays in memory (the receiver at the source
  // pairs with nothing): separations 0 and 1.5 m, the pair 3 samples apart.
  ASSERT_EQ(Count(), 2);
  EXPECT_EQ(g_TraceStore.pHeaders[1].i_receiver, 150);
  EXPECT_NEAR(g_TraceStore.ppData[1][3], 1.0f, 1e-4);
}
