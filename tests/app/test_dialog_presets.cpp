// Commands open their dialogs with values the dialogs accept: OK pressed on
// the dialog as the command opens it is never refused, on the records that
// used to make the command preset a value outside its dialog's limits.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "core/dialogs/generic_dialogs.h"
#include "display/commands/display_commands_ids.h"
#include "formats/strong_motion/earthquake_command_ids.h"
#include "formats/text/text_imports.h"
#include "formats/text/text_imports_menus.h"
#include "modelling/synthetics/domains/domain_dialogs.h"
#include "modelling/synthetics/synthetics_command_ids.h"
#include "modelling/synthetics/wavelets/wavelet_dialog.h"
#include "processing/processing_command_ids.h"
#include "processing/spectral/windowed_fft.h"
#include "processing/transforms/taup.h"
#include "display/commands/display_commands_dialogs.h"
#include "support/view_harness.h"

namespace {

struct PresetCase {
  const char* name;
  int command;
  int dialog;  // the template the command shows
  std::function<void(testsupport::ViewHarness&)> setUp;
  // The command runs on after OK (it only stores the value): a refusal of
  // its own then shows as a message and the dialog again.
  bool completes = false;
};

float Wave(int t, int j) { return static_cast<float>((t * 7 + j * 13) % 17) - 8.0f; }

class DialogPresets : public testsupport::ViewHarness {
 protected:
  void TestBody() override {}
};

}  // namespace

TEST(DialogPresets, OkOnTheDialogAsTheCommandOpensItIsAccepted) {
  const PresetCase cases[] = {
      {"Number of traces on an empty store", ID_TRACES_ARBITRARY, CDlgNofTrace::IDD, [](auto&) {}},
      {"Wavelet convolution before any wavelet was chosen", ID_WAVELET_CONVOLUTION, CDlgWavelet::IDD,
       [](auto& h) { h.Load(24, 512, 250.0f, Wave); }},
      {"Source convolution of a spectrum before any wavelet was chosen", ID_SOURCE_CONVOLUTION, CDlgWavelet::IDD,
       [](auto& h) {
         h.Load(24, 512, 250.0f, Wave);
         ASSERT_TRUE(h.Run(ID_FFT));
       }},
      {"tau-p velocity filter as first used", ID_VELOCITY_FILTER_TAUP, CDlgTaupFilter::IDD,
       [](auto& h) { h.Load(24, 512, 250.0f, Wave); }},
      {"Generate in time domain on a 1,024-trace record", ID_GENERATE_TIME_DOMAIN, CDlgTimeDomain::IDD,
       [](auto& h) { h.Load(1024, 64, 250.0f, Wave); }},
      {"Windowed FFT of a short record", ID_WFFT, CDlgWfft::IDD,
       [](auto& h) {
         h.Load(24, 100, 250.0f, Wave);
         parameter.pi_selected[0] = 1;
       }},
      {"Set the WIN channel to use with the last-channel option on", ID_WIN_SET_CHANNEL_TO_USE, CDlgIntegerInput::IDD,
       [](auto&) {}, true},
      {"Read text-format file", ID_OPEN_TEXT_DATA_FILE, CDlgTextIn::IDD,
       [](auto& h) {
         const std::string path = h.File("values.txt");
         std::ofstream(path) << "1 2 3 4\n5 6 7 8\n";
         h.ui().QueueFile(path);
       }},
  };
  for (const PresetCase& c : cases) {
    SCOPED_TRACE(c.name);
    DialogPresets h;
    h.OpenView(1030, 512);
    c.setUp(h);
    // OK is pressed on the dialog as it opens; once it is taken, the run is
    // turned into a Cancel so that the command computes nothing.
    bool shown = false, accepted = false;
    std::string refusal;
    h.ui().QueueDialog({c.dialog, {}, {}, [&](platform::CDialog& d) {
                          shown = true;
                          d.PressButton(platform::IDOK);
                          accepted = d.IsEnded() && d.Result() == platform::IDOK;
                          refusal = d.FailMessage();
                          if (!c.completes) d.EndDialog(platform::IDCANCEL);
                        },
                        platform::IDCANCEL});
    h.ui().SetDefaultDialogButton(platform::IDCANCEL);  // a dialog shown again is cancelled
    h.ui().shownDialogs.clear();
    h.ui().messages.clear();
    h.Run(c.command);
    EXPECT_TRUE(shown) << "the dialog was not shown";
    EXPECT_TRUE(accepted) << "OK refused: " << refusal;
    if (c.completes) {
      EXPECT_EQ(h.ui().shownDialogs.size(), 1u) << "the dialog was shown again";
      for (const auto& m : h.ui().messages) ADD_FAILURE() << "refused: " << m.text;
    }
    for (const std::string& e : h.ui().dialogErrors) ADD_FAILURE() << e;
    h.DestroyView();
  }
}
