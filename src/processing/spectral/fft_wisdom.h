#pragma once
// The wisdom of the transform plans, kept in the user's cache folder, so
// that the first transform of a size in a run of the program neither
// measures plans (a visible wait of tenths of a second) nor runs on a plan
// that a measurement on a busy machine chose badly.
//
// A run loads the stored wisdom before it makes a plan, when the file is new
// or changed since it last did. A problem the wisdom knows gets its measured plan at once;
// any other gets an estimated plan at once, and is measured later on a
// thread of its own, once the program has run no transform for a while.
// The measured plan is kept only when it runs at least as fast as the
// estimated one on this machine, now (so a measurement disturbed by a busy
// machine is not kept): it is stored for the next runs, and it replaces the
// estimated plan in this run from then on (the estimated plan stays valid
// for a transform running on it meanwhile). Wisdom another program stores
// during a run serves only problems the run plans after it.
//
// The file of each precision is replaced whole through a temporary file
// and a rename, under a lock between the programs of the user, after
// merging what other programs stored meanwhile: programs that measure at
// the same time neither corrupt the file nor lose each other's wisdom.
#include <functional>
#include <string>

#include "processing/spectral/fftw_traits.h"

namespace fft_wisdom {

// <cache folder>/Korvane Applications/Marlock/fftw-<precision>.wisdom,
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

// What tells one state of the stored file from another (all -1: no file).
struct CStamp {
  long long inode = -1, size = -1, modified = -1;
  bool operator==(const CStamp& o) const { return inode == o.inode && size == o.size && modified == o.modified; }
};
CStamp StoredWisdomStamp(const std::string& path);

// Loads the stored wisdom of precision T into FFTW when the file is new or
// changed since it was last loaded: before a plan is made (the caller
// holds PlannerMutex), so that what this or another program stored serves
// the problems planned from then on. Unusable text leaves FFTW's wisdom as
// it was.
template <typename T>
void LoadStoredWisdom(const std::string& path) {
  using F = fftw_traits::Fftw<T>;
  static CStamp loaded;
  const CStamp now = StoredWisdomStamp(path);
  if (now == loaded) return;
  loaded = now;
  const std::string text = ReadStoredWisdom(path);
  if (text.empty()) return;
  const std::string before = F::ExportWisdom();
  if (F::ImportWisdom(text)) return;
  F::ForgetWisdom();
  F::ImportWisdom(before);
}

template <typename T>
void LoadStoredWisdom() {
  LoadStoredWisdom<T>(WisdomPath(fftw_traits::Fftw<T>::kName));
}

// At the program's start: loads the stored wisdom and sets FFTW's planner
// up (its first plan of a precision takes some ten milliseconds) on the
// measuring thread, so that the first transform the user asks for finds
// both done; then runs `then` there (the transform engine's plans made
// ahead, fft_engine::PrepareInBackground).
void PrepareInBackground(std::function<void()> then = {});

// Runs the task on the measuring thread, after the set-up of
// PrepareInBackground and before any measurement not begun yet.
void RunInBackground(std::function<void()> task);

// Every transform notes itself here: measurements wait until the program
// has run none for a while.
void NoteTransform();

// The problem got an estimated plan for want of wisdom: it is measured
// later, off the calling thread, and stored in the wisdom file of the
// precision as the calling thread finds it now. Each problem once per run.
// When the measured plan is kept its wisdom becomes this run's too, and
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
