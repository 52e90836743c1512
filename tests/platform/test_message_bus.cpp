/*
 * Tests messaging between endpoints that are Unix stream sockets in one folder, each named after
 * its program and process id. A bus handles incoming messages only while it is polled, and a
 * sender waits for the handler's result, so tests with a live exchange send from a second thread
 * or write raw frames to the socket themselves. The raw frames show what the receiver does with
 * malformed, partial or missing data. The last test forks a process under another user id to see
 * its connection refused.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/ipc/message_bus.h"
#include "support/temp_home.h"

using namespace platform;

namespace {
// A well-formed Close message as raw bytes.
std::string RawCloseFrame() {
  // The body is 4 + 24 + 12 = 40 bytes, and the magic and length before it bring the frame to 48.
  // Numbers go out low byte first whatever the host's order, so 3 becomes 03 00 00 00.
  std::string body;
  auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) body.push_back(static_cast<char>(v >> (8 * i))); };
  u32(3);
  body += std::string(24, '\0');
  u32(0); u32(0); u32(0);
  std::string frame = "MBK1";
  std::uint32_t n = static_cast<std::uint32_t>(body.size());
  for (int i = 0; i < 4; ++i) frame.push_back(static_cast<char>(n >> (8 * i)));
  return frame + body;
}
}  // namespace

class MessageBusTest : public testsupport::TempHomeTest {
 protected:
  std::unique_ptr<MessageBus> OpenBus(const std::string& program) {
    std::string error;
    auto bus = MessageBus::Open(program, &error);
    EXPECT_TRUE(bus) << error;
    return bus;
  }
  // Sends from a thread while this thread polls the receiver.
  bool SendPolling(MessageBus& from, MessageBus& to, const EndpointId& id, const BusMessage& msg, std::int64_t* result) {
    // The thread writes ok and the result, and they are read only after join, so no lock is
    // needed. The loop stops at the first handled message; if the send fails early, it runs out
    // after 200 rounds instead of hanging.
    bool ok = false;
    std::thread t([&] { ok = from.Send(id, msg, result); });
    for (int i = 0; i < 200 && to.Poll(10) == 0; ++i) {
    }
    t.join();
    return ok;
  }
};

TEST_F(MessageBusTest, EndpointsLiveInAPrivateFolder) {
  auto bus = OpenBus("Marlock");
  ASSERT_TRUE(bus);
  EXPECT_EQ(MessageBus::BusFolder(), home.Bus());
  // The process id alone cannot tell two buses of one process apart, so the second one opened
  // below must get a different id.
  EXPECT_EQ(bus->Id(), "Marlock-" + std::to_string(getpid()));
  struct stat st;
  ASSERT_EQ(stat(home.Bus().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  auto second = OpenBus("Marlock");  // same program twice in one process
  ASSERT_TRUE(second);
  EXPECT_NE(second->Id(), bus->Id());

  // A folder others can enter is refused.
  std::string open = home.Root() + "/openbus";
  mkdir(open.c_str(), 0777);
  chmod(open.c_str(), 0777);
  // The folder is looked up at each Open, so the variable affects the next call. The chmod before
  // it is needed because the umask cuts the mode given to mkdir.
  setenv("MARLOCK_BUS_DIR", open.c_str(), 1);
  std::string error;
  EXPECT_FALSE(MessageBus::Open("Marlock", &error));
  EXPECT_NE(error.find("0700"), std::string::npos) << error;
}

TEST_F(MessageBusTest, MessagesArriveWithTheirFieldsAndTheResultComesBack) {
  auto a = OpenBus("Controller");
  auto b = OpenBus("Marlock");
  ASSERT_TRUE(a && b);
  std::vector<BusMessage> got;
  b->SetHandler([&](const BusMessage& m) {
    got.push_back(m);
    // The result grows with each message, 100, 200, 300, so a reply can be matched to the message
    // that caused it.
    return static_cast<std::int64_t>(got.size() * 100);
  });

  BusMessage reg;
  reg.kind = MessageKind::Registered;
  reg.name = "COMUNICATION";
  reg.wParam = 0;
  reg.lParam = -5;
  reg.bytes = a->Id();
  std::int64_t result = 0;
  ASSERT_TRUE(SendPolling(*a, *b, b->Id(), reg, &result));
  EXPECT_EQ(result, 100);

  BusMessage copy;
  copy.kind = MessageKind::CopyData;
  copy.dwData = 7;
  // The explicit length of 21 keeps the zero byte and the four characters after it; the size check
  // below would show a payload cut at the zero.
  copy.bytes = std::string("HelloFromKorvane\0tail", 21);
  ASSERT_TRUE(SendPolling(*a, *b, b->Id(), copy, &result));
  EXPECT_EQ(result, 200);

  BusMessage close;
  close.kind = MessageKind::Close;
  close.wParam = 1;
  ASSERT_TRUE(SendPolling(*a, *b, b->Id(), close, nullptr));

  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].kind, MessageKind::Registered);
  EXPECT_EQ(got[0].name, "COMUNICATION");
  EXPECT_EQ(got[0].lParam, -5);
  EXPECT_EQ(got[0].bytes, a->Id());
  // The sender's code never set these two fields; the bus supplies the id and the user id.
  EXPECT_EQ(got[0].sender, a->Id());
  EXPECT_EQ(got[0].senderUid, getuid());
  EXPECT_EQ(got[1].dwData, 7u);
  EXPECT_EQ(got[1].bytes.size(), 21u);
  EXPECT_EQ(got[2].kind, MessageKind::Close);
  EXPECT_EQ(got[2].wParam, 1);

  // To oneself: handled at once.
  ASSERT_TRUE(b->Send(b->Id(), close, &result));
  // This is the fourth message b handles, hence 400. No other thread polls b here, so the handler
  // must have run inside Send.
  EXPECT_EQ(result, 400);
}

TEST_F(MessageBusTest, BroadcastReachesOthersAndSkipsStaleEndpoints) {
  auto a = OpenBus("Marlock");
  auto b = OpenBus("Pellow");
  auto c = OpenBus("Plotter");
  ASSERT_TRUE(a && b && c);
  int bGot = 0, cGot = 0, aGot = 0;
  a->SetHandler([&](const BusMessage&) { return ++aGot; });
  b->SetHandler([&](const BusMessage&) { return ++bGot; });
  c->SetHandler([&](const BusMessage&) { return ++cGot; });
  // A socket file nobody listens on.
  std::string stale = home.Bus() + "/Ghost-999999";
  {
    // Binding creates the socket file, and closing the descriptor leaves it behind. With no
    // listener, a connection to it is refused, which marks the endpoint as stale.
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, stale.c_str(), sizeof addr.sun_path - 1);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    close(fd);
  }
  EXPECT_FALSE(a->PeerAlive("Ghost-999999"));
  EXPECT_TRUE(a->PeerAlive(b->Id()));

  int count = 0;
  std::thread t([&] {
    BusMessage m;
    m.kind = MessageKind::Registered;
    m.name = "COMUNICATION";
    count = a->Broadcast(m);
  });
  // Both receivers are polled in turn because the broadcast waits for their answers. Their
  // handlers run inside Poll on this thread, so the counters in the condition are not shared with
  // the sender.
  for (int i = 0; i < 300 && (bGot == 0 || cGot == 0); ++i) {
    b->Poll(5);
    c->Poll(5);
  }
  t.join();
  // Only b and c count: the sender does not get its own broadcast, and the stale endpoint adds
  // nothing.
  EXPECT_EQ(count, 2);
  EXPECT_EQ(bGot, 1);
  EXPECT_EQ(cGot, 1);
  EXPECT_EQ(aGot, 0);
  struct stat st;
  EXPECT_NE(lstat(stale.c_str(), &st), 0);  // removed

  auto peers = b->FindPeers("Marlock");
  ASSERT_EQ(peers.size(), 1u);
  EXPECT_EQ(peers[0], a->Id());
  // The program name must match in full; a leading part of it finds nobody.
  EXPECT_TRUE(b->FindPeers("Marl").empty());
}

TEST_F(MessageBusTest, SendsToAGoneOrSilentPeerFailInTime) {
  auto a = OpenBus("Marlock");
  auto b = OpenBus("Pellow");
  ASSERT_TRUE(a && b);
  BusMessage m;
  EXPECT_FALSE(a->Send("Nobody-1", m));
  // Taken as a file name, this id would lead out of the bus folder; the send must simply fail.
  EXPECT_FALSE(a->Send("../escape", m));
  auto start = std::chrono::steady_clock::now();
  // The socket of b exists, so only the missing answer can end this send, through its limit of
  // 200. The two-second bound leaves room for a slow machine.
  EXPECT_FALSE(a->Send(b->Id(), m, nullptr, 200));  // b never polls
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  // The id is copied first because b no longer exists after the reset.
  EndpointId gone = b->Id();
  b.reset();
  EXPECT_FALSE(a->Send(gone, m));
  EXPECT_FALSE(a->PeerAlive(gone));
}

TEST_F(MessageBusTest, BadFramesAreDroppedWithoutHandling) {
  auto b = OpenBus("Marlock");
  ASSERT_TRUE(b);
  int handled = 0;
  b->SetHandler([&](const BusMessage&) { return ++handled; });
  std::string path = home.Bus() + "/" + b->Id();
  // One thread is enough here: the kernel completes the connection before the bus accepts it.
  // Shutting down the write side marks the end of the data, so the bus sees a cut frame as
  // finished instead of waiting for more.
  auto sendRaw = [&](const std::string& bytes) {
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    (void)!write(fd, bytes.data(), bytes.size());
    shutdown(fd, SHUT_WR);
    b->Poll(50);
    close(fd);
  };
  using testsupport::Bytes;
  sendRaw("garbage!");
  sendRaw(Bytes({'M', 'B', 'K', '1', 0xff, 0xff, 0xff, 0x7f}));            // absurd length
  // The stated length of 8 matches the bytes that follow, but they are far fewer than the 40 of
  // the Close body above.
  sendRaw(Bytes({'M', 'B', 'K', '1', 8, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}));  // short body
  // Here the length is that of a valid Close body, so only the contents, all ones, can get the
  // frame dropped.
  sendRaw(Bytes({'M', 'B', 'K', '1', 40, 0, 0, 0}) + std::string(40, '\xff'));
  sendRaw("");
  EXPECT_EQ(handled, 0);
  // The length in the header ends the frame, and the text after it does not spoil it. It also
  // shows that the bus still works after the bad frames.
  sendRaw(RawCloseFrame() + "trailing bytes are not read");
  EXPECT_EQ(handled, 1);
}

// A peer that connects and sends nothing, or only part of a frame, holds up
// nothing: the poll returns at once, other messages are handled, and the
// rest of the frame is handled when it comes (the descriptor the event loop
// watches then becomes readable).
TEST_F(MessageBusTest, ASilentPeerHoldsUpNobody) {
  auto b = OpenBus("Marlock");
  ASSERT_TRUE(b);
  int handled = 0;
  b->SetHandler([&](const BusMessage&) { return ++handled; });
  const std::string path = home.Bus() + "/" + b->Id();
  auto connectRaw = [&] {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    return fd;
  };
  // A receive that would block means the connection is open with nothing to read; a return of 0
  // would mean that the bus had closed it.
  auto stillWaiting = [](int fd) {  // open, nothing answered yet
    char c;
    return recv(fd, &c, 1, MSG_DONTWAIT) < 0 && errno == EAGAIN;
  };
  auto put = [](int fd, const char* data, std::size_t n) {  // no SIGPIPE when the bus has let go
    return send(fd, data, n, MSG_NOSIGNAL) == static_cast<ssize_t>(n);
  };
  const std::string frame = RawCloseFrame();
  int silent = connectRaw();
  int half = connectRaw();
  // Ten bytes are the whole 8-byte header and two bytes of the body, so the bus knows the length
  // but must keep the part until the rest comes.
  ASSERT_TRUE(put(half, frame.data(), 10));
  int whole = connectRaw();
  ASSERT_TRUE(put(whole, frame.data(), frame.size()));

  // Three connections are pending, but the count covers handled messages only, so it is 1.
  EXPECT_EQ(b->Poll(0), 1);
  EXPECT_EQ(handled, 1);
  char ack[12];
  ASSERT_EQ(read(whole, ack, sizeof ack), 12);
  EXPECT_EQ(std::string(ack, 4), "MBKA");
  EXPECT_TRUE(stillWaiting(silent));
  EXPECT_TRUE(stillWaiting(half));

  ASSERT_TRUE(put(half, frame.data() + 10, frame.size() - 10));
  pollfd p{b->Fd(), POLLIN, 0};
  // With a timeout of 0 the descriptor must be readable already. An event loop can therefore watch
  // this one descriptor for new data on connections accepted earlier.
  EXPECT_EQ(poll(&p, 1, 0), 1);
  EXPECT_EQ(b->Poll(0), 1);
  EXPECT_EQ(handled, 2);
  ASSERT_EQ(read(half, ack, sizeof ack), 12);
  EXPECT_TRUE(stillWaiting(silent));

  // Many silent peers: the oldest are let go, a sender still gets through.
  std::vector<int> crowd;
  for (int i = 0; i < 40; ++i) crowd.push_back(connectRaw());
  int late = connectRaw();
  ASSERT_TRUE(put(late, frame.data(), frame.size()));
  EXPECT_EQ(b->Poll(0), 1);
  ASSERT_EQ(read(late, ack, sizeof ack), 12);
  char c;
  // A return of 0 is an orderly close. The oldest silent connection has gone while the newest of
  // the crowd stays open, so room is made from the old end.
  EXPECT_EQ(recv(silent, &c, 1, MSG_DONTWAIT), 0);  // closed by the bus
  EXPECT_TRUE(stillWaiting(crowd.back()));
  for (int fd : crowd) close(fd);
  for (int fd : {silent, half, whole, late}) close(fd);
}

TEST_F(MessageBusTest, APeerOfAnotherUserIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  auto b = OpenBus("Marlock");
  ASSERT_TRUE(b);
  int handled = 0;
  b->SetHandler([&](const BusMessage&) { return ++handled; });
  // Let the other user reach the socket file at all.
  chmod(home.Root().c_str(), 0755);
  chmod(home.Runtime().c_str(), 0755);
  // The modes are widened only after Open, which refuses a folder others can enter. With file
  // permissions out of the way, the refusal has to come from the bus itself.
  chmod(home.Bus().c_str(), 0777);
  std::string path = home.Bus() + "/" + b->Id();
  chmod(path.c_str(), 0777);

  pid_t pid = fork();
  // The child leaves through _exit on each path, so it never runs the test framework's or the
  // fixture's cleanup. Its codes are 2 for a failed change of user, 3 for no connection, 0 for
  // refused and 5 for answered.
  if (pid == 0) {
    // The group goes first: once the user id is dropped, the process may no longer change its
    // group.
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) _exit(3);
    std::string frame = RawCloseFrame();
    // Refused: the connection is closed, before or after the frame, with no answer.
    if (send(fd, frame.data(), frame.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(frame.size())) _exit(0);
    char ack[12];
    ssize_t r = read(fd, ack, sizeof ack);
    _exit(r <= 0 ? 0 : 5);
  }
  int status = 0;
  bool reaped = false;
  // The parent must keep polling while it waits, since the child may sit in read until the bus
  // closes the connection. WNOHANG keeps waitpid from blocking that.
  for (int i = 0; i < 300 && !reaped; ++i) {
    b->Poll(10);
    reaped = waitpid(pid, &status, WNOHANG) == pid;
  }
  // A child still running after the last round is killed and reaped, so no process outlives the
  // test.
  if (!reaped) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  ASSERT_TRUE(reaped);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 3) GTEST_SKIP() << "the other user cannot reach the temporary folder";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(handled, 0);
}
