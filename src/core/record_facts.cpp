/*
 * Hands a record's facts from the reader to the install through one static slot, so a second
 * LeaveRecordFacts before a take replaces the first.
 */
#include "core/record_facts.h"

#include <utility>

namespace record_facts_detail {

std::shared_ptr<CRecordFacts>& LastLeft() {
  static std::shared_ptr<CRecordFacts> left;
  return left;
}

}  // namespace record_facts_detail

void LeaveRecordFacts(CRecordFacts facts) {
  record_facts_detail::LastLeft() = std::make_shared<CRecordFacts>(std::move(facts));
}

std::shared_ptr<const CRecordFacts> TakeRecordFacts(const std::string& path) {
  std::shared_ptr<CRecordFacts> left = std::move(record_facts_detail::LastLeft());
  record_facts_detail::LastLeft().reset();
  // Paths are compared as exact text, and an empty path matches nothing.
  if (!left || path.empty() || left->path != path) return nullptr;
  return left;
}
