#pragma once
// The output gate: every file a command writes into a user's folders goes
// through one run of it, so that nothing a command writes replaces what
// the user has.
//
// A run protects the files it must not replace: every file of the open
// file list (from the source the file lists set), every file the user
// chose as input, and every file that is in a folder the run writes into,
// all compared by identity (device and inode; the canonical path for a
// protected file that does not exist), never by the text of a name. A new
// output whose name would replace such a file, or an output of the same
// run, takes the next free name ("Diff_s01.sg2" becomes "Diff_s01_1.sg2").
// Outputs are written to temporary files beside their places and are put
// in place only when the run commits; Abandon (and the destructor of a run
// that did not commit) removes only the run's own temporary files and the
// folders it made, so a Cancel or a failure at any point leaves every file
// as it was. Putting a file in place never replaces a file that appeared
// meanwhile: the rename refuses to replace, and the output takes the next
// free name then.
//
// Two kinds of outputs replace a file on purpose: a rewrite of a file the
// user asked to have rewritten ("Overwrite current file"), put in place
// only when the file is still the one that was read, and a file the user
// named in a save dialog and agreed to replace. When a commit fails part
// way, the files already put in place are taken back and the replaced ones
// restored: each replaced file is kept aside under a hidden name until the
// commit ends: as a second hard link, or on a file system without hard
// links (FAT and exFAT drives) by renaming the file itself aside, so that
// what is taken back is the very file (its inode, mode, owner and times).
//
// While a run lives, platform::SafeFile refuses to replace a file the run
// protects (a log or result of the same name as a listed file), and writes
// the run's temporary files directly.
//
// A run can hold the commits of the runs made inside it (HoldCommits: a
// file list being made, whose files count only when the list is kept):
// their Commit hands their outputs over, the holding run puts them all in
// place when it commits, and removes them all when it is abandoned. Until
// then an output handed over keeps its name for the program: the
// platform's open reads it (PendingTemporary) and no other run takes it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Device and inode of a file (symbolic links followed).
struct FileIdentity {
  unsigned long long device = 0;
  unsigned long long inode = 0;
  bool operator==(const FileIdentity&) const = default;
  auto operator<=>(const FileIdentity&) const = default;
};
// False when nothing (or a dangling link) is at path.
bool IdentityOf(const std::string& path, FileIdentity& identity);

// A file's identity and state: what tells whether it is still the file as
// it was read (nobody replaced it, nor wrote into it). The change time is
// part of it: a write that keeps the size and sets the modification time
// back (cp -p, touch -r) still moves the change time, which nobody can set.
struct FileState {
  FileIdentity identity;
  long long size = -1;
  long long modifiedNs = 0;  // modification time, nanoseconds since 1970
  long long changedNs = 0;   // change time (of the data or the inode), nanoseconds since 1970
  bool operator==(const FileState&) const = default;
};
// False when nothing (or a dangling link) is at path.
bool StateOf(const std::string& path, FileState& state);
// The state of an open file descriptor.
bool StateOfOpen(int fd, FileState& state);
// Whether both paths name one existing file (links and relative parts do
// not matter); two paths of which one does not exist are compared by their
// canonical forms.
bool SameFile(const std::string& a, const std::string& b);
// The path with symbolic links, "." and ".." resolved as far as it exists,
// the rest appended.
std::string CanonicalPath(const std::string& path);

// Renames from to `to` unless something is at `to` (also when it appears
// meanwhile): 0, or the errno (EEXIST when the name is taken, EXDEV
// across file systems).
int RenameWithoutReplacing(const std::string& from, const std::string& to);

// Ends a move made as a copy: removes source once `copy` is another file
// with the same bytes. False when it was not removed.
bool RemoveMovedSource(const std::string& source, const std::string& copy);

// The door of the platform's writers (platform::SafeFile, SafeStream,
// WriteFileAtomically, AppendToFile): they replace or add to a file that
// is there only when it is a temporary file of a live run, a file among
// the program's own (its logs, LogFolder; its caches, CacheFolder; its
// settings, ConfigRoot), or a
// file the user named in a save dialog, which the dialog asked about
// before it could be replaced (ConfirmSavePath, from
// platform::Ui::GetSaveFileName), or a file they made themselves in this
// run of the program and nobody changed since (MadeFile: compared by
// identity and state, so a file someone wrote or put in its place is not
// theirs). Any other file that is there is refused
// with the reason (a file in a user's folder is replaced only through an
// output run); a new file they make never replaces one that appeared
// meanwhile.
bool MayReplace(const std::string& path, std::string* why);
// The platform's writers made the file at path (a new file).
void MadeFile(const std::string& path);
// A path the user named in a save dialog (the file it names when it is a
// link), which the program may replace from now on.
void ConfirmSavePath(const std::string& path);

// The files of the open list, which every run protects. Set once by the
// file lists at start-up (called on the thread that makes runs).
void SetListedFilesSource(std::function<std::vector<std::string>()> source);

class OutputRun {
 public:
  enum class Kind {
    New,      // a file of a name of the run's own: never replaces a file
    Rewrite,  // the file the user asked to have rewritten
    Replace,  // a file the user named in a save dialog
  };
  struct Output {
    Kind kind = Kind::New;
    std::string folder;     // where it goes (as given)
    std::string wanted;     // the name asked for
    std::string name;       // the name it has (after Commit: the one it was put in place under)
    std::string temporary;  // where its writer writes it
    std::string Path() const;
    // Where it is put in place: the folder with its links resolved; for a
    // Rewrite or Replace the file it replaces, and for a Rewrite that
    // file's identity when it was read.
    std::string placeFolder;
    std::string replaced;
    FileIdentity rewritten;
    // A Rewrite: the file's state when it was read, or else when the run
    // took it (put in place only while the file is still in that state).
    bool stateKnown = false;
    FileState asRead;
    // A numbered output: its names, and the k of the one it has.
    std::function<std::string(int)> names;
    int number = 0;
    bool Renamed() const { return name != wanted; }
  };

  // Held: the run's Commit hands its outputs to the run that holds the
  // commits on this thread when it was made (if any); Own: it always puts
  // them in place itself (a record the recorder made, which no Cancel of
  // another command may take back).
  enum class Commits { Held, Own };
  explicit OutputRun(Commits commits = Commits::Held);
  // Abandons the run unless it committed.
  ~OutputRun();
  OutputRun(const OutputRun&) = delete;
  OutputRun& operator=(const OutputRun&) = delete;

  // A file the run must not replace (an input the user chose).
  void Protect(const std::string& path);
  void Protect(const std::vector<std::string>& paths);

  // A new file named `name` in folder; the output (with the name it will
  // have) or null after a failure (Error() says why; the run fails).
  const Output* Add(const std::string& folder, const std::string& name);
  const Output* AddPath(const std::string& path);
  // A new file named from a sequence of the caller's (record numbers):
  // names(k) for k = 0, 1, ... until a free one, also when it is put in
  // place (Output::number tells which); names(k) empty: none is left (the
  // run fails).
  const Output* AddNumbered(const std::string& folder, const std::function<std::string(int)>& names);
  // The existing file at path, rewritten as the user asked (a link is
  // followed: the file it names is rewritten and the link stays). A file
  // that changed since it was read (given its state then) or since this
  // call (replaced, or written into) is refused, now and when the run
  // commits.
  const Output* Rewrite(const std::string& path, const FileState* asRead = nullptr);
  // The file the user named in a save dialog (and agreed to replace).
  const Output* Replace(const std::string& path);
  // A log or result of the run with a name of the program's own
  // ("OpenOmbrelFile.txt"): it replaces the one an earlier run left, but
  // never a file the run protects (that one keeps, and the log takes the
  // next free name). A stream opened on its temporary file
  // (platform::SafeStream) writes it directly.
  const Output* ReplaceLog(const std::string& path);
  // Writes an output: write(temporaryPath) writes it whole and returns true
  // when it did. False, and the run fails, when it did not (also when it
  // threw or the output is null).
  bool Write(const Output* output, const std::function<bool(const std::string& temporaryPath)>& write);
  // The output's temporary file opened for writing as a file descriptor
  // (the caller writes and closes it), for writers that write through one;
  // -1 with errno set.
  static int OpenForWriting(const Output* output);
  // Add and Write in one step: the output, or null.
  const Output* WriteNew(const std::string& folder, const std::string& name,
                         const std::function<bool(const std::string& temporaryPath)>& write);

  // Creates the folder (and the folders above it) when missing; the ones
  // the run made are removed again when it is abandoned (when empty).
  bool MakeFolder(const std::string& folder);

  // Marks the run failed: it will not commit.
  void Fail(const std::string& reason);
  bool Failed() const { return m_failed; }
  const std::string& Error() const { return m_error; }

  // Puts every output in place in the order added. False (everything as it
  // was before, Error() says why) when the run failed or an output cannot
  // be put in place.
  bool Commit();
  bool Committed() const { return m_committed; }
  // Removes the temporary files and the folders the run made.
  void Abandon();

  // From now on this run holds the commits of the runs made after it on
  // this thread (until it commits or is abandoned).
  void HoldCommits();
  // The outputs handed over by runs that committed into this one, with the
  // names they had then (their Path() before this run's Commit).
  struct Handed {
    std::shared_ptr<Output> output;
    std::string path;
  };
  const std::vector<Handed>& HandedOutputs() const { return m_handed; }

  const std::vector<std::shared_ptr<Output>>& Outputs() const { return m_outputs; }
  int Count() const { return static_cast<int>(m_outputs.size()); }
  // "wanted -> name" for every output that took another name.
  std::vector<std::string> RenamedOutputs() const;

  // Whether path is a temporary file of a live run (for SafeFile), and
  // whether a live run protects the file at path.
  static bool IsRunTemporary(const std::string& path);
  static bool IsProtectedByRun(const std::string& path);
  // The temporary file of an output a live run staged at path and has not
  // put in place yet (empty when none), so that the program reads a file of
  // a list not yet kept under its name.
  static std::string PendingTemporary(const std::string& path);

 private:
  struct Placed;
  bool NameIsFree(const std::string& canonicalFolder, const std::string& name) const;
  std::string FreeName(const std::string& canonicalFolder, const std::string& wanted) const;
  bool NextFreeName(Output& output) const;
  const Output* Stage(Kind kind, const std::string& folder, const std::string& name, int mode);
  bool PutInPlace(Output& output, std::vector<Placed>& placed);
  void TakeBack(std::vector<Placed>& placed);
  void HandTo(OutputRun& holder);
  void StopHolding();

  std::vector<std::shared_ptr<Output>> m_outputs;
  std::vector<Handed> m_handed;
  OutputRun* m_holder = nullptr;  // the run this one's Commit hands its outputs to
  bool m_holding = false;
  std::vector<std::string> m_reserved;          // canonical paths the outputs will take
  std::vector<FileIdentity> m_protected;        // protected files that exist
  std::vector<std::string> m_protectedMissing;  // absolute paths of protected files that are not there
  std::vector<std::string> m_madeFolders;
  bool m_failed = false;
  bool m_committed = false;
  std::string m_error;
};

}  // namespace platform
