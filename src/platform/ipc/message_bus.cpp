/*
 * Passes messages between programs of one user over Unix stream sockets, each endpoint being a
 * socket file in a common private folder. Send opens a connection per message, writes one frame
 * and waits for a twelve-byte acknowledgement carrying the handler's result; Poll on the receiving
 * side accepts connections, collects frames, runs the handler and answers. While Send waits it
 * also polls its own endpoint, so handlers can run inside Send and nest, which a per-thread
 * counter limits. Peers are found by listing the folder, and a socket file that refuses
 * connections is removed along the way.
 */
#include "platform/ipc/message_bus.h"

#include "platform/settings/settings_store.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/paths.h"
#include "platform/settings/settings_store.h"
#include "platform/text.h"

namespace platform {

namespace {

constexpr std::uint32_t kFrameMagic = 0x314B424D;  // "MBK1"
constexpr std::uint32_t kAckMagic = 0x414B424D;    // "MBKA"
// Applies to the body alone, without the 8 header bytes. Send refuses a longer body before
// connecting, and ReadArrived drops a connection whose header announces one.
constexpr std::uint32_t kMaxFrame = 16u << 20;     // bound on one message
constexpr std::size_t kMaxWaiting = 16;            // connections whose frame is still arriving
constexpr int kMaxNesting = 4;

using Clock = std::chrono::steady_clock;

// How many Poll calls are active on this thread's stack. Send reads it to decide whether it may
// still handle incoming messages while it waits.
thread_local int t_nesting = 0;

// Never negative, because poll takes a negative timeout as "wait forever". Past the deadline it
// gives 0, which makes poll just look and return.
int MsLeft(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left < 0 ? 0 : static_cast<int>(left);
}

// Low byte first whatever the machine's own order: 0x0102 goes out as 02 01 00 00. Reader puts the
// bytes together the same way.
void PutU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutU64(std::string& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutText(std::string& out, const std::string& s) {
  PutU32(out, static_cast<std::uint32_t>(s.size()));
  out += s;
}

// Reads the fields back in the order they were put. It keeps a reference, so the string must
// outlive it. The position never passes the end, which keeps the subtraction in the length checks
// from wrapping around.
class Reader {
 public:
  explicit Reader(const std::string& s) : m_s(s) {}
  bool U32(std::uint32_t& v) {
    if (m_s.size() - m_pos < 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(m_s[m_pos + i])) << (8 * i);
    m_pos += 4;
    return true;
  }
  bool U64(std::uint64_t& v) {
    if (m_s.size() - m_pos < 8) return false;
    v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(static_cast<unsigned char>(m_s[m_pos + i])) << (8 * i);
    m_pos += 8;
    return true;
  }
  bool Text(std::string& v) {
    std::uint32_t n;
    // The length comes from the sender, so it is compared with the bytes really left before
    // anything is copied. After a failure the position may already be past the length field, so
    // the reader is not used further.
    if (!U32(n) || m_s.size() - m_pos < n) return false;
    v.assign(m_s, m_pos, n);
    m_pos += n;
    return true;
  }
  bool AtEnd() const { return m_pos == m_s.size(); }

 private:
  const std::string& m_s;
  std::size_t m_pos = 0;
};

// Frame layout: magic, body length, then the body. With an empty name, bytes and sender the body
// is 4 + 3*8 + 3*4 = 40 bytes and the frame 48. DecodeBody must read the fields in this same
// order.
std::string EncodeFrame(const BusMessage& m, const std::string& sender) {
  std::string body;
  PutU32(body, static_cast<std::uint32_t>(m.kind));
  PutU64(body, static_cast<std::uint64_t>(m.wParam));
  PutU64(body, static_cast<std::uint64_t>(m.lParam));
  PutU64(body, m.dwData);
  PutText(body, m.name);
  PutText(body, m.bytes);
  PutText(body, sender);
  std::string frame;
  PutU32(frame, kFrameMagic);
  PutU32(frame, static_cast<std::uint32_t>(body.size()));
  return frame + body;
}

bool DecodeBody(const std::string& body, BusMessage& m) {
  Reader r(body);
  std::uint32_t kind;
  std::uint64_t w, l;
  if (!r.U32(kind) || !r.U64(w) || !r.U64(l) || !r.U64(m.dwData)) return false;
  // Bytes left over after the last field also make the body invalid, so a field added to
  // EncodeFrame is refused by every receiver that does not read it.
  if (!r.Text(m.name) || !r.Text(m.bytes) || !r.Text(m.sender) || !r.AtEnd()) return false;
  // Checked before the cast, so that no handler sees a kind outside this range. A kind added
  // beyond KeyDown would be refused until this test is widened.
  if (kind < static_cast<std::uint32_t>(MessageKind::Registered) || kind > static_cast<std::uint32_t>(MessageKind::KeyDown))
    return false;
  m.kind = static_cast<MessageKind>(kind);
  m.wParam = static_cast<std::int64_t>(w);
  m.lParam = static_cast<std::int64_t>(l);
  return true;
}

// Waits for `events` on fd until the deadline. While waiting, `onIncoming`
// (when given) handles messages arriving at our own endpoint, so two
// programs sending to each other at once do not wait for each other.
bool WaitFor(int fd, short events, Clock::time_point deadline, int listenFd, const std::function<void()>& onIncoming) {
  for (;;) {
    pollfd fds[2] = {{fd, events, 0}, {listenFd, POLLIN, 0}};
    nfds_t n = (listenFd >= 0 && onIncoming) ? 2 : 1;
    int rc = poll(fds, n, MsLeft(deadline));
    if (rc < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (rc == 0) return false;
    // A hang-up or error counts as ready too: the caller's next send or recv then reports what
    // happened, instead of this loop spinning on it.
    if (fds[0].revents & (events | POLLHUP | POLLERR)) return true;
    // The handler's running time counts against the deadline, since the time left is worked out
    // anew on each turn.
    if (n == 2 && (fds[1].revents & POLLIN)) onIncoming();
  }
}

bool WriteAll(int fd, const char* data, std::size_t n, Clock::time_point deadline, int listenFd,
              const std::function<void()>& onIncoming) {
  while (n > 0) {
    // MSG_NOSIGNAL turns a peer that has gone into an error return; otherwise SIGPIPE would end
    // the program. Part of the data may be taken at a time, hence the loop.
    ssize_t w = send(fd, data, n, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (w > 0) {
      data += w;
      n -= static_cast<std::size_t>(w);
      continue;
    }
    if (w < 0 && errno == EINTR) continue;
    if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!WaitFor(fd, POLLOUT, deadline, listenFd, onIncoming)) return false;
      continue;
    }
    return false;
  }
  return true;
}

bool ReadAll(int fd, char* data, std::size_t n, Clock::time_point deadline, int listenFd,
             const std::function<void()>& onIncoming) {
  while (n > 0) {
    ssize_t r = recv(fd, data, n, MSG_DONTWAIT);
    if (r > 0) {
      data += r;
      n -= static_cast<std::size_t>(r);
      continue;
    }
    // A receiver that could not decode the frame closes without an acknowledgement, and the sender
    // learns of it here.
    if (r == 0) return false;  // closed
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      if (!WaitFor(fd, POLLIN, deadline, listenFd, onIncoming)) return false;
      continue;
    }
    return false;
  }
  return true;
}

bool MakeAddress(const std::string& path, sockaddr_un& addr) {
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  // Equal length is refused as well, because the closing zero byte needs room: with the 108 bytes
  // Linux gives sun_path, 107 characters is the longest path.
  if (path.size() >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  return true;
}

// Connects to a socket file; -1 with errno set when nobody listens there.
int ConnectTo(const std::string& path, int timeoutMs) {
  sockaddr_un addr;
  if (!MakeAddress(path, addr)) {
    errno = ENAMETOOLONG;
    return -1;
  }
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) return fd;
  if (errno == EINPROGRESS || errno == EAGAIN) {
    // The listener's queue is full: wait a little for room.
    pollfd p{fd, POLLOUT, 0};
    if (poll(&p, 1, timeoutMs) == 1) {
      int err = 0;
      socklen_t len = sizeof err;
      getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
      if (err == 0) return fd;
      errno = err;
    } else {
      errno = ETIMEDOUT;
    }
  }
  // close may change errno, and callers tell a dead endpoint (ECONNREFUSED) from a busy one by it.
  int err = errno;
  close(fd);
  errno = err;
  return -1;
}

// Asks the kernel who is at the other end, so the answer does not depend on anything written in
// the message.
bool PeerUid(int fd, std::uint32_t& uid, std::int32_t* pid = nullptr) {
  ucred cred{};
  socklen_t len = sizeof cred;
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return false;
  uid = cred.uid;
  if (pid) *pid = static_cast<std::int32_t>(cred.pid);
  return true;
}

// An id is joined to the bus folder as a file name, so it must be one plain name: "../x" or "a/b"
// would point outside the folder.
bool ValidId(const std::string& id) {
  return !id.empty() && id != "." && id != ".." && id.find('/') == std::string::npos && id.find('\0') == std::string::npos;
}

// Removes a socket file nobody listens on, when it is ours.
void RemoveStale(const std::string& path) {
  struct stat st;
  // lstat looks at the entry itself, so a symbolic link is not taken for a socket.
  if (lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == getuid()) unlink(path.c_str());
}

// Makes the folder when it is missing, then applies the same checks to a new and an existing one.
// Nothing is repaired: a folder that fails a check makes Open fail with the reason.
bool EnsurePrivateFolder(const std::string& folder, std::string* error) {
  std::string parent = FolderOf(folder);
  if (!parent.empty() && !FolderExists(parent)) {
    // Parents made on the way get no rights for group and others; the umask is put back at once
    // because it holds for the whole process.
    mode_t old = umask(077);
    MakeFolders(parent);
    umask(old);
  }
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    if (error) *error = folder + ": " + std::strerror(errno);
    return false;
  }
  struct stat st;
  if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    if (error) *error = folder + ": not a folder";
    return false;
  }
  if (st.st_uid != getuid()) {
    if (error) *error = folder + ": belongs to another user";
    return false;
  }
  // Any group or other bit is enough to refuse: 0750 & 077 leaves 050.
  if (st.st_mode & 077) {
    if (error) *error = folder + ": open to other users (mode must be 0700)";
    return false;
  }
  return true;
}

}  // namespace

// A variable that is set but empty counts as unset. Programs reach each other only when they
// arrive at the same folder, so they need the same values here. The last choice carries the user
// id, which keeps users apart in the common /tmp.
std::string MessageBus::BusFolder() {
  if (const char* v = std::getenv("MARLOCK_BUS_DIR"); v && *v) return v;
  if (const char* v = std::getenv("XDG_RUNTIME_DIR"); v && *v) return JoinPath(v, "marlock-bus");
  return Format("/tmp/marlock-bus-%u", static_cast<unsigned>(getuid()));
}

// Claims a free name in the folder and listens on it. The first endpoint of process 123 running
// "view" is "view-123", the next "view-123-2". Null with the reason when no endpoint could be
// made.
std::unique_ptr<MessageBus> MessageBus::Open(const std::string& program, std::string* error) {
  std::string folder = BusFolder();
  if (!EnsurePrivateFolder(folder, error)) return nullptr;
  std::string name;
  for (char c : program) name.push_back(c == '/' || c == '\0' ? '_' : c);
  if (name.empty()) name = "program";

  std::unique_ptr<MessageBus> bus(new MessageBus());
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string id = Format("%s-%d", name.c_str(), static_cast<int>(getpid()));
    if (attempt > 0) id += Format("-%d", attempt + 1);
    std::string path = JoinPath(folder, id);
    sockaddr_un addr;
    if (!MakeAddress(path, addr)) {
      if (error) *error = path + ": path too long for a socket";
      return nullptr;
    }
    struct stat st;
    if (lstat(path.c_str(), &st) == 0) {
      int probe = ConnectTo(path, 0);
      if (probe >= 0) {
        close(probe);
        continue;  // another endpoint of this process uses the id
      }
      // The file is there but nobody answered: an earlier process with the same id may have left
      // it. bind would fail on an existing file.
      RemoveStale(path);
    }
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
      if (error) *error = std::string("socket: ") + std::strerror(errno);
      return nullptr;
    }
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
      int err = errno;
      close(fd);
      // The name was still taken or was taken since the look above, so the next number is tried.
      if (err == EADDRINUSE) continue;
      if (error) *error = path + ": " + std::strerror(err);
      return nullptr;
    }
    // Comes before listen, so the mode is set before a connection can succeed.
    chmod(path.c_str(), 0600);
    if (listen(fd, 64) != 0) {
      if (error) *error = path + ": " + std::strerror(errno);
      close(fd);
      unlink(path.c_str());
      return nullptr;
    }
    // One descriptor that becomes readable for a new connection as well as for more bytes on a
    // half-arrived frame; Poll and Send both wait on it.
    int pollFd = epoll_create1(EPOLL_CLOEXEC);
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.fd = fd;
    if (pollFd < 0 || epoll_ctl(pollFd, EPOLL_CTL_ADD, fd, &ev) != 0) {
      if (error) *error = std::string("epoll: ") + std::strerror(errno);
      if (pollFd >= 0) close(pollFd);
      close(fd);
      unlink(path.c_str());
      return nullptr;
    }
    // Filled in only once every step has succeeded, so the error returns above must close their
    // own descriptors and remove the socket file.
    bus->m_id = id;
    bus->m_path = path;
    bus->m_listenFd = fd;
    bus->m_pollFd = pollFd;
    return bus;
  }
  if (error) *error = "no free endpoint name for " + name;
  return nullptr;
}

MessageBus::~MessageBus() {
  for (Incoming& c : m_waiting) close(c.fd);
  m_waiting.clear();
  if (m_pollFd >= 0) close(m_pollFd);
  if (m_listenFd >= 0) {
    // The name carries our process id: nobody else can have bound it.
    unlink(m_path.c_str());
    close(m_listenFd);
  }
}

// Takes the connection out of the poll set and closes it, but leaves the entry in m_waiting for
// the caller to erase. The -1 makes a second call do nothing.
void MessageBus::Drop(Incoming& c) {
  if (c.fd < 0) return;
  epoll_ctl(m_pollFd, EPOLL_CTL_DEL, c.fd, nullptr);
  close(c.fd);
  c.fd = -1;
}

// Takes every waiting connection into the set; a peer of another user is
// refused at once. When too many frames are arriving, the oldest
// connection goes.
void MessageBus::AcceptWaiting() {
  for (;;) {
    int fd = accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
      // A peer that gave up while queued must not keep those behind it from being accepted.
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return;
    }
    std::uint32_t uid = 0;
    std::int32_t pid = 0;
    if (!PeerUid(fd, uid, &pid) || uid != static_cast<std::uint32_t>(getuid())) {
      close(fd);
      continue;
    }
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.fd = fd;
    if (epoll_ctl(m_pollFd, EPOLL_CTL_ADD, fd, &ev) != 0) {
      close(fd);
      continue;
    }
    // With 16 connections held, the 17th pushes out the first, so peers that connect and never
    // finish a frame cannot fill the set. The sender dropped this way sees the connection close
    // and its Send returns false.
    if (m_waiting.size() >= kMaxWaiting) {
      Drop(m_waiting.front());
      m_waiting.pop_front();
    }
    Incoming c;
    c.fd = fd;
    c.uid = uid;
    c.pid = pid;
    m_waiting.push_back(std::move(c));
  }
}

namespace {

// Reads what has arrived of a frame without waiting. Returns false when
// the connection is to be dropped (closed by the peer, not a frame, too
// long); `complete` tells whether the whole frame is there.
bool ReadArrived(int fd, std::string& bytes, bool& complete) {
  complete = false;
  char buffer[65536];
  for (;;) {
    // Only the header is asked for at first; once its 8 bytes are there, the length in it sets the
    // real goal. For a 40-byte body need goes from 8 to 48. No more than need is ever read, so
    // bytes never holds more than the frame.
    std::size_t need = 8;
    if (bytes.size() >= 8) {
      Reader hr(bytes);
      std::uint32_t magic = 0, length = 0;
      hr.U32(magic);
      hr.U32(length);
      if (magic != kFrameMagic || length > kMaxFrame) return false;
      need = 8 + static_cast<std::size_t>(length);
    }
    if (bytes.size() == need) {
      complete = true;
      return true;
    }
    const std::size_t want = std::min(sizeof buffer, need - bytes.size());
    ssize_t r = recv(fd, buffer, want, MSG_DONTWAIT);
    if (r > 0) {
      bytes.append(buffer, static_cast<std::size_t>(r));
      continue;
    }
    if (r == 0) return false;  // closed before the frame was whole
    if (errno == EINTR) continue;
    // Nothing more for now keeps the connection, and a later Poll goes on from the bytes collected
    // so far; other errors drop it.
    return errno == EAGAIN || errno == EWOULDBLOCK;
  }
}

}  // namespace

// Returns the number of messages decoded and answered, also when no handler is set. A timeout of 0
// or less handles what is there without waiting.
int MessageBus::Poll(int timeoutMs) {
  if (m_listenFd < 0) return 0;
  if (timeoutMs > 0) {
    pollfd p{m_pollFd, POLLIN, 0};
    while (poll(&p, 1, timeoutMs) < 0 && errno == EINTR) {
    }
  }
  ++t_nesting;
  AcceptWaiting();
  // Frames that are whole leave the set before any handler runs, so a
  // handler that polls again (while it sends) finds the set consistent.
  struct Ready {
    int fd;
    std::uint32_t uid;
    std::int32_t pid;
    std::string bytes;
  };
  std::vector<Ready> ready;
  for (auto it = m_waiting.begin(); it != m_waiting.end();) {
    bool complete = false;
    if (!ReadArrived(it->fd, it->bytes, complete)) {
      Drop(*it);
      it = m_waiting.erase(it);
    } else if (complete) {
      // The connection leaves the poll set but stays open, since the acknowledgement goes back on
      // it. From here the ready list owns the descriptor, and it is closed after the answer.
      epoll_ctl(m_pollFd, EPOLL_CTL_DEL, it->fd, nullptr);
      ready.push_back({it->fd, it->uid, it->pid, std::move(it->bytes)});
      it = m_waiting.erase(it);
    } else {
      ++it;
    }
  }
  int handled = 0;
  for (Ready& r : ready) {
    BusMessage msg;
    if (DecodeBody(r.bytes.substr(8), msg)) {
      msg.senderUid = r.uid;
      msg.senderPid = r.pid;
      // Stays 0 when there is no handler or it throws a std::exception. The acknowledgement is
      // sent all the same, so the sender sees a delivered message with result 0.
      std::int64_t result = 0;
      // Copy the handler: it may replace itself while it runs.
      Handler handler = m_handler;
      if (handler) {
        try {
          result = handler(msg);
        } catch (const std::exception& e) {
          std::fprintf(stderr, "message bus: handler failed: %s\n", e.what());
        }
      }
      // Twelve bytes on a connection nothing was sent on yet always fit.
      std::string ack;
      PutU32(ack, kAckMagic);
      PutU64(ack, static_cast<std::uint64_t>(result));
      (void)!send(r.fd, ack.data(), ack.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
      ++handled;
    }
    close(r.fd);
  }
  --t_nesting;
  return handled;
}

// True once the receiver has acknowledged; result is written only then. False does not prove that
// the message was not handled, since the acknowledgement may merely have missed the deadline.
bool MessageBus::Send(const EndpointId& to, const BusMessage& msg, std::int64_t* result, int timeoutMs) {
  // The receiver reads the values written so far.
  FlushPendingSettings();
  if (!ValidId(to)) return false;
  if (to == m_id) {
    // To ourselves: handled at once, as a window procedure would be.
    BusMessage copy = msg;
    copy.sender = m_id;
    copy.senderUid = static_cast<std::uint32_t>(getuid());
    copy.senderPid = static_cast<std::int32_t>(getpid());
    Handler handler = m_handler;
    // No exception is caught on this path, unlike in Poll: what the handler throws reaches the
    // caller of Send.
    std::int64_t r = handler ? handler(copy) : 0;
    if (result) *result = r;
    return true;
  }
  std::string frame = EncodeFrame(msg, m_id);
  if (frame.size() - 8 > kMaxFrame) return false;
  if (timeoutMs < 0) timeoutMs = 0;
  // Set before connecting, so connecting, writing and waiting for the answer share one time limit.
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  int fd = ConnectTo(JoinPath(BusFolder(), to), timeoutMs);
  if (fd < 0) return false;
  std::uint32_t uid = 0;
  if (!PeerUid(fd, uid) || uid != static_cast<std::uint32_t>(getuid())) {
    close(fd);
    return false;
  }
  std::function<void()> incoming;
  // A handler run by this Poll may send again and so poll again. From the fourth nested Poll on, a
  // Send waits for its own peer only, which bounds the stack.
  if (t_nesting < kMaxNesting) incoming = [this] { Poll(0); };
  // m_pollFd stands in for the listening socket here, so the wait also wakes for the rest of a
  // frame on a connection already accepted.
  bool ok = WriteAll(fd, frame.data(), frame.size(), deadline, m_pollFd, incoming);
  char ack[12];
  ok = ok && ReadAll(fd, ack, sizeof ack, deadline, m_pollFd, incoming);
  close(fd);
  if (!ok) return false;
  std::string a(ack, sizeof ack);
  Reader r(a);
  std::uint32_t magic = 0;
  std::uint64_t value = 0;
  r.U32(magic);
  r.U64(value);
  if (magic != kAckMagic) return false;
  if (result) *result = static_cast<std::int64_t>(value);
  return true;
}

namespace {

// Collects all names before returning, so callers can remove socket files while they go through
// the list. A folder that cannot be opened gives an empty list.
std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return names;
  while (dirent* e = readdir(dir)) {
    std::string n = e->d_name;
    if (n != "." && n != "..") names.push_back(n);
  }
  closedir(dir);
  return names;
}

}  // namespace

// Connects and closes without sending; the peer's ReadArrived sees the close before a frame and
// drops the connection, so no handler runs.
bool MessageBus::PeerAlive(const EndpointId& id) const {
  if (!ValidId(id)) return false;
  if (id == m_id) return true;
  std::string path = JoinPath(BusFolder(), id);
  int fd = ConnectTo(path, 200);
  if (fd < 0) {
    // Only a refused connection shows that nobody listens. After a timeout the file stays, as the
    // peer may just be busy.
    if (errno == ECONNREFUSED) RemoveStale(path);
    return false;
  }
  close(fd);
  return true;
}

// Sends to one peer after another, allowing each up to a second, and returns how many
// acknowledged.
int MessageBus::Broadcast(const BusMessage& msg) {
  int count = 0;
  for (const std::string& id : FolderEntries(BusFolder())) {
    if (id == m_id) continue;
    std::string path = JoinPath(BusFolder(), id);
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) continue;
    if (Send(id, msg, nullptr, 1000)) {
      ++count;
    } else if (int probe = ConnectTo(path, 0); probe >= 0) {
      close(probe);
    } else if (errno == ECONNREFUSED) {
      RemoveStale(path);
    }
  }
  return count;
}

std::vector<EndpointId> MessageBus::FindPeers(const std::string& program) const {
  std::vector<EndpointId> peers;
  std::string prefix = program + "-";
  for (const std::string& id : FolderEntries(BusFolder())) {
    if (id == m_id || id.size() <= prefix.size() || id.compare(0, prefix.size(), prefix) != 0) continue;
    // The process id must follow the prefix directly. For "view", "view-123" matches, while
    // "view-lite-77" has an 'l' there and is skipped.
    if (id[prefix.size()] < '0' || id[prefix.size()] > '9') continue;  // another program's longer name
    if (PeerAlive(id)) peers.push_back(id);
  }
  return peers;
}

}  // namespace platform
