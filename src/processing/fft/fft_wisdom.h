#pragma once
// The wisdom of the transform plans, kept in the user's cache folder, so
// that the first transform of a size in a run of the program neither
// measures plans (a visible wait of tenths of a second) nor runs on a plan
// that a measurement on a busy machine chose badly.
//
// The wisdom of each measured problem is kept apart, under the problem, and
// serves that problem alone: FFTW uses wisdom for every later plan of the
// same or lower rigor, sub-problems included, so the wisdom of many problems
// together would give other problems, never measured, plans of its own
// composition (a length 15 times slower than its estimated plan was seen).
// FFTW's own wisdom holds nothing measured: a plan of a problem that has
// kept wisdom is made with just that imported, under the planner's lock,
// and it is forgotten again at once; every other problem gets the estimated plan a
// fresh cache gives it, and is measured later on a thread of its own, once
// the program has run no transform for a while. The measured plan is kept
// only when it runs at least as fast as the estimated one on this machine,
// now (so a measurement disturbed by a busy machine is not kept): it is
// stored for the next runs, and it replaces the estimated plan in this run
// from then on (the estimated plan stays valid for a transform running on
// it meanwhile). A run reads the stored file before it makes a plan, when
// the file is new or changed since it last did: what another program
// stores during a run serves the problems the run plans after it.
//
// The file of each precision is replaced whole through a temporary file
// and a rename, under a lock between the programs of the user, after
// merging what other programs stored meanwhile: programs that measure at
// the same time neither corrupt the file nor lose each other's wisdom.
// A file that is damaged, or of the older form that held the wisdom of all
// problems together, adds nothing (it is only a cache).
#include <functional>
#include <map>
#include <string>

#include "processing/fft/fftw_traits.h"

namespace fft_wisdom {

// <cache folder>/Korvane Applications/Marlock/fftw-<precision>-by-problem.wisdom,
// precision "double" or "float".
std::string WisdomPath(const std::string& precision);

// The wisdom stored at path: the file's text when it is a regular file of
// at most 1 MB, "" otherwise.
std::string ReadStoredWisdom(const std::string& path);

// Stores wisdom at path: merge(text stored now) gives the text to store.
// Under the lock between programs; false when the file could not be
// written. The cache folder is made when missing, but only in a home that
// exists.
bool StoreWisdom(const std::string& path, const std::function<std::string(const std::string&)>& merge);

// Kept wisdom: each measured problem's own FFTW wisdom text.
using CKeptWisdom = std::map<fftw_traits::PlanKey, std::string>;
// The stored file's text of kept wisdom, and the kept wisdom of a stored
// text: a text that is not such a file, or is damaged anywhere, gives none.
std::string KeptWisdomText(const CKeptWisdom& kept);
CKeptWisdom ParseKeptWisdom(const std::string& text);

// What tells one state of the stored file from another (all -1: no file).
struct CStamp {
  long long inode = -1, size = -1, modified = -1;
  bool operator==(const CStamp& o) const { return inode == o.inode && size == o.size && modified == o.modified; }
};
CStamp StoredWisdomStamp(const std::string& path);

// Reads the kept wisdom stored at path into this run's kept wisdom of
// precision T when the file is new or changed since it was last read:
// before a plan is made (the caller holds PlannerMutex), so that what this
// or another program stored serves the problems planned from then on.
// Nothing is imported into FFTW's own wisdom.
template <typename T>
void LoadStoredWisdom(const std::string& path);

template <typename T>
void LoadStoredWisdom() {
  LoadStoredWisdom<T>(WisdomPath(fftw_traits::Fftw<T>::kName));
}

// The plan of the arrays' problem made from the problem's own kept wisdom
// alone (imported, the plan made, forgotten again; the caller holds
// PlannerMutex); nullptr when the run keeps no usable wisdom of the problem.
template <typename T>
typename fftw_traits::Fftw<T>::Plan PlanFromKeptWisdom(fftw_traits::ProblemArrays<T>& arrays);

// At the program's start: loads the stored wisdom and sets FFTW's planner
// up (its first plan of a precision takes some ten milliseconds) on the
// measuring thread, so that the first transform the user asks for finds
// both done; then runs `then` there (the transform engine's plans made
// ahead, fft_engine::PrepareInBackground).
void PrepareInBackground(std::function<void()> then = {});

// Runs the task on the measuring thread, after the set-up of
// PrepareInBackground and before any measurement not begun yet.
void RunInBackground(std::function<void()> task);

// Every transform notes itself here (the time to a few milliseconds):
// measurements wait until the program has run none for a while.
void NoteTransform();

// The problem got an estimated plan for want of wisdom: it is measured
// later, off the calling thread, and stored in the wisdom file of the
// precision as the calling thread finds it now. Each problem once per run.
// When the measured plan is kept its wisdom is kept for this run too, and
// `adopt` (may be empty) is called on the measuring thread: a plan made
// for the problem then is the measured one.
void MeasureLater(bool singlePrecision, const fftw_traits::PlanKey& key, std::function<void()> adopt = {});

// Measures the problems waiting, one after another on the calling thread,
// until none is left or a transform runs meanwhile, and keeps (stores, and
// adopts for this run) those whose measured plan is at least as fast as the
// estimated one. The measuring thread calls it once the program has run no
// transform for a while (and takes no problem while a task waits for it);
// called from another thread it returns once the measuring thread is done
// with what it may be measuring. Returns how many were measured here.
int MeasureWaitingProblems();
// Problems measured so far in this run, here or on the measuring thread
// (for tests of the plan cache).
int MeasuredProblemsCount();

}  // namespace fft_wisdom
