#include <gtest/gtest.h>

#include <filesystem>

#include <signal.h>
#include <sys/wait.h>

#include "core/settings_section.h"
#include "support/scripted_ui.h"
#include "platform/settings/settings_store.h"
#include "support/file_lock_holder.h"
#include "support/temp_home.h"

using platform::Hive;
using platform::RegReadString;
using platform::RegWriteString;

class SettingsSection : public testsupport::TempHomeTest {
 protected:
  static std::string Stored(const std::string& name) {
    return RegReadString(Hive::CurrentUser, "Software\\Korvane Applications\\Marlock\\General", name).value_or("<missing>");
  }
  static void StoreProfile(const std::string& name, const std::string& text) {
    RegWriteString(Hive::CurrentUser, "Software\\Korvane Applications\\Marlock\\General", name, text);
  }
  static std::string Family(const std::string& name) {
    return RegReadString(Hive::CurrentUser, kFamilyKey, name).value_or("<missing>");
  }
  static void StoreFamily(const std::string& name, const std::string& text) {
    RegWriteString(Hive::CurrentUser, kFamilyKey, name, text);
  }
};

TEST_F(SettingsSection, ProfileValuesLiveInTheGeneralSectionOfTheProfile) {
  {
    CSettingsSection s;
    EXPECT_EQ(s.Section(), "General");
    s.PutInt("Count", -12);
    s.PutString("Unit", "m");
    int count = 0;
    std::string unit = "ft";
    s.GetInt("COUNT", count);
    s.GetString("unit", unit);
    EXPECT_EQ(count, -12);
    EXPECT_EQ(unit, "m");
    EXPECT_EQ(GetProfileInt("General", "Count", 5), -12);
    WriteProfileString("General", "Title", "終了");
    EXPECT_EQ(GetProfileString("General", "Title", ""), "終了");
  }
  // In the profile's file once the section has ended.
  const std::string text = testsupport::ReadFileBytes(home.ProfileFile());
  EXPECT_NE(text.find("\nCount=-12\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nUnit=m\n"), std::string::npos) << text;
}

TEST_F(SettingsSection, MissingValuesKeepTheVariable) {
  CSettingsSection s;
  int i = 7;
  std::string t = "keep";
  float f = 0.25f;
  s.GetInt("None", i);
  s.GetString("None", t);
  s.GetFloat("None", f);
  EXPECT_EQ(i, 7);
  EXPECT_EQ(t, "keep");
  EXPECT_EQ(f, 0.25f);
  // A missing float keeps its value exactly (its default text reads back
  // as the same value).
  float r = 0.1234567f;
  s.GetFloat("None", r);
  EXPECT_EQ(r, 0.1234567f);
  // An existing empty text is a value.
  s.PutString("Empty", "");
  s.GetString("Empty", t);
  EXPECT_EQ(t, "");
}

// Floats are stored as "%f" text where six decimals give the value back,
// else with the digits it needs: a value below a millionth is no longer
// stored as 0.
TEST_F(SettingsSection, FloatsAreStoredAsFixedTextWhereSixDecimalsHoldThem) {
  CSettingsSection s;
  struct { float in; const char* text; float back; } cases[] = {
      {0.05f, "0.050000", 0.05f}, {-1000.0f, "-1000.000000", -1000.0f}, {0.0000004f, "4e-07", 0.0000004f},
      {-0.0000004f, "-4e-07", -0.0000004f}, {1234.5678f, "1234.567749", 1234.567749f}};
  for (const auto& c : cases) {
    s.PutFloat("F", c.in);
    EXPECT_EQ(Stored("F"), c.text);
    float v = 99.0f;
    s.GetFloat("F", v);
    EXPECT_FLOAT_EQ(v, c.back) << c.text;
  }
  // A text that is no number leaves the variable as it was.
  StoreProfile("F", "abc");
  float v = 3.5f;
  s.GetFloat("F", v);
  EXPECT_EQ(v, 3.5f);
  // Nor does a number with text after it.
  StoreProfile("F", "2.5xyz");
  s.GetFloat("F", v);
  EXPECT_EQ(v, 3.5f);
}

TEST_F(SettingsSection, FamilyValuesFollowTheirMissingValueRules) {
  int i = 9;
  float f = 1.5f;
  double d = 2.5;
  std::string t = "keep";
  EXPECT_FALSE(GetFamilyInt("Language", i));
  EXPECT_EQ(i, 9);
  EXPECT_FALSE(GetFamilyFloat("EVENT_DETECTION_RMS_RATIO", f));
  EXPECT_EQ(f, 1.5f);
  EXPECT_FALSE(GetFamilyString("CurrentFolderPath", t));
  EXPECT_EQ(t, "keep");
  EXPECT_FALSE(GetFamilyIntOrZero("GPS_Year", i));
  EXPECT_EQ(i, 0);
  EXPECT_FALSE(GetFamilyDouble("GPS_Latitude", d));
  EXPECT_EQ(d, 0.0);
  int lang = 3;
  EXPECT_FALSE(GetVoskSettingInt("Language", lang));
  EXPECT_EQ(lang, 0);
}

TEST_F(SettingsSection, FamilyValuesAreDecimalTextsReadAfreshEachTime) {
  SetFamilyInt("Language", 1);
  SetFamilyFloat("EVENT_DETECTION_RMS_RATIO", 0.05f);
  SetFamilyString("CurrentFolderPath", "/data/line 1");
  EXPECT_EQ(Family("Language"), "1");
  EXPECT_EQ(Family("EVENT_DETECTION_RMS_RATIO"), "0.050000");
  int i = 0;
  EXPECT_TRUE(GetFamilyInt("language", i));
  EXPECT_EQ(i, 1);
  // A sibling program writes doubles and texts of its own.
  StoreFamily("GPS_Latitude", "35.6812345678");
  StoreFamily("GPS_Sec", "12.9");
  double lat = 0;
  EXPECT_TRUE(GetFamilyDouble("GPS_Latitude", lat));
  EXPECT_DOUBLE_EQ(lat, 35.6812345678);
  EXPECT_TRUE(GetFamilyIntOrZero("GPS_Sec", i));
  EXPECT_EQ(i, 12);
  // Texts that do not start with a number: true, variable unchanged.
  StoreFamily("GPS_Active", "abc");
  i = 4;
  EXPECT_TRUE(GetFamilyInt("GPS_Active", i));
  EXPECT_EQ(i, 4);
  StoreFamily("GPS_Year", "");
  EXPECT_TRUE(GetFamilyIntOrZero("GPS_Year", i));
  EXPECT_EQ(i, 4);
  std::string t;
  EXPECT_TRUE(GetFamilyString("CurrentFolderPath", t));
  EXPECT_EQ(t, "/data/line 1");

  EXPECT_TRUE(SetVoskSettingInt("Language", 1));
  EXPECT_EQ(RegReadString(Hive::LocalMachine, kVoskSettingKey, "Language"), "1");
  int lang = 0;
  EXPECT_TRUE(GetVoskSettingInt("Language", lang));
  EXPECT_EQ(lang, 1);
}

TEST_F(SettingsSection, LongFamilyTextsAreCutToTheBuffer) {
  StoreFamily("CurrentFolderPath", std::string(300, 'a'));
  std::string t;
  EXPECT_TRUE(GetFamilyString("CurrentFolderPath", t));
  EXPECT_EQ(t.size(), 127u);
  StoreFamily("Language", std::string(200, '1'));
  int i = 5;
  EXPECT_TRUE(GetFamilyInt("Language", i));  // overflowing digits: no crash
}

TEST_F(SettingsSection, AMachineKeyThatCannotBeWrittenReportsFalse) {
  testsupport::WriteFileBytes(home.Config() + "/machine", "not a folder");
  EXPECT_FALSE(SetVoskSettingInt("Language", 1));
}

// Every settings write that fails is told with the file and the reason,
// its values kept for the run and written once the cause is gone. Values
// another program's lock holds back cost no wait and no word; at the end
// what is still held is written, or the user is asked: Retry tries again,
// Cancel gives the values up.
TEST_F(SettingsSection, EveryFailedWriteIsToldAndTheEndAsksBeforeValuesAreLost) {
  platform::ScopedScriptedUi scripted;
  auto& messages = scripted.ui.messages;
  const std::string profile = home.ProfileFile();
  std::filesystem::create_directories(profile);  // the profile's file is a folder
  {
    // The section's values are written (and their failure told) when it ends.
    CSettingsSection s;
    s.PutInt("Count", 1);
    s.PutString("Unit", "m");
    EXPECT_TRUE(messages.empty());
  }
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].text.find("The settings cannot be saved."), std::string::npos) << messages[0].text;
  EXPECT_NE(messages[0].text.find(profile + ": Is a directory"), std::string::npos) << messages[0].text;
  WriteProfileInt("General", "X", 2);
  ASSERT_EQ(messages.size(), 2u) << "a second failure is told too";
  EXPECT_NE(messages[1].text.find(profile + ": Is a directory"), std::string::npos) << messages[1].text;
  EXPECT_EQ(Stored("Count"), "1") << "kept for the run";
  // The family values still go where they belong, without a message.
  SetFamilyInt("Language", 1);
  EXPECT_EQ(Family("Language"), "1");
  EXPECT_EQ(messages.size(), 2u);
  // The cause gone, the next write writes everything held.
  std::filesystem::remove_all(profile);
  WriteProfileInt("General", "Y", 3);
  EXPECT_EQ(messages.size(), 2u);
  std::string text = testsupport::ReadFileBytes(profile);
  for (const char* line : {"Count=1", "Unit=m", "X=2", "Y=3"}) EXPECT_NE(text.find(line), std::string::npos) << line;

  // Another program keeps the file locked: no word, the value read as
  // written; at the end Retry asks again while the lock is held, Cancel
  // gives the value up.
  const pid_t holder = testsupport::HoldFileLock(profile, -1);
  ASSERT_GT(holder, 0);
  WriteProfileInt("General", "Z", 4);
  EXPECT_EQ(messages.size(), 2u);
  EXPECT_EQ(Stored("Z"), "4");
  scripted.ui.QueueAnswer(platform::IDRETRY);
  scripted.ui.QueueAnswer(platform::IDCANCEL);
  FinishSettingsWrites(true);
  ASSERT_EQ(messages.size(), 4u);
  EXPECT_NE(messages[3].text.find(profile + ": another program keeps the file locked"), std::string::npos)
      << messages[3].text;
  EXPECT_NE(messages[3].text.find("the changed settings are lost"), std::string::npos) << messages[3].text;
  EXPECT_EQ(Stored("Z"), "<missing>");
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);

  // A lock let go before the end: the end writes without a word.
  const pid_t brief = testsupport::HoldFileLock(profile, 100);
  ASSERT_GT(brief, 0);
  WriteProfileInt("General", "Z", 5);
  waitpid(brief, nullptr, 0);
  FinishSettingsWrites(true);
  EXPECT_EQ(messages.size(), 4u);
  text = testsupport::ReadFileBytes(profile);
  EXPECT_NE(text.find("Z=5"), std::string::npos) << text;
}

// The ranged reads: a stored value outside the range comes to its nearer
// end; a float that is not a finite number keeps the variable.
TEST_F(SettingsSection, RangedReadsBringStoredValuesIntoTheirRange) {
  struct IntCase {
    const char* stored;
    int before, after;
  } ints[] = {{"2147483647", 5, 100}, {"-2147483648", 5, -100}, {"42", 5, 42}, {nullptr, 5, 5}, {nullptr, 500, 100},
              {"abc", 7, 7}};
  for (const IntCase& c : ints) {
    if (c.stored) StoreProfile("I", c.stored);
    else
      std::filesystem::remove(home.ProfileFile());
    int v = c.before;
    CSettingsSection().GetInt("I", v, -100, 100);
    EXPECT_EQ(v, c.after) << (c.stored ? c.stored : "missing");
  }
  struct FloatCase {
    const char* stored;
    float before, after;
  } floats[] = {{"2147483647", 1.0f, 1e6f}, {"-1e30", 1.0f, -1e6f}, {"inf", 3.0f, 3.0f}, {"nan", 3.0f, 3.0f},
                {"2.5", 1.0f, 2.5f}, {"abc", 4.0f, 4.0f}};
  for (const FloatCase& c : floats) {
    StoreProfile("F", c.stored);
    float v = c.before;
    CSettingsSection().GetFloat("F", v, -1e6f, 1e6f);
    EXPECT_EQ(v, c.after) << c.stored;
  }
}
