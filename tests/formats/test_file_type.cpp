// File-type identification: name rules, content probes, short and empty files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/globals.h"
#include "core/trace_params.h"
#include "formats/seg2/seg2_file.h"
#include "platform/files/file.h"
#include "support/temp_home.h"

namespace fs = std::filesystem;

namespace {

// g_iLanguage is a process-wide global that changes the naming rules, so it is cleared both before
// and after a test. Otherwise a test that sets it to 1 would change the codes seen by later tests.
class FileTypeTest : public ::testing::Test {
 protected:
  void SetUp() override { g_iLanguage = 0; }
  void TearDown() override { g_iLanguage = 0; }
  // Writes `bytes` to a file of the temporary folder; returns its path.
  std::string Make(const std::string& name, const std::string& bytes) {
    // Parent folders are created first because an output stream does not create them. The stream
    // is a temporary, closed at the end of its statement, so the bytes are on disk before the path
    // is returned. Binary mode keeps zero bytes and line ends as given.
    const std::string path = (dir / name).string();
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // `tag` at byte `at` of a zero-free file of `size` bytes.
  static std::string Tagged(std::size_t size, std::size_t at, const std::string& tag) {
    // The filler is dots because a zero byte ends a probe's search. replace overwrites in place,
    // so the size stays `size` as long as at + tag.size() does not exceed it: Tagged(12, 10, "TX")
    // fills bytes 10 and 11 exactly. A longer tag would make the file grow.
    std::string b(size, '.');
    b.replace(at, tag.size(), tag);
    return b;
  }
  // The call can write to `params`, so what one name sets is still there for the next call in the
  // same test.
  int FromName(const std::string& path, int ask = 0) { return CSeg2File::FileTypeFromName(path, ask, params); }

  // Must stay above `dir`: members are initialised in order of declaration, and `dir` is built
  // from `home`.
  testsupport::TempHome home;
  fs::path dir = home.Path("data");
  CTraceParams params;
};

// Names alone (no file on disk): the code of FileTypeFromName and of
// ListFileTypeFromName.
struct NameCase {
  const char* name;
  int type;
  // -1 means the list has no code for the name. It separates an unknown name (0, -1) from a .sg2
  // name (0, 0), which `type` alone cannot do, and it is also the list's answer for types 18, 19
  // and 20.
  int listType;
};

TEST_F(FileTypeTest, NameRulesGiveTheirCodes) {
  const NameCase cases[] = {
      {"event.34", 15, 15},   {"event.00", 15, 15},     {"event.60", 0, -1},     {"rec.WIN", 15, 15},
      {"a.mtn", 16, 16},      {"a.MTn", 16, 16},        {"x.8hd", 2, 2},         {"x.8hd.sg2", 2, 0},
      {"survey.org", 1, 1},   {"survey.ORG", 1, 1},     {"a.ew", 3, 3},          {"a.ew1", 3, 3},
      {"a.UD2", 3, 3},        {"a.sgm", 4, 4},          {"a.M95", 5, 5},         {"a.dzt", 8, 8},
      {"a.sgy", 9, 9},        {"a.SEGY", 9, 9},         {"a.cdm", 10, 10},       {"a.csv", 12, 12},
      {"a.gaa", 18, -1},      {"a.she", 19, -1},        {"a.SLE", 19, -1},       {"a.sle", 19, -1},
      {"a.shl", 19, -1},      {"a.txt", 14, 14},        {"a.mtd", 20, -1},       {"line1.sg2", 0, 0},
      {"A.DAT", 0, 0},        {"recns.DAT", 0, 0},      {"plain.xyz", 0, -1},    {"noext", 0, -1},
      {"A.Org", 0, -1},       // letter case counts
      {"data.org/shot.sg2", 0, 0},  // a folder's name does not decide
      {"", 0, -1},
  };
  for (const NameCase& c : cases) {
    // No file is made here, so only the text of the path can decide. For the empty name, dir / ""
    // ends in a separator, which tests a path with a folder but no file name.
    const std::string path = (dir / c.name).string();
    EXPECT_EQ(FromName(path), c.type) << c.name;
    EXPECT_EQ(CSeg2File::ListFileTypeFromName(path, 0), c.listType) << c.name;
  }
}

// The same name gives 0 or 7 depending on g_iLanguage, which SetUp has left at 0 for the first
// check. A.DAT stays 0 in both modes, so the extension alone is not enough for code 7.
TEST_F(FileTypeTest, JapaneseComponentFilesOnlyInJapaneseMode) {
  EXPECT_EQ(FromName("recns.DAT"), 0);
  g_iLanguage = 1;
  EXPECT_EQ(FromName("recns.DAT"), 7);
  EXPECT_EQ(FromName("UD.DAT"), 7);
  EXPECT_EQ(FromName("A.DAT"), 0);
}

// The numeric extension must be exactly two digits, and the table above refuses event.60, so 59 is
// the highest accepted. A dot in a folder name does not count: dir.12/event has no extension.
TEST_F(FileTypeTest, WinNamesByExtension) {
  EXPECT_EQ(CSeg2File::IsWinFileName("event.59"), 1);
  EXPECT_EQ(CSeg2File::IsWinFileName("event.5"), 0);
  EXPECT_EQ(CSeg2File::IsWinFileName("event.123"), 0);
  EXPECT_EQ(CSeg2File::IsWinFileName("event.6a"), 0);
  EXPECT_EQ(CSeg2File::IsWinFileName("07"), 1);  // no dot: the whole name is the extension
  EXPECT_EQ(CSeg2File::IsWinFileName("dir.12/event"), 0);
}

TEST_F(FileTypeTest, DataDomainNamesSetTheParameters) {
  // Starts from values that neither name produces, so the checks below can pass only if
  // FileTypeFromName wrote them. The returned code is 0 for both names; the finding comes back
  // through `params` alone.
  params.i_data_kind = kDataWaveform;
  params.i_data_domain = kDomainTime;
  EXPECT_EQ(FromName("Spectrum.coh"), 0);
  EXPECT_EQ(params.i_data_kind, kDataCoherence);
  EXPECT_EQ(params.i_data_domain, kDomainFk);
  EXPECT_EQ(FromName("curve.PVI"), 0);
  EXPECT_EQ(params.i_data_kind, kDataPhaseVelocity);
  EXPECT_EQ(params.i_data_domain, kDomainFrequency);
  EXPECT_EQ(params.i_display_variant, 2);
}

// Each probe on a tag inside, at the edge of and outside its window, after
// a zero byte, and on short and empty files.
struct ProbeCase {
  const char* what;
  // A plain function pointer is enough because the probes are static members, so one table can
  // hold all of them.
  int (*probe)(const std::string&);
  std::string bytes;
  int expected;
};

TEST_F(FileTypeTest, NamedProbesSearchOnlyTheirWindow) {
  // The rows put tags of known length against the window edges. PS-LOGG has 7 characters: at 249
  // it ends at 256 and is found, at 250 it would need byte 256 as well and is not. Likewise
  // TX416MX fits at 151 (151 + 7 = 158) but not at 152. Tags with a leading zero are built with an
  // explicit length, since a plain literal would end at that zero.
  const ProbeCase cases[] = {
      {"org Tx417F at 2", CSeg2File::IsOrgFile, Tagged(3000, 2, "Tx417F"), 1},
      {"org TX at 10-11", CSeg2File::IsOrgFile, Tagged(12, 10, "TX"), 1},
      {"org TX across byte 12", CSeg2File::IsOrgFile, Tagged(40, 11, "TX"), 0},
      {"org tag at 1", CSeg2File::IsOrgFile, Tagged(40, 1, "Tx"), 0},
      {"org zero before tag", CSeg2File::IsOrgFile, Tagged(40, 2, std::string("\0Tx", 3)), 0},
      {"org short file", CSeg2File::IsOrgFile, "abT", 0},
      {"org file ends in tag", CSeg2File::IsOrgFile, "..Tx", 1},
      {"velocity at 100", CSeg2File::IsVelocityLogFile, Tagged(400, 100, "PS-LOGG"), 1},
      {"velocity ends at 256", CSeg2File::IsVelocityLogFile, Tagged(400, 249, "PS-LOGG"), 1},
      {"velocity crosses 256", CSeg2File::IsVelocityLogFile, Tagged(400, 250, "PS-LOGG"), 0},
      {"velocity after zero", CSeg2File::IsVelocityLogFile, Tagged(400, 10, std::string("\0PS-LOGG", 8)), 0},
      {"seg1 at 31", CSeg2File::IsSeg1File, Tagged(200, 31, "TX416MX"), 1},
      {"seg1 Tx at 151", CSeg2File::IsSeg1File, Tagged(200, 151, "Tx416MX"), 1},
      {"seg1 crosses 158", CSeg2File::IsSeg1File, Tagged(200, 152, "TX416MX"), 0},
      {"seg1 at 30", CSeg2File::IsSeg1File, Tagged(200, 30, "TX416MX"), 0},
      {"seg1 file of 35 bytes", CSeg2File::IsSeg1File, std::string(35, '.'), 0},
      {"suspension at 6", CSeg2File::IsSuspensionFile, Tagged(13, 6, "SUSPENS"), 1},
      {"suspension at 7", CSeg2File::IsSuspensionFile, Tagged(100, 7, "SUSPENS"), 0},
  };
  // All rows reuse one file name; opening the stream for output truncates it, so nothing of a
  // longer earlier row remains behind a shorter one.
  for (const ProbeCase& c : cases) EXPECT_EQ(c.probe(Make("probe.bin", c.bytes)), c.expected) << c.what;

  const std::string empty = Make("empty.bin", "");
  const std::string missing = (dir / "missing.bin").string();
  // An empty file and one that cannot be opened both count as "tag not found", so callers get 0
  // and no separate error value.
  for (auto probe : {CSeg2File::IsOrgFile, CSeg2File::IsVelocityLogFile, CSeg2File::IsSeg1File,
                     CSeg2File::IsSuspensionFile}) {
    EXPECT_EQ(probe(empty), 0);
    EXPECT_EQ(probe(missing), 0);
  }
}

TEST_F(FileTypeTest, AskContentLetsTheRulesOpenTheFile) {
  // 64 dots hold no tag. With ask 0 the name is believed and gives 1; with ask 1 the content has
  // to confirm it, so the same path falls to 0, and to -1 in the list.
  const std::string noTag = Make("survey.org", std::string(64, '.'));
  EXPECT_EQ(FromName(noTag, 0), 1);
  EXPECT_EQ(FromName(noTag, 1), 0);
  EXPECT_EQ(CSeg2File::ListFileTypeFromName(noTag, 1), -1);
  const std::string tagged = Make("good.org", Tagged(64, 2, "TX417F"));
  EXPECT_EQ(FromName(tagged, 1), 1);
  // A missing .org file: no tag, so the rules go on to the default.
  EXPECT_EQ(FromName((dir / "gone.org").string(), 1), 0);

  // The extension .xyz matches no name rule, so 11 and 17 below can come only from the content,
  // and only when ask is 1.
  const std::string velocity = Make("log.xyz", Tagged(300, 40, "PS-LOGG"));
  EXPECT_EQ(FromName(velocity, 0), 0);
  EXPECT_EQ(FromName(velocity, 1), 11);
  EXPECT_EQ(CSeg2File::ListFileTypeFromName(velocity, 1), 11);
  const std::string suspension = Make("susp.xyz", Tagged(20, 0, "SUSPENS"));
  EXPECT_EQ(FromName(suspension, 1), 17);
  // Type 17 has no list code, so the list answers -1 although the tag is there.
  EXPECT_EQ(CSeg2File::ListFileTypeFromName(suspension, 1), -1);
}

TEST_F(FileTypeTest, Seg1TagMakesListType6) {
  // The list looks for this tag even with ask 0, whereas FromName on the same file goes by the
  // name and gives 0. In line2.DAT the tag starts at byte 20, ahead of the window that opens at
  // 31, so the name's code 0 stands.
  EXPECT_EQ(CSeg2File::ListFileTypeFromName(Make("line1.sg2", Tagged(200, 31, "Tx416MX")), 0), 6);
  EXPECT_EQ(FromName((dir / "line1.sg2").string()), 0);
  EXPECT_EQ(CSeg2File::ListFileTypeFromName(Make("line2.DAT", Tagged(200, 20, "Tx416MX")), 0), 0);
}

TEST_F(FileTypeTest, TextFilesByTheAtSignOfTheFirstLine) {
  // Positions count from 0. In the third row the at sign is byte 11 of the file but lies behind a
  // line end, so it does not count; in the fourth the file ends at byte 10. The file is read here
  // although ask is 0.
  struct {
    const char* what;
    std::string bytes;
    int expected;
  } cases[] = {
      {"at sign at 11", "0A2G4a67890@\n012345\n", 13},
      {"at sign at 12", "0A2G4a678901@\n", 14},
      {"first line too short", "0123\n678901@\n", 14},
      {"file of 11 bytes", "0123456789@", 14},
      {"empty", "", 14},
  };
  for (const auto& c : cases) {
    const std::string path = Make("test.txt", c.bytes);
    EXPECT_EQ(FromName(path), c.expected) << c.what;
    EXPECT_EQ(CSeg2File::ListFileTypeFromName(path, 0), c.expected) << c.what;
  }
}

TEST_F(FileTypeTest, OpenFileProbesComeFirstAndLeaveTheFileAtItsStart) {
  // A tag outranks the name: a.org with SUSPENS gives 17, not 1. Without a tag the name decides,
  // as for a.csv, and files of 0 and 1 byte must get through the probes as well.
  struct {
    const char* name;
    std::string bytes;
    int expected;
  } cases[] = {
      {"a.sg2", Tagged(300, 31, "TX416MX"), 6},
      {"a.sg2", Tagged(300, 0, "PS-LOGG"), 11},
      {"a.org", Tagged(300, 0, "SUSPENS"), 17},
      {"a.org", Tagged(300, 2, "Tx417F"), 1},
      {"a.csv", std::string(300, '.'), 12},
      {"a.sg2", "", 0},
      {"a.sg2", "P", 0},
  };
  for (const auto& c : cases) {
    const std::string path = Make(c.name, c.bytes);
    platform::CFile file;
    ASSERT_TRUE(file.Open(path, platform::CFile::modeRead));
    // Moves away from the start so that the position check below proves a rewind. The minimum
    // keeps the seek inside files shorter than 5 bytes.
    file.Seek(std::min<std::int64_t>(5, c.bytes.size()), platform::CFile::begin);
    EXPECT_EQ(CSeg2File::FileTypeOfOpenFile(path, 0, file, params), c.expected) << c.name;
    EXPECT_EQ(file.GetPosition(), 0) << c.name;
  }
}

}  // namespace
