#include "core/read_report.h"

#include <gtest/gtest.h>

#include "support/scripted_ui.h"

// A reader's report shows nothing until the command shows it; then every
// message in order, each with its own style, and the report is empty.
TEST(ReadReport, ShowsItsMessagesOnlyWhenTheCommandShowsThem) {
  platform::ScopedScriptedUi scripted;
  CReadReport report;
  report.Say("Only 3 of the 5 traces fit in memory.");
  EXPECT_FALSE(report.Refused());
  EXPECT_FALSE(report.Refuse("Sampling rate = 0 Hz.\nMarlock cannot read this file.", platform::MB_ICONERROR));
  EXPECT_TRUE(report.Refused());
  EXPECT_EQ(report.Text(), "Only 3 of the 5 traces fit in memory.\nSampling rate = 0 Hz.\nMarlock cannot read this file.");
  EXPECT_TRUE(scripted.ui.messages.empty());

  report.Show();
  ASSERT_EQ(scripted.ui.messages.size(), 2u);
  EXPECT_EQ(scripted.ui.messages[0].text, "Only 3 of the 5 traces fit in memory.");
  EXPECT_EQ(scripted.ui.messages[1].style & platform::MB_ICONERROR, platform::MB_ICONERROR);
  EXPECT_TRUE(report.Empty());
}

// Questions: a report of its own answers "no" without a word; the user's
// report asks in a yes/no box and takes the answer, after the messages said
// before the question.
TEST(ReadReport, QuestionsGoToWhoeverTheCommandNamed) {
  platform::ScopedScriptedUi scripted;
  EXPECT_FALSE(CReadReport().Ask("Sort by depth?"));
  EXPECT_TRUE(scripted.ui.messages.empty());
  EXPECT_TRUE(CReadReport([](const std::string&, unsigned) { return true; }).Ask("Sort by depth?"));

  CReadReport user = CReadReport::ForUser();
  scripted.ui.QueueAnswer(platform::IDYES);
  EXPECT_TRUE(user.Ask("Sort by depth?"));
  user.Say("Number of samples = 4");
  scripted.ui.QueueAnswer(platform::IDOK);
  scripted.ui.QueueAnswer(platform::IDNO);
  EXPECT_FALSE(user.Ask("Sort by depth?"));
  ASSERT_EQ(scripted.ui.messages.size(), 3u);
  EXPECT_EQ(scripted.ui.messages[0].text, "Sort by depth?");
  EXPECT_EQ(scripted.ui.messages[0].style & 0xF, platform::MB_YESNO);
  EXPECT_EQ(scripted.ui.messages[1].text, "Number of samples = 4");
  EXPECT_EQ(scripted.ui.messages[2].text, "Sort by depth?");
  EXPECT_TRUE(user.Empty());
}
