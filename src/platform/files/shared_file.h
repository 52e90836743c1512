#pragma once
// A file this program and other programs both write (a survey line's list,
// the line's pick file). Such a file is never written from memory alone:
// under the file's own lock (FileWriteLock) its current content is read,
// only this program's part of it is changed, and the result goes back
// through the output gate, put in place only while the file is still as it
// was read.
//
// This program's part is what it changed since it last wrote the file: the
// writer gives its own version of the file (what it would write alone), and
// the version it gave the last time is kept for the file, so that each part
// (an element, a record, a shot) is taken from this program where its own
// version changed (OursChanged), and kept as the file has it otherwise.
// Every part another program added or changed, and every part this program
// does not know or no longer holds, stays: nothing is removed from the file.
//
// A file whose content cannot be read as a file of its kind is never
// replaced: this program's own version takes the next free name beside it,
// and the caller says so.
#include <functional>
#include <string>

namespace platform {

// Whether one part of a shared file is taken from this program: its version
// of the part now (ours) differs from the one it gave at its last write
// (base; null where the part was missing or no write is known).
bool OursChanged(const std::string* ours, const std::string* base);

// Makes the file's new bytes from its current bytes and this program's
// version at its last write (null: none in this run of the program, so every
// part of ours counts as changed). False with the reason when the current
// bytes are no file of its kind.
using SharedFileMerge =
    std::function<bool(const std::string& current, const std::string* base, std::string& bytes, std::string& why)>;

struct SharedFileWrite {
  bool written = false;
  std::string path;        // where it was written (the next free name when set aside)
  bool setAside = false;   // the file could not be read: it was kept, and ours written beside it
  std::string unreadable;  // why the file could not be read (when set aside)
  std::string why;         // why nothing was written
};

// Writes this program's version `ours` into the shared file at path: alone
// when the file is missing or empty, else merged into the file's current
// content by merge. lockWaitMs: how long to wait for another program's
// write. ownVersion: ours is this program's version of the file (kept for
// the next merge); false: a version made from the file itself to change
// one part of it, which does not replace the version kept.
SharedFileWrite WriteSharedFile(const std::string& path, const std::string& ours, int lockWaitMs, bool ownVersion,
                                const SharedFileMerge& merge);

}  // namespace platform
