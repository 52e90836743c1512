// The link with the recorders' controller program: the shared block, the
// launch command and the folder handed over, also through the stand-in
// controller in tools/ over the real block, mutex and message bus.
#include <QString>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "acquisition/oska_link/oska_link_command_ids.h"
#include "acquisition/oska_link/oska_share_memory.h"
#include "app/message_link.h"
#include "filelist/filelist_fixture.h"
#include "filelist/group/file_list.h"
#include "filelist/imports/fft_samples_dialog.h"
#include "filelist/recorder_fixture.h"
#include "filelist/recorders/recorder_geometry_dialog.h"
#include "filelist/recorders/recorder_select_dialogs.h"
#include "filelist/recorders/start_time_dialog.h"
#include "links/links_test_env.h"
#include "platform/ipc/message_bus.h"
#include "platform/ipc/process.h"
#include "platform/ipc/shared_memory.h"
#include "support/view_harness.h"
#include "platform/compiler_reports.h"
#include "support/shared_blocks.h"

namespace {

namespace fs = std::filesystem;

// The block's bytes as another program sees them.
std::string BlockBytes() {
  platform::SharedMemory block;
  if (!block.Open(CSharedBlock::SharedName(kOskaShareName), kOskaShareSize)) return std::string();
  std::string bytes(kOskaShareSize, '\0');
  block.ReadAt(0, bytes.data(), bytes.size());
  return bytes;
}

std::uint32_t WordAt(const std::string& b, std::size_t o) {
  return static_cast<unsigned char>(b[o]) | (static_cast<unsigned char>(b[o + 1]) << 8) |
         (static_cast<unsigned char>(b[o + 2]) << 16) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(b[o + 3])) << 24);
}

// A folder as the controller keeps it: UTF-16 units.
std::u16string Units(const std::string& utf8) { return QString::fromStdString(utf8).toStdU16String(); }

// Writes UTF-16 units as the controller does (under the mutex).
void WritePath(const std::u16string& units) {
  platform::SharedMemory block;
  ASSERT_TRUE(block.Open(CSharedBlock::SharedName(kOskaShareName), kOskaShareSize));
  platform::NamedMutex mutex(CSharedBlock::SharedName(kOskaMutexName));
  platform::NamedMutexLock lock(mutex);
  std::string bytes(2 * kOskaPathChars, '\0');
  for (std::size_t i = 0; i < units.size() && i < static_cast<std::size_t>(kOskaPathChars); ++i) {
    bytes[2 * i] = static_cast<char>(units[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<char>(units[i] >> 8);
  }
  block.WriteAt(kOskaPathOffset, bytes.data(), bytes.size());
}

class OskaLinkTest : public testsupport::ViewHarness {
 protected:
  void SetUp() override {
    static const bool cleanup = [] {
      std::atexit([] { testsupport::RemoveSharedBlock(kOskaShareName); });
      return true;
    }();
    (void)cleanup;
    linkstest::UsePrivateBlockNames();
    testsupport::RemoveSharedBlock(kOskaShareName);
    filelist_test::ResetGroup(g_FileList);
    OpenView(16, 16384);
  }
  void TearDown() override {
    g_pMessageBus = nullptr;
    filelist_test::ResetGroup(g_FileList);
    DestroyView();
  }
  // The sample recorder folder copied into the home.
  std::string CopySamples() {
    const char* env = std::getenv("MARLOCK_SAMPLES_DIR");
    const fs::path samples =
        env ? fs::path(env) : fs::path(__FILE__).parent_path().parent_path().parent_path() / "samples";
    const std::string to = File("recorders");
    fs::copy(samples / "recorders", to, fs::copy_options::recursive);
    return to;
  }
};

TEST_F(OskaLinkTest, OwnerRegistration) {
  CTPInfoShareMemoryTypeMarlock& share = *view->m_pOskaShare;
  ASSERT_TRUE(share.IsOpen());
  EXPECT_EQ(WordAt(BlockBytes(), kOskaOwnerOffset), 0u);
  Run(ID_LAUNCH_OSKA_CONTROLLER);  // no controller installed: said so
  ASSERT_EQ(ui().messages.size(), 1u);
  EXPECT_NE(ui().LastMessage().find("was not found"), std::string::npos) << ui().LastMessage();
  const std::string bytes = BlockBytes();
  EXPECT_EQ(WordAt(bytes, kOskaOwnerOffset), static_cast<std::uint32_t>(getpid()));
  EXPECT_EQ(WordAt(bytes, kOskaCommandOffset), 33406u);
  // A second program opens the block without clearing it.
  CTPInfoShareMemoryTypeMarlock second;
  ASSERT_EQ(second.OpenShareBlock(), 1);
  EXPECT_EQ(WordAt(BlockBytes(), kOskaOwnerOffset), static_cast<std::uint32_t>(getpid()));
  // Only the registered owner takes its registration out.
  second.UnregisterOwner(12345);
  EXPECT_EQ(WordAt(BlockBytes(), kOskaCommandOffset), 33406u);
  ASSERT_EQ(second.RegisterOwner(12345, 33406), 1);
  share.UnregisterOwner(OskaOwnerWindow());
  EXPECT_EQ(WordAt(BlockBytes(), kOskaOwnerOffset), 12345u);
  second.ClearOwner();
  EXPECT_EQ(WordAt(BlockBytes(), kOskaOwnerOffset), 0u);
  EXPECT_EQ(WordAt(BlockBytes(), kOskaCommandOffset), 0u);
}

MARLOCK_BEGIN_IGNORING_STRING_COPY_REPORTS
TEST_F(OskaLinkTest, PathTexts) {
  CTPInfoShareMemoryTypeMarlock& share = *view->m_pOskaShare;
  std::string path;
  int replaced = -1;
  WritePath(u"/data/\u5730\u9707/\U0001F30B run");
  ASSERT_EQ(share.GetPath(path, &replaced), 1);
  EXPECT_EQ(replaced, 0);
  EXPECT_EQ(path, "/data/\xE5\x9C\xB0\xE9\x9C\x87/\xF0\x9F\x8C\x8B run");
  WritePath(std::u16string(u"/data/") + char16_t(0xD800) + u"x");
  ASSERT_EQ(share.GetPath(path, &replaced), 1);
  EXPECT_EQ(replaced, 1);
  WritePath(std::u16string(260, u'a'));  // not terminated within its field
  EXPECT_EQ(share.GetPath(path, &replaced), 0);
}
MARLOCK_END_IGNORING_STRING_COPY_REPORTS

// A folder handed over is imported only when it is a readable folder and
// the user agrees; refused folders leave everything as it was.
TEST_F(OskaLinkTest, FolderHandedOver) {
  const std::string folder = CopySamples();
  const struct {
    std::u16string path;
    bool answerYes;
    const char* message;
  } refusals[] = {{Units(File("missing")), true, "cannot be read"},
                  {u"recorders", true, "cannot be read"},
                  {Units(folder), false, "Import its recorder files?"},
                  {Units(folder) + char16_t(0xDC00), true, "not valid text (an unpaired UTF-16 surrogate)"}};
  for (const auto& r : refusals) {
    ui().messages.clear();
    WritePath(r.path);
    if (!r.answerYes) ui().QueueAnswer(platform::IDNO);
    EXPECT_EQ(ThroughLeaveStep(*view, [&] { return view->OnOskaFolderReady(); }), 0);
    if (r.message) {
      ASSERT_EQ(ui().messages.size(), 1u);
      EXPECT_NE(ui().LastMessage().find(r.message), std::string::npos);
    } else {
      EXPECT_TRUE(ui().messages.empty());
    }
    EXPECT_FALSE(fs::exists(fs::path(folder) / "Tarvex-MT-OSKA_files_From_TimeTable.txt"));
  }
  // Agreed: the recorders become the file list and its first block is shown.
  WritePath(Units(folder));
  platform::DialogResponse choose = recorder_test::Response(CDlgSelectMTOska::IDD);
  choose.values = {{CDlgSelectMTOska::IDC_ALL, 1}, {CDlgSelectMTOska::IDC_COMPONENT + 3, 1}};
  ui().QueueDialog(choose);
  ui().QueueDialog(CDlgSelectTimetable::IDD);
  ui().QueueDialog(CDlgSetupTime::IDD);
  ui().QueueDialog(CDlgShowMTOskaGeometry::IDD);
  platform::DialogResponse blocks = recorder_test::Response(CDlgNumberOfFFTSample::IDD);
  blocks.values = {{CDlgNumberOfFFTSample::IDC_DIVIDING, 1}, {CDlgNumberOfFFTSample::kChoiceIds[4], 1}};
  ui().QueueDialog(blocks);
  // Agree, the two counts, no low-cut filter; the list dialogs take OK.
  for (int answer : {platform::IDYES, platform::IDOK, platform::IDOK, platform::IDNO}) ui().QueueAnswer(answer);
  EXPECT_EQ(ThroughLeaveStep(*view, [&] { return view->OnOskaFolderReady(); }), 15);
  EXPECT_EQ(g_FileList.nFiles, 15);
  EXPECT_EQ(Count(), 3);
  EXPECT_EQ(view->m_iDataKindValue, 3);
  EXPECT_TRUE(fs::exists(fs::path(folder) / "TarvexMT_OSK_0501100010_0000.sg2"));
}

// The stand-in controller, started by the launch command, writes a folder
// into the block and sends the command over the bus: the program asks
// about exactly that folder. A controller already running is only brought
// to the front.
TEST_F(OskaLinkTest, ControllerProgramThroughBlockAndBus) {
  std::unique_ptr<platform::MessageBus> bus = platform::MessageBus::Open("Marlock");
  ASSERT_TRUE(bus);
  // The endpoint the controller finds from the window the block records.
  ASSERT_EQ(bus->Id(), platform::Format("Marlock-%u", OskaOwnerWindow()));
  g_pMessageBus = bus.get();
  bus->SetHandler([this](const platform::BusMessage& m) -> std::int64_t {
    return m.kind == platform::MessageKind::Command && view->m_commands.Execute(static_cast<int>(m.wParam)) ? 1 : 0;
  });
  const std::string program = File("program");
  fs::create_directories(fs::path(program) / "MTOskaCtrl");
  fs::copy_file(linkstest::Tool("fake_oska_controller"), fs::path(program) / "MTOskaCtrl" / "MTOskaController");
  view->m_csProgramFolder = program;
  const std::string log = File("controller.log");
  const std::string folder = File("handed over");
  fs::create_directories(folder);
  setenv("MARLOCK_FAKE_OSKA_LOG", log.c_str(), 1);
  setenv("MARLOCK_FAKE_OSKA_FOLDER", folder.c_str(), 1);
  ui().QueueAnswer(platform::IDNO);
  Run(ID_LAUNCH_OSKA_CONTROLLER);
  // Serve the bus until the controller says it sent the command (at most 30 s).
  std::string record;
  for (int i = 0; i < 600 && record.find("sent") == std::string::npos; ++i) {
    bus->Poll(50);
    std::ifstream in(log);
    std::stringstream ss;
    ss << in.rdbuf();
    record = ss.str();
  }
  unsetenv("MARLOCK_FAKE_OSKA_FOLDER");
  EXPECT_NE(record.find(platform::Format("owner %d 33406", static_cast<int>(getpid()))), std::string::npos) << record;
  EXPECT_NE(record.find("sent 1 1"), std::string::npos) << record;
  ASSERT_EQ(ui().messages.size(), 1u);
  EXPECT_NE(ui().LastMessage().find(folder), std::string::npos);

  // A controller that runs already.
  fs::remove(log);
  const platform::LaunchResult serving = platform::StartProgram(linkstest::Tool("fake_oska_controller"), {"--serve"});
  ASSERT_TRUE(serving.started);
  for (int i = 0; i < 600 && bus->FindPeers(kOskaControllerProgram).empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_FALSE(bus->FindPeers(kOskaControllerProgram).empty());
  Run(ID_LAUNCH_OSKA_CONTROLLER);
  platform::BusMessage close;
  close.kind = platform::MessageKind::Close;
  for (const auto& peer : bus->FindPeers(kOskaControllerProgram)) bus->Send(peer, close);
  EXPECT_EQ(platform::WaitProgram(serving.pid), 0);
  unsetenv("MARLOCK_FAKE_OSKA_LOG");
  std::ifstream in(log);
  std::stringstream ss;
  ss << in.rdbuf();
  record = ss.str();
  EXPECT_NE(record.find("activated"), std::string::npos) << record;
  EXPECT_EQ(record.find("started"), record.rfind("started")) << record;  // no second controller
}

// A command word with a notification code in its upper half is not the folder command.
TEST_F(OskaLinkTest, OnlyTheExactCommand) {
  EXPECT_FALSE(Run(ID_OSKA_FOLDER_READY | (1 << 16)));
  EXPECT_TRUE(Run(ID_OSKA_FOLDER_READY));  // an empty path: nothing happens
  EXPECT_TRUE(ui().messages.empty());
}

}  // namespace
