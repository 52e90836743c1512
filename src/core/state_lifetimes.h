#pragma once
// Whose every piece of state is. Each global of the program and each data
// member of the view is declared once in the view's registry
// (CMarlock95View::m_lifetimes, filled by each subsystem's
// Declare<Subsystem>State) with the owner whose end clears it:
//  - kRecord: the record shown. The record install (a record read, cut or
//    made) puts it right for the record it puts in memory, and so do Undo
//    and Redo when they bring back another record: cleared, or taken from
//    the record shown.
//  - kCarried: carried by the record itself (its headers, the description
//    of its set in CTraceParams, a column of the trace store): it goes into
//    the undo levels with the traces and Undo and Redo give it back.
//  - kFileList: the file list. Reset when a new list begins (the list's
//    maker gives what defines the list); a value kept per file of the list
//    is a column of the list (core/group/file_columns.h) and moves with its
//    file.
//  - kJob: the job. Reset at every job boundary (a new file list, a new
//    survey line, Start new processing), when nothing of the job before may
//    come back.
//  - kSession: the run of the program (links, windows, timers, the tool in
//    hand, drawing state each paint makes anew, caches): made by its owner,
//    never carried into a record, a list or a job. A value a paint keeps
//    for the next declares its reset: the start of a run (the first view)
//    puts it right before the stored settings are read.
//  - kPreference: the user's choice; it stays across records, lists and
//    jobs, and most of it is kept in the profile. A choice held in memory
//    only (the values a command family's dialogs last took, kept in the
//    family's object) declares its reset: the start of a run puts it back
//    to what it was made as, before the stored settings are read.
// The boundaries reset what the registry names (Reset), never a list kept
// by hand; a value of a record, list or job declares its reset and how to
// tell that it holds nothing of its owner any more (fresh).
// scripts/check-state-lifetimes.sh refuses a global or a view member that
// is declared nowhere, and a name declared that names nothing.
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

enum class Lifetime { kRecord, kCarried, kFileList, kJob, kSession, kPreference };

const char* LifetimeName(Lifetime lifetime);

class CStateRegistry {
 public:
  struct Entry {
    Lifetime lifetime;
    std::vector<std::string> names;  // the state (a global, a view member, or "object.member")
    std::function<void()> reset;     // what its owner's end does (none: nothing to reset)
    std::function<bool()> fresh;     // true while it holds nothing of its owner (none: not told)
  };

  // A value reset to `fresh` (compared with ==) at its owner's end.
  template <class T>
  void Declare(Lifetime lifetime, const char* name, T& state, T fresh) {
    Declare(lifetime, {name}, [&state, fresh] { state = fresh; }, [&state, fresh] { return state == fresh; });
  }
  // Values its owner's end puts right with `reset`; `fresh` says whether
  // they hold nothing of their owner.
  void Declare(Lifetime lifetime, std::initializer_list<const char*> names, std::function<void()> reset,
               std::function<bool()> fresh);
  // State that nothing resets: carried by the record, the session's, or the
  // user's choice.
  void Declare(Lifetime lifetime, std::initializer_list<const char*> names);

  // Puts every value of the lifetime right, in the order declared.
  void Reset(Lifetime lifetime) const;
  // The values of the lifetime that still hold something of their owner.
  std::vector<std::string> NotFresh(Lifetime lifetime) const;
  const std::vector<Entry>& Entries() const { return m_entries; }
  const Entry* Find(const std::string& name) const;

 private:
  std::vector<Entry> m_entries;
};
