// The INI text of the settings files: how values of the root section are
// found, read and changed in text another program may have written.
#include <gtest/gtest.h>

#include <QString>

#include "platform/settings/ini_file.h"

using platform::IniWithValue;

namespace {
// A value as the settings read it: from the values of the text, found once.
std::optional<std::string> ReadValue(const std::string& ini, const std::string& name) {
  return platform::IniValues(ini).Value(name);
}
}  // namespace

TEST(IniFile, ValuesOfTheRootSectionAreFoundAsQtWritesAndReadsThem) {
  struct Case {
    const char* what;
    std::string ini;
    std::optional<std::string> value;  // of "Name"
  } cases[] = {
      {"plain", "[General]\nName=abc\n", "abc"},
      {"before any section", "Name=abc\n[Other]\nName=x\n", "abc"},
      {"section name without case, blanks around", "[ geNERal ]\r\nname = abc \r\n", "abc"},
      {"another section only", "[Other]\nName=abc\n", std::nullopt},
      {"a group called General", "[%General]\nName=abc\n", std::nullopt},
      {"last one counts", "[General]\nName=1\n[Other]\nName=2\n[General]\nNAME=3\n", "3"},
      {"comment lines", "; Name=1\n[General]\n;Name=2\nName=4 ; comment\n", "4"},
      {"quoted", "[General]\nName=\" a;b,c \"\n", " a;b,c "},
      {"escapes", "[General]\nName=a\\tb\\\\c\\\"d\\x41\\101\n", "a\tb\\c\"dAA"},
      {"quotes over a line end", "[General]\nName=\"a\nb\"\nOther=1\n", "a\nb"},
      {"an unquoted list", "[General]\nName=a , b,c\n", "a,b,c"},
      {"doubled @", "[General]\nName=@@x\n", "@x"},
      {"@String", "[General]\nName=@String(abc)\n", "abc"},
      {"@Invalid", "[General]\nName=@Invalid()\n", ""},
      {"empty", "[General]\nName=\n", ""},
      {"no equals sign", "[General]\nName\n", std::nullopt},
      {"escaped name", "[General]\nN%61me=1\n", "1"},
      {"byte order mark", "\xEF\xBB\xBFName=1\n", "1"},
      {"nothing", "", std::nullopt},
      {"no line end", "[General]\nName=9", "9"},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadValue(c.ini, "Name"), c.value) << c.what;
  EXPECT_EQ(ReadValue("[General]\nÄnderung=1\n", "äNDERUNG"), "1");  // Unicode case
}

TEST(IniFile, AChangeTouchesOnlyItsOwnLine) {
  const std::string v = "2";
  struct Case {
    const char* what;
    std::string before;
    const std::string* value;
    std::string after;
  } cases[] = {
      {"new file", "", &v, "[General]\nName=2\n"},
      {"replaced, spelling kept", "[General]\r\nNAME = 1\r\nB=3\r\n", &v, "[General]\r\nNAME=2\r\nB=3\r\n"},
      {"added after the root values", "[General]\nA=1\n\n[X]\nB=2\n", &v, "[General]\nA=1\nName=2\n\n[X]\nB=2\n"},
      {"added under an empty root section", "[General]\n[X]\nB=2\n", &v, "[General]\nName=2\n[X]\nB=2\n"},
      {"added to a file without root section", "[X]\nB=2", &v, "[X]\nB=2\n\n[General]\nName=2\n"},
      {"added after a last line without end", "[General]\nA=1", &v, "[General]\nA=1\nName=2\n"},
      {"duplicates go", "[General]\nName=1\nname=0\n", &v, "[General]\nName=2\n"},
      {"removed", "[General]\nA=1\nName=1\nB=2\n", nullptr, "[General]\nA=1\nB=2\n"},
      {"removed from every root section", "Name=0\n[General]\nName=1\n[X]\nName=5\n", nullptr, "[General]\n[X]\nName=5\n"},
      {"nothing to remove", "[X]\nName=5\n", nullptr, "[X]\nName=5\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(IniWithValue(c.before, "Name", c.value), c.after) << c.what;
}

TEST(IniFile, TextsAreWrittenSoThatTheyReadBackExactly) {
  const std::string texts[] = {"0.050000", "", "a,b", "@x", "@@y", "@String(z)", "a=b;c", " lead", "trail ",
                               "\"q\"", "back\\slash", "終了しますか？", "line1\nline2\r", "[General]", "#x", ";x",
                               std::string("\x01" "5\x7f", 3), std::string("n\0" "8", 3), "\\x41"};
  std::string ini;
  int i = 0;
  for (const std::string& t : texts) ini = IniWithValue(ini, "Value" + std::to_string(i++), &t);
  const std::string odd = "x";
  ini = IniWithValue(ini, "a name/with=odd;chars", &odd);
  i = 0;
  for (const std::string& t : texts) EXPECT_EQ(ReadValue(ini, "value" + std::to_string(i++)), t) << ini;
  EXPECT_EQ(ReadValue(ini, "A NAME/WITH=ODD;CHARS"), "x") << ini;
  EXPECT_EQ(platform::IniLine("a b", "x;y"), "a%20b=\"x;y\"");
}

TEST(IniFile, NamesCompareWithoutCaseAsUnicodeFoldsThem) {
  struct Case {
    std::string a, b;
    bool same;
  } cases[] = {
      {"MAXTRACES", "maxtraces", true},
      {"Max_Sample", "MAX_SAMPLE", true},
      {"abc", "abd", false},
      {"abc", "abcd", false},
      {"", "", true},
      {"[", "{", false},  // one case bit apart, but not letters
      {"@", "`", false},
      {std::string("a\0b", 3), std::string("A\0B", 3), true},
      {std::string("a\0b", 3), std::string("A\0c", 3), false},
      {"ÄRGER", "ärger", true},
      {"Änderung", "änderunG", true},
      {"Straße", "STRASSE", false},
      {"\xE2\x84\xAA", "k", true},  // the Kelvin sign folds to k
      {"\xC5\xBF", "S", true},      // so does the long s to s
      {"ärger", "arger", false},
      {"Ä", "A", false},
      {"\xFF", "\xFE", true},  // bytes that are no UTF-8 read as one replacement character
      {"a\xFF", "A\xFF", true},
      {"a\xFF", "b\xFF", false},
  };
  for (const Case& c : cases) {
    const QString qa = QString::fromUtf8(c.a.data(), static_cast<qsizetype>(c.a.size()));
    const QString qb = QString::fromUtf8(c.b.data(), static_cast<qsizetype>(c.b.size()));
    EXPECT_EQ(qa.compare(qb, Qt::CaseInsensitive) == 0, c.same) << c.a << " / " << c.b;
    EXPECT_EQ(platform::SameNameNoCase(c.a, c.b), c.same) << c.a << " / " << c.b;
    EXPECT_EQ(platform::SameNameNoCase(c.b, c.a), c.same) << c.b << " / " << c.a;
  }
}

// Texts as other programs and hand edits leave them, and lists of values
// set in one write: the one reading of a list gives the very text that
// setting the values one after the other gives, and the found values of a
// text are the ones a change of the text meets line by line.
namespace {
const std::string kIniTexts[] = {
    "",
    "[General]\nA=1\nB=2\n",
    "[General]\r\nA = 1\r\nb=2\r\n\r\n[X]\r\nA=9\r\n",
    "A=0\n[General]\na=1\n[X]\nA=5\n[general]\nB=2\n",
    "[X]\nA=5\n",
    "[X]\nA=5",
    "[General]\nA=1",
    "[General]\nA=1 ; comment\n;B=2\nB=\"x;y\" ;c\nC=\"over\nlines\"\n[Y]\n",
    "\xEF\xBB\xBF" "A=1\nÄrger=2\nk=3\n",
    "[General]\n[X]\nB=2\n",
    "[General]\nA=\"open\n",
    "[General]\nA=x\\\n",
    "[General]\nA=1\nA=2\na=3\n\n; end\n",
    "[General]\na\\ =1\nN%61me=2\nq\"=\"=3\n",
    "[General]\nA=1\n[X]\nB=\"unclosed",
};
}  // namespace

TEST(IniFile, ValuesSetTogetherGiveTheTextOfValuesSetOneByOne) {
  const auto v = [](const char* s) { return std::optional<std::string>(s); };
  const std::optional<std::string> none;
  const platform::IniValueList lists[] = {
      {},
      {{"A", v("7")}},
      {{"A", v("7")}, {"a", v("8")}, {"NEW", v("n")}, {"new", none}, {"B", none}, {"C", v(" lead;")}},
      {{"A", none}, {"B", none}, {"C", none}, {"Ärger", none}, {"A", v("back")}},
      {{"x", v("1")}, {"y", v("2")}, {"X", none}, {"z", v("@3")}, {"y", v("4")}},
      {{"ärger", v("ä")}, {"K", v("kelvin")}, {"\xE2\x84\xAA", v("k2")}, {"na me/=;", v("odd")}},
      {{"dir/", v("ends in a slash")}, {"dir/", v("again")}, {"D", v("C:\\data\\")}},
      {{"a\\", v("x")}, {"Name", v("line1\nline2")}, {"name", v("\"q\"")}, {"q\"", v("3")}},
      {{"A", none}, {"A", v("1")}, {"A", none}, {"B", v("2")}},
  };
  for (const std::string& ini : kIniTexts)
    for (const platform::IniValueList& list : lists) {
      std::string oneByOne = ini;
      for (const auto& [name, value] : list) oneByOne = IniWithValue(oneByOne, name, value ? &*value : nullptr);
      EXPECT_EQ(platform::IniWithValues(ini, list), oneByOne) << "text:\n" << ini << "\nfirst name: "
                                                                << (list.empty() ? "" : list.front().first);
    }
}

TEST(IniFile, FoundValuesReadAsTheText) {
  const std::string names[] = {"A", "a", "B", "C", "Name", "ärger", "ÄRGER", "K", "k", "a ", "q\"", "missing", ""};
  const std::string probe = "probe";
  for (const std::string& ini : kIniTexts) {
    const platform::IniValues found(ini);
    EXPECT_EQ(found.Text(), ini);
    // The lines a change of the name goes through, matched one by one in
    // the text: a name is found exactly when removing it changes the text,
    // and a value found and then replaced is found as set.
    for (const std::string& name : names) {
      const bool there = found.Value(name).has_value();
      EXPECT_EQ(there, IniWithValue(ini, name, nullptr) != ini) << ini << " / " << name;
      if (there) {
        EXPECT_EQ(ReadValue(IniWithValue(ini, name, &probe), name), probe) << ini << " / " << name;
      }
    }
  }
}
