// The family's registered message on the per-user bus, and the downhole
// hand-over refusing when nothing is picked.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "app/message_link.h"
#include "app/test_view_env.h"
#include "links/family_message.h"
#include "links/links_command_ids.h"
#include "links_test_env.h"
#include "platform/ipc/message_bus.h"

namespace {

// Two bus endpoints in one process exchange the registered message, with a second thread polling
// the receiving one while the main thread sends. A fixture then runs the downhole command on a
// view without picks and checks the message it leaves.
TEST(FamilyMessage, BroadcastCarriesTheWindowOrLParamZero) {
  testsupport::TempHome home;
  auto sender = platform::MessageBus::Open("Marlock");
  auto peer = platform::MessageBus::Open("Pellow");
  ASSERT_TRUE(sender && peer);
  std::vector<platform::BusMessage> received;
  peer->SetHandler([&](const platform::BusMessage& m) {
    received.push_back(m);
    return std::int64_t{0};
  });
  std::atomic<bool> done{false};
  std::thread poller([&] {
    while (!done) peer->Poll(20);
  });
  EXPECT_EQ(BroadcastFamilyMessage(platform::EndpointId(), sender.get()), 1);
  EXPECT_EQ(BroadcastFamilyMessage(sender->Id(), sender.get()), 1);
  done = true;
  // After the join no other thread touches received, so the checks below can read it without a
  // lock.
  poller.join();
  ASSERT_EQ(received.size(), 2u);
  for (const auto& m : received) {
    EXPECT_EQ(m.kind, platform::MessageKind::Registered);
    EXPECT_EQ(m.name, kCommunicationMessage);
    EXPECT_EQ(m.wParam, 0);
    EXPECT_EQ(m.lParam, 0);
    EXPECT_TRUE(IsTrustedPeerMessage(m));
  }
  EXPECT_EQ(received[0].bytes, "");
  EXPECT_EQ(received[1].bytes, sender->Id());
  EXPECT_EQ(BroadcastFamilyMessage(platform::EndpointId(), nullptr), 0);
}

class DownholeHandOverTest : public viewtest::ViewTest {
 protected:
  void SetUp() override {
    // The block prefix goes into the environment before the base set-up, so whatever that set-up
    // makes by name already finds it.
    linkstest::UsePrivateBlockNames();
    viewtest::ViewTest::SetUp();
  }
};

TEST_F(DownholeHandOverTest, NothingPickedIsReportedAndNothingStarts) {
  Run(ID_DOWNHOLE_SEISMIC_ANALYSIS);
  EXPECT_EQ(ui().LastMessage(), "No traveltime data is picked.");
  EXPECT_TRUE(ui().fileDialogs.empty());
}

}  // namespace
