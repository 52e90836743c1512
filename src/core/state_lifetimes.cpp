/*
 * Holds the declared state as a list of entries and runs their callbacks by lifetime. Declare
 * appends an entry, moving its callbacks in. Reset and NotFresh pass over entries whose own
 * callback is empty, so state declared by names alone takes part in neither.
 */
#include "core/state_lifetimes.h"

#include <algorithm>

const char* LifetimeName(Lifetime lifetime) {
  switch (lifetime) {
    case Lifetime::kRecord:
      return "record";
    case Lifetime::kCarried:
      return "carried by the record";
    case Lifetime::kFileList:
      return "file list";
    case Lifetime::kJob:
      return "job";
    case Lifetime::kSession:
      return "session";
    case Lifetime::kPreference:
      return "preference";
  }
  return "?";
}

void CStateRegistry::Declare(Lifetime lifetime, std::initializer_list<const char*> names, std::function<void()> reset,
                             std::function<bool()> fresh) {
  m_entries.push_back(
      {lifetime, std::vector<std::string>(names.begin(), names.end()), std::move(reset), std::move(fresh)});
}

void CStateRegistry::Declare(Lifetime lifetime, std::initializer_list<const char*> names) {
  Declare(lifetime, names, {}, {});
}

void CStateRegistry::Reset(Lifetime lifetime) const {
  for (const Entry& e : m_entries)
    if (e.lifetime == lifetime && e.reset) e.reset();
}

std::vector<std::string> CStateRegistry::NotFresh(Lifetime lifetime) const {
  std::vector<std::string> names;
  // A group is reported by its first name alone, so an entry with a fresh callback needs at least
  // one name.
  for (const Entry& e : m_entries)
    if (e.lifetime == lifetime && e.fresh && !e.fresh()) names.push_back(e.names.front());
  return names;
}

// The pointer leads into m_entries, and a later Declare may invalidate it.
const CStateRegistry::Entry* CStateRegistry::Find(const std::string& name) const {
  for (const Entry& e : m_entries)
    if (std::find(e.names.begin(), e.names.end(), name) != e.names.end()) return &e;
  return nullptr;
}
