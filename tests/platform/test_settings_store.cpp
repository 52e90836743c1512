#include <gtest/gtest.h>

#include <QSettings>
#include <fcntl.h>
#include <filesystem>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/settings/ini_file.h"
#include "platform/settings/settings_store.h"
#include "support/file_lock_holder.h"
#include "support/temp_home.h"

using namespace platform;

namespace {
const char* kKey = "Software\\Korvane Applications\\Marlock\\General";
const char* kFamily = "SOFTWARE\\Korvane Applications";
}  // namespace

class SettingsStore : public testsupport::TempHomeTest {};

TEST_F(SettingsStore, KeysMapToIniFilesUnderTheConfigRoot) {
  EXPECT_EQ(ConfigRoot(), home.Config());
  const struct {
    Hive hive;
    const char* key;
    std::string file;
  } cases[] = {{Hive::CurrentUser, kKey, home.ProfileFile()},
               {Hive::CurrentUser, kFamily, home.FamilyFile()},
               {Hive::LocalMachine, "SOFTWARE\\Vosk\\Setting", home.Config() + "/machine/Vosk/Setting.ini"}};
  for (const auto& c : cases) {
    ASSERT_TRUE(RegWriteString(c.hive, c.key, "Where", c.key));
    EXPECT_NE(testsupport::ReadFileBytes(c.file).find("Where="), std::string::npos) << c.key;
  }
  // Without MARLOCK_CONFIG_HOME the XDG folder applies.
  unsetenv("MARLOCK_CONFIG_HOME");
  EXPECT_EQ(ConfigRoot(), home.Config());
}

// A key's file is found without case in each folder; where a file with
// the names as given is there, it is that one, whatever others of another
// case lie beside it.
TEST_F(SettingsStore, AKeyFindsItsFileWithoutCaseAndTheExactOneFirst) {
  const char* made[] = {"ONE/two/THREE.INI", "Two/Key.ini", "two/key.ini", "Two/key.ini", "Three/Sub/other.ini"};
  for (const char* m : made) {
    std::filesystem::create_directories(std::filesystem::path(home.Config() + "/" + m).parent_path());
    testsupport::WriteFileBytes(home.Config() + "/" + m, std::string("[General]\nV=") + m + "\n");
  }
  struct Case {
    const char* key;
    const char* file;  // under the config root
  } cases[] = {
      {"Software\\one\\TWO\\three", "ONE/two/THREE.INI"},
      {"Software\\Two\\Key", "Two/Key.ini"},
      {"Software\\two\\key", "two/key.ini"},
      {"Software\\Two\\key", "Two/key.ini"},
      {"Software\\THREE\\sub\\Other", "Three/Sub/other.ini"},
      {"Software\\Three\\Sub\\OTHER", "Three/Sub/other.ini"},  // the folders as given, the file in another case
      {"Software\\Three\\Sub\\New", "Three/Sub/New.ini"},  // not there yet: where a write puts it
  };
  for (const Case& c : cases) {
    const std::string file = home.Config() + "/" + c.file;
    const bool there = std::filesystem::exists(file);
    const std::optional<std::string> v = RegReadString(Hive::CurrentUser, c.key, "v");
    EXPECT_EQ(v.value_or("missing"), there ? c.file : "missing") << c.key;
    if (there) continue;
    ASSERT_TRUE(RegWriteString(Hive::CurrentUser, c.key, "v", c.file));
    EXPECT_EQ(testsupport::ReadFileBytes(file), std::string("[General]\nv=") + c.file + "\n") << c.key;
  }
}

TEST_F(SettingsStore, TextsRoundTripExactly) {
  const std::string texts[] = {"0.050000", "-1000.000000", "abc", "", "a,b", "@x", "@@y", "a=b;c", " lead", "trail ",
                               "\"q\"", "back\\slash", "終了しますか？", "line1\nline2", "[General]", "#x"};
  int i = 0;
  for (const std::string& t : texts) {
    std::string name = "Value" + std::to_string(i++);
    ASSERT_TRUE(RegWriteString(Hive::CurrentUser, kKey, name, t));
    auto back = RegReadString(Hive::CurrentUser, kKey, name);
    ASSERT_TRUE(back.has_value()) << name;
    EXPECT_EQ(*back, t) << name;
  }
  EXPECT_FALSE(RegReadString(Hive::CurrentUser, kKey, "Missing").has_value());
  EXPECT_FALSE(RegReadString(Hive::CurrentUser, "Software\\NoSuchKey", "Missing").has_value());
}

TEST_F(SettingsStore, NamesCompareWithoutCaseAndKeepTheirStoredSpelling) {
  ASSERT_TRUE(RegWriteString(Hive::CurrentUser, kFamily, "Language", "1"));
  EXPECT_EQ(RegReadString(Hive::CurrentUser, kFamily, "LANGUAGE"), "1");
  ASSERT_TRUE(RegWriteString(Hive::CurrentUser, kFamily, "language", "0"));
  EXPECT_EQ(RegReadString(Hive::CurrentUser, kFamily, "Language"), "0");
  std::string ini = testsupport::ReadFileBytes(home.FamilyFile());
  EXPECT_NE(ini.find("Language=0"), std::string::npos) << ini;
  EXPECT_EQ(ini.find("language="), std::string::npos) << ini;
  // Key folders and files too.
  EXPECT_EQ(RegReadString(Hive::CurrentUser, "software\\KORVANE applications", "language"), "0");
}

// Another program rewrites the family file with the same size and sets its
// time stamp back: every read still sees the new value, and a write of
// another value keeps it.
TEST_F(SettingsStore, ReadsSeeWhatAnotherProgramWrote) {
  ASSERT_TRUE(RegWriteString(Hive::CurrentUser, kFamily, "GPS_Year", "2000"));
  EXPECT_EQ(RegReadInt(Hive::CurrentUser, kFamily, "GPS_Year"), 2000);
  const std::string file = home.FamilyFile();
  struct stat first {};
  ASSERT_EQ(stat(file.c_str(), &first), 0);
  const timespec stamp[2] = {first.st_atim, first.st_mtim};
  auto sibling = [&](int year) {
    testsupport::WriteFileBytes(file, "[General]\nGPS_Year=" + std::to_string(year) + "\nCurrentFolderPath=/data/a,b\n");
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), stamp, 0), 0);
  };
  sibling(2001);
  EXPECT_EQ(RegReadInt(Hive::CurrentUser, kFamily, "gps_year"), 2001);
  const off_t size = testsupport::ReadFileBytes(file).size();
  for (int i = 0; i < 1000; ++i) {
    const int year = 2000 + (i * 7 + 3) % 100;  // never the year before
    sibling(year);
    struct stat now {};
    ASSERT_EQ(stat(file.c_str(), &now), 0);
    ASSERT_EQ(now.st_size, size);
    ASSERT_EQ(now.st_mtim.tv_sec, first.st_mtim.tv_sec);
    ASSERT_EQ(now.st_mtim.tv_nsec, first.st_mtim.tv_nsec);
    ASSERT_EQ(RegReadInt(Hive::CurrentUser, kFamily, "GPS_Year"), year) << "repetition " << i;
  }
  EXPECT_EQ(RegReadString(Hive::CurrentUser, kFamily, "CurrentFolderPath"), "/data/a,b");

  // Our own write of another value keeps what the sibling wrote last.
  sibling(2042);
  ASSERT_TRUE(RegWriteString(Hive::CurrentUser, kFamily, "Language", "1"));
  EXPECT_EQ(RegReadInt(Hive::CurrentUser, kFamily, "GPS_Year"), 2042);
  EXPECT_NE(testsupport::ReadFileBytes(file).find("GPS_Year=2042"), std::string::npos);
}

// A write replaces the file as a whole (a new file renamed over the old
// one, so a reader never sees half of it) and changes only its own line.
TEST_F(SettingsStore, AWriteReplacesTheFileAndKeepsEveryOtherLine) {
  const std::string file = home.FamilyFile();
  const std::string before =
      "; written by another program\n[General]\nGPS_Active=1 ; on\nlanguage = 0\n\n[Sulvat]\nLanguage=7\nx=\"a;b\"\n";
  testsupport::WriteFileBytes(file, before);
  struct stat old {};
  ASSERT_EQ(stat(file.c_str(), &old), 0);
  ASSERT_TRUE(RegWriteString(Hive::CurrentUser, kFamily, "LANGUAGE", "1"));
  EXPECT_EQ(testsupport::ReadFileBytes(file),
            "; written by another program\n[General]\nGPS_Active=1 ; on\nlanguage=1\n\n[Sulvat]\nLanguage=7\nx=\"a;b\"\n");
  struct stat now {};
  ASSERT_EQ(stat(file.c_str(), &now), 0);
  EXPECT_NE(now.st_ino, old.st_ino);
  EXPECT_EQ(RegReadString(Hive::CurrentUser, kFamily, "Language"), "1");
  EXPECT_EQ(RegReadString(Hive::CurrentUser, kFamily, "GPS_Active"), "1");
  EXPECT_FALSE(RegReadString(Hive::CurrentUser, kFamily, "x").has_value());  // another section's value

  ASSERT_TRUE(RegWriteString(Hive::CurrentUser, kFamily, "UnitRegister", "1"));
  EXPECT_EQ(testsupport::ReadFileBytes(file),
            "; written by another program\n[General]\nGPS_Active=1 ; on\nlanguage=1\nUnitRegister=1\n\n[Sulvat]\n"
            "Language=7\nx=\"a;b\"\n");
  // Nothing is left beside the file.
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(home.Config())) entries += e.path().filename() != "Korvane Applications";
  EXPECT_EQ(entries, 1);
}

// Files written by earlier versions (through Qt's settings) read the same,
// and what we write reads the same through Qt's settings.
TEST_F(SettingsStore, FilesOfEarlierVersionsReadTheSame) {
  const std::string texts[] = {"0.050000", "abc", "", "a,b", "@x", "@@y", "a=b;c", " lead", "trail ", "\"q\"",
                               "back\\slash", "終了しますか？", "line1\nline2", "tab\there", "[General]", "#x", "\x01" "5",
                               std::string("nul\0" "9", 5), "semi;colon", "x = y"};
  const std::string qtFile = home.Config() + "/qt.ini";
  {
    QSettings q(QString::fromStdString(qtFile), QSettings::IniFormat);
    int i = 0;
    for (const std::string& t : texts) q.setValue(QString("Value%1").arg(i++), QString::fromUtf8(t.data(), t.size()));
    q.setValue("Spaced name", "s");
    q.sync();
  }
  const IniValues values(testsupport::ReadFileBytes(qtFile));
  int i = 0;
  for (const std::string& t : texts) {
    auto back = values.Value("value" + std::to_string(i++));
    ASSERT_TRUE(back.has_value()) << t;
    EXPECT_EQ(*back, t) << values.Text();
  }
  EXPECT_EQ(values.Value("spaced NAME"), "s");

  std::string ours;
  i = 0;
  for (const std::string& t : texts) ours = IniWithValue(ours, "Value" + std::to_string(i++), &t);
  const std::string spaced = "s";
  ours = IniWithValue(ours, "Spaced name", &spaced);
  const std::string ourFile = home.Config() + "/ours.ini";
  testsupport::WriteFileBytes(ourFile, ours);
  QSettings q(QString::fromStdString(ourFile), QSettings::IniFormat);
  i = 0;
  for (const std::string& t : texts)
    EXPECT_EQ(q.value(QString("Value%1").arg(i++)).toString().toStdString(), t) << ours;
  EXPECT_EQ(q.value("Spaced name").toString(), "s");
}

TEST_F(SettingsStore, IntegersAreDecimalTextAndOtherTextsReadAsMissing) {
  ASSERT_TRUE(RegWriteString(Hive::CurrentUser, kKey, "N", "-5"));
  EXPECT_EQ(RegReadString(Hive::CurrentUser, kKey, "N"), "-5");
  EXPECT_EQ(RegReadInt(Hive::CurrentUser, kKey, "N"), -5);
  struct { const char* text; std::optional<int> value; } cases[] = {
      {" 42 ", 42}, {"abc", std::nullopt}, {"", std::nullopt}, {"12abc", std::nullopt}, {"4294967295", -1},
      {"99999999999", std::nullopt}};
  for (const auto& c : cases) {
    RegWriteString(Hive::CurrentUser, kKey, "T", c.text);
    EXPECT_EQ(RegReadInt(Hive::CurrentUser, kKey, "T"), c.value) << c.text;
  }
}

TEST_F(SettingsStore, AWriteThatCannotBeStoredReportsFalse) {
  // A file where the key's folder should be: no rights help here.
  testsupport::WriteFileBytes(home.Config() + "/machine", "x");
  std::string error;
  EXPECT_FALSE(RegWriteString(Hive::LocalMachine, "SOFTWARE\\Vosk\\Setting", "Language", "1", &error));
  EXPECT_NE(error.find(home.Config() + "/machine"), std::string::npos) << error;
  // The value is held for this run (and written once the cause is gone).
  EXPECT_EQ(RegReadString(Hive::LocalMachine, "SOFTWARE\\Vosk\\Setting", "Language"), "1");
  EXPECT_TRUE(SettingsHeldBack());
  EXPECT_FALSE(SettingsHeldByLock());
  EXPECT_EQ(DropHeldSettings(), 1);
  EXPECT_FALSE(RegReadString(Hive::LocalMachine, "SOFTWARE\\Vosk\\Setting", "Language").has_value());
  // The key's file is a folder: said so, with its path.
  std::filesystem::create_directories(home.FamilyFile());
  error.clear();
  EXPECT_FALSE(RegWriteString(Hive::CurrentUser, kFamily, "Language", "1", &error));
  EXPECT_NE(error.find("Korvane Applications.ini: Is a directory"), std::string::npos) << error;
  // A pipe in the file's place is neither read (it would never end) nor replaced.
  const std::string profile = home.ProfileFile();
  std::filesystem::create_directories(std::filesystem::path(profile).parent_path());
  ASSERT_EQ(mkfifo(profile.c_str(), 0600), 0);
  EXPECT_FALSE(RegReadString(Hive::CurrentUser, kKey, "Language").has_value());
  EXPECT_FALSE(RegWriteString(Hive::CurrentUser, kKey, "Language", "1", &error));
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

using testsupport::HoldFileLock;

// The lock guards one settings file: a program that holds the file of
// another settings folder never delays a write; one that holds our file
// holds the value back (this program reads it at once) until the value is
// written at a later try, once the lock is free.
TEST_F(SettingsStore, AWriteWaitsOnlyForTheLockOfItsOwnFile) {
  testsupport::TempHome other;  // another program's settings folder
  const std::string theirs = other.ProfileFile();
  std::filesystem::create_directories(std::filesystem::path(theirs).parent_path());
  const pid_t holder = HoldFileLock(theirs, -1);
  ASSERT_GT(holder, 0);
  setenv("MARLOCK_CONFIG_HOME", home.Config().c_str(), 1);
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(RegWriteString(Hive::CurrentUser, kKey, "N" + std::to_string(i), "1"));
  EXPECT_FALSE(SettingsHeldBack());
  EXPECT_EQ(RegReadString(Hive::CurrentUser, kKey, "N4"), "1");
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);

  const std::string ours = home.ProfileFile();
  const pid_t brief = HoldFileLock(ours, 200);
  ASSERT_GT(brief, 0);
  std::string error;
  EXPECT_TRUE(RegWriteString(Hive::CurrentUser, kKey, "AfterWait", "7", &error)) << error;
  EXPECT_EQ(RegReadString(Hive::CurrentUser, kKey, "AfterWait"), "7");
  waitpid(brief, nullptr, 0);
  EXPECT_TRUE(RetryHeldSettings(0, &error)) << error;
  EXPECT_FALSE(SettingsHeldBack());
  const std::string text = testsupport::ReadFileBytes(ours);
  EXPECT_NE(text.find("AfterWait=7"), std::string::npos) << text;
  EXPECT_NE(text.find("N0=1"), std::string::npos) << text;
}

// A file another program keeps locked is not written behind its back: the
// value is held (read by this program, the file unchanged), later writes
// of the file join it without waiting, a retry says which file is locked
// and why, and once the lock is free everything held is written in one
// rewrite. Values given up are lost.
TEST_F(SettingsStore, AWriteThatCannotGetItsLockIsHeldUntilTheLockIsFree) {
  ASSERT_TRUE(RegWriteString(Hive::CurrentUser, kFamily, "Language", "0"));
  const std::string file = home.FamilyFile();
  const std::string before = testsupport::ReadFileBytes(file);
  const pid_t holder = HoldFileLock(file, -1);
  ASSERT_GT(holder, 0);
  std::string error;
  EXPECT_TRUE(RegWriteString(Hive::CurrentUser, kFamily, "Language", "1", &error)) << error;
  EXPECT_TRUE(RegWriteString(Hive::CurrentUser, kFamily, "Unit", "2", &error)) << error;
  EXPECT_EQ(RegReadString(Hive::CurrentUser, kFamily, "Language"), "1");
  EXPECT_EQ(testsupport::ReadFileBytes(file), before);
  EXPECT_FALSE(RetryHeldSettings(0, &error));
  EXPECT_NE(error.find(file + ": another program keeps the file locked"), std::string::npos) << error;
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  EXPECT_TRUE(RetryHeldSettings(0, &error)) << error;
  const std::string text = testsupport::ReadFileBytes(file);
  EXPECT_NE(text.find("Language=1"), std::string::npos) << text;
  EXPECT_NE(text.find("Unit=2"), std::string::npos) << text;

  const pid_t again = HoldFileLock(file, -1);
  ASSERT_GT(again, 0);
  EXPECT_TRUE(RegWriteString(Hive::CurrentUser, kFamily, "Language", "3"));
  EXPECT_EQ(DropHeldSettings(), 1);
  EXPECT_EQ(RegReadString(Hive::CurrentUser, kFamily, "Language"), "1");
  kill(again, SIGKILL);
  waitpid(again, nullptr, 0);
}

// Programs writing one file at once never lose each other's values, whether
// they write value by value or in batches.
TEST_F(SettingsStore, ProgramsWritingOneFileKeepEveryValue) {
  struct Writer {
    bool batch;
    int values;
  };
  const std::vector<std::vector<Writer>> interleavings = {
      {{false, 40}, {false, 40}},
      {{true, 40}, {false, 40}},
      {{true, 40}, {true, 40}, {false, 20}, {true, 5}},
  };
  for (std::size_t k = 0; k < interleavings.size(); ++k) {
    std::filesystem::remove(home.FamilyFile());
    std::vector<pid_t> children;
    for (std::size_t w = 0; w < interleavings[k].size(); ++w) {
      const Writer writer = interleavings[k][w];
      const pid_t pid = fork();
      if (pid == 0) {
        bool ok = true;
        for (int i = 0; i < writer.values; ++i) {
          if (writer.batch && i % 8 == 0) BeginSettingsBatch();
          ok &= RegWriteString(Hive::CurrentUser, kFamily, "W" + std::to_string(w) + "_" + std::to_string(i), "x");
          if (writer.batch && (i % 8 == 7 || i + 1 == writer.values)) ok &= EndSettingsBatch();
        }
        // As a program's end does: what the others' locks held back is
        // written before it ends.
        while (SettingsHeldByLock()) RetryHeldSettings(1000);
        _exit(ok && !SettingsHeldBack() ? 0 : 1);
      }
      children.push_back(pid);
    }
    for (pid_t pid : children) {
      int status = 0;
      waitpid(pid, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "interleaving " << k;
    }
    for (std::size_t w = 0; w < interleavings[k].size(); ++w)
      for (int i = 0; i < interleavings[k][w].values; ++i)
        ASSERT_EQ(RegReadString(Hive::CurrentUser, kFamily, "W" + std::to_string(w) + "_" + std::to_string(i)), "x")
            << "interleaving " << k << ", writer " << w << ", value " << i;
  }
}

// Values written together reach the file in one rewrite when the batch
// ends; until then this program reads them already, and the file on disk
// is as it was. Starting another program writes them first.
TEST_F(SettingsStore, ABatchWritesEachFileOnceAtItsEnd) {
  const std::string file = home.ProfileFile();
  BeginSettingsBatch();
  BeginSettingsBatch();
  for (int i = 0; i < 300; ++i) ASSERT_TRUE(RegWriteString(Hive::CurrentUser, kKey, "V" + std::to_string(i), "1"));
  ASSERT_TRUE(RegWriteString(Hive::CurrentUser, kKey, "v7", "2"));  // a later value of one name wins
  ASSERT_TRUE(RegWriteString(Hive::CurrentUser, kFamily, "Language", "1"));
  EXPECT_EQ(RegReadString(Hive::CurrentUser, kKey, "V7"), "2");
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_TRUE(EndSettingsBatch());  // the inner end writes nothing
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_TRUE(EndSettingsBatch());
  const std::string text = testsupport::ReadFileBytes(file);
  EXPECT_NE(text.find("V299=1\n"), std::string::npos);
  EXPECT_NE(text.find("V7=2\n"), std::string::npos);
  EXPECT_EQ(text.find("v7="), std::string::npos);
  EXPECT_EQ(RegReadString(Hive::CurrentUser, kFamily, "Language"), "1");

  BeginSettingsBatch();
  ASSERT_TRUE(RegWriteString(Hive::CurrentUser, kFamily, "Language", "0"));
  EXPECT_TRUE(FlushPendingSettings());
  EXPECT_NE(testsupport::ReadFileBytes(home.FamilyFile()).find("Language=0"),
            std::string::npos);
  EXPECT_TRUE(EndSettingsBatch());

  // A batch whose file cannot be written says so at its end.
  std::filesystem::remove(file);
  std::filesystem::create_directories(file);
  BeginSettingsBatch();
  ASSERT_TRUE(RegWriteString(Hive::CurrentUser, kKey, "X", "1"));
  std::string error;
  EXPECT_FALSE(EndSettingsBatch(&error));
  EXPECT_NE(error.find("General.ini: Is a directory"), std::string::npos) << error;
}

// Values of one name written in a batch, or held by another program's lock,
// under names of another case (ASCII, other letters, and names that Unicode
// case folding makes equal to ASCII ones): one value, the last written,
// under the spelling written first.
TEST_F(SettingsStore, ValuesWaitingToBeWrittenKeepOneValueOfAName) {
  const std::vector<std::pair<std::string, std::string>> writes = {
      {"Count", "1"}, {"ärger", "1"}, {"k", "1"},       {"COUNT", "2"}, {"ÄRGER", "2"},
      {"\xE2\x84\xAA", "2"} /* Kelvin sign */,          {"count", "3"}, {"Other", "1"}};
  const std::string expected = "[General]\nCount=3\n%E4rger=2\nk=2\nOther=1\n";
  const std::string file = home.ProfileFile();
  // In a batch.
  BeginSettingsBatch();
  for (const auto& [name, value] : writes) ASSERT_TRUE(RegWriteString(Hive::CurrentUser, kKey, name, value));
  EXPECT_EQ(RegReadString(Hive::CurrentUser, kKey, "cOUNT"), "3");
  EXPECT_EQ(RegReadString(Hive::CurrentUser, kKey, "K"), "2");
  EXPECT_TRUE(EndSettingsBatch());
  EXPECT_EQ(testsupport::ReadFileBytes(file), expected);
  // Held by another program's lock, one write at a time.
  std::filesystem::remove(file);
  const pid_t holder = HoldFileLock(file, -1);
  ASSERT_GT(holder, 0);
  for (const auto& [name, value] : writes) EXPECT_TRUE(RegWriteString(Hive::CurrentUser, kKey, name, value));
  EXPECT_TRUE(SettingsHeldByLock());
  EXPECT_EQ(RegReadString(Hive::CurrentUser, kKey, "ÄrGeR"), "2");
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  EXPECT_TRUE(RetryHeldSettings(0));
  EXPECT_EQ(testsupport::ReadFileBytes(file), expected);
}
