// Every command that writes files into a user's folder, driven as the user
// drives it, over one table: its outputs never replace a file that is there
// (a listed file or a chosen input under each output name, also when the
// list names the files through a symbolic link to their folder), and a
// Cancel at any step of its progress, or a write that fails half-way,
// leaves every file and the list exactly as they were.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "batch/commands/batch_command_ids.h"
#include "batch_fixture.h"
#include "core/dialogs/generic_dialogs.h"
#include "filelist/commands/filelist_command_ids.h"
#include "filelist/dialogs/file_list_dialog.h"
#include "filelist/group/file_list.h"
#include "filelist/imports/fft_samples_dialog.h"
#include "filelist/imports/import_command_ids.h"
#include "formats/common/view_exchange_commands.h"
#include "formats/segy/su_dialogs.h"
#include "formats/text/text_imports_menus.h"
#include "modelling/synthetics/surface_waves/microtremor_dialog.h"
#include "modelling/synthetics/synthetics_command_ids.h"
#include "picking/mute/dlg_mute.h"
#include "picking/picking_command_ids.h"
#include "platform/files/output_gate.h"
#include "platform/paths.h"
#include "processing/processing_command_ids.h"
#include "support/full_disk.h"
#include "support/view_harness.h"
#include "surfacewave/array/dlg_spac2d.h"
#include "surfacewave/array/mam_array.h"
#include "surfacewave/gathers/cmp_dialog.h"
#include "surfacewave/surfacewave_command_ids.h"

namespace output_gate_writers {

using batchtest::MakeRecord;
using batchtest::WriteRecord;
namespace fs = std::filesystem;

// Every entry under a folder (hidden ones too) with its bytes; a link as
// its target.
using Files = std::map<std::string, std::string>;

// The inputs: s01 (3 traces of 256 samples) and s02 (3 traces of 1024
// samples, so that its outputs are the larger ones), 1 ms, receivers 1 m
// apart from 0, the source 1 m before the first.
constexpr int kInputSamples[2] = {256, 1024};

// The user of these runs: answers message boxes by their text (the first
// button for others), and, when asked to, presses Cancel in the progress
// window at its `cancelAt`-th pump (and says whether it did).
class WriterUi : public platform::ScriptedUi {
 public:
  explicit WriterUi(int cancelAt = 0) : m_left(cancelAt) {}
  void Answer(const std::string& text, int answer) { m_byText.emplace_back(text, answer); }
  int MessageBox(const std::string& text, const std::string& caption, unsigned style) override {
    for (const auto& [part, answer] : m_byText)
      if (text.find(part) != std::string::npos) {
        messages.push_back({text, caption, style, answer});
        return answer;
      }
    return platform::ScriptedUi::MessageBox(text, caption, style);
  }
  std::uint32_t TickCount() override { return m_now += 1000; }
  void PumpMessages() override {
    platform::ScriptedUi::PumpMessages();
    for (platform::CDialog* d : std::vector<platform::CDialog*>(modeless))
      if (d->TemplateId() == 267 && d->HasWindow() && m_left > 0 && --m_left == 0) {
        d->PressButton(platform::IDCANCEL);
        pressed = true;
      }
  }
  bool Shown(const std::string& part) const {
    for (const auto& m : messages)
      if (m.text.find(part) != std::string::npos) return true;
    return false;
  }
  bool pressed = false;

 private:
  int m_left;
  std::uint32_t m_now = 0;
  std::vector<std::pair<std::string, int>> m_byText;
};

enum class Inputs {
  kList,    // the files of the open list
  kChosen,  // files chosen in the open dialog
  kSegy,    // a SEG-Y file opened (File > Open) with its gathers saved as a new list
  kSu,      // the same traces as an SU file (File > Open SU) split into shot gathers
  kNagoya,  // a text file of time and value pairs read, each trace kept as an 8-header file
  kOmbrel,  // an Ombrel recording (.csv) divided into blocks added to the list
  kArray,   // the folders of an array's sites (SEG-2 records of two times each) chosen as a new list
};

struct Writer {
  const char* name;
  int command;
  Inputs inputs;
  // The names the command writes for s01 and s02 (or for the SEG-Y file's
  // two gathers; the one CMP gather of the line).
  std::vector<std::string> outputs;
  // The user's answers, queued before the command runs.
  std::function<void(WriterUi&)> answers;
  bool cancellable = true;      // the command shows progress with Cancel
  rlim_t fullDiskBytes = 8000;  // a file size between s01's and s02's outputs (or below every output)
  // A command the user runs first (the geometry set-up a gather needs).
  int firstCommand = 0;
  // The command writes into the program's current folder: the user's folder d.
  bool inCurrentFolder = false;
};

void AnswerDialog(platform::ScriptedUi& ui, int templateId, std::map<int, std::string> texts,
                  std::map<int, int> values = {}) {
  platform::DialogResponse r;
  r.templateId = templateId;
  r.texts = std::move(texts);
  r.values = std::move(values);
  ui.QueueDialog(r);
}

// A big-endian SEG-Y file of IEEE floats: two gathers of three traces of 256 samples.
std::string SegyFile(float bad = 0.0f) {
  auto put = [](std::string& b, std::size_t at, std::uint32_t v, int bytes) {
    for (int k = 0; k < bytes; ++k) b[at + k] = static_cast<char>((v >> (8 * (bytes - 1 - k))) & 0xFF);
  };
  std::string b(3600, '\0');
  put(b, 3212, 3, 2);
  put(b, 3216, 1000, 2);
  put(b, 3220, 256, 2);
  put(b, 3224, 5, 2);
  for (int t = 0; t < 6; ++t) {
    std::string r(240 + 4 * 256, '\0');
    put(r, 72, 0, 4);
    put(r, 80, static_cast<std::uint32_t>(100 * (t % 3) + 100), 4);
    put(r, 114, 256, 2);
    put(r, 116, 1000, 2);
    for (int k = 0; k < 256; ++k) {
      const float v = t == 4 && k == 7 && bad != 0.0f ? bad : static_cast<float>(t + k % 9);
      std::uint32_t w;
      std::memcpy(&w, &v, 4);
      put(r, 240 + 4 * static_cast<std::size_t>(k), w, 4);
    }
    b += r;
  }
  return b;
}

const std::vector<Writer>& Writers() {
  static const std::vector<Writer> writers = {
      {"Differential (each file)", ID_GROUP_DIFFERENTIAL_EACH_FILE, Inputs::kList, {"Diff_s01.sg2", "Diff_s02.sg2"},
       [](WriterUi& ui) { ui.Answer("Apply differential to only selected traces", platform::IDNO); }},
      {"Truncation (each file)", ID_GROUP_TRUNCATION_EACH_FILE, Inputs::kList, {"Trun_s01.sg2", "Trun_s02.sg2"},
       [](WriterUi& ui) {
         ui.Answer("Truncate(Yes) or remove(No)", platform::IDYES);
         AnswerDialog(ui, 329, {{1380, "50"}});
         ui.Answer("Apply truncation to only selected traces", platform::IDNO);
       }},
      {"Cross correlation (each file)", ID_GROUP_CROSS_CORRELATION_EACH_FILE, Inputs::kList,
       {"CC_s01.sg2", "CC_s02.sg2"}, [](WriterUi&) {}},
      {"Band-pass (each file)", ID_GROUP_BPF_EACH_FILE, Inputs::kList, {"GPS_s01.sg2", "GPS_s02.sg2"},
       [](WriterUi& ui) { ui.Answer("Apply BPF to only selected traces", platform::IDNO); }},
      {"Convert all files to text data file", ID_GROUP_CONVERT_FILES_TO_TEXT, Inputs::kList, {"s01.asc", "s02.asc"},
       [](WriterUi&) {}, true, 30000},
      {"Mute (apparent velocity) of the file list", ID_GROUP_MUTE_APPARENT_VELOCITY, Inputs::kList,
       {"MUTE_s01.sg2", "MUTE_s02.sg2"},
       [](WriterUi& ui) {
         AnswerDialog(ui, CDlgMuteApparentVelocity::IDD,
                      {{CDlgMuteApparentVelocity::IDC_MIN_VELOCITY, "0.125"},
                       {CDlgMuteApparentVelocity::IDC_MAX_VELOCITY, "0.25"}});
       }},
      {"Velocity filter (FK) of the file list", ID_VELOCITY_FILTER_FK_FILE_LIST, Inputs::kList,
       {"FK_s01.sg2", "FK_s02.sg2"}, [](WriterUi& ui) { AnswerDialog(ui, 173, {}); }},
      {"Reverse(group files) as copies", ID_REVERSE_GROUP_FILES, Inputs::kList, {"Reverse_s01.sg2", "Reverse_s02.sg2"},
       [](WriterUi& ui) { ui.Answer("Overwrite current files?", platform::IDNO); }},
      {"Shot cross-correlation gathers (all files)", ID_SCC_GATHERS_FILE_LIST, Inputs::kList,
       {"s01_ccg.sg2", "s02_ccg.sg2"}, [](WriterUi&) {}},
      {"Save source and receiver position to files", ID_SAVE_GEOMETRY_TO_FILES, Inputs::kList,
       {"s01_MOD.sg2", "s02_MOD.sg2"}, [](WriterUi&) {}, false},
      {"Block dividing", ID_GROUP_BLOCK_DIVIDING, Inputs::kList, {"s01_000.sg2", "s02_000.sg2"},
       [](WriterUi& ui) {
         ui.Answer("Connect all files before dividing", platform::IDNO);
         AnswerDialog(ui, CDlgNumberOfFFTSample::IDD, {},
                      {{CDlgNumberOfFFTSample::kChoiceIds[5], 1}, {CDlgNumberOfFFTSample::IDC_DIVIDING, 1}});
       },
       true, 600},  // blocks of 64 samples: the first does not fit
      {"Batch auto-correlation", ID_BATCH_AUTO_CORRELATION, Inputs::kChosen, {"s01_AC.sg2", "s02_AC.sg2"},
       [](WriterUi&) {}},
      {"Batch cross-correlation", ID_BATCH_CROSS_CORRELATION, Inputs::kChosen, {"CC_s01.sg2", "CC_s02.sg2"},
       [](WriterUi& ui) { AnswerDialog(ui, 296, {{1326, "0"}}); }},
      {"Batch conversion to text", ID_BATCH_CONVERT_TO_ASCII, Inputs::kChosen, {"s01.txt", "s02.txt"},
       [](WriterUi& ui) {
         ui.Answer("Save CSV file?", platform::IDNO);
         ui.Answer("Continue ?", platform::IDNO);
       },
       true, 30000},
      {"CMPCC gathers as a new list", ID_CALCULATE_CMPCC_GATHERS, Inputs::kList, {"cmp_000000.sg2"},
       [](WriterUi& ui) {
         ui.Answer("Input waveform data", platform::IDOK);
         ui.Answer("Make new file list", platform::IDYES);
         AnswerDialog(ui, CDlgPhaseVelocityCMP::IDD, {{CDlgPhaseVelocityCMP::IDC_VALUE1, "1"}});  // a bin of 1 m
       },
       true, 100, ID_SET_UP_GEOMETRY},
      {"SEG-Y shot gathers saved as SEG-2 files", 0, Inputs::kSegy,
       {"WaveformData_Shot_0.sg2", "WaveformData_Shot_1.sg2"}, [](WriterUi&) {}, false, 2000},
      {"2D SPAC of the file list (pair files)", ID_SPAC_2D_FILE_LIST, Inputs::kList,
       {"SPAC2D.coh", "SPAC2D_imaginary.coh"},
       [](WriterUi& ui) {  // a linear array of the record's three receivers, 1 m apart
         AnswerDialog(ui, CDlgSpac2D::IDD, {{CDlgSpac2D::IDC_RECEIVERS, "3"}, {CDlgSpac2D::IDC_RECEIVER_SPACING, "1"}},
                      {{CDlgSpac2D::ShapeButton(CMamArray::kLinearArray), 1}});
       },
       true, 100},
      {"Partial SPAC for linear array", ID_PARTIAL_SPAC_LINEAR_ARRAY, Inputs::kList, {"cmp_001000.coh"},
       [](WriterUi&) {}, true, 100},
      {"SU shot gathers saved as SEG-2 files", ID_FILE_OPEN_SU, Inputs::kSu,
       {"SU_WaveformData_Shot_0.sg2", "SU_WaveformData_Shot_1.sg2"},
       [](WriterUi& ui) {
         AnswerDialog(ui, CDlgIntegerInput2::IDD, {{CDlgIntegerInput2::IDC_VALUE1, "6"}, {CDlgIntegerInput2::IDC_VALUE2, "256"}});
         AnswerDialog(ui, CDlgFloatInput::IDD, {{CDlgFloatInput::IDC_VALUE, "1"}});
         ui.Answer("Convert to IEEE format ?", platform::IDNO);
         ui.Answer("Are there many shots in a file?", platform::IDYES);
         ui.Answer("Save each shot gather to SEG2 file?", platform::IDYES);
         AnswerDialog(ui, CDlgIntegerInput::IDD, {{CDlgIntegerInput::IDC_VALUE, "3"}});
       },
       false, 2000},
      {"Nagoya text file's traces as mam files", ID_READ_NAGOYA_TEXT_FILE, Inputs::kNagoya,
       {"mam0_nag.txt.8hd", "mam1_nag.txt.8hd"}, [](WriterUi&) {}, false, 10000, 0, true},
      {"Ombrel recording divided into the list", ID_MAKE_OMBREL_FILE_LIST, Inputs::kOmbrel,
       {"divided_000.sg2", "divided_001.sg2"},
       [](WriterUi& ui) {
         AnswerDialog(ui, CDlgNumberOfFFTSample::IDD, {},
                      {{CDlgNumberOfFFTSample::kChoiceIds[0], 1}, {CDlgNumberOfFFTSample::IDC_DIVIDING, 1}});
       },
       true, 600, 0, true},  // blocks of 512 samples: the first does not fit
      {"Batch band-pass (cosine taper)", ID_BATCH_BPF_COSINE_TAPER, Inputs::kChosen, {"BPF_s01.8hd", "BPF_s02.8hd"},
       [](WriterUi&) {}},
      {"Batch instantaneous AGC", ID_BATCH_AGC_INSTANTANEOUS, Inputs::kChosen, {"IAGC_s01.8hd", "IAGC_s02.8hd"},
       [](WriterUi&) {}},
      {"Save Merrow data files", ID_BATCH_SAVE_MERROW_FILES, Inputs::kChosen, {"s01-01.cdm", "s02-01.cdm"},
       [](WriterUi&) {}, true, 8000, 0, true},
      {"Microtremor array data (synthetic records)", ID_MICROTREMOR_ARRAY_DATA, Inputs::kList,
       {"MicrotremorArrayData_01.sg2", "MicrotremorArrayData_02.sg2"},
       [](WriterUi& ui) {  // two records of one direction on a linear array of three receivers
         AnswerDialog(ui, CDlgSpac2D::IDD, {{CDlgSpac2D::IDC_RECEIVERS, "3"}, {CDlgSpac2D::IDC_RECEIVER_SPACING, "1"}},
                      {{CDlgSpac2D::ShapeButton(CMamArray::kLinearArray), 1}});
         AnswerDialog(ui, CDlgMicrotremorArray::IDD,
                      {{CDlgMicrotremorArray::IDC_FILES, "2"}, {CDlgMicrotremorArray::IDC_DIRECTIONS, "1"}});
       },
       true, 50000, 0, true},  // below every record of three traces of 8192 samples
      {"Array folders (one record per time of all sites) as the list", ID_MAKE_ARRAY_FILE_LIST, Inputs::kArray,
       {"Win_1200.sg2", "Win_1201.sg2"}, [](WriterUi& ui) { ui.Answer("Remove DC and trend?", platform::IDNO); },
       true, 20000},  // below every record of four traces of 6000 samples
  };
  return writers;
}

class OutputGateWriterTest : public testsupport::ViewHarness {
 protected:
  void SetUp() override { OpenView(64, 8192); }
  void TearDown() override {
    filelist_test::ResetGroup(g_FileList);
    g_csDataFolder.clear();
    DestroyView();
  }

  std::string Folder() const { return File("d"); }
  std::string Input(int k) const { return platform::Format("s%02d.sg2", k + 1); }

  // A fresh folder d with the inputs and, when `taken`, a file (a copy of
  // s01) under every output name; the list (or the chosen files) names
  // them all, through the link "l" to d when `linked`. The record shown
  // has trace 0 selected.
  void Prepare(const Writer& w, bool taken, bool linked) {
    filelist_test::ResetGroup(g_FileList);
    fs::remove_all(Folder());
    fs::remove_all(File("l"));
    platform::MakeFolders(Folder());
    std::vector<std::string> names;
    for (int k = 0; k < 2; ++k) {
      const int samples = kInputSamples[k];
      ASSERT_TRUE(WriteRecord(Folder() + "/" + Input(k), MakeRecord(3, samples, 1000.0f, [k](int t, int j) {
                                return static_cast<float>((k + 1) * std::sin(0.05 * j * (t + 1)) + t);
                              }, 0, -100)));
      if (!Converts(w)) names.push_back(Input(k));
    }
    if (w.inputs == Inputs::kSegy) testsupport::WriteFileBytes(Folder() + "/line.sgy", SegyFile());
    if (w.inputs == Inputs::kSu) testsupport::WriteFileBytes(Folder() + "/line.su", SegyFile().substr(3600));
    if (w.inputs == Inputs::kOmbrel) {
      // 1100 samples at 10 ms of three components: blocks of 512 overlapping by half.
      std::string text;
      for (int i = 0; i < 28; ++i)
        text += i == 1 ? "StartTime,   24/05/01 12:00:00.050\n" : platform::Format("header line %d\n", i);
      for (int k = 0; k < 1100; ++k) text += platform::Format("\"%.3f\",%d,%d,%d\n", k * 0.01, k, 100 + k, 200 - k);
      testsupport::WriteFileBytes(Folder() + "/ombrel.csv", text);
    }
    if (w.inputs == Inputs::kArray) WriteArraySites();
    if (w.inputs == Inputs::kNagoya) {
      // Two traces of as many pairs as the store's rows hold, and a few more.
      std::string text;
      for (int k = 0; k < 2 * g_TraceStore.nMaxSamples + 10; ++k)
        text += platform::Format("%.3f %d\n", 0.001 * k, k % 17);
      testsupport::WriteFileBytes(Folder() + "/nag.txt", text);
    }
    if (taken)
      for (const std::string& out : w.outputs) {
        fs::copy_file(Folder() + "/" + Input(0), Folder() + "/" + out);
        names.push_back(out);
      }
    std::string listFolder = Folder();
    if (linked) {
      ASSERT_EQ(::symlink(Folder().c_str(), File("l").c_str()), 0);
      listFolder = File("l");
    }
    m_chosen.clear();
    if (w.inputs == Inputs::kChosen)
      for (const std::string& n : names) m_chosen.push_back(listFolder + "/" + n);
    else
      filelist_test::ListLine(g_FileList, names, listFolder);
    Load(3, 64, 1000.0f, [](int t, int j) { return static_cast<float>(t + j); });
    parameter.pi_selected[0] = 1;
  }

  // Four sites (the centre among them), each with a sub-folder of two
  // SEG-2 records of three traces of 6000 samples, at the times 1200 and
  // 1201 of their names.
  void WriteArraySites() {
    for (const char* site : {"center", "site1", "site2", "site3"}) {
      const std::string folder = Folder() + "/" + site + "/rec";
      platform::MakeFolders(folder);
      for (const char* name : {"10010112000.sg2", "10010112001.sg2"})
        ASSERT_TRUE(WriteRecord(folder + "/" + name, MakeRecord(3, 6000, 10000.0f, [site](int t, int j) {
                                  return static_cast<float>(site[4] % 7 + t + j % 13);
                                })));
    }
  }

  static bool Converts(const Writer& w) {
    return w.inputs == Inputs::kSegy || w.inputs == Inputs::kSu || w.inputs == Inputs::kNagoya;
  }

  void RunWriter(const Writer& w, WriterUi& answering) {
    if (w.inputs == Inputs::kChosen) answering.QueueFiles(m_chosen);
    if (w.inputs == Inputs::kSu) answering.QueueFile(Folder() + "/line.su");
    if (w.inputs == Inputs::kNagoya) answering.QueueFile(Folder() + "/nag.txt");
    if (w.inputs == Inputs::kOmbrel) answering.QueueFile(Folder() + "/ombrel.csv");
    if (w.inputs == Inputs::kArray) answering.QueueFolder(Folder());
    w.answers(answering);
    platform::Ui* previous = platform::SetUi(&answering);
    // The gathers go into the data folder, the list's.
    g_csDataFolder = Folder();
    const std::string current = platform::CurrentFolder();
    if (w.inCurrentFolder) platform::SetCurrentFolder(Folder());
    if (w.firstCommand != 0) Run(w.firstCommand);
    if (w.inputs == Inputs::kSegy)
      doc->OnOpenDocument(Folder() + "/line.sgy");
    else
      Run(w.command);
    platform::SetCurrentFolder(current);
    platform::SetUi(previous);
  }

  static Files Take(const std::string& folder) {
    Files files;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
      const std::string name = e.path().lexically_relative(folder).string();
      files[name] = e.is_symlink() ? "-> " + fs::read_symlink(e.path()).string()
                    : e.is_regular_file() ? testsupport::ReadFileBytes(e.path().string())
                                          : std::string("<folder>");
    }
    return files;
  }
  // The names of the files that differ from `before` (for a failure's text).
  std::string Changes(const Files& before) const {
    const Files now = Take(Folder());
    std::string text;
    for (const auto& [name, bytes] : now)
      if (!before.count(name) || before.at(name) != bytes) text += "\n  changed or new: " + name;
    for (const auto& [name, bytes] : before)
      if (!now.count(name)) text += "\n  gone: " + name;
    return text;
  }
  static std::vector<std::string> List() {
    std::vector<std::string> names;
    for (int i = 0; i < g_FileList.nFiles; ++i) names.push_back(g_FileList.ResolveFilePath(i));
    return names;
  }

  std::vector<std::string> m_chosen;
};

// A file under every output name (listed, or chosen as an input), through
// the folder's own path or a link to it: every file keeps its bytes, the
// outputs go to other names, and the list names every file once.
TEST_F(OutputGateWriterTest, NoOutputReplacesAListedOrChosenFileEvenThroughALink) {
  for (const Writer& w : Writers()) {
    for (bool linked : {false, true}) {
      const std::string label = std::string(w.name) + (linked ? " (list through a link)" : "");
      Prepare(w, true, linked);
      const Files before = Take(Folder());
      WriterUi user;
      RunWriter(w, user);
      EXPECT_EQ(user.PendingDialogs(), 0u) << label;
      const Files after = Take(Folder());
      for (const auto& [name, bytes] : before) {
        const auto it = after.find(name);
        ASSERT_NE(it, after.end()) << label << ": " << name << " is gone";
        EXPECT_TRUE(it->second == bytes) << label << ": " << name << " was replaced";
      }
      int written = 0;
      for (const auto& [name, bytes] : after) {
        EXPECT_NE(name.rfind(".marlock-", 0), 0u) << label << ": a temporary file stays: " << name;
        if (!before.count(name)) ++written;
      }
      EXPECT_GE(written, static_cast<int>(w.outputs.size())) << label << ": " << (user.messages.empty() ? "" : user.LastMessage());
      std::set<platform::FileIdentity> listed;
      for (const std::string& path : List()) {
        platform::FileIdentity id;
        EXPECT_TRUE(platform::IdentityOf(path, id)) << label << ": the list names a missing file " << path;
        EXPECT_TRUE(listed.insert(id).second) << label << ": the list names " << path << " twice";
      }
    }
  }
}

// Cancel at each step of the progress, and a write that fails half-way
// (the larger file's output does not fit): every file and the list stay as
// they were, and no temporary file is left.
TEST_F(OutputGateWriterTest, CancelAtAnyStepOrAFailedWriteLeavesTheFilesAndTheListAsTheyWere) {
  for (const Writer& w : Writers()) {
    int cancelled = 0;
    for (int at = 1; at < 200 && w.cancellable; ++at) {
      Prepare(w, false, false);
      const Files before = Take(Folder());
      const std::vector<std::string> list = List();
      WriterUi cancelling(at);
      RunWriter(w, cancelling);
      if (!cancelling.pressed) break;  // the command ran to its end before this step
      ++cancelled;
      EXPECT_TRUE(Take(Folder()) == before) << w.name << ": Cancel at step " << at << Changes(before);
      EXPECT_EQ(List(), list) << w.name << ": Cancel at step " << at;
    }
    if (w.cancellable) {
      EXPECT_GE(cancelled, 1) << w.name << ": Cancel was never offered";
    }

    Prepare(w, false, false);
    const Files before = Take(Folder());
    const std::vector<std::string> list = List();
    WriterUi user;
    {
      testsupport::FullDisk full(w.fullDiskBytes);
      RunWriter(w, user);
    }
    EXPECT_TRUE(Take(Folder()) == before) << w.name << ": a write that failed" << Changes(before);
    if (!Converts(w)) {
      EXPECT_EQ(List(), list) << w.name << ": a write that failed";
    }
    EXPECT_TRUE(user.Shown("could not be written") || user.Shown("cannot be written") ||
                user.Shown("Failed to save the file"))
        << w.name;
  }
}

}  // namespace output_gate_writers

namespace output_gate_writers {

// A SEG-Y or SU file refused for a sample that is not a number writes none
// of its gathers and leaves the list as it was, even when the gathers before
// the bad one could be written; the reader's log goes among the program's
// logs, never beside the file.
TEST_F(OutputGateWriterTest, ARefusedSegyOrSuFileWritesNoGatherAndKeepsTheList) {
  for (const Writer& w : Writers()) {
    if (w.inputs != Inputs::kSegy && w.inputs != Inputs::kSu) continue;
    Prepare(w, true, false);
    const std::string bad = SegyFile(std::nanf(""));
    if (w.inputs == Inputs::kSegy)
      testsupport::WriteFileBytes(Folder() + "/line.sgy", bad);
    else
      testsupport::WriteFileBytes(Folder() + "/line.su", bad.substr(3600));
    const Files before = Take(Folder());
    const std::vector<std::string> list = List();
    WriterUi user;
    RunWriter(w, user);
    EXPECT_TRUE(Take(Folder()) == before) << w.name << Changes(before);
    EXPECT_EQ(List(), list) << w.name;
    EXPECT_EQ(Count(), 3) << w.name << ": the traces in memory stay";
  }
}

}  // namespace output_gate_writers

namespace output_gate_writers {

// The commands that make a new list of the files they write (the imports,
// block dividing): Cancel in a dialog that shows the list before it is
// kept (the file information, the "File list") leaves every file's bytes
// and the list as they were; OK in both puts the files in place and lists
// them.
TEST_F(OutputGateWriterTest, CancelInTheListDialogsLeavesEveryFileAndTheList) {
  constexpr int kFileInformation = 320;
  for (const Writer& w : Writers()) {
    if (w.command != ID_MAKE_ARRAY_FILE_LIST && w.command != ID_MAKE_OMBREL_FILE_LIST &&
        w.command != ID_GROUP_BLOCK_DIVIDING)
      continue;
    for (int cancelAt : {kFileInformation, static_cast<int>(CDlgFileList::IDD), 0}) {
      const std::string label = std::string(w.name) + platform::Format(" (Cancel in dialog %d)", cancelAt);
      Prepare(w, false, false);
      const Files before = Take(Folder());
      const std::vector<std::string> list = List();
      WriterUi user;
      Writer answered = w;
      answered.answers = [&](WriterUi& ui) {
        w.answers(ui);
        for (int id : {kFileInformation, static_cast<int>(CDlgFileList::IDD)}) {
          platform::DialogResponse r;
          r.templateId = id;
          r.button = id == cancelAt ? platform::IDCANCEL : platform::IDOK;
          ui.QueueDialog(r);
          if (id == cancelAt) break;
        }
      };
      RunWriter(answered, user);
      EXPECT_EQ(user.PendingDialogs(), 0u) << label;
      EXPECT_TRUE(user.dialogErrors.empty()) << label << ": " << (user.dialogErrors.empty() ? "" : user.dialogErrors[0]);
      if (cancelAt != 0) {
        EXPECT_TRUE(Take(Folder()) == before) << label << Changes(before);
        EXPECT_EQ(List(), list) << label;
        continue;
      }
      // Kept: the list names the files written, and they are there.
      const Files after = Take(Folder());
      for (const std::string& out : w.outputs) EXPECT_TRUE(after.count(out)) << label << ": " << out << " is missing";
      ASSERT_GE(g_FileList.nFiles, static_cast<int>(w.outputs.size())) << label;
      for (const std::string& path : List()) EXPECT_TRUE(fs::exists(path)) << label << ": " << path;
      for (const auto& [name, bytes] : after) EXPECT_EQ(name.find(".marlock-"), std::string::npos) << label << ": " << name;
    }
  }
}

}  // namespace output_gate_writers

namespace output_gate_writers {

// A result of a fixed name goes into the user's folder through the gate: a
// file of that name (listed, or the result of a run before) keeps its
// bytes, and the result takes the next free name, said in a message.
TEST_F(OutputGateWriterTest, AFixedNameResultNeverReplacesAFileAndTakesTheNextFreeName) {
  const struct {
    int command;
    const char* name;
    const char* stem;
  } results[] = {{ID_TOTAL_ENERGY, "energy.txt", "energy"}, {ID_SIGNAL_DURATION, "Duration.dat", "Duration"}};
  for (const auto& r : results) {
    Writer w{r.name, r.command, Inputs::kList, {}, [](WriterUi&) {}, false, 0, 0, true};
    Prepare(w, false, false);
    testsupport::WriteFileBytes(Folder() + "/" + r.name, "the user's own file\n");
    filelist_test::ListLine(g_FileList, {Input(0), r.name}, Folder());
    for (int run = 1; run <= 2; ++run) {
      WriterUi user;
      RunWriter(w, user);
      const std::string taken = platform::Format("%s_%d.%s", r.stem, run, platform::ExtensionOf(r.name).c_str());
      EXPECT_EQ(testsupport::ReadFileBytes(Folder() + "/" + r.name), "the user's own file\n") << r.name;
      EXPECT_FALSE(testsupport::ReadFileBytes(Folder() + "/" + taken).empty()) << r.name << " run " << run;
      EXPECT_TRUE(user.Shown(std::string(r.name) + " -> " + taken)) << r.name << " run " << run;
    }
    const Files after = Take(Folder());
    for (const auto& [name, bytes] : after) EXPECT_EQ(name.find(".marlock-"), std::string::npos) << name;
  }
}

}  // namespace output_gate_writers
