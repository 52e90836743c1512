/*
 * Holds one recorder session: a named lock, two shared blocks, the controller process and a queue
 * of records. MapBlocks takes the lock before it touches a block, so a second program backs off
 * early. StartController sets the pid that ControllerAlive polls and FromController compares with
 * a message's sender. Records go from the waveform block through QueueRecord into m_records, then
 * by TakeQueuedRecord into m_current.
 */
#include "acquisition/networked/controller_session.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "links/shared_block.h"
#include "platform/ipc/process.h"

namespace pellow {

// The tests are independent, so a text with both "CopiedToSharedMemory" and "ResumeAcq()" sets
// both flags.
ControllerWords ParseControllerWords(const std::string& text) {
  ControllerWords w;
  w.copied = text.find("CopiedToSharedMemory") != std::string::npos;
  w.resume = text.find("ResumeAcq()") != std::string::npos;
  w.foundChannels = text.find("FoundNumberOfChannels") != std::string::npos;
  w.withoutSeismograph = text.find("UseMarlockWithoutSeismograph") != std::string::npos;
  w.exit = text.find("ExitMarlock") != std::string::npos;
  return w;
}

std::vector<std::string> ControllerArguments(bool show) {
  std::vector<std::string> args{"-MARLOCK"};
  if (show) args.emplace_back("-SHOW_MAIN_WINDOW");
  return args;
}

ControllerSession::~ControllerSession() {
  // The worker is joined first, so no reader is still running when the blocks are unlinked.
  m_worker.Stop();
  // The blocks go with the program that made them (Unlink leaves a block
  // this program only opened); the session lock goes with the object.
  m_waveform.Unlink();
  m_noise.Unlink();
}

bool ControllerSession::MapBlocks(std::string* error) {
  if (!m_session) {
    auto lock = std::make_unique<platform::NamedMutex>(CSharedBlock::SharedName(kSessionLockName));
    if (!lock->IsValid()) {
      if (error) *error = "the recorder session's lock cannot be made";
      return false;
    }
    if (!lock->Lock(0)) {
      // Another program of this user drives the recorder: its blocks and
      // its controller stay its own.
      m_bOtherSession = true;
      if (error) *error = "a recorder session is running in another program";
      return false;
    }
    m_session = std::move(lock);
    m_bOtherSession = false;
  }
  // A call after a failed Create still holds the lock and maps only the block that is missing.
  if (!m_waveform.IsMapped() &&
      !m_waveform.Create(CSharedBlock::SharedName(kWaveformBlockName), kWaveformBlockSize, error))
    return false;
  return m_noise.IsMapped() || m_noise.Create(CSharedBlock::SharedName(kNoiseBlockName), kNoiseBlockSize, error);
}

bool ControllerSession::StartController(const std::string& configuredPath, bool show, std::string* error) {
  const std::string program =
      platform::FindProgram(configuredPath.empty() ? std::vector<std::string>{kControllerProgram}
                                                   : std::vector<std::string>{configuredPath});
  if (program.empty()) {
    if (error) *error = configuredPath.empty() ? kControllerProgram : configuredPath;
    return false;
  }
  const platform::LaunchResult r = platform::StartProgram(program, ControllerArguments(show));
  if (!r.started) {
    if (error) *error = r.error;
    return false;
  }
  m_pid = r.pid;
  m_reaped = false;
  m_bControllerLost = 0;
  return true;
}

bool ControllerSession::ControllerAlive() {
  // The pid test matters: waitpid with -1 would reap any child of the program.
  if (m_pid <= 0 || m_reaped) return false;
  int status = 0;
  const pid_t r = waitpid(m_pid, &status, WNOHANG);
  // waitpid gives 0 while the child runs. If it fails, kill with signal 0 sends nothing and only
  // tells whether the pid can be signalled. m_reaped then retires the pid, which the system may
  // give to another process.
  if (r == m_pid || (r < 0 && kill(m_pid, 0) != 0)) {
    m_reaped = true;
    return false;
  }
  return true;
}

bool ControllerSession::FromController(const platform::BusMessage& msg) const {
  return m_pid > 0 && !m_reaped && msg.senderPid == m_pid && !msg.sender.empty() &&
         msg.senderUid == static_cast<std::uint32_t>(getuid());
}

bool ControllerSession::QueueRecord(int channels, int maxSamples, std::string* problem) {
  RecordCopy copy;
  // The copy is local, so a refused record leaves the queue as it was.
  if (!ReadRecord(m_waveform, channels, maxSamples, copy, problem)) return false;
  m_records.push_back(std::move(copy));
  return true;
}

bool ControllerSession::TakeQueuedRecord() {
  // With A and B queued, two calls make A and then B current; a third returns false and B stays.
  if (m_records.empty()) return false;
  m_current = std::move(m_records.front());
  m_records.pop_front();
  return true;
}

}  // namespace pellow
