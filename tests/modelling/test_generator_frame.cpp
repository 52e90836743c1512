// What every generator shares: it takes an undo snapshot before it replaces
// the traces, Cancel in its progress window puts everything back, and its
// menu entries are where the user finds them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "assembly/menus.h"
#include "modelling/synthetics/domains/domain_dialogs.h"
#include "modelling_test_env.h"
#include "platform/paths.h"

using modellingtest::CancellingUi;
using modellingtest::ModellingTest;
using modellingtest::StoreState;

namespace {

// Runs the generator commands against a small known record and checks what they leave in the trace
// store, the undo levels, the current folder and the menu. The undo, cancel and menu tests walk
// the same list of command ids, so an id added to that list is covered by all three. The undo test
// reloads the record for each command, while the cancel test sets up one state and expects every
// cancelled command to leave it as it was. The seed test keeps its own table, because some of its
// commands need dialog answers.
class GeneratorFrameTest : public ModellingTest {
 protected:
  std::pair<int, int> Capacity() const override { return {512, 8192}; }
  // With 100 samples a trace, i * 100 + j gives each sample its own value from 0 to 299, so a
  // sample moved to another place shows as well as a changed one.
  void LoadRecord() {
    Load(3, 100, 1000.0f, [](int i, int j) { return static_cast<float>(i * 100 + j); });
  }
  std::string TimesFile() {
    const std::string path = File("times.txt");
    // The stream is a temporary: it is flushed and closed at the end of this statement, before a
    // command opens the path.
    std::ofstream(path) << "1.0 1 5.0\n2.0 1 6.0\n";
    return path;
  }
  // Returns a copy of the row's first 100 samples, so a row taken earlier can still be compared
  // after the buffer has been written again.
  std::vector<float> StackRow(int i) const { return {g_TraceStore.ppDataStack[i], g_TraceStore.ppDataStack[i] + 100}; }
};

// The generators that run with their dialogs' presets.
const int kGenerators[] = {ID_SYNTHETIC_DIFFRACTION,       ID_SYNTHETIC_VSP,
                           ID_SYNTHETIC_REFLECTION,        ID_SYNTHETIC_TWO_LAYER,
                           ID_ZERO_OFFSET_DIFFRACTORS,     ID_ZERO_OFFSET_DIPPING,
                           ID_ZERO_OFFSET_DESIRED_MIGRATION, ID_ZERO_OFFSET_COMPLEX,
                           ID_ZERO_OFFSET_IMPULSE,         ID_NOISE_MODEL_BACKGROUND,
                           ID_THIN_LAYER_MODEL,            ID_DEGHOST_MODEL,
                           ID_GENERATE_TIME_DOMAIN,        ID_GENERATE_FREQUENCY_DOMAIN,
                           ID_CORRELATED_NOISE,            ID_CORRELATED_NOISE_OLD,
                           ID_DECONVOLUTION_MODEL,         ID_NOISE_MODEL_HUM,
                           ID_DISPERSIVE_SURFACE_WAVE,     ID_MICROTREMOR_ARRAY_DATA,
                           ID_DELTA_TRACES_FROM_TRAVELTIMES};

}  // namespace

TEST_F(GeneratorFrameTest, EveryGeneratorCanBeUndone) {
  for (int id : kGenerators) {
    LoadRecord();
    // The file must be queued before the command runs, since the command asks for it while
    // running.
    if (id == ID_DELTA_TRACES_FROM_TRAVELTIMES) ui().QueueFile(TimesFile());
    ASSERT_TRUE(Run(id));
    ASSERT_EQ(g_TraceStore.nUndoSnapshots, 1) << id;
    // One difference is enough to count as a new record. S(1, 5) was loaded as 1 * 100 + 5 = 105,
    // and it is read only when the record still has 3 traces of 100 samples.
    ASSERT_TRUE(Count() != 3 || parameter.i_max_samples != 100 || S(1, 5) != 105.0f) << id << ": no new record";
    ASSERT_TRUE(Run(ID_EDIT_UNDO_TRACES));
    ASSERT_EQ(Count(), 3) << id;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 100; ++j) ASSERT_EQ(S(i, j), static_cast<float>(i * 100 + j)) << id;
  }
  // The F-K plane and the noise commands too.
  LoadRecord();
  ASSERT_TRUE(Run(ID_GENERATE_FK_DOMAIN));
  ASSERT_TRUE(Run(ID_EDIT_UNDO_TRACES));
  EXPECT_EQ(Count(), 3);
  // There is no reload here: the noise goes onto the record that the undo above restored, so the
  // last check depends on both undos.
  ASSERT_TRUE(Run(ID_ADD_NOISE_TIME_DOMAIN));
  ASSERT_TRUE(Run(ID_EDIT_UNDO_TRACES));
  // The last sample of the last trace: 2 * 100 + 99.
  EXPECT_EQ(S(2, 99), 299.0f);
}

// Every random generator seeds from the clock when it runs, so that two
// runs give independent records; a seed set with "Random seed" makes the
// next run repeat the run made with that seed.
TEST_F(GeneratorFrameTest, EveryRandomGeneratorSeedsEachRunAfresh) {
  using T = CDlgTimeDomain;
  using Fd = CDlgFreqDomain;
  struct Case {
    int id;
    // Called before every run of the command, four times a case. For the added noise it reloads
    // the record, as otherwise each run would add to the noise of the run before.
    std::function<void()> answer;
    double alike = 0.5;  // the largest share of samples two runs may share
  };
  const Case cases[] = {
      {ID_NOISE_MODEL_BACKGROUND, [] {}},
      {ID_CORRELATED_NOISE, [] {}},
      {ID_CORRELATED_NOISE_OLD, [] {}},
      // The first trace is the source wavelet; the reflectors are random.
      {ID_DECONVOLUTION_MODEL, [] {}, 0.99},
      {ID_NOISE_MODEL_HUM, [] {}},
      {ID_MICROTREMOR_ARRAY_DATA, [] {}},
      {ID_ADD_NOISE_TIME_DOMAIN, [this] { LoadRecord(); }},
      {ID_GENERATE_TIME_DOMAIN, [this] { Answer(T::IDD, {}, {{T::IDC_FIRST_WAVEFORM + static_cast<int>(T::kNoise), 1}}); }},
      {ID_GENERATE_FREQUENCY_DOMAIN, [this] { Answer(Fd::IDD, {}, {{Fd::IDC_FIRST_WAVEFORM + static_cast<int>(Fd::kNoise), 1}}); }},
      {ID_GENERATE_FREQUENCY_DOMAIN,
       [this] { Answer(Fd::IDD, {{Fd::IDC_EVENTS, 5}}, {{Fd::IDC_FIRST_WAVEFORM + static_cast<int>(Fd::kRandomLinearEvents), 1}}); }},
  };
  for (const Case& c : cases) {
    const auto record = [&] {
      c.answer();
      EXPECT_TRUE(Run(c.id)) << c.id;
      std::vector<float> all;
      for (int i = 0; i < Count(); ++i) {
        const std::vector<float> row = Row(i);
        all.insert(all.end(), row.begin(), row.end());
      }
      return all;
    };
    const std::vector<float> first = record(), second = record();
    // Must stop the test on a mismatch, because the loop below indexes both runs with the same k.
    ASSERT_EQ(first.size(), second.size()) << c.id;
    // Of the samples either run made non-zero, few are alike.
    std::size_t equal = 0, made = 0;
    for (std::size_t k = 0; k < first.size(); ++k) {
      if (first[k] == 0.0f && second[k] == 0.0f) continue;
      ++made;
      equal += first[k] == second[k];
    }
    EXPECT_GT(made, 0u) << c.id;
    // With 200 samples made and a share of 0.5, fewer than 100 may be equal.
    EXPECT_LT(static_cast<double>(equal), c.alike * static_cast<double>(made)) << c.id << ": two runs alike";
    SetSeed(4242);
    const std::vector<float> seeded = record();
    // Set again so that both runs start from the same seed.
    SetSeed(4242);
    EXPECT_EQ(record(), seeded) << c.id << ": the seed set does not make the run again";
  }
}

TEST_F(GeneratorFrameTest, CancelInTheProgressWindowPutsEverythingBack) {
  LoadRecord();
  // Two noise commands fill both undo levels.
  ASSERT_TRUE(Run(ID_ADD_NOISE_TIME_DOMAIN));
  ASSERT_TRUE(Run(ID_ADD_NOISE_TIME_DOMAIN));
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 100; ++j) g_TraceStore.ppDataStack[i][j] = static_cast<float>(-j);
  // Taken after the noise commands and the stack fill. It is never renewed in the loop, so each
  // command also starts from this state.
  const StoreState before = StoreState::Take();
  const std::vector<float> stack = StackRow(1);
  const float velocity = view->MIGRATION_VELOCITY;
  const float frequency = g_fWaveletFrequency;
  const std::string times = TimesFile();
  CancellingUi cancelling;
  // The installed object is a local of this test, so the previous one has to be put back on every
  // way out.
  platform::Ui* previous = platform::SetUi(&cancelling);
  for (int id : kGenerators) {
    if (id == ID_DELTA_TRACES_FROM_TRAVELTIMES) cancelling.QueueFile(times);
    view->m_commands.Execute(id);
    // A plain if instead of an ASSERT, which would return from the test with the local window
    // object still installed.
    if (!(StoreState::Take() == before) || StackRow(1) != stack) {
      platform::SetUi(previous);
      FAIL() << "command " << id << " changed the traces after Cancel";
    }
  }
  platform::SetUi(previous);
  EXPECT_FLOAT_EQ(view->MIGRATION_VELOCITY, velocity);
  EXPECT_FLOAT_EQ(g_fWaveletFrequency, frequency);
  // Looks at the entries of the current folder itself, not into its subfolders.
  for (const auto& entry : std::filesystem::directory_iterator(platform::CurrentFolder()))
    EXPECT_EQ(entry.path().filename().string().find("MicrotremorArrayData_"), std::string::npos)
        << entry.path() << " was left after Cancel";
}

TEST_F(ModellingTest, TheGeneratorsAreUnderOptionGenarateWaveformData) {
  const platform::MenuResource menu = LoadMenuResource(IDR_COMPLETE_MENU, 0);
  const platform::MenuItem* option = nullptr;
  for (const platform::MenuItem& top : menu.top)
    if (top.text.find("Option") != std::string::npos) option = &top;
  // Stops here when no top entry matched, before the pointer is followed.
  ASSERT_NE(option, nullptr);
  const platform::MenuItem* generate = nullptr;
  for (const platform::MenuItem& item : option->items)
    if (item.text == "Genarate waveform data") generate = &item;
  ASSERT_NE(generate, nullptr);
  std::vector<int> ids;
  // A std::function rather than auto, because the lambda calls itself by this name.
  std::function<void(const platform::MenuItem&)> collect = [&](const platform::MenuItem& item) {
    // An entry with id 0 is left out, but its children are still visited.
    if (item.id) ids.push_back(item.id);
    for (const platform::MenuItem& child : item.items) collect(child);
  };
  collect(*generate);
  for (int id : kGenerators) EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
  // These commands are not in kGenerators, so their menu entries are checked here, together with
  // their handlers.
  for (int id : {ID_SELECT_WAVELET, ID_RANDOM_SEED, ID_GENERATE_FK_DOMAIN, ID_ADD_NOISE_TIME_DOMAIN,
                 ID_ADD_NOISE_FREQUENCY_DOMAIN}) {
    EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
    EXPECT_TRUE(view->m_commands.Has(id)) << id;
  }
}
