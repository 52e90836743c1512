#pragma once
// The networked recorder's controller program as the program runs it: the
// session (one program of the user at a time drives the recorder), the
// launch (by the configured path or beside this program, never from the
// current folder), the two shared blocks, the noise worker, the check that
// a message comes from the controller this program started (its process,
// this user), and the records announced by the controller, each copied out
// of the block at once so that a later shot cannot replace one that is
// still waiting for its question to be answered.
#include <deque>
#include <memory>
#include <string>

#include "acquisition/networked/noise_worker.h"
#include "acquisition/networked/pellow_blocks.h"
#include "platform/ipc/message_bus.h"
#include "platform/ipc/shared_memory.h"

namespace pellow {

// File name of the controller program.
inline constexpr char kControllerProgram[] = "SC_Korvane";
// The greeting by which the controller knows the program that answered.
inline constexpr char kGreeting[] = "HelloFromKorvane";

// The words a controller message carries (each looked for as a substring).
struct ControllerWords {
  bool copied = false;
  bool resume = false;
  bool foundChannels = false;
  bool withoutSeismograph = false;
  bool exit = false;
};
ControllerWords ParseControllerWords(const std::string& text);

// Command line of the controller: "-MARLOCK", and "-SHOW_MAIN_WINDOW" when shown.
std::vector<std::string> ControllerArguments(bool show);

class ControllerSession {
 public:
  ControllerSession() = default;
  ~ControllerSession();
  ControllerSession(const ControllerSession&) = delete;
  ControllerSession& operator=(const ControllerSession&) = delete;

  // Takes the recorder session of this user and maps both blocks (made at
  // their exact sizes, or those an earlier session left behind opened);
  // false with a reason. While another program holds the session, nothing
  // of it is touched: false, and OtherSessionRunning() says so.
  bool MapBlocks(std::string* error);
  bool OtherSessionRunning() const { return m_bOtherSession; }
  bool BlocksMapped() const { return m_waveform.IsMapped() && m_noise.IsMapped(); }
  // Starts the controller found by `configuredPath` (when not empty) or
  // beside this program; false with a reason.
  bool StartController(const std::string& configuredPath, bool show, std::string* error);
  int ControllerPid() const { return m_pid; }
  // True while the started controller runs (it is reaped once it ended).
  bool ControllerAlive();
  // True when the message comes from the started controller's process and
  // this user; nothing else is obeyed.
  bool FromController(const platform::BusMessage& msg) const;

  platform::SharedMemory& WaveformBlock() { return m_waveform; }
  platform::SharedMemory& NoiseBlock() { return m_noise; }
  NoiseWorker& Worker() { return m_worker; }

  // Copies the record the block holds into the queue; false, with the
  // reason in *problem, when it cannot be read or is refused.
  bool QueueRecord(int channels, int maxSamples, std::string* problem = nullptr);
  bool HasQueuedRecord() const { return !m_records.empty(); }
  std::size_t QueuedRecords() const { return m_records.size(); }
  // Moves the oldest queued record into Current().
  bool TakeQueuedRecord();
  const RecordCopy& Current() const { return m_current; }

  // 1 once the first "ResumeAcq()" was handled; 1 once the sampling set-up
  // was sent in this run.
  int m_bResumed = 0;
  int m_bSetupSent = 0;
  int m_bControllerLost = 0;
  // Announced records refused one after the other (0 after one is taken).
  int m_nRefusedRecords = 0;

  // The lock by which one program of the user holds the recorder session
  // (released by the system when that program ends, even by a crash). The
  // lock and the blocks are named as every shared block of the program is
  // (CSharedBlock::SharedName).
  static constexpr char kSessionLockName[] = "RecorderSession";

 private:
  std::unique_ptr<platform::NamedMutex> m_session;
  bool m_bOtherSession = false;
  platform::SharedMemory m_waveform;
  platform::SharedMemory m_noise;
  NoiseWorker m_worker;
  int m_pid = -1;
  bool m_reaped = false;
  std::deque<RecordCopy> m_records;
  RecordCopy m_current;
};

}  // namespace pellow
