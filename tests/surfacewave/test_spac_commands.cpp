// The SPAC and array commands of the view as the program runs them: the
// array dialog, the 2-D SPAC of the record and of the file list (with the
// files it must leave out), the 1-D SPACs, the coherence view, the
// division by a coherence file, phase velocities of a coherence trace and
// the array the XML file list carries.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/command_ids.h"
#include "core/globals.h"
#include "core/settings_section.h"
#include "app/view_state.h"
#include "display/display_commands_hooks.h"
#include "display/display_state.h"
#include "filelist/group/file_list.h"
#include "filelist/lists/xml_mam_geometry.h"
#include "formats/seg2/seg2_file.h"
#include "platform/paths.h"
#include "core/commands/marlock95_functions.h"
#include "support/recording_canvas.h"
#include "support/user_report.h"
#include "surfacewave/array/dlg_spac2d.h"
#include "surfacewave/array/mam_array.h"
#include "surfacewave/spac/coherence_view.h"
#include "surfacewave/spac/spac_kernels.h"
#include "surfacewave/surface_wave_params.h"
#include "surfacewave/surfacewave_command_ids.h"
#include "surfacewave_test_env.h"
#include "support/user_report.h"

using surfacewavetest::SurfaceWaveTest;
using surfacewavetest::Uniform;

namespace spac_commands_test {

// Each sample gets its own generator, seeded by trace * 100003 + sample, so a value depends on
// nothing but its two indices and a test can recompute it after an undo. Seeds stay distinct while
// sample is below 100003: trace 0, sample 100003 would repeat trace 1, sample 0.
float NoiseSample(int trace, int sample) {
  Uniform u(static_cast<std::uint64_t>(trace) * 100003u + static_cast<std::uint64_t>(sample));
  return static_cast<float>(u.Next() - 0.5);
}

// The answer of the array dialog: a shape and an array size.
std::map<int, std::string> SizeText(float size) { return {{CDlgSpac2D::IDC_ARRAY_SIZE, std::to_string(size)}}; }
std::map<int, int> Shape(int code) { return {{CDlgSpac2D::ShapeButton(code), 1}}; }

// Fixture for the command tests. LoadNoise fills the open record, StartList followed by
// AddListFile builds the file list, and Row takes copies to compare with later. Dialog answers
// must be queued before the command that opens the dialog runs.
class SpacCommandTest : public SurfaceWaveTest {
 protected:
  void LoadNoise(int traces, int samples) { Load(traces, samples, 1000.0f, NoiseSample); }
  // Writes a SEG-2 record of noise and enters it into the file list.
  void AddListFile(const std::string& name, int traces, int samples, float dtUs, int seed) {
    // All rows get their full size before the loop takes their addresses, so the pointers handed
    // to the writer stay valid.
    std::vector<std::vector<float>> rows(static_cast<std::size_t>(traces), std::vector<float>(static_cast<std::size_t>(samples)));
    std::vector<float*> pointers;
    std::vector<CHeader> headers(static_cast<std::size_t>(traces));
    for (int t = 0; t < traces; ++t) {
      // The seed shifts the trace number. Two files with seed 1 are therefore identical, while
      // trace 0 of a file with seed 5 equals trace 4 of a file with seed 1.
      for (int j = 0; j < samples; ++j) rows[t][j] = NoiseSample(t + seed, j);
      pointers.push_back(rows[t].data());
      headers[t].i_channel = t + 1;
      headers[t].i_receiver = 100 * t;
      headers[t].f_sampling = dtUs;
      headers[t].i_samples = samples;
    }
    const std::string path = File(name);
    // A failed ASSERT leaves this helper but not the test that called it: the file is then missing
    // from the list and the test runs on. Tests that depend on the count check nFiles themselves.
    ASSERT_EQ(CSeg2File().WriteSeg2File(path, pointers.data(), headers.data(), traces, UserReport()), 1);
    g_FileList.AddNumberedFile(path, 0.0f, 0.0f, 1.0f);
  }
  void StartList() {
    // The count goes back to zero so that a second list in the same test starts without the files
    // of the first.
    g_FileList.nFiles = 0;
    g_FileList.iCurrentFileType = kFileSeg2;
    g_FileList.ApplyHeaderPositions(0);
  }
  // Returns a copy, which stays unchanged when a command later overwrites the trace store.
  std::vector<float> Row(int i) const {
    return {g_TraceStore.ppData[i], g_TraceStore.ppData[i] + g_TraceStore.pHeaders[i].i_samples};
  }
};

}  // namespace spac_commands_test

using spac_commands_test::SpacCommandTest;

// The array a command made belongs to the document: the next document
// starts without one.
TEST_F(SpacCommandTest, TheArrayGoesWithItsDocument) {
  LoadNoise(12, 500);
  Answer(CDlgSpac2D::IDD, spac_commands_test::SizeText(20.0f), spac_commands_test::Shape(CMamArray::kTriangle10));
  ASSERT_TRUE(Run(ID_SPAC_2D));
  ASSERT_TRUE(DocumentMamArray(*view));
  DestroyView();
  // The new view replaces the one the fixture's pointer held, so the check below looks at the new
  // document.
  OpenView(64, 8192);
  EXPECT_EQ(DocumentMamArray(*view), nullptr);
}

// Runs the command on a record with two traces more than the ten receivers of the triangle, then
// checks the rows, the headers, the stored settings and the undo.
TEST_F(SpacCommandTest, TwoDimensionalSpacOfTheRecordReplacesItByCoherences) {
  LoadNoise(12, 500);
  Answer(CDlgSpac2D::IDD, spac_commands_test::SizeText(20.0f), spac_commands_test::Shape(CMamArray::kTriangle10));
  ASSERT_TRUE(Run(ID_SPAC_2D));
  EXPECT_TRUE(DialogErrors().empty());
  const CMamArray* array = DocumentMamArray(*view);
  ASSERT_TRUE(array);
  // The rows change their meaning: on the way in one per receiver, afterwards one per distinct
  // receiver distance.
  ASSERT_EQ(Count(), array->nSpacing);
  EXPECT_EQ(parameter.i_data_kind, kDataCoherence);
  EXPECT_EQ(parameter.i_data_domain, kDomainFk);
  EXPECT_EQ(H(0).i_samples, 500);
  // The 500 samples are padded to 512 for the transform, so at 1 ms the step is 1 / (512 * 0.001)
  // = 1.953125 Hz and the header holds 1953.125. The row length above stays 500.
  EXPECT_FLOAT_EQ(H(0).f_sampling, 1000.0f * 1000.0f / 512.0f) << "the frequency step times 1000";
  // Spacings are kept in hundredths of a metre: the longest distance in the triangle is its size,
  // 20 m, hence 2000.
  EXPECT_EQ(H(Count() - 1).i_receiver, 2000);
  // Row 0 is spacing zero, where each receiver is paired with itself. Its normalised spectrum is 1
  // with no imaginary part, and the imaginary rows are found in ppDataStack.
  for (int b = 0; b < 500; ++b) {
    ASSERT_NEAR(S(0, b), 1.0f, 1e-6f) << b;
    ASSERT_NEAR(g_TraceStore.ppDataStack[0][b], 0.0f, 1e-6f) << b;
  }
  EXPECT_EQ(view->bArrayGeometry, 1);
  EXPECT_TRUE(g_DisplayCommandHooks.holdsArrayGeometry(*view));
  EXPECT_EQ(g_SurfaceWaveParams.iSpacDimension, 2);
  float size = 0.0f;
  CSettingsSection().GetFloat("ArraySize", size);
  EXPECT_FLOAT_EQ(size, 20.0f);
  // One undo must bring back both the trace count and the samples. Sample 7 of trace 3 is
  // recomputed from its indices.
  Run(ID_EDIT_UNDO_TRACES);
  EXPECT_EQ(Count(), 12);
  EXPECT_FLOAT_EQ(S(3, 7), spac_commands_test::NoiseSample(3, 7));
}

TEST_F(SpacCommandTest, ACancelledOrImpossibleArrayChangesNothing) {
  LoadNoise(8, 300);
  // The copy is taken before any command runs, so it can show that the refused command left the
  // samples alone.
  const std::vector<float> before = Row(5);
  Answer(CDlgSpac2D::IDD, {}, {}, platform::IDCANCEL);
  Run(ID_SPAC_2D);
  EXPECT_EQ(Count(), 8);
  EXPECT_EQ(g_TraceStore.nUndoSnapshots, 0);
  // Eight traces cannot make a ten-receiver triangle: the record stays.
  Answer(CDlgSpac2D::IDD, spac_commands_test::SizeText(20.0f), spac_commands_test::Shape(CMamArray::kTriangle10));
  Run(ID_SPAC_2D);
  EXPECT_TRUE(MessageShown("Error in micro-tremor array geometry !"));
  EXPECT_EQ(Count(), 8);
  EXPECT_EQ(Row(5), before);
  // A refused command must not leave a snapshot behind either, or the next undo would step back to
  // an identical record.
  EXPECT_EQ(g_TraceStore.nUndoSnapshots, 0);
  EXPECT_EQ(parameter.i_data_kind, kDataWaveform);
  EXPECT_EQ(g_nDisplayMode, kDisplayTraces);
}

// Runs the list twice: first with two usable and two unusable files, then with one file equal to
// the usable ones. Equal results show that the mean is divided by the files used and not by the
// files listed.
TEST_F(SpacCommandTest, FileListSpacAveragesFilesOfOneLengthAndLeavesOthersOut) {
  LoadNoise(10, 400);
  StartList();
  AddListFile("rec1.sg2", 10, 400, 1000.0f, 1);
  AddListFile("rec2.sg2", 10, 400, 1000.0f, 1);
  // With 1000 samples the transform has 1024 points and a step of about 0.98 Hz, against 512
  // points and 1.95 Hz for 400 samples, so bin b would mean another frequency. The other seed
  // makes the noise differ, so this file would show in the average if it were taken in.
  AddListFile("rec3.sg2", 10, 1000, 1000.0f, 5);  // other frequencies: left out
  // The transform length matches here, but 2 ms sampling halves the frequency step to about 0.98
  // Hz.
  AddListFile("rec4.sg2", 10, 400, 2000.0f, 1);   // other sampling: left out
  ASSERT_EQ(g_FileList.nFiles, 4);
  Answer(CDlgSpac2D::IDD, spac_commands_test::SizeText(20.0f), spac_commands_test::Shape(CMamArray::kTriangle10));
  ASSERT_TRUE(Run(ID_SPAC_2D_FILE_LIST));
  EXPECT_TRUE(MessageShown("2 of 4 files were left out of the 2D SPAC"));
  const CMamArray* array = DocumentMamArray(*view);
  ASSERT_TRUE(array);
  const int spacings = array->nSpacing;
  ASSERT_EQ(Count(), spacings);
  EXPECT_EQ(view->bFileListSpac, 1);
  // The title names the first and last files of the list, even though rec4 itself was left out.
  EXPECT_EQ(parameter.cs_data_title, "rec1.sg2-rec4.sg2");
  EXPECT_EQ(H(1).i_channel, 2);
  EXPECT_EQ(H(1).i_gain, 1);
  // The averages are copied out because the second run writes its own rows into the same store.
  std::vector<std::vector<float>> average;
  for (int s = 0; s < spacings; ++s) average.push_back(Row(s));
  // Two identical files average to the SPAC of one of them.
  StartList();
  AddListFile("rec5.sg2", 10, 400, 1000.0f, 1);
  Answer(CDlgSpac2D::IDD, spac_commands_test::SizeText(20.0f), spac_commands_test::Shape(CMamArray::kTriangle10));
  ASSERT_TRUE(Run(ID_SPAC_2D_FILE_LIST));
  for (int s = 0; s < spacings; ++s)
    for (int b = 0; b < 400; ++b) ASSERT_NEAR(S(s, b), average[s][b], 1e-6f) << s << " " << b;
  // The per-pair coherences of the 54 pairs of ten receivers.
  CSeg2File reader;
  std::vector<float*> rows;
  // The second undo buffer serves as scratch space for the reader, so the traces on display are
  // not overwritten.
  for (int i = 0; i < g_TraceStore.nMaxTraces; ++i) rows.push_back(g_TraceStore.ppDataUndo2[i]);
  std::vector<CHeader> headers(64);
  // Ten receivers give 10 * 11 / 2 = 55 pairs when each is also paired with itself. The last
  // receiver is not used as the first of a pair, which drops its self pair and leaves 54.
  EXPECT_EQ(reader.ReadSeg2(File("SPAC2D.coh"), rows.data(), headers.data(), {}, UserReport()), 54);
  EXPECT_EQ(headers[0].i_receiver, 0);
  EXPECT_EQ(headers[0].i_gain, 10);
  EXPECT_TRUE(platform::FileExists(File("SPAC2D_imaginary.coh")));
}

// A file of another length is skipped, but a file with too few traces for the array ends the whole
// command, and the record must come out unchanged.
TEST_F(SpacCommandTest, AFileTheArrayCannotTakeStopsTheFileListSpac) {
  LoadNoise(10, 300);
  const std::vector<float> before = Row(2);
  StartList();
  AddListFile("rec1.sg2", 10, 300, 1000.0f, 1);
  // Eight traces cannot fill ten receivers. The file before it does fit, so the command has to
  // refuse although part of the list is usable.
  AddListFile("rec2.sg2", 8, 300, 1000.0f, 1);
  Answer(CDlgSpac2D::IDD, spac_commands_test::SizeText(20.0f), spac_commands_test::Shape(CMamArray::kTriangle10));
  Run(ID_SPAC_2D_FILE_LIST);
  EXPECT_TRUE(MessageShown("Error in micro-tremor array geometry !"));
  EXPECT_EQ(Count(), 10);
  EXPECT_EQ(Row(2), before);
  EXPECT_EQ(parameter.i_data_kind, kDataWaveform);
  EXPECT_EQ(g_TraceStore.nUndoSnapshots, 0);
  EXPECT_EQ(view->bFileListSpac, 0);
}

TEST_F(SpacCommandTest, OneDimensionalSpacs) {
  // 256 is already a power of two, so no padding takes place and the frequency step is 1 / (256 *
  // 0.001) = 3.90625 Hz.
  LoadNoise(4, 256);
  ASSERT_TRUE(Run(ID_SPAC_1D));
  EXPECT_EQ(Count(), 4);
  EXPECT_EQ(parameter.i_data_kind, kDataCoherence);
  EXPECT_EQ(g_SurfaceWaveParams.iSpacDimension, 1);
  // Row m belongs to an offset of m trace intervals: three intervals of 1 m are 300 hundredths of
  // a metre.
  EXPECT_EQ(H(3).i_receiver, 300);
  for (int b = 0; b < 256; ++b) ASSERT_NEAR(S(0, b), 1.0f, 1e-6f);
  EXPECT_EQ(g_TraceStore.nUndoSnapshots, 1);
  // Coherence data are not a time record.
  Run(ID_SPAC_1D);
  EXPECT_TRUE(MessageShown("Not time-domain !"));
  // The count is still 1 after the refusal, so the single undo below leads straight back to the
  // time record, which the second kind of 1-D SPAC needs as its input.
  EXPECT_EQ(g_TraceStore.nUndoSnapshots, 1);
  Run(ID_EDIT_UNDO_TRACES);
  ASSERT_TRUE(Run(ID_SPAC_1D_FROM_FIRST_TRACE));
  for (int b = 0; b < 256; ++b) ASSERT_NEAR(S(0, b), 1.0f, 1e-6f);
  // Once the data are coherences this field holds the frequency step in Hz, here 3.90625, and no
  // longer a time in milliseconds.
  EXPECT_FLOAT_EQ(parameter.f_sampling_ms, 1000.0f / 256.0f);
}

// Drives the coherence view first by itself, with an array of velocities the test owns, and then
// through its command.
TEST_F(SpacCommandTest, TheCoherenceViewStepsFrequenciesAndTunesVelocities) {
  // Three traces at 0, 10 and 20 m whose coherence at bin 4 is that of 250 m/s.
  Load(3, 64, 1000.0f, [](int, int) { return 0.0f; });
  parameter.i_data_kind = kDataCoherence;
  const float df = 2.0f;
  for (int i = 0; i < 3; ++i) {
    g_TraceStore.pHeaders[i].i_receiver = 1000 * i;
    g_TraceStore.pHeaders[i].f_sampling = df * 1000.0f;
    // Bin b stands for 2b Hz, and each bin is filled with J0(2 pi f x / v) for v = 250 m/s. Trace
    // 0 at distance 0 is 1 throughout.
    for (int b = 0; b < 64; ++b)
      g_TraceStore.ppData[i][b] = static_cast<float>(std::cyl_bessel_j(0.0, 2.0 * 3.1415927 * b * df * 10.0 * i / 250.0));
  }
  std::vector<float> velocities(64, 0.0f);
  CDlgCoherenceView dlg(3, g_TraceStore.ppData, g_TraceStore.pHeaders, velocities.data());
  // The limit is the last bin of 64, not the number of bins.
  EXPECT_EQ(dlg.m_iFrequencyLimit, 63);
  // The view opens at bin 0, so a step down must stay there.
  dlg.PressButton(CDlgCoherenceView::IDC_FREQUENCY_DOWN);
  EXPECT_EQ(dlg.m_iFrequency, 0);
  // Three steps of 25 would reach 75; the bin is held at the limit of 63.
  for (int i = 0; i < 3; ++i) dlg.PressButton(CDlgCoherenceView::IDC_FREQUENCY_UP25);
  EXPECT_EQ(dlg.m_iFrequency, 63);
  // Counts down to the prepared bin: 63 - 25 - 25 - 5 = 8, then four single steps to 4.
  dlg.PressButton(CDlgCoherenceView::IDC_FREQUENCY_DOWN25);
  dlg.PressButton(CDlgCoherenceView::IDC_FREQUENCY_DOWN25);
  dlg.PressButton(CDlgCoherenceView::IDC_FREQUENCY_DOWN5);
  for (int i = 0; i < 4; ++i) dlg.PressButton(CDlgCoherenceView::IDC_FREQUENCY_DOWN);
  ASSERT_EQ(dlg.m_iFrequency, 4);
  platform::RecordingCanvas canvas;
  dlg.DrawGraph(canvas, platform::Rect{0, 0, 1700, -1100});
  // Bin 4 at 2 Hz per bin is 8 Hz. The best fit and the tuned velocity both read 250 because
  // nothing has been tuned yet.
  EXPECT_TRUE(canvas.FindText("8.00Hz 250m/s 250m/s")) << "the tuned velocity starts as the best fit";
  EXPECT_EQ(canvas.CallsOf(platform::CanvasCall::Ellipse).size(), 3u);
  // The dialog writes into the caller's array: entry 4 was 0 and now holds the best fit.
  EXPECT_FLOAT_EQ(velocities[4], 250.0f);
  dlg.PressButton(CDlgCoherenceView::IDC_VELOCITY_UP25);
  dlg.PressButton(CDlgCoherenceView::IDC_VELOCITY_DOWN);
  // The coarse step up multiplies by 1.5 and the fine step down divides by 1.02: 250 becomes 375
  // and then about 367.65.
  EXPECT_NEAR(velocities[4], 250.0f * 1.5f / 1.02f, 1e-3);
  // The command: OK keeps the curve for the next transformation.
  Answer(CDlgCoherenceView::IDD);
  ASSERT_TRUE(Run(ID_SHOW_SPAC_FUNCTION));
  EXPECT_EQ(view->bSpacCurve, 1);
  // Only the lower half of the 64 bins goes into the curve. Point 3 is then 3 * 2 Hz = 6 Hz.
  EXPECT_EQ(view->nSpacCurvePoints, 32);
  EXPECT_FLOAT_EQ(view->pSpacFrequencies[3], 6.0f);
  EXPECT_TRUE(platform::FileExists(File("PickedPhaseVelocity.txt")));
}

TEST_F(SpacCommandTest, DivisionByACoherenceFileLeavesBinsItCannotDivide) {
  // Trace 0 holds 0.25 and trace 1 holds 0.5 in bins 0 to 2, and both hold 1 in bin 3.
  Load(2, 4, 1000.0f, [](int i, int b) { return b == 3 ? 1.0f : 0.25f * (i + 1); });
  parameter.i_data_kind = kDataCoherence;
  // The third column is the divisor for each bin: 0.5, 0, 0.5 and 0.5. The zero in bin 1 tests the
  // case without a quotient.
  testsupport::WriteFileBytes(File("coh.txt"), "0 4\n0 0 0.5\n0 0 0\n0 0 0.5\n0 0 0.5\n");
  ui().QueueFile(File("coh.txt"));
  ui().QueueAnswer(platform::IDNO);
  ASSERT_TRUE(Run(ID_DIVIDE_SPAC_BY_COHERENCE));
  // The largest quotient is that of trace 1: 0.5 / 0.5 = 1.
  EXPECT_TRUE(MessageShown("Maximum coherence will be = 1.000000"));
  EXPECT_FLOAT_EQ(S(0, 0), 0.5f);
  EXPECT_FLOAT_EQ(S(1, 0), 1.0f);
  EXPECT_FLOAT_EQ(S(1, 1), 0.5f) << "a coherence of 0 in the file leaves the bin";
  EXPECT_FLOAT_EQ(S(0, 3), 1.0f) << "values of 1 are never divided";
  EXPECT_EQ(g_TraceStore.nUndoSnapshots, 1);
}

TEST_F(SpacCommandTest, PhaseVelocitiesOfACoherenceTrace) {
  // A trace at 10 m: J0 of 300 m/s, with a coherence of 1 in bin 5.
  Load(1, 32, 1000.0f, [](int, int) { return 0.0f; });
  parameter.i_data_kind = kDataCoherence;
  // The distance is read from the floating-point field f_receiver here: 1000 hundredths of a metre
  // are 10 m.
  g_TraceStore.pHeaders[0].f_receiver = 1000.0f;
  g_TraceStore.pHeaders[0].f_sampling = 1000.0f;  // 1 Hz
  // The argument is about 0.209 per Hz, so it reaches only 3.14 at 15 Hz. That lies before the
  // first minimum of J0 near 3.83, where the inversion still has one answer. At 10 Hz the argument
  // 2.094 gives back 2 pi * 10 * 10 / 2.094 = 300 m/s.
  for (int b = 0; b < 32; ++b)
    g_TraceStore.ppData[0][b] = b == 5 ? 1.0f : static_cast<float>(std::cyl_bessel_j(0.0, 2.0 * 3.14159265 * b * 10.0 / 300.0));
  ASSERT_TRUE(Enabled(ID_PHASE_VELOCITY_FROM_COHERENCE));
  Run(ID_PHASE_VELOCITY_FROM_COHERENCE);
  std::FILE* fp = std::fopen(File("PhaseVelocities.txt").c_str(), "r");
  ASSERT_TRUE(fp);
  int lines = 0;
  float f = 0.0f, c = 0.0f, v = 0.0f;
  // Reading ends at the first line that does not hold three numbers, so the count after the loop
  // is needed to notice an empty or differently laid out file.
  while (std::fscanf(fp, "%f %f %f", &f, &c, &v) == 3) {
    ++lines;
    if (f == 5.0f)
      EXPECT_EQ(v, 0.0f) << "no velocity without a phase difference";
    else
      EXPECT_NEAR(v, 300.0f, 0.01f) << f;
  }
  std::fclose(fp);
  // The 32 bins have a lower half of 16, and bin 0 has no velocity, which leaves bins 1 to 15.
  EXPECT_EQ(lines, 15);
}

// Opens the dialog twice on one array: OK must convert the lengths back to metres, and Cancel must
// undo everything except the file that was saved.
TEST_F(SpacCommandTest, TheArrayDialogStoresLengthsInTheStoredUnitAndCancelKeepsEverything) {
  LoadNoise(10, 64);
  CMamArray& array = *CreateDocumentMamArray(view.get());
  array.ArraySize = 20.0f;
  array.SpacingForLinearArray = 5.0f;
  array.nTracesOfRecord = 10;
  array.nReceiver = 10;
  array.ParseUnusedChannels("1 3", UserReport());
  g_SurfaceWaveParams.i_km = 1;
  // The dialog opens in thousandths; OK stores metres again.
  platform::DialogResponse r;
  r.templateId = CDlgSpac2D::IDD;
  r.action = [](platform::CDialog& d) {
    // 20 m is shown as 0.02, so the 0.03 typed below has to come back as 30 m.
    EXPECT_EQ(d.GetDlgItemText(CDlgSpac2D::IDC_ARRAY_SIZE), "0.02");
    EXPECT_EQ(d.GetDlgItemText(CDlgSpac2D::IDC_UNUSED_CHANNELS), " 1  3 ");
    d.SetDlgItemText(CDlgSpac2D::IDC_ARRAY_SIZE, "0.03");
  };
  ui().QueueDialog(r);
  EXPECT_EQ(CMarlock95Functions(view.get()).RunSpac2DDialog(&array), 1);
  EXPECT_FLOAT_EQ(array.ArraySize, 30.0f);
  // A length nobody edited also passes through the conversion, from 5 to 0.005 and back, and must
  // not drift or be scaled twice.
  EXPECT_FLOAT_EQ(array.SpacingForLinearArray, 5.0f);
  // The flags are indexed by the channel number itself: channel 1 of the unused list clears
  // m_use[1].
  EXPECT_EQ(array.m_use[1], 0);
  // "Save array file" writes the geometry of the values shown, in metres,
  // and Cancel afterwards leaves the array and the settings as they were.
  CSettingsSection().PutFloat("ArraySize", 30.0f);
  r.action = [](platform::CDialog& d) {
    d.CheckDlgButton(CDlgSpac2D::ShapeButton(CMamArray::kTriangle4), 1);
    d.SetDlgItemText(CDlgSpac2D::IDC_ARRAY_SIZE, "0.05");
    d.PressButton(CDlgSpac2D::IDC_SAVE_ARRAY_FILE);
  };
  r.button = platform::IDCANCEL;
  ui().QueueDialog(r);
  // This file name answers the file dialog that the save button opens while the array dialog is
  // still running.
  ui().QueueFile(File("saved_array.txt"));
  EXPECT_EQ(CMarlock95Functions(view.get()).RunSpac2DDialog(&array), 0);
  // The second receiver stands at 50 m, the typed 0.05 times 1000. The 36 characters are 19 for
  // the first line and 17 of the second, which cuts its last digit.
  EXPECT_EQ(testsupport::ReadFileBytes(File("saved_array.txt")).substr(0, 36), "0.000000 0.000000 \n50.000000 0.00000");
  EXPECT_FLOAT_EQ(array.ArraySize, 30.0f);
  EXPECT_NE(array.iGeometry, CMamArray::kTriangle4);
  float stored = 0.0f;
  int shape = -1;
  CSettingsSection().GetFloat("ArraySize", stored);
  CSettingsSection().GetInt("iGeometry", shape);
  EXPECT_FLOAT_EQ(stored, 30.0f);
  EXPECT_NE(shape, CMamArray::kTriangle4);
  // The unit is a global that other tests share. The checks above are all EXPECT, so a failure
  // does not skip this reset; an ASSERT would.
  g_SurfaceWaveParams.i_km = 0;
}

TEST_F(SpacCommandTest, OpeningAnArrayFileSelectsTheManualArray) {
  LoadNoise(6, 64);
  CMamArray& array = *CreateDocumentMamArray(view.get());
  // Five positions, a name, and then the list of unused channels, here channel 2.
  testsupport::WriteFileBytes(File("five.txt"), "0 0\n1 0\n2 0\n3 0\n4 0\nname\n2\n");
  // Starts from another shape, so that the change to the manual array, and its absence after
  // Cancel, can be seen.
  array.iGeometry = CMamArray::kTriangle4;
  const int receiversBefore = array.nReceiver;
  platform::DialogResponse r;
  r.templateId = CDlgSpac2D::IDD;
  r.action = [](platform::CDialog& d) { d.PressButton(CDlgSpac2D::IDC_OPEN_ARRAY_FILE); };
  // Cancel after opening the file leaves the array as it was.
  r.button = platform::IDCANCEL;
  ui().QueueDialog(r);
  ui().QueueFile(File("five.txt"));
  ASSERT_EQ(CMarlock95Functions(view.get()).RunSpac2DDialog(&array), 0);
  EXPECT_EQ(array.iGeometry, CMamArray::kTriangle4);
  EXPECT_EQ(array.nReceiver, receiversBefore);
  // The file lists channel 2 as unused, so a flag still at 1 shows that Cancel dropped the channel
  // list as well as the positions.
  EXPECT_EQ(array.m_use[2], 1);
  r.button = platform::IDOK;
  ui().QueueDialog(r);
  // The file name is queued again because the first run used up the earlier one.
  ui().QueueFile(File("five.txt"));
  ASSERT_EQ(CMarlock95Functions(view.get()).RunSpac2DDialog(&array), 1);
  EXPECT_EQ(array.iGeometry, CMamArray::kManualArray);
  EXPECT_EQ(array.nReceiver, 5);
  EXPECT_FLOAT_EQ(array.m_receivers[4].f_x, 4.0f);
  EXPECT_EQ(array.m_use[2], 0);
}

// Passes an array through the structure the file list uses and back. The document starts without
// an array, so setting one has to create it.
TEST_F(SpacCommandTest, TheXmlFileListKeepsTheDocumentsArray) {
  CMamArrayGeometry listed;
  EXPECT_FALSE(GetDocumentMamArray(doc.get(), listed)) << "no array before one is made";
  listed.iGeometry = CMamArray::kManualArray;
  listed.nReceiver = 3;
  listed.nReceiver2 = 4;
  listed.iStartChannel = 1;
  listed.n_no_use = 2;
  listed.ArraySize = 25.0f;
  // One position for each of the three receivers; only the last y is changed, which shows that
  // positions keep their index.
  listed.manualPositions.resize(3);
  listed.manualPositions[2].f_y = -1.25f;
  listed.useFlags = {1, 0, 1, 1, 0, 1};
  SetDocumentMamArray(doc.get(), listed);
  const CMamArray* array = DocumentMamArray(*view);
  ASSERT_TRUE(array);
  // The structure calls this count nReceiver2, the array nLinearReceivers. The value 4 differs
  // from nReceiver, so mixing up the two would fail here.
  EXPECT_EQ(array->nLinearReceivers, 4);
  EXPECT_FLOAT_EQ(array->m_receivers[2].f_y, -1.25f);
  EXPECT_EQ(array->m_use[4], 0);
  CMamArrayGeometry back;
  ASSERT_TRUE(GetDocumentMamArray(doc.get(), back));
  EXPECT_EQ(back.useFlags, listed.useFlags);
  EXPECT_EQ(back.iGeometry, CMamArray::kManualArray);
  EXPECT_FLOAT_EQ(back.ArraySize, 25.0f);
  EXPECT_FLOAT_EQ(back.manualPositions[2].f_y, -1.25f);
}
