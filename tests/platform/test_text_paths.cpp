/*
 * Checks the text and path helpers against exact expected strings: number formatting, conversion
 * to CP932, ASCII case and trimming, and the mapping, joining and splitting of paths. The cases
 * that depend on a home folder or touch the disk create a TempHome first, so that their results
 * lie below it; the others work on strings alone.
 */
#include <gtest/gtest.h>

#include <clocale>

#include "platform/paths.h"
#include "platform/text.h"
#include "support/temp_home.h"

using namespace platform;
using testsupport::Bytes;
using testsupport::Hex;

TEST(Text, FormatGrowsPastTheSmallBufferAndUsesCDecimals) {
  EXPECT_EQ(Format("%d|%s|%.3f", -7, "ab", 0.5), "-7|ab|0.500");
  std::string longText(1000, 'x');
  EXPECT_EQ(Format("%s%d", longText.c_str(), 1), longText + "1");
  // Even under a locale with decimal commas.
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
    // Reached only where this locale is installed: setlocale otherwise returns null and the check
    // is skipped.
    EXPECT_EQ(Format("%f", 0.05), "0.050000");
    // The locale is process-wide, so it goes back to C before later tests format numbers.
    std::setlocale(LC_NUMERIC, "C");
  }
}

TEST(Text, Cp932OfJapaneseAndMarksWhatCannotConvert) {
  const std::string cp932 = Bytes({0x8f, 0x49, 0x97, 0xb9, 0x82, 0xb5, 0x82, 0xdc, 0x82, 0xb7, 0x82, 0xa9, 0x81, 0x48});
  EXPECT_EQ(Hex(Utf8ToCp932("終了しますか？")), Hex(cp932));
  // A character CP932 lacks and a broken UTF-8 sequence.
  EXPECT_EQ(Utf8ToCp932("a\xF0\x9F\x98\x80" "b"), "a?b");
  // A three-byte sequence cut after two bytes gives one mark, not one for each byte.
  EXPECT_EQ(Utf8ToCp932("a\xE3\x81"), "a?");
}

TEST(Text, CaseAndTrimHelpers) {
  EXPECT_TRUE(EqualsNoCase("Language", "LANGUAGE"));
  EXPECT_FALSE(EqualsNoCase("Lang", "Language"));
  EXPECT_EQ(ToLowerAscii("AbC-é"), "abc-é");
  EXPECT_EQ(Trim(" \t x y \r\n"), "x y");
  EXPECT_EQ(Trim(" \r\n"), "");
}

TEST(Paths, WindowsDefaultsMapUnderHome) {
  testsupport::TempHome home;
  const std::string h = home.Home();
  // Either drive in either case maps to the home folder; a path without a drive only has its
  // backslashes turned.
  struct { const char* in; std::string out; } cases[] = {
      {"c:\\Data", h + "/Data"},
      {"C:\\Data\\sub\\x.sg2", h + "/Data/sub/x.sg2"},
      {"d:/Other", h + "/Other"},
      {"c:\\", h},
      {"rel\\a.txt", "rel/a.txt"},
      {"/already/posix", "/already/posix"},
  };
  for (const auto& c : cases) EXPECT_EQ(MapWindowsPath(c.in), c.out) << c.in;
}

TEST(Paths, JoinAndSplit) {
  EXPECT_EQ(JoinPath("/a/", "/b"), "/a/b");
  EXPECT_EQ(JoinPath("/a", "b"), "/a/b");
  EXPECT_EQ(JoinPath("/", "b"), "/b");
  EXPECT_EQ(JoinPath("", "b"), "b");
  EXPECT_EQ(FolderOf("/a/b/c.sg2"), "/a/b");
  EXPECT_EQ(FolderOf("c:\\x\\y.dat"), "c:\\x");
  EXPECT_EQ(FolderOf("/c.sg2"), "/");
  EXPECT_EQ(FolderOf("c.sg2"), "");
  EXPECT_EQ(FileNameOf("/a/b/c.sg2"), "c.sg2");
  EXPECT_EQ(ExtensionOf("/a.b/c.SG2"), "SG2");
  EXPECT_EQ(ExtensionOf("/a.b/c"), "");
  EXPECT_EQ(WithoutExtension("/a.b/c.sg2"), "/a.b/c");
  EXPECT_EQ(WithoutExtension("/a.b/c"), "/a.b/c");
}

TEST(Paths, FoldersAndCurrentFolder) {
  testsupport::TempHome home;
  std::string deep = home.Path("x/y/z");
  EXPECT_TRUE(MakeFolders(deep));
  EXPECT_TRUE(FolderExists(deep));
  EXPECT_FALSE(FileExists(deep));
  testsupport::WriteFileBytes(deep + "/f", "1");
  EXPECT_TRUE(FileExists(deep + "/f"));
  // f is a file, so no folder can be made below it.
  EXPECT_FALSE(MakeFolders(deep + "/f/g"));
  SetCurrentFolder(deep);
  EXPECT_EQ(CurrentFolder(), deep);
  EXPECT_TRUE(FolderExists(ProgramFolder()));
}
