// Every form a number may take in a file, through the readers of every kind
// as the user opens the files: a table of forms (hexadecimal, text after
// the number, two points, a second sign, beyond a float, not finite, huge
// exponents, -0, a denormal, just inside and just outside each field's
// range) written into one field of a file each reader reads. A form the
// field does not take is refused with a message naming the file, the line
// and the text (a SEG-2 file: the trace and the keyword; an XML file list:
// the file entry and the element; a dialog's entry: the standard message
// at the field, the dialog kept open), and nothing in memory changes; a
// form it takes is read (no such message). The same forms as settings
// values are read or leave the value.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/command_ids.h"
#include "app/test_view_env.h"
#include "core/dialogs/generic_dialogs.h"
#include "core/settings_section.h"
#include "filelist/commands/filelist_command_ids.h"
#include "filelist/group/file_list.h"
#include "formats/common/view_exchange_commands.h"
#include "formats/test_seg2_support.h"
#include "formats/test_strong_motion_support.h"
#include "modelling/synthetics/synthetics_command_ids.h"
#include "picking/picking_command_ids.h"
#include "processing/processing_command_ids.h"
#include "support/store_state.h"
#include "surfacewave/surfacewave_command_ids.h"

using namespace viewtest;

namespace number_forms {

// Everything a refused read could change.
struct Memory {
  testsupport::StoreState store;
  std::vector<float> picks;
  std::size_t shots = 0;
  int mouseMode = 0;
  static Memory Take() {
    Memory m;
    m.store = testsupport::StoreState::Take();
    for (int i = 0; i < parameter.i_number_of_traces; ++i) m.picks.push_back(parameter.pf_pick[i]);
    m.shots = g_PickDataSet.shots.size();
    m.mouseMode = g_nMouseMode;
    return m;
  }
  bool operator==(const Memory& o) const {
    return store == o.store && picks == o.picks && shots == o.shots && mouseMode == o.mouseMode;
  }
};

// A form and the value it writes in a field of each kind (none: no number
// of that kind).
struct Form {
  const char* text;
  std::optional<double> whole;  // as a whole number
  std::optional<double> real;   // as a number a float holds
};

const std::vector<Form>& Forms() {
  static const std::vector<Form> forms = {
      {"0x10", {}, {}},          {"0X1A", {}, {}},       {"12abc", {}, {}},        {"1.0.0", {}, {}},
      {"1..5", {}, {}},          {"--1", {}, {}},        {"+-1", {}, {}},          {"nan", {}, {}},
      {"inf", {}, {}},           {"-inf", {}, {}},       {"1e39", {}, {}},         {"-1e39", {}, {}},
      {"1e99999", {}, {}},       {"1e", {}, {}},         {".", {}, {}},            {"1.5", {}, 1.5},
      {"2e2", {}, 200.0},        {"-0", 0.0, 0.0},       {"-0.0", {}, 0.0},        {"1e-40", {}, 0.0},
      {"1e-99999", {}, 0.0},     {"007", 7.0, 7.0},      {"+3", 3.0, 3.0},         {".5", {}, 0.5},
  };
  return forms;
}

// A reader: the command that reads it (0: File > Open), the file, its text
// with the field at {} on line `line`, the field's kind and range, and a
// form just inside and one just outside each end it has. A binary file is
// made by `bytes` from the form, and its refusal names the place `named`
// gives (by default "Line <line> of <file>: "<form>" is not ").
struct Reader {
  const char* what;
  int command;
  const char* name;
  std::string text;
  int line;
  bool whole;
  double lowest, highest;
  std::vector<std::string> inside, outside;
  std::function<std::string(const std::string&)> bytes = nullptr;
  std::function<std::string(const std::string&)> named = nullptr;
  // A dialog's entry instead of a file: the dialog and its field.
  int dialog = 0, field = 0;
  // The file is an XML file list opened by Open file list.
  bool fileList = false;
};

// A SEG-2 file of two traces whose second gives SAMPLE_INTERVAL as the form
// (seconds, from 1e-12 to 1000).
std::string Seg2WithInterval(const std::string& form) {
  seg2test::StandardFile f;
  for (int t = 0; t < 2; ++t) {
    seg2test::StandardFile::Trace& trace = f.AddTrace();
    trace.strings = {"SAMPLE_INTERVAL " + (t == 1 ? form : std::string("0.001")),
                     "RECEIVER_LOCATION " + std::to_string(t * 2)};
    trace.samples = 8;
    for (int k = 0; k < 8; ++k) f.PutFloat(trace.data, static_cast<float>(k - t));
  }
  const std::vector<unsigned char> b = f.Bytes();
  return std::string(b.begin(), b.end());
}

std::string KNetWithFrequency() {
  std::string text = smtest::KNetFile().Text();
  const std::size_t at = text.find("Sampling Freq(Hz)");
  const std::size_t end = text.find('\n', at);
  return text.substr(0, at + 18) + "{}Hz" + text.substr(end);
}

std::vector<Reader> Readers() {
  constexpr double kFloat = 3.4028234663852886e38;
  return {
      {"pick file", ID_OPEN_PICK_FILE, "picks.vs", "1996 7 3.0\n0 1 1.0\n0.0 1 0\n{} 1.0 0\n 0 0\n 0\n 0 0\n", 4,
       false, -kFloat, kFloat, {"3.4028235e38", "-3.4028235e38"}, {"3.5e38", "-3.5e38"}},
      {"first-arrival file", ID_OPEN_FIRST_ARRIVAL_FILE, "first.txt", "0 1 0\n1 {} 0\n", 2, false, -kFloat, kFloat,
       {"3.4028235e38"}, {"3.5e38"}},
      {"geometry key file", ID_OPEN_GEOMETRY_KEY_FILE, "key.txt", "1 100\n2 {}\n", 2, true, -2147483648.0,
       2147483647.0, {"2147483647", "-2147483648"}, {"2147483648", "-2147483649"}},
      {"time-shift file", ID_READ_TIME_SHIFT_FILE, "shift.txt", "0 1\n1 {}\n", 2, false, -1e7, 1e7,
       {"10000000", "-10000000"}, {"10000001", "-10000001"}},
      {"phase-velocity result file", ID_OPEN_PHASE_VELOCITY_FILE, "curve.rst", "2\n300 0 10 1\n{} 0 12 1\n", 3, false,
       -kFloat, kFloat, {"3.4028235e38"}, {"3.5e38"}},
      {"recorder CSV", 0, "rec.csv", "Recorder,1\nFrequency,100,Hz\nx\nx\nx\nChannels,{}\nTime,CH1\n0,1\n1,2\n", 6,
       true, -2147483648.0, 2147483647.0, {"2147483647"}, {"2147483648"}},
      {"K-NET record", 0, "rec.NS", KNetWithFrequency(), 11, true, 1, 1000000, {"1", "1000000"}, {"0", "1000001"}},
      {"text-columns table", ID_FILE_OPEN_TEXT_COLUMNS, "table.txt", "1 3\n0 1\n0.001 {}\n0.002 3\n", 3, false,
       -kFloat, kFloat, {"3.4028235e38"}, {"3.5e38"}},
      {"traveltime file", ID_DELTA_TRACES_FROM_TRAVELTIMES, "times.txt", "1 1 5\n{} 1 5\n", 2, false, -2e7, 2e7,
       {"20000000", "-20000000"}, {"20000002", "-20000002"}},
      {"SEG-2 keyword", 0, "rec.sg2", "", 0, false, 1e-12, 1000, {"1e-12", "1000"}, {"9e-13", "1000.001"},
       Seg2WithInterval,
       [](const std::string& form) { return "Trace 2: SAMPLE_INTERVAL " + form + " is not "; }},
      {"XML file list", ID_OPEN_FILE_LIST, "list.xml",
       "<line><file_list><file><file_name>shot.sg2</file_name><shot_distance>{}</shot_distance></file></file_list>"
       "</line>",
       0, false, -kFloat, kFloat, {"3.4028235e38", "-3.4028235e38"}, {"3.5e38", "-3.5e38"}, nullptr,
       [](const std::string& form) { return "file 1: shot_distance: \"" + form + "\" is not "; }, 0, 0, true},
      {"dialog entry (multiplier)", ID_AMPLITUDE_MULTIPLY_CONSTANT, "", "", 0, false, -kFloat, kFloat,
       {"3.4028235e38", "-3.4028235e38"}, {"3.5e38", "-3.5e38"}, nullptr, nullptr, CDlgFloatInput::IDD,
       CDlgFloatInput::IDC_VALUE},
  };
}

class NumberFormsTest : public ViewTest {
 protected:
  // The record every case starts from: a shot with two undo levels and picks.
  Memory Baseline() {
    Shot shot;
    shot.Write(File("shot.sg2"));
    OpenNew(File("shot.sg2"));
    EXPECT_EQ(Count(), 12);
    GiveUndoLevelsAndPicks();
    g_nMouseMode = kMouseShotMark;
    return Memory::Take();
  }
  // Writes the form into the reader's file and reads it; true when the read
  // refused the form with the message that names the file, its line and the
  // text (memory then as it was), false when the form was read.
  bool RefusedNamingIt(const Reader& r, const std::string& form, const Memory& before, bool& unchanged) {
    if (r.dialog) {
      // The form typed into the field and OK pressed: a form the field does
      // not take keeps the dialog open with the standard message (the
      // scripted user then closes it).
      ui().messages.clear();
      ui().dialogErrors.clear();
      ui().QueueDialog({r.dialog, {{r.field, form}}, {}, nullptr, platform::IDOK});
      Run(r.command);
      unchanged = Memory::Take() == before;
      for (const std::string& e : ui().dialogErrors)
        if (e.rfind("Please enter a number", 0) == 0) return true;
      return false;
    }
    std::string text = r.text;
    if (r.bytes) text = r.bytes(form);
    else text.replace(text.find("{}"), 2, form);
    testsupport::WriteFileBytes(File(r.name), text);
    parameter.i_data_kind = r.command == ID_OPEN_PHASE_VELOCITY_FILE ? kDataPhaseVelocity : kDataWaveform;
    ui().messages.clear();
    if (r.fileList) {
      // A list in memory from an earlier case: the new list replaces it.
      if (g_FileList.nFiles > 0) ui().QueueDialog(174);
      ui().QueueFile(File(r.name));
      Run(r.command);
    } else {
      ReadThrough(r.command, File(r.name));
    }
    const std::string named = r.named ? r.named(form)
                                      : platform::Format("Line %d of %s: \"%s\" is not ", r.line, r.name, form.c_str());
    parameter.i_data_kind = kDataWaveform;
    unchanged = Memory::Take() == before;
    return MessageShown(named);
  }
};

}  // namespace number_forms

using number_forms::NumberFormsTest;

TEST_F(NumberFormsTest, EveryFormThroughEveryReaderIsReadOrRefusedNamingTheLineAndChangingNothing) {
  for (const number_forms::Reader& r : number_forms::Readers()) {
    std::vector<std::pair<std::string, bool>> cases;  // form, taken
    for (const number_forms::Form& f : number_forms::Forms()) {
      const std::optional<double> value = r.whole ? f.whole : f.real;
      cases.emplace_back(f.text, value && *value >= r.lowest && *value <= r.highest);
    }
    for (const std::string& form : r.inside) cases.emplace_back(form, true);
    for (const std::string& form : r.outside) cases.emplace_back(form, false);
    for (const auto& [form, taken] : cases) {
      SCOPED_TRACE(std::string(r.what) + ": " + form);
      const number_forms::Memory before = Baseline();
      bool unchanged = false;
      const bool refused = RefusedNamingIt(r, form, before, unchanged);
      EXPECT_EQ(refused, !taken) << ui().LastMessage();
      if (refused) {
        EXPECT_TRUE(unchanged);
        EXPECT_FALSE(MessageShown("has been read") || MessageShown("has beem read"));
      }
    }
  }
}

// The settings: every form as a value of the program's settings file. A
// form the value's kind takes is read; any other leaves the value as the
// program had it (a settings file is read at every start and shows no
// message), never a part of the text or a value beyond the kind.
TEST_F(NumberFormsTest, EveryFormAsASettingsValueIsReadOrLeavesTheValue) {
  for (const number_forms::Form& f : number_forms::Forms()) {
    SCOPED_TRACE(f.text);
    WriteProfileString("General", "NumberFormValue", f.text);
    int whole = 77;
    CSettingsSection().GetInt("NumberFormValue", whole);
    EXPECT_EQ(whole, f.whole ? static_cast<int>(*f.whole) : 77);
    float real = 7.5f;
    CSettingsSection().GetFloat("NumberFormValue", real);
    EXPECT_EQ(real, f.real ? static_cast<float>(*f.real) : 7.5f);
  }
  // Just inside and just outside a whole number's range (a settings word
  // holds 32 bits, written signed or unsigned) and a float's.
  const struct {
    const char* text;
    bool wholeTaken, realTaken;
  } edges[] = {{"4294967295", true, true},    {"-2147483648", true, true},    {"4294967296", false, true},
               {"-2147483649", false, true},  {"3.4028235e38", false, true}, {"3.5e38", false, false},
               {"-3.5e38", false, false}};
  for (const auto& e : edges) {
    SCOPED_TRACE(e.text);
    WriteProfileString("General", "NumberFormValue", e.text);
    int whole = 77;
    CSettingsSection().GetInt("NumberFormValue", whole);
    EXPECT_EQ(whole != 77, e.wholeTaken);
    float real = 7.5f;
    CSettingsSection().GetFloat("NumberFormValue", real);
    EXPECT_EQ(real != 7.5f, e.realTaken);
  }
}
