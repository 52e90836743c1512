#pragma once
// Another program holding the lock of one file: a child process that takes
// the lock (flock, exclusive), says so on a pipe, and keeps it until it is
// killed (holdMs < 0) or for holdMs milliseconds.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/types.h>
#include <unistd.h>

#include <string>

namespace testsupport {

// The child's process id, or -1 when it could not take the lock.
inline pid_t HoldFileLock(const std::string& file, int holdMs) {
  int ready[2];
  if (pipe(ready) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    const int fd = open(file.c_str(), O_RDONLY | O_CREAT, 0600);
    char c = (fd >= 0 && flock(fd, LOCK_EX) == 0) ? 'y' : 'n';
    (void)!write(ready[1], &c, 1);
    if (holdMs < 0) pause();
    usleep(static_cast<useconds_t>(holdMs) * 1000);
    _exit(0);
  }
  char c = 0;
  (void)!read(ready[0], &c, 1);
  close(ready[0]);
  close(ready[1]);
  return c == 'y' ? pid : -1;
}

}  // namespace testsupport
