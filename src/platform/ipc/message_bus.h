#pragma once
// The per-user message bus that stands in for window messages between the
// program and its peers (the recorder controllers, the sibling programs).
// Every program opens one endpoint: a Unix-domain socket in a 0700 folder
// under $XDG_RUNTIME_DIR. A peer is addressed by its endpoint id (what a
// window handle was). Connections from another user are refused by their
// peer credentials. Sends are synchronous: they wait for the receiver's
// acknowledgement (or a timeout). Receiving never waits: a connection whose
// frame has not fully arrived stays open and is read on as its bytes come,
// so a peer that connects and sends nothing holds up nobody.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

using EndpointId = std::string;  // "<program>-<pid>", the stand-in for a window handle

enum class MessageKind : std::uint32_t {
  Registered = 1,  // a registered message: name, wParam, lParam
  CopyData = 2,    // WM_COPYDATA: dwData and bytes
  Close = 3,       // WM_CLOSE
  Command = 4,     // WM_COMMAND: wParam
  KeyDown = 5,     // WM_KEYDOWN: wParam key code
};

struct BusMessage {
  MessageKind kind = MessageKind::CopyData;
  std::string name;           // registered message name
  std::int64_t wParam = 0;
  std::int64_t lParam = 0;
  std::uint64_t dwData = 0;
  std::string bytes;          // copy-data bytes, or the sender id for handle-valued params
  EndpointId sender;          // filled in by the bus on receipt
  std::uint32_t senderUid = 0;
  // Process of the sender as the system tells it (the socket's credentials;
  // unlike `sender`, the sender cannot choose it). 0 when unknown.
  std::int32_t senderPid = 0;
};

class MessageBus {
 public:
  using Handler = std::function<std::int64_t(const BusMessage&)>;

  // Folder of the endpoints ($XDG_RUNTIME_DIR/marlock-bus, mode 0700).
  static std::string BusFolder();

  // Opens this program's endpoint. `program` is a short name ("Marlock").
  static std::unique_ptr<MessageBus> Open(const std::string& program, std::string* error = nullptr);
  ~MessageBus();

  const EndpointId& Id() const { return m_id; }
  // Descriptor for the event loop to watch: readable when a peer connects
  // or a waiting connection has bytes (then call Poll()).
  int Fd() const { return m_pollFd; }

  void SetHandler(Handler h) { m_handler = std::move(h); }
  // Waits at most timeoutMs for something to arrive, then accepts new
  // connections, reads what has arrived on each without waiting, and
  // handles and acknowledges every message that is complete. Returns how
  // many were handled.
  int Poll(int timeoutMs = 0);

  // Sends and waits for the receiver's result. False when the peer is gone,
  // belongs to another user or does not answer in time.
  bool Send(const EndpointId& to, const BusMessage& msg, std::int64_t* result = nullptr, int timeoutMs = 2000);
  // Sends to every other endpoint; returns how many received it.
  int Broadcast(const BusMessage& msg);
  // Endpoints whose id starts with "<program>-".
  std::vector<EndpointId> FindPeers(const std::string& program) const;
  bool PeerAlive(const EndpointId& id) const;

 private:
  // An accepted connection whose frame is still arriving.
  struct Incoming {
    int fd = -1;
    std::uint32_t uid = 0;
    std::int32_t pid = 0;
    std::string bytes;  // the frame so far
  };
  MessageBus() = default;
  void AcceptWaiting();
  void Drop(Incoming& c);
  EndpointId m_id;
  std::string m_path;
  int m_listenFd = -1;
  int m_pollFd = -1;               // epoll set: the listening socket and every waiting connection
  std::deque<Incoming> m_waiting;  // oldest first
  Handler m_handler;
};

}  // namespace platform
