#include <gtest/gtest.h>

#include "platform/settings_store.h"
#include "support/temp_home.h"

using namespace platform;

namespace {
const char* kKey = "Software\\Korvane Applications\\Marlock\\General";
const char* kFamily = "SOFTWARE\\Korvane Applications";
}  // namespace

class SettingsStore : public testsupport::TempHomeTest {};

TEST_F(SettingsStore, KeysMapToIniFilesUnderTheConfigRoot) {
  EXPECT_EQ(ConfigRoot(), home.Config());
  EXPECT_EQ(RegistryFileOf(Hive::CurrentUser, kKey), home.Config() + "/Korvane Applications/Marlock/General.ini");
  EXPECT_EQ(RegistryFileOf(Hive::CurrentUser, kFamily), home.Config() + "/Korvane Applications.ini");
  EXPECT_EQ(RegistryFileOf(Hive::LocalMachine, "SOFTWARE\\Vosk\\Setting"), home.Config() + "/machine/Vosk/Setting.ini");
  // Without MARLOCK_CONFIG_HOME the XDG folder applies.
  unsetenv("MARLOCK_CONFIG_HOME");
  EXPECT_EQ(ConfigRoot(), home.Config());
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
  std::string ini = testsupport::ReadFileBytes(RegistryFileOf(Hive::CurrentUser, kFamily));
  EXPECT_NE(ini.find("Language=0"), std::string::npos) << ini;
  EXPECT_EQ(ini.find("language="), std::string::npos) << ini;
  // Key folders and files too.
  EXPECT_EQ(RegReadString(Hive::CurrentUser, "software\\KORVANE applications", "language"), "0");
  EXPECT_TRUE(RegDeleteValue(Hive::CurrentUser, kFamily, "LANGUAGE"));
  EXPECT_FALSE(RegReadString(Hive::CurrentUser, kFamily, "Language").has_value());
}

TEST_F(SettingsStore, ReadsSeeWhatAnotherProgramWrote) {
  ASSERT_TRUE(RegWriteInt(Hive::CurrentUser, kFamily, "GPS_Year", 2020));
  EXPECT_EQ(RegReadInt(Hive::CurrentUser, kFamily, "GPS_Year"), 2020);
  std::string file = RegistryFileOf(Hive::CurrentUser, kFamily);
  for (int year = 2021; year < 2026; ++year) {
    // Same size, written right after the last read.
    testsupport::WriteFileBytes(file, "[General]\nGPS_Year=" + std::to_string(year) + "\nCurrentFolderPath=/data/a,b\n");
    EXPECT_EQ(RegReadInt(Hive::CurrentUser, kFamily, "gps_year"), year);
  }
  EXPECT_EQ(RegReadString(Hive::CurrentUser, kFamily, "CurrentFolderPath"), "/data/a,b");
}

TEST_F(SettingsStore, IntegersAreDecimalTextAndOtherTextsReadAsMissing) {
  ASSERT_TRUE(RegWriteInt(Hive::CurrentUser, kKey, "N", -5));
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
  EXPECT_FALSE(RegWriteString(Hive::LocalMachine, "SOFTWARE\\Vosk\\Setting", "Language", "1"));
  EXPECT_FALSE(RegReadString(Hive::LocalMachine, "SOFTWARE\\Vosk\\Setting", "Language").has_value());
}
