// Command ids cannot clash: a second handler for an id is refused the moment
// it is registered (so a clash stops every test that starts the program), and
// the started program's four command tables (view, document, frame,
// application) never handle one id twice, so that no table's handler hides
// another's. scripts/check-ids.sh holds the named ids and the dialog ids
// unique in the sources.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/document.h"
#include "app/main_frame.h"
#include "app/view.h"
#include "app_harness.h"
#include "processing/processing_command_ids.h"

namespace unique_ids_test {

using platform::CommandTable;

// The message names the id, so that the start that fails says which.
std::string RefusalOf(CommandTable& table, int id) {
  try {
    table.On(id, [] {});
  } catch (const std::logic_error& e) {
    return e.what();
  }
  return "";
}

TEST(CommandTableIds, ASecondHandlerOrAnOverlappingRangeIsRefusedNamingTheId) {
  CommandTable table;
  int ran = 0;
  table.On(33313, [&] { ++ran; });
  table.OnUpdate(33314, [](platform::CCmdUI& ui) { ui.Enable(false); });
  table.On(33314, [&] { ran += 10; });  // an update rule first, then its handler: one command
  EXPECT_NE(RefusalOf(table, 33313).find("33313"), std::string::npos);
  EXPECT_TRUE(table.Execute(33313));
  EXPECT_TRUE(table.Execute(33314));
  EXPECT_EQ(ran, 11);  // the first handlers stay
  table.OnRange(100, 110, [](int) {});
  EXPECT_THROW(table.OnRange(110, 120, [](int) {}), std::logic_error);
  EXPECT_NO_THROW(table.OnRange(111, 120, [](int) {}));
}

// A command registered as replacing the record runs only through its
// table's leave step, which may refuse it; without a step it is refused,
// never run around it.
TEST(CommandTableIds, ACommandThatReplacesTheRecordRunsOnlyThroughTheLeaveStep) {
  CommandTable table;
  int ran = 0;
  table.On(33313, [&] { ++ran; }, nullptr, platform::CommandKind::kReplacesRecord);
  table.OnRange(200, 203, [&](int) { ran += 10; }, nullptr, platform::CommandKind::kReplacesRecord);
  table.On(33314, [&] { ran += 100; });
  EXPECT_TRUE(table.ReplacesRecord(33313));
  EXPECT_TRUE(table.ReplacesRecord(202));
  EXPECT_FALSE(table.ReplacesRecord(33314));
  EXPECT_THROW(table.Execute(33313), std::logic_error);
  EXPECT_EQ(ran, 0);
  std::vector<int> stepped;
  bool leave = false;
  table.SetLeaveStep([&](int id, const std::function<void()>& run) {
    stepped.push_back(id);
    if (leave) run();
  });
  EXPECT_TRUE(table.Execute(33313));
  EXPECT_TRUE(table.Execute(201));
  EXPECT_EQ(ran, 0) << "a refused leave step ran the command";
  leave = true;
  EXPECT_TRUE(table.Execute(33313));
  EXPECT_TRUE(table.Execute(201));
  EXPECT_TRUE(table.Execute(33314));
  EXPECT_EQ(ran, 111);
  EXPECT_EQ(stepped, (std::vector<int>{33313, 201, 33313, 201}));
}

class UniqueIdsTest : public apptest::AppHarness {};

TEST_F(UniqueIdsTest, TheStartedProgramHandlesEachIdInOneTableAndRefusesATakenId) {
  for (int complete : {0, 1}) {
    SCOPED_TRACE(complete ? "complete menu" : "office");
    g_bCompleteMenu = complete;
    ASSERT_TRUE(Start());
    const std::map<std::string, const CommandTable*> tables = {{"view", &app->View()->m_commands},
                                                               {"document", &app->Document()->m_commands},
                                                               {"frame", &app->Frame()->m_commands},
                                                               {"application", &app->m_commands}};
    std::map<int, std::string> owner;
    std::size_t handled = 0;
    for (const auto& [name, table] : tables)
      for (int id : table->HandledIds()) {
        ++handled;
        const auto [it, first] = owner.emplace(id, name);
        EXPECT_TRUE(first) << "command id " << id << " is handled by the " << it->second << " and the " << name;
      }
    EXPECT_GT(handled, 500u);
    // A new command given the id of "Multiply constant" fails at once.
    EXPECT_NE(RefusalOf(app->View()->m_commands, ID_AMPLITUDE_MULTIPLY_CONSTANT).find("33313"), std::string::npos);
    app.reset();
  }
}

}  // namespace unique_ids_test
