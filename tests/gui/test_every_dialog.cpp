// Every dialog of the program through the real renderer on a 1366 x 768
// screen, in English and in Japanese, as it opens and after each of its
// expanding controls (an "Advanced menu" button, a choice that shows more
// fields): the window stays within the screen's work area with its closing
// buttons in view, no two controls that show overlap, every text is shown
// whole, no group box shows without a control in it, and OK takes the
// dialog's own defaults.
//
// With MARLOCK_DIALOG_PICTURES naming a folder, a picture of each dialog in
// each state is written there (scripts/dialog-pictures.sh).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "acquisition/backend/acquisition_dialogs.h"
#include "acquisition/backend/measuring_conditions_dialog.h"
#include "acquisition/backend/option_dialogs.h"
#include "acquisition/keypanel/touch_panel.h"
#include "block_watcher.h"
#include "acquisition/procedures/disk_dialog.h"
#include "acquisition/procedures/dlg_downhole_acquisition.h"
#include "acquisition/procedures/file_list_copy.h"
#include "acquisition/procedures/geometry_entry_dialogs.h"
#include "acquisition/procedures/step_dialogs.h"
#include "acquisition/serial/serial_port_options.h"
#include "acquisition/start_menus.h"
#include "app/document.h"
#include "core/globals.h"
#include "app/option_commands.h"
#include "core/settings_section.h"
#include "app/title_dialogs.h"
#include "app/view.h"
#include "batch/frame/batch_processing.h"
#include "core/dialogs/generic_dialogs.h"
#include "core/header.h"
#include "display/commands/axis_dialog.h"
#include "display/plots/color_scale.h"
#include "display/commands/display_commands_dialogs.h"
#include "downhole/dlg_particle_motion_view.h"
#include "downhole/dlg_polarization_setup.h"
#include "downhole/dlg_setup_component.h"
#include "downhole/downhole_table.h"
#include "filelist/dialogs/file_list_dialog.h"
#include "filelist/dialogs/file_list_small_dialogs.h"
#include "filelist/group/file_list.h"
#include "filelist/imports/fft_samples_dialog.h"
#include "filelist/recorders/recorder_geometry_dialog.h"
#include "filelist/recorders/recorder_select_dialogs.h"
#include "filelist/recorders/start_time_dialog.h"
#include "formats/common/ask_questions.h"
#include "formats/common/dlg_default_location.h"
#include "formats/common/dlg_key_make.h"
#include "formats/common/dlg_shot_location.h"
#include "formats/radar/gpr_radar_read.h"
#include "formats/recorders/hioki/hioki_file.h"
#include "formats/recorders/tarvex/org_tarvex_read.h"
#include "formats/seg2/seg2_commands.h"
#include "formats/segy/su_dialogs.h"
#include "formats/strong_motion/earthquake_simulation_export.h"
#include "formats/strong_motion/earthquake_time_correction.h"
#include "formats/strong_motion/earthquake_view_commands.h"
#include "formats/text/text_imports.h"
#include "gui/dialog_window.h"
#include "gui/qt_ui.h"
#include "links/external_modules.h"
#include "modelling/finite_difference/finite_difference_dialog.h"
#include "modelling/finite_difference/reverse_time_migration.h"
#include "modelling/grid/raytracing.h"
#include "modelling/migration/diffraction.h"
#include "modelling/migration/kirchhoff_migration.h"
#include "modelling/synthetics/traveltimes/delta_traces.h"
#include "modelling/synthetics/domains/domain_dialogs.h"
#include "modelling/synthetics/layered/hum_dialog.h"
#include "modelling/synthetics/surface_waves/microtremor_dialog.h"
#include "modelling/synthetics/noise/noise_dialogs.h"
#include "modelling/synthetics/traveltimes/shot_gather_dialogs.h"
#include "modelling/synthetics/traveltimes/traveltime_dialogs.h"
#include "modelling/synthetics/wavelets/wavelet_dialog.h"
#include "modelling/synthetics/zero_offset/zero_offset_dialogs.h"
#include "picking/alignment/time_shift_dialogs.h"
#include "picking/commands/dlg_automatic_picking.h"
#include "picking/editing/editing_dialogs.h"
#include "picking/geometry/dlg_downhole_geometry.h"
#include "picking/geometry/dlg_geometry_halbrook.h"
#include "picking/geometry/dlg_header_read.h"
#include "picking/geometry/dlg_receiver_interval.h"
#include "picking/mute/dlg_mute.h"
#include "platform/dialog.h"
#include "processing/analysis/event_detection.h"
#include "processing/analysis/q_estimation.h"
#include "processing/deconvolution/deconvolution.h"
#include "processing/deconvolution/wiener_filter.h"
#include "processing/filters/bpf.h"
#include "processing/filters/median_filter.h"
#include "processing/filters/notch_filter.h"
#include "processing/gain/agc.h"
#include "processing/spectral/dft.h"
#include "processing/spectral/frequency_dialog.h"
#include "processing/spectral/windowed_fft.h"
#include "processing/stacking/stack.h"
#include "processing/time/nmo.h"
#include "processing/time/resample.h"
#include "processing/transforms/fk_transform.h"
#include "processing/transforms/fourier_transform_2d.h"
#include "processing/transforms/taup.h"
#include "support/temp_home.h"
#include "surfacewave/active/depth_and_group_velocity.h"
#include "surfacewave/active/dispersion_picking.h"
#include "surfacewave/active/two_trace_phase_velocity.h"
#include "surfacewave/active/wavelength_lines.h"
#include "surfacewave/array/dlg_spac2d.h"
#include "surfacewave/dlg_rk9000_menu.h"
#include "surfacewave/fk/fk_spectrum.h"
#include "surfacewave/gathers/cmp_dialog.h"
#include "surfacewave/gathers/spacing_gathers.h"
#include "surfacewave/hv/hv_spectra.h"
#include "surfacewave/params/phase_velocity_dialog.h"
#include "surfacewave/spac/coherence_view.h"
#include "surfacewave/spac/partial_spac.h"
#include "surfacewave/taup/dlg_taup.h"

using namespace platform;

namespace test_every_dialog {

using Make = std::function<std::unique_ptr<CDialog>()>;

// A dialog as the program opens it, and the controls that show more of it
// (pressed or chosen one after another; the form is checked after each).
struct DialogCase {
  // The empty default lets a row of the table leave the list out; such a dialog is checked only as
  // it opens.
  DialogCase(std::string n, Make m, std::vector<int> e = {}) : name(std::move(n)), make(std::move(m)), expand(std::move(e)) {}
  std::string name;
  // A maker instead of a dialog: the table is filled from an initializer list, which copies its
  // rows, and a unique_ptr could not be copied. It also gives each run a fresh dialog, so that no
  // run sees what an earlier one left in the controls.
  Make make;
  // Control ids in the order they are clicked. Each click acts on the state the ones before it
  // left, and an id may stand more than once to click the same button again.
  std::vector<int> expand;
};

// For a dialog that can be made without arguments and opens on its constructor's own values. The
// pointer to T becomes one to CDialog when std::function returns it.
template <typename T>
Make Plain() {
  return [] { return std::make_unique<T>(); };
}

// For a dialog whose caller sets members before it opens. The fill gets the concrete type, so a
// generic lambda can name that dialog's own members, and it runs again for each dialog made.
template <typename T, typename Fill>
Make Filled(Fill fill) {
  // The fill is copied into the maker, since the parameter is gone by the time the maker is
  // called.
  return [fill] {
    auto d = std::make_unique<T>();
    fill(*d);
    return std::unique_ptr<CDialog>(std::move(d));
  };
}

// The program's state the dialogs read: settings and a view.
struct ProgramState {
  // To be constructed after the test's TempHome, as each test here does, because it writes
  // settings. They are written before the view is made, so that a view that reads them when
  // constructed finds these limits.
  ProgramState() {
    CSettingsSection settings;
    settings.PutInt("MAXTRACES", 48);
    settings.PutInt("MAX_SAMPLE", 2048);
    // View and document refer to one another: the view takes the document's address, the document
    // a plain pointer to the view, which this struct goes on owning.
    view = std::make_unique<CMarlock95View>(&doc);
    doc.SetView(view.get());
  }
  // OnDestroy runs while the view and the document both exist. The view is then deleted here,
  // before the members that it or the document might still refer to go.
  ~ProgramState() {
    view->OnDestroy();
    view.reset();
  }
  CMarlock95Doc doc;
  std::unique_ptr<CMarlock95View> view;
  // Lent by address to the particle motion dialog, so this struct has to outlive the dialogs made
  // from it.
  CDownholeTable downhole;
  // Shared by the two file list rows: each of their makers writes to it and then loads its dialog
  // from it.
  CFileList group;
  // A record's headers: 24 receivers 1 m apart, the source 1 m before them.
  std::vector<CHeader> headers = [] {
    // Positions are whole hundredths of a metre: the receiver of i = 5 stands at 500, which is 5
    // m, and the source at -100. There are 48 headers, more than the 24 the rows below pass as the
    // count, so reading by that count stays within the vector.
    std::vector<CHeader> h(48);
    for (int i = 0; i < 48; ++i) {
      h[static_cast<std::size_t>(i)].i_channel = i + 1;
      h[static_cast<std::size_t>(i)].i_receiver = 100 * i;
      h[static_cast<std::size_t>(i)].i_source = -100;
      h[static_cast<std::size_t>(i)].f_sampling = 250.0f;
      h[static_cast<std::size_t>(i)].i_samples = 1024;
    }
    return h;
  }();
};

// The makers hold `p` by reference and the view by pointer, so `p` must outlive the table and the
// dialogs made from it. The names serve as keys: the key panel test picks its rows by them and the
// pictures are filed under them, so a renamed acquisition row has to be renamed in that test's set
// as well.
std::vector<DialogCase> Cases(ProgramState& p) {
  CMarlock95View* view = p.view.get();
  std::vector<DialogCase> cases = {
      // core and application
      {"Input float", Filled<CDlgFloatInput>([](auto& d) {
         d.m_csPrompt = "Frequency of the notch (Hz)";
         d.m_fValue = 50.0f;
       })},
      {"Enter integer", Filled<CDlgIntegerInput>([](auto& d) { d.m_csPrompt = "Number of traces"; d.m_nValue = 24; })},
      {"String input", Filled<CDlgTextInput>([](auto& d) { d.m_csPrompt = "Line name"; d.m_csAnswer = "Line 1"; })},
      {"Message box", Plain<CDlgMyMessageBox>()},
      {"Progress", Plain<CDlgProgress>()},
      {"Property", Plain<CDlgProperty>()},
      {"Title", Plain<CDlgTitle>()},
      {"Title KVD", Plain<CDlgTitleKVD>()},
      {"Title PS", Plain<CDlgTitlePS>()},
      {"About", Plain<CAboutDlg>()},
      {"Module wait", Plain<CDlgModuleWait>()},
      // display
      {"Axis", Plain<CDlgManual>()},
      {"Contour set-up", Plain<CDlgContourSetup>()},
      {"Number of traces", Plain<CDlgNofTrace>()},
      {"Plot component", Plain<CDlgSelectPlotComponent>()},
      {"Amplitude constant", Plain<CDlgAmplitudeConstant>()},
      // formats
      {"Sampling time", Plain<CDlgSamplingTime>()},
      {"Radar read", Plain<CRadarRead>()},
      {"MR read", Plain<CMRRead>()},
      {"MR8826 header", Plain<CDlgMR8826NHeader>()},
      {"MR gain", Plain<CDlgMRGain>()},
      {"Tarvex read", Plain<CTarvexRead>()},
      {"Save 417f", Plain<CDlgSave417f>()},
      {"Open status", Plain<CDlgOpenStatus>()},
      {"Skip", Plain<CDlgSkip>()},
      {"SEG-2 read", Plain<CSeg2Read>()},
      {"Integer input 2", Plain<CDlgIntegerInput2>()},
      {"Receiver component", Plain<CDlgSelectReceiverComponent>()},
      {"Select component", Plain<CDlgSelectComponent>()},
      {"Observation station", Plain<CDlgObservationStation>()},
      {"XY coordinate", Plain<CDlgSetXYCoordinate>()},
      {"Time set-up", Plain<CDlgTimeSetup>()},
      {"Name of station", Plain<CDlgSelectNameOfStation>()},
      {"Min max angle", Plain<CDlgMinMaxAngle>()},
      {"Text in", Plain<CDlgTextIn>()},
      {"Receiver location", Plain<CDlgReceiverLocation>()},
      // picking and editing
      {"Mute", Plain<CDlgMute>()},
      {"Mute apparent velocity", Plain<CDlgMuteApparentVelocity>()},
      {"Time shift", Plain<CTimeShift>()},
      {"Pre-trigger", Plain<CDlgPreTrigger>()},
      {"Time shift by component", Plain<CDlgTimeShiftByComponent>()},
      {"Distance", Plain<CDlgDistance>()},
      {"Data length", [] { return std::make_unique<CDlgDataLength>(1024); }},
      {"Default location", Plain<CDlgDefaultLocation>()},
      {"Downhole geometry",
       Plain<CDlgDownholeGeometry>(),
       {CDlgDownholeGeometry::IDC_MODE_FIRST + 1, CDlgDownholeGeometry::IDC_OPPOSITE_TOGETHER,
        CDlgDownholeGeometry::IDC_P_WAVE_TOGETHER, CDlgDownholeGeometry::IDC_MODE_FIRST + 2,
        CDlgDownholeGeometry::IDC_MODE_FIRST + 3}},
      {"Header read",
       [&p] {
         auto d = std::make_unique<CDlgHeaderRead>(48, 1024);
         // The dialog gets a pointer into the program state's headers and not a list of its own,
         // one more reason for the state to outlive it.
         d->SetColumns(24, p.headers.data(), 0, nullptr, nullptr, nullptr);
         return std::unique_ptr<CDialog>(std::move(d));
       }},
      {"Geometry (Halbrook)", Filled<CDlgGeometryHalbrook>([&p](auto& d) { d.LoadHeaders(24, p.headers.data(), "m"); })},
      {"Key make", Plain<CDlgKeyMake>()},
      {"Receiver interval", Plain<CDlgReceiverInterval>()},
      {"Shot location", Plain<CDlgShotLocation>()},
      {"Automatic picking", Plain<CDlgAutomaticPicking>()},
      // processing
      {"Event detection", Plain<CDlgEventDetectionParameters>()},
      {"Q calculation", Plain<CDlgQCalculation>()},
      {"Deconvolution", Plain<CDeconvolution>()},
      {"Conjugate gradient", Plain<CConjugateGradient>()},
      {"Band-pass filter", Plain<CBpf>()},
      {"Median", Plain<CMedian>()},
      {"Median filter", Plain<CDlgMedianFilter>()},
      {"Notch filter", Plain<CDlgNotchFilter>()},
      {"Notch filter 2", Plain<CDlgNotchFilter2>()},
      {"AGC", Plain<CAgc>()},
      {"Instantaneous AGC", Plain<CDlgInstantaneousAgc>()},
      {"Dimension size", Plain<CDlgSetupDimensionSize>()},
      {"DFT", Plain<CDft>()},
      {"Frequency", Plain<CDlgGetFrequency>()},
      {"Windowed FFT", Plain<CDlgWfft>()},
      {"Stack", Plain<CStack>()},
      {"NMO", Plain<CNmo>()},
      {"Resample", Plain<CResample>()},
      {"F-K filter", Plain<CDlgFKFilter>()},
      {"2-D Fourier transform", [] { return std::make_unique<CFourierTransform>(8, 8); }},
      {"tau-p", Plain<CTaup>()},
      {"tau-p filter", Plain<CDlgTaupFilter>()},
      // surface waves
      {"Velocity-depth conversion", Plain<CDlgVelocityDepthConversion>()},
      {"Min max frequency", Plain<CDlgMinMaxFrequency>(), {CDlgMinMaxFrequency::IDC_ADVANCED}},
      {"Two-trace phase velocity", Plain<CDlgPhaseVelocity>()},
      {"Phase velocity view", Plain<CDlgSetupPVView>(),
       {CDlgSetupPVView::IDC_UP, CDlgSetupPVView::IDC_UP, CDlgSetupPVView::IDC_UP, CDlgSetupPVView::IDC_UP,
        CDlgSetupPVView::IDC_UP, CDlgSetupPVView::IDC_UP, CDlgSetupPVView::IDC_UP, CDlgSetupPVView::IDC_UP,
        CDlgSetupPVView::IDC_UP, CDlgSetupPVView::IDC_UP}},
      {"2D SPAC", Filled<CDlgSpac2D>([](auto& d) {
         d.m_fArraySize = 10.0f;
         d.m_csUnit1 = "m";
         d.m_csUnit2 = "m";
       }),
       {CDlgSpac2D::IDC_ADVANCED}},
      {"RK9000 menu", Plain<CDlgRK9000Menu>()},
      {"F-K spectrum", Plain<CDlgFKSpectrum>()},
      {"Phase velocity CMP", Filled<CDlgPhaseVelocityCMP>([](auto& d) { d.m_bShowMethod = 1; })},
      {"Moving receiver cross-correlation", Plain<CDlgMovingReceiverCrossCorrelation>()},
      {"H/V", Plain<CDlgHPV>()},
      {"Phase velocity-frequency transformation", Filled<CPhaseVelocity>([](auto& d) {
         // The ranges have to be ones that OK accepts, since a refused default fails the first
         // test. These give 190 velocity steps, (1000 - 50) / 5.
         d.m_fVelocityStart = 50.0f;
         d.m_fVelocityEnd = 1000.0f;
         d.m_fVelocityInterval = 5.0f;
         d.m_fFrequencyStart = 1.0f;
         d.m_fFrequencyEnd = 50.0f;
         d.m_fOffsetMax = 100.0f;
         d.m_csVelocityUnit = "m/s";
         d.m_csLengthUnit = "m";
       }),
       {CPhaseVelocity::IDC_ADVANCED, CPhaseVelocity::IDC_SPAC}},
      {"Coherence", [] { return std::make_unique<CDlgCoherenceView>(0, nullptr, nullptr, nullptr); }},
      {"Partial SPAC", Plain<CDlgPartialSpacForLinearArray>()},
      {"tau-p (surface waves)", Plain<CDlgTaup>()},
      // file lists and batch
      {"File list",
       [&p] {
         auto d = std::make_unique<CDlgFileList>();
         p.group.nFiles = 12;
         for (int i = 0; i < 12; ++i) {
           p.group.Record(i).id = i + 1;
           // The shots move 2 m a file while the receivers stay: file 0 has its shot at -1 m, file
           // 1 at 1 m and file 11 at 21 m, with the receivers from 0 m at 1 m steps throughout.
           p.group.Record(i).shot_distance = -1.0f + 2.0f * static_cast<float>(i);
           p.group.Record(i).first_receiver = 0.0f;
           p.group.Record(i).receiver_interval = 1.0f;
         }
         d->LoadFromGroup(p.group, "m");
         return std::unique_ptr<CDialog>(std::move(d));
       }},
      {"File list (downhole)",
       [&p] {
         auto d = std::make_unique<CDlgFileList>();
         p.group.nFiles = 12;
         // The mode is changed only while this dialog loads the group. The plain file list row
         // shares the group and does not set the mode itself, so general processing is put back
         // below; otherwise its dialog would load as a downhole one the next time the table is
         // run.
         p.group.processing_mode = kDownholeProcessing;
         p.group.n_source_component = 2;
         p.group.bAnalyzePWaveTogether = 1;
         d->LoadFromGroup(p.group, "m");
         p.group.processing_mode = kGeneralProcessing;
         return std::unique_ptr<CDialog>(std::move(d));
       }},
      {"File list property", Plain<CDlgFileListProperty>()},
      {"Number of auxiliary channels", Plain<CDlgNOfAux>()},
      {"Use information in file", Plain<CDlgFileInformation>()},
      {"File name option", Plain<CDlgFileName>()},
      {"Select file type", Plain<CDlgFileTypeSelect>()},
      {"Offset", Plain<CDlgOffset>()},
      {"Number of FFT samples", Filled<CDlgNumberOfFFTSample>([](auto& d) {
         d.m_bShowLength = 1;
         d.m_fDataLength = 3600.0f;
         // 360000 samples in 3600 s are 100 a second, the rate by which the durations below are
         // reckoned.
         d.m_nSamplesPerTrace = 360000;
         d.m_iBlockMode = 1;
         for (int k = 0; k < CDlgNumberOfFFTSample::kChoices; ++k) {
           d.m_csCounts[k] = std::to_string(1024 << k);
           // The count divided by the 100 samples a second: 1024 samples last 10.24 s, the next
           // choice of 2048 lasts 20.48 s, and so on, doubling.
           d.m_fDurations[k] = static_cast<float>(1024 << k) / 100.0f;
         }
       }),
       {CDlgNumberOfFFTSample::IDC_DIVIDING}},
      {"Recorder geometry", Filled<CDlgShowMTOskaGeometry>([](auto& d) {
         int numbers[10];
         double latitudes[10], longitudes[10];
         for (int i = 0; i < 10; ++i) {
           numbers[i] = 101 + i;
           latitudes[i] = 35.6 + 0.0003 * i;
           // The latitude grows with each recorder while the longitude goes round three values, so
           // the ten stand in a zigzag with no two at one place. Recorder 4 is 0.0012 degrees
           // north and 0.0004 degrees east of the first.
           longitudes[i] = 139.7 + 0.0004 * (i % 3);
         }
         d.SetRecorders(10, numbers, latitudes, longitudes);
         d.m_nSamples = 360000;
         d.m_nTraces = 30;
         d.m_nRecorders = 10;
       })},
      {"Select seismograph", Filled<CDlgSelectMTOska>([](auto& d) {
         // All slots are filled, so that the form is measured with its full set of names.
         d.m_nRecorders = CDlgSelectMTOska::kSlots;
         for (int k = 0; k < CDlgSelectMTOska::kSlots; ++k) d.m_csNames[k] = "MT" + std::to_string(1001 + k) + ".mtn";
       }),
       {CDlgSelectMTOska::IDC_ALL + 3, CDlgSelectMTOska::IDC_ALL}},
      {"Time tables", Filled<CDlgSelectTimetable>([](auto& d) {
         d.m_nRows = 15;
         for (int k = 0; k < 15; ++k) {
           // The day stays one digit, from 1 to 9, because a 0 is already written before it, and
           // the minute runs from 10 to 24, so each text has the same length. Row 9 starts again
           // at day 01; row 14 gets day 06 and minute 24.
           d.m_csTexts[k] = "2026/05/0" + std::to_string(1 + k % 9) + " 10:" + std::to_string(10 + k) + ":00";
           d.m_fLengths[k] = 30.0f + static_cast<float>(k);
         }
       })},
      {"Start time", Plain<CDlgSetupTime>()},
      {"Batch processing", Plain<CBatchProcessing>()},
      // acquisition
      {"Signal trigger level", Plain<CDlgSignalTriggerLevel>()},
      {"Measuring conditions", Plain<CDlgDataAcquisition>()},
      {"Gain", Plain<CDlgGain>()},
      {"Gain (48 channels)", Filled<CDlgGain>([](auto& d) { d.m_nChannels = 48; })},
      {"All gains", Plain<CDlgGain2>()},
      {"Hold", Filled<CDlgHold>([](auto& d) { d.m_nChannels = 48; })},
      {"Spread", Plain<CDlgSpread>()},
      {"Automatic shift stack", Plain<CDlgAutomaticShiftStack>()},
      {"Signal trigger level (networked)", Plain<CDlgSignalTriggerLevelPellow>()},
      {"Display", Plain<CDlgDisplay>()},
      {"Key panel", [view] { return std::make_unique<CDlgTouchPanel>(view); }},
      {"Disk", [view] { return std::make_unique<CDlgDisk>(view); }},
      {"Downhole acquisition", Plain<CDlgDownholeAcquisition>()},
      {"Copy files", [] { return std::make_unique<CDlgCopyFiles>("~/Data", "sg2", CFieldDrive{"~/Data/copy", {}}); }},
      {"Set ID", [] { return std::make_unique<CDlgSetID>(24); }},
      {"Set line ID", [] { return std::make_unique<CDlgSetLineID>(27); }},
      {"Number of receivers", [] {
         auto d = std::make_unique<CDlgSetNumberOfReceiver>(24);
         d->m_csPrompt = "Number of receivers";
         return std::unique_ptr<CDialog>(std::move(d));
       }},
      {"Set position", [] {
         auto d = std::make_unique<CDlgSetPosition>(-12.5f);
         d->m_csPrompt = "Set first receiver position";
         return std::unique_ptr<CDialog>(std::move(d));
       }},
      {"Step confirmation", Plain<CDlgStepConfirmation>()},
      {"Edit step", Plain<CDlgEditStep>()},
      {"Start procedure", [] { return std::make_unique<CDlgStartProcedure>(1, 1, 1); }},
      {"RS-232C", Plain<CDlgRS232C>()},
      {"KVD menu", Plain<CDlgKVDMenu>()},
      {"KVD menu on PC", Plain<CDlgKVDMenuOnPC>()},
      // downhole
      {"Particle motion",
       [&p] {
         auto d = std::make_unique<CDlgParticleMotionView>();
         // The dialog is given the address of the program state's table, not one of its own.
         d->SetUp(0, &p.downhole, 1, "m");
         return std::unique_ptr<CDialog>(std::move(d));
       },
       {CDlgParticleMotionView::IDC_ROTATE_MANUALLY}},
      {"Polarization set-up", Plain<CDlgPolarizationSetup>()},
      {"Component set-up", Filled<CDlgSetupComponentInWorkgroup>([](auto& d) { d.m_bPTogether = 1; }),
       {CDlgSetupComponentInWorkgroup::IDC_USE_MONITOR}},
      // modelling
      {"Finite difference", Plain<CDlgFiniteDifference>()},
      {"Reverse-time migration", Plain<CReverseTimeMigration>()},
      {"Raytracing", Plain<CRaytracing>()},
      {"Diffraction stack", Plain<CDiffraction>()},
      {"Kirchhoff migration", Plain<CKirchhoff>()},
      {"Sampling and data length", Plain<CDlgGetSamplingAndDataLength>()},
      {"Time domain", [] { return std::make_unique<CDlgTimeDomain>(2048); }},
      {"Frequency domain", [] { return std::make_unique<CDlgFreqDomain>(48); }},
      {"Hum", Plain<CDlgCreateHum>()},
      {"Microtremor array", Plain<CDlgMicrotremorArray>()},
      {"Noise in time domain", Plain<CDlgNoiseTimeDomain>()},
      {"Noise in frequency domain", Plain<CDlgNoiseFreqDomain>()},
      {"Correlation", Plain<CDlgCorrelation>()},
      {"Diffraction", Plain<CDlgDiffraction>()},
      {"Reflection", Plain<CDlgReflection>()},
      {"Reflection 2", Plain<CDlgReflection2>()},
      {"Horizontal 2 layers", Plain<CDlgHorizontal2Layer>()},
      {"Traveltime 2 layers", Plain<CDlgTTHorizontal2Layer>()},
      {"Traveltime VSP", Plain<CDlgTtVsp>()},
      {"Input velocity", Plain<CDlgInputVelocity1>()},
      {"Wavelet", Plain<CDlgWavelet>()},
      {"Zero-offset diffraction", Plain<CDlg0OffsetDiffraction>()},
      {"Impulse", Plain<CDlgImpulse>()},
  };
  return cases;
}

// ------------------------------------------------------------------ checks

QRect InWindow(const QWidget* w, const QWidget* window) { return QRect(w->mapTo(window, QPoint(0, 0)), w->size()); }

// The part of a widget its ancestors let show, in window coordinates, and
// whether an ancestor is a scroll area (a part scrolled away is reachable).
QRect ShownPart(const QWidget* w, const QWidget* window, bool* scrolled) {
  // Starts from the whole widget and cuts it down by each ancestor's rectangle, then by the
  // window's. A result equal to InWindow() means that nothing clips the widget; an empty one means
  // that no part of it shows.
  QRect r = InWindow(w, window);
  *scrolled = false;
  // The walk stops below the window, whose own rectangle is applied at the end. For a direct child
  // of the window the loop does nothing and `scrolled` stays false.
  for (const QWidget* a = w->parentWidget(); a && a != window; a = a->parentWidget()) {
    r &= InWindow(a, window);
    if (qobject_cast<const QScrollArea*>(a)) *scrolled = true;
  }
  return r & window->rect();
}

// Names a widget in a failure message by class, object name and the start of its text, cut at 40
// characters to keep the line readable. A widget of another kind than these four gets empty
// quotes.
QString Name(const QWidget* w) {
  QString text;
  if (auto* l = qobject_cast<const QLabel*>(w)) text = l->text();
  else if (auto* b = qobject_cast<const QAbstractButton*>(w)) text = b->text();
  else if (auto* g = qobject_cast<const QGroupBox*>(w)) text = g->title();
  else if (auto* e = qobject_cast<const QLineEdit*>(w)) text = e->text();
  // The three parts go in by one arg() call, so a text that itself contains a mark such as %1 is
  // not filled in a second time.
  return QString("%1 #%2 \"%3\"").arg(w->metaObject()->className(), w->objectName(), text.left(40));
}

// Whether the widget's text is shown whole; the reason when it is not.
QString TextCut(const QWidget* w) {
  // An empty result means the text fits. Labels, check boxes, radio buttons, push buttons, group
  // boxes and read-only line edits are measured; a widget of another kind passes without a check.
  const QFontMetrics fm = w->fontMetrics();
  if (auto* l = qobject_cast<const QLabel*>(w)) {
    const QString text = l->text();
    if (text.isEmpty()) return {};
    const QRect room = l->contentsRect();
    if (l->wordWrap()) {
      // Wrapping breaks a text between words, so a word wider than the label would still be cut
      // however tall the label is. This is looked at before the height.
      for (const QString& word : text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts))
        if (fm.horizontalAdvance(word) > room.width()) return QString("the word \"%1\" is wider than the label").arg(word);
      // Asks the label how tall its text becomes at the present width. One pixel over is let pass.
      if (l->heightForWidth(l->width()) > l->height() + 1) return "the wrapped text is taller than the label";
      return {};
    }
    // Without wrapping only the line breaks in the text divide it: the widest line has to fit the
    // width and all lines together the height. Two pixels over are let pass, so three lines of 16
    // px, 48 in all, still fit a room of 46.
    const QStringList lines = text.split('\n');
    int widest = 0;
    for (const QString& line : lines) widest = std::max(widest, fm.horizontalAdvance(line));
    if (widest > room.width()) return QString("text %1 px in %2 px").arg(widest).arg(room.width());
    if (fm.height() * static_cast<int>(lines.size()) > room.height() + 2) return "lines taller than the label";
    return {};
  }
  if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w) || qobject_cast<const QPushButton*>(w)) {
    // The size hint counts the indicator or the button's border along with the text, which the
    // width of the text alone would miss.
    const QSize hint = w->sizeHint();
    // A button without a text has nothing to cut. The static cast holds because one of the three
    // casts above has succeeded, and all three classes are abstract buttons.
    if (static_cast<const QAbstractButton*>(w)->text().isEmpty()) return {};
    if (w->width() < hint.width()) return QString("%1 px wide, needs %2").arg(w->width()).arg(hint.width());
    return {};
  }
  if (auto* g = qobject_cast<const QGroupBox*>(w)) {
    // The title needs 16 px beyond its text for the box's frame: one of 100 px asks for a box at
    // least 116 px wide.
    const int need = fm.horizontalAdvance(g->title()) + 16;
    if (!g->title().isEmpty() && g->width() < need) return QString("title needs %1 px in %2").arg(need).arg(g->width());
    return {};
  }
  // Only read-only fields are held to this: a field the user types in scrolls along with the
  // caret, so a text longer than the field is normal there. The 8 px allow for the frame.
  if (auto* e = qobject_cast<const QLineEdit*>(w); e && e->isReadOnly()) {
    const int need = fm.horizontalAdvance(e->text()) + 8;
    if (e->width() < need) return QString("read-only text needs %1 px in %2").arg(need).arg(e->width());
  }
  return {};
}

// Checks the window as it is now; `state` names it in the failures.
void CheckForm(gui::DialogWindow& w, CDialog& dlg, const std::string& state) {
  // Names the state in each failure below. The function returns void because ASSERT_NE leaves it
  // by a plain return: a missing button ends this check only, and the caller goes on.
  SCOPED_TRACE(state);
  // As the form stands after one more refresh that changes nothing.
  w.PushModel();
  // The refresh can post layout and resize events. They have to be delivered before anything is
  // measured, or the geometry read below would be that of the form before the refresh.
  QApplication::processEvents();
  const QRect area = gui::DialogWindow::AvailableArea(nullptr);
  // The frame is compared, title bar and borders included, since a window whose inner part fits
  // can still have its title bar off the screen.
  EXPECT_TRUE(area.contains(w.frameGeometry()))
      << "frame " << w.frameGeometry().width() << "x" << w.frameGeometry().height() << " at "
      << w.frameGeometry().x() << "," << w.frameGeometry().y();
  // The title bar shows the caption whole: its bold text and the window
  // menu and three buttons beside it.
  QFont bold = QApplication::font();
  bold.setBold(true);
  // Three buttons of 32 px and 40 px for the menu and margins make 136 px beside the text, so a
  // caption of 200 px asks for a window of 336. The demand is capped at 16 px less than the work
  // area: a very long caption must not ask for a window wider than the screen.
  const int titleNeeds = QFontMetrics(bold).horizontalAdvance(w.windowTitle()) + 3 * 32 + 40;
  EXPECT_GE(w.width(), std::min(titleNeeds, area.width() - 16)) << "the title \"" << w.windowTitle().toStdString()
                                                                   << "\" is cut";

  // The closing buttons: OK and Cancel, where the dialog has them.
  for (int id : {IDOK, IDCANCEL}) {
    const Control* c = dlg.FindControl(id);
    // A dialog may lack either button or hide it on purpose by its own model. Only a button that
    // the model says is visible has to be found in the window.
    if (!c || c->kind != ControlKind::Button || !c->visible) continue;
    QWidget* button = w.ControlWidget(id);
    ASSERT_NE(button, nullptr) << id;
    EXPECT_TRUE(button->isVisible()) << "button " << id << " is not shown";
    bool scrolled = false;
    // Equal rectangles mean that no ancestor and no window edge takes a part of the button away.
    EXPECT_EQ(ShownPart(button, &w, &scrolled), InWindow(button, &w)) << "button " << id << " is cut";
    // Lying in a scroll area is a failure even when the button shows now: the user has to reach it
    // without scrolling.
    EXPECT_FALSE(scrolled) << "button " << id << " scrolls with the form";
  }

  // The widgets that show: the controls, their prompts and the tables' titles.
  std::vector<QWidget*> shown;
  // The list may hold empty entries, hence the test of the pointer.
  for (QWidget* c : w.ControlWidgets())
    if (c && c->isVisible()) shown.push_back(c);
  // Adds the labels that are not controls themselves. A label that is one is already in the list,
  // and a second entry would be reported as overlapping itself.
  for (QLabel* l : w.findChildren<QLabel*>())
    if (l->isVisible() && std::find(shown.begin(), shown.end(), l) == shown.end()) shown.push_back(l);

  // The widgets that must not overlap, each with the part of it that shows.
  std::vector<std::pair<QWidget*, QRect>> leaves;
  for (QWidget* c : shown) {
    bool scrolled = false;
    const QRect part = ShownPart(c, &w, &scrolled);
    // A control inside a scroll area may be partly out of view, since scrolling brings it back.
    // Anywhere else a missing part is a failure.
    if (!scrolled) { EXPECT_EQ(part, InWindow(c, &w)) << Name(c).toStdString() << " is cut by the window"; }
    if (const QString cut = TextCut(c); !cut.isEmpty()) ADD_FAILURE() << Name(c).toStdString() << ": " << cut.toStdString();
    if (auto* box = qobject_cast<QGroupBox*>(c)) {
      // Looks for a control or label that shows anywhere inside the box. A nested group box does
      // not count, so a box that holds nothing but an empty box is reported too.
      bool any = false;
      for (QWidget* inner : box->findChildren<QWidget*>())
        any = any || (inner->isVisible() && std::find(shown.begin(), shown.end(), inner) != shown.end() &&
                      !qobject_cast<QGroupBox*>(inner));
      EXPECT_TRUE(any) << Name(c).toStdString() << " shows without a control";
      // A group box surrounds its controls and would be found to overlap each of them, so it stays
      // out of the comparison.
      continue;
    }
    // The clipped part is compared, not the whole widget: a control scrolled out of view has an
    // empty part and is left out, and one partly scrolled away does not count as covering what
    // lies beyond the edge of the scroll area.
    if (!part.isEmpty()) leaves.emplace_back(c, part);
  }
  // Takes each pair once. Rectangles that only touch do not intersect: one covering pixels 0 to 9
  // and one from 10 to 19 may stand side by side.
  for (std::size_t a = 0; a < leaves.size(); ++a)
    for (std::size_t b = a + 1; b < leaves.size(); ++b)
      if (leaves[a].second.intersects(leaves[b].second))
        ADD_FAILURE() << Name(leaves[a].first).toStdString() << " overlaps " << Name(leaves[b].first).toStdString();
}

// Presses or chooses a control as the user does.
void Click(gui::DialogWindow& w, int id) {
  QWidget* widget = w.ControlWidget(id);
  ASSERT_NE(widget, nullptr) << "no control " << id;
  auto* button = qobject_cast<QAbstractButton*>(widget);
  ASSERT_NE(button, nullptr) << "control " << id << " is not a button";
  // A push button goes through the window's own Press. Radio buttons and check boxes are clicked
  // as widgets, which changes their state and sends Qt's signals as a mouse click would.
  if (qobject_cast<QPushButton*>(button)) w.Press(id);
  else button->click();
}

void SavePicture(gui::DialogWindow& w, const std::string& name) {
  // Without the variable, or with an empty one, nothing is written and the tests run the same.
  const QByteArray folder = qgetenv("MARLOCK_DIALOG_PICTURES");
  if (folder.isEmpty()) return;
  QDir().mkpath(QString::fromUtf8(folder));
  QString file = QString::fromStdString(name);
  // Each run of other characters becomes one hyphen, so that a name such as "H/V" does not lead
  // into a folder: it is saved as "H-V". Two names that differ only in such characters would end
  // up in one file.
  file.replace(QRegularExpression("[^A-Za-z0-9._-]+"), "-");
  w.grab().save(QString::fromUtf8(folder) + "/" + file + ".png");
}

// Makes the Qt interface the program's own for as long as the object lives and puts the former one
// back afterwards, also when an ASSERT leaves the test early.
struct EveryDialogUi {
  EveryDialogUi() : previous(SetUi(&ui)) {}
  ~EveryDialogUi() { SetUi(previous); }
  // Must stay declared before `previous`: members are constructed in this order, and the
  // initializer of `previous` hands out the address of this one.
  gui::QtUi ui;
  Ui* previous;
};

}  // namespace test_every_dialog

using namespace test_every_dialog;

// The checks run from inside the dialog's own modal loop. A zero timer is set first, RunModal then
// blocks, and the timer fires once the dialog is open, checks each state, presses OK and sees to
// it that the loop ends.
TEST(EveryDialog, FitsTheScreenShowsEveryTextWholeAndTakesItsDefaults) {
  testsupport::TempHome home;
  EveryDialogUi scope;
  ProgramState program;
  const int language = g_iLanguage;
  for (int lang : {0, 1}) {
    g_iLanguage = lang;
    // The table and its dialogs are made after the language is set, so that a text chosen at
    // construction is already in that language.
    const std::vector<DialogCase> cases = Cases(program);
    for (const DialogCase& c : cases) {
      const std::string name = c.name + (lang == 1 ? " (ja)" : "");
      SCOPED_TRACE(name);
      std::unique_ptr<CDialog> dlg = c.make();
      // Two controls of one id: the second could not be addressed.
      std::set<int> ids;
      // Only ids above zero are compared; controls with id 0 or a negative one may repeat.
      for (const Control& k : dlg->Controls())
        if (k.id > 0) { EXPECT_TRUE(ids.insert(k.id).second) << "two controls have the id " << k.id; }
      // Every "Advanced" button is among the expanding controls.
      for (const Control& k : dlg->Controls())
        if (k.kind == ControlKind::Button && k.label.find("Advanced") != std::string::npos) {
          // Goes by the word in the control's label: a new button of that kind fails here until
          // its id is added to the row's list, so its expanded form cannot stay unchecked
          // unnoticed.
          EXPECT_NE(std::find(c.expand.begin(), c.expand.end(), k.id), c.expand.end()) << "button " << k.id;
        }
      // Written by the timers' lambdas, which hold these three by reference, and read after
      // RunModal has returned.
      bool ran = false;
      std::string refusal;
      bool ended = false;
      // The context of the timer below, which fires only when OK opens a
      // message box: it dies with this case, so that the timer cannot fire
      // in a later test with this case's variables gone.
      QObject caseScope;
      // Set before RunModal because that call does not return until the dialog has closed. With no
      // delay it fires as soon as the modal loop handles events.
      QTimer::singleShot(0, qApp, [&] {
        auto* w = qobject_cast<gui::DialogWindow*>(QApplication::activeModalWidget());
        // Leaves `ran` false, which is reported after the run.
        if (!w) return;
        ran = true;
        CheckForm(*w, *dlg, "as it opens");
        SavePicture(*w, name);
        // A click may end the dialog; the window is then without one and the remaining controls
        // are skipped.
        for (std::size_t k = 0; k < c.expand.size() && w->Dialog(); ++k) {
          Click(*w, c.expand[k]);
          CheckForm(*w, *dlg, "after control " + std::to_string(c.expand[k]));
          // Every click is checked, but a run of clicks on the same control gets one picture,
          // after the last. The phase velocity view, with its ten clicks on one button, leaves
          // only the picture numbered 10 beside the first one.
          if (k + 1 == c.expand.size() || c.expand[k + 1] != c.expand[k]) SavePicture(*w, name + " " + std::to_string(k + 1));
        }
        if (!w->Dialog()) return;
        if (!dlg->FindControl(IDOK)) {
          // A dialog without OK (a panel, a progress window): shown and checked.
          w->done(IDCANCEL);
          return;
        }
        // OK takes the defaults: a refusal shows a message box, which is
        // read and closed.
        QTimer::singleShot(0, &caseScope, [&] {
          if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            refusal = box->text().toStdString();
            box->reject();
          }
        });
        // The press may delete the window. The guarded pointer becomes null in that case, where
        // `w` would be left pointing at nothing.
        QPointer<gui::DialogWindow> window = w;
        w->Press(IDOK);
        // Any one of these shows that OK was taken: the window is deleted, it has let go of its
        // dialog, the dialog is marked as ended, or the window is hidden.
        ended = !window || !window->Dialog() || window->Dialog()->IsEnded() || window->isHidden();
        // After a refusal the dialog is still open. Cancel is tried first and done() is the last
        // resort, so that one dialog that will not close cannot hang the whole run.
        if (window && window->isVisible() && window->Dialog() && !window->Dialog()->IsEnded()) window->Press(IDCANCEL);
        if (window && window->isVisible()) window->done(IDCANCEL);
      });
      scope.ui.RunModal(*dlg);
      EXPECT_TRUE(ran) << "the dialog did not open";
      if (dlg->FindControl(IDOK)) {
        EXPECT_TRUE(refusal.empty()) << "OK refused the defaults: " << refusal;
        // A refusal has just been reported on its own, so the dialog that stayed open because of
        // it is not reported again.
        EXPECT_TRUE(ended || !refusal.empty()) << "OK did not close the dialog";
      }
    }
  }
  g_iLanguage = language;
}

// The key panel stays usable and above every dialog of acquisition as it
// runs, and above a message box of a procedure: the modal window never
// blocks it, its Escape ends the dialog, its OK and Escape answer the box.
TEST(EveryDialog, TheKeyPanelStaysUsableAndAboveEveryAcquisitionDialog) {
  testsupport::TempHome home;
  EveryDialogUi scope;
  ProgramState program;
  const int acquisitionMode = g_bAcquisitionMode;
  // Switched on before the panel is made and put back at the end, since the mode is a global that
  // later tests share.
  g_bAcquisitionMode = 1;
  CDlgTouchPanel panel(program.view.get());
  ASSERT_TRUE(panel.Show());
  gui::DialogWindow* window = scope.ui.WindowOf(panel);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
  // Watches the panel's window from before the first dialog opens and is asked below, while each
  // modal window is up, whether the panel can still be used.
  guitest::BlockWatcher watcher(window);
  // Names from the table in Cases(). They are compared exactly, so "Gain" does not bring in "Gain
  // (48 channels)".
  const std::set<std::string> acquisition = {
      "Signal trigger level", "Measuring conditions", "Gain", "All gains", "Hold", "Spread", "Automatic shift stack",
      "Signal trigger level (networked)", "Display", "Disk", "Downhole acquisition", "Copy files", "Set ID",
      "Set line ID", "Number of receivers", "Set position", "Step confirmation", "Edit step", "Start procedure",
      "RS-232C", "KVD menu", "KVD menu on PC", "Receiver interval"};
  std::set<std::string> seen;
  for (const DialogCase& c : Cases(program)) {
    if (!acquisition.count(c.name)) continue;
    SCOPED_TRACE(c.name);
    seen.insert(c.name);
    std::unique_ptr<CDialog> dlg = c.make();
    bool usable = false;
    QTimer::singleShot(0, qApp, [&] {
      // Kept so that, after Escape, a dialog that is still open can be told from another window
      // that has become the active one.
      QWidget* modal = QApplication::activeModalWidget();
      usable = watcher.UsableOver(modal);
      panel.PressPanelButton(CDlgTouchPanel::IDC_ESCAPE);
      // If Escape did not close the dialog, it is ended here with -1. The loop then returns and
      // the comparison with IDCANCEL fails, instead of the test hanging.
      if (auto* w = qobject_cast<gui::DialogWindow*>(QApplication::activeModalWidget()); w && w == modal) w->done(-1);
    });
    EXPECT_EQ(scope.ui.RunModal(*dlg), IDCANCEL) << "the panel's Escape did not end the dialog";
    EXPECT_TRUE(usable);
  }
  // Catches a name in the set that matches no row, for instance after a rename; that dialog would
  // otherwise drop out of the test silently.
  EXPECT_EQ(seen, acquisition);
  // A box's style, the panel button pressed over it and the answer the box must return: on a
  // yes/no box OK means Yes and Escape means No, and on a box with OK alone OK returns IDOK.
  struct Box {
    unsigned style;
    int button, answer;
  } boxes[] = {{MB_YESNO, CDlgTouchPanel::IDC_OK, IDYES},
               {MB_YESNO, CDlgTouchPanel::IDC_ESCAPE, IDNO},
               {MB_OK, CDlgTouchPanel::IDC_OK, IDOK}};
  for (const Box& b : boxes) {
    bool usable = false;
    // Set first, as with the dialogs: MessageBox blocks until the panel's button answers it.
    QTimer::singleShot(0, qApp, [&] {
      usable = watcher.UsableOver(QApplication::activeModalWidget());
      panel.PressPanelButton(b.button);
    });
    EXPECT_EQ(scope.ui.MessageBox("Proceed to next depth?", "Marlock", b.style), b.answer);
    EXPECT_TRUE(usable);
  }
  // The panel's window is closed while the interface that shows it is still installed.
  panel.DestroyWindow();
  g_bAcquisitionMode = acquisitionMode;
}

namespace test_every_dialog {

// What a bound control shows: its text or caption and its value (a radio
// group: the state of each of its buttons).
std::string Shown(const CDialog& dlg, int id) {
  // Builds one string that can be compared before and after the exchange: an edit field showing 24
  // without a caption gives "24||0". The id must be that of an existing control, as those from
  // BoundControls() are.
  const Control* c = dlg.FindControl(id);
  std::string s = c->text + "|" + c->label + "|" + std::to_string(c->value);
  // A radio group is bound by one id, and its other buttons carry that id as their group. Their
  // states follow as digits: with the second of three chosen, "010" is added.
  if (c->kind == ControlKind::Radio)
    for (const Control& k : dlg.Controls())
      if (k.kind == ControlKind::Radio && (k.group == id || k.id == id)) s += std::to_string(k.value);
  return s;
}

// The changes of a bound control's content to try, in turn, until the
// dialog takes one: numbers step away from the value shown by `step`
// (within a range that refuses some), texts get letters more.
std::vector<std::string> Changes(const std::string& text, int step) {
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0') return {text + std::string(static_cast<std::size_t>(step), 'x')};
  // A number without a point or exponent may belong to an integer field, so its changes stay
  // whole: "24" with step 3 gives 27, then 21, then 54.
  if (text.find_first_of(".eE") == std::string::npos) {
    const long long n = std::llround(v);
    return {std::to_string(n + step), std::to_string(n - step), std::to_string(n + 10 * step)};
  }
  std::vector<std::string> out;
  // Multiplying and dividing reach values that whole steps miss in a narrow range. For "0.5" with
  // step 1 the tries are 1.5, -0.5, 1 and 0.25, and a field that takes only values between 0 and 1
  // accepts the last.
  for (double w : {v + step, v - step, v * (step + 1), v / (step + 1)}) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", w);
    out.emplace_back(buf);
  }
  return out;
}

// Changes the k-th bound control the way the user would, each control
// otherwise than the others (checks: every other one, by `pass`); false
// when the dialog takes none of the changes tried.
bool ChangeBound(CDialog& dlg, int id, int k, int pass) {
  // Changes the control in the dialog's model, with no window open, and has UpdateData(true) take
  // it into the members. That call's answer tells whether the dialog accepted the change.
  Control& c = *dlg.FindControl(id);
  if (c.kind == ControlKind::Check) {
    // Over the two passes each check box is changed once and left once. Of two neighbours only one
    // changes in a pass, so if both were bound to one member they could not both come back as
    // entered.
    if (k % 2 == pass) c.value = 1 - c.value;
    return dlg.UpdateData(true);
  }
  if (c.kind == ControlKind::Radio) {
    std::vector<int> group;
    // Stays -1 when no button of the group is chosen; the sum below then picks the first button on
    // pass 0.
    int checked = -1;
    for (const Control& k : dlg.Controls())
      if (k.kind == ControlKind::Radio && (k.group == id || k.id == id)) {
        if (k.value) checked = static_cast<int>(group.size());
        group.push_back(k.id);
      }
    // Moves on by one button on pass 0 and by two on pass 1, going round at the end: with the
    // first of three chosen, the second and then the third. In a group of two, pass 1 comes back
    // to the button already chosen.
    dlg.CheckDlgButton(group[static_cast<std::size_t>(checked + 1 + pass) % group.size()], 1);
    return dlg.UpdateData(true);
  }
  if (c.kind == ControlKind::Combo || c.kind == ControlKind::ListBox) {
    // A list with fewer than two items has no other choice to make, which is not a failure.
    if (c.items.size() < 2) return true;
    // Steps on like the radio group: from item 2 of four, counted from 0, to item 3 on pass 0 and
    // to item 0 on pass 1.
    c.value = (c.value + 1 + pass) % static_cast<int>(c.items.size());
    return dlg.UpdateData(true);
  }
  // A static control shows its content in its label, the other kinds in their text. The reference
  // lets the loop below write to either one.
  std::string& text = c.kind == ControlKind::Static ? c.label : c.text;
  const std::string before = text;
  // The step grows with the control's place, so two controls that both show 10 become, say, 11 and
  // 12. If they shared a member, only one of those could come back.
  for (const std::string& change : Changes(before, k + 1)) {
    text = change;
    if (dlg.UpdateData(true)) return true;
  }
  // When each change was refused, the old content returns, so that this control does not make the
  // dialog refuse the changes of the ones after it.
  text = before;
  return false;
}

}  // namespace test_every_dialog

// Every control bound to a member exchanges it both ways: each bound
// control changed as the user would, taken into the members, the controls
// cleared and shown from the members again, shows what was entered (two
// controls on one member, or a member shown in another control, would not).
TEST(EveryDialog, BoundControlsRoundTripTheirMembers) {
  // No window is opened in this test: the dialogs' controls are changed in the model and exchanged
  // by UpdateData, with false to show the members and true to take the controls.
  testsupport::TempHome home;
  EveryDialogUi scope;
  ProgramState program;
  int bound = 0;
  for (const DialogCase& c : Cases(program))
    for (int pass : {0, 1}) {
      SCOPED_TRACE(c.name + " pass " + std::to_string(pass));
      std::unique_ptr<CDialog> dlg = c.make();
      const std::vector<int> ids = dlg->BoundControls();
      if (ids.empty()) continue;
      // Adds nothing on pass 0 and one on pass 1, so each dialog with bound controls is counted
      // once.
      bound += pass;
      // The controls first show the members and are taken back unchanged. If that were refused, a
      // refusal further on could not be put down to the change being tried.
      dlg->UpdateData(false);
      ASSERT_TRUE(dlg->UpdateData(true)) << dlg->FailMessage();
      for (std::size_t k = 0; k < ids.size(); ++k)
        EXPECT_TRUE(ChangeBound(*dlg, ids[k], static_cast<int>(k), pass)) << "control " << ids[k] << " takes no change";
      // Recorded only after all controls have been changed, since what matters is the form as a
      // whole with all entries standing together.
      std::vector<std::string> entered;
      for (int id : ids) entered.push_back(Shown(*dlg, id));
      for (Control& k : dlg->Controls())
        if (std::find(ids.begin(), ids.end(), k.group ? k.group : k.id) != ids.end()) {
          k.text.clear();
          k.value = 0;
          // Only a static control's label is content. The captions of other kinds do not come from
          // a member and have to stay, as Shown() compares them too.
          if (k.kind == ControlKind::Static) k.label.clear();
        }
      dlg->UpdateData(false);
      for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(Shown(*dlg, ids[i]), entered[i]) << "control " << ids[i];
    }
  // Without this the test would pass with nothing checked if no dialog reported a bound control.
  EXPECT_GT(bound, 0);
}
