/*
 * Checks small free functions for sorted insertion, trend removal, projection, text, paths and
 * ratios, plus the overwrite prompt. Most tests loop over independent rows of input and expected
 * output; in the insertion tests the list and its count carry over from one call to the next. The
 * prompt test queues its answers in a scripted interface and reads back the recorded messages.
 */
#include "core/utilities.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "core/globals.h"
#include "core_test_env.h"
#include "support/scripted_ui.h"

namespace {

using coretest::TempFolder;

TEST(InsertSortedUnique, Sequence) {
  float list[8];
  int count = 0;
  struct Step {
    float value;
    int result;
    std::vector<float> after;
  };
  // The result is the index of the new value, as when 4 goes into {3, 5, 9} at 1. But -1 means
  // either a duplicate or the first value of an empty list, so only the count tells whether the
  // list grew.
  for (const Step& s : {Step{5, -1, {5}}, Step{3, 0, {3, 5}}, Step{5, -1, {3, 5}}, Step{9, 2, {3, 5, 9}},
                        Step{4, 1, {3, 4, 5, 9}}, Step{-7, 0, {-7, 3, 4, 5, 9}}}) {
    EXPECT_EQ(InsertSortedUniqueFloat(count, list, s.value, 0.001f), s.result) << s.value;
    EXPECT_EQ(std::vector<float>(list, list + count), s.after);
  }
}

TEST(InsertSortedUnique, FloatWithTolerance) {
  float list[4];
  int count = 0;
  EXPECT_EQ(InsertSortedUniqueFloat(count, list, 1.0f, 0.001f), -1);
  // 1.0005 is within 0.001 of the stored 1.0 and counts as a duplicate, whereas 1.002 is 0.002
  // away and is inserted.
  EXPECT_EQ(InsertSortedUniqueFloat(count, list, 1.0005f, 0.001f), -1);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(InsertSortedUniqueFloat(count, list, 1.002f, 0.001f), 1);
  EXPECT_EQ(InsertSortedUniqueFloat(count, list, 0.5f, 0.001f), 0);
  EXPECT_EQ(std::vector<float>(list, list + count), (std::vector<float>{0.5f, 1.0f, 1.002f}));
}

TEST(RemoveLinearTrend, Cases) {
  struct Case {
    std::vector<float> x, y, expected;
  };
  // In the second row the slope is 0 and the mean 2/3, so y = 1, 0, 1 leaves 1/3, -2/3, 1/3.
  for (const Case& c : {
           Case{{0, 1, 2, 3, 4}, {2, 5, 8, 11, 14}, {0, 0, 0, 0, 0}},  // y = 2 + 3x
           Case{{0, 1, 2}, {1, 0, 1}, {1.0f / 3, -2.0f / 3, 1.0f / 3}},
           Case{{4}, {7}, {0}},                    // one sample: no NaN
           Case{{2, 2, 2}, {1, 2, 3}, {-1, 0, 1}},  // equal x: mean removed
       }) {
    // The trend is removed in place, so the call works on a copy of the const table row.
    std::vector<float> y = c.y;
    RemoveLinearTrendXY(static_cast<int>(y.size()), c.x.data(), y.data());
    for (std::size_t i = 0; i < y.size(); ++i) {
      EXPECT_FALSE(std::isnan(y[i]));
      EXPECT_NEAR(y[i], c.expected[i], 1e-5) << i;
    }
  }
  // A count of 0 must return before either null array is read.
  RemoveLinearTrendXY(0, nullptr, nullptr);
}

TEST(ProjectPointOnLine, Cases) {
  struct Case {
    double x0, y0, x1, y1, x2, y2, along, distance;
  };
  // The result is the signed length from the first point to the foot of the perpendicular, so a
  // point behind the start gives -4 and is not clamped. The distance is unsigned. For the diagonal
  // line and (0, 5), along is 50 / sqrt(200) = sqrt(12.5).
  for (const Case& c : {Case{0, 0, 10, 0, 4, 3, 4, 3}, Case{0, 0, 10, 0, -4, 3, -4, 3}, Case{0, 0, 0, 10, 3, 4, 4, 3},
                        Case{0, 0, 10, 10, 0, 5, std::sqrt(12.5), std::sqrt(12.5)}, Case{0, 0, 10, 0, 0, 5, 0, 5},
                        Case{1, 1, 1, 5, 1, 3, 2, 0}, Case{0, 0, 4, 2, 0, 0, 0, 0}, Case{0, 0, 1, 1, -1, 1, 0, std::sqrt(2.0)}}) {
    // No row expects a negative distance, so an output left unset would fail.
    double distance = -1;
    EXPECT_NEAR(ProjectPointOnLine(c.x0, c.y0, c.x1, c.y1, c.x2, c.y2, distance), c.along, 1e-9);
    EXPECT_NEAR(distance, c.distance, 1e-9);
  }
}

TEST(KeepNumericCharacters, Cases) {
  struct Case {
    const char* text;
    const char* number;
  };
  // Only the first run of digits is kept, and a minus counts only at its start: "12-3" stops at
  // 12, and the second minus of "--5" ends the run.
  for (Case c : {Case{"abc-12x5", "-12"}, Case{"L07.sg2", "07"}, Case{"no digits", ""}, Case{"", ""},
                 Case{"12-3", "12"}, Case{"x-", "-"}, Case{"--5", "-"}, Case{"2024", "2024"}}) {
    // The filler shows that the terminator is written, even for an empty text, where the buffer
    // holds one character.
    std::vector<char> out(std::char_traits<char>::length(c.text) + 1, 'z');
    EXPECT_EQ(KeepNumericCharacters(c.text, out.data()), static_cast<int>(std::char_traits<char>::length(c.number)));
    EXPECT_STREQ(out.data(), c.number);
  }
  // Long texts are not cut at 80 characters.
  std::string longText(200, 'a');
  longText += "123456";
  std::string number;
  EXPECT_EQ(KeepNumericCharacters(longText, number), 6);
  EXPECT_EQ(number, "123456");
}

TEST(ConfirmOverwrite, AsksOnlyForAnExistingFile) {
  TempFolder tmp;
  platform::ScopedScriptedUi scripted;
  EXPECT_TRUE(ConfirmOverwrite(tmp.File("new.sg2")));
  EXPECT_TRUE(scripted.ui.messages.empty());

  std::FILE* fp = std::fopen(tmp.File("old.sg2").c_str(), "w");
  std::fclose(fp);
  scripted.ui.QueueAnswer(platform::IDOK);
  EXPECT_TRUE(ConfirmOverwrite(tmp.File("old.sg2")));
  ASSERT_EQ(scripted.ui.messages.size(), 1u);
  EXPECT_EQ(scripted.ui.messages[0].text, "Are you sure you want to over write?");
  // The low four bits of a message box style select the buttons; the mask ignores icon and other
  // flags.
  EXPECT_EQ(scripted.ui.messages[0].style & 0xF, platform::MB_OKCANCEL);
  scripted.ui.QueueAnswer(platform::IDCANCEL);
  EXPECT_FALSE(ConfirmOverwrite(tmp.File("old.sg2")));

  // The language is global, so it is put back for later tests. A failed EXPECT does not leave the
  // test, so the restore is still reached.
  const int language = g_iLanguage;
  g_iLanguage = 1;
  scripted.ui.QueueAnswer(platform::IDOK);
  ConfirmOverwrite(tmp.File("old.sg2"));
  EXPECT_EQ(scripted.ui.LastMessage(), "上書きしますか？");
  g_iLanguage = language;
}

TEST(AddExtension, Cases) {
  struct Case {
    const char* text;
    const char* result;
  };
  // The extension need not be at the end, as "a.sg2x" shows, but its case must match one of the
  // two spellings. "data.Sg2" matches neither and gets the first one appended.
  for (Case c : {Case{"data", "data.sg2"}, Case{"data.SG2", "data.SG2"}, Case{"a.sg2x", "a.sg2x"},
                 Case{"data.Sg2", "data.Sg2.sg2"}, Case{"", ".sg2"}})
    EXPECT_EQ(AddExtensionIfMissing(c.text, ".sg2", ".SG2"), c.result) << c.text;
  EXPECT_EQ(AddExtensionIfMissing4("x.dat", ".sg2", ".SG2", ".dat", ".DAT"), "x.dat");
  EXPECT_EQ(AddExtensionIfMissing4("x.txt", ".sg2", ".SG2", ".dat", ".DAT"), "x.txt.sg2");
}

// Whole ratios of single-precision inputs stay whole; a ratio a fraction of
// a step below a whole number is floored, however large it is.
TEST(FloorOfRatio, WholeRatiosStayWholeAndFractionsAreFloored) {
  struct Case {
    double a, b, expected;
  };
  // 0.0005f is slightly above 0.0005, so 0.02 / 0.0005f is about 39.999998 and a plain floor would
  // give 39. The allowance must stay small, since about 7999.953 still has to give 7999. Negative
  // ratios go down, not towards zero.
  for (const Case c : {Case{0.3f, 0.1f, 3.0}, Case{0.02, 0.0005f, 40.0}, Case{1.05f - 0.05f, 0.0025f, 400.0},
                       Case{99999.5, 1.0, 99999.0}, Case{1600.085, 0.1f, 16000.0}, Case{799.995361328125, 0.1f, 7999.0},
                       Case{-0.5, 1.0, -1.0}, Case{7.0, 2.0, 3.0}})
    EXPECT_EQ(FloorOfRatio(c.a, c.b), c.expected) << c.a << " / " << c.b;
}

TEST(FolderOfAPath, Cases) {
  struct Case {
    const char* path;
    const char* folder;
  };
  // Both kinds of slash separate folders, and the last one is dropped from the result. A lone
  // leading separator gives an empty folder, just like a bare name.
  for (Case c : {Case{"c:\\Data\\a.sg2", "c:\\Data"}, Case{"a.sg2", ""}, Case{"/home/u/Data/a.sg2", "/home/u/Data"},
                 Case{"\\a", ""}, Case{"", ""}})
    EXPECT_EQ(GetFolderPart(c.path), c.folder) << c.path;
}

}  // namespace
